/*
 * Text passes through UTF-8 in both directions, while paths use Qt's file-name encoding, so a
 * string from one pair must not go back through the other.
 */
#include "platform/gui/qt_text.h"

#include "platform/text_encoding.h"

#include <QFile>

namespace velmora
{

QString to_qstring(const std::string& cp1252)
{
    return QString::fromStdString(cp1252_to_utf8(cp1252));
}

std::string from_qstring(const QString& text)
{
    return utf8_to_cp1252(text.toStdString());
}

QString path_to_qstring(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string path_from_qstring(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace velmora
