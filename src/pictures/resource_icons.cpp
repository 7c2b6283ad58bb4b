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
        QStringLiteral("^%1_\\d+\\.png$")
            .arg(QRegularExpression::escape(QString::fromStdString(name))));
    const QDir folder(QStringLiteral(":/ICON"));
    for (const QString& file : folder.entryList(QDir::Files))
        if (file_of_name.match(file).hasMatch())
            icon.addFile(folder.filePath(file));
    return icon;
}

} // namespace velmora
