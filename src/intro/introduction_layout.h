#pragma once
// Where the introduction window and its parts go for each edition: its size, the picture's
// place, the title's font height and where the title breaks into two lines.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

namespace velmora
{

// With at most this many display colours no pictures are shown and the windows shrink.
inline constexpr int INTRO_few_colours = 25;

struct TIntroductionLayout
{
    QSize client_size;
    bool picture_shown = false;
    bool picture_stretched = false; // over the whole window
    QPoint picture_offset;
    int title_pixel_height = 60;
    // The title breaks into two lines when longer than this many characters; 0: never.
    int title_break_length = 17;
};

// The layout for the edition on a display of colour_count colours and the given screen size.
TIntroductionLayout introduction_layout(int edition_number, int colour_count, QSize screen);

// The title as one line, or as two when it is longer than break_length (0: never): the first
// line ends at the last blank that keeps it within break_length characters; the rest forms the
// second line. A title whose first word alone is too long breaks after that word.
std::vector<std::string> break_title(const std::string& title, int break_length);

// The window of size centred in the work area.
QPoint centred_in(QSize size, QRect work_area);

// The About window's caption: the word, a blank and the title with every " & " as " and ".
std::string about_caption(const std::string& word, const std::string& title);

} // namespace velmora
