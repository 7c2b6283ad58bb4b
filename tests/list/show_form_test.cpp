// The species list view on small demo collections: clicks on fold icons and indicators, links
// that react only on their underline, the hand cursor, the keys (Enter and Space, the keypad's
// plus and minus, moving the current line with the beep at either end, Ctrl+Home and Ctrl+End,
// Ctrl+P and Ctrl+M), the mouse wheel, the painted rows with the highlight and the underlines,
// the sound bars placed on their lines, find, and the list bitmaps.

#include "core/gui/legible_colours.h"
#include "list/list_bitmaps.h"
#include "list/show_form.h"
#include "list/show_renderer.h"
#include "platform/gui/qt_text.h"
#include "support/demo_environment.h"
#include "support/device_pixels.h"
#include "support/high_contrast_palettes.h"
#include "support/pixel_counts.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace velmora
{
namespace
{

using test::count_pixels;
using test::TDemoEnvironment;

// Fills in just the edition and the number of families; the other options keep the defaults of
// TDemoOptions. The fixtures here use the default edition, 112, for lists that start with
// families, and RegionViewTest passes 101 to get a list divided into regions.
demo::TDemoOptions small_collection(int families, int edition = 112)
{
    demo::TDemoOptions options;
    options.edition = edition;
    options.families = families;
    return options;
}

// Sound bars that remember where the view put them and which one has the focus.
class TRecordedSoundBars final : public TListSoundBarHost
{
  public:
    // One fixed width for whichever bar is asked about, so the places recorded below do not depend
    // on the length of a recording.
    static constexpr int width = 120;
    int bar_width(const TSoundBarRecord&) const override { return width; }
    TSoundBarTimeLine bar_time_line(const TSoundBarRecord&) const override
    {
        return {SHST_sound_bar_height + 2, width - SHST_sound_bar_height - 2};
    }
    // The position arrives in client coordinates and is stored in list coordinates, so scrolling
    // between two paints does not change the recorded value. A later paint overwrites the entry of
    // the same id, and nothing removes the entry of a bar that has been folded away: compare by
    // known ids, not by the size of the map.
    void place_bar(TShowForm& view, TSoundBarRecord& record, int, QPoint position) override
    {
        placed[record.id] = view.to_list(position);
    }
    void set_bar_focus(TSoundBarRecord& record, bool focused) override
    {
        focus[record.id] = focused;
    }

    std::map<TSoundBarId, QPoint> placed; // list coordinates
    std::map<TSoundBarId, bool> focus;
};

// Dark means a mean channel value below 128. The grey of the fold boxes' frames, 128 on each
// channel, sums to exactly 384 and does not count, while their black sign does; the painting tests
// rely on that to tell a sign from an empty box.
bool is_dark(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 128;
}

// The top byte, the alpha, is masked off on both sides before the comparison. The match is exact,
// so the blended pixels at the edge of a letter count as neither the text's colour nor the
// background's.
bool is_colour(QRgb pixel, const QColor& colour)
{
    return (pixel & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF);
}

// A list view on a demo collection, shown offscreen, whose actions and beeps are recorded.
class ShowFormTest : public ::testing::Test
{
  protected:
    // Beeps and actions are connected before the list is filled, so anything the view reports from
    // then on is recorded. The window check is an EXPECT because the ASSERT macros return from the
    // function and cannot be used in a constructor.
    explicit ShowFormTest(int families = 3, QSize size = QSize(700, 500), int edition = 112)
        : environment_(small_collection(families, edition))
    {
        view_ = std::make_unique<TShowForm>(data(), nullptr, fonts_);
        view_->set_beep([this] { ++beeps_; });
        view_->set_actions(recording_actions());
        view_->resize(size);
        view_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        settings_ = std::make_unique<SHST_TShowStringsData>(data(), SHST_window_section(1));
        view_->fill_from_settings(*settings_, std::string());
    }

    // Instead of opening a window, an action appends one line of text to opened_. Tests compare
    // the whole vector, which checks the kind, the target, the order and the absence of further
    // actions at once. A map call with a locality gives "map <species> at <locality>", one without
    // it gives "map <species>".
    TShowFormActions recording_actions()
    {
        TShowFormActions actions;
        actions.pictures = [this](TShowForm&, Tspecies& species, Tsubspecies*)
        { opened_.push_back("pictures " + species.scientific_name); };
        actions.distribution_map = [this](TShowForm&, Tspecies& species, Tlocality* locality)
        {
            opened_.push_back("map " + species.scientific_name +
                              (locality ? " at " + locality->name : std::string()));
        };
        actions.person = [this](TShowForm&, Tperson& person, QPoint)
        { opened_.push_back("person " + person.name); };
        actions.threat_explanation =
            [this](TShowForm&, QPoint, const std::array<std::string, 3>& categories)
        { opened_.push_back("threat " + categories[0]); };
        actions.audio_cd_info = [this](TShowForm&, TaudioCD& cd, QPoint)
        { opened_.push_back("audio CD " + cd.title); };
        // Both numbers go into the text as they come: Ctrl with the keypad's plus is expected as
        // "volume 1 1", Ctrl+PageDown as "volume -1 5".
        actions.change_volume = [this](int direction, int step_kind) {
            opened_.push_back("volume " + std::to_string(direction) + " " +
                              std::to_string(step_kind));
        };
        return actions;
    }

    Tdata& data() { return environment_.data(); }
    TShowForm& view() { return *view_; }
    TShowStrings& list() { return view_->engine(); }
    // Made anew for each call around the view's own engine, so it follows the current fold state.
    // The fixture's tests take only geometry from it (icon rectangles, text runs, links), which is
    // why the fixed white does no harm in the tests that switch palettes.
    TListPaintContext context() { return {list(), GLB_list_bitmaps(), Qt::white, -1, nullptr, {}}; }

    // Searches from the given line, itself included, and returns -1 when nothing matches. A
    // negative start counts as 0. The predicate runs only on lines of the wanted type, which
    // nth_line needs for its counting. Unfolding and folding shift the lines below an entry, so an
    // index found earlier has to be looked up again if something above it changed.
    int find_line(int type, const std::function<bool(const Tshow_string_data&)>& wanted,
                  int from = 0)
    {
        for (int i = std::max(from, 0); i < list().line_count(); ++i)
            if (list().line(i).type == type && wanted(list().line(i)))
                return i;
        return -1;
    }
    // n counts from 1. The predicate is called once per line of the type and counts through the
    // reference to seen: for n = 2 the first such line makes seen 1 and is refused, the second
    // makes it 2 and is returned. With fewer than n lines of the type the result is -1.
    int nth_line(int type, int n)
    {
        int seen = 0;
        return find_line(type, [&](const Tshow_string_data&) { return ++seen == n; });
    }
    // Compares addresses, so the species has to be the collection's own object, not a copy. The
    // result is -1 when the list holds no header line for it at the moment.
    int species_header(const Tspecies& species)
    {
        return find_line(line_type::species_header,
                         [&](const Tshow_string_data& line) { return line.species == &species; });
    }
    int family_header(const Tfamily& family)
    {
        return find_line(line_type::family_header,
                         [&](const Tshow_string_data& line) { return line.family == &family; });
    }
    // The first species the list shows in an unfolded family.
    const Tspecies& first_species_of(int family_header)
    {
        const int header = find_line(
            line_type::species_header, [](const Tshow_string_data&) { return true; },
            family_header);
        EXPECT_EQ(list().family_header_of(header), family_header);
        return *list().line(header).species;
    }
    // The first line of the type in the entry of a header (up to the next region, family or
    // species); -1 when none.
    int row_line(int header, int type)
    {
        for (int i = header + 1; i < list().line_count(); ++i)
        {
            const int t = list().line(i).type;
            if (t == type)
                return i;
            if (t == line_type::region_fold || t == line_type::family_fold ||
                t == line_type::species_fold)
                break;
        }
        return -1;
    }

    // A negative from_left means the middle of the icon, otherwise the distance in pixels from its
    // left edge. The result is in client coordinates and holds only for the present scroll
    // position, so take it after scrolling and right before the click.
    QPoint icon_point(int line, int from_left = -1)
    {
        const QRect icon = SHST_icon_rect(context(), view().line_place(line));
        EXPECT_FALSE(icon.isEmpty()) << "line " << line << " shows no icon";
        const int x = from_left < 0 ? icon.center().x() : icon.left() + from_left;
        return view().to_client(QPoint(x, icon.center().y()));
    }
    // Mouse events go to the viewport, the child widget that shows the content of a scroll area;
    // keys, in press, go to the view itself.
    void click(QPoint client)
    {
        QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, client);
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view_.get(), static_cast<Qt::Key>(key), modifiers);
    }
    // Makes the entry of a header current and unfolds it with the keypad's plus.
    void open(int header)
    {
        view().set_current_line(list().selectable_line(header));
        press(Qt::Key_Plus, Qt::KeypadModifier);
        ASSERT_TRUE(list().line(header - 1).unfolded()) << "header " << header;
    }
    // Grabbing renders the widget, so this also runs a paint pass, and the sound bar tests call it
    // just for that: painting is what places the bars. The picture shows the visible part only; a
    // rectangle from line_place must be moved up by the scroll position unless the view stands at
    // the top.
    QImage paint() { return view().grab().toImage(); }

    // The showcase species of the demo: pictures and recordings, a vulnerable status, a text
    // crediting a person.
    Tspecies& showcase() { return *data().all_species().front(); }

    // Declared first, so it is built before the settings and the view that use its data, and
    // destroyed after them.
    TDemoEnvironment environment_;
    TListFonts fonts_{15};
    std::unique_ptr<SHST_TShowStringsData> settings_;
    std::vector<std::string> opened_;
    int beeps_ = 0;
    // Declared last and so destroyed first: its callbacks write to beeps_ and opened_, and it
    // works with the data and fonts above, which must still exist while it goes.
    std::unique_ptr<TShowForm> view_;
};

// --- Clicks.

// In the usual colours and in a light-on-dark high-contrast palette the list takes the palette's
// background, and every text of it stands out from that by at least 4.5 to 1.
TEST_F(ShowFormTest, TheListTakesThePalettesBackgroundAndItsTextsStayReadableOnIt)
{
    open(nth_line(line_type::family_header, 1));
    // The palette belongs to the whole application and would leak into later tests, so it is put
    // back at the end. Use EXPECT rather than ASSERT in the loop: an early return would skip the
    // restoring line.
    const QPalette usual = QApplication::palette();
    for (const auto& [base, text] : {std::pair{QColor(Qt::white), QColor(Qt::black)},
                                     std::pair{QColor(Qt::black), QColor(Qt::white)}})
    {
        SCOPED_TRACE(base.name().toStdString());
        QPalette palette = usual;
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        QApplication::setPalette(palette);
        const QImage shown = view().viewport()->grab().toImage();
        // Two pixels in from the bottom right corner no text is expected, so the pixel there shows
        // the bare background.
        EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), base);
        // Counts the runs really measured. Without the check after the loop the test would pass
        // even if each line were skipped.
        int runs = 0;
        for (int i = 0; i < list().line_count(); ++i)
        {
            if (i == list().current_line())
                continue; // on the highlight's own colour
            for (const TTextRun& run : SHST_line_text_layout(context(), view().line_place(i)).runs)
            {
                // A blank run has no ink to measure, and QRect::contains is true only for a cell
                // lying wholly in the picture; a cell cut off at the edge could miss its darkest
                // part. Cells are in list coordinates and the picture in client coordinates, which
                // agree while the view stands at the top.
                if (run.text.trimmed().isEmpty() || !shown.rect().contains(run.cell()))
                    continue;
                ++runs;
                EXPECT_GE(test::strongest_contrast(shown, run.cell(), base, GLB_contrast_ratio),
                          GLB_least_text_contrast)
                    << run.text.toStdString();
            }
        }
        EXPECT_GT(runs, 5);
    }
    QApplication::setPalette(usual);
}

// In a dark-on-light and a light-on-dark palette the list's icons (the fold boxes, the map and
// media marks) stand out from the list's background by at least 3 to 1.
TEST_F(ShowFormTest, InHighContrastPalettesTheIconsStandOutFromTheListsBackground)
{
    open(nth_line(line_type::family_header, 1));
    for (const test::THighContrastPalette& colours : test::high_contrast_palettes())
    {
        SCOPED_TRACE(colours.name);
        const test::TPaletteInUse palette(colours);
        const QImage shown = view().viewport()->grab().toImage();
        int icons = 0;
        for (int i = 0; i < list().line_count(); ++i)
        {
            const QRect icon = SHST_icon_rect(context(), view().line_place(i));
            // Lines without an icon give an empty rectangle. An icon partly outside the picture is
            // left out too, since its missing part could hold the contrast looked for; the count
            // below makes sure that enough icons remain.
            if (icon.isEmpty() || !shown.rect().contains(icon))
                continue;
            ++icons;
            EXPECT_GE(test::strongest_contrast(shown, icon, colours.background, GLB_contrast_ratio),
                      GLB_least_mark_contrast)
                << "icon " << SHST_icon_number(list().line(i)) << " on line " << i;
        }
        EXPECT_GT(icons, 5);
    }
}

TEST_F(ShowFormTest, ClickOnAFoldIconUnfoldsAndASecondClickFoldsWithTheLinesBelowMoving)
{
    const int family_fold = nth_line(line_type::family_fold, 1);
    const Tfamily* second_family = list().line(nth_line(line_type::family_header, 2)).family;
    // Looked up again on each call, by the family's address: unfolding the first family inserts
    // lines before this header, so its index changes along with its y.
    const auto second_family_y = [&]
    {
        return list().line_y(find_line(line_type::family_header, [&](const Tshow_string_data& l)
                                       { return l.family == second_family; }));
    };
    const int folded_y = second_family_y();

    click(icon_point(family_fold));
    EXPECT_TRUE(list().line(family_fold).unfolded());
    // The header must move by more than the height of one folded row, so a single inserted row
    // would not satisfy this.
    EXPECT_GT(second_family_y(), folded_y + list().fold_height());
    EXPECT_EQ(list().current_line(), list().selectable_line(family_fold + 1));
    // The largest scroll position plus the height of the viewport is the end of what can be
    // scrolled into view. It has to lie beyond the second family, or the scroll range was not
    // adapted to the longer list.
    EXPECT_GT(view().verticalScrollBar()->maximum() + view().viewport()->height(),
              second_family_y());

    click(icon_point(family_fold));
    EXPECT_FALSE(list().line(family_fold).unfolded());
    EXPECT_EQ(second_family_y(), folded_y);
    EXPECT_EQ(beeps_, 0);
    EXPECT_TRUE(opened_.empty());
}

// A view tall enough to show a family with two unfolded species.
class TallViewTest : public ShowFormTest
{
  protected:
    // 1600 pixels high, because icons are clicked and bars painted with two species open in one
    // family; what lies outside the view could not be reached by a click.
    TallViewTest() : ShowFormTest(3, QSize(700, 1600)) {}
};

TEST_F(TallViewTest, UnfoldingASpeciesByItsIconMovesTheSoundBarsBelowIt)
{
    TRecordedSoundBars bars;
    view().set_sound_bar_host(&bars);
    open(nth_line(line_type::family_header, 1));
    // The first two species of the family with recordings: the lower one is unfolded first.
    std::vector<const Tspecies*> recorded;
    // Collects in list order, so recorded[0] stands above recorded[1]. The flag is one bit of the
    // indicator's data, and the line of a species with pictures but no recordings is passed over.
    for (int i = 0; i < list().line_count() && recorded.size() < 2; ++i)
        if (list().line(i).type == line_type::media_indicator &&
            (list().line(i).data & SHST_has_recordings_flag) != 0)
            recorded.push_back(list().line(i).species);
    ASSERT_EQ(recorded.size(), 2u);
    // Opening the lower species first puts its bars below the fold that is clicked later; they are
    // the ones that have to move.
    open(species_header(*recorded[1]));
    paint();
    ASSERT_FALSE(bars.placed.empty());
    // A copy, since the next paint overwrites the places in bars.placed.
    const std::map<TSoundBarId, QPoint> before = bars.placed;
    for (const auto& [id, at] : before)
    {
        // The id is copied into a capture of its own because C++17 does not let a lambda capture a
        // structured binding by name.
        const int line = find_line(line_type::sound_bar, [id = id](const Tshow_string_data& l)
                                   { return l.sound_bar->id == id; });
        EXPECT_EQ(at, view().line_place(line).content) << "bar " << id;
    }

    const int fold = species_header(*recorded[0]) - 1;
    const int height_before = list().total_height();
    view().scroll_to(0);
    click(icon_point(fold));
    ASSERT_TRUE(list().line(fold).unfolded());
    // The growth of the whole list is the distance by which the bars below must move. If the
    // height goes from 1000 to 1140, a bar recorded at y 700 has to be found at 840, with its x
    // unchanged.
    const int added = list().total_height() - height_before;
    EXPECT_GT(added, 0);
    paint();
    for (const auto& [id, at] : before)
        EXPECT_EQ(bars.placed.at(id), at + QPoint(0, added)) << "bar " << id;
    // The new bars stand beside their recording numbers.
    const int first_bar = find_line(
        line_type::sound_bar, [](const Tshow_string_data&) { return true; }, fold);
    EXPECT_EQ(bars.placed.at(list().line(first_bar).sound_bar->id).y(),
              view().line_place(first_bar - 1).content.y());

    // Folding must undo the shift exactly. Only the bars in before are compared, as the map still
    // holds the places of the bars just folded away.
    view().scroll_to(0);
    click(icon_point(fold));
    EXPECT_FALSE(list().line(fold).unfolded());
    EXPECT_EQ(list().total_height(), height_before);
    paint();
    for (const auto& [id, at] : before)
        EXPECT_EQ(bars.placed.at(id), at) << "bar " << id;
}

TEST_F(ShowFormTest, TheIndicatorsLeftHalfOpensThePicturesItsRightHalfUnfoldsTheSpecies)
{
    open(nth_line(line_type::family_header, 1));
    const int header = species_header(showcase());
    const int indicator = row_line(header, line_type::media_indicator);
    // Icon 8 is the indicator that combines pictures and recordings. The two halves are told apart
    // only on this one, so the test makes sure the showcase species has it.
    ASSERT_EQ(SHST_icon_number(list().line(indicator)), 8);

    click(icon_point(indicator, 3));
    EXPECT_EQ(opened_, std::vector<std::string>{"pictures " + showcase().scientific_name});
    EXPECT_FALSE(list().line(header - 1).unfolded());

    // Cleared so that the next check shows what the second click alone did: it must unfold the
    // species and open nothing.
    opened_.clear();
    const QRect icon = SHST_icon_rect(context(), view().line_place(indicator));
    // Near the right end: in an icon 30 pixels wide this is x = left + 27, while the last column
    // is left + 29.
    click(icon_point(indicator, icon.width() - 3));
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(list().line(header - 1).unfolded());
    EXPECT_EQ(list().current_line(), list().selectable_line(header));
}

TEST_F(ShowFormTest, DetailsIconUnfoldsTheRecordingsDetailsAndSelectsItsQualityLetter)
{
    open(nth_line(line_type::family_header, 1));
    open(species_header(showcase()));
    // The showcase is the only species opened, so the first details fold in the list belongs to
    // one of its recordings. The index stays good after the click, because the new lines come
    // after it.
    const int details =
        find_line(line_type::details_fold, [](const Tshow_string_data&) { return true; });
    ASSERT_GE(details, 0);
    click(icon_point(details));
    EXPECT_TRUE(list().line(details).unfolded());
    // The line after the details fold is the recording's quality letter; it becomes current, not
    // the fold line, which carries just the icon.
    EXPECT_EQ(list().current_line(), details + 1);
    EXPECT_EQ(list().line(details + 1).type, line_type::quality_letter);
    EXPECT_GE(
        find_line(
            line_type::recording_facts, [](const Tshow_string_data&) { return true; }, details),
        0);
}

// A click at an offset from the start of a link's underline: only on the underlined words, from
// the underline up to the font's height above it, does the link react.
struct TLinkClick
{
    const char* where;
    int dx; // from the link's left end; from its right end when at_right
    int dy; // from the underline
    bool at_right;
    bool reacts;
};

TEST_F(ShowFormTest, ALinkReactsOnlyOnItsUnderlinedWords)
{
    open(nth_line(line_type::family_header, 1));
    const int header = species_header(showcase());
    open(header);
    const int text = row_line(header, line_type::species_text);
    ASSERT_GE(text, 0);
    const TTextLayout layout = SHST_line_text_layout(context(), view().line_place(text));
    ASSERT_FALSE(layout.links.empty());
    // The credited person is expected as the last link of the line, and the check on its text
    // stops the test if the demo text is ever arranged differently.
    const TLinkRun link = layout.links.back();
    const std::string person = showcase().credited_person->name;
    ASSERT_EQ(link.text, person);
    // Sets the upper limit of the area that reacts. With a height of 15, for example, the click 14
    // pixels above the underline reacts and the one 18 pixels above it does not.
    const int font_height = list().line(text).font->height;

    const TLinkClick clicks[] = {
        {"on the words", 2, -4, false, true},
        {"on the underline", 2, 0, false, true},
        {"at the top of the words", 2, -(font_height - 1), false, true},
        {"above the words", 2, -(font_height + 3), false, false},
        {"below the underline", 2, 3, false, false},
        {"right of the words", 12, -4, true, false},
    };
    for (const TLinkClick& c : clicks)
    {
        SCOPED_TRACE(c.where);
        opened_.clear();
        // Moves the current line away before each click. Otherwise the last check of the loop
        // would hold from the click before, even if this one selected nothing. The click point is
        // worked out afterwards, in case the view scrolled.
        view().set_current_line(list().first_entry());
        const int x = (c.at_right ? link.right : link.left) + c.dx;
        click(view().to_client(QPoint(x, link.underline_y + c.dy)));
        EXPECT_EQ(opened_, c.reacts ? std::vector<std::string>{"person " + person}
                                    : std::vector<std::string>{});
        // Either way the species becomes current.
        EXPECT_EQ(list().current_line(), list().selectable_line(header));
    }
}

TEST_F(ShowFormTest, ThreatStatusAndRecordingPlaceLinksOpenTheirWindows)
{
    open(nth_line(line_type::family_header, 1));
    const int header = species_header(showcase());
    const int threat = row_line(header, line_type::threat_status);
    ASSERT_GE(threat, 0);
    // Copies the link out of the temporary layout, as a reference would dangle after this
    // statement. at(0) throws when the line has no link, which fails the test instead of reading
    // past the end.
    const TLinkRun status = SHST_line_text_layout(context(), view().line_place(threat)).links.at(0);
    click(view().to_client(QPoint(status.left + 2, status.underline_y - 3)));
    ASSERT_EQ(opened_.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // "threat ". The category after it depends on the demo data and is left open.
    EXPECT_EQ(opened_[0].rfind("threat ", 0), 0u) << opened_[0];

    // Recording details: the place opens the species' map at the locality.
    open(header);
    const int details = find_line(
        line_type::details_fold, [](const Tshow_string_data&) { return true; }, header);
    click(icon_point(details));
    const int place = find_line(
        line_type::recording_place, [](const Tshow_string_data&) { return true; }, details);
    ASSERT_GE(place, 0);
    const std::vector<TLinkRun> links =
        SHST_line_text_layout(context(), view().line_place(place)).links;
    ASSERT_FALSE(links.empty());
    opened_.clear();
    const int beeps = beeps_;
    click(view().to_client(QPoint(links[0].left + 2, links[0].underline_y - 3)));
    // The outcome depends on the demo data. A locality with coordinates opens the species' map
    // there; without a locality, or with one at the zero location, the click has nothing to show
    // and must beep once.
    const Tlocality* locality = list().line(place).node->recording->locality;
    if (locality && !locality->is_zero_location())
        EXPECT_EQ(opened_, std::vector<std::string>{"map " + showcase().scientific_name + " at " +
                                                    locality->name});
    else
        EXPECT_EQ(beeps_, beeps + 1);
}

TEST_F(ShowFormTest, TheHandCursorShowsOverIconsAndLinksOnly)
{
    open(nth_line(line_type::family_header, 1));
    const int header = species_header(showcase());
    const int threat = row_line(header, line_type::threat_status);
    const TLinkRun status = SHST_line_text_layout(context(), view().line_place(threat)).links.at(0);
    const TLinePlace name = view().line_place(list().selectable_line(header));
    // The expected shapes alternate between hand and arrow, so each move has to change the cursor.
    // Two hands in a row would let a shape left over from the move before pass; keep the
    // alternation when adding a case.
    const struct
    {
        const char* where;
        QPoint at; // client coordinates
        Qt::CursorShape shape;
    } moves[] = {
        {"fold icon", icon_point(header - 1), Qt::PointingHandCursor},
        {"species name", view().to_client(name.content + QPoint(3, 8)), Qt::ArrowCursor},
        {"threat link", view().to_client(QPoint(status.left + 2, status.underline_y - 3)),
         Qt::PointingHandCursor},
        {"beside the link", view().to_client(QPoint(status.right + 40, status.underline_y - 3)),
         Qt::ArrowCursor},
        {"pictures indicator", icon_point(row_line(header, line_type::media_indicator)),
         Qt::PointingHandCursor},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.where);
        QTest::mouseMove(view().viewport(), move.at);
        EXPECT_EQ(view().viewport()->cursor().shape(), move.shape);
    }
}

// --- Keys.

struct TFoldKey
{
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool folds; // unfolds a folded entry and folds it again
};

TEST_F(ShowFormTest, EnterAndSpaceWithoutModifiersUnfoldAndFoldTheCurrentEntry)
{
    const TFoldKey keys[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Space", Qt::Key_Space, Qt::NoModifier, true},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false},
        {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, false},
    };
    // Folded at the start and after each case, which the last check of the loop confirms, so the
    // cases do not depend on one another.
    const int family_fold = nth_line(line_type::family_fold, 2);
    for (const TFoldKey& k : keys)
    {
        SCOPED_TRACE(k.name);
        view().set_current_line(list().selectable_line(family_fold + 1));
        // The same key is pressed twice. A key that works unfolds and then folds; one that must be
        // ignored leaves the entry folded both times. The keypad's Enter comes with the
        // KeypadModifier, which must not count as a modifier here.
        press(k.key, k.modifiers);
        EXPECT_EQ(list().line(family_fold).unfolded(), k.folds);
        press(k.key, k.modifiers);
        EXPECT_FALSE(list().line(family_fold).unfolded());
    }
}

TEST_F(ShowFormTest, KeypadPlusOnlyUnfoldsAndMinusOnlyFolds)
{
    const int family_fold = nth_line(line_type::family_fold, 1);
    // The steps build on one another, as each starts from the fold state the step before left. The
    // repeated plus and minus show that these keys do not toggle, and the main plus and the Ctrl
    // combinations are tried on a folded entry, where a wrong unfolding would show.
    const struct
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool unfolded_after;
        const char* action; // what else happened
    } steps[] = {
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, true, ""},
        {"keypad plus again", Qt::Key_Plus, Qt::KeypadModifier, true, ""},
        {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, false, ""},
        {"keypad minus again", Qt::Key_Minus, Qt::KeypadModifier, false, ""},
        {"plus of the main keys", Qt::Key_Plus, Qt::NoModifier, false, ""},
        {"Ctrl+keypad plus", Qt::Key_Plus, Qt::KeypadModifier | Qt::ControlModifier, false,
         "volume 1 1"},
        {"Ctrl+keypad minus", Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier, false,
         "volume -1 1"},
    };
    view().set_current_line(list().selectable_line(family_fold + 1));
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        opened_.clear();
        press(step.key, step.modifiers);
        EXPECT_EQ(list().line(family_fold).unfolded(), step.unfolded_after);
        // Looks at the first character of the action text: a step without any text expects opened_
        // to stay empty, the others expect exactly one entry.
        EXPECT_EQ(opened_, *step.action ? std::vector<std::string>{step.action}
                                        : std::vector<std::string>{});
    }
}

TEST_F(ShowFormTest, UpAndDownMoveBetweenEntriesAndBeepAtEitherEnd)
{
    // Connected before the first key, so the texts for the moves below are caught as they are
    // sent. The signal and status_text() must agree.
    QSignalSpy status(&view(), &TShowForm::status_text_changed);
    const int first = list().first_entry();
    ASSERT_EQ(list().current_line(), first);

    press(Qt::Key_Up);
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(list().current_line(), first);

    press(Qt::Key_Down);
    // With the families folded, the entry after the first family is the second family, so one Down
    // gets there.
    const int second_family = nth_line(line_type::family_header, 2);
    EXPECT_EQ(list().current_line(), list().selectable_line(second_family));
    EXPECT_EQ(list().context_family_line(), second_family);
    // An ASSERT, because last() must not be called on an empty spy.
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(),
              QStringLiteral(" ") + to_qstring(list().line(second_family + 1).text));
    EXPECT_EQ(view().status_text(), status.last().at(0).toString());

    // Tab and Shift+Tab are Down and Up.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(list().current_line(), first);
    press(Qt::Key_Tab);
    EXPECT_EQ(list().current_line(), list().selectable_line(second_family));

    press(Qt::Key_End, Qt::ControlModifier);
    const int last = list().last_entry();
    EXPECT_EQ(list().current_line(), last);
    press(Qt::Key_Down);
    EXPECT_EQ(beeps_, 2);
    EXPECT_EQ(list().current_line(), last);
    // Right acts like Down at the end of the list: another beep, and the current line stays. The
    // count goes on from the two beeps before.
    press(Qt::Key_Right);
    EXPECT_EQ(beeps_, 3);
    EXPECT_EQ(list().current_line(), last);
}

TEST_F(ShowFormTest, UpFromASpeciesGoesToItsFamilyAndDownIntoItsRecordings)
{
    const int family = nth_line(line_type::family_header, 1);
    open(family);
    const int header = species_header(showcase());
    open(header);
    view().set_current_line(list().selectable_line(header));

    // An unfolded species with recordings is followed by its first sound bar, then by that
    // recording's quality letter. Both belong to the species, so its header remains the context,
    // and the status text names the family and the species.
    press(Qt::Key_Down);
    const int bar = list().current_line();
    EXPECT_EQ(list().line(bar).type, line_type::sound_bar);
    EXPECT_EQ(list().context_species_line(), header);
    EXPECT_EQ(view().status_text(),
              QStringLiteral(" ") +
                  to_qstring(list().line(family + 1).text + ", " + list().line(header + 1).text));
    press(Qt::Key_Down);
    EXPECT_EQ(list().line(list().current_line()).type, line_type::quality_letter);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(list().current_line(), list().selectable_line(header));
    // Up from the first species goes back to its family's name, leaving the species context.
    const int first_species = nth_line(line_type::species_header, 1);
    view().set_current_line(list().selectable_line(first_species));
    press(Qt::Key_Up);
    EXPECT_EQ(list().current_line(), list().selectable_line(family));
    EXPECT_EQ(list().context_species_line(), -1);
}

class LongListTest : public ShowFormTest
{
  protected:
    // The header is searched for again in each round, since opening family n pushes the later ones
    // down, and is brought 20 pixels below the top before it is opened. At the end the view stands
    // at the top while the current line remains in the fifth family; tests that need another start
    // must set it.
    LongListTest() : ShowFormTest(5, QSize(600, 300))
    {
        for (int n = 1; n <= 5; ++n)
        {
            const int family = nth_line(line_type::family_header, n);
            view().scroll_to(list().line_y(family) - 20);
            open(family);
        }
        view().scroll_to(0);
    }
    // The list's y just below the visible part, in the same coordinates as line_y.
    int bottom() { return view().scroll_position() + view().viewport()->height(); }
};

TEST_F(LongListTest, CtrlHomeAndCtrlEndGoToTheFirstAndLastEntries)
{
    ASSERT_GT(view().verticalScrollBar()->maximum(), 0);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(list().current_line(), list().last_entry());
    EXPECT_EQ(view().scroll_position(), view().verticalScrollBar()->maximum());
    EXPECT_LE(list().line_y(list().current_line()), bottom());

    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list().current_line(), list().first_entry());
    EXPECT_EQ(view().scroll_position(), 0);
    // Without Ctrl the keys do nothing.
    press(Qt::Key_End);
    EXPECT_EQ(list().current_line(), list().first_entry());
    EXPECT_EQ(beeps_, 0);
}

TEST_F(LongListTest, DownScrollsTheCurrentLineIntoViewAndUpBack)
{
    bool scrolled = false;
    // The limit of 40 ends the loop even if a key stops moving the current line; next_entry gives
    // -1 after the last entry.
    for (int i = 0; i < 40 && list().next_entry(list().current_line()) >= 0; ++i)
    {
        const int before = view().scroll_position();
        press(Qt::Key_Down);
        const int y = list().line_y(list().current_line());
        // The line's y may lie up to 10 pixels above the visible part but must lie at least 5
        // above its lower end, so a line that merely touches the bottom edge does not count as in
        // view.
        EXPECT_GE(y, view().scroll_position() - 10);
        EXPECT_LE(y, bottom() - 5);
        scrolled |= view().scroll_position() > before;
    }
    EXPECT_TRUE(scrolled);
    // Going up has to reach the first entry within 40 steps, as the last check demands. A larger
    // collection or more open entries would need a higher limit here.
    for (int i = 0; i < 40 && list().previous_entry(list().current_line()) >= 0; ++i)
    {
        press(Qt::Key_Up);
        const int y = list().line_y(list().current_line());
        EXPECT_GE(y, view().scroll_position() - 10);
        EXPECT_LE(y, bottom() - 5);
    }
    EXPECT_EQ(list().current_line(), list().first_entry());
}

TEST_F(LongListTest, PageKeysScrollByTheViewsHeight)
{
    const int page = view().viewport()->height();
    press(Qt::Key_PageDown);
    // Equal to a whole page only if the list can scroll that far, which the five open families in
    // a low view provide.
    EXPECT_EQ(view().scroll_position(), page);
    press(Qt::Key_PageUp);
    EXPECT_EQ(view().scroll_position(), 0);
    // With Ctrl the same key changes the volume and must leave the scroll position alone.
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(view().scroll_position(), 0);
    EXPECT_EQ(opened_, std::vector<std::string>{"volume -1 5"});
}

TEST_F(LongListTest, TheWheelScrollsThreeLineSteps)
{
    // One notch of a wheel is an angle of 120, negative towards the user. The pixel delta stays
    // empty, so the view has the angle to go by. Two notches down give -240 and 90 pixels, one
    // back leaves 45.
    const auto turn = [this](int notches)
    {
        QWheelEvent wheel(QPointF(50, 50), view().viewport()->mapToGlobal(QPointF(50, 50)),
                          QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view().viewport(), &wheel);
    };
    turn(-2);
    EXPECT_EQ(view().scroll_position(), 2 * 45);
    turn(1);
    EXPECT_EQ(view().scroll_position(), 45);
}

TEST_F(ShowFormTest, TheWheelDoesNothingWhenTheListFitsTheView)
{
    // Makes sure of the precondition: with a scroll range of 0 there is nowhere to go, and the
    // event must have no effect.
    ASSERT_EQ(view().verticalScrollBar()->maximum(), 0);
    QWheelEvent wheel(QPointF(50, 50), view().viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view().viewport(), &wheel);
    EXPECT_EQ(view().scroll_position(), 0);
}

TEST_F(ShowFormTest, CtrlPAndCtrlMActOnSpeciesAndRecordingsAndBeepElsewhere)
{
    const int family = nth_line(line_type::family_header, 1);
    open(family);
    const int header = species_header(showcase());
    // Whether the showcase species has a map is read from its row, not assumed, and the
    // expectations below follow from it.
    const bool has_map = row_line(header, line_type::map_indicator) >= 0;
    const std::string name = showcase().scientific_name;

    view().set_current_line(list().selectable_line(family));
    press(Qt::Key_P, Qt::ControlModifier);
    press(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(beeps_, 2);
    EXPECT_TRUE(opened_.empty());

    view().set_current_line(list().selectable_line(header));
    press(Qt::Key_P, Qt::ControlModifier);
    press(Qt::Key_M, Qt::ControlModifier);
    std::vector<std::string> expected{"pictures " + name};
    if (has_map)
        expected.push_back("map " + name);
    EXPECT_EQ(opened_, expected);
    // Two beeps came from the family. Without a map Ctrl+M beeps a third time on the species and
    // adds nothing to opened_.
    EXPECT_EQ(beeps_, has_map ? 2 : 3);

    // On a recording the map is the one of its locality.
    open(header);
    const int quality = find_line(
        line_type::quality_letter, [](const Tshow_string_data&) { return true; }, header);
    view().set_current_line(quality);
    opened_.clear();
    press(Qt::Key_M, Qt::ControlModifier);
    const Tlocality* locality = list().line(quality).node->recording->locality;
    // The conditional operator binds more loosely than ||, so the whole condition chooses between
    // 1 and 0. A recording without a usable locality falls back to the species' map if there is
    // one; if not, nothing opens. The text is checked only when there is a locality to name.
    ASSERT_EQ(opened_.size(), (locality && !locality->is_zero_location()) || has_map ? 1u : 0u);
    if (locality && !locality->is_zero_location())
    {
        EXPECT_EQ(opened_[0], "map " + name + " at " + locality->name);
    }
}

TEST_F(ShowFormTest, KeysForTheMainWindowAreSignalled)
{
    QSignalSpy find(&view(), &TShowForm::find_requested);
    QSignalSpy find_again(&view(), &TShowForm::find_again_requested);
    QSignalSpy switch_window(&view(), &TShowForm::switch_window_requested);
    press(Qt::Key_F, Qt::ControlModifier);
    press(Qt::Key_F3);
    press(Qt::Key_Tab, Qt::ControlModifier);
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(find.count(), 1);
    EXPECT_EQ(find_again.count(), 1);
    ASSERT_EQ(switch_window.count(), 2);
    // The argument tells the direction: false for Ctrl+Tab, true with Shift. The last check makes
    // sure that Tab with Ctrl was not also taken as Down.
    EXPECT_FALSE(switch_window.at(0).at(0).toBool());
    EXPECT_TRUE(switch_window.at(1).at(0).toBool());
    EXPECT_EQ(list().current_line(), list().first_entry());
}

// --- Painting.

TEST_F(ShowFormTest, RowsArePaintedOnTheirBaselinesWithTheirIcons)
{
    const QImage image = paint();
    const int th = list().text_height();
    const QFontMetrics metrics(fonts_.list_font().font);
    for (int n = 1; n <= 3; ++n)
    {
        SCOPED_TRACE(n);
        const int fold = nth_line(line_type::family_fold, n);
        const QRect icon = SHST_icon_rect(context(), view().line_place(fold));
        // The grey frame of the box is not dark by is_dark, so the pixels counted are those of the
        // black sign.
        EXPECT_GT(count_pixels(image, icon, is_dark), 3) << "no plus sign";
        // The fold line is followed by the header line and then the first name, hence the 2.
        const TLinePlace name = view().line_place(fold + 2);
        // Rebuilds the rectangle of the text from the font: up by the ascent and down by the
        // descent from the baseline. Dark pixels in it show that the name was drawn at that height
        // and not merely somewhere in the row.
        const int baseline = name.content.y() + SHST_baseline_offset;
        const QRect text(name.content.x(), baseline - metrics.ascent(),
                         name.end_x - name.content.x(), metrics.ascent() + metrics.descent());
        EXPECT_GT(count_pixels(image, text, is_dark), 20) << "no name";
        // Nothing is drawn between this row's text and the next row's.
        const QRect gap(0, baseline + metrics.descent() + 1, image.width(),
                        list().fold_height() - th - 2);
        EXPECT_EQ(count_pixels(image, gap, is_dark), 0);
    }
    // Below the last row the view is empty.
    const int last = list().line_count() - 1;
    const int below = view().line_place(last).content.y() + th + 4;
    EXPECT_EQ(count_pixels(image, QRect(0, below, image.width(), image.height() - below),
                           [](QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; }),
              0);
}

TEST_F(ShowFormTest, TheCurrentLineIsHighlightedOnlyWhileTheViewIsActive)
{
    const auto highlight_pixels = [this]
    {
        return count_pixels(paint(), QRect(QPoint(), view().size()),
                            [](QRgb p) { return is_colour(p, GLB_highlight_colour()); });
    };
    view().set_active(false);
    EXPECT_EQ(highlight_pixels(), 0);

    view().set_active(true);
    const TLinePlace current = view().line_place(list().current_line());
    const QImage image = paint();
    // List coordinates serve directly as picture coordinates here, because the few folded rows fit
    // the view and it is not scrolled.
    const QRect row(current.content.x(), current.content.y(), current.end_x - current.content.x(),
                    list().text_height());
    // The text covers part of the highlight, so a third of the area is asked for. A name 90 pixels
    // wide in a row 15 high has 1350 pixels, of which more than 450 must be in the exact highlight
    // colour.
    EXPECT_GT(count_pixels(image, row, [](QRgb p) { return is_colour(p, GLB_highlight_colour()); }),
              row.width() * row.height() / 3);

    press(Qt::Key_Down);
    const TLinePlace next = view().line_place(list().current_line());
    const QImage moved = paint();
    // Moving on must repaint the old row without any highlight left, and the new row with it.
    EXPECT_EQ(count_pixels(moved, row, [](QRgb p) { return is_colour(p, GLB_highlight_colour()); }),
              0);
    EXPECT_GT(count_pixels(moved, QRect(next.content, QSize(next.end_x - next.content.x(), 10)),
                           [](QRgb p) { return is_colour(p, GLB_highlight_colour()); }),
              0);
}

TEST_F(ShowFormTest, LinksAreUnderlinedInTheLinkColourAndSoundBarsHavePlaceholders)
{
    open(nth_line(line_type::family_header, 1));
    const int header = species_header(showcase());
    open(header);
    const QImage image = paint();
    const int threat = row_line(header, line_type::threat_status);
    const TLinkRun status = SHST_line_text_layout(context(), view().line_place(threat)).links.at(0);
    const QRect underline(QPoint(status.left, status.underline_y),
                          QPoint(status.right - 1, status.underline_y));
    const QRect on_screen = underline.translated(0, -view().scroll_position());
    EXPECT_EQ(
        count_pixels(image, on_screen, [](QRgb p) { return is_colour(p, GLB_link_colour()); }),
        on_screen.width());
    // The first sound bar's place is outlined beside its recording number.
    const int bar = find_line(
        line_type::sound_bar, [](const Tshow_string_data&) { return true; }, header);
    const TLinePlace place = view().line_place(bar);
    const QRect bar_rect =
        QRect(place.content, QSize(place.end_x - place.content.x(), SHST_sound_bar_height))
            .translated(0, -view().scroll_position());
    // No sound bar host is set in this test, so the width comes from the recording by
    // SHST_sound_bar_width, and the view draws an outline in the place of the bar.
    EXPECT_EQ(place.end_x - place.content.x(),
              SHST_sound_bar_width(*list().line(bar).sound_bar->node));
    // More coloured pixels than one horizontal line can have, so a single line across would not
    // pass as an outline.
    EXPECT_GT(count_pixels(image, bar_rect, [](QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; }),
              bar_rect.width());
}

TEST_F(LongListTest, APaintPassStartsNearTheAreaToRepaint)
{
    view().scroll_to(view().verticalScrollBar()->maximum() / 2);
    // Lets the repaint caused by scrolling finish first. repaint() then paints at once, within the
    // call, so the paint state read after it is that of this area.
    QCoreApplication::processEvents();
    const QRect area(0, 200, view().viewport()->width(), 40);
    view().viewport()->repaint(area);
    const TPaintState& state = list().paint_state();
    const QRect painted = area.translated(0, view().scroll_position());
    EXPECT_EQ(state.painted_area, painted);
    // The pass starts 150 pixels above the area. With the view scrolled to 600 the area's top is
    // at 800 in the list, and the anchor is the first line reaching 650. The next check keeps the
    // anchor from lying two fold rows or more above that, which would mean painting needlessly
    // many lines.
    EXPECT_EQ(state.anchor_line, list().first_line_reaching(painted.top() - 150));
    EXPECT_GT(list().line_y(state.anchor_line), painted.top() - 150 - 2 * list().fold_height());
}

TEST(ListRenderer, PaintsTheLinesOfAnAreaIntoAnImage)
{
    TDemoEnvironment environment(small_collection(5));
    TListFonts fonts(15);
    TShowStrings list(environment.data(), fonts);
    SHST_TShowStringsData settings(environment.data(), SHST_window_section(1));
    list.build_from_settings(settings);
    const TListPaintContext context{list, GLB_list_bitmaps(), Qt::white, -1, nullptr, {}};

    QImage image(400, 200, QImage::Format_RGB32);
    // A new QImage has undefined content, so it is filled before pixels are counted.
    image.fill(Qt::white);
    // Only the second family's row lies in the area.
    int second = -1;
    for (int i = 0, seen = 0; i < list.line_count() && second < 0; ++i)
        if (list.line(i).type == line_type::family_header && ++seen == 2)
            second = i;
    ASSERT_GT(second, 0);
    const int y = list.line_y(second);
    // From 8 pixels above the second family's row to 18 below its top. With y = 40 the area covers
    // 32 to 57, and bottom() is 57, as QRect counts the last row in.
    const QRect area(0, y - 8, 400, 26);
    {
        QPainter painter(&image);
        // Lines outside the area are placed, and may be painted, during the pass. The clip keeps
        // them out of the picture, which the last check of the test depends on.
        painter.setClipRect(area);
        const TPaintPass pass = SHST_paint_lines(painter, context, area);
        ASSERT_FALSE(pass.places.empty());
        EXPECT_EQ(pass.places.front().line, 0);
        EXPECT_GT(pass.places.back().start.y(), area.bottom() + SHST_paint_margin_below);
    }
    const TLinePlace name = SHST_place_line(context, second + 1);
    EXPECT_EQ(name.content, QPoint(SHST_position_before(context, second + 1).x(), y));
    EXPECT_GT(count_pixels(image, area, is_dark), 20);
    EXPECT_EQ(count_pixels(image, QRect(0, 0, 400, area.top()), is_dark), 0);
}

// A fold box on a screen of 1.5 or 2 device pixels a point is drawn on the device pixels: a grey
// frame equally wide on its four sides and a black sign in its exact middle, in no colour
// between (an enlarged box of points has frame lines one and two pixels wide at 1.5).
TEST(ListRenderer, FoldBoxesAreSharpAndEvenAtEveryPixelRatio)
{
    TDemoEnvironment environment(small_collection(3));
    TListFonts fonts(15);
    TShowStrings list(environment.data(), fonts);
    SHST_TShowStringsData settings(environment.data(), SHST_window_section(1));
    list.build_from_settings(settings);
    const TListPaintContext context{list, GLB_list_bitmaps(), Qt::white, -1, nullptr, {}};
    int fold = -1;
    for (int i = 0; i < list.line_count() && fold < 0; ++i)
        if (list.line(i).type == line_type::family_fold)
            fold = i;
    ASSERT_GE(fold, 0);
    const TLinePlace place = SHST_place_line(context, fold);
    const QRect icon = SHST_icon_rect(context, place);
    // Icon 1 is the plus of a folded entry; a minus has no bar down, so that part is checked only
    // for a plus.
    const bool plus = SHST_icon_number(list.line(fold)) == 1;
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb black = qRgb(0, 0, 0);
    for (const double ratio : test::pixel_ratios)
    {
        SCOPED_TRACE(ratio);
        QImage image = test::device_image(QSize(icon.right() + 10, icon.bottom() + 10), ratio);
        {
            QPainter painter(&image);
            SHST_paint_line(painter, context, place);
        }
        // Turns the icon's points into device pixels with 2 to spare on each side, rounding
        // outwards at the far end. An icon from 10 to 18 at a ratio of 1.5 gives 15 - 2 = 13 and
        // 19 * 1.5 = 28.5, rounded up to 29, plus 2 = 31.
        const QRect device(QPoint(static_cast<int>(icon.left() * ratio) - 2,
                                  static_cast<int>(icon.top() * ratio) - 2),
                           QPoint(static_cast<int>(std::ceil((icon.right() + 1) * ratio)) + 2,
                                  static_cast<int>(std::ceil((icon.bottom() + 1) * ratio)) + 2));
        // Smoothed or scaled drawing would leave shades between grey, black and white, so one
        // pixel of another colour fails the test.
        EXPECT_EQ(count_pixels(image, device,
                               [&](QRgb pixel) {
                                   return pixel != grey && pixel != black &&
                                          pixel != qRgb(255, 255, 255);
                               }),
                  0);
        const QRect box = test::bounds_of(image, device, grey);
        ASSERT_FALSE(box.isEmpty());
        // The expected line width in device pixels: 1 at a ratio of 1, and 2 at both 1.5 and 2,
        // since lround takes 1.5 up to 2.
        const int line = std::max(1, static_cast<int>(std::lround(ratio)));
        // The frame is measured a quarter of the way along its sides. At a corner the run would
        // follow the adjoining side, and in the middle it would point at the sign.
        const int quarter_y = box.top() + box.height() / 4;
        const int quarter_x = box.left() + box.width() / 4;
        EXPECT_EQ(test::run_length(image, {box.left(), quarter_y}, {1, 0}, grey), line);
        EXPECT_EQ(test::run_length(image, {box.right(), quarter_y}, {-1, 0}, grey), line);
        EXPECT_EQ(test::run_length(image, {quarter_x, box.top()}, {0, 1}, grey), line);
        EXPECT_EQ(test::run_length(image, {quarter_x, box.bottom()}, {0, -1}, grey), line);
        const QRect sign = test::bounds_of(image, box, black);
        ASSERT_FALSE(sign.isEmpty());
        // Equal distances on opposite sides put the sign in the exact middle. With a box from 15
        // to 27 and a sign from 19 to 23 there are 4 on either side.
        EXPECT_EQ(sign.left() - box.left(), box.right() - sign.right());
        EXPECT_EQ(sign.top() - box.top(), box.bottom() - sign.bottom());
        // The bar across at the sign's left end, the bar down at its top.
        const QRect across =
            test::bounds_of(image, QRect(sign.left(), box.top(), 1, box.height()), black);
        EXPECT_EQ(across.height(), line);
        if (plus)
        {
            EXPECT_EQ(test::bounds_of(image, QRect(box.left(), sign.top(), box.width(), 1), black)
                          .width(),
                      line);
        }
    }
}

// --- Filling, names, find.

TEST_F(ShowFormTest, FindUnfoldsTheFamilyAndMakesTheSpeciesCurrent)
{
    // The families start folded, so the species has to be brought into the list by find itself;
    // its header can be looked up only afterwards.
    const Tspecies& wanted = *data().all_species()[1];
    ASSERT_TRUE(view().find(wanted.scientific_name, true));
    const int header = species_header(wanted);
    ASSERT_GE(header, 0);
    EXPECT_TRUE(list().line(list().family_header_of(header) - 1).unfolded());
    const int current = list().current_line();
    EXPECT_EQ(list().species_header_of(current), header);
    EXPECT_EQ(list().line(current).text, wanted.scientific_name);
    EXPECT_FALSE(view().find("no such name anywhere", false));
    EXPECT_FALSE(view().find("", true));
}

// Find makes current the line of the name that matched in the entry it found: a species'
// family is unfolded on the way, a family found by its own name stays folded.
TEST_F(ShowFormTest, FindMakesTheLineOfTheNameThatMatchedCurrent)
{
    const int second_family = nth_line(line_type::family_header, 2);
    const Tfamily& family = *list().line(second_family).family;
    // Opened so that first_species_of can find a species in it. The species stays valid in the
    // table of cases although fold_all removes its line.
    open(second_family);
    const Tspecies& species = first_species_of(second_family);
    struct TCase
    {
        const char* what;
        std::string text;
        const Tfamily* family;   // the family found, or
        const Tspecies* species; // the species found
        int current_type;        // the line of the entry that becomes current
    };
    const TCase cases[] = {
        {"a family's scientific name", family.scientific_name, &family, nullptr,
         line_type::family_scientific_name},
        {"a family's common name", family.common_name, &family, nullptr,
         line_type::family_other_name},
        {"a species' scientific name", species.scientific_name, nullptr, &species,
         line_type::species_scientific_name},
        {"a species' common name", species.common_name, nullptr, &species,
         line_type::species_other_name},
        {"a species' other names", "Veilbird", nullptr, &showcase(), line_type::species_note},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts with the families folded. Otherwise a family left open by an earlier
        // case would hide that find had not unfolded it, or make a family found by name look
        // unfolded.
        view().fold_all();
        ASSERT_TRUE(view().find(c.text, true));
        const int header = c.species ? species_header(*c.species) : family_header(*c.family);
        ASSERT_GE(header, 0);
        EXPECT_EQ(list().current_line(), row_line(header, c.current_type));
        EXPECT_EQ(list().line(list().family_header_of(header) - 1).unfolded(),
                  c.species != nullptr);
    }
}

// Find starts at the top, or after the current entry: after a current species, or at the first
// species of a current family. Nothing found leaves the current line as it was.
TEST_F(ShowFormTest, FindStartsAtTheTopOrAfterTheCurrentEntry)
{
    const int family = nth_line(line_type::family_header, 2);
    open(family);
    const Tspecies& species = first_species_of(family);
    const int family_line = list().selectable_line(family);
    const int species_line = list().selectable_line(species_header(species));
    const int species_name = row_line(species_header(species), line_type::species_scientific_name);
    const int family_name = row_line(family, line_type::family_scientific_name);
    const int next_family = nth_line(line_type::family_header, 3);
    // The line numbers and texts are taken once for the whole table. They stay valid because no
    // case folds or unfolds anything: the second family is already open, and a family found by its
    // own name stays folded.
    const std::string& family_text = list().line(family).family->scientific_name;
    struct TCase
    {
        const char* what;
        int current;
        std::string text;
        bool from_top;
        int found; // the line that becomes current; -1: nothing found
    };
    const TCase cases[] = {
        {"the current species from the top", species_line, species.scientific_name, true,
         species_name},
        {"the current species after itself", species_line, species.scientific_name, false, -1},
        {"the next family after a current species", species_line,
         list().line(next_family).family->scientific_name, false,
         row_line(next_family, line_type::family_scientific_name)},
        {"the first species of a current family", family_line, species.scientific_name, false,
         species_name},
        {"the current family after itself", family_line, family_text, false, -1},
        {"the current family from the top", family_line, family_text, true, family_name},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        view().set_current_line(c.current);
        EXPECT_EQ(view().find(c.text, c.from_top), c.found >= 0);
        EXPECT_EQ(list().current_line(), c.found >= 0 ? c.found : c.current);
    }
}

// Find leaves the view where it is when the line found lies in it, at least 10 pixels from
// either edge; otherwise, or when an entry had to be unfolded, the line comes a quarter of the
// view's height below the top.
TEST_F(LongListTest, FindScrollsTheLineFoundIntoViewAQuarterFromTheTop)
{
    const int height = view().viewport()->height();
    struct TCase
    {
        const char* what;
        int family;  // the n-th family of the list
        bool folded; // the family is folded first
        // The view's top for the y of the line to be found (of its family's header when
        // folded).
        int (*top)(int y, int height);
        bool scrolls;
    };
    const TCase cases[] = {
        {"in the middle of the view", 3, false, [](int y, int h) { return y - h / 2; }, false},
        {"10 pixels below the top", 3, false, [](int y, int) { return y - 10; }, false},
        {"9 pixels below the top", 3, false, [](int y, int) { return y - 9; }, true},
        {"10 pixels above the bottom", 3, false, [](int y, int h) { return y - h + 10; }, false},
        {"9 pixels above the bottom", 3, false, [](int y, int h) { return y - h + 9; }, true},
        {"above the view", 3, false, [](int y, int) { return y + 50; }, true},
        {"below the view", 5, false, [](int y, int h) { return y - 2 * h; }, true},
        {"in the view but unfolded", 3, true, [](int y, int h) { return y - h / 2; }, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int family_header = nth_line(line_type::family_header, c.family);
        // Opens the family on the first case that uses it; later cases find it open.
        if (!list().line(family_header - 1).unfolded())
            open(family_header);
        const Tspecies& species = first_species_of(family_header);
        if (c.folded)
        {
            // Brings the family into view, makes it current and folds it with the keypad's minus,
            // which works on the current line.
            view().scroll_to(list().line_y(family_header) - 20);
            view().set_current_line(list().selectable_line(family_header));
            press(Qt::Key_Minus, Qt::KeypadModifier);
            ASSERT_FALSE(list().line(family_header - 1).unfolded());
        }
        // While the family is folded the species has no line to measure, so its family's header
        // stands in for it.
        const int y = c.folded ? list().line_y(family_header)
                               : list().line_y(row_line(species_header(species),
                                                        line_type::species_scientific_name));
        view().scroll_to(c.top(y, height));
        const int top = view().scroll_position();
        // Near the ends of the list the view may not reach the position asked for. The case would
        // then test another distance than its name says, so it stops here.
        ASSERT_EQ(top, c.top(y, height)) << "the view cannot scroll there";

        ASSERT_TRUE(view().find(species.scientific_name, true));
        // Measured after the search, because unfolding the family changes where the lines are.
        const int found_y = list().line_y(list().current_line());
        // A line at 1000 with a quarter height of 75 gives a scroll position of 925. Clamping
        // covers a line too near the top or the end of the list to be placed a quarter down.
        const int scrolled =
            std::clamp(found_y - view().quarter_height(), 0, view().verticalScrollBar()->maximum());
        EXPECT_EQ(view().scroll_position(), c.scrolls ? scrolled : top);
    }
}

// A list of regions.
class RegionViewTest : public ShowFormTest
{
  protected:
    RegionViewTest() : ShowFormTest(9, QSize(700, 500), 101) {}
};

TEST_F(RegionViewTest, FindUnfoldsTheRegionAndTheFamilyOfTheSpecies)
{
    view().fold_all();
    const int second_region = nth_line(line_type::region_header, 2);
    ASSERT_GT(second_region, 0);
    ASSERT_FALSE(list().line(second_region - 1).unfolded());
    // The data of a region header holds the number of its animal group, by which a species of that
    // region can be picked from the collection while the region is still folded.
    const int group = static_cast<int>(list().line(second_region).data);
    const Tspecies* wanted = nullptr;
    for (const auto& species : data().all_species())
        if (species->animal_group() == group && !wanted)
            wanted = species.get();
    ASSERT_NE(wanted, nullptr);

    ASSERT_TRUE(view().find(wanted->scientific_name, true));
    EXPECT_TRUE(list().line(second_region - 1).unfolded());
    const int header = species_header(*wanted);
    ASSERT_GE(header, 0);
    // The second region's header keeps its index, because the region above it stays folded and the
    // new lines come below it.
    EXPECT_EQ(list().region_header_of(header), second_region);
    EXPECT_TRUE(list().line(list().family_header_of(header) - 1).unfolded());
    EXPECT_EQ(list().species_header_of(list().current_line()), header);
    // The other region stays folded.
    EXPECT_FALSE(list().line(nth_line(line_type::region_header, 1) - 1).unfolded());
}

TEST_F(ShowFormTest, ACopyStartsAtTheFirstEntryWithTheSameLines)
{
    // The original gets an open family and a current line other than the first, so the checks can
    // tell what the copy takes over, the unfolded lines, from what it starts afresh, the current
    // line.
    open(nth_line(line_type::family_header, 2));
    TShowForm copy(data(), nullptr, fonts_);
    copy.resize(view().size());
    copy.fill_as_copy(list());
    ASSERT_EQ(copy.engine().line_count(), list().line_count());
    EXPECT_EQ(copy.engine().current_line(), copy.engine().first_entry());
    EXPECT_EQ(copy.status_text(),
              QStringLiteral(" ") + to_qstring(copy.engine().current_entry_display_name()));
    // The copy has lines of its own: folding them must leave the original's unchanged, which shows
    // in the line counts.
    copy.fold_all();
    EXPECT_LT(copy.engine().line_count(), list().line_count());
}

// --- The bitmaps.

TEST(ListBitmaps, EveryBitmapIsThereAndAMissingOneIsFatal)
{
    test::ScriptedMessages messages;
    const TListBitmaps bitmaps;
    // The numbers run from 1 up to and including the count.
    for (int number = 1; number <= SHST_list_bitmap_count; ++number)
        EXPECT_FALSE(bitmaps.bitmap(number).isNull()) << number;
    // Each of these two pairs must share one size, so one bitmap can take the other's place
    // without moving what stands beside it.
    EXPECT_EQ(bitmaps.bitmap(1).size(), bitmaps.bitmap(2).size());
    EXPECT_EQ(bitmaps.bitmap(9).size(), bitmaps.bitmap(10).size());
    // The combined indicator has the two others side by side.
    EXPECT_GE(bitmaps.bitmap(8).width(), bitmaps.bitmap(6).width() + bitmaps.bitmap(7).width());
    try
    {
        TListBitmaps missing(
            [](const std::string& name) -> std::optional<QImage>
            {
                if (name == "RECS_PRESENT_BITMAP")
                    return std::nullopt;
                return SHST_list_bitmap_resource(name);
            });
        // Reached only if the constructor accepted the missing bitmap. FAIL returns from the test
        // and does not throw, so the handler below does not take it for the expected error.
        FAIL() << "no fatal error";
    }
    catch (const TFatalExit& exit)
    {
        EXPECT_EQ(exit.text, "Bitmap RECS_PRESENT_BITMAP resource missing");
    }
}

} // namespace
} // namespace velmora
