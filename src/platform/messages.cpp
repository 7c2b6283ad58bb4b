/*
 * Sends messages to the installed service, or to standard error while none is installed, and ends
 * the program through one optional handler. The caption, service and handler are shared by the
 * whole program and kept without a lock, so they are best set up before other threads use them.
 */
#include "platform/messages.h"

#include <cstdlib>
#include <iostream>

namespace velmora
{

namespace
{
class StderrMessages final : public TMessages
{
  public:
    // Does not wait for anyone: the default button counts as the answer.
    int show(const std::string& caption, const std::string& text, int flags) override
    {
        std::cerr << "[" << caption << "] " << text << '\n';
        return mb::default_answer(flags);
    }
};

StderrMessages& fallback_service()
{
    static StderrMessages service;
    return service;
}

// Borrowed, not owned: the service must stay alive until another one or null is installed.
TMessages* installed_service = nullptr;
std::string common_caption;
std::function<void(int, const std::string&)> fatal_handler;
} // namespace

int mb::default_answer(int flags)
{
    // yes_no with default_button_2 gives id_no, and without it id_yes. Button sets not listed
    // below answer id_ok whichever default is set.
    const bool second = (flags & default_button_mask) == default_button_2;
    switch (flags & buttons_mask)
    {
    case yes_no:
    case yes_no_cancel:
        return second ? id_no : id_yes;
    case ok_cancel:
        return second ? id_cancel : id_ok;
    default:
        return id_ok;
    }
}

void GLB_set_messages(TMessages* service)
{
    installed_service = service;
}

TMessages& GLB_messages()
{
    return installed_service ? *installed_service : fallback_service();
}

void GLB_set_message_caption(const std::string& caption)
{
    common_caption = caption;
}

const std::string& GLB_message_caption()
{
    return common_caption;
}

int GLB_message(const std::string& text, int flags)
{
    return GLB_messages().show(common_caption, text, flags);
}

int GLB_message_with_caption(const std::string& text, const std::string& caption, int flags)
{
    return GLB_messages().show(caption, text, flags);
}

TCheckedAnswer GLB_message_with_check(const std::string& text, int flags,
                                      const std::string& check_text)
{
    return GLB_messages().show_with_check(common_caption, text, flags, check_text);
}

void GLB_set_fatal_handler(std::function<void(int, const std::string&)> handler)
{
    fatal_handler = std::move(handler);
}

void GLB_fatal_error(const std::string& text)
{
    // The message is shown before the handler runs. If the handler returns, or none is set,
    // std::exit ends the program with code 1.
    GLB_message(text, mb::icon_stop);
    if (fatal_handler)
        fatal_handler(1, text);
    std::exit(1);
}

void GLB_end_program(int exit_code)
{
    // The same handler serves ends without a message; it then gets an empty text.
    if (fatal_handler)
        fatal_handler(exit_code, {});
    std::exit(exit_code);
}

} // namespace velmora
