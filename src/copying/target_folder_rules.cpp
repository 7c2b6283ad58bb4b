/*
 * Decides whether a folder may be taken and, if asked to, creates it. CPY_accept_target_folder
 * cleans the path, requires it to be absolute, looks up its status and hands a missing one to
 * accept_missing_folder, which applies the options in turn: permission, question, creation. The
 * caller's string changes only when everything has succeeded.
 */
#include "copying/target_folder_rules.h"

#include "core/files.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <cstring>
#include <filesystem>

namespace velmora
{

namespace fs = std::filesystem;

namespace
{

std::string quoted(const std::string& folder)
{
    return "\"" + path_as_text(folder) + "\"";
}

void show_problem(const std::string& text)
{
    GLB_message(text, mb::ok | mb::icon_exclamation);
}

// A missing folder is taken only when the options allow it and the user agrees.
bool accept_missing_folder(const std::string& folder, const TTargetFolderOptions& options)
{
    if (!options.create_allowed)
    {
        show_problem("The folder " + quoted(folder) + " does not exist.");
        return false;
    }
    if (options.ask_before_creating &&
        GLB_message(CPY_create_folder_question, mb::yes_no | mb::icon_question) != mb::id_yes)
        return false;
    // Without create_on_ok the folder is accepted although it still does not exist, and making it
    // is left to the caller. Otherwise a failed creation refuses it.
    return !options.create_on_ok || CPY_create_folder_with_parents(folder);
}

} // namespace

std::string CPY_clean_folder(const std::string& folder)
{
    if (folder.empty())
        return folder;
    // "/a/./b/../c/" normalises to "/a/c/", and the loop then drops the last slash. The size test
    // keeps the root from becoming empty.
    std::string clean = fs::path(folder).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return clean;
}

std::string CPY_proposed_folder(const std::string& existing_part, const std::string& missing_rest)
{
    if (missing_rest.empty())
        return existing_part;
    // Avoids a double slash below the root: "/" and "music" give "/music".
    if (!existing_part.empty() && existing_part.back() == '/')
        return existing_part + missing_rest;
    return existing_part + "/" + missing_rest;
}

bool CPY_accept_target_folder(std::string& folder, const TTargetFolderOptions& options)
{
    const std::string clean = CPY_clean_folder(folder);
    // A relative path would depend on the program's working directory, so it is refused before the
    // file system is asked.
    if (clean.empty() || clean.front() != '/')
    {
        show_problem("Please give the full path of a folder, beginning with \"/\".");
        return false;
    }
    const TFileStatus status = GLB_file_status(clean);
    switch (status.kind)
    {
    case TFileKind::folder:
        break;
    case TFileKind::file:
        show_problem(quoted(clean) + " is a file, not a folder.");
        return false;
    case TFileKind::error:
        show_problem("The folder " + quoted(clean) +
                     " cannot be used: " + std::strerror(status.error_code) + ".");
        return false;
    case TFileKind::missing:
        if (!accept_missing_folder(clean, options))
            return false;
        break;
    }
    folder = clean;
    return true;
}

bool CPY_create_folder_with_parents(const std::string& folder)
{
    const TSplitPath split = GLB_split_existing_part(folder);
    // Parents must be made before their children. For "/data/a/b" with only "/data" present, this
    // makes "/data/a" and then "/data/a/b". With nothing missing the loop does not run and the
    // result is true. A failure stops it, and folders already made remain.
    fs::path next(split.existing_folder);
    for (const fs::path& element : fs::path(split.rest))
    {
        next /= element;
        if (!GLB_create_directory(next.string()))
            return false;
    }
    return true;
}

} // namespace velmora
