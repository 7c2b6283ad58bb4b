#pragma once
// The addresses that links in the collection's texts open (a person's web page or mail address,
// pages named by the windows with links): which of them may be handed to the desktop's opener,
// and the opening itself. Only web pages, mail addresses and files that are no programs are
// opened; a link is outside input, and anything else (a script address, a program, another
// scheme) could make the opener run something.

#include <string>

namespace velmora
{

enum class TLinkKind
{
    web,
    mail,
    file,
    refused,
};

struct TLinkTarget
{
    TLinkKind kind = TLinkKind::refused;
    std::string address; // UTF-8, as the opener gets it; empty when refused
};

// What a link (Windows-1252, as the tables hold it) opens. http and https addresses with a host,
// mailto addresses and file addresses are taken as they are; an address without a scheme that
// starts with "www." is a web page and one of the form name@host a mail address. A file address
// that names a program (an executable file or a desktop launcher) is refused, and so is every
// other scheme, a path and a text with control characters.
TLinkTarget link_target(const std::string& link);

// The message for a link that link_target refuses.
void tell_link_refused(const std::string& link);

// The message for a link that no program could be started for.
void tell_link_not_opened(const std::string& link);

// Hands the link to the desktop's opener without a message: false when link_target refuses it
// or the opener could not be started.
bool hand_link_to_desktop(const std::string& link);

// Hands the link to the desktop's opener; a refused link, or one the opener could not be
// started for, gets a message. True when the link was handed on.
bool open_link(const std::string& link);

} // namespace velmora
