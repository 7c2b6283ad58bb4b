#pragma once
// Choosing the folder that receives copied or prepared files, behind an interface so the
// program's automation and tests can answer it. Paths are the file system's bytes (UTF-8).

#include "copying/target_drives.h"
#include "copying/target_folder_rules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora
{

struct TTargetFolderRequest
{
    std::vector<std::string> texts; // the lines of the dialog's text-file section
    int help_topic = 0;             // 0: no help button
    TTargetFolderOptions options;
    std::uint64_t megabytes_needed = 0;
    std::string missing_part; // folders to add below the proposed folder, not there yet
};

class TTargetFolderChooser
{
  public:
    virtual ~TTargetFolderChooser() = default;
    // folder: in the proposed folder, out the chosen one (cleaned, see CPY_accept_target_folder).
    // True on OK; on cancel the folder is kept.
    virtual bool choose(const TTargetFolderRequest& request, std::string& folder) = 0;
};

// The answer of the program's folder dialog (GLB_folder_dialog: the automation or a test), held
// to the same rules as the dialog: the folder's drive needs more free space than needed, and OK's
// rules apply; an answer they refuse counts as a cancel.
class TAutomatedTargetFolderChooser final : public TTargetFolderChooser
{
  public:
    explicit TAutomatedTargetFolderChooser(TFreeSpaceFunction free_space);
    bool choose(const TTargetFolderRequest& request, std::string& folder) override;

  private:
    TFreeSpaceFunction free_space_;
};

// Installs the chooser used by choose_target_folder (the caller keeps ownership); nullptr
// restores the default, a TAutomatedTargetFolderChooser on the system's free space.
void CPY_set_target_folder_chooser(TTargetFolderChooser* chooser);
TTargetFolderChooser& CPY_target_folder_chooser();

// The existing part of the folder and the missing rest that is proposed below it.
struct TProposedFolder
{
    std::string existing_part;
    std::string missing_rest;
};
TProposedFolder CPY_split_proposed_folder(const std::string& folder,
                                          const std::string& missing_part);

// Shows the message that no drive has room for the files (stop icon).
void CPY_show_no_drive_message(const TTargetFolderRequest& request);

// Asks the installed chooser. texts: the 11 lines of the dialog's section (see
// CPY_target_folder_texts); folder: in the proposed folder, out the chosen one.
bool choose_target_folder(const std::vector<std::string>& texts, std::string& folder,
                          int help_topic, const TTargetFolderOptions& options,
                          std::uint64_t megabytes_needed, const std::string& missing_part);

} // namespace velmora
