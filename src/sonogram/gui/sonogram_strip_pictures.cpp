#include "sonogram/gui/sonogram_strip_pictures.h"

#include "data/records.h"
#include "sonogram/recording_source.h"

#include <QMetaObject>
#include <QPainter>
#include <QPointer>

namespace velmora
{

TSonogramDelivery::TSonogramDelivery(TSonogramService& service, QObject* parent)
    : QObject(parent), service_(service)
{
    QPointer<TSonogramDelivery> self(this);
    service_.set_wake(
        [self]
        {
            // On a worker: the queued call runs on the interface thread, unless this is gone.
            if (TSonogramDelivery* delivery = self.data())
                QMetaObject::invokeMethod(
                    delivery, [delivery] { delivery->service_.deliver_finished(); },
                    Qt::QueuedConnection);
        });
}

TSonogramDelivery::~TSonogramDelivery()
{
    service_.set_wake({});
}

TSonogramPictures::TSonogramPictures(TSonogramService& service, TDrive cd_drive)
    : service_(service), cd_drive_(std::move(cd_drive))
{
}

TSonogramPictures::~TSonogramPictures()
{
    *alive_ = false;
    for (const auto& [recording, ticket] : tickets_)
        service_.cancel(ticket);
}

void TSonogramPictures::request(const Tcupaitem& recording)
{
    const std::optional<TSonogramSource> source =
        sonogram_source_of(recording, cd_drive_ ? cd_drive_() : std::string());
    if (!source)
    {
        missing_.insert(&recording);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    const Tcupaitem* key = &recording;
    tickets_[key] = service_.request(*source, {},
                                     [this, alive, key](std::shared_ptr<const TSonogram> result)
                                     {
                                         if (alive.expired())
                                             return;
                                         tickets_.erase(key);
                                         if (!result)
                                             failed_.insert(key);
                                         else
                                             sonograms_[key] = std::move(result);
                                         strips_.erase(key);
                                         if (arrived_)
                                             arrived_(*key);
                                     });
}

std::shared_ptr<const TSonogram> TSonogramPictures::sonogram(const Tcupaitem& recording)
{
    const auto found = sonograms_.find(&recording);
    if (found != sonograms_.end())
        return found->second;
    if (!failed_.count(&recording) && !missing_.count(&recording) && !tickets_.count(&recording))
        request(recording);
    return nullptr;
}

bool TSonogramPictures::missing(const Tcupaitem& recording) const
{
    return missing_.count(&recording) != 0;
}

const QImage* TSonogramPictures::strip_picture(const Tcupaitem& recording, QSize size, int top_khz,
                                               const TSonogramViewSettings& settings)
{
    const auto kept = strips_.find(&recording);
    if (kept != strips_.end() && kept->second.size == size && kept->second.top_khz == top_khz)
        return &kept->second.picture;
    const std::shared_ptr<const TSonogram> sonogram = this->sonogram(recording);
    const bool nothing_decoded = failed_.count(&recording) != 0;
    if (!sonogram && !nothing_decoded)
        return nullptr;
    TStrip& strip = strips_[&recording];
    strip.size = size;
    strip.top_khz = top_khz;
    // Drawn once in the screen's format, so painting copies pixels.
    const QRect area(QPoint(0, 0), size);
    if (sonogram)
        strip.picture =
            SONV_fitted_picture(*sonogram, top_khz * 1000.0, size, SONV_colour_table(settings))
                .convertToFormat(QImage::Format_RGB32);
    else
        strip.picture = QImage(size, QImage::Format_RGB32);
    // Nothing decoded: the data ends where the strip starts.
    const std::optional<int> data_end =
        sonogram ? SONV_fitted_data_end(*sonogram, area) : std::optional<int>(0);
    if (data_end)
    {
        QPainter painter(&strip.picture);
        SONV_paint_data_end(painter, area, *data_end);
    }
    return &strip.picture;
}

void TSonogramPictures::keep_only(const std::set<const Tcupaitem*>& recordings)
{
    for (auto it = tickets_.begin(); it != tickets_.end();)
    {
        if (recordings.count(it->first))
        {
            ++it;
            continue;
        }
        service_.cancel(it->second);
        it = tickets_.erase(it);
    }
    for (auto it = sonograms_.begin(); it != sonograms_.end();)
        it = recordings.count(it->first) ? std::next(it) : sonograms_.erase(it);
}

void TSonogramPictures::forget_pictures()
{
    strips_.clear();
}

} // namespace velmora
