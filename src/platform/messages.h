#pragma once
// Message boxes, questions and the fatal error: every box of the program goes through here.
// The service behind them is installed once by the program (a real modal box) or by a test
// (scripted answers); the common caption is process-wide.

#include <functional>
#include <string>

namespace velmora
{

// Message-box flags and results, with the values the program's tables use.
namespace mb
{
constexpr int ok = 0;
constexpr int ok_cancel = 1;
constexpr int yes_no_cancel = 3;
constexpr int yes_no = 4;
constexpr int icon_stop = 16;
constexpr int icon_question = 32;
constexpr int icon_exclamation = 48;
constexpr int icon_information = 64;

// The second button (Cancel of OK/Cancel, No of Yes/No) is the default instead of the first.
constexpr int default_button_2 = 256;

constexpr int buttons_mask = 0x0F;
constexpr int icon_mask = 0xF0;
constexpr int default_button_mask = 0xF00;

constexpr int id_ok = 1;
constexpr int id_cancel = 2;
constexpr int id_yes = 6;
constexpr int id_no = 7;

// The button a box answers when nobody chooses: the first one, or the second with
// default_button_2 (a box with one button always answers it).
int default_answer(int flags);
} // namespace mb

// The answer of a box that also offers a check box: the button pressed (mb::id_*) and whether
// the check box was ticked.
struct TCheckedAnswer
{
    int button = 0;
    bool checked = false;
};

// Shows one modal box and returns the button pressed (mb::id_*).
class TMessages
{
  public:
    virtual ~TMessages() = default;
    virtual int show(const std::string& caption, const std::string& text, int flags) = 0;
    // The box with a check box under its text (such as "do not ask again"), unticked at first.
    // A service that offers none answers the box alone, unticked.
    virtual TCheckedAnswer show_with_check(const std::string& caption, const std::string& text,
                                           int flags, const std::string& check_text)
    {
        (void)check_text;
        return {show(caption, text, flags), false};
    }
};

// Installs the service used by GLB_message; nullptr restores the default one, which writes the
// box to standard error and answers the default button. The caller keeps ownership.
void GLB_set_messages(TMessages* service);
TMessages& GLB_messages();

void GLB_set_message_caption(const std::string& caption);
const std::string& GLB_message_caption();

int GLB_message(const std::string& text, int flags);
int GLB_message_with_caption(const std::string& text, const std::string& caption, int flags);
TCheckedAnswer GLB_message_with_check(const std::string& text, int flags,
                                      const std::string& check_text);

// Shows the text with the stop icon, then ends the program with exit code 1 through the fatal
// handler (std::exit by default; tests install one that throws TFatalExit).
[[noreturn]] void GLB_fatal_error(const std::string& text);
void GLB_set_fatal_handler(std::function<void(int exit_code, const std::string& text)> handler);
// Ends the program at once with the exit code and shows nothing: through the fatal handler (with
// an empty text), then std::exit.
[[noreturn]] void GLB_end_program(int exit_code);

struct TFatalExit
{
    int exit_code;
    std::string text;
};

} // namespace velmora
