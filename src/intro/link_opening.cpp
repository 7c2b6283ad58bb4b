#include "intro/link_opening.h"

#include "maps/gui/link_opener.h"

namespace velmora
{

TLinkOpener INTRO_web_page_opener()
{
    return [](const std::string& address) { open_link(address); };
}

} // namespace velmora
