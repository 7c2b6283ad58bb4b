#pragma once
// The species list view: the borderless area that fills a main window above its status bar and
// shows one list. It owns the list engine, scrolls vertically, paints the lines that fall into
// the area to repaint, turns clicks into actions on the line under the mouse (fold and unfold,
// pictures, maps, pop-up explanations, selection), moves the current line with the keys, and
// tells the main window the current family and species for its status bar.

#include "core/gui/list_fonts.h"
#include "data/visibility.h"
#include "list/jump_history.h"
#include "list/list_place.h"
#include "list/recording_texts.h"
#include "list/show_form_actions.h"
#include "list/show_renderer.h"
#include "list/show_strings.h"
#include "list/show_strings_data.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <string>

namespace velmora
{

class Tdata;

// Sound bars that can tell whether one of them is open (playing or paused). A list whose
// collection of bars says so keeps its lines when the view's width changes; its other bars are
// made again on the rewrapped lines.
class TListOpenSoundBars
{
  public:
    virtual ~TListOpenSoundBars() = default;
    virtual bool has_open_bar() const = 0;
};

class TShowForm : public QAbstractScrollArea
{
    Q_OBJECT

  public:
    // The scroll bar's line step; the mouse wheel scrolls three of them per notch.
    static constexpr int line_step = 15;
    static constexpr int wheel_steps = 3;
    // Room below the last line.
    static constexpr int room_below_list = 100;

    TShowForm(const Tdata& collection, QWidget* parent = nullptr,
              const TListFonts& fonts = GLB_list_fonts(),
              const TListBitmaps& bitmaps = GLB_list_bitmaps());
    ~TShowForm() override;

    // --- Collaborators; set them before filling.
    void set_actions(TShowFormActions actions) { actions_ = std::move(actions); }
    const TShowFormActions& actions() const { return actions_; }
    // The thumbnails of the species and how to draw one; none: no small pictures.
    void set_small_pictures(TSmallPictures* pictures, TSmallPictureDrawing drawing = {});
    // The bars on the sound-bar lines; none: placeholders. The host outlives the view.
    void set_sound_bar_host(TListSoundBarHost* host);
    // Makes the collection of sound bars of each list the view builds. When the collection is
    // also a host of bars (and no host was set), it puts the bars on that list's lines.
    using TSoundBarsFactory =
        std::function<std::unique_ptr<TListSoundBars>(TShowForm& view, TShowStrings& list)>;
    void set_sound_bars_factory(TSoundBarsFactory factory);
    // The host that puts the bars on the current list's lines; none.
    TListSoundBarHost* sound_bar_host() const;
    // The sonogram strips under the sound bars, and their height (0: the strips take no room).
    // The strips outlive the view.
    void set_sonogram_strips(TListSonogramStrips* strips, int height);
    // What sounds where the list refuses a key or a click (the system beep by default).
    void set_beep(std::function<void()> beep) { beep_ = std::move(beep); }

    // --- Filling: creates the engine.
    // A copy of another window's list; its first entry becomes current.
    void fill_as_copy(const TShowStrings& other);
    // From the settings and a saved view state ("Visible" text or parsed); the start position
    // becomes the saved top entry's y and the saved current entry becomes current.
    void fill_from_settings(const SHST_TShowStringsData& settings, const std::string& view_state);
    void fill_from_settings(const SHST_TShowStringsData& settings, const TViewState& view_state);
    // From the settings, unfolded and scrolled as the list stood at the given place (what the
    // settings no longer show is left out).
    void fill_keeping_place(const SHST_TShowStringsData& settings, const TListPlace& place);
    // Where the list stands now: its unfolded entries, the current line and the view's top.
    TListPlace place() const;
    bool is_filled() const { return engine_ != nullptr; }
    // The engine; only after filling.
    TShowStrings& engine() { return *engine_; }
    const TShowStrings& engine() const { return *engine_; }

    // --- Operations of the main window and the options.
    // New names settings: every name line made again, repainted, status text updated.
    void set_names(const TNameSettings& names);
    // Everything folded, the first entry current, scrolled to the top.
    void fold_all();
    // Makes a line current (a sound bar that is clicked or starts playing).
    void set_current_line(int line);
    // Unfolds or folds the entry of a fold line and makes its header current (a screen reader's
    // action on the entry's row).
    void unfold_or_fold_line(int fold_line);
    // Jumps to the next family or species whose shown names hold the text; false when none.
    bool find(const std::string& text, bool from_top);
    // Unfolds what the entry found needs, makes the line of the name that matched current and
    // scrolls to it; false when the list does not show the entry.
    bool go_to_entry(const TFindResult& found);
    // The same for one of the found species' recordings: its sound bar becomes current.
    bool go_to_recording(const TFindResult& found, const Tcupaitem& item);
    // The same for an item of a species: its sound bar when the list shows the item as one of
    // the species' recordings, else the species' name; false when the list does not show it.
    bool go_to_item(const Tcupaitem& item);
    // The species' name becomes current; false when the list does not show the species.
    bool go_to_species(const Tspecies& species);
    // Back and Forward over the places the list jumped from (every go_to_ and find that went
    // somewhere); false when there is no place to go to.
    bool go_back();
    bool go_forward();
    const TJumpHistory& jump_history() const { return history_; }
    // The keys' focus on a link of the current recording's "other species heard" line: Tab and
    // Shift+Tab step over those links before going on to the next or previous entry, Enter (or
    // Space) follows the link the focus stands on, Escape leaves the links. The index of the
    // focused link among the line's links; -1 when the focus is on no link.
    int focused_link() const;
    // The line of the current recording's other species when its details are unfolded; -1.
    int current_other_species_line() const;
    // The main window was activated or deactivated: the current line's highlight follows.
    void set_active(bool active);

    // --- State.
    int scroll_position() const;
    void scroll_to(int position);
    int start_position() const { return start_position_; }
    int quarter_height() const { return quarter_height_; }
    // Offsets of list coordinates against the viewport's at the last paint (x 0, y minus the
    // scroll position).
    QPoint paint_offset() const { return paint_offset_; }
    // " " and the current family and species.
    const QString& status_text() const { return status_text_; }
    // The highlight is drawn (the view has the focus or its window was activated).
    bool shows_highlight() const { return highlighted_; }
    // Where a line lies, in list coordinates.
    TLinePlace line_place(int line) const;
    // Where a strip line's sonogram lies, in list coordinates; empty for other lines.
    QRect strip_rect(int line) const;
    // The viewport point (client coordinates) of a list point, and back.
    QPoint to_client(QPoint list_point) const;
    QPoint to_list(QPoint client_point) const;

  signals:
    // The first panel of the status bar: " " and the current entry's family and species.
    void status_text_changed(const QString& text);
    // Keys the main window handles.
    void find_requested();
    void find_again_requested();
    void switch_window_requested(bool backwards);
    // A jump, Back or Forward changed what Back and Forward can do.
    void jump_history_changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Tab and Shift+Tab move the current line instead of the focus.
    bool focusNextPrevChild(bool next) override;

  private:
    class TClick;

    TListPaintContext paint_context() const;
    // The strip painted under the point (list coordinates): its line and rectangle; -1: none.
    std::pair<int, QRect> strip_at(QPoint list_point) const;
    TSoundBarRecord* bar_of_strip(int strip_line) const;
    bool strip_mouse_moved(QPoint list_point);
    void remember_painted_strips(const TPaintPass& pass);
    // A new engine for this view, told the view's measures.
    std::unique_ptr<TShowStrings> make_engine();
    void create_engine();
    // A new engine built from the settings; place unfolds it and returns the start position.
    void fill_and_place(const SHST_TShowStringsData& settings,
                        const std::function<int(TShowStrings& list)>& place);
    void after_fill();
    // The view's measures as the engine takes them; the engine's own until the view has a size.
    TListViewport viewport_measures(TListViewport measures) const;
    void update_viewport();
    // The list's texts are wrapped to the view's width: when the width changed since they were
    // wrapped, the list is laid out again.
    void rewrap_if_width_changed();
    bool rewrap();
    std::unique_ptr<TShowStrings> unfolded_like(const TShowStrings& list);
    bool has_live_sound_bars() const;
    void update_scroll_range();
    void update_status_text();
    void beep() const;
    void close_popups();

    // The first line to look at for the view's top, from the anchor of the last pass.
    int first_line_in_view() const;
    bool is_line_visible(int line) const;
    void set_context_of(int line);
    void make_current(int line);
    void set_highlighted(bool highlighted);
    // Repaints the row of a line (its highlight changed).
    void update_line_row(int line);
    // After an entry changed: new range, repaint, scroll when the engine asks for it.
    void after_fold(const TFoldResult& result);

    // Runs the jump; when it went somewhere, the place before it is kept for Back.
    bool jump(const std::function<bool()>& go);
    bool go_to_recording_now(const TFindResult& found, const Tcupaitem& item);
    bool go_to_entry_now(const TFindResult& found);
    // Where the list shows the species; not found when its filter hides it.
    TFindResult species_position(const Tspecies& species) const;
    // The list unfolds to the place and stands there again.
    void restore_place(const TListPlace& place);
    // The names the other-species line at the point cannot go to; empty when none.
    std::string hidden_species_at(QPoint client_point) const;

    // Find's steps.
    TFindPosition find_start(bool from_top) const;
    TFindResult find_name_from(const std::string& text, TFindPosition start) const;
    bool unfold_to(const TFindResult& found);
    bool unfold_region_of_group(int animal_group_code);
    bool unfold_family(int family_number);
    int line_of_found_name(const TFindResult& found) const;
    int line_of_recording(const TFindResult& found, const Tcupaitem& item) const;
    bool unfold_found_species(const TFindResult& found);
    void show_found_line(int line, bool unfolded);
    void scroll_found_line_into_view(int line, bool unfolded);

    // Keys.
    // Tab or Shift+Tab over the current recording's links; false when it leaves them.
    bool step_link_focus(bool backwards);
    void set_link_focus(int link_index);
    bool follow_focused_link();
    bool handle_control_key(int key);
    void unfold_or_fold_current(TFoldMode mode);
    void move_current(bool up);
    void go_to_first_entry();
    void go_to_last_entry();
    void open_map_of_current();
    void open_pictures_of_current();
    // The species of the current line when it is a species name line, a sound bar or a quality
    // letter.
    Tspecies* current_species_for_keys() const;

    const Tdata& data_;
    const TListFonts& fonts_;
    const TListBitmaps& bitmaps_;
    std::unique_ptr<TShowStrings> engine_;
    TShowFormActions actions_;
    TSmallPictures* small_pictures_ = nullptr;
    TSmallPictureDrawing small_picture_drawing_;
    TListSoundBarHost* sound_bar_host_ = nullptr;
    TListSonogramStrips* sonogram_strips_ = nullptr;
    int strip_height_ = 0;
    // The strips of the last paint pass, and a press on one of them.
    std::vector<std::pair<int, QRect>> painted_strips_;
    int pressed_strip_ = -1;
    QRect pressed_strip_rect_;
    QPoint strip_press_point_;
    bool strip_dragging_ = false;
    TSoundBarsFactory sound_bars_factory_;
    std::function<void()> beep_;
    int quarter_height_ = 0;
    // The view's width the list's texts were wrapped to.
    int wrap_width_ = 0;
    int start_position_ = 0;
    bool start_position_taken_ = false;
    QPoint paint_offset_;
    QString status_text_;
    bool highlighted_ = false;
    bool hand_cursor_ = false;
    TJumpHistory history_;
    // The keys' focus among the current recording's links; -1: none.
    int link_focus_ = -1;
};

} // namespace velmora
