#include "web/web_engine_parts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <iostream>

namespace velmora
{

namespace
{

// Beside the program (the build tree), where the installation puts it, and where the build made
// it (for a test program, or a copy of the program run elsewhere).
QStringList library_candidates()
{
    const QString program_folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString file = QString::fromLatin1(WEB_engine_library_file);
    return {
        program_folder + file,
        program_folder + QStringLiteral(VELMORA_WEB_ENGINE_DIR_FROM_PROGRAM "/") + file,
        QStringLiteral(VELMORA_WEB_ENGINE_BUILD_FILE),
    };
}

const TWebEngineParts* load_parts()
{
    using TPartsFunction = const TWebEngineParts* (*)();
    QString failures;
    for (const QString& candidate : library_candidates())
    {
        if (!QFileInfo::exists(candidate))
            continue;
        // Kept loaded to the end: its windows and its page answers live as long as the program.
        static QLibrary library;
        library.setFileName(candidate);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (auto parts =
                reinterpret_cast<TPartsFunction>(library.resolve(WEB_engine_parts_function)))
            return parts();
        failures += QStringLiteral("\n  ") + library.errorString();
    }
    std::cerr << "velmora: the web engine library " << WEB_engine_library_file
              << " could not be loaded; pages go to the desktop's opener." << failures.toStdString()
              << '\n';
    return nullptr;
}

} // namespace

const TWebEngineParts* WEB_engine_parts()
{
    static const TWebEngineParts* const parts = load_parts();
    return parts;
}

} // namespace velmora
