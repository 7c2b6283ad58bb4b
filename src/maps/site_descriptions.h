#pragma once
// Opening a locality's site description page: an HTML page in the collection's "localities"
// folder, maybe with an anchor. The page is outside input, so it must lie inside that folder.

#include "data/records.h"

#include <optional>
#include <string>

class QWidget;

namespace velmora
{

// The page as a file address (with its anchor) for the opener, when it lies inside the base
// directory's "localities" folder; a path that leaves it (also through a symbolic link) gives
// nullopt and a message. Asks for the base directory while the page is missing; nullopt when
// the user cancels.
std::optional<std::string> site_description_address(const Tlocality& locality);

// Opens the locality's page as a page of the localities folder (web_pages.h: open_folder_page)
// and gives the focus back to owner.
void show_site_description(QWidget* owner, const Tlocality& locality);

} // namespace velmora
