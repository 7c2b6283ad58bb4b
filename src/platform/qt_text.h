#pragma once
// The one place where the program's Windows-1252 text becomes window text and back.

#include <QString>
#include <string>

namespace velmora
{

QString to_qstring(const std::string& cp1252);
// Characters Windows-1252 cannot hold become '?'.
std::string from_qstring(const QString& text);

} // namespace velmora
