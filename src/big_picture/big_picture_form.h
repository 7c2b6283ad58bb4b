#pragma once
// The window that shows the photographs of one species at full size: maximized, it shows a
// picture at a zoom factor remembered per picture file and scrolls; restored, it stretches the
// picture over the window. Small buttons over the picture step through the species' pictures,
// zoom, and open the picture's information and photographer panels.

#include "big_picture/big_picture_geometry.h"
#include "data/records.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QScreen;
class QScrollBar;
class QToolButton;

namespace velmora
{

inline constexpr const char* BP_texts_section = "QL_PICTURES";
inline constexpr const char* BP_background_colour_key = "Pictures Background Color";
inline constexpr const char* BP_next_warning_month_key = "Next Month for Colors Warning";

// "big_pict/<family folder>/<unique id>.jp<n>".
std::string big_picture_relative_path(const Tbig_picture& picture);
// A locality, a date or a text.
bool picture_has_information(const Tbig_picture& picture);

// What every big picture window shares, read at start and written at the end of the run.
struct TBigPictureShared
{
    QColor background = Qt::black;
    bool colour_warning_due = false;
    int colour_count = 0; // of the display, when the warning was decided
};
// The background from the settings; the warning is due only on displays with few colours.
TBigPictureShared BP_read_shared(int colour_count, int current_month);
void BP_write_shared(const TBigPictureShared& shared);
// The colours the primary screen shows (its depth as a count).
int BP_display_colour_count();
// Shows the colour warning once when due and moves its month on.
void BP_show_colour_warning_if_due(TBigPictureShared& shared, int current_month);

// The zoom and scroll position of one picture file for the life of a window.
struct TPictureDisplayInfoClass
{
    double zoom_factor = big_picture::fit;
    int scroll_x = big_picture::no_position;
    int scroll_y = 0;
    bool has_position() const
    {
        return scroll_x != big_picture::no_position && scroll_y != big_picture::no_position;
    }
};

// The caption's name of (species, the picture's subspecies statement, name settings).
using TPictureNameCallback =
    std::function<std::string(const Tspecies&, const Trecord_ssp_data*, std::uint32_t)>;

// The picture information and photographer panels the window opens over itself; their windows
// live elsewhere. The window owns this object.
class TBigPicturePanels
{
  public:
    virtual ~TBigPicturePanels() = default;
    // at: client coordinates of the big picture window.
    virtual void show_information(QWidget& window, const Tbig_picture& picture,
                                  const std::string& caption_name, QPoint at) = 0;
    virtual void show_photographer(QWidget& window, Tperson& photographer, QPoint at) = 0;
    virtual bool information_visible() const = 0;
    virtual bool photographer_visible() const = 0;
    virtual void close_all() = 0;
    // The map of the shown picture's locality, from the visible information panel.
    virtual void open_locality_map() = 0;
};

struct TBigPictureOpening
{
    Tspecies* species = nullptr;
    bool subspecies_filter_on = false;
    const Tsubspecies* subspecies_filter = nullptr;
    std::uint32_t name_settings = 0;
    TPictureNameCallback name_callback;
    bool navigation_off = false;
    bool info_allowed = true;
    Tbig_picture* picture = nullptr; // none: the first reachable one
};

// A photograph's size in points on a screen of the device pixel ratio.
QSize BP_picture_points(QSize picture, double ratio);

class TBigPictureForm : public QWidget
{
  public:
    explicit TBigPictureForm(TBigPictureShared& shared, QWidget* parent = nullptr);
    ~TBigPictureForm() override;

    // Stores the opening and makes sure the picture's file is there, asking for the base
    // directory while it is not. False when there is no picture or the user cancelled.
    bool init_big_picture(const TBigPictureOpening& opening);
    // Replaces the picture shown; keeps the old one when the new file cannot be loaded.
    bool show_picture(Tspecies& species, Tbig_picture& picture);
    // Shows the window maximized on the screen (none: the main screen). It covers the screen's
    // work area first, so that it does so also where no window manager maximizes it.
    void show_maximized_on(const QScreen* screen);
    void set_panels(std::unique_ptr<TBigPicturePanels> panels);
    // Asks for a background colour starting from the current one; nullopt: cancelled.
    using TColourChooser = std::function<std::optional<QColor>(QWidget& owner, QColor current)>;
    void set_colour_chooser(TColourChooser chooser);

    void enlarge() { zoom(big_picture::enlarge_step); }
    void shrink() { zoom(big_picture::shrink_step); }
    // Previous or next reachable picture, only when its button may show.
    void step_picture(big_picture::TButton direction);

    const Tbig_picture* current_picture() const { return picture_; }
    QSize picture_size() const { return picture_size_; }
    // The photograph's size in the window's points: at 100 % each of its pixels is one pixel of
    // the screen, also where a point is 1.5 or 2 pixels.
    QSize picture_points() const;
    QSize decoded_size() const { return image_.size(); }
    double zoom_factor() const;
    QString size_text() const;
    bool button_shown(big_picture::TButton which) const;
    QToolButton* button(big_picture::TButton which) const;
    QPushButton* colour_button() const { return colour_button_; }
    QPoint scroll_position() const { return scroll_; }
    big_picture::TScrollRanges scroll_ranges() const { return ranges_; }
    const TPictureDisplayInfoClass* display_info(const std::string& file) const;
    // The picture's rectangle in the last painting.
    QRect drawn_rect() const { return drawn_; }
    // How big the window gets when the user restores it.
    QSize normal_size() const;

  protected:
    // The picture's information or photographer panel is open.
    bool panels_showing() const;

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool load_current();
    QSize first_drawing_size() const;
    void decode_finer_for(QSize drawn);
    Tbig_picture* reachable(bool backwards) const;
    bool reachable_file_exists(bool backwards) const;
    TPictureDisplayInfoClass& info();
    QSize client_size() const;
    void set_caption();
    void lay_out_overlay();
    void show_overlay(bool shown);
    void compute_scroll_ranges();
    void update_scroll_ranges();
    void scroll_to(QPoint position);
    void scroll_by(int dx, int dy);
    void zoom(double step);
    void zoom_normal_window(double factor, double unsnapped, bool enlarging);
    void window_resized();
    void choose_colour();
    void open_information();
    void open_photographer();
    void close_panels();
    void set_factor(double factor);

    TBigPictureShared& shared_;
    TBigPictureOpening opening_;
    Tspecies* species_ = nullptr;
    Tbig_picture* picture_ = nullptr;
    std::string file_;
    QImage image_;       // decoded as finely as it is drawn
    QSize picture_size_; // of the photograph itself
    std::map<std::string, TPictureDisplayInfoClass> display_infos_;
    std::unique_ptr<TBigPicturePanels> panels_;
    big_picture::TScrollRanges ranges_;
    QPoint scroll_;
    QRect drawn_;
    double shown_factor_ = 0.0;
    bool was_maximized_ = false;
    bool overlay_held_ = false;
    bool previous_ok_ = false; // the previous reachable picture's file is there
    bool next_ok_ = false;
    TColourChooser colour_chooser_;
    std::array<QToolButton*, big_picture::button_count> buttons_{};
    std::array<bool, big_picture::button_count> may_show_{};
    QPushButton* colour_button_ = nullptr;
    bool colour_button_may_show_ = true;
    QLabel* size_label_ = nullptr;
    QScrollBar* horizontal_bar_ = nullptr;
    QScrollBar* vertical_bar_ = nullptr;
};

// Shows the colour warning when due, makes a window for the species' first reachable picture
// and shows it; a window whose opening failed is freed unshown (null). The window deletes
// itself when closed and goes with its owner (a window of its own all the same).
TBigPictureForm* open_big_picture(TBigPictureShared& shared, const TBigPictureOpening& opening,
                                  int current_month, QWidget* owner = nullptr);

} // namespace velmora
