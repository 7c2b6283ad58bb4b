// The options dialog on demo collections: the settings page's frames and their placing, the
// names rules, building the list again only when something it shows changed, the page kept
// between runs, the audio-CD rows and their check, the drive choice with CD images added and
// removed through the file dialog, and settings files with values the program cannot use.

#include "areas/area_frame_pictures.h"
#include "areas/area_schemes.h"
#include "areas/area_westrel.h"
#include "core/globals.h"
#include "core/gui/list_fonts.h"
#include "core/gui/sound_editor.h"
#include "core/settings.h"
#include "data/visibility.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "list/top_forms.h"
#include "maps/frame_select_area.h"
#include "options/area_page.h"
#include "options/audio_cd_frames.h"
#include "options/options_form.h"
#include "options/output_device_frame.h"
#include "options/settings_frames.h"
#include "platform/audio_output.h"
#include "platform/cd_drive.h"
#include "platform/gui/qt_text.h"
#include "sound/gui/sound_bar.h"
#include "support/demo_environment.h"
#include "support/english_texts.h"
#include "support/keyboard_reach.h"
#include "support/scripted_folder_dialog.h"
#include "web/web_browser_settings.h"
#include "writers/sound_writers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::TDemoEnvironment;

// Stands in for the program file dialog: a question takes the front of a queue that the test fills
// before the click, so no real dialog opens. The test must queue its answers in the order the
// script will cause the questions.
class ScriptedProgramChooser final : public TProgramChooser
{
  public:
    std::optional<std::string> choose_program(const std::string&, const std::string&) override
    {
        // An empty queue answers like a dialog left without a choice. Calling front() on an empty
        // deque would be undefined, so this test has to come first.
        if (answers.empty())
            return std::nullopt;
        // Copied out before pop_front(), which destroys the element.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // An element may itself be nullopt, which lets a test script a refused question between two
    // answered ones.
    std::deque<std::optional<std::string>> answers;
};

// The same queue scheme as ScriptedProgramChooser, for CD image files, with a count of the
// questions put to it.
class ScriptedImageChooser final : public TCdImageChooser
{
  public:
    std::optional<std::string> choose_image(const std::string&) override
    {
        // Counted before the queue is looked at, so a question that finds no answer left counts
        // too.
        ++questions;
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers;
    int questions = 0;
};

// Sets the edition and the number of families; the other options keep the defaults of
// TDemoOptions.
demo::TDemoOptions collection(int edition)
{
    demo::TDemoOptions options;
    options.edition = edition;
    options.families = 4;
    return options;
}

// Holds a demo collection, a window with its list and the options dialog, the last two made when
// first asked for. A test can therefore write settings before its first call of window() or
// dialog() and have them read. The tests here use TEST_F, so the edition is the constructor's
// default and GetParam() must not be called.
class OptionsTest : public ::testing::TestWithParam<int>
{
  protected:
    explicit OptionsTest(int edition = 101) : environment_(collection(edition))
    {
        // The image list belongs to the whole process, not to this fixture. It is kept aside and
        // emptied, so that a test starts with the drives of the machine alone, and the destructor
        // puts it back.
        saved_images_ = CD_image_list();
        CD_set_image_list({});
        GLB_build_list_fonts(GLB_default_text_size);
    }
    ~OptionsTest() override
    {
        // The body runs before the members are destroyed, so window_ and dialog_ may still exist
        // while the fonts are built. Both the image list and the fonts outlive the fixture and
        // would otherwise carry one test's values into the next.
        CD_set_image_list(saved_images_);
        GLB_build_list_fonts(GLB_default_text_size);
    }

    TChildForm& window()
    {
        // Later calls return the same window, whatever was written to the settings since. A test
        // that needs them read again resets window_ first.
        if (!window_)
        {
            window_ = std::make_unique<TChildForm>(context_);
            // An empty area selection in the settings selects every area.
            window_->initialize({.restore_from_settings = true});
            window_->show();
        }
        return *window_;
    }
    TOptionsForm& dialog()
    {
        // The dialog is kept between runs as in the program, and it asks the scripted choosers
        // instead of real file dialogs. Resetting dialog_ makes the next call build one anew, with
        // the texts and the remembered page of that moment.
        if (!dialog_)
            dialog_ = std::make_unique<TOptionsForm>(
                TOptionsFormContext{environment_.data(), programs_, images_, nullptr});
        return *dialog_;
    }
    // Runs the dialog for the window; act does what the user does and ends with OK or Cancel.
    int run(const std::function<void(TOptionsForm&)>& act)
    {
        TOptionsForm& form = dialog();
        // Queued before the dialog is shown and carried out by the event loop that run_options()
        // keeps going, so act finds the dialog open. The form is the timer's context: if it is
        // destroyed first, the script is dropped. act is captured by value, the form by reference.
        QTimer::singleShot(0, &form, [&form, act] { act(form); });
        // A dialog that the script left open is a failure, not a hang.
        QTimer::singleShot(5000, &form,
                           [&form]
                           {
                               if (form.isVisible())
                               {
                                   ADD_FAILURE() << "the dialog stayed open";
                                   // Rejecting ends the loop in run_options(), so the failed test
                                   // returns and the tests after it still run.
                                   form.reject();
                               }
                           });
        return form.run_options(window());
    }
    // Clicks the real button, so the dialog's own checks take place. They may refuse and leave the
    // dialog open, after which a script can correct the input and click again.
    static void ok(TOptionsForm& form) { form.ok_button()->click(); }
    static void cancel(TOptionsForm& form) { form.cancel_button()->click(); }
    const SHST_TShowStringsData& list_settings()
    {
        // Goes through the view the window has now. A run that builds the list again deletes that
        // view, so call this anew after a run and copy what has to be compared across it.
        return window().list_view()->engine().settings();
    }
    std::vector<const TaudioCD*> cds_not_on_disc()
    {
        // Keeps the order of audio_cds(). The tests rely on it: element 0 is taken to be the CD of
        // the first row on the audio-CD page. The pointers belong to the collection.
        std::vector<const TaudioCD*> cds;
        for (const auto& cd : environment_.data().audio_cds())
            if (!cd->on_disc)
                cds.push_back(cd.get());
        return cds;
    }

    // The order of the members matters. context_ is built from environment_ and top_forms_, so
    // they stand before it. Destruction goes the other way: dialog_ goes first, before the
    // choosers it was given, then window_, and the collection that both show goes after them.
    TDemoEnvironment environment_;
    Ttop_forms top_forms_;
    TChildFormContext context_{environment_.data(), top_forms_};
    std::unique_ptr<TChildForm> window_;
    ScriptedProgramChooser programs_;
    ScriptedImageChooser images_;
    std::unique_ptr<TOptionsForm> dialog_;
    std::vector<std::string> saved_images_;
};

// --- Every page fits its texts.

// What a control's text needs: a label its text, a check box or radio button its indicator and
// text, a push button its text and a margin, a group box its title.
struct TCutText
{
    QString what;
    // The width the control was laid out with, in pixels. In an entry made by cut_texts() it is
    // less than needed.
    int width;
    int needed;
};

std::vector<TCutText> cut_texts(const QWidget& page)
{
    // An empty result means that the texts fit. findChildren() searches at any depth, so controls
    // inside nested frames are measured as well, also when the page passed in is a scroll area
    // around them.
    std::vector<TCutText> cut;
    const auto check = [&cut](const QWidget& control, const QString& text, int needed)
    {
        // A page of the tab control that is not current is hidden, and its controls are then
        // passed over. The caller must make the page current first, or the check finds nothing and
        // proves nothing.
        if (control.isVisibleTo(control.window()) && control.width() < needed)
            cut.push_back({text, control.width(), needed});
    };
    for (const QLabel* label : page.findChildren<QLabel*>())
    {
        // A wrapping label breaks its text into lines, so the width of the whole text says nothing
        // about whether it fits.
        if (label->wordWrap())
            continue;
        // The ampersand marks the access key and is not drawn, so it must not be measured: "&1: "
        // is shown as "1: ".
        const QString text = QString(label->text()).remove(QLatin1Char('&'));
        check(*label, text, QFontMetrics(label->font()).horizontalAdvance(text));
    }
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>())
    {
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        const int advance = QFontMetrics(button->font()).horizontalAdvance(text);
        // The size hint of a check box or radio button includes the indicator and its gap as the
        // style draws them. Other buttons need the text and 6 pixels: with a text 80 wide, a
        // button of 85 is reported and one of 86 passes, even if its size hint is larger.
        const bool indicator =
            qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
        check(*button, text, indicator ? button->sizeHint().width() : advance + 6);
    }
    for (const QGroupBox* box : page.findChildren<QGroupBox*>())
        check(*box, box->title(), QFontMetrics(box->font()).horizontalAdvance(box->title()));
    return cut;
}

// Controls of the page whose rectangles meet (a control and the ones inside it excepted).
std::vector<QString> overlapping_controls(const QWidget& page)
{
    // Only kinds of control that show or take something themselves are gathered. Frames and group
    // boxes are left out, since they are meant to enclose others.
    std::vector<const QWidget*> controls;
    for (const QWidget* widget : page.findChildren<QWidget*>())
        if (widget->isVisibleTo(&page) &&
            (qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
             qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QSpinBox*>(widget) ||
             qobject_cast<const QListWidget*>(widget)))
            controls.push_back(widget);
    std::vector<QString> found;
    // Positions are relative to a widget's own parent. Mapped to the page they can be compared:
    // two labels at (0, 0) of different frames would otherwise seem to meet.
    const auto on_page = [&page](const QWidget* widget)
    { return QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size()); };
    // Starting j at i + 1 looks at a pair once. The ancestor tests let nested controls pass, such
    // as a spin box and the line edit inside it. Neighbours that just touch do not intersect: one
    // 100 wide at x = 0 ends at pixel 99, and the next may start at 100.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            if (!controls[i]->isAncestorOf(controls[j]) &&
                !controls[j]->isAncestorOf(controls[i]) &&
                on_page(controls[i]).intersects(on_page(controls[j])))
                found.push_back(controls[i]->objectName() + QStringLiteral(" \"") +
                                controls[i]->property("text").toString() +
                                QStringLiteral("\" and \"") +
                                controls[j]->property("text").toString() + QStringLiteral("\""));
    return found;
}

// One text file in the resources directory of the sources, with the name of its language for the
// failure messages.
struct TLanguageFile
{
    const char* language;
    const char* file_name;
};

// Adds nothing to the fixture but a suite name of its own, by which a test filter can pick the
// layout tests or leave them out.
class OptionsFitTest : public OptionsTest
{
};

TEST_F(OptionsFitTest, EveryPageFitsItsTextsAtEveryTextSizeInEveryLanguage)
{
    const TLanguageFile languages[] = {{"English", "Velmora.txt"},
                                       {"Spanish", "Velmora_es.txt"},
                                       {"Dutch", "Velmora_nl.txt"},
                                       {"Portuguese", "Velmora_pt.txt"}};
    for (const TLanguageFile& language : languages)
    {
        const Ttextfile_handler texts = Ttextfile_handler::from_text(
            test::read_file(test::source_dir() / "resources" / language.file_name));
        // The program keeps a pointer to texts, which lives for one pass of this loop. The pointer
        // has to be set back before the pass ends.
        GLB_set_textfile(&texts);
        // A dialog made with this language's texts; the window stays.
        dialog_.reset();
        // The dialog is made at the first size and reused for the others, so this also checks that
        // an existing dialog is laid out again when the fonts change.
        for (const int size : {8, GLB_default_text_size, 18, GLB_largest_text_size})
        {
            GLB_build_list_fonts(size);
            // Counts the pages really looked at. Without it the test would also pass if no page
            // were visible or the script never ran.
            int pages_seen = 0;
            run(
                [&](TOptionsForm& form)
                {
                    for (int page = 0; page < form.page_control()->count(); ++page)
                    {
                        if (!form.page_control()->isTabVisible(page))
                            continue;
                        form.page_control()->setCurrentIndex(page);
                        // Lets the pending layout work finish; the geometry read below could
                        // otherwise be that of before the page change.
                        QApplication::processEvents();
                        const auto* scroller =
                            qobject_cast<const QScrollArea*>(form.page_control()->widget(page));
                        // The scroll area would be as large as the dialog leaves it; the widget
                        // inside has the size the texts need. If a page is not in a scroll area,
                        // the page itself is measured, so its text checks still report before the
                        // assertion further down.
                        const QWidget& shown =
                            scroller ? *scroller->widget() : *form.page_control()->widget(page);
                        const std::string where = std::string(language.language) + ", size " +
                                                  std::to_string(size) + ", page " +
                                                  std::to_string(page);
                        for (const TCutText& cut : cut_texts(shown))
                            ADD_FAILURE() << where << ": \"" << cut.what.toStdString() << "\" is "
                                          << cut.width << " wide, its text " << cut.needed;
                        for (const QString& overlap : overlapping_controls(shown))
                            ADD_FAILURE() << where << ": overlapping " << overlap.toStdString();
                        // The page's frames stay inside it, and where the screen cannot give
                        // the dialog the height it asks for, the page scrolls to all of them.
                        for (const QWidget* frame :
                             shown.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                            if (frame->isVisibleTo(&shown))
                            {
                                EXPECT_TRUE(shown.rect().contains(frame->geometry()))
                                    << where << ": " << frame->metaObject()->className() << " "
                                    << frame->geometry().right() << ","
                                    << frame->geometry().bottom() << " in " << shown.width() << "x"
                                    << shown.height();
                            }
                        // A failed ASSERT returns from this lambda alone, not from the test. The
                        // dialog then stays open until the timer in run() closes it.
                        ASSERT_NE(scroller, nullptr) << where;
                        // What can be brought into view is the viewport plus the farthest scroll.
                        // A page 650 high in a viewport of 400 needs a scroll bar that reaches
                        // 250; if it stopped at 200, the last 50 pixels could not be seen.
                        const QSize seen = scroller->viewport()->size() +
                                           QSize(scroller->horizontalScrollBar()->maximum(),
                                                 scroller->verticalScrollBar()->maximum());
                        EXPECT_GE(seen.width(), shown.width()) << where;
                        EXPECT_GE(seen.height(), shown.height()) << where;
                        // The frame geometry includes the title bar and borders, which need room
                        // on the screen too.
                        EXPECT_LE(form.frameGeometry().height(),
                                  form.screen()->availableGeometry().height())
                            << where;
                        ++pages_seen;
                    }
                    cancel(form);
                });
            EXPECT_EQ(pages_seen, 3) << language.language << " " << size;
        }
        // The dialog was built with this pass's texts, so it goes before the global pointer
        // returns to the demo's texts and before the local ones are destroyed.
        dialog_.reset();
        GLB_set_textfile(&environment_.texts());
    }
}

TEST_F(OptionsFitTest, ReopenedOnTheAreaPageTheDialogIsAsWideAsTheSettingsPageNeeds)
{
    // A text size above the default, at which the settings page asks for more width. It is set
    // before the first run, and both runs use the same dialog.
    GLB_build_list_fonts(18);
    int first_width = 0;
    run(
        [&](TOptionsForm& form)
        {
            first_width = form.width();
            // Cancelling on page 1 leaves it current in the dialog that is kept, so the second run
            // opens there and must still ask for the width of page 0.
            form.page_control()->setCurrentIndex(1);
            cancel(form);
        });
    int reopened_width = 0;
    run(
        [&](TOptionsForm& form)
        {
            reopened_width = form.width();
            // Checked before turning back to page 0: had the dialog opened on page 0, equal widths
            // would prove nothing about reopening on the other page.
            EXPECT_EQ(form.page_control()->currentIndex(), 1);
            // The settings page has to be current again before it is measured, since cut_texts()
            // passes over controls on a hidden page.
            form.page_control()->setCurrentIndex(0);
            QApplication::processEvents();
            const QWidget& page = *form.page_control()->widget(0);
            for (const TCutText& cut : cut_texts(page))
                ADD_FAILURE() << "\"" << cut.what.toStdString() << "\" is " << cut.width
                              << " wide, its text " << cut.needed;
            cancel(form);
        });
    EXPECT_EQ(reopened_width, first_width);
}

// --- The main-name items.

TEST_F(OptionsTest, EachMainNameItemStandsOnTheLineOfItsCheckBoxAndSaysWhatItMeans)
{
    run(
        [](TOptionsForm& form)
        {
            QApplication::processEvents();
            const TFrameNameSettings& names = *form.settings_page()->names;
            // Index 0 is the common name and index 1 the scientific one, in the same order as
            // main_item. The main_name values run the other way: 2 is the common name and 1 the
            // scientific one.
            const QCheckBox* boxes[2] = {names.OtherLanguageCheckbox, names.ScientificCheckbox};
            const char* meanings[2] = {"Common names are the main names",
                                       "Scientific names are the main names"};
            for (int i = 0; i < 2; ++i)
            {
                const QRadioButton& item = *names.main_item[i];
                // The item shows no words, so its accessible name and its tool tip are what tell a
                // user its meaning.
                EXPECT_EQ(item.text(), QStringLiteral(" "));
                // Both rectangles are mapped to the group box, because a check box and its radio
                // button need not have the same parent.
                const QRect box(boxes[i]->mapTo(names.gb, QPoint(0, 0)), boxes[i]->size());
                const QRect shown(item.mapTo(names.gb, QPoint(0, 0)), item.size());
                EXPECT_EQ(shown.center().y(), box.center().y()) << i;
                EXPECT_GT(shown.left(), box.right()) << i;
                EXPECT_EQ(item.accessibleName().toStdString(), meanings[i]);
                EXPECT_EQ(item.toolTip().toStdString(), meanings[i]);
            }
            cancel(form);
        });
}

// --- Names.

TEST(NameRules, AtLeastOneKindShowsAndTheMainNameShows)
{
    struct Case
    {
        TNameSettings before;
        TNameClick click;
        bool checked;
        TNameSettings after;
    };
    // The settings read: scientific shown, common shown, main name. In the first case the common
    // name was the main one (2) and is switched off, so the main name moves to 1. In the second
    // the last shown kind is switched off, so the other comes on and takes over as 2. Choosing a
    // hidden kind as the main name shows it, and showing a second kind leaves the main name as it
    // was.
    const Case cases[] = {
        {{true, true, 2}, TNameClick::other_language, false, {true, false, 1}},
        {{true, false, 1}, TNameClick::scientific, false, {false, true, 2}},
        {{true, true, 1}, TNameClick::scientific, false, {false, true, 2}},
        {{false, true, 2}, TNameClick::main_scientific, true, {true, true, 1}},
        {{true, false, 1}, TNameClick::main_other_language, true, {true, true, 2}},
        {{true, false, 1}, TNameClick::other_language, true, {true, true, 1}},
    };
    for (const Case& c : cases)
    {
        // The rules are a function of the old settings and the click, so they are tested without a
        // dialog or a window.
        const TNameSettings after = apply_name_click(c.before, c.click, c.checked);
        EXPECT_EQ(after.show_scientific, c.after.show_scientific);
        EXPECT_EQ(after.show_other_language, c.after.show_other_language);
        EXPECT_EQ(after.main_name, c.after.main_name);
    }
}

TEST_F(OptionsTest, NamesChangeTheListAtOnceAndCancelPutsThemBack)
{
    // Starts with the value that fails the check below, so a script that never ran cannot pass.
    bool during = true;
    const int result = run(
        [&](TOptionsForm& form)
        {
            TFrameNameSettings& names = *form.settings_page()->names;
            // This leaves the scientific names as the one kind shown, so that the next click would
            // leave none.
            names.OtherLanguageCheckbox->setChecked(false);
            names.ScientificCheckbox->setChecked(false); // re-checks the other kind
            // Read while the dialog is still open: the list has to follow the click at once, not
            // at OK.
            during = list_settings().show_scientific;
            EXPECT_TRUE(names.OtherLanguageCheckbox->isChecked());
            EXPECT_FALSE(names.ScientificCheckbox->isChecked());
            EXPECT_TRUE(names.main_item[0]->isChecked());
            cancel(form);
        });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(during) << "the list followed the click while the dialog was open";
    EXPECT_TRUE(list_settings().show_scientific);
    EXPECT_TRUE(list_settings().show_other_language);
}

// --- Placing.

TEST_F(OptionsTest, SettingsFramesFlowDownAndIntoASecondColumn)
{
    TFrameSettings& page = *dialog().settings_page();
    // Fills the page from the list without running the dialog; which frames are hidden is settled
    // before the placing is checked.
    page.show_for(*window().list_view());
    // At 1000 the frames have more room than at 260, where they have to go on in the second
    // column. Both are placed on the same page, so the second pass also checks that frames move
    // from their earlier places.
    for (const int height : {1000, 260})
    {
        page.resize(600, height);
        page.place();
        // Follows the expected rule step by step: the first column starts at x = 30 and y = 10,
        // and left and top are where the next frame belongs.
        int left = 30, top = 10;
        for (QWidget* frame : page.frames())
        {
            if (frame->isHidden())
                continue;
            // A frame needs at least 5 pixels left below it, or it starts the second column at x =
            // 330, y = 10. On a page 260 high with top at 150, a frame of 105 leaves 5 and stays,
            // while one of 106 leaves 4 and moves. There is no third column: with left at 330 the
            // frames just go on down.
            if (height - (top + frame->height()) < 5 && left < 100)
                left = 600 / 2 + 30, top = 10;
            EXPECT_EQ(frame->pos(), QPoint(left, top))
                << frame->metaObject()->className() << " page height " << height;
            top += frame->height() + 10;
        }
    }
    // The page still has the placing of the last pass, height 260. This shows that the second
    // column was really used and not just allowed for.
    EXPECT_GT(page.sound_editor->x(), 100) << "a short page needs the second column";
}

// --- Building the list again.

// --- Keys alone.

TEST_F(OptionsTest, TabReachesEveryControlOfEveryPageAndTheAreaMap)
{
    int pages_walked = 0;
    run(
        [&](TOptionsForm& form)
        {
            QTabWidget& pages = *form.page_control();
            for (int page = 0; page < pages.count(); ++page)
            {
                if (!pages.isTabVisible(page))
                    continue;
                pages.setCurrentIndex(page);
                QApplication::processEvents();
                std::vector<QWidget*> own_drawing;
                // The area page lies inside the tab's scroll area, so it is found by ancestry and
                // not by comparing it with the tab's widget. Its map is handed over separately as
                // a widget that does its own drawing.
                if (pages.widget(page)->isAncestorOf(form.area_page()))
                    own_drawing.push_back(form.area_page()->selection_frame());
                for (const std::string& control :
                     test::controls_tab_does_not_reach(form, own_drawing))
                    ADD_FAILURE() << "page " << page << ": " << control;
                ++pages_walked;
            }
            cancel(form);
        });
    EXPECT_EQ(pages_walked, 3);
}

TEST_F(OptionsTest, NothingChangedBuildsNothing)
{
    window();
    // A QPointer turns null when its object is deleted. That tells a rebuilt list from a kept one,
    // even if a new view were made at the old address.
    QPointer<TShowForm> view = window().list_view();
    EXPECT_EQ(run(ok), QDialog::Accepted);
    EXPECT_EQ(window().list_view(), view.data());
    EXPECT_FALSE(view.isNull());
}

TEST_F(OptionsTest, BrowserSettingsAreWrittenWithoutBuildingTheList)
{
    window();
    QPointer<TShowForm> view = window().list_view();
    run(
        [](TOptionsForm& form)
        {
            TFrameWebBrowserSettings& web = *form.settings_page()->web_browser;
            // The choice of a single window has a meaning only with the integrated browser, so it
            // is enabled by the other check box. The script has to check that one first.
            EXPECT_FALSE(web.CheckBox_use_only_one_window->isEnabled());
            web.CheckBox_use_integrated_browser->setChecked(true);
            EXPECT_TRUE(web.CheckBox_use_only_one_window->isEnabled());
            web.CheckBox_use_only_one_window->setChecked(false);
            ok(form);
        });
    EXPECT_FALSE(view.isNull());
    // The fallback in both reads is the opposite of the expected value, so a key that was never
    // written fails the test.
    EXPECT_TRUE(GLB_read_ini_bool(GLB_general_section, WEB_use_integrated_browser_key, false));
    EXPECT_FALSE(GLB_read_ini_bool(GLB_general_section, WEB_use_only_one_window_key, true));
    EXPECT_TRUE(WEB_browser_settings().use_integrated_browser);
}

TEST_F(OptionsTest, ThreatenedMarksOrderAndTextSizeBuildTheListAgain)
{
    window();
    // Copied as plain values, since the settings they come from go away with the old view.
    const bool threatened = list_settings().show_threatened;
    const int order = list_settings().systematic_order;
    QPointer<TShowForm> view = window().list_view();
    run(
        [&](TOptionsForm& form)
        {
            TFrameSettings& page = *form.settings_page();
            // With one order the frame is hidden and there would be nothing to switch, so the
            // order check further down would have no meaning.
            ASSERT_FALSE(page.order->isHidden()) << "this edition offers two orders";
            page.threatened->cb->setChecked(!threatened);
            for (QAbstractButton* item : page.order->items->buttons())
                if (!item->isChecked())
                    item->setChecked(true);
            // The fixture starts at the default size, so this gives the default plus 3, the value
            // checked after the run.
            page.text_size->edit_control->setValue(GLB_list_fonts().text_size() + 3);
            ok(form);
        });
    EXPECT_TRUE(view.isNull()) << "the old list view was replaced";
    EXPECT_EQ(list_settings().show_threatened, !threatened);
    EXPECT_NE(list_settings().systematic_order, order);
    EXPECT_EQ(GLB_list_fonts().text_size(), GLB_default_text_size + 3);
}

TEST_F(OptionsTest, ASoundEditorChosenAndCancelledLeavesTheEarlierOne)
{
    // Written before the dialog is first made, so this is the value that Cancel has to bring back.
    GLB_write_ini_string(GLB_general_section, GLB_sound_editing_program_key, "/usr/bin/earlier");
    programs_.answers.push_back("/usr/bin/later");
    run(
        [](TOptionsForm& form)
        {
            form.settings_page()->sound_editor->Button_select_file->click();
            // The choice reaches the settings before OK. Cancel therefore has to write the earlier
            // program back and not merely skip the writing.
            EXPECT_EQ(GLB_sound_editing_program(), "/usr/bin/later") << "written at once";
            EXPECT_EQ(form.settings_page()->sound_editor->edit_control->text(),
                      QStringLiteral("/usr/bin/later"));
            cancel(form);
        });
    EXPECT_EQ(GLB_sound_editing_program(), "/usr/bin/earlier");
}

// --- The page.

TEST_F(OptionsTest, ThePageShowingLastIsTheFirstNextTime)
{
    run(
        [](TOptionsForm& form)
        {
            form.page_control()->setCurrentIndex(1);
            cancel(form);
        });
    // Destroyed so that the next call of dialog() makes a new one, which has nothing but the
    // settings to tell it the last page.
    dialog_.reset();
    EXPECT_EQ(GLB_read_ini_integer(GLB_general_section, OPT_last_page_key, -1), 1);
    EXPECT_EQ(dialog().page_control()->currentIndex(), 1);
    dialog_.reset();
    // A page past the end, a negative one and a text that is no number must each open the first
    // page. The dialog is reset after each value, since dialog() would otherwise return the one
    // made for the value before.
    for (const char* hostile : {"99", "-4", "garbage"})
    {
        GLB_write_ini_string(GLB_general_section, OPT_last_page_key, hostile);
        EXPECT_EQ(dialog().page_control()->currentIndex(), 0) << hostile;
        dialog_.reset();
    }
}

TEST_F(OptionsTest, AnAreaChangeBuildsTheListAgain)
{
    window();
    QPointer<TShowForm> view = window().list_view();
    run(
        [](TOptionsForm& form)
        {
            TFrameSelectArea* frame = form.area_page()->selection_frame();
            ASSERT_NE(frame, nullptr);
            frame->select_all();
            ok(form);
        });
    EXPECT_TRUE(view.isNull());
}

TEST_F(OptionsTest, AClickOnOneHomeCountryChangesOnlyThatOne)
{
    // Written before the first call of window(), which reads this section when it is made. Writing
    // the list's settings back and reading them shows that the three areas were understood and not
    // just left in the file.
    GLB_write_ini_string("WINDOW 1", AREA_selected_area_key, "PE-BO-PA");
    window().write_list_settings("WINDOW 1");
    ASSERT_EQ(GLB_read_ini_string("WINDOW 1", AREA_selected_area_key, "?"), "PE-BO-PA");
    run(
        [](TOptionsForm& form)
        {
            form.page_control()->setCurrentWidget(form.area_page());
            TFrameSelectArea* frame = form.area_page()->selection_frame();
            ASSERT_NE(frame, nullptr);
            const TAreaFramePicture& picture = *area_frame_picture(TAreaFrameKind::westrel);
            for (int area = TWestrelArea::home_country_1; area <= TWestrelArea::home_country_3;
                 ++area)
            {
                // A seed is a point of the picture that lies in the area; its colour tells whether
                // the area is selected. The same coordinates serve for the click below, as the
                // frame shows the picture at its own size.
                const TSeedPoint seed = picture.seeds[static_cast<std::size_t>(area)][0];
                EXPECT_EQ(frame->picture().pixel(seed.x, seed.y), AREA_selected_colour)
                    << "area " << area << " is shown selected";
            }
            const TSeedPoint peru = picture.seeds[TWestrelArea::home_country_1][0];
            // A click toggles the area under it. From PE-BO-PA the click on the first home country
            // must leave BO-PA, with the other two untouched.
            QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(peru.x, peru.y));
            ok(form);
        });
    window().write_list_settings("WINDOW 1");
    EXPECT_EQ(GLB_read_ini_string("WINDOW 1", AREA_selected_area_key, "?"), "BO-PA");
}

TEST_F(OptionsTest, NoAreaChosenKeepsTheDialogOpenAndSaysWhatToDo)
{
    window();
    const int result = run(
        [&](TOptionsForm& form)
        {
            TFrameSelectArea* frame = form.area_page()->selection_frame();
            ASSERT_NE(frame, nullptr);
            frame->clear_all();
            // With no area the list would have nothing to show, so OK is refused: the dialog stays
            // open with one message. Selecting the areas again lets the second OK end the run.
            ok(form);
            ASSERT_TRUE(form.isVisible());
            ASSERT_EQ(environment_.messages().shown().size(), 1u);
            EXPECT_EQ(environment_.messages().shown()[0].text,
                      GLB_textfile().get_line(AREA_frame_text_section, 1));
            frame->select_all();
            ok(form);
        });
    EXPECT_EQ(result, QDialog::Accepted);
}

// --- The list's place when it is built again.

// The line of the given type that shows the record.
template <typename Record>
int line_showing(const TShowStrings& list, std::uint8_t type, Record Tshow_string_data::*field,
                 const Record record)
{
    // Records are compared by pointer and the first match wins. The type has to match as well,
    // because lines of different types carry the same record: a species' header and its sound bars
    // all point to that species. Without a match the result is -1.
    for (int i = 0; i < list.line_count(); ++i)
        if (list.line(i).type == type && list.line(i).*field == record)
            return i;
    return -1;
}
int family_header_line(const TShowStrings& list, Tfamily* family)
{
    return line_showing(list, line_type::family_header, &Tshow_string_data::family, family);
}
int species_header_line(const TShowStrings& list, Tspecies* species)
{
    return line_showing(list, line_type::species_header, &Tshow_string_data::species, species);
}
bool header_unfolded(const TShowStrings& list, int header)
{
    // The fold state is kept by the line just above the header. Asking for a header above 0 also
    // covers the -1 of a failed search and a header at the very top, neither of which has a line
    // before it.
    return header > 0 && list.line(header - 1).unfolded();
}

// One area of the frame's picture, and in the list a family with two species one after the
// other that both have recordings: the first shown within that area alone, the second not.
struct TAreaChoice
{
    // Stays -1 when no area fits, which the caller has to check before it uses the pointers.
    int area = -1;
    Tfamily* family = nullptr;
    Tspecies* shown = nullptr;
    Tspecies* hidden = nullptr;
};

TAreaChoice choose_area(const Tdata& data, const TShowStrings& list)
{
    const TVisibleSpeciesAndRecordings& now = *list.settings().visible;
    // A working copy, as the search selects one area after another while the list on show has to
    // keep its own selection.
    TVisibleSpeciesAndRecordings within(data);
    within.copy_from(now);
    const auto& seeds = area_frame_picture(TAreaFrameKind::westrel)->seeds;
    for (int area = 0; area < static_cast<int>(seeds.size()); ++area)
    {
        // An area without a seed has no point to click. The test later takes the first seed of the
        // area chosen here, so such areas must not be returned.
        if (seeds[static_cast<std::size_t>(area)].empty())
            continue;
        within.selected_area->clear_all();
        within.selected_area->set(area, true);
        for (int i = 0; i < list.line_count(); ++i)
        {
            Tfamily* family = list.line(i).family;
            if (list.line(i).type != line_type::family_header)
                continue;
            Tspecies* before = nullptr;
            // Counts from 1 and ends at the null after the last species. The species are those
            // visible now, so two in a row here are also neighbours in the list.
            for (int n = 1; Tspecies* species = nth_visible_species(*family, n, now); ++n)
            {
                // Say a family shows A, B and C, and within one area A and C: the pair A, B is
                // taken. Both need recordings, because the test makes a recording of either one
                // the current line.
                if (before && before->has_recordings && species->has_recordings &&
                    species_is_visible(*before, within) && !species_is_visible(*species, within))
                    return {area, family, before, species};
                before = species;
            }
        }
    }
    return {};
}

enum class TRebuildingChange
{
    area,
    text_size,
    systematic_order,
};

// What the user left in the list before the options: the family and one of its species unfolded,
// the first recording of that species current, standing in the middle of the view.
TEST_F(OptionsTest, TheListKeepsWhatWasUnfoldedAndTheCurrentLineWhereTheyAreStillShown)
{
    struct Case
    {
        const char* name;
        TRebuildingChange change;
        // The unfolded species is the one the area hides: the species before it becomes
        // current, where its line stood.
        bool species_hidden;
    };
    const Case cases[] = {
        {"area, the species still shown", TRebuildingChange::area, false},
        {"area, the species no longer shown", TRebuildingChange::area, true},
        {"text size", TRebuildingChange::text_size, false},
        {"systematic order", TRebuildingChange::systematic_order, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case starts afresh: no dialog, the default text size and, further down, a new
        // window. The window's place is written before the new window is made, since that is when
        // it is read.
        dialog_.reset();
        GLB_build_list_fonts(GLB_default_text_size);
        // A window too low for the list, which can keep a line in its place.
        GLB_write_ini_string(SHST_window_section(1), CHILD_coord_key,
                             GLB_rect_to_string(0, 0, 600, 300));
        GLB_write_ini_bool(SHST_window_section(1), CHILD_maximized_key, false);
        window_.reset();
        TShowForm* view = window().list_view();
        // Belongs to the old view, which the run deletes. What is needed afterwards, such as the
        // offset and the recording, is taken out of it beforehand.
        const TShowStrings& before = view->engine();
        const TAreaChoice choice = choose_area(environment_.data(), before);
        ASSERT_GE(choice.area, 0) << "the demo has a species that one area hides";
        Tspecies* species = c.species_hidden ? choice.hidden : choice.shown;

        // The family comes first, then the species: the species' header is looked up once its
        // family is unfolded.
        for (Tspecies* unfolded : {static_cast<Tspecies*>(nullptr), species})
        {
            const int header = unfolded ? species_header_line(before, unfolded)
                                        : family_header_line(before, choice.family);
            ASSERT_GE(header, 0);
            // A header need not be a line that can be current itself; selectable_line() gives the
            // one that stands for it. The key below acts on the current line.
            view->set_current_line(before.selectable_line(header));
            QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
            ASSERT_TRUE(header_unfolded(before, header));
        }
        const int bar =
            line_showing(before, line_type::sound_bar, &Tshow_string_data::species, species);
        ASSERT_GE(bar, 0) << "the species shows a recording";
        // The recording is part of the collection, not of the view, so the pointer can be compared
        // with the rebuilt list.
        const Tcupaitem* recording = before.line(bar).node;
        view->set_current_line(bar);
        // Puts the line half a view below the top: with a view 280 high and the line at 900, the
        // list scrolls to 760 and the line stands at 140.
        view->scroll_to(before.line_y(bar) - view->viewport()->height() / 2);
        // When the area hides the species, its recording goes too, and the species before it is to
        // become current. The offset is therefore that of the line expected to be current, not of
        // the one current now.
        const int expected_before =
            c.species_hidden ? before.selectable_line(species_header_line(before, choice.shown))
                             : bar;
        const int offset = before.line_y(expected_before) - view->scroll_position();
        ASSERT_GE(offset, 0) << "the line to be current is in the view";
        // In a list that is not scrolled, a line could be found in its old place without anything
        // having been done to keep it there.
        ASSERT_GT(view->scroll_position(), 0) << "the list is scrolled";
        const QPointer<TShowForm> old_view = view;

        run(
            [&](TOptionsForm& form)
            {
                TFrameSettings& page = *form.settings_page();
                switch (c.change)
                {
                case TRebuildingChange::area:
                {
                    TFrameSelectArea* frame = form.area_page()->selection_frame();
                    const TSeedPoint seed = area_frame_picture(TAreaFrameKind::westrel)
                                                ->seeds[static_cast<std::size_t>(choice.area)][0];
                    // Cleared first, because a click toggles: afterwards the clicked area is the
                    // only one selected.
                    frame->clear_all();
                    frame->click_at(QPoint(seed.x, seed.y));
                    break;
                }
                case TRebuildingChange::text_size:
                    page.text_size->edit_control->setValue(GLB_list_fonts().text_size() + 4);
                    break;
                case TRebuildingChange::systematic_order:
                    for (QAbstractButton* item : page.order->items->buttons())
                        if (!item->isChecked())
                            item->setChecked(true);
                    break;
                }
                ok(form);
            });
        ASSERT_TRUE(old_view.isNull()) << "the list was built again";
        view = window().list_view();
        const TShowStrings& after = view->engine();

        // In another order the species stands in another family's record.
        Tfamily* family_now = choice.shown->family_in_order.at(
            static_cast<std::size_t>(after.settings().systematic_order));
        // Line numbers from before the run mean nothing in the rebuilt list, so the headers are
        // searched for again by their records.
        const int family = family_header_line(after, family_now);
        EXPECT_TRUE(header_unfolded(after, family)) << "the family";
        const int current = after.current_line();
        ASSERT_GE(current, 0);
        if (c.species_hidden)
        {
            // A negative result means that the hidden species has no header line left.
            EXPECT_LT(species_header_line(after, choice.hidden), 0);
            EXPECT_EQ(current, after.selectable_line(species_header_line(after, choice.shown)))
                << "the species before the one no longer shown";
        }
        else
        {
            EXPECT_TRUE(header_unfolded(after, species_header_line(after, species)))
                << "the species";
            EXPECT_EQ(after.line(current).type, line_type::sound_bar);
            EXPECT_EQ(after.line(current).node, recording) << "the recording";
        }
        // Compared in pixels from the top of the view, not as a line number: in the text size case
        // the lines have other heights, and in the order case other lines stand above.
        EXPECT_EQ(after.line_y(current) - view->scroll_position(), offset)
            << "the current line stands where its line stood";

        const TArea& area = *after.settings().visible->selected_area;
        std::string area_text = area.selection_text();
        if (c.change == TRebuildingChange::area)
        {
            // The expected selection is built apart from the dialog, in the scheme of the
            // fixture's edition, so flags and text are compared with something the dialog had no
            // part in.
            const std::unique_ptr<TArea> one = create_area_scheme(101);
            one->clear_all();
            one->set(choice.area, true);
            area_text = one->selection_text();
            EXPECT_EQ(area.flags(), one->flags());
        }
        ASSERT_GE(window().panel_count(), 3);
        // The area's panel is the last but one: of three panels, the one with index 1.
        const QString panel = window().panel_text(window().panel_count() - 2);
        EXPECT_EQ(panel, to_qstring(area_text)) << "the area's panel: " << panel.toStdString();
    }
}

// --- Audio CDs.

TEST_F(OptionsTest, RowsCountOnlyTheCDsNotOnTheDiscAndTheSetUsesTheFullList)
{
    const auto cds = cds_not_on_disc();
    ASSERT_FALSE(cds.empty()) << "the demo collection has CDs not on the disc";
    ASSERT_TRUE(dialog().audio_cd_page()->needed());
    const TaudioCD& first = *cds[0];
    // Makes sure that the row's number and the CD's number differ. With a disc_index of 3 the row
    // is still labelled 1, while the number in the set is 3; mixing up the two would go unnoticed
    // if both were 1.
    ASSERT_GT(first.disc_index, 1) << "a CD on the disc comes before it";
    QPointer<TShowForm> view = window().list_view();
    // A copy, since the settings it is taken from belong to the view that this run replaces.
    TByteSet before = list_settings().visible->used_audio_cds;
    run(
        [&](TOptionsForm& form)
        {
            const auto& rows = form.audio_cd_page()->cds->rows();
            ASSERT_EQ(rows.size(), cds.size());
            EXPECT_EQ(rows[0].label->text(),
                      QStringLiteral("&1: ") + QString::fromStdString(first.label));
            EXPECT_EQ(rows[0].owned->isChecked(),
                      before.test(static_cast<std::size_t>(first.disc_index)));
            rows[0].owned->setChecked(!rows[0].owned->isChecked());
            ok(form);
        });
    EXPECT_TRUE(view.isNull()) << "the list was built again";
    const TByteSet after = list_settings().visible->used_audio_cds;
    EXPECT_NE(after.test(static_cast<std::size_t>(first.disc_index)),
              before.test(static_cast<std::size_t>(first.disc_index)));
    // Flipping the one number in the old set must give exactly the new one, which shows that no
    // other CD changed.
    before.flip(static_cast<std::size_t>(first.disc_index));
    EXPECT_EQ(after, before) << "only that CD's number changed";
}

TEST_F(OptionsTest, ACDMarkedAsCopiedWithoutAFolderBlocksOK)
{
    ASSERT_FALSE(cds_not_on_disc().empty());
    // Answers the folder question of this run, so it has to stay alive until the run is over.
    test::ScriptedFolderDialog folders;
    const std::string folder = environment_.dir().file("copy");
    std::filesystem::create_directories(folder);
    folders.answers.push_back(folder + "/");
    const int result = run(
        [&](TOptionsForm& form)
        {
            const auto& row = form.audio_cd_page()->cds->rows()[0];
            // Cleared so that the check finds no folder, whatever the demo collection had set.
            row.cd->hard_disk_directory.clear();
            row.on_hard_disk->setChecked(true);
            ok(form);
            ASSERT_TRUE(form.isVisible()) << "the check kept the dialog open";
            ASSERT_EQ(environment_.messages().shown().size(), 1u);
            const std::string text = environment_.messages().shown()[0].text;
            EXPECT_NE(text.find("\"" + row.cd->title + "\""), std::string::npos) << text;
            // Masked, because the flags may hold other bits beside the icon.
            EXPECT_EQ(environment_.messages().shown()[0].flags & mb::icon_stop, mb::icon_stop);
            // Takes the queued folder, which ends with a separator. With a folder set, the second
            // OK passes.
            row.folder->click();
            EXPECT_EQ(row.cd->hard_disk_directory, folder) << "without the trailing separator";
            ok(form);
        });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(cds_not_on_disc()[0]->copied_to_hard_disk);
}

class OptionsImagesTest : public OptionsTest
{
  protected:
    std::string write_image(const std::string& name)
    {
        const std::string cue = environment_.dir().file(name + ".cue");
        // EXPECT and not ASSERT, as a function that returns a value cannot use ASSERT. The path
        // comes back even when writing failed, with the failure already reported.
        EXPECT_TRUE(writers::write_cd_image(cue, environment_.dir().file(name + ".bin"),
                                            {writers::cd_track_of_length(1000)}));
        return cue;
    }
    static QStringList drive_captions(TOptionsForm& form)
    {
        // Collected anew at each call, since the buttons change as images are added and removed.
        QStringList captions;
        for (QAbstractButton* item : form.audio_cd_page()->player->items->buttons())
            captions << item->text();
        return captions;
    }
};

TEST_F(OptionsImagesTest, ImagesAddedAndRemovedThroughTheDialogAreDrives)
{
    // The machine may have drives of its own, so the counts below are relative to it. The fixture
    // has emptied the image list, so no image is in this number.
    const std::size_t real_drives = CD_audio_drives().size();
    const std::string first = write_image("first");
    const std::string second = write_image("second");
    // The program holds the images in memory and in the settings, so both are set to the same
    // start.
    CD_set_image_list({first});
    GLB_write_ini_string(GLB_general_section, CD_images_key, first);
    images_.answers.push_back(environment_.dir().file("second.bin")); // its CUE sheet is kept
    run(
        [&](TOptionsForm& form)
        {
            TFrameAudioCDsSettings& page = *form.audio_cd_page();
            EXPECT_EQ(page.player->isHidden(), real_drives == 0) << "one drive: no choice";
            page.image_files->Button_add->click();
            // The images are joined by semicolons and written as soon as one is added, before OK.
            EXPECT_EQ(GLB_read_ini_string(GLB_general_section, CD_images_key, ""),
                      first + ";" + second);
            EXPECT_FALSE(page.player->isHidden());
            EXPECT_EQ(page.player->drive_count(), static_cast<int>(real_drives) + 2);
            EXPECT_TRUE(drive_captions(form).last().endsWith(QStringLiteral("(second.cue)")));
            // Button ids start at 0 but the stored drive number at 1. Without real drives the two
            // images have ids 0 and 1, and choosing the last one stores 2.
            page.player->items->button(page.player->drive_count() - 1)->setChecked(true);
            ok(form);
        });
    EXPECT_EQ(GLB_read_ini_integer(GLB_general_section, SB_audio_cd_drive_key, 0),
              static_cast<int>(real_drives) + 2);
    EXPECT_EQ(dialog().audio_cd_drive_index(), static_cast<int>(real_drives) + 2);
    run(
        [&](TOptionsForm& form)
        {
            TFrameAudioCDImages& files = *form.audio_cd_page()->image_files;
            // Both buttons show their whole captions on the page.
            auto* pages = form.findChild<QTabWidget*>();
            ASSERT_NE(pages, nullptr);
            pages->setCurrentWidget(pages->widget(pages->count() - 1));
            QApplication::processEvents();
            for (const QPushButton* button : {files.Button_add, files.Button_remove})
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << button->text().toStdString();
            // The rows follow the order of the images, so row 0 is the first file and the second
            // must remain, in the settings as well as in memory.
            files.images->setCurrentRow(0);
            files.Button_remove->click();
            ok(form);
        });
    EXPECT_EQ(GLB_read_ini_string(GLB_general_section, CD_images_key, ""), second);
    EXPECT_EQ(CD_image_list(), std::vector<std::string>{second});
}

TEST_F(OptionsImagesTest, FilesThatAreNoImagesAreRefusedWithAMessage)
{
    // A folder whose name ends like a CUE sheet: the extension alone must not be enough.
    const std::string folder = environment_.dir().file("a folder.cue");
    std::filesystem::create_directories(folder);
    const std::string text = environment_.dir().write("notes.txt", "hello");
    const std::string lone_bin = environment_.dir().write("lone.bin", std::string(2352, '\0'));
    // The semicolon separates the entries in the settings, so this one path would be read back as
    // two.
    const std::string semicolon = environment_.dir().write("a;b.cue", "FILE");
    for (const std::string& chosen :
         {folder, text, lone_bin, semicolon, std::string("/no/such.cue")})
        images_.answers.push_back(chosen);
    run(
        [&](TOptionsForm& form)
        {
            // Each call takes one queued answer, so the number of rounds has to match the five
            // files above; a sixth would get no file at all.
            for (int i = 0; i < 5; ++i)
                EXPECT_FALSE(form.audio_cd_page()->image_files->add_image());
            ok(form);
        });
    EXPECT_EQ(environment_.messages().shown().size(), 5u);
    EXPECT_TRUE(CD_image_list().empty());
    // Getting the fallback back means that the key was never written, not even as an empty list.
    EXPECT_EQ(GLB_read_ini_string(GLB_general_section, CD_images_key, "none"), "none");
}

TEST_F(OptionsImagesTest, HostileSettingsGiveSaneValues)
{
    const std::string image = write_image("disc");
    const std::string folder = environment_.dir().path().string();
    // Three entries: a folder, a real image and unreadable bytes. All three stay in the list on
    // the page, where the user can see and remove them.
    GLB_write_ini_string(GLB_general_section, CD_images_key,
                         folder + ";" + image + ";\x01\xff garbage");
    CD_set_image_list(
        CD_parse_image_list(GLB_read_ini_string(GLB_general_section, CD_images_key, "")));
    GLB_write_ini_string(GLB_general_section, SB_audio_cd_drive_key, "99");
    GLB_write_ini_string(GLB_general_section, GLB_text_size_key, "1000000");
    GLB_write_ini_string(SHST_window_section(1), SHST_systematic_order_key, "77");
    GLB_build_list_fonts(read_text_size());
    // Made here, after the settings are written and the fonts are built from them, so that it
    // starts with those values. window() finds it in place and returns it.
    window_ = std::make_unique<TChildForm>(context_);
    window_->initialize({.restore_from_settings = true});
    window_->show();
    QPointer<TShowForm> view = window().list_view();
    run(
        [&](TOptionsForm& form)
        {
            EXPECT_EQ(form.settings_page()->text_size->edit_control->value(),
                      GLB_default_text_size);
            // The button's id 0 and the drive index 1 checked at the end are the same first drive,
            // one counted from 0 and the other from 1.
            EXPECT_EQ(form.audio_cd_page()->player->items->checkedId(), 0) << "the first drive";
            EXPECT_EQ(form.audio_cd_page()->image_files->images->count(), 3);
            ok(form);
        });
    // OK without a change must not build the list again just because the stored values were
    // replaced by usable ones.
    EXPECT_FALSE(view.isNull()) << "nothing changed";
    EXPECT_EQ(dialog().audio_cd_drive_index(), 1);
}

} // namespace
} // namespace velmora

namespace velmora
{
namespace
{

TEST_F(OptionsImagesTest, CopyToHardDiskMarksTheRowAndSetsItsFolder)
{
    const std::vector<writers::TCdImageTrack> tracks = {writers::cd_track_of_length(1000),
                                                        writers::cd_track_of_length(1500, 660.0)};
    const std::string cue = environment_.dir().file("mine.cue");
    ASSERT_TRUE(writers::write_cd_image(cue, environment_.dir().file("mine.bin"), tracks));
    CD_set_image_list({cue});
    test::ScriptedFolderDialog folders;
    const std::string music = environment_.dir().file("Music");
    std::filesystem::create_directories(music);
    folders.answers.push_back(music);
    std::string copy_folder;
    run(
        [&](TOptionsForm& form)
        {
            const auto& row = form.audio_cd_page()->cds->rows()[0];
            // Gives the demo's CD the signature of the image just written, so that the disc in the
            // drive is recognised as this CD. It is computed from the same tracks; a change to
            // them changes both.
            row.cd->disc_signature = writers::cd_image_signature(tracks);
            row.cd->hard_disk_directory.clear();
            ASSERT_FALSE(row.on_hard_disk->isChecked());
            row.copy->click();
            // Read during the run, right after the click, which has copied the tracks and set the
            // folder by the time it returns.
            copy_folder = row.cd->hard_disk_directory;
            EXPECT_TRUE(row.on_hard_disk->isChecked());
            ok(form);
        });
    EXPECT_TRUE(environment_.messages().shown().empty());
    // The copy goes into a folder of its own inside the chosen one, not straight into it.
    ASSERT_EQ(std::filesystem::path(copy_folder).parent_path(), music);
    EXPECT_TRUE(std::filesystem::is_regular_file(copy_folder + "/Track 01.wav"));
    EXPECT_TRUE(std::filesystem::is_regular_file(copy_folder + "/Track 02.wav"));
    EXPECT_TRUE(cds_not_on_disc()[0]->copied_to_hard_disk);
}

TEST_F(OptionsTest, TheSoundOutputIsKeptByNameAndOneThatIsGoneShowsTheDefault)
{
    // SDL's dummy driver makes the devices independent of the machine. It has to be set before SDL
    // opens its audio, as that is when the variable is read.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TAudioOutput::instance().choose_device("a device unplugged since");
    std::string offered;
    run(
        [&](TOptionsForm& form)
        {
            TFrameOutputDevice& frame = *form.settings_page()->output_device;
            // The default and one device of the driver. The missing device gets no entry, and the
            // selection falls back to index 0.
            ASSERT_EQ(frame.devices->count(), 2);
            EXPECT_EQ(frame.devices->currentIndex(), 0);
            EXPECT_EQ(frame.devices->itemText(0), QStringLiteral("The desktop's default"));
            EXPECT_EQ(frame.playing->text(), QStringLiteral("Plays on: The desktop's default"));
            frame.devices->setCurrentIndex(1);
            // Taken from the entry itself, so the test does not depend on what the driver calls
            // its device.
            offered = path_from_qstring(frame.devices->itemText(1));
            ok(form);
        });
    EXPECT_FALSE(offered.empty());
    EXPECT_EQ(GLB_read_ini_string(GLB_general_section, AUDIO_output_device_key, ""), offered);
    EXPECT_EQ(TAudioOutput::instance().chosen_device(), offered);
    // The output is one instance for the whole process, so the choice is taken back for the tests
    // that follow.
    TAudioOutput::instance().choose_device("");
}

} // namespace
} // namespace velmora
