#include "intro/link_opening.h"

#include "web/web_pages.h"

namespace velmora
{

TLinkOpener INTRO_web_page_opener()
{
    // The panels and the About window are small; the page opens on the main screen.
    return [](const std::string& address) { open_web_page(nullptr, address); };
}

} // namespace velmora
