// The sound bars' speed and loop: the chosen speed in the settings, the speed submenu and the
// loop items of the bar's menu, the keys, and the loop a bar plays.

#include "sound/gui/sound_bar_speed.h"

#include "core/globals.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "platform/gui/qt_text.h"
#include "sound/gui/sound_bar.h"
#include "sound/players.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <array>

namespace velmora
{

namespace
{
constexpr const std::array<int, 4>& offered_divisors = SB_offered_divisors;

// The text of the divisor's menu item: normal, then the fractions.
int divisor_text(int divisor)
{
    // Returns the text's number, counted from 1. Divisor 1 takes the default branch, text 2.
    switch (divisor)
    {
    case 2:
        return 3;
    case 4:
        return 4;
    case 8:
        return 5;
    default:
        return 2;
    }
}
} // namespace

// Looks the text up in its section on each call; a bar copies the texts it needs for its menu into
// speed_texts_.
std::string SB_speed_text(int number)
{
    return TTextSection(SB_speed_text_section).line(number);
}

// Missing settings read as "1" and "0", which is normal speed on tape.
TPlaybackSpeed SB_chosen_speed()
{
    return SB_speed_of(GLB_read_ini_string(GLB_general_section, SB_speed_key, "1"),
                       GLB_read_ini_string(GLB_general_section, SB_keep_pitch_key, "0"));
}

// The divisor must match an offered one character for character, so "02" or an empty string is
// refused. One bad value discards both: "4" with "x" gives the default speed, not a quarter.
TPlaybackSpeed SB_speed_of(const std::string& divisor, const std::string& keep_pitch)
{
    const auto offered = std::find_if(offered_divisors.begin(), offered_divisors.end(),
                                      [&](int d) { return divisor == std::to_string(d); });
    if (offered == offered_divisors.end() || (keep_pitch != "0" && keep_pitch != "1"))
        return TPlaybackSpeed{};
    return TPlaybackSpeed{*offered,
                          keep_pitch == "1" ? TPlaybackMode::keep_pitch : TPlaybackMode::tape};
}

void SB_choose_speed(const TPlaybackSpeed& speed)
{
    // Written as plain integers, the form SB_speed_of compares with.
    GLB_write_ini_integer(GLB_general_section, SB_speed_key, speed.divisor);
    GLB_write_ini_integer(GLB_general_section, SB_keep_pitch_key,
                          speed.mode == TPlaybackMode::keep_pitch ? 1 : 0);
}

// The list ascends, so the first larger divisor is the next slower speed: 2 gives 4. Nothing is
// larger than 8, which stays 8.
int SB_slower_divisor(int divisor)
{
    for (int d : offered_divisors)
        if (d > divisor)
            return d;
    return offered_divisors.back();
}

// Searches from the slow end, so the first smaller divisor is the nearest one: 8 gives 4, and 1
// stays 1.
int SB_faster_divisor(int divisor)
{
    for (auto it = offered_divisors.rbegin(); it != offered_divisors.rend(); ++it)
        if (*it < divisor)
            return *it;
    return offered_divisors.front();
}

std::string SB_speed_label(const TPlaybackSpeed& speed, bool looping)
{
    std::string label;
    // Adding 8 turns a menu text's number into that of the bar's text: divisor 4 has menu text 4
    // and bar text 12.
    if (speed.divisor != 1)
        label = SB_speed_text(divisor_text(speed.divisor) + 8);
    // The space is added only after a speed, so a loop at normal speed shows the loop sign alone.
    if (looping)
        label += (label.empty() ? "" : " ") + SB_speed_text(10);
    return label;
}

// --- The bar.

void Tsound_bar::add_speed_menu()
{
    // The texts count from 1 and the array from 0: text n is in speed_texts_[n - 1], which is why
    // the indexes below are one less than the text numbers.
    for (int i = 0; i < SB_speed_text_count; ++i)
        speed_texts_[static_cast<std::size_t>(i)] = SB_speed_text(i + 1);
    menu_->addSeparator();
    QMenu* speeds = menu_->addMenu(to_qstring(speed_texts_[0]));
    // The group is exclusive by default, so checking one speed unchecks the others. The submenu
    // owns it.
    auto* group = new QActionGroup(speeds);
    for (int divisor : offered_divisors)
    {
        QAction* action = speeds->addAction(
            to_qstring(speed_texts_[static_cast<std::size_t>(divisor_text(divisor) - 1)]));
        action->setCheckable(true);
        // prepare_speed_menu recognises the speed items by this data and compares it with the
        // chosen divisor.
        action->setData(divisor);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, speeds,
                         [this, divisor]
                         {
                             // Starts from the speed in the settings at the time of the click, so
                             // that only the divisor changes and the pitch choice is kept.
                             TPlaybackSpeed speed = SB_chosen_speed();
                             speed.divisor = divisor;
                             choose_speed(speed);
                         });
    }
    speeds->addSeparator();
    keep_pitch_item_ = speeds->addAction(to_qstring(speed_texts_[5]));
    keep_pitch_item_->setCheckable(true);
    QObject::connect(keep_pitch_item_, &QAction::triggered, speeds,
                     [this](bool checked)
                     {
                         TPlaybackSpeed speed = SB_chosen_speed();
                         speed.mode = checked ? TPlaybackMode::keep_pitch : TPlaybackMode::tape;
                         choose_speed(speed);
                     });
    speed_menu_ = speeds;
    loop_start_item_ = menu_->addAction(to_qstring(speed_texts_[6]));
    QObject::connect(loop_start_item_, &QAction::triggered, menu_.get(),
                     [this] { mark_loop_start(); });
    loop_end_item_ = menu_->addAction(to_qstring(speed_texts_[7]));
    QObject::connect(loop_end_item_, &QAction::triggered, menu_.get(), [this] { mark_loop_end(); });
    end_loop_item_ = menu_->addAction(to_qstring(speed_texts_[8]));
    QObject::connect(end_loop_item_, &QAction::triggered, menu_.get(), [this] { clear_loop(); });
}

// The chosen speed is one setting for all bars, so another bar may have changed it since this menu
// was last open. Setting the checks here does not emit triggered, so nothing is chosen again.
void Tsound_bar::prepare_speed_menu()
{
    const TPlaybackSpeed speed = SB_chosen_speed();
    // The separator and the pitch item are among these actions too; they carry no data and are
    // skipped.
    for (QAction* action : speed_menu_->actions())
        if (action->data().isValid())
            action->setChecked(action->data().toInt() == speed.divisor);
    keep_pitch_item_->setChecked(speed.mode == TPlaybackMode::keep_pitch);
    end_loop_item_->setEnabled(loop_.has_value());
}

void Tsound_bar::choose_speed(const TPlaybackSpeed& speed)
{
    // Stored first, because apply_playing_speed reads the speed back from the settings unless
    // show_speed_ overrides it.
    SB_choose_speed(speed);
    apply_playing_speed();
    Paint();
}

TPlaybackSpeed Tsound_bar::playing_speed() const
{
    return show_speed_.value_or(SB_chosen_speed());
}

std::string Tsound_bar::speed_label(bool with_loop) const
{
    return SB_speed_label(playing_speed(), with_loop && loop_.has_value() && !show_speed_);
}

// Brings an opened player in line with the bar's speed and loop. With nothing opened it does
// nothing, and loop_ keeps its value.
void Tsound_bar::apply_playing_speed()
{
    if (!opened_)
        return;
    player_->SetSpeed(playing_speed());
    // While show_speed_ is set the player gets no loop, but loop_ is kept. A loop the player
    // refuses is forgotten, which set_loop reports to its caller.
    if (loop_ && !show_speed_)
    {
        if (!player_->SetLoop(loop_->from_ms, loop_->to_ms))
            loop_.reset();
    }
    else
        player_->ClearLoop();
}

int Tsound_bar::position_ms()
{
    int ms = 0;
    // The player's position is used when it can give one; otherwise the thumb's, which counts
    // tenths of a second: 57 means 5700 ms. Both are kept within the recording's length.
    if (opened_ && player_->GetPosition(ms))
        return std::clamp(ms, 0, recording().length_ms);
    return std::min(thumb() * 100, recording().length_ms);
}

bool Tsound_bar::set_loop(int from_ms, int to_ms)
{
    // Both ends are cut to the bar's range before they are compared, so a loop lying wholly beyond
    // the end becomes empty and is refused, leaving an earlier loop as it was.
    const int length_ms = thumb_maximum() * 100;
    from_ms = std::clamp(from_ms, 0, length_ms);
    to_ms = std::clamp(to_ms, 0, length_ms);
    if (from_ms >= to_ms)
        return false;
    loop_ = TSoundBarLoop{from_ms, to_ms};
    apply_playing_speed();
    Paint();
    // Not simply true: apply_playing_speed may have dropped the loop.
    return loop_.has_value();
}

void Tsound_bar::clear_loop()
{
    // A marked start is forgotten even when no loop is set.
    loop_start_ms_.reset();
    if (!loop_)
        return;
    loop_.reset();
    apply_playing_speed();
    Paint();
}

void Tsound_bar::mark_loop_start()
{
    loop_start_ms_ = position_ms();
}

// Works as a switch: with a loop set it ends that loop, otherwise it closes a new one from the
// marked start, or from 0 without a mark. Start 3000 and position 5000 loop over those two
// seconds; a position at or before the start sets no loop, and the mark is used up.
void Tsound_bar::mark_loop_end()
{
    if (loop_)
    {
        clear_loop();
        return;
    }
    const int from = loop_start_ms_.value_or(0);
    loop_start_ms_.reset();
    set_loop(from, position_ms());
}

// Returns whether the key was used. Only the keys that change the speed reach choose_speed at the
// end; the loop keys return at once.
bool Tsound_bar::handle_speed_key(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers != Qt::NoModifier)
        return false;
    TPlaybackSpeed speed = SB_chosen_speed();
    switch (key)
    {
    case Qt::Key_BracketLeft:
        mark_loop_start();
        return true;
    case Qt::Key_BracketRight:
        mark_loop_end();
        return true;
    case Qt::Key_Escape:
        // Without a loop Escape is reported as unused, leaving it to the caller.
        if (!loop_)
            return false;
        clear_loop();
        return true;
    case Qt::Key_Comma:
        speed.divisor = SB_slower_divisor(speed.divisor);
        break;
    case Qt::Key_Period:
        speed.divisor = SB_faster_divisor(speed.divisor);
        break;
    case Qt::Key_K:
        speed.mode = speed.mode == TPlaybackMode::keep_pitch ? TPlaybackMode::tape
                                                             : TPlaybackMode::keep_pitch;
        break;
    default:
        return false;
    }
    choose_speed(speed);
    return true;
}

} // namespace velmora
