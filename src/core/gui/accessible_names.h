#pragma once
// What screen readers say about the list and about the controls that show no caption of their
// own (bitmap buttons, scroll bars, sliders): the lines of the text file's section for them.

#include <QString>

class QWidget;

namespace velmora
{

inline constexpr const char* GLB_accessibility_section = "ACCESSIBILITY";

// The lines of the section.
namespace accessible_text
{
inline constexpr int species_list = 1;
inline constexpr int region = 2;
inline constexpr int family = 3;
inline constexpr int species = 4;
inline constexpr int recording = 5;
inline constexpr int recording_details = 6;
inline constexpr int text = 7;
inline constexpr int picture = 8;
inline constexpr int subspecies = 9;
inline constexpr int place_of_line = 10; // kind, number, count
inline constexpr int unfold = 11;
inline constexpr int fold = 12;
inline constexpr int play = 13;
inline constexpr int stop = 14;
inline constexpr int open_pictures = 15;
inline constexpr int open_map = 16;
inline constexpr int play_or_pause = 17;
inline constexpr int recording_position = 18;
inline constexpr int scroll_list = 19;
inline constexpr int volume = 20;
inline constexpr int scroll_picture_vertically = 21;
inline constexpr int scroll_picture_horizontally = 22;
inline constexpr int scroll_map_vertically = 23;
inline constexpr int scroll_map_horizontally = 24;
inline constexpr int play_or_stop_play_list = 25;
inline constexpr int previous_picture = 26;
inline constexpr int next_picture = 27;
inline constexpr int language = 28;
inline constexpr int smaller_picture = 29;
inline constexpr int larger_picture = 30;
inline constexpr int picture_information = 31;
inline constexpr int about_photographer = 32;
inline constexpr int play_list_recordings = 33;
inline constexpr int audio_cd_owned = 34;        // the CD
inline constexpr int audio_cd_on_hard_disk = 35; // the CD
inline constexpr int audio_cd_copy_folder = 36;  // the CD
inline constexpr int choose_sound_editor = 37;
inline constexpr int play_list_grid = 38;
inline constexpr int area_chosen = 39;     // the area
inline constexpr int area_not_chosen = 40; // the area
} // namespace accessible_text

// Line `line` (from 1) of the section.
QString GLB_accessible_text(int line);
// Gives the control the line as its name for screen readers.
void GLB_set_accessible_name(QWidget& control, int line);
// Gives the control the description and tells screen readers that it changed: the part of the
// control the keys now stand on.
void GLB_tell_accessible_description(QWidget& control, const QString& description);

} // namespace velmora
