// The picture information panel: the description it shows, its size and place over the owner,
// the underlined locality that opens the map, the keys it passes on; and the big picture
// window's information and photographer panels on a generated collection.

#include "big_picture/big_picture_form.h"
#include "big_picture/big_picture_panels.h"
#include "big_picture/picture_description.h"
#include "big_picture/picture_info_form.h"
#include "core/base_directory.h"
#include "core/gui/list_fonts.h"
#include "core/media_files.h"
#include "core/textfile.h"
#include "panels/person_form.h"
#include "support/demo_environment.h"
#include "support/english_texts.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

// A string of one character, so that it can be joined with + on both sides of the words a test
// wants shown as a link; the same mark opens and closes the run.
const std::string underline(1, markup::underline);

// The owner of a panel that notes the keys its key handler gets.
class KeyLog final : public QWidget
{
  public:
    // Without a parent this is a top-level window. The stay-on-top flag is there for the map test,
    // which expects the map window to take it over from the owner.
    KeyLog() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint) {}
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The event is neither ignored nor handed to QWidget, so it ends here. Presses are kept in
        // order of arrival, which lets a test compare the whole sequence.
        keys.emplace_back(event->key(), event->modifiers());
    }
};

// What the map hook was asked for; the map windows it made are children of the panel.
struct MapRequests
{
    // The count adds up over all requests, while the other fields hold the latest request.
    int count = 0;
    Tspecies* species = nullptr;
    Tlocality* locality = nullptr;
    std::string name_text;
    // The map window belongs to the panel, which may delete it. QPointer then turns null, so a
    // test can still ask about the window after its panel is gone.
    QPointer<QWidget> window;

    // The returned function keeps a pointer to this object, so the object has to outlive any panel
    // that holds the opener. Both fixtures declare maps_ before the panel or window that uses it.
    TLocalityMapOpener opener()
    {
        return [this](QWidget& panel, Tspecies& for_species, Tlocality& at,
                      const std::string& name) -> QWidget*
        {
            ++count;
            species = &for_species;
            locality = &at;
            name_text = name;
            // Qt::Window makes it a window of its own although it has a parent, which still owns
            // it. It is returned hidden and without the stay-on-top flag; a test that finds it
            // visible and on top has therefore seen the panel's work.
            window = new QWidget(&panel, Qt::Window);
            window->resize(200, 150);
            return window;
        };
    }
};

// The fixture for the panel alone. Member order matters: fonts_, owner_ and maps_ are built before
// panel_, which takes all three, and outlive it. The panel is a child of owner_, but being
// destroyed first it leaves its parent's list, so it is not deleted twice.
class PictureInfo : public testing::Test
{
  protected:
    PictureInfo() : texts_(english_texts())
    {
        GLB_set_textfile(&texts_);
        // The edge test counts from this size: a panel moved inside ends 5 pixels before 800 or
        // 600.
        owner_.resize(800, 600);
        heath_.name = "Heath of Ostmar";
        heath_.region = "Vell";
        heath_.country = "Tamsel";
        species_.scientific_name = "Rana arvalis";
    }
    // The global pointer refers to a member of this fixture and has to be withdrawn before that
    // member is destroyed.
    ~PictureInfo() override { GLB_set_textfile(nullptr); }

    // The unit for the expected heights: a panel is as high as its lines plus one, times this.
    int th() const { return fonts_.text_height(); }
    const QFont& font() const { return fonts_.list_font().font; }
    // The text is set before the panel is shown, and the owner is shown because a child stays
    // invisible while its parent is hidden. Every call reuses the one panel_, so a reference from
    // an earlier call shows the later text.
    TPictureInfoForm& shown(const std::string& text, Tlocality* locality = nullptr,
                            QPoint anchor = {20, 30})
    {
        panel_.show_picture_info(anchor, text, locality, "Moor Frog", &species_);
        owner_.show();
        panel_.show();
        return panel_;
    }
    // A point on the underlined words of the panel's only link, just above their line.
    QPoint on_locality() const
    {
        const TListFont& list_font = fonts_.list_font();
        // The text is taken as the panel has already wrapped it, so this layout breaks its lines
        // at the same places. It starts at (0, 0), which is why text_left is added to the link's
        // left edge below.
        const TTextLayout layout = layout_marked_up_text(panel_.wrapped_text(), QPoint(0, 0), th(),
                                                         list_font.font, list_font.colour);
        // The panel's layout is the same but for its place; find it through the hit test.
        const TLinkRun& link = layout.links.at(0);
        // Goes down one pixel column, 3 pixels inside the link's left edge, and takes the first
        // row that the panel's own hit test accepts, which is the top of the link.
        for (int y = 0; y < panel_.height(); ++y)
            if (panel_.is_on_link(TPictureInfoForm::text_left + link.left + 3, y))
                return {TPictureInfoForm::text_left + link.left + 3, y};
        // Tells that no row was hit. Callers check that y is not negative before they click or
        // read pixels there.
        return {-1, -1};
    }

    Ttextfile_handler texts_;
    TListFonts fonts_{15};
    KeyLog owner_;
    MapRequests maps_;
    // Takes the opener from maps_ and refers to fonts_, so it has to stay below both in this list.
    TPictureInfoForm panel_{&owner_, maps_.opener(), fonts_};
    Tspecies species_;
    Tlocality heath_;
    ScriptedMessages messages_;
};

// The width goes by the length of the text: 149 characters still get 300 pixels, 150 get 400, and
// 400 characters get no more than that.
TEST_F(PictureInfo, ALongDescriptionGetsTheWidePanelAndItsLinesAndOneMore)
{
    struct Case
    {
        std::size_t length;
        int width;
    };
    for (const Case& c : {Case{149, 300}, Case{150, 400}, Case{400, 400}})
    {
        std::string text;
        // Adds whole copies until the text is long enough, then cuts it to the exact length. For
        // 149 that is 12 copies of 13 characters, 156 in all, cut back by 7.
        while (text.size() < c.length)
            text += "Calling male ";
        text.resize(c.length);
        const TPictureInfoForm& panel = shown(text);
        EXPECT_EQ(panel.width(), c.width) << c.length;
        EXPECT_GE(panel.line_count(), 2) << c.length;
        // The text has the panel's width less 10 pixels, so a panel of 300 wraps at 290. Wrapping
        // the same text here must give the same number of lines.
        EXPECT_EQ(panel.line_count(), wrap_marked_up_text(text, c.width - 10, font()).line_count);
        // One line more than the text needs is left as room: a text of 3 lines makes a panel 4
        // text heights high.
        EXPECT_EQ(panel.height(), (panel.line_count() + 1) * th()) << c.length;
    }
}

TEST_F(PictureInfo, AShortDescriptionGetsAPanelJustWideEnough)
{
    const std::string text = "Calling male.";
    const TPictureInfoForm& panel = shown(text);
    EXPECT_EQ(panel.line_count(), 1);
    // For a single line the width follows the text, with 20 pixels added, instead of being one of
    // the two fixed widths. The height keeps the general rule: (1 + 1) text heights.
    EXPECT_EQ(panel.width(), marked_up_line_width(text, font()) + 20);
    EXPECT_EQ(panel.height(), 2 * th());
    // This anchor is far from the right and bottom edges, so it is used unchanged.
    EXPECT_EQ(panel.pos(), QPoint(20, 30));
    EXPECT_EQ(panel.parentWidget(), &owner_);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// The two directions are decided apart from each other, so the table has a case for both, for each
// alone and for neither.
TEST_F(PictureInfo, AnAnchorNearTheRightOrBottomEdgeMovesThePanelInside)
{
    const std::string text = "Calling male.";
    struct Case
    {
        QPoint anchor;
        bool moved_left;
        bool moved_up;
    };
    for (const Case& c : {Case{{720, 575}, true, true}, Case{{780, 40}, true, false},
                          Case{{30, 590}, false, true}, Case{{30, 40}, false, false}})
    {
        // The same panel is placed again for each case, so a position left over from the case
        // before would show up here.
        const TPictureInfoForm& panel = shown(text, nullptr, c.anchor);
        const QRect placed = panel.geometry();
        // A panel that would reach too far right is set 5 pixels inside the owner's edge. One 100
        // pixels wide and anchored at 720 would go to 800 - 5 - 100 = 695. Otherwise the anchor
        // stands.
        EXPECT_EQ(placed.x(), c.moved_left ? 800 - 5 - placed.width() : c.anchor.x());
        EXPECT_EQ(placed.y(), c.moved_up ? 600 - 5 - placed.height() : c.anchor.y());
    }
}

TEST_F(PictureInfo, PaintsTheTextInAFrameWithTheLocalityUnderlined)
{
    const TPictureInfoForm& panel =
        shown("Calling male.\n" + underline + "Heath of Ostmar" + underline, &heath_);
    QImage image(panel.size(), QImage::Format_RGB32);
    // Filled white first, so a black corner pixel must come from the panel's own painting.
    image.fill(Qt::white);
    panel_.render(&image);
    // The first and the last pixel of the panel are both black when the frame runs along its
    // outermost edge on all sides.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(panel.width() - 1, panel.height() - 1), QColor(Qt::black));
    const QPoint link = on_locality();
    ASSERT_GE(link.y(), 0);
    bool underlined = false;
    // Goes down from the top of the link in one column until a pixel has the link colour. The
    // check before it matters, as a row of -1 lies outside the image.
    for (int y = link.y(); y < panel.height() && !underlined; ++y)
        underlined = image.pixelColor(link.x(), y) == GLB_link_colour();
    EXPECT_TRUE(underlined);
}

TEST_F(PictureInfo, AClickOnTheLocalityOpensItsMapOnceAndClosingThePanelClosesIt)
{
    shown("Calling male.\n" + underline + "Heath of Ostmar" + underline, &heath_);
    // A point in the first line, "Calling male.", which has no link; the locality is on the line
    // below.
    QTest::mouseClick(&panel_, Qt::LeftButton, Qt::NoModifier, QPoint(15, 5));
    EXPECT_EQ(maps_.count, 0) << "a click beside the locality";
    const QPoint link = on_locality();
    ASSERT_GE(link.y(), 0);
    QTest::mouseClick(&panel_, Qt::LeftButton, Qt::NoModifier, link);
    ASSERT_EQ(maps_.count, 1);
    // The pointers are compared, not the contents: the hook must get the very objects given to
    // show_picture_info.
    EXPECT_EQ(maps_.species, &species_);
    EXPECT_EQ(maps_.locality, &heath_);
    EXPECT_EQ(maps_.name_text, "Moor Frog");
    ASSERT_TRUE(maps_.window);
    EXPECT_TRUE(maps_.window->isVisible());
    EXPECT_TRUE(maps_.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        << "on top like the owner";
    // While the map is visible, a second click must not ask the hook for another window.
    QTest::mouseClick(&panel_, Qt::LeftButton, Qt::NoModifier, link);
    EXPECT_EQ(maps_.count, 1) << "the map is showing";
    // The map is expected to be hidden along with the panel, and maps_.window is used straight
    // afterwards, so this test also needs the window object to outlive the closing.
    panel_.close();
    EXPECT_FALSE(maps_.window->isVisible());
}

TEST_F(PictureInfo, WithoutALocalityOrAMapAClickDoesNothing)
{
    // An underlined text without a locality.
    shown("Calling male at the " + underline + "pond" + underline + ".");
    const QPoint link = on_locality();
    ASSERT_GE(link.y(), 0);
    QTest::mouseClick(&panel_, Qt::LeftButton, Qt::NoModifier, link);
    // Asks directly as well, so the missing locality is tested without the hit test of a click in
    // between.
    panel_.show_locality_map();
    EXPECT_EQ(maps_.count, 0);

    // A second panel, this time with a locality but with an empty opener. It is a local object and
    // so is gone before owner_, its parent.
    TPictureInfoForm without_map(&owner_, {}, fonts_);
    without_map.show_picture_info({20, 30}, underline + "Heath of Ostmar" + underline, &heath_,
                                  "Moor Frog", &species_);
    without_map.show();
    without_map.show_locality_map();
    // Doing nothing also means saying nothing: neither case may put up a message box.
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(PictureInfo, KeysPressedInThePanelGoToTheOwnersKeyHandler)
{
    shown("Calling male.");
    // The keys are sent to the panel but looked for in owner_.keys. Escape goes through as well,
    // so it is the owner that decides what it closes.
    QTest::keyClick(&panel_, Qt::Key_Escape);
    QTest::keyClick(&panel_, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(&panel_, Qt::Key_Plus);
    using Key = std::pair<int, Qt::KeyboardModifiers>;
    // The modifier's own key press comes first, as the keyboard sends it.
    const std::vector<Key> expected = {
        Key{Qt::Key_Escape, Qt::NoModifier}, Key{Qt::Key_Control, Qt::ControlModifier},
        Key{Qt::Key_M, Qt::ControlModifier}, Key{Qt::Key_Plus, Qt::NoModifier}};
    EXPECT_EQ(owner_.keys, expected);
}

// The description of pictures of a species: subspecies statement, caption, locality, date.
TEST_F(PictureInfo, TheDescriptionJoinsItsPartsWithBlanksExceptAfterALineBreak)
{
    Tsubspecies alba;
    alba.name = "alba";
    Tlocality nowhere;
    // A locality of this name stands for no place at all. The last case expects it to add nothing
    // to the description and picture_place to give null for it.
    nowhere.name = "ZERO LOCATION";
    // The expected form of a place: name, then region and country in brackets, then a full stop,
    // with the link marks outside the full stop.
    const std::string place = underline + "Heath of Ostmar (Vell, Tamsel)." + underline;
    struct Case
    {
        const char* name;
        bool subspecies;
        bool no_subspecies_info;
        std::string caption;
        Tlocality* locality;
        // The date is day, month and two-digit year written as one number, or -1 for none. 311299
        // is 31-12-1999; 10305 has lost its leading zero and reads as 01 03 05, so 01-03-2005.
        int date;
        std::string expected;
    };
    // A place stands on its own line, so it has a line break before it when a caption precedes it,
    // and another before the date. Elsewhere a blank joins the parts. The subspecies text is split
    // into two literals because a hex escape takes every hex digit that follows: in one piece, the
    // first letter of "alba" would become part of \x0B.
    const Case cases[] = {
        {"caption_only", false, false, "Calling male", nullptr, -1, "Calling male"},
        {"subspecies_and_caption", true, false, "Calling male", nullptr, -1,
         "subspecies \x0B"
         "alba\x0B. Calling male"},
        {"subspecies_not_wanted", true, true, "Calling male", nullptr, -1, "Calling male"},
        {"caption_place_and_date", false, false, "Calling male", &heath_, 10305,
         "Calling male\n" + place + "\n01-03-2005."},
        {"place_alone", false, false, "", &heath_, -1, place},
        {"place_without_date", false, false, "Calling male", &heath_, -1, "Calling male\n" + place},
        {"date_alone", false, false, "", nullptr, 311299, "31-12-1999."},
        {"caption_and_date", false, false, "Calling male", nullptr, 311299,
         "Calling male 31-12-1999."},
        {"no_real_place", false, false, "Calling male", &nowhere, -1, "Calling male"},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case so that nothing carries over, and before the picture, which
        // keeps a pointer to it.
        Tspecies species;
        species.no_subspecies_info = c.no_subspecies_info;
        Tbig_picture picture;
        picture.species = &species;
        if (c.subspecies)
        {
            // The picture owns this record, while the subspecies inside it is merely pointed to
            // and stays with the test.
            picture.subspecies_data = std::make_unique<Trecord_ssp_data>();
            picture.subspecies_data->subspecies = &alba;
        }
        picture.caption = c.caption;
        picture.locality = c.locality;
        picture.picture_date = c.date;
        EXPECT_EQ(picture_description(picture), c.expected) << c.name;
        // Only heath_ counts as a place; both a null locality and the one named "ZERO LOCATION"
        // must give null.
        EXPECT_EQ(picture_place(picture), c.locality == &heath_ ? &heath_ : nullptr) << c.name;
    }
}

// A generated collection with its photographs; the window opens on a picture that has a
// photographer and a locality.
class BigPicturePanels : public testing::Test
{
  protected:
    // Static because it is called while environment_ is being initialised, before the fixture is
    // complete.
    static demo::TDemoOptions options()
    {
        demo::TDemoOptions chosen;
        chosen.edition = 101;
        chosen.families = 3;
        return chosen;
    }
    // The work is done here and not in a constructor because ASSERT returns from the function,
    // which a constructor does not allow. googletest calls TearDown even after a failed SetUp, so
    // the base directory is saved before the first ASSERT.
    void SetUp() override
    {
        demo::write_demo_photographs(
            environment_.written(),
            GLB_with_trailing_backslash(environment_.dir().path().string()));
        saved_base_ = GLB_base_directory();
        GLB_set_base_directory(environment_.dir().path().string() + "/");
        // The resolver is told to forget after each change of the base directory, here and in
        // TearDown, so that no lookup from the other directory is carried over.
        GLB_media_resolver().forget();
        // Keeps the first picture that fits: once picture_ is set the inner loop ends at once, and
        // the remaining species are passed over without effect.
        for (const auto& species : environment_.data().all_species())
            for (Tbig_picture* picture = species->first_picture; picture && !picture_;
                 picture = picture->next)
                if (picture->photographer && picture_place(*picture))
                    picture_ = picture;
        ASSERT_NE(picture_, nullptr);
        TBigPictureOpening opening;
        opening.species = picture_->species;
        opening.picture = picture_;
        // Gives the plain scientific name, so the name handed to the map hook can be compared with
        // it.
        opening.name_callback = [](const Tspecies& species, const Trecord_ssp_data*, std::uint32_t)
        { return species.scientific_name; };
        window_ = std::make_unique<TBigPictureForm>(shared_);
        ASSERT_TRUE(window_->init_big_picture(opening));
        auto panels = std::make_unique<TBigPicturePanelWindows>(maps_.opener());
        // The window takes over the panels on the next line; this plain pointer is for looking at
        // them and is valid as long as the window lives.
        panels_ = panels.get();
        window_->set_panels(std::move(panels));
        window_->showMaximized();
        // Clicks and keys are sent to a window that is really on the screen, so the test waits for
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override
    {
        // The window goes first, while the base directory and maps_, which its panels were given,
        // are still in place.
        window_.reset();
        GLB_set_base_directory(saved_base_);
        GLB_media_resolver().forget();
    }
    void click(big_picture::TButton which)
    {
        QTest::mouseClick(window_->button(which), Qt::LeftButton);
    }
    bool information_shown() const { return panels_->information_visible(); }
    bool photographer_shown() const { return panels_->photographer_visible(); }

    TDemoEnvironment environment_{options()};
    std::string saved_base_;
    Tbig_picture* picture_ = nullptr;
    TBigPictureShared shared_;
    MapRequests maps_;
    TBigPicturePanelWindows* panels_ = nullptr;
    std::unique_ptr<TBigPictureForm> window_;
};

TEST_F(BigPicturePanels, TheButtonsOpenTheDescriptionAndThePhotographer)
{
    ASSERT_TRUE(window_->button_shown(big_picture::TButton::information));
    click(big_picture::TButton::information);
    ASSERT_TRUE(information_shown());
    const TPictureInfoForm& information = *panels_->information();
    EXPECT_EQ(information.parentWidget(), window_.get());
    EXPECT_NE(information.wrapped_text().find(locality_text(*picture_->locality)),
              std::string::npos);
    // The same 5-pixel distance from the right edge that the panel keeps in its own tests.
    EXPECT_LE(information.geometry().right(), window_->width() - 5);

    click(big_picture::TButton::photographer);
    EXPECT_FALSE(information_shown()) << "one panel at a time";
    ASSERT_TRUE(photographer_shown());
    const TPersonForm& photographer = *panels_->photographer();
    EXPECT_EQ(photographer.person(), picture_->photographer);
    EXPECT_TRUE(photographer.credit_mark());
    EXPECT_EQ(photographer.parentWidget(), window_.get());
    EXPECT_TRUE(environment_.messages().shown().empty());
}

TEST_F(BigPicturePanels, ControlIAndControlCOpenThemAndEscapeClosesThemFirst)
{
    QTest::keyClick(window_.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(information_shown());
    // Sent to the window, not the panel, and it still opens the map of the picture whose
    // information is showing.
    QTest::keyClick(window_.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(maps_.count, 1);
    EXPECT_EQ(maps_.locality, picture_->locality);
    EXPECT_EQ(maps_.species, picture_->species);
    EXPECT_EQ(maps_.name_text, picture_->species->scientific_name);
    QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(photographer_shown());
    EXPECT_FALSE(information_shown());
    // The pointer is tested first because the map window may have been deleted along with its
    // panel, which leaves it null.
    EXPECT_FALSE(maps_.window && maps_.window->isVisible()) << "the map went with its panel";
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(photographer_shown());
    EXPECT_TRUE(window_->isVisible()) << "Escape closed the panel, not the window";
}

TEST_F(BigPicturePanels, EscapeInTheInformationPanelClosesIt)
{
    click(big_picture::TButton::information);
    ASSERT_TRUE(information_shown());
    // The key goes to the panel, which passes it to its owner as the tests above show; the window
    // then closes the panel and itself stays open.
    QTest::keyClick(panels_->information(), Qt::Key_Escape);
    EXPECT_FALSE(information_shown());
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(BigPicturePanels, ResizingTheWindowClosesThem)
{
    click(big_picture::TButton::information);
    ASSERT_TRUE(information_shown());
    // Leaving the maximised state changes the size. The resize may arrive as an event of its own,
    // so events are processed before the panel is checked.
    window_->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(information_shown());
    QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(photographer_shown());
    // Taken from the present size, so the new size is sure to differ and a resize takes place
    // whatever the screen measures.
    window_->resize(window_->width() - 40, window_->height() - 30);
    QCoreApplication::processEvents();
    EXPECT_FALSE(photographer_shown());
}

} // namespace
} // namespace velmora::test
