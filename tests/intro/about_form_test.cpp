// The About window: its caption, its credit lines with the collection's persons underlined,
// the person panel and the maker's address a click opens, the OK button at the top right, and
// a window too tall for the work area that opens maximized and scrolls.

#include "core/edition.h"
#include "core/gui/list_fonts.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "intro/about_credits_page.h"
#include "intro/about_form.h"
#include "intro/edition_credits.h"
#include "panels/person_form.h"
#include "pictures/jpeg_pictures.h"
#include "support/device_pixels.h"
#include "support/english_texts.h"
#include "support/keyboard_reach.h"
#include "support/test_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test
{
namespace
{

class AboutForm : public testing::Test
{
  protected:
    AboutForm() : texts_(english_texts())
    {
        GLB_set_textfile(&texts_);
        jaro_ = &data_.add_person(
            std::make_unique<Tperson>(Tperson{"Jaro Tolvek", "Frog station", "", ""}));
    }
    ~AboutForm() override { GLB_set_textfile(nullptr); }

    TAboutSetup setup(int code, int colours = 1 << 24) const
    {
        TAboutSetup made;
        EXPECT_TRUE(edition_from_code(code, made.edition));
        made.colour_count = colours;
        made.work_area = QGuiApplication::primaryScreen()->availableGeometry();
        made.collection = &data_;
        return made;
    }
    static int line_of(const TAboutCreditsPage& page, const std::string& start)
    {
        const std::vector<std::string> lines = page.plain_lines();
        for (int i = 0; i < static_cast<int>(lines.size()); ++i)
            if (lines[static_cast<std::size_t>(i)].starts_with(start))
                return i;
        return -1;
    }
    // Just above the underline of the words on the line.
    static QPoint on_item(const TAboutCreditsPage& page, int line, const std::string& words)
    {
        const QRect item = page.item_rect(line, words);
        EXPECT_TRUE(item.isValid()) << words;
        return {item.center().x(), item.bottom() - 3};
    }

    Ttextfile_handler texts_;
    TListFonts fonts_{15};
    Tdata data_;
    Tperson* jaro_ = nullptr;
    std::vector<std::string> opened_;
};

TEST_F(AboutForm, CaptionAndCreditLinesOfTheEdition)
{
    TAboutSetup made = setup(8735); // edition 109, version 1.2: a corrected version
    made.edition.title = "Frogs & Toads of Greywater";
    TAboutForm form(nullptr, made, fonts_);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About Frogs and Toads of Greywater"));
    const std::vector<std::string> lines = form.page().plain_lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Frogs & Toads of Greywater 1.2, 2020-2021");
    EXPECT_EQ(lines[1], "This is a corrected version of the program.");
    EXPECT_EQ(lines[3], "Recordings: Oren Halvard, Teodor Vallin");
    EXPECT_EQ(lines.back(), "Copyright: \xA9 2020-2021 Quenlow Sounds. All Rights Reserved.");
    EXPECT_NE(line_of(form.page(), std::string("Web site: ") + CREDITS_maker_web_address), -1);

    // A Spanish user of a corrected version reads the note in Spanish; a whole version has none.
    TAboutForm spanish(nullptr, setup(13753), fonts_); // edition 115 in Spanish, version 1.24
    EXPECT_EQ(spanish.page().plain_lines()[1], "Esta es una versi\xF3n corregida del programa.");
    EXPECT_EQ(spanish.page().plain_lines().back().substr(0, 26), "Copyright: \xA9 2022-2024 Que");
    TAboutForm whole(nullptr, setup(-18345), fonts_); // edition 101, version 3.0
    EXPECT_EQ(whole.page().plain_lines()[1], "");
}

TEST_F(AboutForm, ItsSizeFollowsTheEditionsColumnsAndLines)
{
    for (const int code : {-18345, 5733, 8735})
    {
        TAboutSetup made = setup(code);
        const TEditionCredits& credits = edition_credits(made.edition.number);
        TAboutForm form(nullptr, made, fonts_);
        const TAboutCreditsPage& page = form.page();
        EXPECT_FALSE(form.scrolls());
        EXPECT_EQ(form.size(), page.size()) << code;
        EXPECT_GE(page.height(), credits.about_lines * fonts_.text_height() + 20) << code;
        EXPECT_GE(page.width(),
                  page.text_left() + credits.about_columns * fonts_.average_character_width())
            << code;
    }
    // Without the picture (a display of 16 colours, editions 103 and 105) the text starts at
    // the left margin.
    for (const int code : {5733, 8362})
    {
        TAboutForm without(nullptr, setup(code), fonts_);
        EXPECT_EQ(without.page().text_left(), TAboutCreditsPage::margin) << code;
    }
    TAboutForm few(nullptr, setup(8735, 16), fonts_);
    EXPECT_EQ(few.page().text_left(), TAboutCreditsPage::margin);
    TAboutForm many(nullptr, setup(8735), fonts_);
    EXPECT_EQ(many.page().text_left(), TAboutCreditsPage::margin * 3 + 170);
}

// On a screen with two pixels to a point the picture is the one drawn twice as large, not the
// small one enlarged, whose squares of 2x2 pixels would all be of one colour.
TEST_F(AboutForm, OnFinerPixelsThePictureIsTheFinerOne)
{
    TAboutForm form(nullptr, setup(8735), fonts_);
    const std::optional<QImage> fine = jpeg_from_resource(ABOUT_fine_picture_name);
    ASSERT_TRUE(fine);
    const int m = TAboutCreditsPage::margin;
    const QRect shown(QPoint(m, m) * 2, fine->size());
    const QImage page = rendered_at(form.page(), 2).copy(shown);
    EXPECT_EQ(page, fine->convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(mixed_squares(page), page.width() * page.height() / 4 / 4);
}

TEST_F(AboutForm, TheOkButtonStaysAtTheTopRightAndClosesIt)
{
    TAboutForm form(nullptr, setup(8735), fonts_);
    form.show_sized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPushButton& ok = form.ok_button();
    EXPECT_EQ(ok.geometry().topRight(), QPoint(form.width() - 10 - 1, 10));
    EXPECT_TRUE(ok.isDefault());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(AboutForm, TabReachesEveryControlAndEscapeCloses)
{
    TAboutForm form(nullptr, setup(8735), fonts_);
    form.show_sized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const std::string& control : test::controls_tab_does_not_reach(form))
        ADD_FAILURE() << control;
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AboutForm, AWindowTallerThanTheWorkAreaOpensMaximizedAndScrolls)
{
    // Large text makes the credits taller than the screen.
    TListFonts large{60};
    TAboutForm form(nullptr, setup(-18345), large);
    const QRect work_area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GT(form.page().height(), work_area.height());
    EXPECT_TRUE(form.scrolls());
    form.show_sized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.isMaximized());
    QScrollBar* bar = form.scroll_area().verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
    // The page moves up by the scroll position; the button stays at the top right.
    bar->setValue(bar->maximum());
    EXPECT_EQ(form.page().mapTo(&form, QPoint(0, 0)).y(), -bar->maximum());
    EXPECT_EQ(form.ok_button().y(), 10);
    EXPECT_LE(form.ok_button().geometry().right(), bar->mapTo(&form, QPoint(0, 0)).x());
}

TEST_F(AboutForm, APersonOpensThePersonPanelFourPixelsBelowTheClick)
{
    TAboutForm form(nullptr, setup(5733), fonts_); // edition 103: Jaro Tolvek recorded
    form.set_link_opener([this](const std::string& address) { opened_.push_back(address); });
    form.show_sized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TAboutCreditsPage& page = form.page();
    const int line = line_of(page, "Recordings: Jaro Tolvek");
    ASSERT_NE(line, -1);
    // Sander Mirren is no person of this collection: no underline.
    EXPECT_FALSE(page.item_rect(line, "Sander Mirren").isValid());
    const QPoint at = on_item(page, line, "Jaro Tolvek");
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, at);
    TPersonForm& panel = PF_person_form_of(page);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.person(), jaro_);
    EXPECT_EQ(panel.pos(), at + QPoint(0, 4));
    EXPECT_TRUE(opened_.empty());

    // Any other click closes it first; a key does too.
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(page.width() - 5, 5));
    EXPECT_FALSE(panel.isVisible());
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(panel.isVisible());
    QTest::keyClick(&form, Qt::Key_Shift);
    EXPECT_FALSE(panel.isVisible());
}

// Without the mouse: Tab goes from OK over the underlined items, one by one and told to screen
// readers, and back to OK after the last; Return on a person opens the person's panel as a
// click does.
TEST_F(AboutForm, TabStepsOverTheUnderlinedItemsAndReturnOpensTheCurrentOne)
{
    TAboutForm form(nullptr, setup(5733), fonts_);
    form.set_link_opener([this](const std::string& address) { opened_.push_back(address); });
    form.show_sized();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TAboutCreditsPage& page = form.page();
    form.ok_button().setFocus();
    std::vector<int> items;
    std::vector<std::string> told;
    for (int press = 0; press < 50 && (items.empty() || page.hasFocus()); ++press)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (page.hasFocus())
        {
            items.push_back(page.current_item());
            told.push_back(page.accessibleDescription().toStdString());
        }
    }
    ASSERT_GE(items.size(), 2u);
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i], static_cast<int>(i)) << "one item after the other";
    EXPECT_EQ(page.current_item(), -1);
    // On through the scroll area round to OK.
    for (int press = 0; press < 3 && QApplication::focusWidget() != &form.ok_button(); ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &form.ok_button());

    const auto jaro = std::find(told.begin(), told.end(), "Jaro Tolvek");
    ASSERT_NE(jaro, told.end());
    for (auto item = told.begin(); item <= jaro; ++item)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(page.accessibleDescription().toStdString(), "Jaro Tolvek");
    QTest::keyClick(&page, Qt::Key_Return);
    TPersonForm& panel = PF_person_form_of(page);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.person(), jaro_);
    EXPECT_TRUE(opened_.empty());
}

TEST_F(AboutForm, TheMakersAddressGoesToTheOpener)
{
    TAboutForm form(nullptr, setup(8735), fonts_);
    form.set_link_opener([this](const std::string& address) { opened_.push_back(address); });
    form.show_sized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TAboutCreditsPage& page = form.page();
    const int line = line_of(page, "Web site:");
    ASSERT_NE(line, -1);
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier,
                      QPoint(page.text_left() + 2, page.baseline(line) - 3));
    EXPECT_TRUE(opened_.empty()) << "the role is no link";
    QTest::mouseClick(&page, Qt::LeftButton, Qt::NoModifier,
                      on_item(page, line, CREDITS_maker_web_address));
    EXPECT_EQ(opened_, std::vector<std::string>{CREDITS_maker_web_address});
}

} // namespace
} // namespace velmora::test
