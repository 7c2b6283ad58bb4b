/*
 * Shows one photograph at a time in a tool window, with buttons, a size label and scroll bars over
 * it. open_big_picture builds the window, init_big_picture settles species, picture and file, and
 * load_current decodes the image before anything is shown. Sizes and state changes meet in
 * window_resized, scrolling in scroll_to, and paintEvent places the picture and writes back the
 * factor it used. Zoom and scroll position are remembered for each file in display_infos_, while
 * the background colour lives in the TBigPictureShared that the caller passes in. A maximized
 * window zooms and scrolls the picture; a normal one stretches it to the window, so zooming there
 * resizes the window instead.
 */
#include "big_picture/big_picture_form.h"

#include "core/globals.h"
#include "core/gui/accessible_names.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "data/collection.h"
#include "data/media_paths.h"
#include "pictures/jpeg_pictures.h"
#include "platform/gui/qt_text.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>
#include <utility>

namespace velmora
{

using big_picture::TButton;

namespace
{

// Lines of the pictures' text section.
constexpr int warning_before_line = 1;
constexpr int warning_after_line = 2;
constexpr int first_hint_line = 3;
constexpr int colour_caption_line = 9;
constexpr int colour_hint_line = 10;
constexpr int arrow_step = 20;
// What screen readers call the buttons, in the order of big_picture::TButton.
constexpr std::array<int, big_picture::button_count> button_names{
    accessible_text::previous_picture,    accessible_text::next_picture,
    accessible_text::smaller_picture,     accessible_text::larger_picture,
    accessible_text::picture_information, accessible_text::about_photographer};
constexpr int min_normal_client_width = 230;
constexpr int min_normal_client_height = 150;
// Both anchors are distances back from the lower right corner of the client area: in one of 800 by
// 600 the information panel is placed at (720, 575).
constexpr QPoint information_anchor{80, 25};
constexpr QPoint photographer_anchor{75, 40};

constexpr TTextSection picture_texts{BP_texts_section};

// The inverse of colour_from_setting; the alpha value is not kept. Red 0xFF, green 0xFF and blue
// 0xEE give 0xEEFFFF.
int colour_setting(QColor colour)
{
    // Stored as the system's colour value: red in the low byte.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// Each part is masked to eight bits, so whatever number the settings hold gives a valid colour and
// bits above the lowest 24 are ignored. The value 0 is black, which is also the default when
// BP_read_shared finds no entry.
QColor colour_from_setting(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The whole text has to be a number: "12" gives 12, while an empty text, "12x" or a number too
// large for int gives 0, which stands for no month stored.
int month_setting(const std::string& text)
{
    int month = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), month);
    return error == std::errc() && end == text.data() + text.size() ? month : 0;
}

// The glyphs of the picture buttons, drawn rather than shipped as bitmaps.
QIcon button_glyph(TButton which)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it is cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::black);
    switch (which)
    {
    case TButton::previous:
        painter.drawPolygon(QPolygon({QPoint(11, 3), QPoint(4, 8), QPoint(11, 13)}));
        break;
    case TButton::next:
        painter.drawPolygon(QPolygon({QPoint(5, 3), QPoint(12, 8), QPoint(5, 13)}));
        break;
    case TButton::shrink:
        painter.drawLine(3, 8, 13, 8);
        break;
    case TButton::enlarge:
        painter.drawLine(3, 8, 13, 8);
        painter.drawLine(8, 3, 8, 13);
        break;
    case TButton::information:
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("i"));
        break;
    case TButton::photographer:
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("\u00A9"));
        break;
    }
    return QIcon(pixmap);
}

bool is_arrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// The path is relative to the media folders and is what the find_media_file functions are given.
// The picture must have its species set, as it is dereferenced here.
std::string big_picture_relative_path(const Tbig_picture& picture)
{
    return species_media_file_name(*picture.species,
                                   std::string(GLB_big_pictures_folder) + GLB_separator,
                                   picture_file_suffix(picture.picture_number));
}

// Any one of locality, date or caption is enough. lay_out_overlay passes the answer on to decide
// about the information button.
bool picture_has_information(const Tbig_picture& picture)
{
    return picture.locality || picture.picture_date != GLB_not_given || !picture.caption.empty();
}

// Reads the background always, but the month of the next warning only when the display has fewer
// colours than the limit; otherwise colour_warning_due keeps its default.
TBigPictureShared BP_read_shared(int colour_count, int current_month)
{
    TBigPictureShared shared;
    shared.colour_count = colour_count;
    shared.background =
        colour_from_setting(GLB_read_ini_integer(GLB_general_section, BP_background_colour_key, 0));
    if (colour_count < big_picture::warning_colour_limit)
    {
        const int month = month_setting(
            GLB_read_ini_string(GLB_general_section, BP_next_warning_month_key, std::string()));
        shared.colour_warning_due =
            big_picture::colour_warning_due(colour_count, current_month, month);
    }
    return shared;
}

// Only the background is written here. The month of the next warning is stored by
// BP_show_colour_warning_if_due at the moment the warning appears.
void BP_write_shared(const TBigPictureShared& shared)
{
    GLB_write_ini_integer(GLB_general_section, BP_background_colour_key,
                          colour_setting(shared.background));
}

// Two to the power of the screen's depth: 16 bits give 65,536. Depths of 24 and more all count as
// 16,777,216, which also keeps a depth of 32 from shifting beyond an int. Without a screen 24 is
// assumed, and a depth below 1 counts as 1.
int BP_display_colour_count()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const int depth = primary ? primary->depth() : 24;
    return depth >= 24 ? 1 << 24 : 1 << std::max(depth, 1);
}

void BP_show_colour_warning_if_due(TBigPictureShared& shared, int current_month)
{
    if (!shared.colour_warning_due)
        return;
    GLB_message(picture_texts.line(warning_before_line) + " " +
                    std::to_string(shared.colour_count) + " " +
                    picture_texts.line(warning_after_line),
                mb::icon_information);
    GLB_write_ini_string(GLB_general_section, BP_next_warning_month_key,
                         std::to_string(big_picture::month_after(current_month)));
    // The same shared state serves later windows too, so clearing the flag keeps them from
    // repeating the warning before the stored month is next read.
    shared.colour_warning_due = false;
}

// The shared state is held by reference and must outlive the window. All controls are children of
// the window, which deletes them.
TBigPictureForm::TBigPictureForm(TBigPictureShared& shared, QWidget* parent)
    // A tool window of the window it is opened from: it stays above that window, not above the
    // program's dialogs or other programs.
    : QWidget(parent, Qt::Tool | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      shared_(shared)
{
    // Qt no longer clears the window before painting, so paintEvent has to cover the whole area
    // itself, which it does with the background colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < big_picture::button_count; ++i)
    {
        const auto which = static_cast<TButton>(i);
        auto* button = new QToolButton(this);
        button->setFixedSize(big_picture::button_size, big_picture::button_size);
        button->setIcon(button_glyph(which));
        // The buttons never take the focus, so every key reaches the window.
        button->setFocusPolicy(Qt::NoFocus);
        std::string hint = picture_texts.line(first_hint_line + i);
        if (which == TButton::information)
            hint += "   Ctrl+I";
        if (which == TButton::photographer)
            hint += "   Ctrl+C";
        button->setToolTip(to_qstring(hint));
        GLB_set_accessible_name(*button, button_names[static_cast<std::size_t>(i)]);
        // Buttons stay hidden until lay_out_overlay has worked out which of them may show.
        button->hide();
        buttons_[static_cast<std::size_t>(i)] = button;
    }
    connect(button(TButton::previous), &QToolButton::clicked, this,
            [this] { step_picture(TButton::previous); });
    connect(button(TButton::next), &QToolButton::clicked, this,
            [this] { step_picture(TButton::next); });
    connect(button(TButton::shrink), &QToolButton::clicked, this, [this] { shrink(); });
    connect(button(TButton::enlarge), &QToolButton::clicked, this, [this] { enlarge(); });
    connect(button(TButton::information), &QToolButton::clicked, this,
            [this] { open_information(); });
    connect(button(TButton::photographer), &QToolButton::clicked, this,
            [this] { open_photographer(); });

    std::string caption = picture_texts.line(colour_caption_line);
    // Falls back to a fixed word when the text section has no caption, so that the button is never
    // blank.
    colour_button_ = new QPushButton(to_qstring(caption.empty() ? "color" : caption), this);
    colour_button_->setToolTip(to_qstring(picture_texts.line(colour_hint_line) + "   Ctrl+B"));
    colour_button_->setFocusPolicy(Qt::NoFocus);
    colour_button_->adjustSize();
    connect(colour_button_, &QPushButton::clicked, this, [this] { choose_colour(); });
    size_label_ = new QLabel(this);
    // The label lies over the photograph and needs a background of its own to stay readable.
    size_label_->setAutoFillBackground(true);

    horizontal_bar_ = new QScrollBar(Qt::Horizontal, this);
    vertical_bar_ = new QScrollBar(Qt::Vertical, this);
    GLB_set_accessible_name(*horizontal_bar_, accessible_text::scroll_picture_horizontally);
    GLB_set_accessible_name(*vertical_bar_, accessible_text::scroll_picture_vertically);
    for (QScrollBar* bar : {horizontal_bar_, vertical_bar_})
    {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        // The arrow keys read this step back from the bars, so keys and bar arrows move the
        // picture by the same 20 pixels.
        bar->setSingleStep(arrow_step);
        // The controls over the picture step aside while the user drags a scroll bar.
        connect(bar, &QScrollBar::sliderPressed, this, [this] { show_overlay(false); });
        connect(bar, &QScrollBar::sliderReleased, this, [this] { show_overlay(true); });
    }
    // Each bar changes its own coordinate and keeps the other from scroll_. scroll_to blocks the
    // bars' signals while it sets them, so this does not call itself in a loop.
    connect(horizontal_bar_, &QScrollBar::valueChanged, this,
            [this](int x) {
                scroll_to({x, scroll_.y()});
            });
    connect(vertical_bar_, &QScrollBar::valueChanged, this,
            [this](int y) {
                scroll_to({scroll_.x(), y});
            });
    // The default chooser, which set_colour_chooser can replace. Cancelling the dialog yields an
    // invalid colour, passed on as nullopt so that choose_colour leaves the background alone.
    colour_chooser_ = [](QWidget& owner, QColor current) -> std::optional<QColor>
    {
        QColorDialog::setCustomColor(0, QColor(0xFF, 0xFF, 0xEE));
        QColorDialog::setCustomColor(1, QColor(0xEE, 0xFF, 0xFF));
        const QColor chosen = QColorDialog::getColor(current, &owner);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
}

TBigPictureForm::~TBigPictureForm() = default;

// Must succeed before the window is shown. It fails when there is no species, no picture to start
// with, no file for it, or when the file cannot be decoded.
bool TBigPictureForm::init_big_picture(const TBigPictureOpening& opening)
{
    opening_ = opening;
    species_ = opening.species;
    if (!species_)
        return false;
    // An opening without a picture starts with the one that the forward search of reachable gives,
    // under the same subspecies filter as later steps.
    picture_ = opening.picture ? opening.picture : reachable(false);
    if (!picture_)
        return false;
    file_ = find_media_file_asking(big_picture_relative_path(*picture_));
    if (file_.empty())
        return false;
    return load_current();
}

// species_, picture_ and file_ must already be those of the new picture: the decoding size depends
// on file_, and the search for neighbours starts at picture_. On failure image_ and picture_size_
// are untouched, which lets show_picture go back to the old picture.
bool TBigPictureForm::load_current()
{
    std::optional<TJpegPicture> picture = load_jpeg_picture(file_, first_drawing_size());
    if (!picture || picture->image.isNull())
    {
        GLB_message("The picture \"" + path_as_text(file_) +
                        "\" cannot be shown: it is damaged or not a JPEG picture.",
                    mb::icon_stop);
        return false;
    }
    image_ = std::move(picture->image);
    picture_size_ = picture->full_size;
    previous_ok_ = reachable_file_exists(true);
    next_ok_ = reachable_file_exists(false);
    // A file shown before keeps its zoom and position, because try_emplace does not overwrite an
    // existing record. Only a new one is fitted, and only in a maximized window; elsewhere
    // paintEvent settles the factor.
    auto [entry, added] = display_infos_.try_emplace(file_);
    if (added && isMaximized())
        entry->second.zoom_factor = big_picture::fit_factor(client_size(), picture_points());
    return true;
}

// Large photographs are decoded only as finely as they are drawn: fitted, that is at most the
// window (which opens maximized), and whole when the picture was shown zoomed before.
QSize TBigPictureForm::first_drawing_size() const
{
    const auto known = display_infos_.find(file_);
    if (known != display_infos_.end() && known->second.zoom_factor > 0)
        return {};
    // A window not yet visible has no meaningful size, so the area it will fill when maximized is
    // used instead.
    if (isVisible())
        return size();
    const QScreen* shown_on = screen();
    return shown_on ? shown_on->availableGeometry().size() : QSize();
}

// Decodes the picture again, finer, when it is to be drawn larger than it was decoded. The
// coarser picture stays when the file cannot be read again.
void TBigPictureForm::decode_finer_for(QSize drawn)
{
    // Nothing is done when the image is already whole or covers the drawing in both directions. A
    // photograph of 4000 by 3000 decoded at 1600 by 1200 serves a drawing of 1200 by 900, but one
    // of 2400 by 1800 makes it decode again.
    if (image_.size() == picture_size_ ||
        (image_.width() >= drawn.width() && image_.height() >= drawn.height()))
        return;
    std::optional<TJpegPicture> finer = load_jpeg_picture(file_, drawn);
    // The finer image is taken only if the full size is still the same. A file replaced by one of
    // other dimensions would no longer match picture_size_, from which placement and scroll ranges
    // are calculated.
    if (finer && finer->full_size == picture_size_)
        image_ = std::move(finer->image);
}

// The neighbour of the current picture within the species, under the filter the window was opened
// with; null when there is none.
Tbig_picture* TBigPictureForm::reachable(bool backwards) const
{
    if (!species_)
        return nullptr;
    return Tdata::next_picture(*species_, opening_.subspecies_filter_on, opening_.subspecies_filter,
                               backwards, picture_);
}

// A neighbour counts only if its file can be found, so that the arrow buttons do not lead to a
// missing picture.
bool TBigPictureForm::reachable_file_exists(bool backwards) const
{
    const Tbig_picture* other = reachable(backwards);
    return other && find_media_file(big_picture_relative_path(*other)).found();
}

// Changes the picture in the same window or leaves the old one standing. A missing file is
// reported before any member changes; when decoding fails, species, picture and file are put back
// and the neighbours looked up again.
bool TBigPictureForm::show_picture(Tspecies& species, Tbig_picture& picture)
{
    close_panels();
    const TLookup found = find_media_file(big_picture_relative_path(picture));
    if (!found.found())
    {
        GLB_message("The picture \"" +
                        path_as_text(GLB_media_path(big_picture_relative_path(picture))) +
                        "\" is not there.",
                    mb::icon_stop);
        return false;
    }
    Tspecies* old_species = species_;
    Tbig_picture* old_picture = picture_;
    const std::string old_file = file_;
    species_ = &species;
    picture_ = &picture;
    file_ = found.path;
    if (!load_current())
    {
        species_ = old_species;
        picture_ = old_picture;
        file_ = old_file;
        previous_ok_ = reachable_file_exists(true);
        next_ok_ = reachable_file_exists(false);
        return false;
    }
    set_caption();
    // Has to follow load_current, since it uses the new picture's size and its display record to
    // restore or centre the position.
    update_scroll_ranges();
    show_overlay(false);
    lay_out_overlay();
    // repaint draws a visible window before it returns, so the size label and the colour button's
    // flag already belong to the new picture when the overlay is shown again.
    repaint();
    show_overlay(true);
    return true;
}

// Takes ownership. Without panels the window still works; the information and photographer
// commands then do nothing.
void TBigPictureForm::set_panels(std::unique_ptr<TBigPicturePanels> panels)
{
    panels_ = std::move(panels);
}

void TBigPictureForm::set_colour_chooser(TColourChooser chooser)
{
    colour_chooser_ = std::move(chooser);
}

// may_show_ comes from the last lay_out_overlay, so a step is refused when its button may not
// show, even if a neighbour exists in the data.
void TBigPictureForm::step_picture(TButton direction)
{
    if (direction != TButton::previous && direction != TButton::next)
        return;
    if (!may_show_[static_cast<std::size_t>(direction)])
        return;
    if (Tbig_picture* other = reachable(direction == TButton::previous))
        show_picture(*species_, *other);
}

// Looks the record up without creating one, unlike info(), and so can stay const.
double TBigPictureForm::zoom_factor() const
{
    const auto found = display_infos_.find(file_);
    return found == display_infos_.end() ? big_picture::fit : found->second.zoom_factor;
}

QString TBigPictureForm::size_text() const
{
    return size_label_->text();
}

bool TBigPictureForm::button_shown(TButton which) const
{
    // isVisibleTo ignores whether the window itself is visible; it tells whether the button would
    // show along with it.
    return button(which)->isVisibleTo(this);
}

QToolButton* TBigPictureForm::button(TButton which) const
{
    return buttons_[static_cast<std::size_t>(which)];
}

const TPictureDisplayInfoClass* TBigPictureForm::display_info(const std::string& file) const
{
    const auto found = display_infos_.find(file);
    return found == display_infos_.end() ? nullptr : &found->second;
}

// Turns photograph pixels into the window's logical points. With a ratio of 1.5, 4000 by 3000
// pixels become 2667 by 2000 points. Each side is at least 1, and a ratio of 0 or less returns the
// size unchanged instead of dividing by it.
QSize BP_picture_points(QSize picture, double ratio)
{
    if (ratio <= 0)
        return picture;
    return QSize(std::max(1, static_cast<int>(std::lround(picture.width() / ratio))),
                 std::max(1, static_cast<int>(std::lround(picture.height() / ratio))));
}

QSize TBigPictureForm::picture_points() const
{
    return BP_picture_points(picture_size_, devicePixelRatio());
}

// The size the window takes when it leaves the maximized state.
QSize TBigPictureForm::normal_size() const
{
    const QScreen* shown_on = screen();
    return big_picture::normal_window_size(picture_points(),
                                           shown_on ? shown_on->geometry().size() : QSize());
}

// Creates a default record when the current file has none, so file_ must be set before it is
// called.
TPictureDisplayInfoClass& TBigPictureForm::info()
{
    return display_infos_[file_];
}

// The area left for the picture beside the scroll bars. In a window of 1000 by 700 with both bars
// 16 thick it is 984 by 684. The result changes as soon as a bar is shown or hidden, so callers
// fetch it again after compute_scroll_ranges.
QSize TBigPictureForm::client_size() const
{
    return {width() - (vertical_bar_->isVisibleTo(this) ? vertical_bar_->width() : 0),
            height() - (horizontal_bar_->isVisibleTo(this) ? horizontal_bar_->height() : 0)};
}

void TBigPictureForm::set_caption()
{
    std::string caption;
    if (opening_.name_callback && species_ && picture_)
        caption = opening_.name_callback(*species_, picture_->subspecies_data.get(),
                                         opening_.name_settings);
    if (picture_ && picture_->photographer)
    {
        if (!caption.empty())
            caption += "      ";
        caption += "\xA9 " + picture_->photographer->name;
    }
    setWindowTitle(to_qstring(caption));
}

// Moves the controls and refreshes may_show_, but changes no visibility. That is left to
// show_overlay, which therefore needs a layout made before it.
void TBigPictureForm::lay_out_overlay()
{
    big_picture::TOverlayState state;
    state.client = QRect(QPoint(0, 0), client_size());
    state.navigation_on = !opening_.navigation_off;
    state.previous_reachable = previous_ok_;
    state.next_reachable = next_ok_;
    state.info_allowed = opening_.info_allowed;
    state.has_information = picture_ && picture_has_information(*picture_);
    state.has_photographer = picture_ && picture_->photographer;
    state.colour_button = colour_button_->size();
    // The label's size goes into the layout, so it has to fit the current text first.
    size_label_->adjustSize();
    state.size_label = size_label_->size();
    const big_picture::TOverlayLayout layout = big_picture::overlay_layout(state);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
    {
        buttons_[i]->setGeometry(layout.buttons[i].rect);
        may_show_[i] = layout.buttons[i].may_show;
    }
    colour_button_->setGeometry(layout.colour_button);
    size_label_->setGeometry(layout.size_label);
}

// Hiding is unconditional, while showing brings back only the controls that the last layout and
// the last painting allowed.
void TBigPictureForm::show_overlay(bool shown)
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setVisible(shown && may_show_[i]);
    colour_button_->setVisible(shown && colour_button_may_show_);
    size_label_->setVisible(shown);
}

void TBigPictureForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. They must not reset was_maximized_, or the next resize would discard every
    // remembered zoom.
    if (event->spontaneous())
        return;
    was_maximized_ = false;
    set_caption();
    show_overlay(false);
    lay_out_overlay();
    show_overlay(true);
}

// Painting also settles state: it lays out the overlay, fits a picture that has no factor yet,
// decodes a finer image when needed and records the factor really used.
void TBigPictureForm::paintEvent(QPaintEvent*)
{
    lay_out_overlay();
    // In a maximized window the controls stay hidden while an arrow key is held or a scroll bar is
    // dragged, even though each step repaints.
    show_overlay(!(isMaximized() && (overlay_held_ || horizontal_bar_->isSliderDown() ||
                                     vertical_bar_->isSliderDown())));
    QPainter painter(this);
    const QSize area = size();
    painter.fillRect(rect(), shared_.background);
    if (image_.isNull())
        return;
    QPoint origin(0, 0);
    if (isMaximized())
    {
        // Only an axis that really scrolls is shifted: a scroll position of 300 moves the drawing
        // 300 to the left. On the other axis the placement alone decides.
        if (ranges_.horizontal > big_picture::no_scroll_range)
            origin.setX(-scroll_.x());
        if (ranges_.vertical > big_picture::no_scroll_range)
            origin.setY(-scroll_.y());
    }
    const QScreen* shown_on = screen();
    // A window exactly as large as the screen is treated like a maximized one here and drawn at
    // its stored factor, not stretched.
    const bool desktop_sized = shown_on && size() == shown_on->geometry().size();
    big_picture::TPicturePlacement placed;
    if (isMaximized() || desktop_sized)
    {
        TPictureDisplayInfoClass& shown = info();
        // A negative factor means that the picture has still to be fitted; it is replaced by a
        // real one before the placement is calculated.
        if (shown.zoom_factor < 0)
            shown.zoom_factor = big_picture::fit_factor(client_size(), picture_points());
        placed = big_picture::zoomed_placement(area, picture_points(), shown.zoom_factor);
    }
    else
    {
        placed = big_picture::stretched_placement(area, picture_points());
    }
    const QSize client = client_size();
    // Whether the colour button may show depends on the size of the drawn picture, which is known
    // only now, so the overlay call at the top still used the previous answer.
    colour_button_may_show_ =
        big_picture::colour_button_visible(colour_button_->size(), client, placed.rect.size());
    // The size label is shown and hidden with every overlay change, so its visibility tells
    // whether the overlay is on at the moment.
    colour_button_->setVisible(colour_button_may_show_ && size_label_->isVisible());
    // The drawing starts one point further left and higher and is one larger each way: a placement
    // at (100, 50) of 800 by 600 becomes (99, 49) of 801 by 601, and is then shifted by the scroll
    // origin.
    drawn_ = QRect(placed.rect.left() - 1, placed.rect.top() - 1, placed.rect.width() + 1,
                   placed.rect.height() + 1)
                 .translated(origin);
    // The drawing is measured in points and the decoded image in pixels: 801 by 601 points at a
    // ratio of 2 need 1602 by 1202 pixels.
    decode_finer_for(drawn_.size() * devicePixelRatio());
    // Drawing without scaling is right only for the whole image; a coarser decoding would come out
    // too small.
    if (placed.factor == 1.0 && image_.size() == picture_size_)
    {
        // At 100 % one photograph pixel on one screen pixel, not enlarged to the points.
        QImage own_pixels = image_;
        // Set on a copy, so that image_ itself keeps its ratio.
        own_pixels.setDevicePixelRatio(devicePixelRatio());
        painter.drawImage(drawn_.topLeft(), own_pixels);
    }
    else
    {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(drawn_, image_);
    }
    // Stores the factor of a stretched picture as well, so the next zoom step starts from what is
    // on the screen.
    set_factor(placed.factor);
}

void TBigPictureForm::set_factor(double factor)
{
    // Written before the comparison, because the record may belong to another file although the
    // factor is the same.
    info().zoom_factor = factor;
    // Leaving the label alone when nothing changed keeps a painting from causing further ones.
    if (factor == shown_factor_)
        return;
    shown_factor_ = factor;
    size_label_->setText(QString::number(std::lround(factor * 100)) + QLatin1Char('%'));
    size_label_->adjustSize();
}

// Works out which bars are needed and how far they reach, but does not choose a position; callers
// follow it with scroll_to when maximized. In other window states it clears ranges and position
// and hides the bars.
void TBigPictureForm::compute_scroll_ranges()
{
    if (!isMaximized() || image_.isNull())
    {
        ranges_ = {};
        scroll_ = {};
        horizontal_bar_->hide();
        vertical_bar_->hide();
        return;
    }
    TPictureDisplayInfoClass& shown = info();
    if (shown.zoom_factor < 0)
        shown.zoom_factor = big_picture::fit_factor(size(), picture_points());
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    ranges_ =
        big_picture::scroll_ranges(size(), picture_points(), shown.zoom_factor, {extent, extent});
    // The bars are shown or hidden before client_size is called, because it subtracts the visible
    // ones.
    horizontal_bar_->setVisible(ranges_.horizontal_needed);
    vertical_bar_->setVisible(ranges_.vertical_needed);
    const QSize client = client_size();
    horizontal_bar_->setGeometry(0, height() - extent, client.width(), extent);
    vertical_bar_->setGeometry(width() - extent, 0, extent, client.height());
    // A new range can change a bar's value. Unblocked, that would call scroll_to in the middle of
    // the update and store a half-finished position in the display record.
    const QSignalBlocker block_horizontal(horizontal_bar_);
    const QSignalBlocker block_vertical(vertical_bar_);
    // The furthest position is the range less the visible part: 1500 with 1000 visible gives 500.
    // It never falls below 0, which the clamping in scroll_to relies on.
    horizontal_bar_->setRange(0, std::max(0, ranges_.horizontal - client.width()));
    horizontal_bar_->setPageStep(client.width());
    vertical_bar_->setRange(0, std::max(0, ranges_.vertical - client.height()));
    vertical_bar_->setPageStep(client.height());
}

void TBigPictureForm::update_scroll_ranges()
{
    compute_scroll_ranges();
    if (!isMaximized())
        return;
    const TPictureDisplayInfoClass& shown = info();
    // Returns to where the file was last scrolled to, or centres it when no position is recorded.
    scroll_to(shown.has_position() ? QPoint(shown.scroll_x, shown.scroll_y)
                                   : big_picture::centred_position(ranges_, client_size()));
}

// Keys, bars, zooming and picture changes all set the position through here. With a maximum of
// 500, a request for 620 ends at 500 and one for -20 at 0. Only a maximized window records the
// result for the file.
void TBigPictureForm::scroll_to(QPoint position)
{
    const QPoint limited(std::clamp(position.x(), 0, horizontal_bar_->maximum()),
                         std::clamp(position.y(), 0, vertical_bar_->maximum()));
    scroll_ = limited;
    if (isMaximized())
    {
        TPictureDisplayInfoClass& shown = info();
        shown.scroll_x = limited.x();
        shown.scroll_y = limited.y();
    }
    // The bars follow the position here; their signals would lead straight back into this method.
    const QSignalBlocker block_horizontal(horizontal_bar_);
    const QSignalBlocker block_vertical(vertical_bar_);
    horizontal_bar_->setValue(limited.x());
    vertical_bar_->setValue(limited.y());
    update();
}

void TBigPictureForm::scroll_by(int dx, int dy)
{
    // A normal window shows the picture stretched to its size, so there is nothing to scroll.
    if (isMaximized())
        scroll_to(scroll_ + QPoint(dx, dy));
}

// A step above 1 enlarges, one below 1 shrinks. When maximized, the point at the centre of the
// view is taken as a ratio before the change and turned back into a position afterwards, so the
// zoom stays centred on it.
void TBigPictureForm::zoom(double step)
{
    if (image_.isNull())
        return;
    double old_factor = zoom_factor();
    if (old_factor <= 0)
        old_factor = big_picture::fit_factor(client_size(), picture_points());
    const double new_factor = big_picture::zoomed_factor(old_factor, step);
    if (!isMaximized())
    {
        // Both the adjusted factor and the plain product are handed over, because the adjusted one
        // may leave the window at its old size.
        zoom_normal_window(new_factor, old_factor * step, step > 1);
        return;
    }
    QSize client = client_size();
    const double ratio_x =
        big_picture::view_centre_ratio(scroll_.x(), ranges_.horizontal, client.width());
    const double ratio_y =
        big_picture::view_centre_ratio(scroll_.y(), ranges_.vertical, client.height());
    // The order matters: the ranges follow from the factor, and the client size from the bars
    // those ranges need.
    info().zoom_factor = new_factor;
    compute_scroll_ranges();
    client = client_size();
    scroll_to({big_picture::position_for_ratio(ratio_x, ranges_.horizontal, client.width()),
               big_picture::position_for_ratio(ratio_y, ranges_.vertical, client.height())});
    show_overlay(false);
    repaint();
    show_overlay(true);
}

// Zooms by giving the window the size of the zoomed picture, within the minimum client size and
// the extent of all screens. factor is tried first, unsnapped only if the first changes nothing.
void TBigPictureForm::zoom_normal_window(double factor, double unsnapped, bool enlarging)
{
    const QScreen* shown_on = screen();
    if (!shown_on)
        return;
    const QRect desktop = shown_on->geometry();
    // A window that already covers the screen cannot grow further, so enlarging goes on in the
    // maximized state.
    if (enlarging && width() >= desktop.width() && height() >= desktop.height())
    {
        showMaximized();
        return;
    }
    // The space the title bar and borders add: an outer size of 816 by 639 around a client area of
    // 800 by 600 gives 16 by 39.
    const QSize frame = frameGeometry().size() - size();
    const QSize maximum = shown_on->virtualSize() + frame;
    auto spans = [&](double zoomed)
    {
        return std::pair{
            big_picture::zoomed_window_axis(
                frameGeometry().x(), width(),
                static_cast<int>(std::lround(picture_points().width() * zoomed)), frame.width(),
                min_normal_client_width, maximum.width(), desktop.width()),
            big_picture::zoomed_window_axis(
                frameGeometry().y(), height(),
                static_cast<int>(std::lround(picture_points().height() * zoomed)), frame.height(),
                min_normal_client_height, maximum.height(), desktop.height())};
    };
    auto [across, down] = spans(factor);
    // A stretched picture measures a little above its snapping point (it is drawn one pixel
    // beyond the window), so a snap can lead back to the same window: then zoom on unsnapped.
    if (across.size == width() && down.size == height())
    {
        factor = unsnapped;
        std::tie(across, down) = spans(factor);
    }
    // This factor counts if the window ends up exactly as large as the screen; otherwise
    // paintEvent replaces it with the factor of the stretched picture.
    info().zoom_factor = factor;
    resize(across.size, down.size);
    move(across.start, down.start);
    update();
}

void TBigPictureForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    window_resized();
}

void TBigPictureForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Maximizing can bring both a resize and a state change. was_maximized_ makes the work done on
    // entering or leaving that state happen once, whichever comes first.
    if (event->type() == QEvent::WindowStateChange)
        window_resized();
}

void TBigPictureForm::window_resized()
{
    close_panels();
    if (isMaximized())
    {
        // On entering the maximized state all records are reset, so every picture starts afresh.
        // Later resizes while maximized keep them.
        if (!was_maximized_)
            for (auto& [file, shown] : display_infos_)
                shown = TPictureDisplayInfoClass{};
        was_maximized_ = true;
        update_scroll_ranges();
    }
    else if (!isMinimized())
    {
        // Reached only when the window is not minimized. Minimizing leaves ranges, records and
        // was_maximized_ alone, so a maximized window comes back with its zoom.
        compute_scroll_ranges();
        if (was_maximized_)
        {
            // Cleared before resize, which can run this method again through resizeEvent; with the
            // flag still set, that call would start the same restoring once more.
            was_maximized_ = false;
            resize(normal_size());
            // Comes after the resize, because the position is worked out from the new frame.
            if (const QScreen* shown_on = screen())
                move(big_picture::position_in_work_area(frameGeometry(),
                                                        shown_on->availableGeometry()));
        }
    }
    lay_out_overlay();
    update();
}

void TBigPictureForm::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const QSize client = client_size();
    const int key = event->key();
    // Only repeats count as holding; a single press scrolls with the controls left in place.
    if (is_arrow(key) && event->isAutoRepeat() && isMaximized())
    {
        // Held arrows scroll the picture without the controls in the way.
        overlay_held_ = true;
        show_overlay(false);
    }
    if (key == Qt::Key_Escape)
    {
        // With a panel open, the first Escape closes the panel and the next one the window.
        if (panels_ && (panels_->information_visible() || panels_->photographer_visible()))
            panels_->close_all();
        else
            close();
    }
    else if (key == Qt::Key_PageUp)
        control ? scroll_by(-client.width(), 0) : scroll_by(0, -client.height());
    else if (key == Qt::Key_PageDown)
        control ? scroll_by(client.width(), 0) : scroll_by(0, client.height());
    else if (key == Qt::Key_Up)
        scroll_by(0, -vertical_bar_->singleStep());
    else if (key == Qt::Key_Down)
        scroll_by(0, vertical_bar_->singleStep());
    else if ((key == Qt::Key_Left || key == Qt::Key_Right) && shift)
    {
        const TButton direction = key == Qt::Key_Left ? TButton::previous : TButton::next;
        // The key obeys the button's visibility. In a maximized window a held Shift+arrow
        // therefore steps only once, since the first repeat hides the buttons.
        if (button_shown(direction))
            step_picture(direction);
    }
    else if (key == Qt::Key_Left)
        scroll_by(-horizontal_bar_->singleStep(), 0);
    else if (key == Qt::Key_Right)
        scroll_by(horizontal_bar_->singleStep(), 0);
    else if (control && key == Qt::Key_C)
        open_photographer();
    else if (control && key == Qt::Key_I)
        open_information();
    else if (control && key == Qt::Key_B)
        choose_colour();
    else if (control && key == Qt::Key_M)
    {
        // The map opens only from the information panel, so the key has no effect while that is
        // closed.
        if (panels_ && panels_->information_visible())
            panels_->open_locality_map();
    }
    else if (key == Qt::Key_Plus || event->text() == QLatin1String("+"))
        enlarge();
    else if (key == Qt::Key_Minus || event->text() == QLatin1String("-"))
        shrink();
    else
        QWidget::keyPressEvent(event);
}

void TBigPictureForm::keyReleaseEvent(QKeyEvent* event)
{
    // Key repetition can also deliver release events; only the real release of the arrow brings
    // the controls back.
    if (is_arrow(event->key()) && !event->isAutoRepeat() && overlay_held_)
    {
        overlay_held_ = false;
        show_overlay(true);
    }
    QWidget::keyReleaseEvent(event);
}

void TBigPictureForm::mousePressEvent(QMouseEvent* event)
{
    close_panels();
    QWidget::mousePressEvent(event);
}

void TBigPictureForm::choose_colour()
{
    if (!colour_chooser_)
        return;
    if (const std::optional<QColor> chosen = colour_chooser_(*this, shared_.background))
    {
        // Every window with the same shared state uses the new colour at its next painting, though
        // only this one is redrawn now. Nothing is saved until BP_write_shared is called.
        shared_.background = *chosen;
        update();
    }
}

void TBigPictureForm::open_information()
{
    if (!picture_ || !button_shown(TButton::information) || !panels_ ||
        panels_->information_visible())
        return;
    // Closes the photographer panel, as only one of the two is open at a time.
    close_panels();
    const std::string name =
        opening_.name_callback && species_
            ? opening_.name_callback(*species_, picture_->subspecies_data.get(),
                                     opening_.name_settings)
            : std::string();
    const QSize client = client_size();
    panels_->show_information(*this, *picture_, name,
                              QPoint(client.width(), client.height()) - information_anchor);
}

void TBigPictureForm::open_photographer()
{
    // The same conditions as for the information panel, and a photographer must be known, since it
    // is dereferenced below.
    if (!picture_ || !picture_->photographer || !button_shown(TButton::photographer) || !panels_ ||
        panels_->photographer_visible())
        return;
    close_panels();
    const QSize client = client_size();
    panels_->show_photographer(*this, *picture_->photographer,
                               QPoint(client.width(), client.height()) - photographer_anchor);
}

bool TBigPictureForm::panels_showing() const
{
    return panels_ && (panels_->information_visible() || panels_->photographer_visible());
}

void TBigPictureForm::close_panels()
{
    if (panels_)
        panels_->close_all();
}

void TBigPictureForm::show_maximized_on(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Placing the window on the wanted screen first makes it maximize there. Without a given
    // screen the primary one is used.
    if (screen)
        setGeometry(screen->availableGeometry());
    showMaximized();
}

// Returns null when the picture cannot be opened, and the unfinished window is then destroyed. On
// success the window deletes itself when closed, or goes with its owner, so the caller must not
// delete it or rely on the pointer after that. The shared state has to live as long as the window.
TBigPictureForm* open_big_picture(TBigPictureShared& shared, const TBigPictureOpening& opening,
                                  int current_month, QWidget* owner)
{
    BP_show_colour_warning_if_due(shared, current_month);
    auto form = std::make_unique<TBigPictureForm>(shared, owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (!form->init_big_picture(opening))
        return nullptr;
    form->show_maximized_on(owner ? owner->screen() : nullptr);
    // Ownership is given up only after the window has been loaded and shown; from here on
    // WA_DeleteOnClose takes care of it.
    return form.release();
}

} // namespace velmora
