#pragma once
// The program's icons, carried as resources in several sizes ("PROGRAM_ICON",
// "PROGRAM_ICON_2", the windows' icon).

#include <QIcon>
#include <string>

namespace velmora
{

inline constexpr const char* PIC_program_icon = "PROGRAM_ICON";
inline constexpr const char* PIC_window_icon = "PROGRAM_ICON_2";

// The named icon with every size the program carries; a null icon when it has none.
QIcon icon_from_resource(const std::string& name);

} // namespace velmora
