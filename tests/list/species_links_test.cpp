// The links of a recording's other species: every one of the demo collection goes to that
// species in the same recording, a real click on a drawn link goes there, Back and Forward go
// over the places the list jumped from, the keys reach the links too (Tab and Shift+Tab step over
// them, drawn highlighted, Enter follows one, Escape leaves them), and a species the filter hides
// is plain text with a tooltip that names it.

#include "core/gui/marked_up_text.h"
#include "data/display_names.h"
#include "list/list_texts.h"
#include "list/other_species_links.h"
#include "list/show_form.h"
#include "list/show_renderer.h"
#include "support/demo_environment.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora
{
namespace
{

demo::TDemoOptions demo_collection(int families)
{
    demo::TDemoOptions options;
    options.edition = 112;
    options.families = families;
    return options;
}

class SpeciesLinksTest : public ::testing::Test
{
  protected:
    explicit SpeciesLinksTest(int families = 6) : environment_(demo_collection(families))
    {
        view_ = std::make_unique<TShowForm>(data(), nullptr, fonts_);
        view_->set_beep([this] { ++beeps_; });
        view_->resize(700, 400);
        view_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        settings_ = std::make_unique<SHST_TShowStringsData>(data(), SHST_window_section(1));
        view_->fill_from_settings(*settings_, std::string());
    }

    Tdata& data() { return environment_.data(); }
    TShowForm& view() { return *view_; }
    TShowStrings& list() { return view_->engine(); }
    TListPaintContext context() { return {list(), GLB_list_bitmaps(), Qt::white, -1, nullptr, {}}; }

    // A recording of a shown species whose other-species line holds a link, with its details
    // unfolded in the list and in view; the line of those details.
    int unfold_details_with_a_link()
    {
        for (const auto& species : data().all_species())
            for (Tcupaitem* node : visible_recording_nodes(*species, *settings_->visible))
                if (SHST_other_species_link(*node, list().settings(), 0) &&
                    view().go_to_recording(position_of(*species), *node))
                {
                    const int letter = quality_letter_of(*node);
                    list().unfold_or_fold(letter, TFoldMode::unfold_only);
                    view().scroll_to(list().line_y(letter) - 40);
                    view().viewport()->repaint();
                    return line_of(line_type::other_species, *node);
                }
        return -1;
    }
    TFindResult position_of(const Tspecies& species)
    {
        view().go_to_species(species);
        const int line = list().current_line();
        TFindResult found;
        found.found = true;
        found.position = {static_cast<int>(list().line(list().family_header_of(line)).data),
                          static_cast<int>(list().line(list().species_header_of(line)).data)};
        found.animal_group_code = species.animal_group();
        found.matched_name = list().settings().names().main_name;
        return found;
    }
    int line_of(int type, const Tcupaitem& node)
    {
        for (int i = 0; i < list().line_count(); ++i)
            if (list().line(i).type == type && list().line(i).node == &node)
                return i;
        return -1;
    }
    int quality_letter_of(const Tcupaitem& node)
    {
        return line_of(line_type::quality_letter, node);
    }
    // The links of a line (a link in several fonts is drawn as several runs).
    int link_count(int line)
    {
        const TTextLayout layout = SHST_line_text_layout(context(), view().line_place(line));
        return layout.links.empty() ? 0 : layout.links.back().link_index + 1;
    }
    QPoint link_point(int line, int link_index)
    {
        const TTextLayout layout = SHST_line_text_layout(context(), view().line_place(line));
        for (const TLinkRun& link : layout.links)
            if (link.link_index == link_index)
                return view().to_client(QPoint(link.left + 2, link.underline_y - 3));
        ADD_FAILURE() << "no link " << link_index << " on line " << line;
        return {};
    }

    // The pixels of the link's cells painted in the highlight colour.
    int highlighted_pixels_of_link(int line, int link_index)
    {
        view().viewport()->repaint();
        const QImage shown = view().viewport()->grab().toImage();
        const TTextLayout layout = SHST_line_text_layout(context(), view().line_place(line));
        int pixels = 0;
        for (const TTextRun& run : layout.runs)
            for (const TLinkRun& link : layout.links)
                if (link.link_index == link_index && run.underlined && run.x == link.left &&
                    run.baseline + 1 == link.underline_y)
                {
                    const QRect cell(view().to_client(run.cell().topLeft()), run.cell().size());
                    for (int y = cell.top(); y <= cell.bottom(); ++y)
                        for (int x = cell.left(); x <= cell.right(); ++x)
                            pixels += shown.rect().contains(x, y) &&
                                      shown.pixelColor(x, y) == GLB_highlight_colour();
                }
        return pixels;
    }

    test::TDemoEnvironment environment_;
    TListFonts fonts_{15};
    std::unique_ptr<SHST_TShowStringsData> settings_;
    int beeps_ = 0;
    std::unique_ptr<TShowForm> view_;
};

// Where the list stands: its current line's records and the scroll position.
struct TStanding
{
    TLineKey current;
    int scroll = 0;
    bool operator==(const TStanding&) const = default;
};

TStanding standing_of(TShowForm& view)
{
    return {SHST_line_key(view.engine(), view.engine().current_line()), view.scroll_position()};
}

TEST_F(SpeciesLinksTest, EveryOtherSpeciesLinkOfTheCollectionGoesToThatSpeciesInTheSameRecording)
{
    // In the demo every other species is heard in the background; every second species gets its
    // first such item as one of its own recordings, so that links go to sound bars too.
    for (std::size_t i = 0; i < data().all_species().size(); i += 2)
        for (Tcupaitem* item = data().all_species()[i]->first_item; item;
             item = item->next_of_species)
            if (!item->is_own)
            {
                item->is_own = true;
                break;
            }
    int links = 0;
    int to_sound_bars = 0;
    for (const auto& species : data().all_species())
        for (Tcupaitem* node : visible_recording_nodes(*species, *settings_->visible))
        {
            int index = 0;
            for (const TOtherSpeciesEntry& entry :
                 SHST_other_species_entries(*node, list().settings()))
            {
                if (!entry.linked)
                    continue;
                SCOPED_TRACE(node->recording->recording_id + " -> " +
                             entry.item->species->scientific_name);
                ++links;
                Tcupaitem* target = SHST_other_species_link(*node, list().settings(), index++);
                ASSERT_EQ(target, entry.item);
                ASSERT_TRUE(view().go_to_item(*target));
                const Tshow_string_data& current = list().line(list().current_line());
                EXPECT_EQ(current.species, target->species);
                if (SHST_is_listed_recording(*target, list().settings()))
                {
                    // Its own recording: the sound bar of the same cut part.
                    ++to_sound_bars;
                    EXPECT_EQ(current.type, line_type::sound_bar);
                    ASSERT_NE(current.node, nullptr);
                    EXPECT_EQ(current.node->recording, node->recording);
                }
                else
                {
                    // Heard only in the background there: the species' name.
                    EXPECT_EQ(list().species_header_of(list().current_line()),
                              list().current_line() - 1);
                }
            }
        }
    EXPECT_GT(to_sound_bars, 0);
    EXPECT_GT(links, to_sound_bars);
    std::cout << links << " links, " << to_sound_bars << " to sound bars of their own\n";
}

TEST_F(SpeciesLinksTest, AClickOnALinkGoesThereAndBackAndForwardReturn)
{
    const int line = unfold_details_with_a_link();
    ASSERT_GE(line, 0);
    const Tcupaitem& node = *list().line(line).node;
    const Tcupaitem* target = SHST_other_species_link(node, list().settings(), 0);
    view().set_current_line(quality_letter_of(node));
    const TStanding before = standing_of(view());

    QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, link_point(line, 0));
    const Tshow_string_data& current = list().line(list().current_line());
    EXPECT_EQ(current.species, target->species);
    const TStanding there = standing_of(view());
    EXPECT_FALSE(there == before);

    QTest::keyClick(&view(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(standing_of(view()), before);
    QTest::keyClick(&view(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(standing_of(view()), there);
    // The mouse's back and forward buttons do the same.
    QTest::mouseClick(view().viewport(), Qt::BackButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(standing_of(view()), before);
    QTest::mouseClick(view().viewport(), Qt::ForwardButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(standing_of(view()), there);
    // Nothing lies ahead of the last jump: Forward beeps and stays.
    EXPECT_FALSE(view().jump_history().can_go_forward());
    QTest::keyClick(&view(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(standing_of(view()), there);
}

TEST_F(SpeciesLinksTest, TabStepsOverTheLinksOfTheCurrentRecordingAndEnterFollowsOne)
{
    const int line = unfold_details_with_a_link();
    ASSERT_GE(line, 0);
    const Tcupaitem& node = *list().line(line).node;
    const int links = link_count(line);
    ASSERT_GT(links, 0);
    view().activateWindow();
    view().setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
    for (const int recording_line : {quality_letter_of(node), line_of(line_type::sound_bar, node)})
    {
        SCOPED_TRACE(list().line(recording_line).type);
        view().set_current_line(recording_line);
        EXPECT_EQ(view().focused_link(), -1);
        EXPECT_EQ(highlighted_pixels_of_link(line, 0), 0);
        // Tab: link after link, each drawn highlighted, the current line staying.
        for (int link = 0; link < links; ++link)
        {
            QTest::keyClick(&view(), Qt::Key_Tab);
            EXPECT_EQ(view().focused_link(), link);
            EXPECT_EQ(list().current_line(), recording_line);
            EXPECT_GT(highlighted_pixels_of_link(line, link), 0);
            if (link > 0)
            {
                EXPECT_EQ(highlighted_pixels_of_link(line, link - 1), 0);
            }
        }
        // Shift+Tab: back over them to the recording itself.
        for (int link = links - 2; link >= -1; --link)
        {
            QTest::keyClick(&view(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(view().focused_link(), link);
            EXPECT_EQ(list().current_line(), recording_line);
        }
        // Escape leaves the links; Tab past the last one goes on to the next entry as before.
        QTest::keyClick(&view(), Qt::Key_Tab);
        QTest::keyClick(&view(), Qt::Key_Escape);
        EXPECT_EQ(view().focused_link(), -1);
        EXPECT_EQ(highlighted_pixels_of_link(line, 0), 0);
        for (int link = 0; link <= links; ++link)
            QTest::keyClick(&view(), Qt::Key_Tab);
        EXPECT_EQ(view().focused_link(), -1);
        EXPECT_EQ(list().current_line(), list().next_entry(recording_line));
    }

    // Enter follows the focused link; Alt+Left comes back to the recording.
    view().set_current_line(quality_letter_of(node));
    QTest::keyClick(&view(), Qt::Key_Tab);
    const TStanding before = standing_of(view());
    const Tcupaitem* target = SHST_other_species_link(node, list().settings(), 0);
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_EQ(list().line(list().current_line()).species, target->species);
    EXPECT_EQ(view().focused_link(), -1);
    QTest::keyClick(&view(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(standing_of(view()), before);
    EXPECT_EQ(beeps_, 0);
}

TEST_F(SpeciesLinksTest, ASpeciesTheFilterHidesIsPlainTextWithATooltipThatNamesIt)
{
    const int line = unfold_details_with_a_link();
    ASSERT_GE(line, 0);
    const Tcupaitem& node = *list().line(line).node;
    Tspecies& hidden = *SHST_other_species_link(node, list().settings(), 0)->species;
    const int links_before = link_count(line);
    hidden.in_edition = false;

    const std::string text = recording_details(node, list().settings()).other_species;
    const std::string name = trimmed_species_display_name(hidden, list().settings().names());
    EXPECT_EQ(text.find(std::string(1, markup::underline) + hidden.common_name), std::string::npos);
    EXPECT_NE(text.find(hidden.common_name), std::string::npos);
    EXPECT_EQ(SHST_hidden_other_species(node, list().settings()), name);

    // The list laid out again shows one link less; the tooltip over the plain name names it.
    const TListPlace place = view().place();
    view().fill_keeping_place(*settings_, place);
    view().viewport()->repaint();
    const int shown = line_of(line_type::other_species, node);
    ASSERT_GE(shown, 0);
    const TTextLayout layout = SHST_line_text_layout(context(), view().line_place(shown));
    EXPECT_EQ(link_count(shown), links_before - 1);
    const auto plain = std::find_if(
        layout.runs.begin(), layout.runs.end(),
        [&](const TTextRun& run) {
            return !run.underlined && run.text.contains(QString::fromStdString(hidden.common_name));
        });
    ASSERT_NE(plain, layout.runs.end());
    const QPoint at = view().to_client(plain->cell().center());
    QHelpEvent help(QEvent::ToolTip, at, view().viewport()->mapToGlobal(at));
    QApplication::sendEvent(view().viewport(), &help);
    EXPECT_TRUE(QToolTip::text().contains(QString::fromStdString(name)))
        << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().startsWith(QString::fromStdString(shstr(20))));
}

} // namespace
} // namespace velmora
