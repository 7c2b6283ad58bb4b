#include "list/show_form.h"

#include "core/edition.h"
#include "core/gui/accessible_names.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/visibility.h"
#include "list/list_accessibility.h"
#include "list/list_texts.h"
#include "platform/gui/qt_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace velmora
{

namespace
{

const QColor window_colour = Qt::white;

// A click or the mouse pointer on a line.
enum class THitKind
{
    none,
    icon,
    link,
    picture,
};

struct TLineHit
{
    THitKind kind = THitKind::none;
    bool left_half = false; // of an icon
};

// Where the links of the species text and of the recording details start.
constexpr int species_text_links_left = 145;
constexpr int details_links_left = 235;
// How far around a line a click still looks for an underline.
constexpr int link_reach_below = 15;
constexpr int underline_search_below = 20;
// A header this close below the click still takes the selection.
constexpr int selection_reach = 10;
// How far below the click the walk over the lines goes on.
constexpr int click_walk_below = 15;
// Lines this close to the view's edges count as out of view.
constexpr int visible_margin_above = 10;
constexpr int visible_margin_below = 5;
// Where the keys put a line they scroll to.
constexpr int margin_above_current = 7;
constexpr int margin_below_current = 28;
// A line found this close to the view's edges is scrolled to.
constexpr int found_margin = 10;

// The first line of the type in the row of a header, before the next entry or fold line; -1
// when none.
int line_in_row(const TShowStrings& list, int header, int type)
{
    for (int i = header + 1; i < list.line_count(); ++i)
    {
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
    switch (line.type)
    {
    case line_type::threat_status:
    case line_type::audio_cd_note:
        return point.y() >= top + 1 && point.x() > place.start.x();
    case line_type::species_text:
        return point.y() >= top + 10 && point.x() >= species_text_links_left;
    case line_type::recording_facts:
    case line_type::recording_place:
        return point.y() >= top + 10 && point.x() >= details_links_left;
    default:
        return false;
    }
}

// Only the underlined words react: from the underline up to the height of the line's font.
bool on_link(const TListPaintContext& context, const TLinePlace& place, QPoint point)
{
    const Tshow_string_data& line = context.list.line(place.line);
    if (!in_link_band(line, place, point))
        return false;
    const TListFont& font = line.font ? *line.font : context.list.fonts().list_font();
    const TTextLayout layout = SHST_line_text_layout(context, place);
    return find_link(layout.links, point.x(), point.y(), font.height,
                     place.bottom() + underline_search_below)
        .found;
}

TLineHit hit_line(const TListPaintContext& context, const TLinePlace& place, QPoint point)
{
    const Tshow_string_data& line = context.list.line(place.line);
    if (SHST_is_icon_type(line.type))
    {
        const QRect icon = SHST_icon_rect(context, place);
        if (!icon.contains(point))
            return {};
        return {THitKind::icon, point.x() < icon.left() + icon.width() / 2};
    }
    if (line.type == line_type::small_picture)
    {
        if (SHST_small_picture_rect(context, place).contains(point))
            return {THitKind::picture};
        return {};
    }
    if (on_link(context, place, point))
        return {THitKind::link};
    return {};
}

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
    TClick(TShowForm& view, QPoint client_point)
        : view_(view), list_(*view.engine_), context_(view.paint_context()), client_(client_point),
          point_(view.to_list(client_point))
    {
    }

    void run()
    {
        const int start = view_.first_line_in_view();
        if (start < 0 || start >= list_.line_count())
            return;
        family_ = list_.family_header_of(start);
        species_ = list_.species_header_of(start);
        QPoint position = SHST_position_before(context_, start);
        for (int i = start; i < list_.line_count(); ++i)
        {
            const TLinePlace place = SHST_place_line(context_, i, position);
            position = QPoint(place.end_x, place.content.y());
            if (!visit(place) || place.start.y() > point_.y() + click_walk_below)
                break;
        }
        select();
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
            if (!icon_hit_ && line.species && line.species->picture_count > 0)
                pictures_opened_ |= view_.actions_.open_pictures(view_, *line.species);
            return true;
        case THitKind::link:
            return on_link(line);
        default:
            return true;
        }
    }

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

    bool on_link(const Tshow_string_data& line)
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
            if (Tlocality* locality = real_place(line.node); locality && line.species)
                actions.open_distribution_map(view_, *line.species, locality);
            else
                view_.beep();
            return true;
        default:
            return true;
        }
    }

    // The candidate, or else the species (or family) around the click, becomes current.
    void select()
    {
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
};

// --- The view.

TShowForm::TShowForm(const Tdata& collection, QWidget* parent, const TListFonts& fonts,
                     const TListBitmaps& bitmaps)
    : QAbstractScrollArea(parent), data_(collection), fonts_(fonts), bitmaps_(bitmaps),
      beep_([] { QApplication::beep(); })
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(line_step);
    verticalScrollBar()->setTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Base, window_colour);
    viewport()->setPalette(colours);
    SHST_install_list_accessibility();
    GLB_set_accessible_name(*verticalScrollBar(), accessible_text::scroll_list);
}

TShowForm::~TShowForm() = default;

void TShowForm::set_small_pictures(TSmallPictures* pictures, TSmallPictureDrawing drawing)
{
    small_pictures_ = pictures;
    small_picture_drawing_ = std::move(drawing);
}

void TShowForm::set_sound_bar_host(TListSoundBarHost* host)
{
    sound_bar_host_ = host;
    viewport()->update();
}

void TShowForm::set_sound_bars_factory(TSoundBarsFactory factory)
{
    sound_bars_factory_ = std::move(factory);
    if (engine_ && !engine_->sound_bars() && sound_bars_factory_)
        engine_->set_sound_bars(sound_bars_factory_(*this, *engine_));
    viewport()->update();
}

TListSoundBarHost* TShowForm::sound_bar_host() const
{
    if (sound_bar_host_ || !engine_)
        return sound_bar_host_;
    return dynamic_cast<TListSoundBarHost*>(engine_->sound_bars());
}

// --- Filling.

std::unique_ptr<TShowStrings> TShowForm::make_engine()
{
    auto engine = std::make_unique<TShowStrings>(data_, fonts_, small_pictures_);
    engine->set_viewport(viewport_measures(engine->viewport()));
    if (sound_bars_factory_)
        engine->set_sound_bars(sound_bars_factory_(*this, *engine));
    return engine;
}

void TShowForm::create_engine()
{
    engine_ = make_engine();
}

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
    start_position_taken_ = false;
    rewrap_if_width_changed();
    set_context_of(engine_->current_line());
    update_scroll_range();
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

bool TShowForm::find(const std::string& text, bool from_top)
{
    if (!engine_ || text.empty())
        return false;
    const TFindResult found = find_name_from(text, find_start(from_top));
    if (!found.found)
        return false;
    update_viewport();
    const bool unfolded = unfold_to(found);
    const int line = line_of_found_name(found);
    if (line < 0)
        return false;
    make_current(line);
    scroll_found_line_into_view(line, unfolded);
    viewport()->update();
    update_status_text();
    return true;
}

// Next from the current entry: the species after the current one, or the first species of the
// current family; from the top (or with nothing current) the first family itself.
TFindPosition TShowForm::find_start(bool from_top) const
{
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
    if (found.matched_in_other_names)
    {
        const int note = line_in_row(list, header, line_type::species_note);
        return note >= 0 ? note : line;
    }
    if (found.matched_name != list.settings().main_name && line + 1 < list.line_count() &&
        SHST_is_name_type(list.line(line + 1).type))
        return line + 1;
    return line;
}

// A line found well inside the view stays where it is; one near its edges or outside it, or one
// whose entry was just unfolded, comes a quarter of the view's height below the top.
void TShowForm::scroll_found_line_into_view(int line, bool unfolded)
{
    const int y = engine_->line_y(line);
    if (unfolded)
    {
        update_scroll_range();
        scroll_to(y - quarter_height_);
        return;
    }
    const int top = scroll_position();
    const int bottom = top + viewport()->height();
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

QPoint TShowForm::to_client(QPoint list_point) const
{
    return list_point - QPoint(0, scroll_position());
}

QPoint TShowForm::to_list(QPoint client_point) const
{
    return client_point + QPoint(0, scroll_position());
}

TListPaintContext TShowForm::paint_context() const
{
    return TListPaintContext{*engine_,         bitmaps_,
                             window_colour,    highlighted_ ? engine_->current_line() : -1,
                             sound_bar_host(), small_picture_drawing_};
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

void TShowForm::update_viewport()
{
    if (engine_)
        engine_->set_viewport(viewport_measures(engine_->viewport()));
}

void TShowForm::rewrap_if_width_changed()
{
    if (!engine_ || !(isVisible() || testAttribute(Qt::WA_Resized)))
        return;
    const int width = contentsRect().width();
    if (width == wrap_width_)
        return;
    // A bar on the list may be playing: its list keeps its lines until a later change of width.
    if (has_live_sound_bars())
        return;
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
    const int into_top_line = top_line >= 0 ? top - old.line_y(top_line) : 0;
    fresh->set_current_line(old.current_line());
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
    for (int i = 0; i < list.line_count(); ++i)
    {
        const Tshow_string_data& line = list.line(i);
        if (!SHST_is_fold_type(line.type) || !line.unfolded())
            continue;
        if (i >= fresh->line_count() || fresh->line(i).type != line.type)
            return nullptr;
        fresh->unfold_or_fold(i, TFoldMode::unfold_only);
    }
    if (fresh->line_count() != list.line_count())
        return nullptr;
    for (int i = 0; i < list.line_count(); ++i)
        if (fresh->line(i).type != list.line(i).type)
            return nullptr;
    return fresh;
}

bool TShowForm::has_live_sound_bars() const
{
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
    const int first = engine_->first_line_reaching(scroll_position() - SHST_paint_margin_above);
    return std::min(first, engine_->line_count() - 1);
}

// Visible for the keys: not wholly more than 10 pixels above the view, and ending 5 pixels above
// its bottom.
bool TShowForm::is_line_visible(int line) const
{
    if (!engine_ || line < 0 || line >= engine_->line_count())
        return false;
    const int bottom = engine_->line_y(line) + engine_->line(line).height;
    const int top = scroll_position();
    return bottom >= top - visible_margin_above &&
           bottom <= top + viewport()->height() - visible_margin_below;
}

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
    const auto bar_of = [&list](int index) -> TSoundBarRecord* {
        return index >= 0 && index < list.line_count() ? list.line(index).sound_bar.get() : nullptr;
    };
    TListSoundBarHost* host = sound_bar_host();
    if (host && old != line)
        if (TSoundBarRecord* bar = bar_of(old))
            host->set_bar_focus(*bar, false);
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
    update_viewport();
    update_scroll_range();
    if (result.scroll_wanted)
        scroll_to(scroll_position() + result.scroll_amount);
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
    painter.fillRect(event->rect(), window_colour);
    if (!engine_)
        return;
    const int scroll = scroll_position();
    painter.translate(0, -scroll);
    const QRect area = event->rect().translated(0, scroll);
    const TPaintPass pass = SHST_paint_lines(painter, paint_context(), area);
    painter.end();

    TPaintState& state = engine_->paint_state();
    state.painted_area = area;
    state.picture_drawn = pass.picture_drawn;
    if (!pass.places.empty())
    {
        state.anchor_line = pass.places.front().line;
        state.anchor_bottom = pass.places.front().bottom();
    }
    TListSoundBarHost* host = sound_bar_host();
    for (const TLinePlace& place : pass.places)
    {
        engine_->set_line_x(place.line, place.start.x());
        const Tshow_string_data& line = engine_->line(place.line);
        if (host && line.sound_bar)
            host->place_bar(*this, *line.sound_bar, place.line, to_client(place.content));
    }
    paint_offset_ = QPoint(0, -scroll);
    update_status_text();
}

void TShowForm::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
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

void TShowForm::scrollContentsBy(int, int dy)
{
    update_viewport();
    viewport()->scroll(0, dy);
}

bool TShowForm::focusNextPrevChild(bool)
{
    return false;
}

void TShowForm::mousePressEvent(QMouseEvent* event)
{
    if (!engine_ || event->button() != Qt::LeftButton)
        return;
    close_popups();
    TClick(*this, event->position().toPoint()).run();
}

void TShowForm::mouseMoveEvent(QMouseEvent* event)
{
    if (!engine_)
        return;
    const QPoint point = to_list(event->position().toPoint());
    const TListPaintContext context = paint_context();
    bool hand = false;
    const int start = first_line_in_view();
    QPoint position = start >= 0 ? SHST_position_before(context, start) : QPoint();
    for (int i = std::max(start, 0); start >= 0 && i < engine_->line_count() && !hand; ++i)
    {
        const TLinePlace place = SHST_place_line(context, i, position);
        position = QPoint(place.end_x, place.content.y());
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

void TShowForm::wheelEvent(QWheelEvent* event)
{
    event->accept();
    QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() <= bar->minimum())
        return;
    const int delta = event->angleDelta().y();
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
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    const bool plain = modifiers == Qt::NoModifier;
    bool handled = true;
    switch (event->key())
    {
    case Qt::Key_Tab:
        if (control)
            emit switch_window_requested(false);
        else
            move_current(false);
        break;
    case Qt::Key_Backtab:
        if (control)
            emit switch_window_requested(true);
        else
            move_current(true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (plain)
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
    if (handled)
        event->accept();
    else
        event->ignore();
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
    const bool after_details_fold =
        current > 0 && list.line(current - 1).type == line_type::details_fold;
    if (!SHST_is_name_type(list.line(current).type) && !after_details_fold)
        return;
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
    if (Tlocality* locality = real_place(line.node))
    {
        actions_.open_distribution_map(*this, *species, locality);
        return;
    }
    // The species has a map when its row shows the map indicator.
    const int header = engine_->species_header_of(engine_->current_line());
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
