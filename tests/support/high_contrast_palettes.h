#pragma once
// The desktop's high-contrast palettes for the tests of what the windows paint in them: dark on
// light and light on dark, each with every background and text role in its two colours.

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <array>
#include <string>

namespace velmora::test
{

struct THighContrastPalette
{
    std::string name;
    QColor background;
    QColor text;
};

inline std::array<THighContrastPalette, 2> high_contrast_palettes()
{
    return {THighContrastPalette{"dark on light", QColor(255, 255, 255), QColor(0, 0, 0)},
            THighContrastPalette{"light on dark", QColor(0, 0, 0), QColor(255, 255, 255)}};
}

// The program's palette while it lives: the high-contrast one; afterwards the one before.
class TPaletteInUse
{
  public:
    explicit TPaletteInUse(const THighContrastPalette& colours) : before_(QApplication::palette())
    {
        QPalette palette = before_;
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::ToolTipBase})
            palette.setColor(role, colours.background);
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
            palette.setColor(role, colours.text);
        use(palette);
    }
    ~TPaletteInUse() { use(before_); }
    TPaletteInUse(const TPaletteInUse&) = delete;
    TPaletteInUse& operator=(const TPaletteInUse&) = delete;

  private:
    // The windows hear of a new palette through posted events.
    static void use(const QPalette& palette)
    {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();
    }

    QPalette before_;
};

} // namespace velmora::test
