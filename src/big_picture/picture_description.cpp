/*
 * Builds the marked-up description of a photograph by appending its parts in a fixed order, each
 * joined according to how the text so far ends. picture_place decides which locality counts, both
 * for the text and for callers that need the place itself.
 */
#include "big_picture/picture_description.h"

#include "core/gui/marked_up_text.h"
#include "core/gui/recording_dates.h"
#include "data/collection.h"

namespace velmora
{

namespace
{

// A date after a caption gets a blank before it; after the place's line break it gets none.
void join(std::string& text, const std::string& part)
{
    if (!text.empty() && text.back() != markup::line_break)
        text += ' ';
    text += part;
}

} // namespace

Tlocality* picture_place(const Tbig_picture& picture)
{
    return picture.locality && !picture.locality->is_zero_location() ? picture.locality : nullptr;
}

std::string picture_description(const Tbig_picture& picture)
{
    std::string text;
    const Tspecies* species = picture.species;
    if (picture.subspecies_data && species && !species->no_subspecies_info)
        append_subspecies_statement(text, *picture.subspecies_data, !species->subspecies_headings);
    if (!picture.caption.empty())
        join(text, picture.caption);
    if (const Tlocality* place = picture_place(picture))
    {
        // The place stands on a line of its own; the panel shows no empty first or last line.
        if (!text.empty())
            text += markup::line_break;
        text += markup::underline + locality_text(*place) + markup::underline;
        text += markup::line_break;
    }
    const std::string date = recording_date_text(picture.picture_date);
    if (!date.empty())
        join(text, date + ".");
    // Without a date, the break that closed the place's line is still at the end and is removed
    // here.
    if (!text.empty() && text.back() == markup::line_break)
        text.pop_back();
    return text;
}

} // namespace velmora
