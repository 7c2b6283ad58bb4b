/*
 * Carries the copy command from the choice of folders to the final message. Where the base
 * directory lies decides the direction: on a disc, it is the source and the person picks a target;
 * elsewhere, it is the target and the person picks a disc. Both ways end in a pair of roots, or in
 * none when the person cancels or a check fails, and then nothing is copied. With a pair, a worker
 * thread copies while a window shows the progress, and the base directory moves to the target only
 * after full success.
 */
#include "copying/copy_to_hard_disk.h"

#include "copying/copy_files_thread.h"
#include "copying/copy_to_hard_disk_texts.h"
#include "copying/main_thread_messages.h"
#include "copying/media_folders.h"
#include "copying/message_while_copying_form.h"
#include "copying/target_folder_chooser.h"
#include "copying/target_folder_texts.h"
#include "core/base_directory.h"
#include "core/edition.h"
#include "core/files.h"
#include "core/globals.h"
#include "platform/folder_dialog.h"
#include "platform/messages.h"

#include <QApplication>
#include <cstdint>
#include <optional>

namespace velmora
{

namespace
{

constexpr std::uint64_t bytes_per_megabyte = 1048576;

struct TCopyRoots
{
    std::string source; // both end in a separator
    std::string target;
};

// Shows the wait cursor while it lives.
class WaitCursor
{
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// From the disc the program runs from into a folder the person chooses on the hard disk.
std::optional<TCopyRoots> roots_from_disc(const std::string& base_directory)
{
    if (!GLB_is_folder(base_directory))
    {
        GLB_message(CPY_no_files_message(os::mount_root(base_directory)), mb::icon_stop);
        return std::nullopt;
    }
    std::uint64_t megabytes_needed = 0;
    {
        // The block ends the wait cursor before the folder dialog opens.
        const WaitCursor waiting;
        // Whole megabytes, rounded down: 5767168 bytes give 5.
        megabytes_needed = GLB_size_of_folder_tree(base_directory) / bytes_per_megabyte;
    }
    // The proposed folder may not exist yet, so the chooser gets its existing part in folder and
    // the remainder as proposed.rest; the person's choice comes back in folder.
    const TSplitPath proposed = GLB_split_existing_part(CPY_proposed_copy_folder());
    std::string folder = proposed.existing_folder;
    const TTargetFolderOptions options{
        .create_allowed = true, .create_on_ok = true, .ask_before_creating = true};
    if (!choose_target_folder(CPY_target_folder_lines(CPY_hard_disk_folder_section), folder, 0,
                              options, megabytes_needed, proposed.rest))
        return std::nullopt;
    return TCopyRoots{base_directory, GLB_with_trailing_backslash(folder)};
}

// From a disc in a drive into the copy the program runs from.
std::optional<TCopyRoots> roots_from_drive(const std::string& base_directory,
                                           const TCopyToHardDiskSystem& system)
{
    const std::vector<std::string> discs = system.disc_folders();
    const std::string proposed = discs.empty() ? std::string() : discs.front();
    if (GLB_message(CPY_update_question(base_directory), mb::yes_no | mb::icon_question) !=
        mb::id_yes)
        return std::nullopt;
    const auto answer = GLB_folder_dialog().choose_folder(CPY_disc_folder_title(), proposed);
    if (!answer || answer->empty())
        return std::nullopt;
    const std::string& disc = *answer;
    if (!system.is_on_cd_rom(disc))
    {
        GLB_message(CPY_not_a_disc_message(disc), mb::icon_stop);
        return std::nullopt;
    }
    if (GLB_count_files(disc, true) == 0)
    {
        GLB_message(CPY_no_files_message(disc), mb::icon_stop);
        return std::nullopt;
    }
    // The disc and the copy are compared first, so a copy that is up to date ends here with a
    // message and no worker starts.
    if (CPY_copy_is_complete(disc, base_directory))
    {
        GLB_message(CPY_already_complete_message(base_directory), mb::ok);
        return std::nullopt;
    }
    // The disc's path comes from a dialog and may lack the separator that a root needs.
    return TCopyRoots{GLB_with_trailing_backslash(disc), base_directory};
}

// The order of declarations matters: the window is destroyed first, because its destructor still
// uses the thread, then the thread, and last the message service, which the worker may need until
// it has ended.
void copy_with_window(const TCopyRoots& roots)
{
    // The copy routine's messages come from the worker.
    const TMainThreadMessages messages_on_main_thread;
    TCopyFilesToHardDiskThread thread(roots.source, roots.target);
    bool succeeded = false;
    bool failed = false;
    {
        int file_count = 0;
        {
            const WaitCursor waiting;
            file_count = GLB_count_files(roots.source, true);
        }
        TMessageWhileCopyingForm window(thread, file_count);
        window.exec();
        if (!window.done())
            thread.abort();
        thread.wait_for_end();
        // Read only after the wait: while that runs, a last report from the worker can still
        // arrive and turn an unfinished window into a succeeded or failed one.
        succeeded = window.succeeded();
        failed = window.failed();
    }
    if (succeeded)
    {
        GLB_set_base_directory(roots.target);
        GLB_message(CPY_succeeded_message(roots.target), mb::icon_information);
    }
    else if (failed)
        GLB_message(CPY_failed_message(GLB_base_directory()), mb::icon_stop);
    else
        GLB_message(CPY_aborted_message(), mb::icon_stop);
}

} // namespace

std::string CPY_proposed_copy_folder()
{
    return GLB_default_folder("Copies of CD- and DVD-ROMs/" + GLB_edition().folder_name);
}

bool CPY_copy_is_complete(const std::string& disc_folder, const std::string& copy_folder)
{
    // The target is tested for existence first, since a folder missing from the copy is listed
    // under the path it would get.
    for (const TMediaFolder& folder : CPY_media_folders_to_copy(
             GLB_with_trailing_backslash(disc_folder), GLB_with_trailing_backslash(copy_folder)))
        if (!GLB_is_folder(folder.target) || !GLB_same_tree(folder.source, folder.target))
            return false;
    return true;
}

void copy_to_hard_disk(const TCopyToHardDiskSystem& system)
{
    const std::string base_directory = GLB_base_directory();
    const std::optional<TCopyRoots> roots = system.is_on_cd_rom(base_directory)
                                                ? roots_from_disc(base_directory)
                                                : roots_from_drive(base_directory, system);
    if (roots)
        copy_with_window(*roots);
}

} // namespace velmora
