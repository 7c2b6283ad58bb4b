/*
 * Turns tracks into XSPF or M3U8 text and reads both back. Writing goes track by track, and in
 * XSPF each track also carries the exact row in the program's own namespace. Reading starts in
 * PLF_read_file, which checks the size, loads the bytes and picks the parser by the file's
 * extension. The XSPF reader goes forward once through one stream that its methods share, so each
 * must leave the stream where the next expects it. Failures come back in the list's problem field,
 * and a list with a problem has no tracks.
 */
#include "playlists/play_list_formats.h"

#include "core/ini_file.h"
#include "platform/gui/qt_text.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace velmora
{

namespace
{

QString utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString number(int value)
{
    return QString::number(value);
}

// An empty text writes no element at all, so the other player sees a missing field rather than a
// blank one.
void write_text_element(QXmlStreamWriter& xml, const char* name, const std::string& text)
{
    if (!text.empty())
        xml.writeTextElement(QString::fromLatin1(name), utf8(text));
}

// The program's own row: species, recording, count and the stretch.
void write_own_row(QXmlStreamWriter& xml, const TExportTrack& track)
{
    // The default namespace is declared after row has been started, so it applies to row and not
    // to extension, which stays in the XSPF namespace. TXspfReader finds the row by this
    // namespace. It takes back species, recording and count; the two stretch attributes are
    // written but not read in own_row.
    const QString own = QString::fromLatin1(PLF_own_namespace);
    xml.writeStartElement(QStringLiteral("extension"));
    xml.writeAttribute(QStringLiteral("application"), own);
    xml.writeStartElement(QStringLiteral("row"));
    xml.writeDefaultNamespace(own);
    xml.writeAttribute(QStringLiteral("species"), number(track.row.species_id));
    xml.writeAttribute(QStringLiteral("recording"), utf8(track.row.recording_id));
    xml.writeAttribute(QStringLiteral("count"), number(track.row.count));
    xml.writeAttribute(QStringLiteral("start-ms"), number(track.start_ms));
    xml.writeAttribute(QStringLiteral("length-ms"), number(track.length_ms));
    xml.writeEndElement();
    xml.writeEndElement();
}

void write_track(QXmlStreamWriter& xml, const TExportTrack& track)
{
    xml.writeStartElement(QStringLiteral("track"));
    if (!track.location.empty())
        write_text_element(xml, "location", PLF_file_uri(track.location));
    write_text_element(xml, "title", track.title);
    write_text_element(xml, "creator", track.creator);
    write_text_element(xml, "annotation", track.annotation);
    if (!track.image.empty())
        write_text_element(xml, "image", PLF_file_uri(track.image));
    write_text_element(xml, "album", track.album);
    // A duration of zero is left out instead of being written as 0.
    if (track.duration_ms > 0)
        xml.writeTextElement(QStringLiteral("duration"), number(track.duration_ms));
    write_own_row(xml, track);
    xml.writeEndElement();
}

// The whole text must be a number that fits an int: "12" gives 12, while "12x" and the empty text
// of a missing attribute give none.
std::optional<int> whole_number(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The row of the program's extension; none when a number is missing or not one.
std::optional<TPlayListFileRow> own_row(const QXmlStreamAttributes& attributes)
{
    const auto species = whole_number(attributes.value(QStringLiteral("species")));
    const auto count = whole_number(attributes.value(QStringLiteral("count")));
    const std::string recording =
        from_qstring(attributes.value(QStringLiteral("recording")).toString());
    if (!species || !count || recording.empty())
        return std::nullopt;
    return TPlayListFileRow{*species, recording, *count};
}

// A local file's path; empty for another kind of address.
std::string local_path(const QUrl& url)
{
    return url.isLocalFile() ? path_from_qstring(url.toLocalFile()) : std::string();
}

// A location's path, a relative one taken from the base.
std::string location_path(const QString& text, const QUrl& base)
{
    // Because the base ends in a separator, "a/b.mp3" with the base /music/lists/ becomes
    // /music/lists/a/b.mp3; without the separator, "lists" would be replaced. Trimming drops the
    // line breaks and indentation that may surround the text in the XML. A web address resolves to
    // itself and so gives an empty path.
    return local_path(base.resolved(QUrl(text.trimmed())));
}

// Serves for one read() only, as the stream cannot go back. The constructor copies the bytes, so
// the caller's view need not outlive it.
class TXspfReader
{
  public:
    TXspfReader(std::string_view bytes, const std::string& folder)
        : xml_(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))),
          base_(QUrl::fromLocalFile(path_to_qstring(folder)))
    {
    }

    TImportedList read()
    {
        TImportedList list;
        if (!read_root())
        {
            // Well-formed so far but no XSPF play list: not one that can be read.
            list.problem = problem();
            if (list.problem == TImportProblem::none)
                list.problem = TImportProblem::not_xml;
        }
        // read_track consumes everything up to the track's end tag, so the search goes on behind
        // it and does not see the track's inner elements. Elements between the root and a track,
        // such as trackList, are simply stepped into.
        while (list.problem == TImportProblem::none && next_start_element())
            if (xml_.name() == QLatin1String("track") && in_xspf())
                list.tracks.push_back(read_track());
        // The loop ends in the same way at the document's end and at an error; only problem()
        // tells them apart.
        if (list.problem == TImportProblem::none)
            list.problem = problem();
        // Tracks read before the error are dropped, so a damaged file never yields part of a list.
        if (list.problem != TImportProblem::none)
            list.tracks.clear();
        return list;
    }

  private:
    bool in_xspf() const { return xml_.namespaceUri() == QLatin1String(PLF_xspf_namespace); }

    bool read_root()
    {
        return next_start_element() && xml_.name() == QLatin1String("playlist") && in_xspf();
    }

    // False at the end, at an error and at a document type declaration.
    bool next_start_element()
    {
        while (!xml_.atEnd())
        {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::DTD)
            {
                // The declaration stands before the root element, so reading stops before any
                // content. The stream itself reports no error here, which is why the flag is kept
                // for problem().
                dtd_ = true;
                return false;
            }
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    }

    // From after the track's start tag to its end tag.
    TImportedTrack read_track()
    {
        TImportedTrack track;
        bool located = false;
        // Counts the elements still open, starting with the track itself. A track holding
        // extension and row goes 1, 2, 3 and back to 0, where its end tag has been read. An error
        // in the stream also ends the loop, and read() then finds it.
        int open_elements = 1;
        while (open_elements > 0 && !xml_.atEnd())
        {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::EndElement)
                --open_elements;
            if (token != QXmlStreamReader::StartElement)
                continue;
            // The first location wins; later ones are counted like other elements. Since
            // readElementText has already taken the end tag, the count must not be raised for this
            // element, or the loop would run on past the track. A child element inside the
            // location makes the stream fail.
            if (xml_.name() == QLatin1String("location") && in_xspf() && !located)
            {
                // Reads through the element's end tag.
                track.location = location_path(xml_.readElementText(), base_);
                located = true;
                continue;
            }
            if (xml_.name() == QLatin1String("row") &&
                xml_.namespaceUri() == QLatin1String(PLF_own_namespace))
                track.own_row = own_row(xml_.attributes());
            // A row element gets here too: reading its attributes does not consume its end tag. If
            // a track has several rows, the last one decides, even when own_row finds it
            // incomplete.
            ++open_elements;
        }
        return track;
    }

    // The order matters: a document type declaration is no stream error, and an early end also
    // counts as one for hasError(), so it has to be asked for first.
    TImportProblem problem() const
    {
        if (dtd_)
            return TImportProblem::entity_declarations;
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return TImportProblem::truncated;
        if (xml_.hasError())
            return TImportProblem::not_xml;
        return TImportProblem::none;
    }

    QXmlStreamReader xml_;
    QUrl base_;
    bool dtd_ = false;
};

} // namespace

std::string PLF_file_uri(const std::string& path)
{
    return from_qstring(
        QString::fromLatin1(QUrl::fromLocalFile(path_to_qstring(path)).toEncoded()));
}

std::string PLF_file_uri_path(const std::string& uri)
{
    // Parsed strictly, unlike the locations of a list, and without a base, so a relative address
    // gives an empty path.
    return local_path(QUrl(utf8(uri), QUrl::StrictMode));
}

std::string PLF_xspf_text(const std::vector<TExportTrack>& tracks)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("playlist"));
    // Declared on the root, this namespace covers all elements below except the program's row,
    // which declares its own. in_xspf() depends on it when the file is read back.
    xml.writeDefaultNamespace(QString::fromLatin1(PLF_xspf_namespace));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("trackList"));
    for (const TExportTrack& track : tracks)
        write_track(xml, track);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}

std::string PLF_m3u8_text(const std::vector<TExportTrack>& tracks)
{
    std::string text = "#EXTM3U\n";
    for (const TExportTrack& track : tracks)
    {
        if (track.location.empty())
            continue;
        // Whole seconds, rounded to the nearest: 1499 ms gives 1 and 1500 ms gives 2. The path is
        // written plainly, without percent-encoding, as PLF_parse_m3u8 expects of a line with no
        // "://".
        text += "#EXTINF:" + std::to_string((track.duration_ms + 500) / 1000) + "," +
                track.creator + " - " + track.title + "\n" + track.location + "\n";
    }
    return text;
}

TImportedList PLF_parse_xspf(std::string_view bytes, const std::string& folder)
{
    return TXspfReader(bytes, folder).read();
}

// This format has no notion of a malformed file, so the problem stays none, and own_row stays
// empty because comment lines are skipped.
TImportedList PLF_parse_m3u8(std::string_view bytes, const std::string& folder)
{
    TImportedList list;
    const QUrl base = QUrl::fromLocalFile(path_to_qstring(folder));
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first line and hide
    // its '#' or '/'.
    std::size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size())
    {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string line(bytes.substr(at, end - at));
        // For a last line without a line break this is one past the size, which ends the loop.
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        TImportedTrack track;
        // Only lines with "://" are treated as addresses and percent-decoded; a percent sign in a
        // plain path is kept as it is. A web address still adds a track, with an empty location.
        if (line.find("://") != std::string::npos)
            track.location = location_path(utf8(line), base);
        else if (line.front() == '/')
            track.location = line;
        else
            track.location = folder + line;
        list.tracks.push_back(std::move(track));
    }
    return list;
}

TImportedList PLF_read_file(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size is meaningful only without an error, as a failed call returns the largest possible
    // value. Asking before reading lets a large file be reported as too_large instead of
    // unreadable.
    if (!error && size > PLF_max_file_size)
        return {TImportProblem::too_large, {}};
    std::string bytes;
    if (error || GLB_read_file_bytes(path, PLF_max_file_size, bytes) != TFileReadResult::ok)
        return {TImportProblem::unreadable, {}};
    const std::filesystem::path file(path);
    // Both the joining of M3U8 paths and the resolving of XSPF locations need the separator at the
    // end.
    const std::string folder = file.parent_path().string() + "/";
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".m3u8" || extension == ".m3u")
        return PLF_parse_m3u8(bytes, folder);
    return PLF_parse_xspf(bytes, folder);
}

} // namespace velmora
