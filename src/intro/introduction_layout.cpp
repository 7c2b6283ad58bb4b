/*
 * Computes the geometry of the introduction window from the edition number, the colour count and
 * the screen, and supplies text and placement helpers that the About window also draws on. Small
 * lookup functions hold the exceptions for each edition, and introduction_layout() gathers them
 * into one structure. The functions depend on their arguments alone and keep no state, so they can
 * be called in any order.
 */
#include "intro/introduction_layout.h"

#include <algorithm>

namespace velmora
{

namespace
{

// These editions take their size from the screen and have their picture stretched; the width and
// height functions are not asked for them.
bool fills_the_screen(int edition)
{
    return edition == 105 || edition == 115;
}

int client_width(int edition)
{
    // Gives 800 for edition 101, 637 for 103, 730 for 114 and 630 for the rest.
    int width = edition == 101 ? 800 : 630;
    if (edition == 103)
        width += 7;
    if (edition == 114)
        width += 100;
    return width;
}

int client_height(int edition)
{
    if (edition == 101 || edition == 114)
        return 500;
    if (edition == 106)
        return 465;
    return 426;
}

QPoint picture_offset(int edition)
{
    // The offset has no effect for editions whose picture is stretched.
    switch (edition)
    {
    case 101:
    case 114:
        return {0, 45};
    case 106:
        return {5, 65};
    case 111:
    case 112:
        return {5, 120};
    default:
        return {0, 0};
    }
}

int title_pixel_height(int edition)
{
    switch (edition)
    {
    case 101:
    case 102:
    case 104:
    case 108:
    case 109:
        return 50;
    case 114:
        return 70;
    default:
        return 60;
    }
}

int title_break_length(int edition)
{
    // A result of 0 keeps the title on one line whatever its length.
    switch (edition)
    {
    case 101:
    case 106:
    case 111:
        return 0;
    case 102:
        return 23;
    case 103:
    case 104:
        return 37;
    case 105:
    case 109:
        return 25;
    case 112:
        return 22;
    case 114:
        return 21;
    case 115:
    case 116:
        return 27;
    default:
        return 17;
    }
}

} // namespace

TIntroductionLayout introduction_layout(int edition_number, int colour_count, QSize screen)
{
    TIntroductionLayout layout;
    // With few colours an ordinary window of 630 by 426 shrinks to 560 by 366; one that fills the
    // screen keeps its size.
    const bool few_colours = colour_count <= INTRO_few_colours;
    if (fills_the_screen(edition_number))
        layout.client_size = screen - QSize(10, 10);
    else
        layout.client_size = QSize(client_width(edition_number) - (few_colours ? 70 : 0),
                                   client_height(edition_number) - (few_colours ? 60 : 0));
    layout.picture_shown = !few_colours;
    layout.picture_stretched = fills_the_screen(edition_number);
    layout.picture_offset = picture_offset(edition_number);
    layout.title_pixel_height = title_pixel_height(edition_number);
    layout.title_break_length = title_break_length(edition_number);
    return layout;
}

std::vector<std::string> break_title(const std::string& title, int break_length)
{
    if (break_length <= 0 || static_cast<int>(title.size()) <= break_length)
        return {title};
    // The search includes the index break_length itself, because a blank there leaves a first line
    // of exactly that many characters. "Bird Songs of Ostmar Hills" with 17 breaks at index 13,
    // into "Bird Songs of" and "Ostmar Hills".
    std::size_t blank = title.rfind(' ', static_cast<std::size_t>(break_length));
    if (blank == std::string::npos || blank == 0)
        blank = title.find(' ');
    // A title without a blank stays whole, however long.
    if (blank == std::string::npos)
        return {title};
    // The blank at the break is dropped. The second line is not broken again and may exceed
    // break_length.
    return {title.substr(0, blank), title.substr(blank + 1)};
}

// A window 630 wide in a work area 1000 wide starts 185 from its left edge.
QPoint centred_in(QSize size, QRect work_area)
{
    // A window larger than the work area keeps its top left corner on the screen.
    return {work_area.left() + std::max(0, (work_area.width() - size.width()) / 2),
            work_area.top() + std::max(0, (work_area.height() - size.height()) / 2)};
}

std::string about_caption(const std::string& word, const std::string& title)
{
    std::string caption = word + " " + title;
    // The search goes on behind the five characters of " and " just written: "About Birds & Frogs"
    // becomes "About Birds and Frogs".
    const std::string from = " & ";
    for (std::size_t at = caption.find(from); at != std::string::npos;
         at = caption.find(from, at + 5))
        caption.replace(at, from.size(), " and ");
    return caption;
}

} // namespace velmora
