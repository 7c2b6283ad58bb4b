#pragma once
// The bitmaps of the sound bars' buttons: the play sign while a bar is not playing, the pause
// sign while it plays, each also in the form a focused button shows, and two for bars of audio
// CDs. The program draws them itself, for the screen's device pixel ratio; every button shares
// the one set of each ratio.

#include <QColor>
#include <QImage>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace velmora
{

inline constexpr const char* SB_not_playing_bitmap = "SOUNDBAR_BUTTON_NOT_PLAYING";
inline constexpr const char* SB_playing_bitmap = "SOUNDBAR_BUTTON_PLAYING";
inline constexpr const char* SB_not_playing_cursor_bitmap = "SOUNDBAR_BUTTON_NOT_PLAYING_CURSOR";
inline constexpr const char* SB_playing_cursor_bitmap = "SOUNDBAR_BUTTON_PLAYING_CURSOR";
inline constexpr const char* SB_audio_cd_not_playing_bitmap =
    "SOUNDBAR_BUTTON_AUDIO_CD_NOT_PLAYING";
inline constexpr const char* SB_audio_cd_playing_bitmap = "SOUNDBAR_BUTTON_AUDIO_CD_PLAYING";

// The cursor of a recording dragged from a bar over a place that does not take it: an arrow
// with a small sound bar; its hot spot is the arrow's tip at the top-left corner.
inline constexpr const char* SB_drag_cursor_bitmap = "DRAG_CURSOR";
inline constexpr int SB_drag_cursor_size = 32;
// The side of every button bitmap; it stands 2 pixels inside the button's edge.
inline constexpr int SB_bitmap_size = 10;

// The program's bitmap of a resource name, drawn for the device pixel ratio (the drag cursor
// only at 1); none when the program has no bitmap of that name.
std::optional<QImage> SB_sound_bar_bitmap_resource(const std::string& name, double ratio = 1.0);

// The colours of a button in the desktop's palette: its face and its texts.
struct TButtonColours
{
    QColor face;
    QColor text;
};

class TSoundBarBitmaps
{
  public:
    // The button's sign for its state, drawn for the ratio at first use: in the usual colours,
    // or on a button of the palette in its text colour (the focused sign in the usual blue)
    // where that stands out from the face, else in the nearest colour that does.
    const QImage& bitmap(bool playing, bool focused, double ratio = 1.0,
                         const std::optional<TButtonColours>& button = std::nullopt) const;
    // Drawn like the others; no button draws them.
    const QImage& audio_cd_bitmap(bool playing, double ratio = 1.0) const;

  private:
    using TSet = std::array<QImage, 6>;
    using TSetKey = std::pair<double, std::optional<std::pair<QRgb, QRgb>>>;
    const TSet& set(double ratio, const std::optional<TButtonColours>& button) const;

    mutable std::map<TSetKey, TSet> sets_;
};

// The shared set, loaded at first use.
const TSoundBarBitmaps& GLB_sound_bar_bitmaps();

} // namespace velmora
