/*
 * Publishes the program on the session bus as an MPRIS media player and maps the bus calls to
 * TListPlayback. Play, Pause, PlayPause and Stop only note a wanted status, which a short timer
 * carries out; calls that change track or position carry out a waiting status first, so commands
 * keep their order. follow() runs after such actions and on a repeating timer, compares the
 * present state with the last announced one and signals the differences. Nothing is announced
 * until publish() has obtained a bus name.
 */
#include "desktop/media_player.h"

#include "core/base_directory.h"
#include "core/globals.h"
#include "desktop/media_metadata.h"
#include "desktop/recording_uri.h"
#include "list/show_strings.h"
#include "platform/gui/qt_text.h"
#include "sound/gui/sound_bar.h"
#include "sound/gui/sound_bar_speed.h"

// Made from the interface files.
#include "media_player_adaptor.h"
#include "media_player_root_adaptor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QUrl>
#include <cmath>
#include <utility>

namespace velmora
{

namespace
{

const QString object_path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString player_interface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The desktop entry's name without ".desktop".
const QString desktop_entry = QStringLiteral("example.quenlow_sounds.Velmora");

} // namespace

TPlaybackRates DESK_playback_rates()
{
    const Tsound_bar* bar = TListPlayback::open_bar();
    const TPlaybackSpeed speed = bar ? bar->speed() : SB_chosen_speed();
    TPlaybackRates rates;
    // The divisor is at least 1 here, so there is no division by zero; a divisor of 4 gives a rate
    // of 0.25.
    rates.rate = 1.0 / std::max(1, speed.divisor);
    return rates;
}

std::optional<TPlaybackSpeed> DESK_speed_of_rate(double rate, TPlaybackMode mode)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative rates;
    // the second test refuses infinity.
    if (!(rate > 0) || !std::isfinite(rate))
        return std::nullopt;
    // The nearest by ratio: 0.35 is nearer 1/4 than 1/2; anything from 1 up is normal.
    int nearest = SB_offered_divisors.front();
    // The distance is measured in octaves. For 0.35, divisor 4 gives log2(1.4), about 0.49, and
    // divisor 2 gives log2(0.7), about -0.51, so 4 wins. On a tie the divisor offered earlier
    // stays.
    for (int divisor : SB_offered_divisors)
        if (std::abs(std::log2(rate * divisor)) < std::abs(std::log2(rate * nearest)))
            nearest = divisor;
    return TPlaybackSpeed{nearest, mode};
}

TMediaPlayer::TMediaPlayer(TMediaPlayerContext context)
    : context_(std::move(context)), playback_(context_.top_forms, context_.play_list)
{
    // The adaptors attach themselves to this object as children, which also deletes them. They
    // have to exist before publish() registers the object, because its bus interfaces come from
    // them.
    new TMediaPlayerRootAdaptor(this);
    new TMediaPlayerAdaptor(this);
    follow_timer_.setInterval(DESK_follow_interval);
    connect(&follow_timer_, &QTimer::timeout, this, &TMediaPlayer::follow);
    wanted_status_timer_.setSingleShot(true);
    wanted_status_timer_.setInterval(DESK_call_gathering_interval);
    connect(&wanted_status_timer_, &QTimer::timeout, this, &TMediaPlayer::play_wanted_status);
}

TMediaPlayer::~TMediaPlayer()
{
    // An empty name means publish() did not succeed, and then there is nothing to withdraw.
    if (!service_name_.isEmpty())
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(object_path);
        bus.unregisterService(service_name_);
    }
}

bool TMediaPlayer::publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, so a client that sees the name appear already
    // finds the object behind it.
    if (!bus.isConnected() || !bus.registerObject(object_path, this))
        return false;
    QString name = QString::fromLatin1(DESK_bus_name);
    if (!bus.registerService(name))
    {
        // The plain name is taken, for instance by another running instance; the process id makes
        // this one distinct.
        name += QString::fromLatin1(DESK_second_instance_infix) +
                QString::number(QCoreApplication::applicationPid());
        if (!bus.registerService(name))
        {
            bus.unregisterObject(object_path);
            return false;
        }
    }
    // follow() does nothing while this is empty, so it must be set before the first call.
    service_name_ = name;
    follow();
    follow_timer_.start();
    return true;
}

QString TMediaPlayer::Identity() const
{
    return QString::fromLatin1(GLB_application_title);
}

QString TMediaPlayer::DesktopEntry() const
{
    return desktop_entry;
}

QString TMediaPlayer::PlaybackStatus() const
{
    const Tsound_bar* bar = TListPlayback::open_bar();
    if (!bar)
        return QStringLiteral("Stopped");
    return bar->IsPlaying() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

void TMediaPlayer::setRate(double rate)
{
    // A rate of 0 pauses, as the desktop's players do; a rate not above 0 is refused.
    if (rate == 0)
    {
        Pause();
        return;
    }
    // Only the divisor comes from the rate; the playback mode the user chose is kept.
    const std::optional<TPlaybackSpeed> speed = DESK_speed_of_rate(rate, SB_chosen_speed().mode);
    if (!speed)
        return;
    // Through the open bar, which plays on at it; without one the choice waits in the settings.
    if (Tsound_bar* bar = TListPlayback::open_bar())
        bar->choose_speed(*speed);
    else
        SB_choose_speed(*speed);
    follow();
}

QString TMediaPlayer::cover_url(const Tspecies& species)
{
    // Remembers the last species, so its cover file is looked up once and not for each metadata
    // request. An empty result is remembered too.
    if (cover_species_ != &species)
    {
        cover_species_ = &species;
        const std::string file = DESK_cover_file(species);
        cover_url_ = file.empty()
                         ? QString()
                         : QUrl::fromLocalFile(path_to_qstring(file)).toString(QUrl::FullyEncoded);
    }
    return cover_url_;
}

QVariantMap TMediaPlayer::Metadata()
{
    Tcupaitem* recording = playback_.recording();
    const TShowStrings* list = playback_.list();
    // NoTrack is the id MPRIS reserves for having no current track; it keeps the map valid without
    // a recording.
    if (!recording || !list)
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(
                     QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    return DESK_metadata(*recording, *list,
                         recording->species ? cover_url(*recording->species) : QString());
}

qlonglong TMediaPlayer::Position() const
{
    return static_cast<qlonglong>(playback_.position_ms()) * 1000;
}

void TMediaPlayer::Raise()
{
    if (context_.raise)
        context_.raise();
}

void TMediaPlayer::Quit()
{
    // After the call is answered: the program's windows go while it ends.
    if (context_.quit)
        QTimer::singleShot(0, this, context_.quit);
}

// The timer is not restarted by later calls, so a steady stream of them cannot postpone the
// action. The last status wins: Pause followed by Play within the interval carries out only Play.
void TMediaPlayer::want(const QString& status)
{
    wanted_status_ = status;
    if (!wanted_status_timer_.isActive())
        wanted_status_timer_.start();
}

void TMediaPlayer::play_wanted_status()
{
    wanted_status_timer_.stop();
    // Taking the status and clearing it in one step means it is carried out once. An empty status
    // matches none of the branches, so callers may call this with nothing waiting.
    const QString status = std::exchange(wanted_status_, QString());
    if (status == QLatin1String("Playing"))
        playback_.play();
    else if (status == QLatin1String("Paused"))
        playback_.pause();
    else if (status == QLatin1String("Stopped"))
        playback_.stop();
    follow();
}

void TMediaPlayer::Next()
{
    play_wanted_status();
    playback_.next();
    follow();
}

void TMediaPlayer::Previous()
{
    play_wanted_status();
    playback_.previous();
    follow();
}

void TMediaPlayer::Pause()
{
    want(QStringLiteral("Paused"));
}

void TMediaPlayer::PlayPause()
{
    // A waiting status counts as the present one. Two quick calls while playing therefore want
    // "Paused" and then "Playing", which leaves the sound as it was.
    const QString now = wanted_status_.isEmpty() ? PlaybackStatus() : wanted_status_;
    want(now == QLatin1String("Playing") ? QStringLiteral("Paused") : QStringLiteral("Playing"));
}

void TMediaPlayer::Stop()
{
    want(QStringLiteral("Stopped"));
}

void TMediaPlayer::Play()
{
    want(QStringLiteral("Playing"));
}

// Takes microseconds and hands on milliseconds. Callers check the range beforehand, which keeps
// the cast to int within bounds.
void TMediaPlayer::seek_within(qlonglong position)
{
    play_wanted_status();
    playback_.seek_to_ms(static_cast<int>(position / 1000));
    follow();
    // Reports the position actually reached rather than the requested one. Position is not among
    // the properties follow() announces, so clients learn of the jump from this signal.
    emit Seeked(Position());
}

void TMediaPlayer::Seek(qlonglong offset)
{
    const Tcupaitem* recording = playback_.recording();
    if (!recording || !recording->recording)
        return;
    const qlonglong length = static_cast<qlonglong>(recording->recording->length_ms) * 1000;
    // Seeking back past the start goes to the start: at 3 s, an offset of -5 s gives 0.
    const qlonglong position = std::max<qlonglong>(0, Position() + offset);
    // Beyond the end the call acts like Next. In a 10 s recording at 8 s, an offset of 5 s gives
    // 13 s and moves on, while an offset of 2 s lands exactly on the end and is still a seek.
    if (position > length)
        Next();
    else
        seek_within(position);
}

void TMediaPlayer::SetPosition(const QDBusObjectPath& track, qlonglong position)
{
    const Tcupaitem* recording = playback_.recording();
    // The track id guards against a late call meant for a recording that is no longer current. A
    // position outside the recording is ignored, not clamped as in Seek.
    if (!recording || !recording->recording || track.path() != DESK_track_id(*recording) ||
        position < 0 || position > static_cast<qlonglong>(recording->recording->length_ms) * 1000)
        return;
    seek_within(position);
}

// Builds the index on first use and again when the list's data or the base directory differs from
// what it was built for. Null means there is no list to search.
const TRecordingsByFile* TMediaPlayer::recordings_by_file()
{
    const TShowStrings* list = playback_.list();
    if (!list)
        return nullptr;
    if (!recordings_by_file_ || recordings_data_ != &list->data() ||
        recordings_base_ != GLB_base_directory())
    {
        recordings_data_ = &list->data();
        recordings_base_ = GLB_base_directory();
        recordings_by_file_ = std::make_unique<TRecordingsByFile>(list->data());
    }
    return recordings_by_file_.get();
}

void TMediaPlayer::refuse_call(const QString& name, const QString& text)
{
    // Outside a bus call there is no message to answer, so a call from within the program is
    // refused silently.
    if (calledFromDBus())
        sendErrorReply(name, text);
}

void TMediaPlayer::OpenUri(const QString& uri)
{
    // Only a recording of the open collection is played, from its line in the list.
    const TRecordingsByFile* recordings = recordings_by_file();
    if (!recordings)
    {
        refuse_call(QDBusError::errorString(QDBusError::Failed),
                    QStringLiteral("No collection is open."));
        return;
    }
    const TRecordingOfUri named = DESK_recording_of_uri(*recordings, uri.toStdString());
    if (named.refusal != TUriRefusal::none)
    {
        refuse_call(QDBusError::errorString(QDBusError::InvalidArgs),
                    QString::fromLatin1(DESK_refusal_text(named.refusal)));
        return;
    }
    // A status still waiting is carried out first; a Pause left over from before would otherwise
    // stop the recording just opened.
    play_wanted_status();
    const bool plays = playback_.play_recording(*named.item);
    follow();
    if (!plays)
        refuse_call(QDBusError::errorString(QDBusError::Failed),
                    QStringLiteral("The list does not show the recording."));
}

void TMediaPlayer::follow()
{
    // Other methods call this unconditionally, so the check for a published player sits here.
    if (service_name_.isEmpty())
        return;
    // The whole state is gathered first, so the comparison and the stored copy use the same
    // values.
    TAnnounced now{PlaybackStatus(),
                   playback_.recording(),
                   playback_.can_go_next(),
                   playback_.can_go_previous(),
                   playback_.recording() != nullptr,
                   Rate()};
    QVariantMap changed;
    if (now.status != announced_.status)
        changed.insert(QStringLiteral("PlaybackStatus"), now.status);
    // Metadata is built only when the recording changes, since that involves the list's texts and
    // possibly a cover copy.
    if (now.recording != announced_.recording)
        changed.insert(QStringLiteral("Metadata"), Metadata());
    if (now.can_go_next != announced_.can_go_next)
        changed.insert(QStringLiteral("CanGoNext"), now.can_go_next);
    if (now.can_go_previous != announced_.can_go_previous)
        changed.insert(QStringLiteral("CanGoPrevious"), now.can_go_previous);
    if (now.rate != announced_.rate)
        changed.insert(QStringLiteral("Rate"), now.rate);
    // One flag stands for three properties: playing, pausing and seeking are all offered exactly
    // when there is a recording.
    if (now.can_play != announced_.can_play)
        for (const char* name : {"CanPlay", "CanPause", "CanSeek"})
            changed.insert(QString::fromLatin1(name), now.can_play);
    announced_ = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(object_path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface, the changed values and the names of invalidated
    // properties; that last list is empty because the new values are sent along.
    signal << player_interface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

std::unique_ptr<TMediaPlayer> DESK_publish_media_player(TMediaPlayerContext context)
{
    auto player = std::make_unique<TMediaPlayer>(std::move(context));
    // A player without a bus name is destroyed here and the caller gets null, so a returned player
    // is one that has been published.
    if (!player->publish())
        return nullptr;
    return player;
}

} // namespace velmora
