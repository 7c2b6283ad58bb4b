/*
 * Sorts the links found in texts and hands the acceptable ones to the desktop's opener.
 * link_target trims and converts the text, looks at its scheme and returns either a kind with a
 * finished address or a refusal. hand_link_to_desktop passes on only the address that comes out of
 * it, and open_link adds the message that fits a failure. No state is kept between calls.
 */
#include "web/link_opener.h"

#include "core/files.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <QString>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <filesystem>

namespace velmora
{

namespace
{

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes from 0x80 up would be as a signed char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // A text of blanks alone has to leave here: substr throws when it starts at npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool has_control_characters(const std::string& text)
{
    // The bytes of a UTF-8 sequence are all 0x80 or more, so accented letters pass, while a tab or
    // line break inside the address does not.
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// The scheme before the first ':' in lower case; empty when there is none. A single letter is
// a drive of a Windows path, not a scheme.
std::string scheme_of(const std::string& address)
{
    const auto colon = address.find(':');
    if (colon == std::string::npos || colon < 2 ||
        !std::isalpha(static_cast<unsigned char>(address[0])))
        return {};
    for (std::size_t i = 1; i < colon; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return lower(address.substr(0, colon));
}

bool is_web_address(const std::string& address, const std::string& scheme)
{
    const std::string rest = address.substr(scheme.size() + 1);
    return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
}

// name@host.domain, with nothing in it that a path or another address would have.
bool looks_like_mail_address(const std::string& address)
{
    const auto at = address.find('@');
    if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos)
        return false;
    const std::string host = address.substr(at + 1);
    const auto dot = host.find('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < host.size() &&
           address.find_first_of(" /\\:") == std::string::npos;
}

// The opener starts a program for an executable file or a desktop launcher.
bool names_a_program(const std::string& path)
{
    if (lower(std::filesystem::path(path).extension().string()) == ".desktop")
        return true;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A folder counts as no program, although its execute bits are usually set: there they mean
    // the right to enter it.
    if (error || !std::filesystem::is_regular_file(status))
        return false;
    using std::filesystem::perms;
    return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
           perms::none;
}

TLinkTarget file_target(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return {};
    const std::string path = url.toLocalFile().toStdString();
    if (path.empty() || names_a_program(path))
        return {};
    return {TLinkKind::file, address};
}

} // namespace

TLinkTarget link_target(const std::string& link)
{
    // Converting first means that every check below sees the same UTF-8 text that the opener gets.
    const std::string address = cp1252_to_utf8(trimmed(link));
    if (address.empty() || has_control_characters(address))
        return {};
    const std::string scheme = scheme_of(address);
    if (scheme == "http" || scheme == "https")
        return is_web_address(address, scheme) ? TLinkTarget{TLinkKind::web, address}
                                               : TLinkTarget{};
    if (scheme == "mailto")
        return address.size() > scheme.size() + 1 ? TLinkTarget{TLinkKind::mail, address}
                                                  : TLinkTarget{};
    if (scheme == "file")
        return file_target(address);
    // The guesses below are only for texts without a scheme, so one not handled above has to stop
    // here.
    if (!scheme.empty())
        return {};
    if (lower(address.substr(0, 4)) == "www." && address.size() > 4 &&
        address.find_first_of(" \\") == std::string::npos)
        return {TLinkKind::web, "http://" + address};
    if (looks_like_mail_address(address))
        return {TLinkKind::mail, "mailto:" + address};
    return {};
}

void tell_link_refused(const std::string& link)
{
    GLB_message("The link \"" + link +
                    "\" is not opened: only web pages (http, https), mail addresses "
                    "(mailto) and files that are no programs are opened.",
                mb::icon_exclamation);
}

void tell_link_not_opened(const std::string& link)
{
    GLB_message("The link \"" + link +
                    "\" could not be opened: no program to open it could be started.",
                mb::icon_stop);
}

bool hand_link_to_desktop(const std::string& link)
{
    const TLinkTarget target = link_target(link);
    return target.kind != TLinkKind::refused && GLB_open_document(target.address);
}

bool open_link(const std::string& link)
{
    // Checked ahead of the handing over because hand_link_to_desktop returns false for a refused
    // link and for a failed start alike, and the two get different messages.
    if (link_target(link).kind == TLinkKind::refused)
    {
        tell_link_refused(link);
        return false;
    }
    if (!hand_link_to_desktop(link))
    {
        tell_link_not_opened(link);
        return false;
    }
    return true;
}

} // namespace velmora
