/*
 * Routes a request for a target folder to the installed chooser, or to a built-in one that takes
 * its answer from the program's folder dialog. The built-in chooser splits the proposal into
 * existing and missing parts, asks, checks free space and then applies OK's rules. The caller's
 * folder string is written only after all of these pass. The splitting and the no-room message are
 * separate functions, so that the Qt dialog gives the same proposal and the same message.
 */
#include "copying/target_folder_chooser.h"

#include "copying/target_folder_texts.h"
#include "core/files.h"
#include "platform/folder_dialog.h"
#include "platform/messages.h"
#include "platform/os.h"

#include <filesystem>
#include <utility>

namespace velmora
{

namespace
{

// Not owned: whoever installs a chooser must reset this to nullptr before destroying it.
TTargetFolderChooser* installed_chooser = nullptr;

TTargetFolderChooser& fallback_chooser()
{
    // Made on first use and kept until the program ends, so the returned reference stays valid.
    static TAutomatedTargetFolderChooser chooser(os::free_space);
    return chooser;
}

} // namespace

TAutomatedTargetFolderChooser::TAutomatedTargetFolderChooser(TFreeSpaceFunction free_space)
    : free_space_(std::move(free_space))
{
}

bool TAutomatedTargetFolderChooser::choose(const TTargetFolderRequest& request, std::string& folder)
{
    const TProposedFolder proposed = CPY_split_proposed_folder(folder, request.missing_part);
    const TTargetFolderTexts texts =
        CPY_target_folder_texts(request.texts, request.megabytes_needed);
    const auto answer = GLB_folder_dialog().choose_folder(
        texts.caption, CPY_proposed_folder(proposed.existing_part, proposed.missing_rest));
    if (!answer)
        return false;
    // The free space of a folder not made yet is that of its nearest existing parent.
    const std::string existing = GLB_split_existing_part(CPY_clean_folder(*answer)).existing_folder;
    const auto free_megabytes = CPY_free_megabytes(free_space_, existing);
    // Unknown free space counts as too little. The comparison is strict, as in CPY_target_drives:
    // with 700 needed, 700 free megabytes are refused and 701 pass.
    if (!free_megabytes || *free_megabytes <= request.megabytes_needed)
    {
        CPY_show_no_drive_message(request);
        return false;
    }
    // The rules clean the string they are given, so they work on a copy and the caller's folder
    // stays as it was on refusal.
    std::string chosen = *answer;
    if (!CPY_accept_target_folder(chosen, request.options))
        return false;
    folder = chosen;
    return true;
}

void CPY_set_target_folder_chooser(TTargetFolderChooser* chooser)
{
    installed_chooser = chooser;
}

TTargetFolderChooser& CPY_target_folder_chooser()
{
    return installed_chooser ? *installed_chooser : fallback_chooser();
}

TProposedFolder CPY_split_proposed_folder(const std::string& folder,
                                          const std::string& missing_part)
{
    const TSplitPath split = GLB_split_existing_part(CPY_clean_folder(folder));
    // The missing part is a relative path below the folder, whatever separator it begins with.
    const auto first_name = missing_part.find_first_not_of("/\\");
    const std::string below =
        first_name == std::string::npos ? "" : missing_part.substr(first_name);
    // A proposal without any existing part starts at the root.
    TProposedFolder proposed{
        split.existing_folder.empty() ? std::string(1, '/') : split.existing_folder, split.rest};
    // For "/data/new" where only "/data" exists, and a missing part "music", the existing part is
    // "/data" and the rest becomes "new/music".
    if (!below.empty())
        proposed.missing_rest = (std::filesystem::path(proposed.missing_rest) / below).string();
    return proposed;
}

void CPY_show_no_drive_message(const TTargetFolderRequest& request)
{
    const TTargetFolderTexts texts =
        CPY_target_folder_texts(request.texts, request.megabytes_needed);
    GLB_message(texts.no_drive_message, mb::ok | mb::icon_stop);
}

bool choose_target_folder(const std::vector<std::string>& texts, std::string& folder,
                          int help_topic, const TTargetFolderOptions& options,
                          std::uint64_t megabytes_needed, const std::string& missing_part)
{
    const TTargetFolderRequest request{texts, help_topic, options, megabytes_needed, missing_part};
    return CPY_target_folder_chooser().choose(request, folder);
}

} // namespace velmora
