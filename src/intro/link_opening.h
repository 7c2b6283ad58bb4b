#pragma once
// How the windows of this folder open a web address: one function each window keeps, so that
// tests see what a click opens and the windows change their opener in one place.

#include <functional>
#include <string>

namespace velmora
{

using TLinkOpener = std::function<void(const std::string& address)>;

// The program's opener of web pages.
TLinkOpener INTRO_web_page_opener();

} // namespace velmora
