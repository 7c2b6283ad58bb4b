/*
 * Shows a species list in a Qt scroll area and turns mouse, wheel and key events into selection,
 * folding, scrolling, jumps and calls to other windows. The lines live in the engine, a
 * TShowStrings that is replaced on a fill or a rewrap; around it the view keeps the scroll
 * position, the focused link, the painted strips and the jump history. List coordinates are client
 * coordinates plus the scroll position. When lines change, the engine first gets the view's
 * measures, then changes its lines, then the scroll range is renewed and only then the view
 * scrolls, because the scroll bar clamps a position to the range it has.
 */
#include "list/show_form.h"

#include "core/edition.h"
#include "core/gui/accessible_names.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/visibility.h"
#include "list/list_accessibility.h"
#include "list/list_texts.h"
#include "list/other_species_links.h"
#include "platform/gui/qt_text.h"
#include "search/search_positions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace velmora
{

namespace
{

// The list's background is the desktop's (white in the usual colours, dark in a light-on-dark
// high-contrast palette); its texts are kept readable on it when they are painted.
QColor window_colour()
{
    return QGuiApplication::palette().color(QPalette::Base);
}

// A click or the mouse pointer on a line.
enum class THitKind
{
    none,
    icon,
    link,
    picture,
};

// A default value means a miss, so hit_line returns an empty one for nothing hit. left_half has a
// meaning only for an icon, link_index only for a link.
struct TLineHit
{
    THitKind kind = THitKind::none;
    bool left_half = false; // of an icon
    int link_index = -1;    // of a link: which of the line's links
};

// Where the links of the species text and of the recording details start.
constexpr int species_text_links_left = 145;
constexpr int details_links_left = 235;
// How far around a line a click still looks for an underline.
constexpr int link_reach_below = 15;
// Reaches 5 pixels further than the click band: with a line's bottom at 100, a click down to y 115
// is accepted and underlines down to 120 are considered for it.
constexpr int underline_search_below = 20;
// A header this close below the click still takes the selection.
constexpr int selection_reach = 10;
// How far below the click the walk over the lines goes on.
constexpr int click_walk_below = 15;
// Lines this close to the view's edges count as out of view.
constexpr int visible_margin_above = 10;
// Both margins are applied to a line's bottom edge in is_line_visible, not to its top.
constexpr int visible_margin_below = 5;
// Where the keys put a line they scroll to.
constexpr int margin_above_current = 7;
// Counted from four quarters of the view's height, which may be up to 3 pixels less than the
// height. With a height of 400, a line at y 1000 makes the view scroll to 628 and then stands at
// 372, 28 pixels above the bottom.
constexpr int margin_below_current = 28;
// A line found this close to the view's edges is scrolled to.
constexpr int found_margin = 10;

// The first line of the type in the row of a header, before the next entry or fold line; -1
// when none.
int line_in_row(const TShowStrings& list, int header, int type)
{
    for (int i = header + 1; i < list.line_count(); ++i)
    {
        // The wanted type is tested before the stop, so a type that itself ends a row can still be
        // found.
        const int t = list.line(i).type;
        if (t == type)
            return i;
        if (SHST_is_entry_type(t) || SHST_is_fold_type(t))
            break;
    }
    return -1;
}

bool is_one_of(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The click lies in the band of a line where its links are looked for.
bool in_link_band(const Tshow_string_data& line, const TLinePlace& place, QPoint point)
{
    const int top = place.start.y();
    const int bottom = place.bottom();
    if (point.y() > bottom + link_reach_below)
        return false;
    // The lower limit above is shared, the upper and left limits depend on the type. A species
    // text from y 200 to 230 accepts clicks from y 210 to 245 with x from 145 on; a threat status
    // there starts at y 201, right of the line's own start.
    switch (line.type)
    {
    case line_type::threat_status:
    case line_type::audio_cd_note:
        return point.y() >= top + 1 && point.x() > place.start.x();
    case line_type::species_text:
        return point.y() >= top + 10 && point.x() >= species_text_links_left;
    case line_type::recording_facts:
    case line_type::recording_place:
    case line_type::other_species:
        return point.y() >= top + 10 && point.x() >= details_links_left;
    default:
        return false;
    }
}

// Only the underlined words react: from the underline up to the height of the line's font.
// The index of the link under the point; -1 when none.
int link_at(const TListPaintContext& context, const TLinePlace& place, QPoint point)
{
    const Tshow_string_data& line = context.list.line(place.line);
    // The band test comes first, so the text is laid out only for lines near the point. Moving the
    // mouse runs this for line after line.
    if (!in_link_band(line, place, point))
        return -1;
    const TListFont& font = line.font ? *line.font : context.list.fonts().list_font();
    const TTextLayout layout = SHST_line_text_layout(context, place);
    const TLinkHit hit = find_link(layout.links, point.x(), point.y(), font.height,
                                   place.bottom() + underline_search_below);
    return hit.found ? hit.link->link_index : -1;
}

// Icon and small picture lines answer for their own rectangle alone: a miss on them returns at
// once and never looks for links. Both tests use list coordinates, so the point must have gone
// through to_list.
TLineHit hit_line(const TListPaintContext& context, const TLinePlace& place, QPoint point)
{
    const Tshow_string_data& line = context.list.line(place.line);
    if (SHST_is_icon_type(line.type))
    {
        const QRect icon = SHST_icon_rect(context, place);
        if (!icon.contains(point))
            return {};
        // An icon starting at x 40 with width 16 has its left half up to x 47. Only the media
        // indicator makes use of the half.
        return {THitKind::icon, point.x() < icon.left() + icon.width() / 2};
    }
    if (line.type == line_type::small_picture)
    {
        if (SHST_small_picture_rect(context, place).contains(point))
            return {THitKind::picture};
        return {};
    }
    if (const int link = link_at(context, place, point); link >= 0)
        return {THitKind::link, false, link};
    return {};
}

// A null node, recording or locality and a zero location all give null here, so callers need a
// single test before they open a map at a place.
Tlocality* real_place(const Tcupaitem* node)
{
    if (!node || !node->recording || !node->recording->locality)
        return nullptr;
    Tlocality* locality = node->recording->locality;
    return locality->is_zero_location() ? nullptr : locality;
}

} // namespace

// --- A click: walks the lines near the click point, acts on what was hit and selects.

class TShowForm::TClick
{
  public:
    // The engine must exist, since list_ is bound to it here. The paint context is taken once for
    // the whole walk; it describes the lines before the click changes any, which is why a fold
    // ends the walk.
    TClick(TShowForm& view, QPoint client_point)
        : view_(view), list_(*view.engine_), context_(view.paint_context()), client_(client_point),
          point_(view.to_list(client_point))
    {
    }

    void run()
    {
        // The family and species around the first line in view are the fallback for a click that
        // meets no header of its own, for instance in the middle of a long species text whose
        // header has been scrolled out above.
        const int start = view_.first_line_in_view();
        if (start < 0 || start >= list_.line_count())
            return;
        family_ = list_.family_header_of(start);
        species_ = list_.species_header_of(start);
        QPoint position = SHST_position_before(context_, start);
        for (int i = start; i < list_.line_count(); ++i)
        {
            const TLinePlace place = SHST_place_line(context_, i, position);
            // A line's place depends on where the one before it ended, so the position is handed
            // on from line to line; skipping one would misplace those after it.
            position = QPoint(place.end_x, place.content.y());
            // visit runs before the distance test, so the first line beyond the limit is still
            // looked at before the walk ends.
            if (!visit(place) || place.start.y() > point_.y() + click_walk_below)
                break;
        }
        // A jump that succeeds has already chosen its current line and scrolled, and selecting
        // here would undo that. If it fails, the click goes on as a plain selection.
        if (jump_to_ && view_.go_to_item(*jump_to_))
            return;
        // The selection comes after the fold itself, so the candidate must be an index into the
        // lines as they then stand. after_fold follows it and does the scrolling and repainting.
        select();
        // When pictures were opened, the list leaves the focus alone rather than pulling it back
        // from them.
        if (!pictures_opened_)
            view_.setFocus(Qt::MouseFocusReason);
        if (fold_.changed)
            view_.after_fold(fold_);
    }

  private:
    // False when the walk ends here.
    bool visit(const TLinePlace& place)
    {
        const Tshow_string_data& line = list_.line(place.line);
        // A later header replaces an earlier one as long as it ends at most 10 pixels below the
        // click. With headers ending at 95 and 130, a click at y 120 takes the second, a click at
        // 119 keeps the first.
        if (is_one_of(line.type, {line_type::region_header, line_type::family_header,
                                  line_type::species_header, line_type::quality_letter}) &&
            place.bottom() <= point_.y() + selection_reach)
            take_candidate(place.line);
        const TLineHit hit = hit_line(context_, place, point_);
        switch (hit.kind)
        {
        case THitKind::icon:
            icon_hit_ = true;
            return on_icon(place.line, hit.left_half);
        case THitKind::picture:
            // Some icons let the walk go on. Without the test of icon_hit_, a small picture under
            // the same point could open the pictures a second time for one click.
            if (!icon_hit_ && line.species && line.species->picture_count > 0)
                pictures_opened_ |= view_.actions_.open_pictures(view_, *line.species);
            return true;
        case THitKind::link:
            return on_link(line, hit.link_index);
        default:
            return true;
        }
    }

    // Also keeps the fallback in step: a region header clears family and species, a family header
    // clears the species, and a quality letter changes neither. The range test is needed because
    // on_icon passes the index after a fold line, or a species header that may be -1.
    void take_candidate(int line)
    {
        if (line < 0 || line >= list_.line_count())
            return;
        candidate_ = line;
        switch (list_.line(line).type)
        {
        case line_type::region_header:
            family_ = species_ = -1;
            break;
        case line_type::family_header:
            family_ = line;
            species_ = -1;
            break;
        case line_type::species_header:
            species_ = line;
            break;
        default:
            break;
        }
    }

    // Returns false after folding, because the places and indexes of the walk no longer fit the
    // changed lines, and true for icons that only open a window.
    bool on_icon(int index, bool left_half)
    {
        const Tshow_string_data& line = list_.line(index);
        switch (line.type)
        {
        case line_type::region_fold:
        case line_type::family_fold:
        case line_type::species_fold:
        case line_type::details_fold:
            // The entry's header (or the recording's quality letter) follows its fold line.
            fold_ = list_.unfold_or_fold(index);
            take_candidate(index + 1);
            return false;
        case line_type::media_indicator:
        {
            // With pictures and recordings, the left half opens the pictures and the right half
            // folds or unfolds the species. With pictures only, both halves open them; with
            // recordings only, both halves fold or unfold.
            const bool pictures = (line.data & SHST_has_pictures_flag) != 0;
            const bool recordings = (line.data & SHST_has_recordings_flag) != 0;
            if (line.species && pictures && (!recordings || left_half))
            {
                pictures_opened_ |= view_.actions_.open_pictures(view_, *line.species);
                return true;
            }
            const int header = list_.species_header_of(index);
            fold_ = list_.unfold_or_fold(header);
            take_candidate(header);
            return false;
        }
        case line_type::subspecies_pictures:
            if (line.species)
                pictures_opened_ |=
                    view_.actions_.open_pictures(view_, *line.species, line.subspecies);
            return true;
        case line_type::map_indicator:
            if (line.species)
                view_.actions_.open_distribution_map(view_, *line.species);
            return true;
        default:
            return true;
        }
    }

    bool on_link(const Tshow_string_data& line, int link_index)
    {
        const QPoint at = client_ + QPoint(0, 4);
        const TShowFormActions& actions = view_.actions_;
        switch (line.type)
        {
        case line_type::threat_status:
            actions.open_threat_explanation(view_, at, {shstr(15), shstr(17), shstr(16)});
            return true;
        case line_type::species_text:
            if (line.species && line.species->credited_person)
                actions.open_person(view_, *line.species->credited_person, at);
            return true;
        case line_type::audio_cd_note:
            if (line.node && line.node->recording && line.node->recording->audio_cd)
                actions.open_audio_cd_info(view_, *line.node->recording->audio_cd, at);
            return true;
        case line_type::recording_facts:
            if (line.node && line.node->recording && line.node->recording->recordist)
                actions.open_person(view_, *line.node->recording->recordist, at);
            return false;
        case line_type::recording_place:
            // The map opens at the recording's place only when both a real place and a species are
            // known; otherwise the click beeps and the walk goes on.
            if (Tlocality* locality = real_place(line.node); locality && line.species)
                actions.open_distribution_map(view_, *line.species, locality);
            else
                view_.beep();
            return true;
        case line_type::other_species:
            // The jump changes the lines: it waits until the walk over them is done.
            if (line.node)
                jump_to_ = SHST_other_species_link(*line.node, list_.settings(), link_index);
            return false;
        default:
            return true;
        }
    }

    // The candidate, or else the species (or family) around the click, becomes current.
    void select()
    {
        // The order is candidate, then species, then family. When all three are -1, the current
        // line stays as it was. selectable_line turns a header into the line that can be current.
        int chosen = candidate_;
        if (chosen < 0)
            chosen = species_ >= 0 ? species_ : family_;
        if (chosen >= 0)
            view_.make_current(list_.selectable_line(chosen));
    }

    TShowForm& view_;
    TShowStrings& list_;
    TListPaintContext context_;
    QPoint client_;
    QPoint point_;
    int candidate_ = -1;
    int family_ = -1;
    int species_ = -1;
    bool icon_hit_ = false;
    bool pictures_opened_ = false;
    TFoldResult fold_;
    const Tcupaitem* jump_to_ = nullptr;
};

// --- The view.

TShowForm::TShowForm(const Tdata& collection, QWidget* parent, const TListFonts& fonts,
                     const TListBitmaps& bitmaps)
    : QAbstractScrollArea(parent), data_(collection), fonts_(fonts), bitmaps_(bitmaps),
      beep_([] { QApplication::beep(); })
{
    setFrameShape(QFrame::NoFrame);
    // Texts are wrapped to the view's width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(line_step);
    verticalScrollBar()->setTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports mouse moves only while a button is down, and the hand cursor
    // over links and icons would not appear.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    SHST_install_list_accessibility();
    GLB_set_accessible_name(*verticalScrollBar(), accessible_text::scroll_list);
}

TShowForm::~TShowForm() = default;

// An engine that already exists is not told: make_engine passes the pictures to the next one, so
// this belongs before a fill. The drawing is read from the member whenever a paint context is
// made.
void TShowForm::set_small_pictures(TSmallPictures* pictures, TSmallPictureDrawing drawing)
{
    small_pictures_ = pictures;
    small_picture_drawing_ = std::move(drawing);
}

// A host set here goes before the engine's own sound bars in sound_bar_host. The view does not own
// it, so it must stay alive for as long as it is set; null returns to the engine's bars.
void TShowForm::set_sound_bar_host(TListSoundBarHost* host)
{
    sound_bar_host_ = host;
    viewport()->update();
}

// A list already filled gets its bars at once if it has none. Bars it already has are kept, and
// the new factory then serves only the next engine.
void TShowForm::set_sound_bars_factory(TSoundBarsFactory factory)
{
    sound_bars_factory_ = std::move(factory);
    if (engine_ && !engine_->sound_bars() && sound_bars_factory_)
        engine_->set_sound_bars(sound_bars_factory_(*this, *engine_));
    viewport()->update();
}

void TShowForm::set_sonogram_strips(TListSonogramStrips* strips, int height)
{
    // Without strips the height counts as 0 whatever was passed, so no room is reserved for them.
    // The height goes into the engine's layout, which is why the scroll range follows.
    sonogram_strips_ = strips;
    strip_height_ = strips ? height : 0;
    if (engine_)
    {
        engine_->set_sonogram_strip_height(strip_height_);
        update_scroll_range();
    }
    viewport()->update();
}

// Falls back to the engine's sound bars when they also act as a host. The result may be null: with
// no engine, no bars, or bars that do not implement the host interface.
TListSoundBarHost* TShowForm::sound_bar_host() const
{
    if (sound_bar_host_ || !engine_)
        return sound_bar_host_;
    return dynamic_cast<TListSoundBarHost*>(engine_->sound_bars());
}

// --- Filling.

std::unique_ptr<TShowStrings> TShowForm::make_engine()
{
    // Prepares an engine without filling it. Measures and strip height are set before any build,
    // since texts are wrapped and heights worked out from them. Handing the unique_ptr on later
    // does not move the engine itself, so the reference given to the factory stays valid.
    auto engine = std::make_unique<TShowStrings>(data_, fonts_, small_pictures_);
    engine->set_viewport(viewport_measures(engine->viewport()));
    engine->set_sonogram_strip_height(strip_height_);
    if (sound_bars_factory_)
        engine->set_sound_bars(sound_bars_factory_(*this, *engine));
    return engine;
}

void TShowForm::create_engine()
{
    engine_ = make_engine();
}

// The copy starts at the top. after_fill compares the other list's width, stored here, with this
// view's own and wraps the texts again when they differ.
void TShowForm::fill_as_copy(const TShowStrings& other)
{
    create_engine();
    engine_->build_as_copy(other);
    // The copied texts are wrapped to the other list's view.
    wrap_width_ = other.viewport().client_width;
    start_position_ = 0;
    after_fill();
}

void TShowForm::fill_from_settings(const SHST_TShowStringsData& settings,
                                   const std::string& view_state)
{
    fill_from_settings(settings, parse_view_state(view_state));
}

void TShowForm::fill_from_settings(const SHST_TShowStringsData& settings,
                                   const TViewState& view_state)
{
    fill_and_place(settings, [&view_state](TShowStrings& list)
                   { return restore_view_state(list, view_state); });
}

void TShowForm::fill_keeping_place(const SHST_TShowStringsData& settings, const TListPlace& place)
{
    fill_and_place(settings, [&place](TShowStrings& list)
                   { return SHST_restore_list_place(list, place, list.viewport().client_height); });
}

// place runs on the finished list, where it may unfold entries, and returns the y to scroll to.
// The wrap width is read from the engine and not from the widget: before the view has a size, the
// engine has wrapped to its own default, and the first real size must be noticed as a change.
void TShowForm::fill_and_place(const SHST_TShowStringsData& settings,
                               const std::function<int(TShowStrings& list)>& place)
{
    create_engine();
    engine_->build_from_settings(settings);
    wrap_width_ = engine_->viewport().client_width;
    start_position_ = place(*engine_);
    after_fill();
}

TListPlace TShowForm::place() const
{
    if (!engine_)
        return {};
    // Before the view first shows, it stands at its start position.
    const int top = start_position_taken_ ? scroll_position() : start_position_;
    return SHST_list_place(*engine_, top, viewport()->height());
}

void TShowForm::after_fill()
{
    // Cleared before the rewrap, so that a rewrap during the fill moves start_position_ and not
    // the scroll bar, which still holds the place of the previous list.
    start_position_taken_ = false;
    link_focus_ = -1;
    rewrap_if_width_changed();
    set_context_of(engine_->current_line());
    update_scroll_range();
    // A hidden view keeps its start position in the member and showEvent applies it, since only
    // then are the view's height and scroll range settled.
    if (isVisible())
    {
        scroll_to(start_position_);
        start_position_taken_ = true;
    }
    update_viewport();
    viewport()->update();
    update_status_text();
}

// --- Operations.

void TShowForm::set_names(const TNameSettings& names)
{
    if (!engine_)
        return;
    engine_->change_names(names);
    set_context_of(engine_->current_line());
    viewport()->update();
    update_status_text();
}

void TShowForm::fold_all()
{
    if (!engine_)
        return;
    engine_->fold_all();
    update_scroll_range();
    set_context_of(engine_->current_line());
    scroll_to(0);
    viewport()->update();
    update_status_text();
}

void TShowForm::set_current_line(int line)
{
    if (engine_)
        make_current(line);
}

// Takes the index of a fold line; any other index is ignored. The measures go to the engine first
// because it works out the scroll amount from them. The header follows directly behind its fold
// line, hence the index plus one for the new current line.
void TShowForm::unfold_or_fold_line(int fold_line)
{
    if (!engine_ || fold_line < 0 || fold_line >= engine_->line_count() ||
        !SHST_is_fold_type(engine_->line(fold_line).type))
        return;
    update_viewport();
    const TFoldResult result = engine_->unfold_or_fold(fold_line);
    make_current(engine_->selectable_line(fold_line + 1));
    if (result.changed)
        after_fold(result);
}

// The search starts behind the current entry, so repeated calls with the same text walk from match
// to match. An empty text or no match returns false and leaves the list and the jump history
// unchanged.
bool TShowForm::find(const std::string& text, bool from_top)
{
    if (!engine_ || text.empty())
        return false;
    const TFindResult found = find_name_from(text, find_start(from_top));
    return found.found && go_to_entry(found);
}

bool TShowForm::go_to_entry(const TFindResult& found)
{
    return jump([&] { return go_to_entry_now(found); });
}

bool TShowForm::go_to_recording(const TFindResult& found, const Tcupaitem& item)
{
    return jump([&] { return go_to_recording_now(found, item); });
}

// Leads to the recording's own sound bar when the settings list it, otherwise only to its species.
// Returns false when the item has no species or the species cannot be found under the current
// filter, and the callers then decide what to do.
bool TShowForm::go_to_item(const Tcupaitem& item)
{
    if (!engine_ || !item.species)
        return false;
    const TFindResult found = species_position(*item.species);
    if (!found.found)
        return false;
    if (SHST_is_listed_recording(item, engine_->settings()))
        return go_to_recording(found, item);
    return go_to_entry(found);
}

bool TShowForm::go_to_species(const Tspecies& species)
{
    if (!engine_)
        return false;
    const TFindResult found = species_position(species);
    return found.found && go_to_entry(found);
}

// Needs an engine. The family depends on the systematic order, which is clamped to the known
// orders before it serves as an index; a species without a family in that order is not found.
TFindResult TShowForm::species_position(const Tspecies& species) const
{
    const SHST_TShowStringsData& settings = engine_->settings();
    const Tfamily* family = species.family_in_order.at(static_cast<std::size_t>(
        std::clamp(settings.systematic_order, GLB_first_order, GLB_last_order)));
    if (!family || !settings.visible)
        return {};
    TFindResult found =
        SEARCH_entry_position(data_, family->order, *family, &species, *settings.visible);
    // Marked as matched by its main name, so that line_of_found_name picks the entry's first name
    // line.
    found.matched_name = settings.names().main_name;
    return found;
}

// The place has to be taken before go runs, because go scrolls and changes the current line. It
// enters the history only after success, so a failed jump adds no step back.
bool TShowForm::jump(const std::function<bool()>& go)
{
    if (!engine_)
        return false;
    TListPlace before = place();
    if (!go())
        return false;
    history_.remember(std::move(before));
    emit jump_history_changed();
    return true;
}

// The present place is handed to the history together with the request for the earlier one, so
// that go_forward has somewhere to return to. With nothing to go back to, it returns false and the
// mouse and key handlers beep.
bool TShowForm::go_back()
{
    if (!engine_)
        return false;
    const std::optional<TListPlace> place_before = history_.back(place());
    if (!place_before)
        return false;
    restore_place(*place_before);
    emit jump_history_changed();
    return true;
}

bool TShowForm::go_forward()
{
    if (!engine_)
        return false;
    const std::optional<TListPlace> place_after = history_.forward(place());
    if (!place_after)
        return false;
    restore_place(*place_after);
    emit jump_history_changed();
    return true;
}

void TShowForm::restore_place(const TListPlace& place)
{
    TShowStrings& list = *engine_;
    update_viewport();
    const auto bar_of = [&list](int index) -> TSoundBarRecord* {
        return index >= 0 && index < list.line_count() ? list.line(index).sound_bar.get() : nullptr;
    };
    // Going back only unfolds, so the record of the bar that was current stays.
    TSoundBarRecord* old_bar = bar_of(list.current_line());
    link_focus_ = -1;
    const int position = SHST_restore_list_place(list, place, viewport()->height());
    TSoundBarRecord* new_bar = bar_of(list.current_line());
    if (TListSoundBarHost* host = sound_bar_host(); host && old_bar != new_bar)
    {
        if (old_bar)
            host->set_bar_focus(*old_bar, false);
        if (new_bar)
            host->set_bar_focus(*new_bar, true);
    }
    set_context_of(list.current_line());
    // The restored place may have unfolded entries, so the range must grow before scrolling, or
    // the position would be cut off at the old end.
    update_scroll_range();
    scroll_to(position);
    update_viewport();
    viewport()->update();
    update_status_text();
}

bool TShowForm::go_to_entry_now(const TFindResult& found)
{
    if (!engine_)
        return false;
    update_viewport();
    // Unfolding comes before the lookup, because a species in a folded family, or a family in a
    // folded region, has no line to find.
    const bool unfolded = unfold_to(found);
    const int line = line_of_found_name(found);
    if (line < 0)
        return false;
    show_found_line(line, unfolded);
    return true;
}

bool TShowForm::go_to_recording_now(const TFindResult& found, const Tcupaitem& item)
{
    // A species index of 0 stands for the family itself, which has no recordings to go to.
    if (!engine_ || found.position.species_index < 1)
        return false;
    update_viewport();
    bool unfolded = unfold_to(found);
    // Region, family and species are unfolded from the outside in, since each step brings the
    // header that the next one looks for into the list. Only then can the recording's line exist.
    unfolded |= unfold_found_species(found);
    const int line = line_of_recording(found, item);
    if (line < 0)
        return false;
    show_found_line(line, unfolded);
    return true;
}

void TShowForm::show_found_line(int line, bool unfolded)
{
    make_current(line);
    scroll_found_line_into_view(line, unfolded);
    viewport()->update();
    update_status_text();
}

// Next from the current entry: the species after the current one, or the first species of the
// current family; from the top (or with nothing current) the first family itself.
TFindPosition TShowForm::find_start(bool from_top) const
{
    // A header line's data holds the family's number or the species' index within it. With species
    // 4 of family 12 current, the search starts at {12, 5}; with family 12 itself current, at {12,
    // 1}; from the top, at {1, 0}, where 0 means the family's own names.
    const TShowStrings& list = *engine_;
    const int family = list.context_family_line();
    if (from_top || family < 0)
        return {1, 0};
    const int species = list.context_species_line();
    return {static_cast<int>(list.line(family).data),
            species >= 0 ? static_cast<int>(list.line(species).data) + 1 : 1};
}

// The first visible family or species from the start on whose shown names hold the text.
TFindResult TShowForm::find_name_from(const std::string& text, TFindPosition start) const
{
    const SHST_TShowStringsData& settings = engine_->settings();
    return find_name(data_, text, settings.systematic_order, settings.names(), *settings.visible,
                     start);
}

// The region of the entry found and, for a species, its family are unfolded; true when that
// changed the lines.
bool TShowForm::unfold_to(const TFindResult& found)
{
    // The region comes first, because a folded region hides the family line that unfold_family
    // needs. For a family found by its own name only the region is opened; the family stays as it
    // is.
    bool unfolded = false;
    if (GLB_edition().region_flags)
        unfolded |= unfold_region_of_group(found.animal_group_code);
    if (found.position.species_index > 0)
        unfolded |= unfold_family(found.position.family_number);
    return unfolded;
}

// The region of the animal group is unfolded; true when it was folded.
bool TShowForm::unfold_region_of_group(int animal_group_code)
{
    // A region header's data is the code of its animal group. The unfold_only mode leaves an open
    // region open, so a search cannot close what the user has unfolded.
    TShowStrings& list = *engine_;
    for (int i = 0; i < list.line_count(); ++i)
        if (list.line(i).type == line_type::region_header &&
            static_cast<int>(list.line(i).data) == animal_group_code)
            return list.unfold_or_fold(i, TFoldMode::unfold_only).changed;
    return false;
}

// The family with the number is unfolded; true when it was folded.
bool TShowForm::unfold_family(int family_number)
{
    TShowStrings& list = *engine_;
    const TEntryPosition family = list.find_entry(family_number, 0);
    return family.found() &&
           list.unfold_or_fold(family.family_header, TFoldMode::unfold_only).changed;
}

// The line of the entry found that shows the name that matched: the species' note for its other
// names, the row's second name when that matched, else the entry's first name; -1 when the
// list does not show the entry.
int TShowForm::line_of_found_name(const TFindResult& found) const
{
    const TShowStrings& list = *engine_;
    const TEntryPosition entry =
        list.find_entry(found.position.family_number, found.position.species_index);
    if (!entry.found())
        return -1;
    const int header = entry.species_header >= 0 ? entry.species_header : entry.family_header;
    const int line = list.selectable_line(header);
    // A match in the other names leads to the note that shows them, or to the first name when the
    // row has no note.
    if (found.matched_in_other_names)
    {
        const int note = line_in_row(list, header, line_type::species_note);
        return note >= 0 ? note : line;
    }
    // The second name stands on the line right behind the first. Any matched name other than the
    // list's main name leads there, provided that line is a name line at all.
    if (found.matched_name != list.settings().main_name && line + 1 < list.line_count() &&
        SHST_is_name_type(list.line(line + 1).type))
        return line + 1;
    return line;
}

// The species found is unfolded; true when it was folded.
bool TShowForm::unfold_found_species(const TFindResult& found)
{
    TShowStrings& list = *engine_;
    const TEntryPosition entry =
        list.find_entry(found.position.family_number, found.position.species_index);
    return entry.species_header >= 0 &&
           list.unfold_or_fold(entry.species_header, TFoldMode::unfold_only).changed;
}

// The sound bar of the recording among the found species' lines; -1 when the list shows none.
int TShowForm::line_of_recording(const TFindResult& found, const Tcupaitem& item) const
{
    const TShowStrings& list = *engine_;
    const TEntryPosition entry =
        list.find_entry(found.position.family_number, found.position.species_index);
    if (entry.species_header < 0)
        return -1;
    // Fold lines do not end this walk, unlike the one in line_in_row: a recording's details have a
    // fold line of their own, so they occur between the recordings of one species. Only the next
    // species, family or region header ends it.
    for (int line = entry.species_header + 1; line < list.line_count(); ++line)
    {
        const Tshow_string_data& shown = list.line(line);
        if (shown.type == line_type::species_header || shown.type == line_type::family_header ||
            shown.type == line_type::region_header)
            break;
        if (shown.type == line_type::sound_bar && shown.node == &item)
            return line;
    }
    return -1;
}

// A line found well inside the view stays where it is; one near its edges or outside it, or one
// whose entry was just unfolded, comes a quarter of the view's height below the top.
void TShowForm::scroll_found_line_into_view(int line, bool unfolded)
{
    const int y = engine_->line_y(line);
    if (unfolded)
    {
        // The unfolded lines made the list longer; without the new range a target near the end
        // would be clamped to the old maximum.
        update_scroll_range();
        scroll_to(y - quarter_height_);
        return;
    }
    const int top = scroll_position();
    const int bottom = top + viewport()->height();
    // With a view 400 high scrolled to 1000, a line at y 1200 stays where it is. One at 1005 is
    // within 10 pixels of the top, so the view goes to 905 and the line stands 100 below the edge.
    if (y < top + found_margin || y > bottom - found_margin)
        scroll_to(y - quarter_height_);
}

void TShowForm::set_active(bool active)
{
    set_highlighted(active);
}

// --- State.

int TShowForm::scroll_position() const
{
    return verticalScrollBar()->value();
}

// The scroll bar clamps the value to its range, so callers may pass positions below 0 or past the
// end. For the same reason update_scroll_range has to run first whenever the list's height has
// changed.
void TShowForm::scroll_to(int position)
{
    verticalScrollBar()->setValue(position);
}

TLinePlace TShowForm::line_place(int line) const
{
    if (!engine_ || line < 0 || line >= engine_->line_count())
        return {};
    return SHST_place_line(paint_context(), line);
}

QRect TShowForm::strip_rect(int line) const
{
    return engine_ ? SHST_strip_rect(paint_context(), line_place(line)) : QRect();
}

QPoint TShowForm::to_client(QPoint list_point) const
{
    return list_point - QPoint(0, scroll_position());
}

// Scrolled to 300, a client point at y 40 lies at y 340 in the list; to_client goes the other way.
QPoint TShowForm::to_list(QPoint client_point) const
{
    return client_point + QPoint(0, scroll_position());
}

// Holds the values of the moment, so one is made for each use and not kept across changes of the
// lines. Without the highlight, the current line and the focused link are passed as -1.
TListPaintContext TShowForm::paint_context() const
{
    const int link = highlighted_ ? focused_link() : -1;
    return TListPaintContext{*engine_,
                             bitmaps_,
                             window_colour(),
                             highlighted_ ? engine_->current_line() : -1,
                             sound_bar_host(),
                             small_picture_drawing_,
                             sonogram_strips_,
                             link >= 0 ? current_other_species_line() : -1,
                             link};
}

// The engine wraps texts to the view and works out its scroll amounts from it. Before the view
// has been given a size it keeps its own defaults. The client area is the view's own, scroll bar
// included (the engine leaves room for the bar itself); it is known as soon as the view has a
// size, also while it is hidden and its viewport has not been laid out yet.
TListViewport TShowForm::viewport_measures(TListViewport measures) const
{
    if (isVisible() || testAttribute(Qt::WA_Resized))
    {
        measures.client_width = contentsRect().width();
        measures.client_height = contentsRect().height();
    }
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    measures.vertical_scroll_bar_width = extent;
    measures.horizontal_scroll_bar_height = extent;
    measures.scroll_position = scroll_position();
    return measures;
}

// The engine cannot see the widget and works from a copy of its measures, which goes stale with
// scrolling and resizing. Operations that let it fold or work out scroll amounts refresh the copy
// first.
void TShowForm::update_viewport()
{
    if (engine_)
        engine_->set_viewport(viewport_measures(engine_->viewport()));
}

void TShowForm::rewrap_if_width_changed()
{
    if (!engine_ || !(isVisible() || testAttribute(Qt::WA_Resized)))
        return;
    // This is the width of the whole view and not of its viewport, so a scroll bar that appears or
    // disappears does not start another wrap. A change of height alone ends at the comparison
    // below.
    const int width = contentsRect().width();
    if (width == wrap_width_)
        return;
    // A bar on the list may be playing: its list keeps its lines until a later change of width.
    if (has_live_sound_bars())
        return;
    // Stored before the attempt and kept if rewrap gives up, so there is one attempt for each new
    // width. The return above for live bars leaves it unchanged, so the next call with a differing
    // width tries again.
    wrap_width_ = width;
    if (rewrap())
        viewport()->update();
}

// The same entries unfolded again from the settings, now wrapped to the view's width. The lines
// come back in the same order, only their texts and heights change, so each line keeps its
// index: the current line stays, and so does the line at the top of the view.
bool TShowForm::rewrap()
{
    std::unique_ptr<TShowStrings> fresh = unfolded_like(*engine_);
    if (!fresh)
        return false;
    const TShowStrings& old = *engine_;
    // The top of the view stays on the same line, as far into it as before.
    const int top = start_position_taken_ ? scroll_position() : start_position_;
    const int top_line = std::min(old.first_line_reaching(top), old.line_count() - 1);
    // If the view stood at 500 and its top line at 480, it was 20 pixels into that line. If the
    // line comes to 620 after wrapping, the view goes to 640.
    const int into_top_line = top_line >= 0 ? top - old.line_y(top_line) : 0;
    fresh->set_current_line(old.current_line());
    // The old engine is destroyed here and the reference to it is dead from now on. What is needed
    // from it, the current line and the top line with its offset, must be read before.
    engine_ = std::move(fresh);
    set_context_of(engine_->current_line());
    update_scroll_range();
    const int new_top = top_line >= 0 ? engine_->line_y(top_line) + into_top_line : 0;
    if (start_position_taken_)
        scroll_to(new_top);
    else
        start_position_ = new_top;
    update_viewport();
    return true;
}

// A new engine with the entries of the list unfolded; none when its lines come out different
// (the collection's media changed meanwhile): then the list keeps its lines.
std::unique_ptr<TShowStrings> TShowForm::unfolded_like(const TShowStrings& list)
{
    std::unique_ptr<TShowStrings> fresh = make_engine();
    fresh->build_from_settings(list.settings());
    // Working from top to bottom keeps the indexes in step: unfolding line i in the new list adds
    // the same lines behind it that the old list already has there, so the next fold line is met
    // at the same index again.
    for (int i = 0; i < list.line_count(); ++i)
    {
        const Tshow_string_data& line = list.line(i);
        if (!SHST_is_fold_type(line.type) || !line.unfolded())
            continue;
        if (i >= fresh->line_count() || fresh->line(i).type != line.type)
            return nullptr;
        fresh->unfold_or_fold(i, TFoldMode::unfold_only);
    }
    // Number and types of the lines must agree in full, since rewrap carries the current line and
    // the top line over by their indexes.
    if (fresh->line_count() != list.line_count())
        return nullptr;
    for (int i = 0; i < list.line_count(); ++i)
        if (fresh->line(i).type != list.line(i).type)
            return nullptr;
    return fresh;
}

bool TShowForm::has_live_sound_bars() const
{
    // Sound bars that can tell whether one is open are asked directly. For others, a record that
    // holds a bar counts as live, whether it is playing or not.
    if (const auto* bars = dynamic_cast<const TListOpenSoundBars*>(engine_->sound_bars()))
        return bars->has_open_bar();
    for (int i = 0; i < engine_->line_count(); ++i)
        if (const TSoundBarRecord* record = engine_->line(i).sound_bar.get(); record && record->bar)
            return true;
    return false;
}

void TShowForm::update_scroll_range()
{
    const int total = engine_ ? engine_->total_height() : 0;
    const int page = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(line_step);
    // Some room is left below the last line. A list that fits the page together with that room
    // gets the range 0 to 0 and cannot scroll. Setting the range also clamps the present position,
    // so a list that became shorter may scroll here.
    bar->setRange(0, std::max(0, total + room_below_list - page));
}

void TShowForm::update_status_text()
{
    // The status text follows every change of the lines and of the current line; so do screen
    // readers.
    SHST_announce_list_changes(*this);
    const QString text =
        engine_ ? QStringLiteral(" ") + to_qstring(engine_->current_entry_display_name())
                : QString();
    // Painting calls this too, so the signal goes out only when the text really changed. The
    // announcement above comes before this test, because lines can change while the current
    // entry's name stays the same.
    if (text == status_text_)
        return;
    status_text_ = text;
    emit status_text_changed(status_text_);
}

void TShowForm::beep() const
{
    if (beep_)
        beep_();
}

void TShowForm::close_popups()
{
    actions_.close_popup_windows(*this);
}

int TShowForm::first_line_in_view() const
{
    if (!engine_ || engine_->line_count() == 0)
        return -1;
    // The start is moved up by the paint margin, so lines just above the view that may still reach
    // into it are included. The room below the list lets the view stand past the last line, hence
    // the limit below to the last index. An empty list gives -1.
    const int first = engine_->first_line_reaching(scroll_position() - SHST_paint_margin_above);
    return std::min(first, engine_->line_count() - 1);
}

// Visible for the keys: not wholly more than 10 pixels above the view, and ending 5 pixels above
// its bottom.
bool TShowForm::is_line_visible(int line) const
{
    if (!engine_ || line < 0 || line >= engine_->line_count())
        return false;
    // Only the line's bottom edge decides. In a view 400 high at scroll position 1000, a line is
    // visible when its bottom lies between 990 and 1395.
    const int bottom = engine_->line_y(line) + engine_->line(line).height;
    const int top = scroll_position();
    return bottom >= top - visible_margin_above &&
           bottom <= top + viewport()->height() - visible_margin_below;
}

// Gives the engine the family and species the line belongs to, from which find_start later takes
// its starting point. A line of -1 clears both.
void TShowForm::set_context_of(int line)
{
    if (line < 0)
        engine_->set_context(-1, -1);
    else
        engine_->set_context(engine_->family_header_of(line), engine_->species_header_of(line));
}

void TShowForm::make_current(int line)
{
    TShowStrings& list = *engine_;
    const int old = list.current_line();
    // The range test matters for the old index: it may be -1, or past the end once folding has
    // removed lines.
    const auto bar_of = [&list](int index) -> TSoundBarRecord* {
        return index >= 0 && index < list.line_count() ? list.line(index).sound_bar.get() : nullptr;
    };
    TListSoundBarHost* host = sound_bar_host();
    // The old bar loses its focus before the new one gets it, so two bars never hold it together.
    // When the line stays the same, neither bar nor link focus changes, but context, row and
    // status text are still renewed.
    if (host && old != line)
        if (TSoundBarRecord* bar = bar_of(old))
            host->set_bar_focus(*bar, false);
    if (old != line)
        link_focus_ = -1;
    list.set_current_line(line);
    set_context_of(list.current_line());
    if (host && old != line)
        if (TSoundBarRecord* bar = bar_of(list.current_line()))
            host->set_bar_focus(*bar, true);
    update_line_row(old);
    update_line_row(list.current_line());
    update_status_text();
}

void TShowForm::update_line_row(int line)
{
    if (!engine_ || line < 0 || line >= engine_->line_count())
        return;
    const TLinePlace place = line_place(line);
    const int th = engine_->text_height();
    // The repainted band takes in one text height above and below the line. The smaller of start
    // and bottom is used because a place's bottom need not lie below its start.
    const int top = std::min(place.start.y(), place.bottom()) - th;
    const int bottom = place.bottom() + th + SHST_baseline_offset;
    viewport()->update(QRect(0, top - scroll_position(), viewport()->width(), bottom - top));
}

void TShowForm::set_highlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    if (engine_)
        update_line_row(engine_->current_line());
}

void TShowForm::after_fold(const TFoldResult& result)
{
    link_focus_ = -1;
    update_viewport();
    // The range follows the new height before the relative scroll, which would otherwise be
    // clamped to the old end.
    update_scroll_range();
    if (result.scroll_wanted)
        scroll_to(scroll_position() + result.scroll_amount);
    // Lines above the fold line have not changed, so repainting starts there. A fold line above
    // the view gives a negative y, which is raised to 0, and a result without a fold line also
    // repaints the whole view.
    const int changed_top =
        result.fold_line >= 0 ? engine_->line_y(result.fold_line) - scroll_position() : 0;
    viewport()->update(
        QRect(0, std::max(0, changed_top), viewport()->width(), viewport()->height()));
    update_status_text();
}

// --- Events.

void TShowForm::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), window_colour());
    if (!engine_)
        return;
    const int scroll = scroll_position();
    // Lines are drawn in list coordinates. The painter is shifted up by the scroll position, and
    // the area to paint is shifted down by it.
    painter.translate(0, -scroll);
    const QRect area = event->rect().translated(0, scroll);
    const TPaintPass pass = SHST_paint_lines(painter, paint_context(), area);
    // The painter is finished before the sound bar host is called below, so no painting is active
    // on the viewport while bars are placed.
    painter.end();

    TPaintState& state = engine_->paint_state();
    state.painted_area = area;
    state.picture_drawn = pass.picture_drawn;
    // When the pass painted no line, the anchor keeps the values of an earlier paint.
    if (!pass.places.empty())
    {
        state.anchor_line = pass.places.front().line;
        state.anchor_bottom = pass.places.front().bottom();
    }
    TListSoundBarHost* host = sound_bar_host();
    for (const TLinePlace& place : pass.places)
    {
        // Sound bars are placed only as their lines are painted, so a bar follows the list through
        // the repaints that scrolling and folding cause.
        engine_->set_line_x(place.line, place.start.x());
        const Tshow_string_data& line = engine_->line(place.line);
        if (host && line.sound_bar)
            host->place_bar(*this, *line.sound_bar, place.line, to_client(place.content));
    }
    remember_painted_strips(pass);
    paint_offset_ = QPoint(0, -scroll);
    update_status_text();
}

void TShowForm::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Comes first because the scrolling done by keys and searches counts in quarters of the view's
    // height. The wrap precedes the scroll range, since wrapping changes the list's height.
    quarter_height_ = viewport()->height() / 4;
    update_viewport();
    rewrap_if_width_changed();
    update_scroll_range();
}

void TShowForm::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    quarter_height_ = viewport()->height() / 4;
    update_viewport();
    rewrap_if_width_changed();
    update_scroll_range();
    // Applied only at the first showing after a fill. A view that is hidden and shown again keeps
    // the position it had.
    if (engine_ && !start_position_taken_)
    {
        scroll_to(start_position_);
        start_position_taken_ = true;
    }
}

void TShowForm::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    set_highlighted(true);
    SHST_announce_list_changes(*this);
}

void TShowForm::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    set_highlighted(false);
    SHST_announce_list_changes(*this);
}

// Qt calls this when the scroll bar's value changes. Pixels already painted are shifted, and only
// the uncovered band comes to paintEvent, which therefore often sees just a part of the view.
void TShowForm::scrollContentsBy(int, int dy)
{
    update_viewport();
    viewport()->scroll(0, dy);
}

// Returning false keeps Qt from moving the focus to another widget on Tab, so Tab and Shift+Tab
// reach keyPressEvent and step through links and entries.
bool TShowForm::focusNextPrevChild(bool)
{
    return false;
}

void TShowForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton)
    {
        if (!(event->button() == Qt::BackButton ? go_back() : go_forward()))
            beep();
        return;
    }
    if (!engine_ || event->button() != Qt::LeftButton)
        return;
    close_popups();
    if (link_focus_ >= 0)
        set_link_focus(-1);
    const QPoint point = to_list(event->position().toPoint());
    const auto [strip, rect] = strip_at(point);
    // A press on a strip does not select or fold anything. It is remembered in list coordinates,
    // and mouse move or release decides whether it becomes a drag or a click.
    if (strip >= 0)
    {
        pressed_strip_ = strip;
        pressed_strip_rect_ = rect;
        strip_press_point_ = point;
        strip_dragging_ = false;
        return;
    }
    TClick(*this, event->position().toPoint()).run();
}

bool TShowForm::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::string hidden = hidden_species_at(help->pos());
    // Hides a tip left over from another spot when there is nothing to tell here. The event counts
    // as handled either way.
    if (hidden.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), to_qstring(shstr(20) + " " + hidden), viewport());
    return true;
}

// The other-species line under the point, when its text is there and not one of its links.
std::string TShowForm::hidden_species_at(QPoint client_point) const
{
    if (!engine_)
        return {};
    const QPoint point = to_list(client_point);
    const TListPaintContext context = paint_context();
    const int start = first_line_in_view();
    QPoint position = start >= 0 ? SHST_position_before(context, start) : QPoint();
    // The walk starts at the first line in view and ends 15 pixels below the point, as for a
    // click. The test of start in the condition covers an empty list, where it is -1.
    for (int i = std::max(start, 0); start >= 0 && i < engine_->line_count(); ++i)
    {
        const TLinePlace place = SHST_place_line(context, i, position);
        position = QPoint(place.end_x, place.content.y());
        if (place.start.y() > point.y() + click_walk_below)
            break;
        const Tshow_string_data& line = engine_->line(i);
        if (line.type != line_type::other_species || !line.node)
            continue;
        const TTextLayout layout = SHST_line_text_layout(context, place);
        const bool on_text =
            std::any_of(layout.runs.begin(), layout.runs.end(),
                        [point](const TTextRun& run) { return run.cell().contains(point); });
        // Only the cells of the text count, so the empty rest of the row gives no tip. Links are
        // left out as well, since a click on them leads elsewhere.
        if (on_text && link_at(context, place, point) < 0)
            return SHST_hidden_other_species(*line.node, engine_->settings());
    }
    return {};
}

void TShowForm::mouseMoveEvent(QMouseEvent* event)
{
    if (!engine_)
        return;
    const QPoint point = to_list(event->position().toPoint());
    // While a strip is pressed, the move belongs to it and the cursor shape is left alone.
    if ((event->buttons() & Qt::LeftButton) && strip_mouse_moved(point))
        return;
    const TListPaintContext context = paint_context();
    bool hand = false;
    const int start = first_line_in_view();
    QPoint position = start >= 0 ? SHST_position_before(context, start) : QPoint();
    for (int i = std::max(start, 0); start >= 0 && i < engine_->line_count() && !hand; ++i)
    {
        const TLinePlace place = SHST_place_line(context, i, position);
        position = QPoint(place.end_x, place.content.y());
        // Uses the same hit test as a click, so the hand appears where a click would find an icon,
        // a picture or a link.
        hand = hit_line(context, place, point).kind != THitKind::none;
        if (place.start.y() > point.y() + click_walk_below)
            break;
    }
    if (hand != hand_cursor_)
    {
        hand_cursor_ = hand;
        viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

// --- The sonogram strips.

// A pass over part of the view paints only some strips: the others painted before stay known
// while they are in view. The strips hear which ones are in view, so the jobs of the rest stop.
void TShowForm::remember_painted_strips(const TPaintPass& pass)
{
    if (!sonogram_strips_)
        return;
    const QRect in_view(0, scroll_position(), viewport()->width(), viewport()->height());
    std::vector<std::pair<int, QRect>> strips;
    // A strip is carried over only if its line is still a strip, because folding may have moved
    // other lines to that index since it was painted.
    for (const auto& [line, rect] : painted_strips_)
        if (rect.intersects(in_view) && line < engine_->line_count() &&
            engine_->line(line).type == line_type::sonogram_strip)
            strips.emplace_back(line, rect);
    for (const TLinePlace& place : pass.places)
    {
        const QRect rect = SHST_strip_rect(paint_context(), place);
        if (rect.isEmpty() || !rect.intersects(in_view))
            continue;
        // A strip painted again replaces its old entry, so each line is in the list once, with its
        // latest rectangle.
        std::erase_if(strips, [&place](const auto& strip) { return strip.first == place.line; });
        strips.emplace_back(place.line, rect);
    }
    painted_strips_ = std::move(strips);
    std::vector<std::pair<const Tcupaitem*, QRect>> shown;
    // The rectangles are kept in list coordinates and handed out in those of the viewport.
    for (const auto& [line, rect] : painted_strips_)
        shown.emplace_back(engine_->line(line).node, rect.translated(0, -scroll_position()));
    sonogram_strips_->strips_painted(*viewport(), shown);
}

std::pair<int, QRect> TShowForm::strip_at(QPoint list_point) const
{
    // The rectangles date from the last paint, so the line's type is checked again before the
    // index is used.
    for (const auto& [line, rect] : painted_strips_)
        if (rect.contains(list_point) && line < engine_->line_count() &&
            engine_->line(line).type == line_type::sonogram_strip)
            return {line, rect};
    return {-1, {}};
}

TSoundBarRecord* TShowForm::bar_of_strip(int strip_line) const
{
    const int line = SHST_bar_line_of_strip(*engine_, strip_line);
    return line >= 0 ? engine_->line(line).sound_bar.get() : nullptr;
}

namespace
{

// The position within a strip as a share from 0 to 1. In a strip from x 100 with width 400, x 200
// gives 0.25; points outside are clamped to the nearer end, and a width of 0 is counted as 1 to
// avoid dividing by it.
double share_of(const QRect& rect, int x)
{
    return std::clamp(static_cast<double>(x - rect.left()) / std::max(1, rect.width()), 0.0, 1.0);
}

} // namespace

bool TShowForm::strip_mouse_moved(QPoint list_point)
{
    if (pressed_strip_ < 0 || !sonogram_strips_)
        return false;
    constexpr int smallest_drag = 3;
    // Small movements still count as a click: pressed at x 100, x 102 changes nothing and x 103
    // starts the drag. Once started, it stays a drag even if the mouse returns. True is returned
    // in both cases, as the move belongs to the strip.
    if (!strip_dragging_ && std::abs(list_point.x() - strip_press_point_.x()) < smallest_drag)
        return true;
    strip_dragging_ = true;
    if (const Tcupaitem* node = engine_->line(pressed_strip_).node)
        sonogram_strips_->strip_dragged(*node,
                                        share_of(pressed_strip_rect_, strip_press_point_.x()),
                                        share_of(pressed_strip_rect_, list_point.x()));
    viewport()->update(pressed_strip_rect_.translated(0, -scroll_position()));
    return true;
}

void TShowForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (!engine_ || event->button() != Qt::LeftButton || pressed_strip_ < 0)
        return;
    const QPoint point = to_list(event->position().toPoint());
    // The press ends here whatever follows, so later moves are not taken for a drag. A drag has
    // already been reported while it went on and is not also a click.
    const int strip = std::exchange(pressed_strip_, -1);
    if (strip_dragging_ || !sonogram_strips_)
        return;
    if (TSoundBarRecord* bar = bar_of_strip(strip))
        sonogram_strips_->strip_clicked(*bar, share_of(pressed_strip_rect_, point.x()));
}

void TShowForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!engine_ || event->button() != Qt::LeftButton)
        return;
    const auto [strip, rect] = strip_at(to_list(event->position().toPoint()));
    if (strip < 0)
    {
        // Qt sends a double click in place of the second press. Passing it on as a press lets two
        // quick clicks on a fold icon count as two.
        mousePressEvent(event);
        return;
    }
    // Cleared so that the release which follows a double click does not report another single
    // click.
    pressed_strip_ = -1;
    if (TSoundBarRecord* bar = bar_of_strip(strip); bar && sonogram_strips_)
        sonogram_strips_->strip_double_clicked(*bar);
}

void TShowForm::wheelEvent(QWheelEvent* event)
{
    event->accept();
    QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() <= bar->minimum())
        return;
    const int delta = event->angleDelta().y();
    // Qt counts 120 units for a notch: a delta of 240 gives 2 notches. A fine wheel or touchpad
    // sending 30 would give 0 and is raised to one notch in its direction. A positive delta
    // scrolls up.
    int notches = delta / QWheelEvent::DefaultDeltasPerStep;
    if (notches == 0 && delta != 0)
        notches = delta > 0 ? 1 : -1;
    scroll_to(scroll_position() - notches * wheel_steps * line_step);
}

void TShowForm::keyPressEvent(QKeyEvent* event)
{
    if (!engine_)
    {
        event->ignore();
        return;
    }
    close_popups();
    // Escape undoes one thing at a time: first a running loop, then the selection on the strips,
    // and only with neither of them the focus on a link further down.
    if (event->key() == Qt::Key_Escape && sonogram_strips_ &&
        (sonogram_strips_->end_loop() || sonogram_strips_->clear_selection()))
    {
        viewport()->update();
        return;
    }
    if (event->key() == Qt::Key_L && event->modifiers() == Qt::NoModifier && sonogram_strips_ &&
        sonogram_strips_->loop_selection())
    {
        viewport()->update();
        return;
    }
    // The keypad flag is removed here, so Enter and arrows on the keypad work like the others. It
    // is kept separately for plus and minus, which act only when they come from the keypad.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    const bool plain = modifiers == Qt::NoModifier;
    if (modifiers == Qt::AltModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right))
    {
        if (!(event->key() == Qt::Key_Left ? go_back() : go_forward()))
            beep();
        return;
    }
    if (event->key() == Qt::Key_Escape && focused_link() >= 0)
    {
        set_link_focus(-1);
        return;
    }
    bool handled = true;
    switch (event->key())
    {
    case Qt::Key_Tab:
        if (control)
            emit switch_window_requested(false);
        else if (!step_link_focus(false))
            move_current(false);
        break;
    case Qt::Key_Backtab:
        if (control)
            emit switch_window_requested(true);
        else if (!step_link_focus(true))
            move_current(true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A focused link takes the key first; folding happens only when there was none. With a
        // modifier nothing happens, though the key still counts as handled.
        if (plain && !follow_focused_link())
            unfold_or_fold_current(TFoldMode::toggle);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    {
        const bool plus = event->key() == Qt::Key_Plus;
        if (!keypad)
            handled = false;
        else if (plain)
            unfold_or_fold_current(plus ? TFoldMode::unfold_only : TFoldMode::fold_only);
        else if (control)
            actions_.step_volume(plus ? 1 : -1, volume_step::keypad);
        break;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    {
        // One sign serves both uses: page up gives 1, which raises the volume with Ctrl and lowers
        // the scroll position without it. Scrolling by page leaves the current line where it is.
        const int direction = event->key() == Qt::Key_PageUp ? 1 : -1;
        if (control)
            actions_.step_volume(direction, volume_step::page);
        else
            scroll_to(scroll_position() - direction * viewport()->height());
        break;
    }
    case Qt::Key_Home:
        if (control)
            go_to_first_entry();
        break;
    case Qt::Key_End:
        if (control)
            go_to_last_entry();
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        if (control)
            actions_.step_volume(1, volume_step::arrows);
        else
            move_current(true);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if (control)
            actions_.step_volume(-1, volume_step::arrows);
        else
            move_current(false);
        break;
    case Qt::Key_F3:
        emit find_again_requested();
        break;
    default:
        handled = control && handle_control_key(event->key());
        break;
    }
    update_status_text();
    // Keys the list has no use for are ignored, which lets Qt offer them to the parent widget.
    if (handled)
        event->accept();
    else
        event->ignore();
}

// --- The keys on the links of the current recording's other species.

int TShowForm::current_other_species_line() const
{
    if (!engine_)
        return -1;
    const int current = engine_->current_line();
    if (current < 0 || current >= engine_->line_count())
        return -1;
    const Tshow_string_data& recording = engine_->line(current);
    if (!recording.node ||
        !is_one_of(recording.type, {line_type::sound_bar, line_type::quality_letter}))
        return -1;
    // Fold lines that belong to the recording itself are passed over. The walk ends at the first
    // entry or fold line of another node, so the other species of the next recording are never
    // taken for those of this one.
    for (int i = current + 1; i < engine_->line_count(); ++i)
    {
        const Tshow_string_data& line = engine_->line(i);
        if (line.node == recording.node && line.type == line_type::other_species)
            return i;
        if ((SHST_is_entry_type(line.type) || SHST_is_fold_type(line.type)) &&
            line.node != recording.node)
            break;
    }
    return -1;
}

// link_focus_ is only a wish: the current recording may have no such link. It is checked against
// the settings here, so callers should ask this method rather than read the member.
int TShowForm::focused_link() const
{
    const int line = link_focus_ >= 0 ? current_other_species_line() : -1;
    if (line < 0 ||
        !SHST_other_species_link(*engine_->line(line).node, engine_->settings(), link_focus_))
        return -1;
    return link_focus_;
}

void TShowForm::set_link_focus(int link_index)
{
    // Stored before the line is looked up, so clearing the focus works even when the current entry
    // has no such line.
    link_focus_ = link_index;
    const int line = current_other_species_line();
    if (line < 0)
        return;
    // The line comes into view, and is painted with the focus.
    if (link_index >= 0 && !is_line_visible(line))
        scroll_to(engine_->line_y(line) - 4 * quarter_height_ + margin_below_current);
    update_line_row(line);
}

// From the recording over its links one by one, then on to the next entry (backwards: back to
// the recording itself, then to the entry before).
bool TShowForm::step_link_focus(bool backwards)
{
    const int line = current_other_species_line();
    if (line < 0)
        return false;
    // With two links, Tab goes from -1 to 0 and 1, then returns false and the caller moves to the
    // next entry. Backwards it goes from 1 to 0, then to -1, the recording itself, and only the
    // next step returns false.
    const int focused = focused_link();
    const int next = backwards ? focused - 1 : focused + 1;
    if (backwards && focused < 0)
        return false;
    if (!backwards &&
        !SHST_other_species_link(*engine_->line(line).node, engine_->settings(), next))
    {
        set_link_focus(-1);
        return false;
    }
    set_link_focus(next);
    return true;
}

bool TShowForm::follow_focused_link()
{
    const int link = focused_link();
    if (link < 0)
        return false;
    const Tcupaitem* target = SHST_other_species_link(
        *engine_->line(current_other_species_line()).node, engine_->settings(), link);
    // The target is read before the focus is cleared, because focused_link needs it. The focus is
    // cleared before the jump, while the line that has to be repainted is still in place.
    set_link_focus(-1);
    if (!target || !go_to_item(*target))
        beep();
    // True even when the jump failed and beeped, so that the same key press does not fold the
    // recording as well.
    return true;
}

bool TShowForm::handle_control_key(int key)
{
    switch (key)
    {
    case Qt::Key_F:
        emit find_requested();
        return true;
    case Qt::Key_M:
        open_map_of_current();
        return true;
    case Qt::Key_P:
        open_pictures_of_current();
        return true;
    default:
        return false;
    }
}

// --- Keys on the current line.

void TShowForm::unfold_or_fold_current(TFoldMode mode)
{
    TShowStrings& list = *engine_;
    const int current = list.current_line();
    if (current < 0)
        return;
    // A recording can be unfolded only when it has a details fold line directly before it; name
    // lines can be passed to the engine as they are.
    const bool after_details_fold =
        current > 0 && list.line(current - 1).type == line_type::details_fold;
    if (!SHST_is_name_type(list.line(current).type) && !after_details_fold)
        return;
    // A current line scrolled out of view is left alone, so the key does not change something the
    // user cannot see.
    if (!is_line_visible(current))
        return;
    update_viewport();
    const TFoldResult result = list.unfold_or_fold(current, mode);
    if (result.changed)
        after_fold(result);
}

void TShowForm::move_current(bool up)
{
    TShowStrings& list = *engine_;
    const int current = list.current_line();
    const int next = up ? list.previous_entry(current) : list.next_entry(current);
    // A negative index means there is no further entry in this direction; the current line then
    // stays.
    if (next < 0)
    {
        beep();
        return;
    }
    make_current(next);
    if (is_line_visible(next))
        return;
    const int y = list.line_y(next);
    if (up)
        scroll_to(y - margin_above_current);
    else
        scroll_to(y - 4 * quarter_height_ + margin_below_current);
}

void TShowForm::go_to_first_entry()
{
    make_current(engine_->first_entry());
    scroll_to(0);
}

void TShowForm::go_to_last_entry()
{
    make_current(engine_->last_entry());
    scroll_to(verticalScrollBar()->maximum());
}

// Gives null on family and region lines, and the map and picture keys then beep. A recording's
// line counts for its species.
Tspecies* TShowForm::current_species_for_keys() const
{
    const int current = engine_->current_line();
    if (current < 0)
        return nullptr;
    const Tshow_string_data& line = engine_->line(current);
    if (is_one_of(line.type, {line_type::species_scientific_name, line_type::species_other_name,
                              line_type::sound_bar, line_type::quality_letter}))
        return line.species;
    return nullptr;
}

void TShowForm::open_map_of_current()
{
    Tspecies* species = current_species_for_keys();
    if (!species)
    {
        beep();
        return;
    }
    const Tshow_string_data& line = engine_->line(engine_->current_line());
    // A recording with a real place opens the map there. Name lines and recordings without a place
    // go on to the test for the species' map.
    if (Tlocality* locality = real_place(line.node))
    {
        actions_.open_distribution_map(*this, *species, locality);
        return;
    }
    // The species has a map when its row shows the map indicator.
    const int header = engine_->species_header_of(engine_->current_line());
    // The walk covers the lines of height 0 that follow the header; the first one with a height,
    // or of another entry or fold, ends it. A header of -1 skips the loop, and the key beeps.
    for (int i = header + 1; header >= 0 && i < engine_->line_count(); ++i)
    {
        const int type = engine_->line(i).type;
        if (type == line_type::map_indicator)
        {
            actions_.open_distribution_map(*this, *species);
            return;
        }
        if (engine_->line(i).height != 0 || SHST_is_entry_type(type) || SHST_is_fold_type(type))
            break;
    }
    beep();
}

void TShowForm::open_pictures_of_current()
{
    Tspecies* species = current_species_for_keys();
    if (!species || species->picture_count <= 0)
    {
        beep();
        return;
    }
    actions_.open_pictures(*this, *species);
}

} // namespace velmora
