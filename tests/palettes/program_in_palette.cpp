// The real program in a high-contrast palette of the desktop, for the screenshot check of its
// colours (scripts/high-contrast-screenshots.sh): VELMORA_CHECK_PALETTE=light-on-dark gives
// white texts on black, dark-on-light black on white. The palette is set as soon as the
// program's event loop runs, as a desktop changes it.

#include "app/startup.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>
#include <cstdlib>
#include <string>

namespace
{

QPalette high_contrast_palette(bool dark)
{
    const QColor background = dark ? QColor(0, 0, 0) : QColor(255, 255, 255);
    const QColor text = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor button = dark ? QColor(24, 24, 24) : QColor(240, 240, 240);
    // The button and window colours give the shades of the frames and bevels.
    QPalette palette(button, background);
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::ToolTipBase})
        palette.setColor(role, background);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Highlight, dark ? QColor(255, 255, 0) : QColor(0, 0, 160));
    palette.setColor(QPalette::HighlightedText, background);
    return palette;
}

void use_palette_of_the_check()
{
    const char* chosen = std::getenv("VELMORA_CHECK_PALETTE");
    if (!chosen)
        return;
    const bool dark = std::string(chosen) == "light-on-dark";
    QTimer::singleShot(0, [dark] { QApplication::setPalette(high_contrast_palette(dark)); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(use_palette_of_the_check)

int main(int argc, char** argv)
{
    return velmora::run_program(argc, argv);
}
