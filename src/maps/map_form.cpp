// The bitmap readers come before Qt, whose "emit" they use as a name.
// clang-format off
#include "pictures/bitmap_files.h"
#include "pictures/bitmap_resources.h"
#include "pictures/dib_drawing.h"
// clang-format on
#include "maps/map_form.h"

#include "core/edition.h"
#include "core/gui/accessible_names.h"
#include "core/gui/legible_colours.h"
#include "core/gui/list_fonts.h"
#include "core/gui/text_renderer.h"
#include "core/gui/window_sizes.h"
#include "core/media_files.h"
#include "core/text_section.h"
#include "data/collection.h"
#include "data/media_paths.h"
#include "maps/map_composition.h"
#include "maps/site_descriptions.h"
#include "pictures/fine_pictures.h"
#include "pictures/jpeg_pictures.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace velmora
{

namespace
{

// Lines of the labels.
enum TMapText
{
    // Each value is the number of a line in the text section that label() reads, so the enum and
    // the section must keep the same order; a line inserted there would shift the labels after it.
    distribution_label = 1,
    description_label = 2,
    locality_label = 3,
    remark_label = 4,
    region_label = 5,
    department_label = 6,
    province_label = 7,
    country_label = 8,
    coordinates_label = 9,
    site_description_before = 14,
    site_description_link = 15,
};

// The countries whose regions have their own name, and those whose regions are states.
constexpr std::array<std::string_view, 2> department_countries = {"Colvaria", "Marnovia"};
constexpr std::array<std::string_view, 4> state_countries = {"Brazora", "Mexara", "Venora",
                                                             "Ostrania"};
// A drawing shown in its own size larger than this is no distribution map.
constexpr int largest_drawing_side = 8192;
// Gap in pixels between the OK button and the right edge of the view, and also from the top unless
// the edition puts the button at the bottom.
constexpr int ok_button_room = 10;
constexpr int tick_length = 4;
// Both sides of the main map must be larger than this for paint_ticks to draw; a map exactly 280
// wide gets no ticks.
constexpr int map_ticks_from = 280;

template <std::size_t n>
bool is_one_of(const std::string& text, const std::array<std::string_view, n>& names)
{
    return std::find(names.begin(), names.end(), text) != names.end();
}

// Removes every '#' in the line, not just a last one, so a label cannot show that character
// itself.
std::string label(int line)
{
    std::string text = TTextSection(MAP_texts_section).line(line);
    // A '#' keeps the label's trailing space in the text file.
    text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
    return text;
}

// The cast to unsigned char matters because the texts are Windows-1252: a letter above 0x7F would
// be negative in a signed char, and std::toupper is undefined for such values.
std::string capitalised(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Accepts null, which counts as no map, so show_map can pass on its species unchecked.
bool species_has_map(const Tspecies* species)
{
    return species && (species->has_country_map || species->distribution_map_count > 0);
}

// The map's picture at the scale (pixels to a pixel of the map); nullopt when the program has
// none.
std::optional<QImage> map_picture(const TMapRecord& map, int scale)
{
    if (!map.has_picture())
        return std::nullopt;
    // The finer picture is a resource of its own under the same name with a suffix, so scale 1 and
    // larger scales load different resources.
    std::string name(map.resource_name);
    if (scale > 1)
        name += MAP_fine_suffix;
    const std::optional<QImage> loaded =
        map.is_jpeg ? jpeg_from_resource(name) : bitmap_from_resource(name);
    if (scale == 1)
        return loaded;
    // The map's size in its own pixels and the scale go along with the loaded picture; a null
    // result becomes nullopt, which picture_at takes as a reason to give up the whole finer
    // picture.
    const QImage fine = PIC_fine_picture(loaded, QSize(map.width, map.height), scale);
    return fine.isNull() ? std::nullopt : std::optional<QImage>(fine);
}

// A distribution drawing of the species (number n); empty when it is missing or damaged,
// which the loader has told the user.
TMemoryBlock load_distribution_drawing(const Tspecies& species, int n)
{
    const std::string relative = distribution_map_relative_path(species, n);
    const TLookup lookup = find_media_file(relative);
    TMemoryBlock block;
    // A refused path is reported and left at once. A file that was simply not found goes on with
    // its expected path, so that load_dib_file fails on it and names the place.
    if (lookup.status == TLookupStatus::refused)
    {
        GLB_message("The collection names the distribution map \"" + relative +
                        "\", which lies outside the collection's folders.",
                    mb::icon_stop);
        return block;
    }
    const std::string file = lookup.found() ? lookup.path : GLB_media_path(relative);
    // Any failure leaves the block empty, so callers need to test only empty(), whatever went
    // wrong.
    if (load_dib_file(file, true, block) != bitmap_load::ok)
        block.clear();
    TDibLayout layout;
    // The layout is filled by this check, so the size test in the next branch may read it only
    // because the check has just succeeded. A side of exactly 8192 still passes.
    if (!block.empty() && check_packed_dib(packed_dib_of_block(block), layout) != TDibCheck::valid)
    {
        GLB_message("File \"" + file + "\" is damaged, can not show the distribution map.",
                    mb::icon_stop);
        block.clear();
    }
    else if (!block.empty() && (layout.width > largest_drawing_side ||
                                layout.rows > static_cast<std::size_t>(largest_drawing_side)))
    {
        GLB_message("File \"" + file + "\" is " + std::to_string(layout.width) + " by " +
                        std::to_string(layout.rows) +
                        " pixels, larger than any distribution map; the map is shown without it.",
                    mb::icon_stop);
        block.clear();
    }
    return block;
}

// A QRect made from two points includes both corners: x_min 10 and x_max 19 give a width of 10,
// not 9.
QRect map_area(const TMapRecord& map)
{
    return QRect(QPoint(map.x_min, map.y_min), QPoint(map.x_max, map.y_max));
}

} // namespace

// The form keeps a reference to the fonts, which must outlive it. The button and the scroll bars
// are its children, so Qt deletes them with it.
TMapForm::TMapForm(QWidget* owner, const TListFonts& fonts)
    : TFormWithUnderlinedItems(owner, Qt::Window | Qt::WindowStaysOnTopHint), fonts_(fonts),
      ok_button_(new QPushButton(QStringLiteral("OK"), this)),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this))
{
    ok_button_->setDefault(true);
    GLB_set_accessible_name(*vertical_, accessible_text::scroll_map_vertically);
    GLB_set_accessible_name(*horizontal_, accessible_text::scroll_map_horizontally);
    connect(ok_button_, &QPushButton::clicked, this, &QWidget::close);
    vertical_->hide();
    horizontal_->hide();
    // The scroll bars move nothing themselves: a change only asks for a repaint, and paintEvent
    // reads their values again through scroll_offset().
    connect(vertical_, &QScrollBar::valueChanged, this, [this] { update(); });
    connect(horizontal_, &QScrollBar::valueChanged, this, [this] { update(); });
    scroll_timer_.setSingleShot(true);
    scroll_timer_.setInterval(scroll_delay_ms);
    // Jumps to the end of the content, where the text block lies, when the window is too low to
    // show everything.
    connect(&scroll_timer_, &QTimer::timeout, this,
            [this] { vertical_->setValue(vertical_->maximum()); });
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
}

TMapForm::~TMapForm() = default;

// Keeps the two pointers, not copies: later clicks, keys and layouts read through them, so both
// records must live as long as the window uses them. The steps build on each other: the maps are
// chosen first, the locality's pixels are worked out on those maps, the picture is drawn with the
// pixels, and the window is sized from the picture.
void TMapForm::show_map(Tspecies* species, Tlocality* locality, bool release_on_close,
                        const std::string& caption)
{
    species_ = species;
    // A locality at the zero location is treated as none at all: it gets no marker, no text lines
    // and no place in the title.
    locality_ = locality && !locality->is_zero_location() ? locality : nullptr;
    release_on_close_ = release_on_close;
    setAttribute(Qt::WA_DeleteOnClose, release_on_close);
    has_species_map_ = species_has_map(species);

    TMapQuestion question;
    question.edition = GLB_edition().number;
    if (locality_)
    {
        question.country = locality_->country;
        question.latitude = decimal_degrees(locality_->first_coordinate.value);
        question.longitude = decimal_degrees(locality_->second_coordinate.value);
    }
    // The species' maps are counted from 1, so entry 1 is the first. Its map pointer may be null,
    // and then the question goes without a map number.
    if (species && species->distribution_map_count > 0 && species->distribution_maps[1].map)
        question.map_number = species->distribution_maps[1].map->number;
    maps_ = choose_maps(question);

    // The form can be filled more than once, so pixels left from an earlier locality must go
    // before the tests below, which may skip setting them.
    locality_pixel_ = {};
    inset_pixel_ = {};
    if (locality_ && locality_->has_position())
    {
        locality_pixel_ = locality_pixel_on_main(maps_, question.longitude, question.latitude);
        if (maps_.inset_row)
            inset_pixel_ = locality_pixel_on_inset(maps_, question.longitude, question.latitude);
    }
    compose_picture();

    const std::string title = caption_text(caption);
    if (!title.empty())
        setWindowTitle(QString::fromStdString(cp1252_to_utf8(title)));
    lay_out_window();
}

// With the caption "Range" and a locality "Lake", the title is "Range, Lake"; without a species
// map it is "Lake" alone. When both are missing it is empty and show_map leaves the window title
// as it was.
std::string TMapForm::caption_text(const std::string& caption) const
{
    std::string title = has_species_map_ ? caption : std::string();
    if (locality_)
        title += (title.empty() ? "" : ", ") + locality_->name;
    return title;
}

void TMapForm::compose_picture()
{
    // The drawings are read from disk once and used for both scales, so a missing or damaged file
    // is reported to the user once, not twice.
    const TMapLayers layers = load_layers();
    picture_ = picture_at(layers, 1);
    // A species' own drawing has no finer picture: it is shown enlarged.
    fine_picture_ = layers.own_drawing.isNull() ? picture_at(layers, MAP_fine_scale) : QImage();
}

TMapForm::TMapLayers TMapForm::load_layers() const
{
    TMapLayers layers;
    // A mask is laid over the built-in maps, while any other drawing takes their place. This one
    // flag decides which of the two ways the picture is made.
    const bool mask_drawing = has_species_map_ && species_->distribution_map_count > 0 &&
                              species_->distribution_maps[1].is_mask;
    const int edition = GLB_edition().number;
    // Editions 111 and 112 leave out the overview, except under a mask drawing, which may be laid
    // over the overview as well.
    layers.with_overview = mask_drawing || (edition != 111 && edition != 112);
    if (mask_drawing)
        load_distribution(layers);
    else if (has_species_map_)
    {
        // This is also reached when the species has only a country map and a count of 0; drawing 1
        // is asked for then too. If loading fails, own_drawing stays null and picture_at falls
        // back to the built-in maps.
        const TMemoryBlock block = load_distribution_drawing(*species_, 1);
        if (!block.empty())
            layers.own_drawing =
                dib_to_image(packed_dib_of_block(block)).convertToFormat(QImage::Format_RGB32);
    }
    return layers;
}

void TMapForm::load_distribution(TMapLayers& layers) const
{
    const auto frame_rect = [](const TMapRecord& map, const Tmap_data& frame)
    {
        return distribution_rect(map, frame.west_longitude, frame.north_latitude,
                                 frame.east_longitude, frame.south_latitude);
    };
    // The blocks stay in the layers beside the drawings made from them, because picture_at uses
    // the drawings again for each scale.
    std::vector<TMemoryBlock>& blocks = layers.blocks;
    const TDistributionMapRef& main = species_->distribution_maps[1];
    // The block is pushed even when empty, so blocks.back() is valid in all the tests below.
    blocks.push_back(load_distribution_drawing(*species_, 1));
    if (!blocks.back().empty() && main.map)
        layers.drawings.push_back({packed_dib_of_block(blocks.back()), main.is_mask,
                                   frame_rect(maps_.main, *main.map), map_area(maps_.main)});
    QRect overview_target;
    if (maps_.inset_row)
    {
        // The overview takes the second drawing if there is one, otherwise the first: a count of 1
        // gives 1, and counts of 2 or 5 give 2.
        const int last = std::clamp(species_->distribution_map_count, 1, 2);
        const TDistributionMapRef& reference =
            species_->distribution_maps[static_cast<std::size_t>(last)];
        // With a single drawing nothing more is loaded, and blocks.back() is still the main map's
        // block, placed a second time with the overview's own rectangle.
        if (last != 1)
            blocks.push_back(load_distribution_drawing(*species_, last));
        if (!blocks.back().empty() && reference.map)
        {
            overview_target = frame_rect(maps_.inset, *reference.map);
            layers.drawings.push_back({packed_dib_of_block(blocks.back()), reference.is_mask,
                                       overview_target, map_area(maps_.inset)});
        }
    }
    layers.distribution = true;
    const QSize size(maps_.picture_width, maps_.picture_height);
    // A null target means that no drawing was placed on the overview. The test is made once here,
    // so the normal and the finer picture either both get the marker or both lack it.
    if (!overview_target.isNull() &&
        range_too_small_to_see(distribution_layer(size, layers.drawings), maps_.main.width + 10))
        layers.overview_marker = overview_target.center();
}

// Draws in layers from the bottom up: maps or own drawing, distribution, range marker, locality
// markers, legend. A later step covers an earlier one, so the order decides what stays visible.
QImage TMapForm::picture_at(const TMapLayers& layers, int scale) const
{
    QImage picture = layers.own_drawing;
    if (picture.isNull())
    {
        const std::optional<QImage> main = map_picture(maps_.main, scale);
        const bool with_overview = layers.with_overview && maps_.inset_row;
        const std::optional<QImage> overview =
            with_overview ? map_picture(maps_.inset, scale) : std::nullopt;
        // A finer picture is made only of finer maps.
        if (scale > 1 && (!main || (with_overview && maps_.inset.has_picture() && !overview)))
            return {};
        picture = compose_map_pictures(maps_, main.value_or(QImage()), overview, scale);
    }
    if (layers.distribution)
    {
        const QSize size(maps_.picture_width, maps_.picture_height);
        merge_distribution(picture, distribution_layer(size, layers.drawings, scale));
        if (layers.overview_marker)
            draw_marker(picture, *layers.overview_marker, Qt::black, false);
    }
    if (locality_ && locality_->has_position())
    {
        const QColor red(255, 0, 0);
        if (locality_pixel_.inside)
            draw_marker(picture, QPoint(locality_pixel_.x, locality_pixel_.y), red, true);
        if (maps_.inset_row && inset_pixel_.inside)
            draw_marker(picture, QPoint(inset_pixel_.x, inset_pixel_.y), red, true);
    }
    // Comes last so that the white patches and the words also cover whatever the steps above drew
    // in the legend.
    draw_legend_cover(picture);
    return picture;
}

void TMapForm::draw_legend_cover(QImage& picture) const
{
    const int edition = GLB_edition().number;
    if (edition != 111 && edition != 112)
        return;
    // The reference is the baseline start of the legend's locality entry, in map pixels. For
    // edition 111 the patch below begins at (511 - 36, 349 - 16) = (475, 333) and is 85 by 22
    // pixels.
    const QPoint reference = edition == 111 ? QPoint(511, 349) : QPoint(640, 26);
    QPainter painter(&picture);
    // The legend's locality entry means nothing without a locality.
    if (!locality_)
        painter.fillRect(QRect(reference - QPoint(36, 16), QSize(85, 22)), Qt::white);
    if (GLB_edition().spanish)
        write_spanish_legend(painter, reference);
}

// The legend pictures are in English; a Spanish program writes its own words over them.
void TMapForm::write_spanish_legend(QPainter& painter, QPoint reference) const
{
    // Uses the program's list font, not fonts_, which the owner may have chosen differently for
    // this window.
    const TListFont& font = GLB_list_fonts().list_font();
    painter.setFont(font.font);
    painter.setPen(Qt::black);
    const auto write = [&painter](QPoint baseline, const char* cp1252)
    { painter.drawText(baseline, QString::fromStdString(cp1252_to_utf8(cp1252))); };
    if (locality_)
        write(reference, "Localidad");
    // A hex escape runs on as long as hex digits follow. \xF1 ends here because 'o' is none; a
    // letter from a to f straight after it would be taken into the number.
    write(reference + QPoint(0, 25), "Todo el a\xF1o");
    write(reference + QPoint(0, 53), "Migr. (N)       ");
    write(reference + QPoint(0, 81), "Migr. (S)       ");
    if (GLB_edition().number != 112)
        return;
    // These positions are fixed points of edition 112's picture, not offsets from the reference,
    // so they do not move with it.
    painter.fillRect(QRect(545, 40, 35, 40), Qt::white);
    write(QPoint(506, 101), "R\xEDo     ");
    write(QPoint(506, 113), "R\xEDo + frontera  ");
}

QSize TMapForm::picture_area() const
{
    const TMapRecord& main = maps_.main;
    return {main.left_margin + picture_.width() + main.right_margin,
            main.top_margin + picture_.height() + main.bottom_margin +
                (separator_ ? separator_room : 0)};
}

// The separator's room is counted in picture_area() but does not lie above the text: the first
// line starts right under the picture's bottom margin, and line_top() adds the room again where
// the separator stands.
int TMapForm::text_top() const
{
    return picture_area().height() - (separator_ ? separator_room : 0);
}

QSize TMapForm::content_size() const
{
    int lines = 0;
    for (const TTextLine& line : text_lines_)
        lines += line.line_count;
    // Half a line is left free below the text: 3 lines of 16 pixels take 48 + 8 = 56. Without text
    // no room is added.
    const int text_height = lines > 0 ? lines * fonts_.text_height() + fonts_.text_height() / 2 : 0;
    return {picture_area().width(), picture_area().height() + text_height};
}

// Sets text_lines_, distribution_lines_ and separator_ together; line_top(), collect_links() and
// the painting rely on the three agreeing. The text is wrapped to the width given here, and a
// later resize does not wrap it again.
void TMapForm::build_text_block(int width)
{
    text_lines_.clear();
    const QFont& normal = fonts_.list_font().font;
    const QFont& bold = fonts_.font(TFontStyle::bold, 0, TFontColour::standard).font;
    const int left = maps_.main.left_margin;
    const auto add = [&](const std::string& label_text, const std::string& text, bool is_bold)
    {
        TTextLine line;
        line.label = label_text;
        line.bold = is_bold;
        const QFont& font = is_bold ? bold : normal;
        const int label_width = marked_up_line_width(label_text, font);
        // The label stands beside the text, so its width is taken off: 500 wide with margins of 10
        // and a label of 80 leaves 500 - 20 - 80 = 400. At least 40 remain, so a long label cannot
        // make the width zero or negative.
        const TWrappedText wrapped =
            wrap_marked_up_text(text, std::max(40, width - 2 * left - label_width), font);
        line.text = wrapped.text;
        line.line_count = wrapped.line_count;
        text_lines_.push_back(line);
    };
    const bool has_distribution_text = species_ && !species_->distribution_text.empty();
    if (has_distribution_text)
        add(label(distribution_label) + " ", species_->distribution_text, true);
    // Either 0 or 1. It is also the index of the locality line, which is added next, and
    // collect_links() finds the line by it.
    distribution_lines_ = static_cast<int>(text_lines_.size());
    separator_ = has_distribution_text && locality_;
    if (!locality_)
        return;
    // The words between the underline marks become the link that collect_links() picks out of the
    // layout. A locality without a site description gets its bare name.
    std::string name = locality_->name;
    if (!locality_->site_description.empty())
        name += "   (" + label(site_description_before) + " " + markup::underline +
                label(site_description_link) + markup::underline + ")";
    add(label(locality_label), name, false);
    if (!locality_->short_description.empty())
        add(label(description_label), locality_->short_description, false);
    if (!locality_->remark.empty())
        add(label(remark_label), locality_->remark, false);
    const bool shows_country = locality_->shows_country && !locality_->country.empty();
    if (!locality_->region.empty() || shows_country)
    {
        std::string region_text;
        if (!locality_->region.empty())
        {
            // The text file has no label for states, so its region label serves to tell the
            // language: "Region" gives the English word, anything else the Spanish one.
            if (is_one_of(locality_->country, state_countries))
                region_text = label(region_label) == "Region" ? "State" : "Estado";
            else if (is_one_of(locality_->country, department_countries))
                region_text = label(department_label);
            else
                region_text = label(GLB_edition().number == 106 ? province_label : region_label);
        }
        if (shows_country)
            region_text += (region_text.empty() ? "" : ", ") + label(country_label);
        std::string value = locality_->region;
        if (shows_country)
            value += (value.empty() ? "" : ", ") + locality_->country;
        // Labels and values are joined in the same order, as in "Region, country: North, Brazora"
        // patterns. Capitals are set after joining, because the country label comes first when
        // there is no region.
        add(capitalised(region_text) + ": ", value, false);
    }
    if (locality_->has_position())
        add(label(coordinates_label), coordinates_text(*locality_), false);
}

std::vector<std::string> TMapForm::text_block() const
{
    std::vector<std::string> lines;
    for (const TTextLine& line : text_lines_)
        lines.push_back(line.label + line.text);
    return lines;
}

void TMapForm::lay_out_window()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect full = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect work = screen ? screen->availableGeometry() : full;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The width is fixed before the text is built, since the wrapping, and through it the height,
    // depends on it.
    const int width = std::min(picture_area().width(), full.width() - 2 * frame);
    // The separator's room depends on the text block, the text block on the width.
    separator_ = species_ && !species_->distribution_text.empty() && locality_;
    build_text_block(width);
    const QSize content = content_size();
    const QSize size =
        GLB_kept_window_size(*this, {width, std::min(content.height(), full.height() - 2 * frame)});
    const int height = size.height();
    resize(size);
    move(work.center() - QPoint(size.width() / 2, height / 2));
    // With 1000 pixels of work area, a window of 950 or more is maximized.
    if (height >= work.height() * 95 / 100)
        setWindowState(windowState() | Qt::WindowMaximized);
    place_scroll_bars();
    collect_links();
    // The window is not shown yet, so isVisible() would be false for its children; isHidden()
    // tells whether place_scroll_bars() wants the bar. The short delay lets the window appear
    // before it scrolls down.
    if (!vertical_->isHidden() && !text_lines_.empty())
        scroll_timer_.start();
}

// Each bar takes room from the other direction, so one can make the other necessary. In a 500 by
// 500 window with bars of 16, content of 510 by 490 needs the horizontal bar; that leaves a height
// of 484, less than 490, so the vertical one is needed too.
void TMapForm::place_scroll_bars()
{
    const QSize content = content_size();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool need_vertical = content.height() > height();
    const bool need_horizontal =
        content.width() > width() - (need_vertical ? extent : 0) && width() > 0;
    need_vertical = need_vertical || (need_horizontal && content.height() > height() - extent);
    const int view_width = width() - (need_vertical ? extent : 0);
    const int view_height = height() - (need_horizontal ? extent : 0);
    vertical_->setVisible(need_vertical);
    horizontal_->setVisible(need_horizontal);
    vertical_->setGeometry(width() - extent, 0, extent, view_height);
    horizontal_->setGeometry(0, height() - extent, view_width, extent);
    // At the greatest value the end of the content meets the bottom of the view: content of 900 in
    // a view of 600 scrolls up to 300.
    vertical_->setRange(0, std::max(0, content.height() - view_height));
    vertical_->setPageStep(std::max(1, view_height));
    vertical_->setSingleStep(fonts_.text_height());
    horizontal_->setRange(0, std::max(0, content.width() - view_width));
    horizontal_->setPageStep(std::max(1, view_width));
    horizontal_->setSingleStep(fonts_.text_height());
    const QSize button = ok_button_->sizeHint();
    // Edition 112 has the button at the bottom: in a window 600 high, a button of 24 starts at 600
    // - 36 = 564.
    const int button_y =
        GLB_edition().number == 112 ? height() - button.height() * 3 / 2 : ok_button_room;
    ok_button_->setGeometry(view_width - ok_button_room - button.width(), button_y, button.width(),
                            button.height());
}

// In a maximized window the picture is centred, so 1200 pixels with a picture of 800 give x = 200.
// The text block does not follow; it keeps the left margin.
QPoint TMapForm::map_origin() const
{
    const TMapRecord& main = maps_.main;
    const int x =
        (windowState() & Qt::WindowMaximized) ? (width() - picture_.width()) / 2 : main.left_margin;
    return {x, main.top_margin};
}

// A hidden bar counts as 0, whatever value it still holds. This offset turns window points into
// content points and must match the shift in paintEvent.
QPoint TMapForm::scroll_offset() const
{
    return {!horizontal_->isHidden() ? horizontal_->value() : 0,
            !vertical_->isHidden() ? vertical_->value() : 0};
}

int TMapForm::vertical_scroll_position() const
{
    return scroll_offset().y();
}

// The bars are placed by hand and not by a layout, so their need, range and position are worked
// out anew at each size.
void TMapForm::resizeEvent(QResizeEvent* event)
{
    TFormWithUnderlinedItems::resizeEvent(event);
    place_scroll_bars();
}

void TMapForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPoint scroll = scroll_offset();
    const QPoint origin = map_origin();
    // From here on everything is drawn in content coordinates, the same ones that line_top() and
    // the links use.
    painter.translate(-scroll);
    PIC_draw_picture(painter, QRect(origin, picture_.size()), picture_, fine_picture_);
    paint_ticks(painter, origin);
    paint_over_map(painter);
    paint_text_block(painter, scroll);
}

// Runs before the text block is painted, so the texts lie over anything an override draws there.
void TMapForm::paint_over_map(QPainter&) {}

// Marks the locality's column above and below the map and its row at the left, outside the
// picture. With a top origin of 10 the upper tick runs from 6 to 9; with an origin of 2 it is cut
// to 0 to 1, and at 0 there is no room for it.
void TMapForm::paint_ticks(QPainter& painter, QPoint origin) const
{
    const TMapRecord& main = maps_.main;
    if (!locality_pixel_.inside || main.width <= map_ticks_from || main.height <= map_ticks_from)
        return;
    painter.setPen(QPen(Qt::red, 1));
    const int x = origin.x() + locality_pixel_.x;
    const int y = origin.y() + locality_pixel_.y;
    if (origin.y() > 0)
        painter.drawLine(x, std::max(0, origin.y() - tick_length), x, origin.y() - 1);
    painter.drawLine(x, origin.y() + main.y_max + 2, x, origin.y() + main.y_max + tick_length);
    if (origin.x() > 0)
        painter.drawLine(std::max(0, origin.x() - tick_length), y, origin.x() - 1, y);
}

int TMapForm::line_top(std::size_t index) const
{
    int y = text_top();
    for (std::size_t i = 0; i < index; ++i)
        y += text_lines_[i].line_count * fonts_.text_height();
    // The separator's room is added once, for the lines after the distribution text. With a text
    // top of 300, lines of 16 and two distribution rows, the locality line starts at 300 + 32 + 7
    // = 339.
    return y + (separator_ && static_cast<int>(index) >= distribution_lines_ ? separator_room : 0);
}

void TMapForm::collect_links()
{
    const std::size_t index = static_cast<std::size_t>(distribution_lines_);
    const TListFont& normal = fonts_.list_font();
    if (!locality_ || index >= text_lines_.size())
    {
        // Clears links left from an earlier locality, which would otherwise still answer to the
        // mouse.
        set_underlined_items({}, normal.height);
        return;
    }
    const TTextLine& line = text_lines_[index];
    const int line_height = fonts_.text_height();
    const int y = line_top(index);
    const int left = maps_.main.left_margin + marked_up_line_width(line.label, normal.font);
    // The starting point, line height and font must be the same as for the text in
    // paint_text_block(), or the link's area would not lie over its drawn words.
    const TTextLayout layout =
        layout_marked_up_text(line.text, QPoint(left, y + line.line_count * line_height),
                              line_height, normal.font, normal.colour);
    locality_line_bottom_ = y + line.line_count * line_height + line_height / 2;
    set_underlined_items(layout.links, normal.height);
}

void TMapForm::paint_text_block(QPainter& painter, QPoint scroll)
{
    const int line_height = fonts_.text_height();
    const int left = maps_.main.left_margin;
    const TListFont& normal = fonts_.list_font();
    const TListFont& bold = fonts_.font(TFontStyle::bold, 0, TFontColour::standard);
    TTextPaintOptions transparent;
    transparent.transparent = true;
    transparent.window_colour = GLB_background_of(*this);
    if (separator_)
    {
        // Puts the line in the middle of its room: if the locality line starts at 339, then y =
        // 339 - 3 - 1 = 335, between the 332 where the distribution text ends and 339.
        const int y =
            line_top(static_cast<std::size_t>(distribution_lines_)) - separator_room / 2 - 1;
        painter.setPen(QPen(Qt::black, 1));
        // The painter is shifted left by the scrolling, so the line must reach that much further
        // to meet the window's right edge.
        painter.drawLine(0, y, width() + scroll.x(), y);
    }
    for (std::size_t i = 0; i < text_lines_.size(); ++i)
    {
        const TTextLine& line = text_lines_[i];
        const TListFont& font = line.bold ? bold : normal;
        const int y = line_top(i);
        const int label_width = marked_up_line_width(line.label, font.font);
        // The label is placed by the bottom of the first row, the text by the bottom of its last
        // one, so a label stays beside the first row of a wrapped text.
        draw_marked_up_text(painter, QPoint(left, y + line_height), line_height, line.label,
                            font.font, GLB_text_colour_of(*this), transparent);
        draw_marked_up_text(painter, QPoint(left + label_width, y + line.line_count * line_height),
                            line_height, line.text, font.font, GLB_text_colour_of(*this),
                            transparent);
    }
}

// Takes content coordinates. The tests here come before the base class's search, so there is no
// link without a site description or below the locality line.
bool TMapForm::is_on_link(int x, int y) const
{
    if (!locality_ || locality_->site_description.empty() || y > locality_line_bottom_)
        return false;
    return TFormWithUnderlinedItems::is_on_link(x, y);
}

void TMapForm::mousePressEvent(QMouseEvent* event)
{
    // The links are kept in content coordinates, so the scrolling is added to the window point
    // first.
    const QPoint at = event->position().toPoint() + scroll_offset();
    if (locality_ && is_on_link(at.x(), at.y()))
        show_site_description(this, *locality_);
    event->accept();
}

void TMapForm::wheelEvent(QWheelEvent* event)
{
    // A wheel notch is 120 units and moves three text lines: -120 gives -1, which raises the value
    // by three steps. The scroll bar keeps the value within its range.
    if (!vertical_->isHidden())
        vertical_->setValue(vertical_->value() -
                            event->angleDelta().y() / 120 * vertical_->singleStep() * 3);
    event->accept();
}

void TMapForm::keyPressEvent(QKeyEvent* event)
{
    const bool scrolls = !vertical_->isHidden();
    switch (event->key())
    {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // A page is ten text lines whatever the window's height. The key is used up even when
        // there is nothing to scroll, so the base class does not see it.
        if (scrolls)
            vertical_->setValue(vertical_->value() + (event->key() == Qt::Key_PageUp ? -10 : 10) *
                                                         vertical_->singleStep());
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (scrolls)
            vertical_->setValue(vertical_->value() +
                                (event->key() == Qt::Key_Up ? -1 : 1) * vertical_->singleStep());
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!horizontal_->isHidden())
            horizontal_->setValue(horizontal_->value() + (event->key() == Qt::Key_Left ? -1 : 1) *
                                                             horizontal_->singleStep());
        return;
    case Qt::Key_H:
        // Ctrl+H does the same as a click on the link. A plain H, or a locality without a site
        // description, goes on to the base class.
        if ((event->modifiers() & Qt::ControlModifier) && locality_ &&
            !locality_->site_description.empty())
        {
            show_site_description(this, *locality_);
            return;
        }
        break;
    default:
        break;
    }
    TFormWithUnderlinedItems::keyPressEvent(event);
}

void TMapForm::closeEvent(QCloseEvent* event)
{
    // A jump still waiting must not scroll the window after it has closed.
    scroll_timer_.stop();
    // lay_out_window() can set the maximized state but does not clear it, so without this a form
    // used again would open maximized even for a small map.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
    TFormWithUnderlinedItems::closeEvent(event);
}

} // namespace velmora
