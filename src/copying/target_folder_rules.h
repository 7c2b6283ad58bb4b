#pragma once
// What OK does in every way of choosing a folder for copied or prepared files: the folder may
// be one that does not exist yet, which is then confirmed and created as the caller asks.

#include <string>

namespace velmora
{

struct TTargetFolderOptions
{
    bool create_allowed = false;      // the user may name a folder that does not exist yet
    bool create_on_ok = false;        // such a folder is created, with its missing parents
    bool ask_before_creating = false; // the user confirms such a folder first
};

inline constexpr const char* CPY_create_folder_question =
    "The specified directory does not exist. Create it?";

// The folder as it is returned: "." and ".." resolved by name, without a trailing separator
// (the root stays "/").
std::string CPY_clean_folder(const std::string& folder);

// The folder the chooser proposes: the existing part, a separator and the missing rest (the
// existing part alone when nothing is missing).
std::string CPY_proposed_folder(const std::string& existing_part, const std::string& missing_rest);

// OK pressed with the folder in the name box. True when the chooser may close with it; the folder
// is then cleaned and, with create_on_ok, exists. False keeps the chooser open: the user said No,
// or the reason was shown in a message (not a full path, a file, a folder that may not or could
// not be created).
bool CPY_accept_target_folder(std::string& folder, const TTargetFolderOptions& options);

// Creates the folder and every missing parent; a failure is shown in a message.
bool CPY_create_folder_with_parents(const std::string& folder);

} // namespace velmora
