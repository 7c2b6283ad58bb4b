/*
 * Turns a recording into the values a desktop media player interface expects: a track id, a map of
 * metadata and a cached cover picture. The id and the map are built afresh from the item and the
 * list's texts on each call, while the cover is copied to disk and reused as long as it matches
 * its source. DESK_metadata() does not fetch the cover itself; the caller passes in its address.
 */
#include "desktop/media_metadata.h"

#include "big_picture/big_picture_form.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/media_files.h"
#include "data/display_names.h"
#include "list/recording_texts.h"
#include "list/show_strings.h"
#include "platform/gui/qt_text.h"
#include "platform/user_dirs.h"

#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace velmora
{

namespace
{

// Letters and digits stay, everything else becomes "_".
QString path_element(const std::string& text)
{
    QString element;
    for (const char c : text)
    {
        // Works byte by byte on ASCII ranges, so an accented letter becomes "_" too, and "AB-12"
        // becomes "AB_12".
        const bool allowed =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        element += allowed ? QChar::fromLatin1(c) : QChar(u'_');
    }
    // An object path may not contain an empty element, so an empty id still yields one character.
    return element.isEmpty() ? QStringLiteral("_") : element;
}

// The texts joined by the separator, the empty ones left out.
QString joined(const QStringList& texts, const QString& separator)
{
    QStringList given;
    // Skipping blank texts avoids a dangling separator: a name without a description gives just
    // the name, not "name - ".
    for (const QString& text : texts)
        if (!text.trimmed().isEmpty())
            given << text.trimmed();
    return given.join(separator);
}

QString plain(const std::string& cp1252)
{
    return to_qstring(GLB_remove_markup(cp1252));
}

} // namespace

// A missing recording or species is replaced by "_" or 0, so the path stays well formed.
// SetPosition compares against this text, so the same item must give the same id each time.
QString DESK_track_id(const Tcupaitem& item)
{
    const std::string recording = item.recording ? item.recording->recording_id : std::string();
    return QStringLiteral("/org/velmora/recording/e%1/s%2/r%3")
        .arg(GLB_edition().number)
        .arg(item.species ? item.species->unique_id : 0)
        .arg(path_element(recording));
}

QVariantMap DESK_metadata(const Tcupaitem& item, const TShowStrings& list, const QString& art_url)
{
    const TRecordingTexts texts = list.describe_recording(item);
    const TRecordingDetails details = recording_details(item, list.settings());
    QVariantMap metadata;
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(DESK_track_id(item))));
    // The interface counts in microseconds: 2500 ms becomes 2500000. The cast comes before the
    // multiplication because the product can exceed an int. An unknown length is left out rather
    // than sent as 0.
    if (item.recording && item.recording->length_ms > 0)
        metadata.insert(QStringLiteral("mpris:length"),
                        static_cast<qlonglong>(item.recording->length_ms) * 1000);
    metadata.insert(
        QStringLiteral("xesam:title"),
        joined({plain(texts.species_name), plain(texts.description)}, QStringLiteral(" - ")));
    // Artist, comment and genre are lists of strings in this vocabulary, even with a single entry.
    if (!texts.recordist.empty())
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{plain(texts.recordist)});
    metadata.insert(QStringLiteral("xesam:album"), to_qstring(GLB_edition().title));
    metadata.insert(
        QStringLiteral("xesam:comment"),
        QStringList{joined({plain(details.place_and_time), plain(details.other_species)},
                           QStringLiteral("; "))});
    if (!texts.family_name.empty())
        metadata.insert(QStringLiteral("xesam:genre"), QStringList{plain(texts.family_name)});
    if (!art_url.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), art_url);
    return metadata;
}

std::string DESK_cover_file(const Tspecies& species)
{
    if (!species.first_picture)
        return {};
    const TLookup found = find_media_file(big_picture_relative_path(*species.first_picture));
    const std::string cache = os::cache_home();
    if (!found.found() || cache.empty())
        return {};
    const QFileInfo source(path_to_qstring(found.path));
    const QString folder = path_to_qstring(cache) + QStringLiteral("/Velmora/covers");
    // Edition and species id together name the file, so equal species ids in two editions do not
    // overwrite each other.
    const QString target =
        folder + QStringLiteral("/%1-%2.jpg").arg(GLB_edition().number).arg(species.unique_id);
    const QFileInfo cached(target);
    if (cached.exists() && cached.size() == source.size() &&
        cached.lastModified() == source.lastModified())
        return path_from_qstring(target);
    QFile input(source.filePath());
    QSaveFile output(target);
    // The folder must exist before the output is opened, and the short-circuit order ensures that.
    if (!QDir().mkpath(folder) || !input.open(QIODevice::ReadOnly) ||
        !output.open(QIODevice::WriteOnly))
        return {};
    output.write(input.readAll());
    // QSaveFile replaces the target only here, so a failed write leaves an earlier cover intact.
    if (!output.commit())
        return {};
    QFile written(target);
    // The copy takes over the source's time; otherwise the comparison above would fail and the
    // picture would be copied again on each call.
    if (written.open(QIODevice::ReadWrite))
        written.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    return path_from_qstring(target);
}

} // namespace velmora
