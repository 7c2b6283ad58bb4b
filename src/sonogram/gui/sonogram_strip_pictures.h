#pragma once
// The sonograms of the recordings, as the strips and windows ask for them: a request goes to the
// program's sonogram service once, the result comes back on the interface thread, and a strip's
// picture is drawn from it once for its size and colours and kept, so painting only copies it.

#include "sonogram/gui/sonogram_picture.h"
#include "sonogram/sonogram_service.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace velmora
{

struct Tcupaitem;

// Turns the service's wake on a worker into a call of deliver_finished() on the interface thread.
class TSonogramDelivery : public QObject
{
    Q_OBJECT
  public:
    explicit TSonogramDelivery(TSonogramService& service, QObject* parent = nullptr);
    ~TSonogramDelivery() override;

  private:
    TSonogramService& service_;
};

class TSonogramPictures
{
  public:
    // cd_drive: the drive or image the audio-CD recordings come from (may be empty).
    using TDrive = std::function<std::string()>;
    TSonogramPictures(TSonogramService& service, TDrive cd_drive);
    ~TSonogramPictures();
    TSonogramPictures(const TSonogramPictures&) = delete;
    TSonogramPictures& operator=(const TSonogramPictures&) = delete;

    // Called when a recording's sonogram has come (to repaint its strip or window).
    void set_arrived(std::function<void(const Tcupaitem&)> arrived)
    {
        arrived_ = std::move(arrived);
    }

    // The recording's sonogram; none while it is computed (the request is made now) or when
    // it cannot be computed.
    std::shared_ptr<const TSonogram> sonogram(const Tcupaitem& recording);
    // Its sound cannot be found (a missing file, no audio CD): it has no sonogram to show.
    bool missing(const Tcupaitem& recording) const;
    // The strip's picture of the size and colours: where the data of a damaged file ends it is
    // marked, and a file with nothing to decode is all marked so. None while the sonogram is
    // computed, and for a recording whose sound is missing.
    const QImage* strip_picture(const Tcupaitem& recording, QSize size, int top_khz,
                                const TSonogramViewSettings& settings);
    // The jobs of recordings that are not listed stop (their rows scrolled away or went).
    void keep_only(const std::set<const Tcupaitem*>& recordings);
    // Every strip picture is drawn again (new colours).
    void forget_pictures();
    int pending_count() const { return static_cast<int>(tickets_.size()); }

  private:
    struct TStrip
    {
        QImage picture;
        QSize size;
        int top_khz = 0;
    };
    void request(const Tcupaitem& recording);

    TSonogramService& service_;
    TDrive cd_drive_;
    std::function<void(const Tcupaitem&)> arrived_;
    std::map<const Tcupaitem*, TSonogramService::TTicket> tickets_;
    std::map<const Tcupaitem*, std::shared_ptr<const TSonogram>> sonograms_;
    std::set<const Tcupaitem*> failed_;  // found, but nothing could be decoded
    std::set<const Tcupaitem*> missing_; // not found
    std::map<const Tcupaitem*, TStrip> strips_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace velmora
