#pragma once
// The program as a media player on the desktop's session bus (media keys, the sound menu, the
// lock screen): the player's own interface and the playing interface, served by adaptors made
// from their interface files. What is played is the list's (TListPlayback). Calls come from
// other programs: the recording to play is only ever one of the open collection's, and a call
// with a stale track or a position outside the recording does nothing.

#include "data/recording_files.h"
#include "desktop/list_playback.h"
#include "platform/speed_stage.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora
{

// The bus name, and the one of a second copy of the program (with its process id after it).
inline constexpr const char* DESK_bus_name = "org.mpris.MediaPlayer2.velmora";
inline constexpr const char* DESK_second_instance_infix = ".instance";
// How often the player looks for a change of what plays, in milliseconds.
inline constexpr int DESK_follow_interval = 200;
// Play, pause and stop calls that come within this many milliseconds are taken together: only
// the state the last one asks for is played, so that a flood of them cannot hold up the program.
inline constexpr int DESK_call_gathering_interval = 50;

// The playing speeds the player offers: the sound bars' speeds, normal down to 1/8. The rate
// is the open bar's speed (without one, the chosen speed).
struct TPlaybackRates
{
    double rate = 1.0;
    double minimum = 0.125;
    double maximum = 1.0;
};
TPlaybackRates DESK_playback_rates();
// The offered speed nearest the rate (by ratio), in the mode given; none for a rate that is not
// above 0.
std::optional<TPlaybackSpeed> DESK_speed_of_rate(double rate, TPlaybackMode mode);

struct TMediaPlayerContext
{
    Ttop_forms& top_forms;
    TPlayListForm* play_list = nullptr;
    // Brings the primary window up, and ends the program as File > Exit does.
    std::function<void()> raise;
    std::function<void()> quit;
};

class TMediaPlayer final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ MinimumRate)
    Q_PROPERTY(double MaximumRate READ MaximumRate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)

  public:
    explicit TMediaPlayer(TMediaPlayerContext context);
    ~TMediaPlayer() override;
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    // Takes the bus name (a second copy's when another has it) and serves the player's
    // object; false when there is no session bus.
    bool publish();

    // --- The player's own interface.
    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    // The program opens the files of its collection's recordings only.
    QStringList SupportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList SupportedMimeTypes() const { return {}; }

    // --- The playing interface.
    QString PlaybackStatus() const;
    double Rate() const { return DESK_playback_rates().rate; }
    void setRate(double rate);
    QVariantMap Metadata();
    // The output volume is the volume window's; the player's stays at 1.
    double Volume() const { return 1.0; }
    void setVolume(double) {}
    qlonglong Position() const;
    double MinimumRate() const { return DESK_playback_rates().minimum; }
    double MaximumRate() const { return DESK_playback_rates().maximum; }
    bool CanGoNext() { return playback_.can_go_next(); }
    bool CanGoPrevious() { return playback_.can_go_previous(); }
    bool CanPlay() { return playback_.recording() != nullptr; }
    bool CanPause() { return playback_.recording() != nullptr; }
    bool CanSeek() { return playback_.recording() != nullptr; }
    bool CanControl() const { return true; }

  public slots:
    void Raise();
    void Quit();
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& track, qlonglong position);
    void OpenUri(const QString& uri);

  signals:
    void Seeked(qlonglong position);

  private:
    // What the desktop was last told.
    struct TAnnounced
    {
        QString status;
        const Tcupaitem* recording = nullptr;
        bool can_go_next = false;
        bool can_go_previous = false;
        bool can_play = false;
        double rate = 1.0;
    };
    // Tells the desktop what changed since it was last told.
    void follow();
    // The status the play, pause and stop calls ask for, played once their gathering time ends.
    void want(const QString& status);
    void play_wanted_status();
    void seek_within(qlonglong position);
    // The file address of the species' photograph in the cache folder, made once per species.
    QString cover_url(const Tspecies& species);
    // The collection's recordings by their files, looked up again for another collection or
    // base directory; none before the list has a collection.
    const TRecordingsByFile* recordings_by_file();
    void refuse_call(const QString& name, const QString& text);

    TMediaPlayerContext context_;
    TListPlayback playback_;
    TAnnounced announced_;
    QTimer follow_timer_;
    QString wanted_status_; // empty: none asked for
    QTimer wanted_status_timer_;
    QString service_name_;
    const Tspecies* cover_species_ = nullptr;
    QString cover_url_;
    std::unique_ptr<TRecordingsByFile> recordings_by_file_;
    const Tdata* recordings_data_ = nullptr;
    std::string recordings_base_;
};

// The player on the session bus, or none where there is no session bus.
std::unique_ptr<TMediaPlayer> DESK_publish_media_player(TMediaPlayerContext context);

} // namespace velmora
