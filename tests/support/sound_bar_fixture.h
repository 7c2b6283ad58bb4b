#pragma once
// The program's main window on a small demo collection whose lists get real sound bars, with
// sound files written for the recordings a test plays, the base directory on the collection's
// folder, a scripted folder dialog and scripted message boxes. Playing goes through the real
// players and the real sound output (SDL's dummy driver): the tests step a bar's timer handler
// themselves and wait, within a bound, for the output to get on.

#include "core/base_directory.h"
#include "core/globals.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "data/media_paths.h"
#include "list/child_form.h"
#include "list/show_form.h"
#include "list/sound_bars.h"
#include "list/top_forms.h"
#include "platform/folder_dialog.h"
#include "sound/gui/sound_bar.h"
#include "support/demo_environment.h"
#include "support/scripted_folder_dialog.h"
#include "writers/sound_writers.h"

#include <QScrollBar>
#include <QTest>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace velmora::test
{

inline demo::TDemoOptions sound_bar_collection()
{
    demo::TDemoOptions options;
    options.edition = 112;
    options.families = 3;
    return options;
}

class SoundBarWindowTest : public ::testing::Test
{
  protected:
    // prepare: fills in what the window's context offers beyond its sound bars, before the
    // window is made.
    explicit SoundBarWindowTest(const std::function<void(TChildFormContext&)>& prepare = {})
        : environment_(sound_bar_collection()), saved_base_(GLB_base_directory()),
          base_(environment_.dir().path().string() + "/")
    {
        GLB_set_base_directory(base_);
        GLB_media_resolver().forget();
        // A window of a known size, not maximized.
        GLB_write_ini_string(SHST_window_section(1), CHILD_coord_key, "0,0,800,1000");
        GLB_write_ini_bool(SHST_window_section(1), CHILD_maximized_key, false);
        context_.attach_sound_bars = [this](TShowForm& view)
        { SB_attach_sound_bars(view, services_); };
        if (prepare)
            prepare(context_);
        window_ = std::make_unique<TChildForm>(context_);
        TChildFormSetup setup;
        setup.restore_from_settings = true;
        window_->initialize(setup);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    ~SoundBarWindowTest() override
    {
        window_.reset();
        GLB_set_base_directory(saved_base_);
        GLB_media_resolver().forget();
    }

    Tdata& data() { return environment_.data(); }
    ScriptedMessages& messages() { return environment_.messages(); }
    TShowForm& view() { return *window_->list_view(); }
    TShowStrings& list() { return view().engine(); }
    Tsound_bars& bars() { return *dynamic_cast<Tsound_bars*>(list().sound_bars()); }

    int find_line(int type, const std::function<bool(const Tshow_string_data&)>& wanted)
    {
        for (int i = 0; i < list().line_count(); ++i)
            if (list().line(i).type == type && wanted(list().line(i)))
                return i;
        return -1;
    }
    int header_of(const Tspecies& species)
    {
        return find_line(line_type::species_header,
                         [&](const Tshow_string_data& line) { return line.species == &species; });
    }
    int header_of(const Tfamily& family)
    {
        return find_line(line_type::family_header,
                         [&](const Tshow_string_data& line) { return line.family == &family; });
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view(), static_cast<Qt::Key>(key), modifiers);
    }
    // Makes the entry of a header current and unfolds it with the keypad's plus.
    void open(int header)
    {
        ASSERT_GE(header, 0);
        view().set_current_line(list().selectable_line(header));
        press(Qt::Key_Plus, Qt::KeypadModifier);
        ASSERT_TRUE(list().line(header - 1).unfolded()) << "header " << header;
    }
    // Paints the view, which puts the bars of the lines in sight on them.
    void paint() { view().viewport()->repaint(); }

    // Every family unfolded (the fixture's list shows all species rows).
    void unfold_families()
    {
        std::vector<const Tfamily*> families;
        for (int i = 0; i < list().line_count(); ++i)
            if (list().line(i).type == line_type::family_header)
                families.push_back(list().line(i).family);
        for (const Tfamily* family : families)
            open(header_of(*family));
    }
    // The species unfolded, its header near the top of the view, and painted.
    void unfold(const Tspecies& species)
    {
        open(header_of(species));
        show_at_top(species);
    }
    void show_at_top(const Tspecies& species)
    {
        view().scroll_to(list().line_y(header_of(species)) - 5);
        paint();
    }

    // The first listed species with at least two own recordings that all have files of their
    // own (or, with audio_cd, whose first own recording plays from an audio CD whose tracks are
    // on the disc).
    Tspecies& species_with_recordings(bool audio_cd = false)
    {
        unfold_families();
        for (int i = 0; i < list().line_count(); ++i)
        {
            const Tshow_string_data& line = list().line(i);
            if (line.type != line_type::species_header)
                continue;
            const std::vector<Tcupaitem*> own = own_items(*line.species);
            if (own.empty())
                continue;
            const bool all_files = std::all_of(
                own.begin(), own.end(), [](Tcupaitem* item) { return item->recording->is_file; });
            const Tcutpart& first = *own.front()->recording;
            const bool first_on_cd = !first.is_file && first.audio_cd && first.audio_cd->on_disc;
            if (audio_cd ? first_on_cd : all_files && own.size() >= 2)
                return *line.species;
        }
        ADD_FAILURE() << "no species with such recordings";
        return *data().all_species().front();
    }
    static std::vector<Tcupaitem*> own_items(const Tspecies& species)
    {
        std::vector<Tcupaitem*> items;
        for (Tcupaitem* item = species.first_item; item && item->is_own;
             item = item->next_of_species)
            items.push_back(item);
        return items;
    }

    // The bars of the species' recordings, in list order (painted first).
    std::vector<Tsound_bar*> bars_of(const Tspecies& species)
    {
        std::vector<Tsound_bar*> found;
        for (int i = 0; i < list().line_count(); ++i)
        {
            const Tshow_string_data& line = list().line(i);
            if (line.type == line_type::sound_bar && line.sound_bar->node->species == &species &&
                line.sound_bar->bar)
                found.push_back(line.sound_bar->bar);
        }
        return found;
    }
    int line_of(const Tsound_bar& bar)
    {
        return find_line(line_type::sound_bar, [&](const Tshow_string_data& line)
                         { return line.sound_bar->bar == &bar; });
    }

    // Writes the recording's sound file (a tone of the given length) where the tables put it.
    std::string write_sound(const Tcutpart& recording, int length_ms,
                            const std::string& base = std::string())
    {
        const std::string path = (base.empty() ? base_ : base) + recording_relative_path(recording);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(writers::write_sound_file_of_kind(path, recording.sound_file_kind,
                                                      writers::synthesise_tone(440, length_ms)))
            << path;
        GLB_media_resolver().forget();
        return path;
    }

    // Steps the bar's timer handler, as its timer does, until the condition holds (at most
    // three seconds of playing).
    static bool step_until(Tsound_bar& bar, const std::function<bool()>& condition)
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > give_up)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            bar.TimerTimer();
        }
        return true;
    }
    static void click(Tsound_bar& bar) { QTest::mouseClick(bar.button(), Qt::LeftButton); }
    static void key(Tsound_bar& bar, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(bar.button(), static_cast<Qt::Key>(key), modifiers);
    }

    TDemoEnvironment environment_;
    std::string saved_base_;
    std::string base_;
    Ttop_forms top_forms_;
    TChildFormContext context_{environment_.data(), top_forms_};
    TSoundBarServices services_;
    std::unique_ptr<TChildForm> window_;
};

} // namespace velmora::test
