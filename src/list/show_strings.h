#pragma once
// The engine behind a species list. The list is one run of small line records: regions (in
// some editions), families, species and, under an unfolded species, its texts, picture and
// recordings. A line's height is the vertical space before its content; a line of height 0
// continues the row of the line before it, so one screen row (fold icon, number, names,
// indicators) is a run of records and a new row starts at a record with a non-zero height.
// Folding an entry removes the run of lines between its fold line and the next fold line of the
// same or a higher level; unfolding builds that run.
//
// The lines are kept in order in a vector with the y of each line (the sum of the heights before
// it), so the line at a y position is found by halving, and folding or unfolding costs the lines
// built or freed plus one pass that moves the positions of the lines below. The line records
// themselves live in blocks of the engine's line pool: a line that goes is kept for the next one
// that comes, so folding a long list frees no memory record by record.
//
// The engine paints nothing: the list view lays the lines out with the fonts given here, draws
// their icons and texts, and tells the engine its viewport.

#include "core/gui/list_fonts.h"
#include "data/records.h"
#include "list/recording_texts.h"
#include "list/show_strings_data.h"
#include "sound/gui/sound_bar_id.h"

#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{

class Tdata;
class Tsound_bar; // the playable bar put on a sound-bar line when it is first painted

// The section of the text file with the words of the list.
inline constexpr const char* SHST_text_section = "QL_SHSTR";

// Line types.
namespace line_type
{
inline constexpr std::uint8_t region_fold = 1;
inline constexpr std::uint8_t region_header = 2; // the region's name
inline constexpr std::uint8_t family_fold = 3;
inline constexpr std::uint8_t family_header = 4; // no text; data: family number
inline constexpr std::uint8_t family_scientific_name = 5;
inline constexpr std::uint8_t family_other_name = 6;
inline constexpr std::uint8_t species_fold = 7;
inline constexpr std::uint8_t species_header = 8; // "n. "; data: species number
inline constexpr std::uint8_t species_scientific_name = 9;
inline constexpr std::uint8_t species_other_name = 10;
inline constexpr std::uint8_t map_indicator = 11;
inline constexpr std::uint8_t media_indicator = 12; // pictures and/or recordings
inline constexpr std::uint8_t threat_category = 13; // endemic
inline constexpr std::uint8_t threat_status = 14;
inline constexpr std::uint8_t species_note = 15;
inline constexpr std::uint8_t species_text = 16;
inline constexpr std::uint8_t small_picture = 17;
inline constexpr std::uint8_t subspecies_heading = 18;
inline constexpr std::uint8_t subspecies_pictures = 19;
inline constexpr std::uint8_t recording_number = 20;
inline constexpr std::uint8_t sound_bar = 21;
inline constexpr std::uint8_t audio_cd_note = 22;
inline constexpr std::uint8_t details_fold = 23;
inline constexpr std::uint8_t quality_letter = 24;
inline constexpr std::uint8_t recording_description = 25;
inline constexpr std::uint8_t part_percentage = 26;
inline constexpr std::uint8_t recording_facts = 27;
inline constexpr std::uint8_t recording_place = 28;
inline constexpr std::uint8_t other_species = 29;
inline constexpr std::uint8_t sonogram_strip = 30; // under a sound bar; data: its height or 0
inline constexpr std::uint8_t last = 30;
} // namespace line_type

// Fold lines (1, 3, 7, 23) and the regions, families and species they open.
bool SHST_is_fold_type(int type);
// Name lines (2, 5, 6, 9, 10): the texts the current line highlights.
bool SHST_is_name_type(int type);
// The lines the keyboard moves between: headers (2, 4, 8), sound bars (21), quality letters (24).
bool SHST_is_entry_type(int type);

// The bits of a fold line's data.
inline constexpr std::uint32_t SHST_unfolded_flag = 1;
// A species fold line whose species has pictures, recordings or a text to show (otherwise the
// view draws the invisible stand-in icon).
inline constexpr std::uint32_t SHST_has_content_flag = 2;
// The bits of a pictures/recordings indicator's data.
inline constexpr std::uint32_t SHST_has_pictures_flag = 0x01;
inline constexpr std::uint32_t SHST_has_recordings_flag = 0x100;

// --- Sound bars.

// A bar's id from its recording's place in the list.
TSoundBarId SHST_sound_bar_id(int family_number, int species_number, int recording_number);
// The id below every bar of a family, a species or the recordings after a recording.
TSoundBarId SHST_family_bar_threshold(int family_number);
TSoundBarId SHST_species_bar_threshold(int family_number, int species_number);

// What a sound-bar line owns: the recording and the bar's id. The bar is made by the view when
// the line is first painted, and fills in the last two fields itself.
struct TSoundBarRecord
{
    Tcupaitem* node = nullptr;
    int recording_number = 0; // 1-based within the species
    TSoundBarId id = 0;
    int saved_position = 0;    // the bar's play position, tenths of a second
    Tsound_bar* bar = nullptr; // none until the line is first painted
};

// The list's collection of sound bars, as the engine uses it.
class TListSoundBars
{
  public:
    virtual ~TListSoundBars() = default;
    // The line of the record goes away: its bar (when it has one) leaves the collection and is
    // freed.
    virtual void remove_bar(TSoundBarRecord& record) = 0;
    // Every bar whose id is above the given id moves down by dy pixels (up when negative).
    virtual void move_bars_below(TSoundBarId id, int dy) = 0;
};

// --- Sonogram strips.

// A strip's line starts its row at this x; the strip itself stands under its bar's times, this
// far below the top of the bar, and leaves this much room above the recording's details.
inline constexpr int SHST_strip_indent = 180;
inline constexpr int SHST_strip_top_offset = 19;
inline constexpr int SHST_strip_gap_below = 3;
inline constexpr int SHST_default_strip_height = 64;

// --- Small pictures.

// The thumbnails of species, with their use counts (the picture loader provides them).
class TSmallPictures
{
  public:
    virtual ~TSmallPictures() = default;
    // Loads the species' thumbnail when needed and counts one more use; its size, or an empty
    // size (and no use counted) when it cannot be shown.
    virtual QSize acquire(Tspecies& species) = 0;
    // One more use of a thumbnail that is loaded.
    virtual void add_use(Tspecies& species) = 0;
    // One use less; the thumbnail is freed with its last use.
    virtual void release(Tspecies& species) = 0;
};

// One small-picture line's use of its species' thumbnail, given back when the line goes.
class TSmallPictureUse
{
  public:
    TSmallPictureUse(TSmallPictures& pictures, Tspecies& species, QSize size);
    ~TSmallPictureUse();
    TSmallPictureUse(const TSmallPictureUse&) = delete;
    TSmallPictureUse& operator=(const TSmallPictureUse&) = delete;

    // Another use of the same thumbnail (a copied list).
    std::unique_ptr<TSmallPictureUse> share() const;
    Tspecies& species() const { return species_; }
    QSize size() const { return size_; }

  private:
    TSmallPictures& pictures_;
    Tspecies& species_;
    QSize size_;
};

// The eleven bitmaps the view draws the list's icons with, by the numbers of the icons.
inline constexpr std::array<const char*, 11> SHST_list_bitmap_names{
    "PLUS_BITMAP",
    "MINUS_BITMAP",
    "PLUS_BITMAP",
    "MINUS_BITMAP",
    "INVISIBLE_STANDIN_FOR_MINUS_AND_PLUS_BITMAPS",
    "PICS_PRESENT_BITMAP",
    "RECS_PRESENT_BITMAP",
    "PICS_AND_RECS_PRESENT_BITMAP",
    "LITTLE_PLUS_BITMAP",
    "LITTLE_MINUS_BITMAP",
    "LITTLE_MAP_BITMAP",
};
// For the start-up: the first bitmap the program lacks ends it with "Bitmap " + name +
// " resource missing". has_resource tells whether the program has the named bitmap.
void SHST_check_list_bitmaps(const std::function<bool(const std::string&)>& has_resource);

// --- Lines.

// One line of the list. Only the engine changes lines, except x, which the view records while
// painting.
struct Tshow_string_data
{
    std::uint8_t type = 0;             // line_type
    const TListFont* font = nullptr;   // none: the current font stays
    bool separator = false;            // a name line followed by another: ". " is drawn after it
    int indent = 0;                    // x the line starts at; 0: where the previous one ended
    int x = 0;                         // where the view last laid the line out
    int height = 0;                    // vertical space before the content; may be negative
    std::string text;                  // with markup characters
    std::uint32_t data = 0;            // by type: number, fold flags, indicator flags
    Tfamily* family = nullptr;         // family headers
    Tspecies* species = nullptr;       // species lines
    Tcupaitem* node = nullptr;         // recording lines
    Tsubspecies* subspecies = nullptr; // subspecies headings and their picture indicators
    std::unique_ptr<TSoundBarRecord> sound_bar;
    std::unique_ptr<TSmallPictureUse> picture;

    bool unfolded() const { return (data & SHST_unfolded_flag) != 0; }
};

// Where the view shows the list; the wrap widths and the scroll amounts come from it.
struct TListViewport
{
    int client_width = 800;
    int client_height = 600;
    int scroll_position = 0; // list y at the top of the view
    int vertical_scroll_bar_width = 16;
    int horizontal_scroll_bar_height = 16;
};

// What the view keeps of its last paint pass (the engine keeps the anchor on its line when lines
// come and go).
struct TPaintState
{
    int anchor_line = -1;
    int anchor_bottom = 0;
    QRect painted_area;
    bool picture_drawn = false;
};

enum class TFoldMode
{
    toggle,
    unfold_only,
    fold_only,
};

struct TFoldResult
{
    bool changed = false;
    int fold_line = -1;    // the entry's fold line (its icon changed)
    int height_change = 0; // the lines below moved by this
    int scroll_amount = 0; // how far the view should scroll down to show the new lines
    bool scroll_wanted = false;
};

// The header lines of a family and of one of its species, and the y of the species' header (the
// family's when no species was asked for or found).
struct TEntryPosition
{
    int family_header = -1;
    int species_header = -1;
    int y = 0;
    bool found() const { return family_header >= 0; }
};

class TShowStrings : public TRecordingDescriptionService
{
  public:
    // An empty list with default settings. pictures: the thumbnails (none: no small pictures).
    explicit TShowStrings(const Tdata& data, const TListFonts& fonts = GLB_list_fonts(),
                          TSmallPictures* pictures = nullptr);
    ~TShowStrings() override;
    TShowStrings(const TShowStrings&) = delete;
    TShowStrings& operator=(const TShowStrings&) = delete;

    // --- Collaborators.
    void set_sound_bars(std::unique_ptr<TListSoundBars> sound_bars);
    TListSoundBars* sound_bars() const { return sound_bars_.get(); }
    void set_viewport(const TListViewport& viewport) { viewport_ = viewport; }
    const TListViewport& viewport() const { return viewport_; }
    TPaintState& paint_state() { return paint_state_; }
    const TPaintState& paint_state() const { return paint_state_; }
    const Tdata& data() const { return data_; }
    const TListFonts& fonts() const { return fonts_; }
    const SHST_TShowStringsData& settings() const { return *settings_; }

    // --- Building and changing.
    // Copies the settings, builds the top level (regions or families), selects the first entry.
    void build_from_settings(const SHST_TShowStringsData& settings);
    // Builds the top level again from the current settings: everything folded.
    void build_top_level();
    // Every line of the other list ("New Window"): texts, pictures shared, sound bars without
    // their bars; the anchor on the first line, the first entry current.
    void build_as_copy(const TShowStrings& other);
    // Unfolds or folds the entry of a header line (2, 4, 8, the line after a details fold line)
    // or of a fold line.
    TFoldResult unfold_or_fold(int line, TFoldMode mode = TFoldMode::toggle);
    // Folds every region and family; the first entry becomes current.
    void fold_all();
    // Makes every name line again for new names settings.
    void change_names(const TNameSettings& names);

    // --- The lines.
    int line_count() const { return static_cast<int>(lines_.size()); }
    // Counts every change of the lines (built, removed, made again); what keeps something per
    // line knows by it when to look again.
    unsigned revision() const { return revision_; }
    const Tshow_string_data& line(int index) const
    {
        return *lines_.at(static_cast<std::size_t>(index));
    }
    void set_line_x(int index, int x) { lines_.at(static_cast<std::size_t>(index))->x = x; }
    // The sum of the heights of the lines before it.
    int line_y(int index) const;
    // The lowest y the content of the lines up to this one reaches (pictures included).
    int line_reach(int index) const;
    // The sum of every line's height but the last one's.
    int total_height() const;
    // The first line whose content reaches down to y or below (line_count() when none).
    int first_line_reaching(int y) const;

    // --- Entries.
    // The line that shows a header: the line after a family or species header (its first
    // name line); a region header, a sound bar or a quality letter itself.
    int selectable_line(int header) const;
    // The first line after the first header of the list; -1 when the list is empty.
    int first_entry() const;
    // The last entry of the list, as its selectable line.
    int last_entry() const;
    // The entries after and before a line, as their selectable lines; -1 when none.
    int next_entry(int line) const;
    int previous_entry(int line) const;
    // The region, family and species headers enclosing a line (a fold line belongs to the
    // header after it); -1 when none.
    int region_header_of(int line) const;
    int family_header_of(int line) const;
    int species_header_of(int line) const;
    // species_number 0: the family alone.
    TEntryPosition find_entry(int family_number, int species_number) const;

    // --- The current line and the entries around it.
    int current_line() const { return current_line_; }
    void set_current_line(int line);
    int context_family_line() const { return context_family_line_; }
    int context_species_line() const { return context_species_line_; }
    void set_context(int family_line, int species_line);
    // The family's name line text and, when a species is current, ", " and its name line text.
    std::string current_entry_display_name() const;

    // --- Sonogram strips.
    // Every recording's strip under its sound bar gets this height (0: the strips take no room);
    // the lines below move, nothing is built again.
    void set_sonogram_strip_height(int height);
    int sonogram_strip_height() const { return strip_height_; }

    // --- Layout measures.
    // Text height of the list font.
    int text_height() const;
    // The height of a fold line: the larger of 30 and 3/2 of the text height.
    int fold_height() const;
    // The height of a recording's row of details: the larger of 19 and 7/6 of the (bold, +1)
    // font's height, one more for recordings on audio CDs.
    int details_row_height(bool audio_cd) const;

    // --- The texts of a recording, with this list's names and order.
    TRecordingTexts describe_recording(const Tcupaitem& node) const override;

  private:
    struct TLineGeometry
    {
        int top = 0;    // sum of the heights before
        int height = 0; // the line's height
        int extent = 0; // how far its content reaches below top + height (pictures)
        int reach = 0;  // the lowest y reached by this line's content and every line before
    };
    // Lines owned by the line pool: the list's own, or a run built to be inserted.
    using TLines = std::vector<Tshow_string_data*>;
    class TLinePool;
    class TLineBuilder;

    void clear_lines();
    void insert_lines(int at, TLines new_lines);
    void remove_lines(int first, int end);
    void count_owned_parts(const Tshow_string_data& line);
    void set_line_height(int index, int height);
    void lay_out_strip(Tshow_string_data& line) const;
    void relayout_from(int index);
    void shift_line_references(int first, int removed, int inserted);

    int fold_line_before(int header) const;
    int header_of_fold_line(int fold_line) const;
    int end_of_row(int header) const;
    int end_of_entry(int after, int fold_type) const;
    int adjust_fold_height_after(int index);
    void move_sound_bars(int fold_line, int height_change);
    TFoldResult unfold(int fold_line);
    TFoldResult fold(int fold_line);
    void scroll_to_show(TFoldResult& result, int header, int first, int end) const;
    int family_number_of(int line) const;
    std::string name_line_text(int header) const;

    const Tdata& data_;
    const TListFonts& fonts_;
    TSmallPictures* pictures_;
    std::unique_ptr<SHST_TShowStringsData> settings_;
    std::unique_ptr<TListSoundBars> sound_bars_;
    TListViewport viewport_;
    TPaintState paint_state_;
    std::unique_ptr<TLinePool> pool_;
    TLines lines_;
    // Lines with a sound-bar record or a picture use: removing lines reads no other line.
    int lines_owning_parts_ = 0;
    unsigned revision_ = 0;
    std::vector<TLineGeometry> geometry_;
    int strip_height_ = 0;
    int current_line_ = -1;
    int context_family_line_ = -1;
    int context_species_line_ = -1;
};

} // namespace velmora
