// The program as the desktop's media player on a session bus of the test's own: the addresses
// OpenUri takes and refuses, a recording played from its address, and the play list's rows gone
// through with Next and Previous while its show plays. Calls come from a second connection, so
// they go through the bus as another program's do; sounds play through the real players and the
// dummy sound output.

#include "desktop/media_metadata.h"
#include "desktop/media_player.h"
#include "desktop/recording_uri.h"
#include "playlists/play_list_form.h"
#include "playlists/play_list_formats.h"
#include "playlists/play_list_model.h"
#include "playlists/play_sound_options_frame.h"
#include "shows/show_clock.h"
#include "shows/sound_show.h"
#include "support/sound_bar_fixture.h"

#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QPushButton>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace velmora::test
{
namespace
{

// The name comes from the program's own constant, so the calls go to whatever name it claims. The
// path and the interface below are written out because the MPRIS standard fixes them.
const QString bus_name = QString::fromLatin1(DESK_bus_name);
const QString object_path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString player_interface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A session bus of the test's own, which the program's connection then uses.
class PrivateSessionBus
{
  public:
    // Each early return leaves caller_ null, so a failed start shows as ready() being false, which
    // publish() turns into a failed assertion.
    PrivateSessionBus()
    {
        // --nofork keeps the daemon as this QProcess's own child, so kill() in the destructor
        // reaches it. --print-address=1 writes the address to standard output, where readLine()
        // picks it up.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(5000))
            return;
        // Output can arrive in pieces, so this waits until a whole line is there. It gives up when
        // the daemon ends or stays silent for five seconds; the address is then empty if nothing
        // was printed.
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000))
        {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        if (address_.isEmpty())
            return;
        // Has to happen before publish(): a session bus connection finds its bus through this
        // variable when it is opened.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
        caller_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address_, QStringLiteral("caller")));
    }
    ~PrivateSessionBus()
    {
        // Qt keeps a named connection until it is disconnected by name, and connectToBus hands out
        // an existing one again. Dropping both the object and the name lets the next test's
        // "caller" connect to its own daemon. The daemon goes last, after its client.
        caller_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    bool ready() const { return caller_ && caller_->isConnected(); }

    // The call's answer, as another program on the bus gets it.
    QDBusMessage call(const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(bus_name, object_path, interface, method);
        message.setArguments(arguments);
        // The player that answers lives in this same process, so a blocking call would keep it
        // from answering. The call is sent asynchronously and qWaitFor runs the event loop
        // meanwhile. Its 6000 ms exceed the call's own 5000 ms, so a timeout normally comes back
        // as an error reply, not as the empty message.
        QDBusPendingCall pending = caller_->asyncCall(message, 5000);
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 6000))
            return {};
        return pending.reply();
    }
    QDBusMessage player_call(const QString& method, const QVariantList& arguments = {}) const
    {
        return call(player_interface, method, arguments);
    }
    // Get wraps the value in a D-Bus variant, which is taken off here. A failed call gives an
    // invalid QVariant, which reads as false or as an empty string.
    QVariant property(const QString& name, const QString& interface = player_interface) const
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {interface, name});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().front().value<QDBusVariant>().variant();
    }

  private:
    QProcess daemon_;
    QString address_;
    std::unique_ptr<QDBusConnection> caller_;
};

// Joins a play list, the show it starts and the published player, and notes which rows play. The
// contexts, clock and random source are declared before play_list_ and player_, so they are
// destroyed after them.
class MediaPlayerTest : public SoundBarWindowTest
{
  protected:
    MediaPlayerTest()
    {
        // Stands in for the program's way of opening a show. The window is held in a QPointer,
        // which turns null if the window goes away by itself, so the destructor can delete it
        // either way.
        play_list_context_.start_show = [this](TPlayListForm& list, int)
        {
            show_window_ = SHOW_open_play_list_show(shows_, list);
            return static_cast<QWidget*>(show_window_.data());
        };
        // Adds the row number at each enabled play step. A row played again adds another entry, so
        // the size of played_rows_ counts plays and its back is the latest row.
        shows_.on_step = [this](const TShowStep& step)
        {
            if (step.tag == show_tag::play && step.next.enabled)
                played_rows_.push_back(play_list_->play_row());
        };
        play_list_ = std::make_unique<TPlayListForm>(play_list_context_);
        species_ = &species_with_recordings();
        items_ = own_items(*species_);
        for (Tcupaitem* item : items_)
            write_sound(*item->recording, sound_length_ms);
    }
    ~MediaPlayerTest() override
    {
        // The player was given a bare pointer to the play list, and the show was opened on that
        // list, so both go before the list itself.
        player_.reset();
        delete show_window_.data();
        play_list_.reset();
    }

    void publish()
    {
        ASSERT_TRUE(bus_.ready()) << "no private session bus (dbus-daemon)";
        player_ = DESK_publish_media_player({top_forms_, play_list_.get(), {}, {}});
        ASSERT_TRUE(player_) << "the player did not get on the bus";
    }
    std::string own_file(const Tcupaitem& item) const
    {
        return recording_own_file_path(*item.recording);
    }
    // Null both when no sound bar is open and when the open one is not playing. Tests compare the
    // address, so the very same item is meant, not an equal one.
    static const Tcupaitem* playing_item()
    {
        const Tsound_bar* bar = TListPlayback::open_bar();
        return bar && bar->IsPlaying() ? &bar->item() : nullptr;
    }

    // Long enough that a row is still sounding while a test queries properties and sends the next
    // call.
    static constexpr int sound_length_ms = 4000;
    PrivateSessionBus bus_;
    TSteadyShowClock clock_;
    TShowRandom random_{1};
    TSoundShowContext shows_{context_, clock_, random_, nullptr};
    TPlayListFormContext play_list_context_{environment_.data(), top_forms_};
    std::unique_ptr<TPlayListForm> play_list_;
    QPointer<TChildForm> show_window_;
    std::vector<int> played_rows_;
    Tspecies* species_ = nullptr;
    std::vector<Tcupaitem*> items_;
    std::unique_ptr<TMediaPlayer> player_;
};

// A path with the letters of its part below the base directory in the other case.
std::string other_case_below(const std::string& base, std::string path)
{
    // Starts after the base directory, which keeps its real spelling. With base "/t/c/",
    // "/t/c/tapes/B1.wav" becomes "/t/c/TAPES/b1.WAV"; digits and punctuation stay as they are.
    for (std::size_t i = base.size(); i < path.size(); ++i)
    {
        // The character functions are undefined for negative values, which a plain char can have
        // for bytes above 127.
        const auto c = static_cast<unsigned char>(path[i]);
        path[i] = static_cast<char>(std::islower(c) ? std::toupper(c) : std::tolower(c));
    }
    return path;
}

TEST_F(MediaPlayerTest, OnlyFileAddressesOfTheCollectionsRecordingsAreTaken)
{
    ASSERT_GE(items_.size(), 2u);
    const Tcupaitem& first = *items_[0];
    const Tcupaitem& second = *items_[1];
    const std::string file = own_file(first);
    // base_ ends with a slash, so the first parent_path() only takes that off and the second goes
    // up: "/t/c/" gives "/t/c", then "/t".
    const std::filesystem::path outside =
        std::filesystem::path(base_).parent_path().parent_path() / "outside of the collection.wav";
    std::filesystem::copy_file(file, outside);
    // A link inside the collection to a file outside it, and a recording's own file that is
    // such a link.
    const std::string link_out = base_ + "tapes/link out.wav";
    std::filesystem::create_symlink(outside, link_out);
    const std::string linked_recording = own_file(second);
    // create_symlink throws if the name is taken, so the real file has to go first.
    std::filesystem::remove(linked_recording);
    std::filesystem::create_symlink(outside, linked_recording);
    const std::string folder_link = base_ + "outside folder";
    std::filesystem::create_directory_symlink(outside.parent_path(), folder_link);
    GLB_media_resolver().forget();
    // The base directory's own name, used for an address that climbs out of the collection and
    // comes back into it.
    const std::string top = std::filesystem::path(base_).parent_path().filename().string();
    const std::string not_recording = base_ + "tapes/not a recording.wav";
    // Lies inside the collection but belongs to no item, so it must be refused as no recording,
    // not as outside.
    std::ofstream(not_recording) << "RIFF";
    GLB_media_resolver().forget();

    struct Case
    {
        const char* name;
        std::string uri;
        TUriRefusal refusal;
    };
    // What counts is where an address ends up: "tapes/../../" followed by the base directory's
    // name is accepted because it lands inside again, while links are followed and refused if
    // their target is outside. The base folder itself counts as outside, but a folder below it as
    // no recording.
    const std::vector<Case> cases{
        {"the recording's own file", "file://" + file, TUriRefusal::none},
        {"percent-encoded", PLF_file_uri(file), TUriRefusal::none},
        {"in other letters' case", "file://" + other_case_below(base_, file), TUriRefusal::none},
        {"through the tapes folder and back",
         "file://" + base_ + "tapes/../" + file.substr(base_.size()), TUriRefusal::none},
        {"a web address", "http://example.org" + file, TUriRefusal::not_a_file_address},
        {"a path without a scheme", file, TUriRefusal::not_a_file_address},
        {"an empty address", "", TUriRefusal::not_a_file_address},
        {"a relative file address", "file:" + file.substr(base_.size()),
         TUriRefusal::outside_collection},
        {"a file outside", "file:///etc/passwd", TUriRefusal::outside_collection},
        {"out and back in with ..",
         "file://" + base_ + "tapes/../../" + top + "/" + file.substr(base_.size()),
         TUriRefusal::none},
        {"out with encoded ..", "file://" + base_ + "tapes/%2E%2E/%2E%2E/etc/passwd",
         TUriRefusal::outside_collection},
        {"a link to a file outside", PLF_file_uri(link_out), TUriRefusal::outside_collection},
        {"a recording's file that links outside", "file://" + linked_recording,
         TUriRefusal::outside_collection},
        {"through a folder that links outside",
         PLF_file_uri(folder_link + "/" + outside.filename().string()),
         TUriRefusal::outside_collection},
        {"a file that is no recording", PLF_file_uri(not_recording), TUriRefusal::no_recording},
        {"a missing file", "file://" + base_ + "tapes/none.wav", TUriRefusal::no_recording},
        {"the collection's folder", "file://" + base_, TUriRefusal::outside_collection},
        {"a folder of the collection", "file://" + base_ + "tapes", TUriRefusal::no_recording},
    };
    // Built after the links and the extra file are in place, so the lookup works on the changed
    // files.
    const TRecordingsByFile recordings(data());
    for (const Case& c : cases)
    {
        const TRecordingOfUri named = DESK_recording_of_uri(recordings, c.uri);
        // Compared as numbers so that a failure prints readable values for the scoped enum.
        EXPECT_EQ(static_cast<int>(named.refusal), static_cast<int>(c.refusal))
            << c.name << ": " << c.uri;
        if (c.refusal == TUriRefusal::none)
        {
            EXPECT_EQ(named.item, &first) << c.name;
        }
        else
        {
            EXPECT_EQ(named.item, nullptr) << c.name;
        }
    }
    std::filesystem::remove(outside);
}

TEST_F(MediaPlayerTest, OpenUriPlaysTheRecordingAndRefusesOtherAddressesOverTheBus)
{
    publish();
    ASSERT_GE(items_.size(), 2u);
    const Tcupaitem& second = *items_[1];
    const QStringList schemes = bus_.property(QStringLiteral("SupportedUriSchemes"),
                                              QStringLiteral("org.mpris.MediaPlayer2"))
                                    .toStringList();
    EXPECT_EQ(schemes, QStringList{QStringLiteral("file")});
    for (const std::string& uri :
         {std::string("file:///etc/passwd"), "http://example.org/" + own_file(second),
          "file://" + base_ + "tapes/../../x.wav", "file://" + base_ + "tapes/none.wav"})
    {
        const QDBusMessage reply =
            bus_.player_call(QStringLiteral("OpenUri"), {QString::fromStdString(uri)});
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << uri;
        EXPECT_EQ(reply.errorName().toStdString(), "org.freedesktop.DBus.Error.InvalidArgs") << uri;
        // Stricter than asking whether something plays: a refused address must not even open a
        // bar.
        EXPECT_EQ(TListPlayback::open_bar(), nullptr) << uri << " opened a sound bar";
    }

    // Puts changed letter case and percent-encoding together in one address, this time through the
    // bus.
    const std::string uri = PLF_file_uri(other_case_below(base_, own_file(second)));
    const QDBusMessage reply =
        bus_.player_call(QStringLiteral("OpenUri"), {QString::fromStdString(uri)});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The reply may arrive before the sound has started, so the start is waited for. The checks
    // after it rely on the recording still playing.
    EXPECT_TRUE(QTest::qWaitFor([] { return playing_item() != nullptr; }, 3000));
    EXPECT_EQ(playing_item(), &second);
    EXPECT_EQ(bus_.property(QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Playing"));
    // A map inside a variant arrives as a still packed QDBusArgument, so qdbus_cast is needed to
    // unpack it. The track id is an object path, not a string.
    const QVariantMap metadata = qdbus_cast<QVariantMap>(bus_.property(QStringLiteral("Metadata")));
    EXPECT_EQ(qdbus_cast<QDBusObjectPath>(metadata.value(QStringLiteral("mpris:trackid"))).path(),
              DESK_track_id(second));
}

TEST_F(MediaPlayerTest, NextAndPreviousGoThroughThePlayListsRows)
{
    ASSERT_GE(items_.size(), 2u);
    publish();
    // Three rows; the second plays twice, and Next leaves it after its first time.
    for (const TPlayListInfo& row : {TPlayListInfo{items_[0], 1, 1}, TPlayListInfo{items_[1], 2, 2},
                                     TPlayListInfo{items_[0], 1, 1}})
        play_list_->Append(row);
    TBetweenSoundsOptions quick;
    quick.seconds_between_sounds = 0;
    quick.tell_species_names = false;
    play_list_->BetweenSoundsOptionsFrame->Set(quick);
    // Without the loop the list has an end, which the test needs to see CanGoNext turn false at
    // the third row.
    play_list_->CheckBox_endless_loop->setChecked(false);
    play_list_->Button_play_or_stop->click();
    ASSERT_TRUE(play_list_->playing());

    // The count is the total since the show began, not the plays since the last call. It also
    // waits for a playing bar, since the step and the sound need not come at the same moment.
    const auto wait_for_plays = [&](std::size_t count)
    {
        return QTest::qWaitFor(
            [&] { return played_rows_.size() >= count && playing_item() != nullptr; }, 10000);
    };
    const auto can = [&](const char* name)
    { return bus_.property(QString::fromLatin1(name)).toBool(); };
    ASSERT_TRUE(wait_for_plays(1));
    // Back from the first row plays it again from its start.
    EXPECT_TRUE(can("CanGoPrevious")) << "at the first row";
    EXPECT_TRUE(can("CanGoNext"));

    struct Step
    {
        const char* method;
        int row; // the row that plays after it
        bool can_go_next;
    };
    // Starting from row 1, the steps leave played_rows_ as 1, 2, 1, 1, 2, 3.
    const std::vector<Step> steps{
        {"Next", 2, true},     {"Previous", 1, true},
        {"Previous", 1, true},                     // the first row again, from its start
        {"Next", 2, true},     {"Next", 3, false}, // not the second row's second time
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        const QDBusMessage reply = bus_.player_call(QString::fromLatin1(step.method));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << i;
        // The button's click already made one play, so step 0 waits for the second and step 4 for
        // the sixth.
        ASSERT_TRUE(wait_for_plays(i + 2))
            << "step " << i << ": " << step.method << " played nothing";
        EXPECT_EQ(played_rows_.back(), step.row) << "step " << i << ": " << step.method;
        // Row numbers count from one, the model's rows from zero.
        EXPECT_EQ(playing_item(), play_list_->model().row(step.row - 1).item) << i;
        EXPECT_TRUE(can("CanGoPrevious")) << i;
        EXPECT_EQ(can("CanGoNext"), step.can_go_next) << i;
    }
    // At the last row Next has no row to go to: the row plays on.
    const Tsound_bar* last = TListPlayback::open_bar();
    bus_.player_call(QStringLiteral("Next"));
    // Nothing is expected to happen, so there is no event to wait for. The short pause gives a
    // wrong change time to show, yet is far below the sound's 4000 ms. The play count must stay at
    // six and the bar must be the same object.
    QTest::qWait(300);
    EXPECT_EQ(played_rows_.size(), steps.size() + 1);
    EXPECT_EQ(TListPlayback::open_bar(), last);
    EXPECT_TRUE(play_list_->playing());
}

} // namespace
} // namespace velmora::test
