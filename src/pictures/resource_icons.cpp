#include "pictures/resource_icons.h"

#include <QDir>
#include <QRegularExpression>

namespace velmora
{

QIcon icon_from_resource(const std::string& name)
{
    QIcon icon;
    if (name.empty())
        return icon;
    // "<name>_<size>.png": the size after the name keeps "PROGRAM_ICON" from taking the sizes
    // of "PROGRAM_ICON_2".
    const QRegularExpression file_of_name(
        QStringLiteral("^%1_(\\d+)\\.png$")
            .arg(QRegularExpression::escape(QString::fromStdString(name))));
    const QDir folder(QStringLiteral(":/ICON"));
    for (const QString& file : folder.entryList(QDir::Files))
    {
        const QRegularExpressionMatch match = file_of_name.match(file);
        if (!match.hasMatch())
            continue;
        // With its size given, a picture is decoded only when that size is first drawn.
        const int size = match.captured(1).toInt();
        icon.addFile(folder.filePath(file), QSize(size, size));
    }
    return icon;
}

} // namespace velmora
