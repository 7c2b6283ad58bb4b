#pragma once
// "Copy to HD": copies the collection's media folders from the disc to a folder on the hard
// disk, which then becomes the base directory; or, when the program already runs from such a
// copy, brings it up to date from the disc in a drive.

#include "copying/disc_folders.h"
#include "platform/os.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora
{

// What the command asks the system about discs.
struct TCopyToHardDiskSystem
{
    // The folder lies on a disc in an optical drive.
    std::function<bool(const std::string& folder)> is_on_cd_rom = os::is_on_cd_rom;
    // The folders the mounted discs show; the first is proposed as the disc to update from.
    std::function<std::vector<std::string>()> disc_folders = CPY_current_disc_folders;
};

// The folder proposed for the copy: the documents folder, "My Quenlow Files/Copies of CD- and
// DVD-ROMs" and the edition's folder name.
std::string CPY_proposed_copy_folder();

// True when every media folder on the disc is in the copy with the same files, so that copying
// would copy nothing.
bool CPY_copy_is_complete(const std::string& disc_folder, const std::string& copy_folder);

// The whole command; every outcome is told to the person.
void copy_to_hard_disk(const TCopyToHardDiskSystem& system = {});

} // namespace velmora
