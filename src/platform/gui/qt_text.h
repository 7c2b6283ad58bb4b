#pragma once
// The one place where the program's Windows-1252 text becomes window text and back.

#include <QString>
#include <string>

namespace velmora
{

QString to_qstring(const std::string& cp1252);
// Characters Windows-1252 cannot hold become '?'.
std::string from_qstring(const QString& text);

// File-system paths keep the file system's bytes; these convert them for Qt's file dialogs and
// file classes and back, never through the program's 8-bit code page.
QString path_to_qstring(const std::string& path);
std::string path_from_qstring(const QString& path);

} // namespace velmora
