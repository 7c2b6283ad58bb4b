#pragma once
// What the desktop's media controls show of a recording: its track id, length, texts and the
// species' photograph, as the desktop's media player interface names them.

#include "data/records.h"

#include <QString>
#include <QVariantMap>
#include <string>

namespace velmora
{

class TShowStrings;

// An object path made of the edition, the species and the recording, with only the characters
// an object path allows.
QString DESK_track_id(const Tcupaitem& item);

// The recording's metadata with the list's names and order; art_url: the photograph's file
// address (empty: none).
QVariantMap DESK_metadata(const Tcupaitem& item, const TShowStrings& list, const QString& art_url);

// The species' first photograph copied into the cache folder (rewritten whenever the disc's file
// differs in size or time); empty when there is none or it cannot be written.
std::string DESK_cover_file(const Tspecies& species);

} // namespace velmora
