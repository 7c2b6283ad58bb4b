/*
 * Turns a data collection and display settings into a flat sequence of line records and keeps each
 * record's vertical position beside it. A builder makes runs of records taken from a pool; the
 * engine splices a run in when a fold line opens and cuts it out when it closes. Splicing shifts
 * the remembered line numbers but does not compute positions, so it has to be followed by a
 * relayout before any position is read. Heights may be negative where a picture stands beside
 * text, so lookups by position use a running maximum called reach instead of the tops. Height
 * changes are then passed on to the sound bars, which are addressed by ids that sort in list
 * order.
 */
#include "list/show_strings.h"

#include "core/edition.h"
#include "core/gui/marked_up_text.h"
#include "core/utilities.h"
#include "data/collection.h"
#include "data/display_names.h"
#include "list/list_texts.h"
#include "platform/messages.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace velmora
{

namespace
{

// Where the lines of each kind start.
namespace indent
{
constexpr int region_fold = 10;
constexpr int family_fold = 25;
constexpr int species_fold = 105;
constexpr int species_note = 145;
constexpr int species_text = 145;
constexpr int text_beside_picture = 35; // more for a species text beside the small picture
constexpr int recording_column = 180;   // subspecies headings and recording numbers
constexpr int details_fold = 195;
constexpr int quality_letter = 215;
constexpr int recording_texts = 235;
} // namespace indent

constexpr int smallest_fold_height = 30;
constexpr int smallest_details_row = 19;
constexpr int largest_picture_indent = 20;
constexpr int gap_before_row = 5;      // above a subspecies heading and the first recording
constexpr int gap_before_summary = 10; // before the line of further subspecies
constexpr int gap_below_picture = 10;  // between the small picture and the next species
constexpr int scroll_margin = 10;

// Regions of the editions with region flags, in list order (animal group codes).
constexpr int regions_in_list[] = {animal_group::bird, animal_group::mammal, animal_group::reptile,
                                   animal_group::amphibian};

// 64-bit ids: (family * 2^20 + species) * 2^20 + recording.
constexpr TSoundBarId id_factor = TSoundBarId{1} << 20;

bool is_one_of(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Lines that belong to the row of a family or species header and to nothing below it.
bool is_header_row_type(int type)
{
    return is_one_of(type, {line_type::family_scientific_name, line_type::family_other_name,
                            line_type::species_scientific_name, line_type::species_other_name,
                            line_type::map_indicator, line_type::media_indicator,
                            line_type::threat_category, line_type::threat_status,
                            line_type::species_note});
}

bool is_header_type(int type)
{
    return type == line_type::region_header || type == line_type::family_header ||
           type == line_type::species_header;
}

// The lines that end the run of an unfolded entry opened by a fold line of the given type.
bool closes_entry(int fold_type, int type)
{
    switch (fold_type)
    {
    case line_type::region_fold:
        return type == line_type::region_fold;
    case line_type::family_fold:
        return type == line_type::region_fold || type == line_type::family_fold;
    case line_type::species_fold:
        return type == line_type::region_fold || type == line_type::family_fold ||
               type == line_type::species_fold;
    default: // recording details
        return is_one_of(type,
                         {line_type::region_fold, line_type::family_fold, line_type::species_fold,
                          line_type::subspecies_heading, line_type::recording_number});
    }
}

bool is_level_fold_type(int type)
{
    return type == line_type::region_fold || type == line_type::family_fold ||
           type == line_type::species_fold;
}

bool shows_endemic_line(int edition)
{
    return edition == 101 || edition == 111 || edition == 113 || edition == 114 || edition == 115;
}

// The order is used as an index into next_in_order, so a value outside the known range falls back
// to the first order instead of reading past the array.
int safe_order(int order)
{
    return order >= GLB_first_order && order <= GLB_last_order ? order : GLB_first_order;
}

// A species carries one successor per systematic order, and the family's own order picks the chain
// to follow, not the order chosen for the list of families.
Tspecies* next_species_in(const Tfamily& family, const Tspecies& species)
{
    return species.next_in_order[static_cast<std::size_t>(safe_order(family.order))];
}

bool has_area_data(const Tspecies& species)
{
    return species.distribution && species.distribution->flags().any();
}

// Compares addresses, so the picture must refer to the very same subspecies record; an equal name
// is not enough.
bool subspecies_has_pictures(const Tspecies& species, const Tsubspecies* subspecies)
{
    for (const Tbig_picture* picture = species.first_picture; picture; picture = picture->next)
        if (picture->subspecies_data && picture->subspecies_data->subspecies == subspecies)
            return true;
    return false;
}

// The text under an unfolded species: its descriptive text, the person credited for it, and
// the note for a species marked as having subspecies of which none is known.
std::string species_text(const Tspecies& species)
{
    std::string text = species.species_note;
    // Adds the separator only between two pieces of text: nothing is added at the start or
    // directly after a line break.
    auto separate = [&text](const std::string& separator)
    {
        if (!text.empty() && text.back() != markup::line_break)
            text += separator;
    };
    if (species.credited_person)
    {
        separate(" ");
        text += shstr_capitalised(7) + ": " + underlined(species.credited_person->name) + ".";
    }
    if (species.subspecies_headings && !species.first_subspecies)
    {
        if (!text.empty())
            text += markup::line_break;
        text += shstr_capitalised(8) + ".";
    }
    return text;
}

std::string quality_text(char quality)
{
    // A recording without a quality keeps the letter's room.
    if (quality == ' ')
        return "   ";
    return quality_letters(quality);
}

} // namespace

// --- Free functions of the header.

bool SHST_is_fold_type(int type)
{
    return is_level_fold_type(type) || type == line_type::details_fold;
}

// Region headers count as name lines because they carry their own text, while family and species
// headers leave their names to separate lines. Code that treats a name line as belonging to the
// header above it therefore has to exclude region headers.
bool SHST_is_name_type(int type)
{
    return type == line_type::region_header || type == line_type::family_scientific_name ||
           type == line_type::family_other_name || type == line_type::species_scientific_name ||
           type == line_type::species_other_name;
}

// The lines at which next_entry and previous_entry can stop. A family or species header found this
// way is exchanged for its first name line by selectable_line.
bool SHST_is_entry_type(int type)
{
    return is_header_type(type) || type == line_type::sound_bar ||
           type == line_type::quality_letter;
}

// Packs the three numbers so that ids compare in list order: family first, then species, then
// recording. Family 3, species 2, recording 5 gives (3 * 1048576 + 2) * 1048576 + 5. Species and
// recording numbers must stay below 1048576, or they would spill into the number to their left.
TSoundBarId SHST_sound_bar_id(int family_number, int species_number, int recording_number)
{
    return (TSoundBarId{family_number} * id_factor + species_number) * id_factor + recording_number;
}

// Recordings are numbered from 1, so this id is smaller than that of any bar in the family and
// larger than those of the families numbered before it.
TSoundBarId SHST_family_bar_threshold(int family_number)
{
    return SHST_sound_bar_id(family_number, 0, 0);
}

TSoundBarId SHST_species_bar_threshold(int family_number, int species_number)
{
    return SHST_sound_bar_id(family_number, species_number, 0);
}

// Takes over a use that has already been counted by acquire or add_use and counts none itself. The
// destructor gives back exactly one, so building this object without a counted use would unbalance
// the release.
TSmallPictureUse::TSmallPictureUse(TSmallPictures& pictures, Tspecies& species, QSize size)
    : pictures_(pictures), species_(species), size_(size)
{
}

TSmallPictureUse::~TSmallPictureUse()
{
    pictures_.release(species_);
}

// The use is counted before the new object exists, because that object's destructor will release
// one.
std::unique_ptr<TSmallPictureUse> TSmallPictureUse::share() const
{
    pictures_.add_use(species_);
    return std::make_unique<TSmallPictureUse>(pictures_, species_, size_);
}

// Stops at the first name without a resource, so a missing bitmap is reported here and not when a
// line is painted.
void SHST_check_list_bitmaps(const std::function<bool(const std::string&)>& has_resource)
{
    for (const char* name : SHST_list_bitmap_names)
        if (!has_resource(name))
            GLB_fatal_error(std::string("Bitmap ") + name + " resource missing");
}

namespace
{

// How far a line's content reaches below its drawing position: a small picture's height, a
// strip's bottom below its line.
int extent_of(const Tshow_string_data& line)
{
    // A small picture line's height only moves the drawing position; the picture hangs below that
    // position by its full height, and this is what the extent records.
    if (line.picture)
        return line.picture->size().height();
    // The strip's bottom lies top offset plus strip height below the top of its line. The line's
    // own height is taken off because relayout_from adds it again when it works out the reach.
    if (line.type == line_type::sonogram_strip && line.data > 0)
        return SHST_strip_top_offset + static_cast<int>(line.data) - line.height;
    return 0;
}

} // namespace

// --- The line records.

// Keeps the records of one list's lines in blocks. A line that leaves the list gives up its
// picture and sound-bar record at once and waits, text buffer and all, to be taken by the next
// line that is built: folding a long list then costs one pass over its lines instead of freeing
// every record and text, and unfolding again allocates nothing until the list outgrows its
// largest size. Every record is freed with the pool.
class TShowStrings::TLinePool
{
  public:
    // A record with every field zero or empty, as a new line starts.
    Tshow_string_data* take()
    {
        if (!spare_.empty())
        {
            // The record given back last is reused first. It still holds its old contents, since
            // give_back leaves them, so it has to be cleared before it goes out.
            Tshow_string_data* line = spare_.back();
            spare_.pop_back();
            clear_keeping_text_buffer(*line);
            return line;
        }
        // The counter starts at the block size, so the very first call makes a block as well.
        // Blocks are never moved or resized, which keeps pointers and references to records valid
        // while the list grows.
        if (used_in_last_block_ == block_size)
        {
            blocks_.push_back(std::make_unique<Tshow_string_data[]>(block_size));
            used_in_last_block_ = 0;
            // Room for every record to wait at once, made while there are no spares to move:
            // giving a long list back then never grows the spares on the way.
            const std::size_t records = blocks_.size() * block_size;
            // The first block holds 1024 records and reserves room for 2048 spares; the second
            // block fits into that, and the third, with 3072 records in all, raises the room to
            // 6144.
            if (spare_.capacity() < records)
                spare_.reserve(2 * records);
        }
        return &blocks_.back()[used_in_last_block_++];
    }

    // The line has left the list (its sound bar is reported gone already).
    void give_back(Tshow_string_data* line)
    {
        line->sound_bar.reset();
        // Dropping the picture object releases its counted use, so a folded species no longer
        // holds on to its picture while the record waits.
        line->picture.reset();
        spare_.push_back(line);
    }

    // Lines that own neither a picture nor a sound-bar record go back without being read.
    void give_back_plain(TLines::const_iterator first, TLines::const_iterator end)
    {
        // Only for lines without a picture or sound-bar record: nothing is reset here, so a
        // picture left in a record would stay in use until that record is taken again.
        spare_.insert(spare_.end(), first, end);
    }

  private:
    static void clear_keeping_text_buffer(Tshow_string_data& line)
    {
        // The text is moved out before the record is overwritten and moved back afterwards,
        // because assigning a fresh record would otherwise replace the string together with its
        // buffer.
        std::string text = std::move(line.text);
        text.clear();
        line = Tshow_string_data{};
        line.text = std::move(text);
    }

    static constexpr std::size_t block_size = 1024;
    std::vector<std::unique_ptr<Tshow_string_data[]>> blocks_;
    std::size_t used_in_last_block_ = block_size;
    std::vector<Tshow_string_data*> spare_;
};

// --- Building runs of lines.

class TShowStrings::TLineBuilder
{
  public:
    // Order and text height are copied here while the settings and the filter are referenced, so a
    // builder belongs to one operation and is made after any change to the order or the fonts.
    explicit TLineBuilder(const TShowStrings& list)
        : list_(list), pool_(*list.pool_), settings_(*list.settings_), filter_(*settings_.visible),
          order_(safe_order(settings_.systematic_order)), th_(list.text_height())
    {
    }

    // Without region flags the families form the top level themselves. With them, only a fold and
    // a header are made for each region that has a visible family, and the families follow when
    // the region is unfolded.
    TLines top_level() const
    {
        TLines lines;
        if (!GLB_edition().region_flags)
        {
            add_families(lines, animal_group::all);
            return lines;
        }
        for (int region : regions_in_list)
        {
            if (!first_family_of_group(list_.data_, region, filter_, order_))
                continue;
            add(lines, line_type::region_fold, indent::region_fold, list_.fold_height());
            Tshow_string_data& header =
                add(lines, line_type::region_header, 0, 0, font(TFontStyle::bold, 1));
            header.text = Tdata::animal_group_name(region);
            header.data = static_cast<std::uint32_t>(region);
        }
        return lines;
    }

    // The visible families of the order; region: a group code, or animal_group::all.
    void add_families(TLines& lines, int region) const
    {
        int number = 0;
        for (Tfamily* family = list_.data_.first_family(order_); family; family = family->next)
        {
            if (!family_has_visible_species(*family, filter_))
                continue;
            // Counts each visible family of the order before the region is looked at. If the first
            // family of a region is the third visible one overall, it gets number 3, so numbers,
            // and the sound-bar ids made from them, stay unique across regions.
            ++number;
            if (region != animal_group::all && family->animal_group() != region)
                continue;
            add(lines, line_type::family_fold, indent::family_fold, list_.fold_height());
            Tshow_string_data& header = add(lines, line_type::family_header, 0, 0);
            header.data = static_cast<std::uint32_t>(number);
            header.family = family;
            add_name_lines(lines, header);
        }
    }

    // The name lines of a family or species header, for place 1 and 2.
    void add_name_lines(TLines& lines, const Tshow_string_data& header) const
    {
        // The header is a pooled record and not an element of the vector, so the reference
        // survives the growth of lines while the names are added.
        const bool species = header.type == line_type::species_header;
        const std::string& scientific =
            species ? header.species->scientific_name : header.family->scientific_name;
        const std::string& other =
            species ? header.species->common_name : header.family->common_name;
        const TNamePlaces places = name_places(settings_.names(), scientific, other);
        Tshow_string_data* previous = nullptr;
        for (TNameKind kind : {places.first, places.second})
        {
            const std::string text = name_of_kind(kind, scientific, other);
            // A name that is missing gets no line at all, so a header may be followed by two, one
            // or no name lines; selectable_line and name_line_text allow for that.
            if (text.empty())
                continue;
            const bool is_scientific = kind == TNameKind::scientific;
            const std::uint8_t type = species ? (is_scientific ? line_type::species_scientific_name
                                                               : line_type::species_other_name)
                                              : (is_scientific ? line_type::family_scientific_name
                                                               : line_type::family_other_name);
            Tshow_string_data& name =
                add(lines, type, 0, 0,
                    is_scientific ? font(TFontStyle::italic, 0) : font(TFontStyle::normal, 0));
            name.text = text;
            name.family = header.family;
            name.species = header.species;
            // The separator is set on the earlier name only once a second one really follows, so a
            // single name does not end in a dangling separator.
            if (previous)
                previous->separator = true;
            previous = &name;
        }
    }

    // Only visible species advance the number, so species numbers run from 1 without gaps within a
    // family and depend on the filter.
    TLines species_of(const Tfamily& family) const
    {
        TLines lines;
        int number = 0;
        for (Tspecies* species = family.first_species; species;
             species = next_species_in(family, *species))
            if (species_is_visible(*species, filter_))
                add_species_row(lines, *species, ++number);
        return lines;
    }

    TLines species_content(Tspecies& species, int family_number, int species_number) const
    {
        TLines lines;
        // The picture is fetched first because its presence moves the text to the right and so
        // changes where the text wraps.
        std::unique_ptr<TSmallPictureUse> picture = acquire_small_picture(species);
        int text_height = 0;
        const std::string text = species_text(species);
        if (!text.empty())
        {
            const int text_indent =
                indent::species_text + (picture ? indent::text_beside_picture : 0);
            // Remembers the height of the whole text, because the picture line after it has to
            // climb back to the first text line.
            text_height = add_wrapped(lines, line_type::species_text, text_indent, 0, text,
                                      font(TFontStyle::normal, -1), 0)
                              .height;
            lines.back()->species = &species;
        }
        int picture_shift = 0;
        if (picture)
        {
            const int width = picture->size().width();
            // The height takes the drawing position back beside the first line of the text. With a
            // text height of 16 and four lines of text it is 16 - 64 = -48; without any text it is
            // 16. The indent centres the picture in the 180 pixels left of the recordings but is
            // at most 20: a width of 140 gives 20, a width of 160 gives 10.
            Tshow_string_data& line =
                add(lines, line_type::small_picture,
                    std::min(largest_picture_indent, (indent::recording_column - width) / 2),
                    th_ - text_height);
            line.species = &species;
            line.picture = std::move(picture);
            // Handed on so that the first recording row can undo the step. A shift of -48 makes
            // that row 48 pixels higher, which brings it below the text again.
            picture_shift = line.height;
        }
        add_recordings(lines, species, family_number, species_number, picture_shift);
        return lines;
    }

    // Yields no line for an empty part. The details fold is only made when recording_details is
    // not empty, so both places must keep using the same node and settings.
    TLines details(Tcupaitem& node) const
    {
        TLines lines;
        const TRecordingDetails texts = recording_details(node, settings_);
        const std::pair<std::uint8_t, const std::string*> parts[] = {
            {line_type::recording_facts, &texts.facts},
            {line_type::recording_place, &texts.place_and_time},
            {line_type::other_species, &texts.other_species},
        };
        for (const auto& [type, text] : parts)
        {
            if (text->empty())
                continue;
            add_wrapped(lines, type, indent::recording_texts, 0, *text, font(TFontStyle::normal, 0),
                        0);
            lines.back()->node = &node;
            lines.back()->species = node.species;
        }
        return lines;
    }

  private:
    // The pointer refers into the list's font set, which has to outlive the lines. Being an
    // address it is also specific to one list, which is why build_as_copy translates it.
    const TListFont* font(TFontStyle style, int step,
                          TFontColour colour = TFontColour::standard) const
    {
        return &list_.fonts_.font(style, step, colour);
    }

    // The returned reference points to the pooled record, so it stays usable after further lines
    // are added. Height 0 and indent 0 mean that the line continues the row of the one before it.
    Tshow_string_data& add(TLines& lines, std::uint8_t type, int x, int height,
                           const TListFont* line_font = nullptr) const
    {
        Tshow_string_data* line = pool_.take();
        line->type = type;
        line->indent = x;
        line->height = height;
        line->font = line_font;
        lines.push_back(line);
        return *line;
    }

    // A text line wrapped to the view: its height is the line count times the text height plus
    // height_offset lines (-1 for a text that continues the row before it).
    Tshow_string_data& add_wrapped(TLines& lines, std::uint8_t type, int x, int extra_indent,
                                   const std::string& text, const TListFont* line_font,
                                   int height_offset) const
    {
        // The extra indent narrows the text for wrapping only and is not stored in the line; a
        // caller that wants the line itself moved has to do so.
        const TWrappedText wrapped = wrap(text, line_font, x + extra_indent);
        // With an offset of -1 a text of one line adds no height, and one of three lines at a text
        // height of 16 adds 32, since its first line shares the row that already exists.
        Tshow_string_data& line =
            add(lines, type, x, (wrapped.line_count + height_offset) * th_, line_font);
        line.text = wrapped.text;
        return line;
    }

    // The width of the vertical scroll bar is taken off whether or not it shows, so its appearance
    // does not change the wrapping. A client width of 800, a bar of 17 and a left edge of 235
    // leave 548.
    TWrappedText wrap(const std::string& text, const TListFont* line_font, int left) const
    {
        const TListViewport& view = list_.viewport_;
        const int width = view.client_width - view.vertical_scroll_bar_width - left;
        return wrap_marked_up_text(text, width, line_font->font);
    }

    // Returns null when the list has no picture source, the species has no small picture or its
    // size comes back empty; species_content then lays the text out without a picture.
    std::unique_ptr<TSmallPictureUse> acquire_small_picture(Tspecies& species) const
    {
        if (!list_.pictures_ || !species.has_small_picture)
            return nullptr;
        const QSize size = list_.pictures_->acquire(species);
        if (size.isEmpty())
            return nullptr;
        return std::make_unique<TSmallPictureUse>(*list_.pictures_, species, size);
    }

    // Recordings are counted with quality_level::all and not with a level from the settings, the
    // same way as for the media indicator in add_species_row, so the two agree.
    bool has_content(const Tspecies& species) const
    {
        return species.picture_count > 0 ||
               own_recording_count(species, filter_.used_audio_cds, quality_level::all, false) >
                   0 ||
               !species_text(species).empty();
    }

    void add_species_row(TLines& lines, Tspecies& species, int number) const
    {
        // Only the fold line brings height and an indent; the header, names, indicators and threat
        // texts that follow have neither and share its row.
        Tshow_string_data& fold =
            add(lines, line_type::species_fold, indent::species_fold, list_.fold_height());
        fold.data = has_content(species) ? SHST_has_content_flag : 0;
        fold.species = &species;
        Tshow_string_data& header =
            add(lines, line_type::species_header, 0, 0, font(TFontStyle::normal, 0));
        header.text = std::to_string(number) + ". ";
        header.data = static_cast<std::uint32_t>(number);
        header.species = &species;
        add_name_lines(lines, header);
        if (species.distribution_map_count > 0 || species.has_country_map || has_area_data(species))
            add(lines, line_type::map_indicator, 0, 0).species = &species;
        // Added for every species, even when neither flag gets set, unlike the map indicator,
        // which appears only when there is something to show.
        Tshow_string_data& media = add(lines, line_type::media_indicator, 0, 0);
        media.species = &species;
        if (species.picture_count > 0)
            media.data |= SHST_has_pictures_flag;
        if (own_recording_count(species, filter_.used_audio_cds, quality_level::all, false) > 0)
            media.data |= SHST_has_recordings_flag;
        add_threat_lines(lines, species);
        // The note is the one part of the row with its own indent and height, so it wraps below
        // the names. It still counts as part of the header row and stays visible when the species
        // is folded.
        if (settings_.show_other_language && !species.other_names.empty())
        {
            add_wrapped(lines, line_type::species_note, indent::species_note, 0,
                        species.other_names, font(TFontStyle::normal, -1), 0);
            lines.back()->species = &species;
        }
    }

    void add_threat_lines(TLines& lines, Tspecies& species) const
    {
        // The endemic text needs an edition that shows it as well as distribution data for the
        // species; the country name is appended only when the selected area asks for it.
        if (shows_endemic_line(GLB_edition().number) && species.distribution &&
            species.distribution->is_endemic())
        {
            std::string text = "  " + shstr_capitalised(13);
            if (filter_.selected_area && filter_.selected_area->needs_country_name())
                text += " " + shstr(14) + " " + species.distribution->endemic_country_name();
            Tshow_string_data& line =
                add(lines, line_type::threat_category, 0, 0, font(TFontStyle::bold, 0));
            line.text = text;
            line.species = &species;
        }
        const int status = species.threatened_status;
        // The text number is worked out as 14 plus the status, so the status texts must stand in
        // the string table in the order of the status values.
        if (settings_.show_threatened && status >= threat::vulnerable && status <= threat::extinct)
        {
            Tshow_string_data& line = add(lines, line_type::threat_status, 0, 0,
                                          font(TFontStyle::bold, 0, TFontColour::red));
            line.text = "  " + underlined(shstr(14 + status));
            line.data = static_cast<std::uint32_t>(status);
            line.species = &species;
        }
    }

    // The recordings of a species, grouped under subspecies headings when the species asks for
    // them. The first row after the species text makes up for the picture's shift.
    void add_recordings(TLines& lines, Tspecies& species, int family_number, int species_number,
                        int picture_shift) const
    {
        // A species marked for headings but without any subspecies is listed without them;
        // species_text adds its own sentence for that case.
        const bool headings = species.subspecies_headings && species.first_subspecies;
        const std::vector<Tcupaitem*> nodes = visible_recording_nodes(species, filter_);
        // Remembers which subspecies have a heading, so that the pass over all subspecies below
        // handles only those without recordings.
        std::set<const Tsubspecies*> headed;
        const Tsubspecies* last_heading = nullptr;
        int shift = picture_shift; // 0 once the first row is made
        bool first_row = true;
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            Tcupaitem& node = *nodes[i];
            // The number is the position among the visible recordings. It also goes into the
            // sound-bar id, so a different filter can give the same recording another id.
            const int number = static_cast<int>(i) + 1;
            if (headings)
            {
                const Tsubspecies* subspecies =
                    node.subspecies_data ? node.subspecies_data->subspecies : nullptr;
                // The test for the first node is needed because last_heading starts as null: a
                // first recording without a subspecies would otherwise look as if its heading
                // already stood there. Later headings appear whenever the subspecies changes from
                // one recording to the next.
                if (i == 0 || subspecies != last_heading)
                {
                    add_heading(lines, species, subspecies, first_row ? shift : 0);
                    // The heading has used up the picture shift, so the recording row after it
                    // must not apply the shift a second time.
                    first_row = false;
                    last_heading = subspecies;
                    headed.insert(subspecies);
                }
            }
            add_recording_row(lines, node, number,
                              SHST_sound_bar_id(family_number, species_number, number), first_row,
                              shift);
            first_row = false;
        }
        if (!headings)
            return;
        std::vector<std::string> unheaded;
        for (Tsubspecies* subspecies = species.first_subspecies; subspecies;
             subspecies = subspecies->next)
        {
            if (headed.count(subspecies))
                continue;
            // A subspecies that has pictures but no recording still needs a heading, because its
            // picture indicator stands on that line. The others are collected for the summary.
            if (subspecies_has_pictures(species, subspecies))
            {
                add_heading(lines, species, subspecies, first_row ? shift : 0);
                first_row = false;
                headed.insert(subspecies);
            }
            else
                unheaded.push_back(subspecies_display_name(*subspecies));
        }
        if (GLB_edition().subspecies_summary && !unheaded.empty())
            add_subspecies_summary(lines, species, unheaded, first_row ? shift : 0);
    }

    void add_heading(TLines& lines, Tspecies& species, const Tsubspecies* subspecies,
                     int picture_shift) const
    {
        std::string text;
        // Recordings that name no subspecies get a general heading. Otherwise the species'
        // scientific name or a generic word goes before the subspecies name, depending on the
        // settings.
        if (!subspecies)
            text = shstr_capitalised(10);
        else if (settings_.show_scientific)
            text = italic(species.scientific_name) + " " + subspecies_display_name(*subspecies);
        else
            text = GLB_first_letter_lower(shstr(9)) + " " + subspecies_display_name(*subspecies);
        Tshow_string_data& heading =
            add_wrapped(lines, line_type::subspecies_heading, indent::recording_column, 0, text,
                        font(TFontStyle::normal, 0), 0);
        // For a one-line heading at a text height of 16 after a picture shift of -48, the height
        // becomes 16 + 5 + 48 = 69. Headings further down get a shift of 0 and come to 21.
        heading.height += gap_before_row - picture_shift;
        heading.species = &species;
        heading.subspecies = const_cast<Tsubspecies*>(subspecies);
        if (subspecies && subspecies_has_pictures(species, subspecies))
        {
            Tshow_string_data& pictures = add(lines, line_type::subspecies_pictures, 0, 0);
            pictures.species = &species;
            pictures.subspecies = heading.subspecies;
        }
    }

    void add_subspecies_summary(TLines& lines, Tspecies& species,
                                const std::vector<std::string>& names, int picture_shift) const
    {
        std::string text = shstr_capitalised(11) + ": ";
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i ? ", " : "") + names[i];
        text += ".";
        Tshow_string_data& line =
            add_wrapped(lines, line_type::subspecies_heading, indent::recording_column, 0, text,
                        font(TFontStyle::normal, 0), 0);
        // Uses the heading's line type but sets no subspecies, so a heading line with a null
        // subspecies can be this summary as well as the heading for recordings that name none.
        line.height += gap_before_row + gap_before_summary - picture_shift;
        line.species = &species;
    }

    void add_recording_row(TLines& lines, Tcupaitem& node, int number, TSoundBarId id,
                           bool first_row, int picture_shift) const
    {
        Tspecies* species = node.species;
        const Tcutpart& recording = *node.recording;
        const bool from_audio_cd = !recording.is_file;
        // Leaves room for a horizontal scroll bar's height plus one text line less 3 pixels. With
        // 17 and 16 that is 30; as the first row after a picture shift of -48 it becomes 30 + 5 +
        // 48 = 83.
        int height = list_.viewport_.horizontal_scroll_bar_height + th_ - 3;
        if (first_row)
            height += gap_before_row - picture_shift;
        Tshow_string_data& number_line =
            add(lines, line_type::recording_number, indent::recording_column, height,
                font(TFontStyle::normal, 0));
        number_line.text = std::to_string(number) + ". ";
        number_line.data = static_cast<std::uint32_t>(number);
        number_line.node = &node;
        number_line.species = species;

        Tshow_string_data& bar = add(lines, line_type::sound_bar, 0, 0);
        bar.node = &node;
        bar.species = species;
        // The record is made together with the line and carries what identifies the bar. The line
        // owns it until give_back drops it.
        bar.sound_bar = std::make_unique<TSoundBarRecord>();
        bar.sound_bar->node = &node;
        bar.sound_bar->recording_number = number;
        bar.sound_bar->id = id;

        if (from_audio_cd && recording.audio_cd)
        {
            const std::string text = "       CD " + underlined(recording.audio_cd->title);
            // Indent 0 keeps the note on the row behind the sound bar, while the recording column
            // is passed as extra indent so that it wraps to the width right of that column.
            add_wrapped(lines, line_type::audio_cd_note, 0, indent::recording_column, text,
                        font(TFontStyle::normal, 0), -1);
            lines.back()->node = &node;
            lines.back()->species = species;
        }
        // The strip line is made even while strips are hidden. set_sonogram_strip_height can then
        // show or hide strips by laying the existing lines out again, without rebuilding the list.
        Tshow_string_data& strip = add(lines, line_type::sonogram_strip, 0, 0);
        strip.node = &node;
        strip.species = species;
        // Comes after the node is set, because the layout reads from the recording whether the
        // details row is one pixel higher.
        list_.lay_out_strip(strip);
        add_quality_row(lines, node, from_audio_cd);
    }

    void add_quality_row(TLines& lines, Tcupaitem& node, bool from_audio_cd) const
    {
        // The row height goes to whichever line comes first, the fold or the quality letter. The
        // other one gets 0, so the row moves down once in both cases.
        const int row = list_.details_row_height(from_audio_cd);
        const bool has_details = !recording_details(node, settings_).empty();
        if (has_details)
        {
            Tshow_string_data& fold =
                add(lines, line_type::details_fold, indent::details_fold, row);
            fold.node = &node;
            fold.species = node.species;
        }
        Tshow_string_data& quality = add(lines, line_type::quality_letter, indent::quality_letter,
                                         has_details ? 0 : row, font(TFontStyle::bold, 1));
        quality.text = quality_text(node.quality_class);
        quality.node = &node;
        quality.species = node.species;

        // For quality X the description starts three average characters further right. An average
        // width of 6.2 gives 18.6, which the added 0.5 rounds to 19.
        const int after_aaa =
            node.quality_class == 'X'
                ? static_cast<int>(3 * list_.fonts_.average_character_width() + 0.5)
                : 0;
        add_wrapped(lines, line_type::recording_description, indent::recording_texts, after_aaa,
                    recording_description(node, settings_), font(TFontStyle::normal, 0), -1);
        // add_wrapped used this shift for the wrapping only, so the line itself is moved here;
        // with 19 it goes from 235 to 254.
        lines.back()->indent += after_aaa;
        lines.back()->node = &node;
        lines.back()->species = node.species;

        if (node.percentage != GLB_no_percentage)
        {
            Tshow_string_data& part =
                add(lines, line_type::part_percentage, indent::recording_texts, th_,
                    font(TFontStyle::normal, 0));
            part.text = shstr_capitalised(3) + std::to_string(node.percentage) + "%";
            part.data = node.percentage;
            part.node = &node;
            part.species = node.species;
        }
    }

    const TShowStrings& list_;
    TLinePool& pool_;
    const SHST_TShowStringsData& settings_;
    const TVisibleSpeciesAndRecordings& filter_;
    int order_;
    int th_;
};

// --- The engine.

TShowStrings::TShowStrings(const Tdata& data, const TListFonts& fonts, TSmallPictures* pictures)
    : data_(data), fonts_(fonts), pictures_(pictures),
      settings_(std::make_unique<SHST_TShowStringsData>(data, true, true)),
      pool_(std::make_unique<TLinePool>())
{
}

// Clears the lines while the sound bars, the pool and the picture source can still be reached, so
// that each bar is reported gone and each picture use is released.
TShowStrings::~TShowStrings()
{
    clear_lines();
}

// Takes ownership. With a null pointer the list works without bars: remove_lines and
// move_sound_bars then skip their reports.
void TShowStrings::set_sound_bars(std::unique_ptr<TListSoundBars> sound_bars)
{
    sound_bars_ = std::move(sound_bars);
}

void TShowStrings::build_from_settings(const SHST_TShowStringsData& settings)
{
    // The caller may pass this list's own settings object, which needs no copying onto itself.
    if (&settings != settings_.get())
        settings_->copy_from(settings);
    build_top_level();
}

void TShowStrings::build_top_level()
{
    clear_lines();
    insert_lines(0, TLineBuilder(*this).top_level());
    // insert_lines fills in heights and extents only, so the tops and reaches have to be worked
    // out before anything asks for a position.
    relayout_from(0);
    // Reset after the lines are exchanged, because removing and inserting also shift the old
    // anchor line.
    paint_state_ = TPaintState{};
    paint_state_.anchor_line = lines_.empty() ? -1 : 0;
    set_context(-1, -1);
    set_current_line(first_entry());
}

void TShowStrings::build_as_copy(const TShowStrings& other)
{
    clear_lines();
    settings_->copy_from(*other.settings_);
    // The other list's font references, as this list's fonts of the same kind.
    std::map<const TListFont*, const TListFont*> same_font;
    // Lists every font the other set can supply by style, step and colour, so each of its pointers
    // finds the counterpart here; a line without a font keeps null.
    for (TFontStyle style : {TFontStyle::italic, TFontStyle::normal, TFontStyle::bold})
        for (int step = GLB_smallest_font_step; step <= GLB_largest_font_step; ++step)
            for (TFontColour colour : {TFontColour::standard, TFontColour::red})
                same_font[&other.fonts_.font(style, step, colour)] =
                    &fonts_.font(style, step, colour);
    lines_.reserve(other.lines_.size());
    for (const auto& source : other.lines_)
    {
        Tshow_string_data* line = pool_->take();
        line->type = source->type;
        line->font = source->font ? same_font[source->font] : nullptr;
        line->separator = source->separator;
        line->indent = source->indent;
        line->x = source->x;
        line->height = source->height;
        line->text = source->text;
        // The data word carries the unfolded flag of fold lines along, so the copy shows the same
        // entries open as the other list.
        line->data = source->data;
        line->family = source->family;
        line->species = source->species;
        line->node = source->node;
        line->subspecies = source->subspecies;
        if (source->sound_bar)
        {
            // Only the node, number and id are taken over. The copy gets a record of its own, so
            // removing a line here leaves the other list's record alone.
            line->sound_bar = std::make_unique<TSoundBarRecord>();
            line->sound_bar->node = source->sound_bar->node;
            line->sound_bar->recording_number = source->sound_bar->recording_number;
            line->sound_bar->id = source->sound_bar->id;
        }
        // Counts a further use of the same picture, so either list can drop its lines first.
        if (source->picture)
            line->picture = source->picture->share();
        // These lines bypass insert_lines, so they have to be counted here; otherwise remove_lines
        // could stop looking for bars and pictures too early.
        count_owned_parts(*line);
        lines_.push_back(line);
    }
    // Heights, tops and reaches are taken as they are, which is why no relayout follows.
    geometry_ = other.geometry_;
    paint_state_ = TPaintState{};
    paint_state_.anchor_line = lines_.empty() ? -1 : 0;
    set_context(-1, -1);
    set_current_line(first_entry());
}

// Builds the top level afresh instead of closing the entries one by one; the current line returns
// to the first entry and the contexts are cleared.
void TShowStrings::fold_all()
{
    build_top_level();
}

void TShowStrings::change_names(const TNameSettings& names)
{
    // Counted by hand because this method exchanges the lines without insert_lines or
    // remove_lines, which otherwise raise the revision.
    ++revision_;
    settings_->set_names(names);
    const TLineBuilder builder(*this);
    TLines rebuilt;
    rebuilt.reserve(lines_.size());
    // Maps each old line number to its new one; the name lines that are dropped keep -1.
    std::vector<int> new_index(lines_.size(), -1);
    for (std::size_t i = 0; i < lines_.size(); ++i)
    {
        const int type = lines_[i]->type;
        if (SHST_is_name_type(type) && type != line_type::region_header)
        {
            // Name lines own neither a picture nor a sound bar, so they can go back directly
            // without touching lines_owning_parts_. An old line is not read again after this, so
            // its record may serve a later header's names at once.
            pool_->give_back(lines_[i]);
            continue;
        }
        new_index[i] = static_cast<int>(rebuilt.size());
        rebuilt.push_back(lines_[i]);
        // Names are made anew directly behind their header, in the order the new settings give.
        // Everything else, unfolded content included, keeps its record.
        if (type == line_type::family_header || type == line_type::species_header)
            builder.add_name_lines(rebuilt, *rebuilt.back());
    }
    lines_ = std::move(rebuilt);
    geometry_.assign(lines_.size(), TLineGeometry{});
    for (std::size_t i = 0; i < lines_.size(); ++i)
    {
        geometry_[i].height = lines_[i]->height;
        geometry_[i].extent = extent_of(*lines_[i]);
    }
    relayout_from(0);
    auto renumbered = [&new_index](int line)
    { return line >= 0 && line < static_cast<int>(new_index.size()) ? new_index[line] : -1; };
    const int current = renumbered(current_line_);
    set_context(renumbered(context_family_line_), renumbered(context_species_line_));
    // The anchor is only a starting point for painting, so one that has lost its line goes to the
    // top; with an empty list it is -1.
    paint_state_.anchor_line =
        lines_.empty() ? -1 : std::max(0, renumbered(paint_state_.anchor_line));
    set_current_line(current >= 0 ? current : first_entry());
}

// --- Storage of the lines and their positions.

void TShowStrings::clear_lines()
{
    remove_lines(0, line_count());
}

// Takes records already made and puts them in front of line at. The tops and reaches of the new
// and the following lines are stale afterwards, so the caller has to call relayout_from.
void TShowStrings::insert_lines(int at, TLines new_lines)
{
    const int count = static_cast<int>(new_lines.size());
    if (count == 0)
        return;
    ++revision_;
    shift_line_references(at, 0, count);
    std::vector<TLineGeometry> added(new_lines.size());
    for (std::size_t i = 0; i < new_lines.size(); ++i)
    {
        added[i].height = new_lines[i]->height;
        added[i].extent = extent_of(*new_lines[i]);
        // Keeps lines_owning_parts_ equal to the number of lines in the list that hold a bar or a
        // picture, the count remove_lines relies on to stop early.
        count_owned_parts(*new_lines[i]);
    }
    geometry_.insert(geometry_.begin() + at, added.begin(), added.end());
    lines_.insert(lines_.begin() + at, new_lines.begin(), new_lines.end());
}

void TShowStrings::remove_lines(int first, int end)
{
    if (end <= first)
        return;
    ++revision_;
    // Only the lines with a sound-bar record or a picture need a look of their own: once none
    // is left in the list, the rest go back unread.
    int i = first;
    // If the list holds 5000 lines and three of them own something, the loop ends after the third
    // has been met, and the rest of the range goes back in one piece.
    for (; i < end && lines_owning_parts_ > 0; ++i)
    {
        Tshow_string_data* line = lines_[static_cast<std::size_t>(i)];
        if (line->sound_bar || line->picture)
            --lines_owning_parts_;
        // The bar must be reported before give_back, which destroys the record that is passed
        // here.
        if (line->sound_bar && sound_bars_)
            sound_bars_->remove_bar(*line->sound_bar);
        pool_->give_back(line);
    }
    // Copies the pointers out of lines_, so it has to run before the erase below.
    pool_->give_back_plain(lines_.begin() + i, lines_.begin() + end);
    shift_line_references(first, end - first, 0);
    lines_.erase(lines_.begin() + first, lines_.begin() + end);
    geometry_.erase(geometry_.begin() + first, geometry_.begin() + end);
}

void TShowStrings::count_owned_parts(const Tshow_string_data& line)
{
    if (line.sound_bar || line.picture)
        ++lines_owning_parts_;
}

// A strip starts below its sound bar; the row of the recording's details keeps its usual distance
// from the strip's bottom, so the strip's line takes the room the strip needs beyond that row.
void TShowStrings::lay_out_strip(Tshow_string_data& line) const
{
    // The line's data word holds the strip's height, from which extent_of works out how far it
    // reaches; 0 marks a hidden strip.
    line.data = static_cast<std::uint32_t>(strip_height_);
    if (strip_height_ <= 0)
    {
        line.indent = 0;
        line.height = 0;
        return;
    }
    const bool audio_cd = line.node && line.node->recording && !line.node->recording->is_file;
    line.indent = SHST_strip_indent;
    // Together with the details row after it, the line comes to exactly top offset, strip height
    // and gap. The row height must therefore be asked for with the same audio CD test that
    // add_recording_row uses.
    line.height =
        SHST_strip_top_offset + strip_height_ + SHST_strip_gap_below - details_row_height(audio_cd);
}

void TShowStrings::set_sonogram_strip_height(int height)
{
    // A negative height counts as 0, which hides the strips. Lines made later read the stored
    // value too, so strips unfolded afterwards match.
    strip_height_ = std::max(0, height);
    for (std::size_t i = 0; i < lines_.size(); ++i)
    {
        if (lines_[i]->type != line_type::sonogram_strip)
            continue;
        lay_out_strip(*lines_[i]);
        geometry_[i].height = lines_[i]->height;
        geometry_[i].extent = extent_of(*lines_[i]);
    }
    relayout_from(0);
}

// The height is kept in the record and in the geometry, and both must agree. Tops further down
// stay stale until relayout_from runs.
void TShowStrings::set_line_height(int index, int height)
{
    lines_[static_cast<std::size_t>(index)]->height = height;
    geometry_[static_cast<std::size_t>(index)].height = height;
}

// Index must not lie behind the first line whose height or extent changed, since everything before
// it is taken as correct.
void TShowStrings::relayout_from(int index)
{
    if (index < 0)
        index = 0;
    int top = 0;
    int reach = INT_MIN;
    if (index > 0 && index <= line_count())
    {
        const TLineGeometry& before = geometry_[static_cast<std::size_t>(index - 1)];
        top = before.top + before.height;
        reach = before.reach;
    }
    for (auto it = geometry_.begin() + index; it != geometry_.end(); ++it)
    {
        it->top = top;
        // A running maximum, so it never falls even when a negative height moves the tops back up.
        // A picture line with top 64, height -48 and a picture of 90 reaches 106; the next line
        // starts at 16 and, if it ends at 85, still has a reach of 106.
        reach = std::max(reach, top + it->height + it->extent);
        it->reach = reach;
        top += it->height;
    }
}

void TShowStrings::shift_line_references(int first, int removed, int inserted)
{
    auto shifted = [&](int line)
    {
        if (line < first)
            return line;
        if (line >= first + removed)
            return line - removed + inserted;
        return -1;
    };
    current_line_ = shifted(current_line_);
    context_family_line_ = shifted(context_family_line_);
    context_species_line_ = shifted(context_species_line_);
    int& anchor = paint_state_.anchor_line;
    if (anchor >= 0)
    {
        const int moved = shifted(anchor);
        // The anchor is only where the next paint pass starts looking: a removed one moves to
        // the line that now stands in its place.
        anchor = moved >= 0 ? moved : first;
    }
}

int TShowStrings::line_y(int index) const
{
    return geometry_.at(static_cast<std::size_t>(index)).top;
}

int TShowStrings::line_reach(int index) const
{
    return geometry_.at(static_cast<std::size_t>(index)).reach;
}

int TShowStrings::total_height() const
{
    return geometry_.empty() ? 0 : geometry_.back().top;
}

int TShowStrings::first_line_reaching(int y) const
{
    const auto found =
        std::lower_bound(geometry_.begin(), geometry_.end(), y,
                         [](const TLineGeometry& line, int value) { return line.reach < value; });
    return static_cast<int>(found - geometry_.begin());
}

// --- Folding.

int TShowStrings::fold_line_before(int line) const
{
    if (line < 0 || line >= line_count())
        return -1;
    if (SHST_is_fold_type(lines_[static_cast<std::size_t>(line)]->type))
        return line;
    // A name line stands for its header.
    while (line > 0 && SHST_is_name_type(lines_[static_cast<std::size_t>(line)]->type) &&
           lines_[static_cast<std::size_t>(line)]->type != line_type::region_header)
        --line;
    if (line > 0 && SHST_is_fold_type(lines_[static_cast<std::size_t>(line - 1)]->type))
        return line - 1;
    return -1;
}

// Gives the place where unfolded content starts, directly behind the header's own row. unfold
// inserts there and fold removes from there, so both must agree on it.
int TShowStrings::end_of_row(int header) const
{
    int i = header + 1;
    const int type = lines_[static_cast<std::size_t>(header)]->type;
    if (type == line_type::region_header)
        return i;
    // A recording's details belong below its description and percentage, so these two stay when
    // the details are folded.
    if (type == line_type::quality_letter)
    {
        while (i < line_count() &&
               is_one_of(lines_[static_cast<std::size_t>(i)]->type,
                         {line_type::recording_description, line_type::part_percentage}))
            ++i;
        return i;
    }
    while (i < line_count() && is_header_row_type(lines_[static_cast<std::size_t>(i)]->type))
        ++i;
    return i;
}

// The end of the list closes an entry as well. When the entry has no content lines, the result
// equals the start.
int TShowStrings::end_of_entry(int after, int fold_type) const
{
    int i = after;
    while (i < line_count() && !closes_entry(fold_type, lines_[static_cast<std::size_t>(i)]->type))
        ++i;
    return i;
}

// The fold line that follows a changed run reserves room below a small picture above it.
int TShowStrings::adjust_fold_height_after(int index)
{
    // Only fold lines of regions, families and species take part; details folds inside the species
    // are passed over.
    int fold = index;
    while (fold < line_count() && !is_level_fold_type(lines_[static_cast<std::size_t>(fold)]->type))
        ++fold;
    if (fold >= line_count())
        return 0;
    int height = fold_height();
    int between = 0;
    for (int i = fold - 1; i >= 0; --i)
    {
        const Tshow_string_data& line = *lines_[static_cast<std::size_t>(i)];
        if (is_level_fold_type(line.type))
            break;
        if (line.type == line_type::small_picture && line.picture)
        {
            // For a picture of 90 with 40 pixels of rows between it and the fold line, the height
            // is 90 - 40 + 10 = 60, which puts the fold line's content 10 below the picture. Where
            // the rows already reach further down, the usual fold height remains.
            height = std::max(height, line.picture->size().height() - between + gap_below_picture);
            break;
        }
        between += line.height;
    }
    // The difference is returned because it moves everything below as well and has to be part of
    // the height change reported to the sound bars.
    const int change = height - lines_[static_cast<std::size_t>(fold)]->height;
    set_line_height(fold, height);
    return change;
}

// Returns 0 for a line outside any family; the numbers given by add_families start at 1.
int TShowStrings::family_number_of(int line) const
{
    const int header = family_header_of(line);
    return header >= 0 ? static_cast<int>(lines_[static_cast<std::size_t>(header)]->data) : 0;
}

void TShowStrings::move_sound_bars(int fold_line, int height_change)
{
    if (!sound_bars_ || height_change == 0)
        return;
    const Tshow_string_data& fold = *lines_[static_cast<std::size_t>(fold_line)];
    const Tshow_string_data& header = *lines_[static_cast<std::size_t>(fold_line + 1)];
    TSoundBarId threshold = 0;
    switch (fold.type)
    {
    case line_type::region_fold:
    {
        // The region's header holds only the group code, so the number of its first family is
        // counted again, with the same filter and order that add_families numbers by.
        const TFamilyGroupCount families =
            count_visible_families(data_, *settings_->visible, static_cast<int>(header.data),
                                   safe_order(settings_->systematic_order));
        threshold = SHST_family_bar_threshold(families.first_number);
        break;
    }
    case line_type::family_fold:
        threshold = SHST_family_bar_threshold(static_cast<int>(header.data));
        break;
    case line_type::species_fold:
        threshold = SHST_species_bar_threshold(family_number_of(fold_line + 1),
                                               static_cast<int>(header.data));
        break;
    default:
    {
        // The bars after the recording's own.
        int bar = fold_line - 1;
        // The details fold comes after the sound bar of its recording, so the nearest bar above it
        // is the recording's own.
        while (bar >= 0 && !lines_[static_cast<std::size_t>(bar)]->sound_bar)
            --bar;
        if (bar < 0)
            return;
        threshold = lines_[static_cast<std::size_t>(bar)]->sound_bar->id;
        break;
    }
    }
    sound_bars_->move_bars_below(threshold, height_change);
}

// Returns an unchanged result when the line has no fold line or the mode asks for the state it is
// already in, so callers can pass any line.
TFoldResult TShowStrings::unfold_or_fold(int line, TFoldMode mode)
{
    const int fold_line = fold_line_before(line);
    if (fold_line < 0 || fold_line + 1 >= line_count())
        return {};
    const bool unfolded = lines_[static_cast<std::size_t>(fold_line)]->unfolded();
    if ((mode == TFoldMode::fold_only && !unfolded) || (mode == TFoldMode::unfold_only && unfolded))
        return {};
    return unfolded ? fold(fold_line) : unfold(fold_line);
}

TFoldResult TShowStrings::unfold(int fold_line)
{
    Tshow_string_data& fold = *lines_[static_cast<std::size_t>(fold_line)];
    const int header = fold_line + 1;
    const Tshow_string_data& header_line = *lines_[static_cast<std::size_t>(header)];
    const TLineBuilder builder(*this);
    // Worked out before the run is built and inserted. The references to the fold and header
    // records stay good across the insertion, because only pointers move in the vector.
    const int at = end_of_row(header);
    TLines run;
    switch (fold.type)
    {
    case line_type::region_fold:
        builder.add_families(run, static_cast<int>(header_line.data));
        break;
    case line_type::family_fold:
        if (header_line.family)
            run = builder.species_of(*header_line.family);
        break;
    case line_type::species_fold:
        if (header_line.species)
            run = builder.species_content(*header_line.species, family_number_of(header),
                                          static_cast<int>(header_line.data));
        break;
    default:
        if (header_line.node)
            run = builder.details(*header_line.node);
        break;
    }
    // Added to the data word next to the flag that tells whether the species has content, so that
    // flag must not be overwritten.
    fold.data |= SHST_unfolded_flag;
    int added_height = 0;
    for (const auto& line : run)
        added_height += line->height;
    const int count = static_cast<int>(run.size());
    insert_lines(at, std::move(run));
    // The next fold line has moved down by count. It may need more room now if the new run holds a
    // small picture.
    const int adjustment = adjust_fold_height_after(at + count);
    // Must come before scroll_to_show, which reads the positions of the header and of the last new
    // line.
    relayout_from(fold_line);

    TFoldResult result;
    result.changed = true;
    result.fold_line = fold_line;
    result.height_change = added_height + adjustment;
    move_sound_bars(fold_line, result.height_change);
    // Only opening a species or a recording's details asks for scrolling; regions and families
    // open without moving the view.
    if (fold.type == line_type::species_fold || fold.type == line_type::details_fold)
        scroll_to_show(result, header, at, at + count);
    return result;
}

TFoldResult TShowStrings::fold(int fold_line)
{
    Tshow_string_data& fold = *lines_[static_cast<std::size_t>(fold_line)];
    const int header = fold_line + 1;
    const int at = end_of_row(header);
    const int end = end_of_entry(at, fold.type);
    fold.data &= ~SHST_unfolded_flag;
    int removed_height = 0;
    // The heights are added up before the lines go, since remove_lines erases their geometry.
    for (int i = at; i < end; ++i)
        removed_height += geometry_[static_cast<std::size_t>(i)].height;
    remove_lines(at, end);
    const int adjustment = adjust_fold_height_after(at);
    relayout_from(fold_line);
    // Closing a region leaves no family or species context, and closing a family keeps the family
    // but drops the species, whose lines have just been removed.
    if (fold.type == line_type::region_fold)
        set_context(-1, -1);
    else if (fold.type == line_type::family_fold)
        set_context(context_family_line_, -1);

    TFoldResult result;
    result.changed = true;
    result.fold_line = fold_line;
    // If 400 pixels of lines go and the next fold line shrinks from 60 to 30, the change is -30 -
    // 400 = -430.
    result.height_change = adjustment - removed_height;
    move_sound_bars(fold_line, result.height_change);
    return result;
}

// New lines below the view: scroll so far that they show, but never so far that the header
// leaves the top of the view.
void TShowStrings::scroll_to_show(TFoldResult& result, int header, int first, int end) const
{
    if (end <= first)
        return;
    const int view_top = viewport_.scroll_position;
    const int view_bottom = view_top + viewport_.client_height;
    // The reach is used instead of the line's bottom, so that a small picture hanging lower than
    // the last text is brought into view too.
    const int content_bottom = geometry_[static_cast<std::size_t>(end - 1)].reach;
    const int to_show =
        viewport_.horizontal_scroll_bar_height + (content_bottom + scroll_margin - view_bottom);
    const int to_keep_header = line_y(header) - view_top - scroll_margin;
    // With the view from 100 to 600, a scroll bar of 17 and content down to 700, 127 pixels are
    // needed. A header at 350 allows 240, so 127 is used; a header at 180 allows only 70, so 70 is
    // used. Zero or less means no scrolling.
    result.scroll_amount = std::min(to_show, to_keep_header);
    result.scroll_wanted = result.scroll_amount > 0;
}

// --- Entries.

int TShowStrings::selectable_line(int header) const
{
    if (header < 0 || header >= line_count())
        return -1;
    const int type = lines_[static_cast<std::size_t>(header)]->type;
    if ((type == line_type::family_header || type == line_type::species_header) &&
        header + 1 < line_count() &&
        SHST_is_name_type(lines_[static_cast<std::size_t>(header + 1)]->type))
        return header + 1;
    return header;
}

// Looks for headers only, unlike last_entry, which also accepts sound bars and quality letters.
int TShowStrings::first_entry() const
{
    for (int i = 0; i < line_count(); ++i)
        if (is_header_type(lines_[static_cast<std::size_t>(i)]->type))
            return selectable_line(i);
    return -1;
}

int TShowStrings::last_entry() const
{
    for (int i = line_count() - 1; i >= 0; --i)
        if (SHST_is_entry_type(lines_[static_cast<std::size_t>(i)]->type))
            return selectable_line(i);
    return -1;
}

// Starting from -1 searches from the top of the list, so no separate case is needed when nothing
// is current.
int TShowStrings::next_entry(int line) const
{
    for (int i = std::max(line + 1, 0); i < line_count(); ++i)
        if (SHST_is_entry_type(lines_[static_cast<std::size_t>(i)]->type) &&
            selectable_line(i) != line)
            return selectable_line(i);
    return -1;
}

int TShowStrings::previous_entry(int line) const
{
    // Going up from a name line, the first entry met is its own header, which leads back to the
    // same line; the comparison skips it, or the selection would stay where it is.
    for (int i = std::min(line, line_count()) - 1; i >= 0; --i)
        if (SHST_is_entry_type(lines_[static_cast<std::size_t>(i)]->type) &&
            selectable_line(i) != line)
            return selectable_line(i);
    return -1;
}

// The searches below run upward, and a fold line stands above its header. Without this step, the
// fold line of one species would be taken as belonging to the species before it.
int TShowStrings::header_of_fold_line(int line) const
{
    if (line >= 0 && line + 1 < line_count() &&
        is_level_fold_type(lines_[static_cast<std::size_t>(line)]->type))
        return line + 1;
    return line;
}

int TShowStrings::region_header_of(int line) const
{
    for (int i = std::min(header_of_fold_line(line), line_count() - 1); i >= 0; --i)
        if (lines_[static_cast<std::size_t>(i)]->type == line_type::region_header)
            return i;
    return -1;
}

int TShowStrings::family_header_of(int line) const
{
    for (int i = std::min(header_of_fold_line(line), line_count() - 1); i >= 0; --i)
    {
        const int type = lines_[static_cast<std::size_t>(i)]->type;
        if (type == line_type::family_header)
            return i;
        // Reaching the region's header or another region's fold means that the line lies outside
        // any family; going on would find a family of an earlier region.
        if (type == line_type::region_header || type == line_type::region_fold)
            return -1;
    }
    return -1;
}

int TShowStrings::species_header_of(int line) const
{
    for (int i = std::min(header_of_fold_line(line), line_count() - 1); i >= 0; --i)
    {
        const int type = lines_[static_cast<std::size_t>(i)]->type;
        if (type == line_type::species_header)
            return i;
        // Ends at the family's own lines, so a line in a family's header row does not get the last
        // species of the family above.
        if (type == line_type::family_header || type == line_type::family_fold ||
            type == line_type::region_header || type == line_type::region_fold)
            return -1;
    }
    return -1;
}

// Finds only what is unfolded at the moment. A family in a closed region leaves both lines unset;
// a species in a closed family gives the family's header and its y.
TEntryPosition TShowStrings::find_entry(int family_number, int species_number) const
{
    TEntryPosition position;
    const auto number = static_cast<std::uint32_t>(family_number);
    for (int i = 0; i < line_count(); ++i)
    {
        const Tshow_string_data& line = *lines_[static_cast<std::size_t>(i)];
        if (line.type == line_type::family_header && line.data == number)
        {
            position.family_header = i;
            break;
        }
    }
    if (position.family_header < 0)
        return position;
    position.y = line_y(position.family_header);
    if (species_number <= 0)
        return position;
    for (int i = position.family_header + 1; i < line_count(); ++i)
    {
        const Tshow_string_data& line = *lines_[static_cast<std::size_t>(i)];
        // Species numbers start again in each family, so searching past the next family could
        // return a species of another one.
        if (line.type == line_type::family_fold || line.type == line_type::region_fold)
            break;
        if (line.type == line_type::species_header &&
            line.data == static_cast<std::uint32_t>(species_number))
        {
            position.species_header = i;
            position.y = line_y(i);
            break;
        }
    }
    return position;
}

// --- The current line.

void TShowStrings::set_current_line(int line)
{
    // A number outside the list becomes -1, so a set_current_line call with a failed lookup simply
    // leaves no current line.
    current_line_ = line >= 0 && line < line_count() ? line : -1;
}

void TShowStrings::set_context(int family_line, int species_line)
{
    context_family_line_ = family_line;
    context_species_line_ = species_line;
}

// Gives the first name only, in whichever language the settings put first, and an empty text when
// the header has no name line.
std::string TShowStrings::name_line_text(int header) const
{
    const int name = header + 1;
    if (name < line_count() && SHST_is_name_type(lines_[static_cast<std::size_t>(name)]->type))
        return lines_[static_cast<std::size_t>(name)]->text;
    return {};
}

std::string TShowStrings::current_entry_display_name() const
{
    if (current_line_ < 0)
        return {};
    const int family = family_header_of(current_line_);
    // Outside any family the region's text stands for the entry. Within a family the result is the
    // family's name, followed by a comma and the species' name when the line belongs to a species.
    if (family < 0)
    {
        const int region = region_header_of(current_line_);
        return region >= 0 ? lines_[static_cast<std::size_t>(region)]->text : std::string();
    }
    std::string name = name_line_text(family);
    const int species = species_header_of(current_line_);
    if (species >= 0)
        name += ", " + name_line_text(species);
    return name;
}

// --- Measures.

int TShowStrings::text_height() const
{
    return fonts_.text_height();
}

// One and a half text lines but at least 30: a text height of 16 gives 24 and so 30, one of 24
// gives 36.
int TShowStrings::fold_height() const
{
    return std::max(smallest_fold_height, text_height() * 3 / 2);
}

// A bold font height of 18 gives 21, one of 15 gives 17 and is raised to 19. Audio CD recordings
// get one pixel more, so the strip layout and the quality row must pass the same flag.
int TShowStrings::details_row_height(bool audio_cd) const
{
    const int bold_height = fonts_.font(TFontStyle::bold, 1, TFontColour::standard).height;
    return std::max(smallest_details_row, bold_height * 7 / 6) + (audio_cd ? 1 : 0);
}

TRecordingTexts TShowStrings::describe_recording(const Tcupaitem& node) const
{
    // The namespace is written out because the plain name would find this member function instead
    // of the free one.
    return velmora::describe_recording(node, *settings_);
}

} // namespace velmora
