#pragma once
// The "About" window of the help menu: the edition's credits beside the about picture, with an
// OK button at the top right. A window taller than the work area opens maximized and scrolls.

#include "core/edition.h"
#include "core/gui/list_fonts.h"
#include "data/collection.h"
#include "intro/link_opening.h"

#include <QDialog>
#include <QRect>

class QPushButton;
class QScrollArea;

namespace velmora
{

inline constexpr const char* ABOUT_picture_name = "ABOUT_JPEG";
// The same picture at twice its size, shown on screens with finer pixels.
inline constexpr const char* ABOUT_fine_picture_name = "ABOUT_JPEG@2x";
inline constexpr int ABOUT_fine_picture_scale = 2;

class TAboutCreditsPage;

struct TAboutSetup
{
    TEdition edition;
    int colour_count = 1 << 24;
    QRect work_area;
    const Tdata* collection = nullptr; // whose persons the names link to
};

// The setup for the current edition on the primary screen.
TAboutSetup ABOUT_setup_for_screen(const Tdata* collection);

class TAboutForm final : public QDialog
{
  public:
    static constexpr int button_margin = 10;

    TAboutForm(QWidget* owner, const TAboutSetup& setup,
               const TListFonts& fonts = GLB_list_fonts());

    void set_link_opener(TLinkOpener opener);
    // Whether the window was made taller than the work area allows, and so scrolls.
    bool scrolls() const { return scrolls_; }
    TAboutCreditsPage& page() const { return *page_; }
    QScrollArea& scroll_area() const { return *scroll_area_; }
    QPushButton& ok_button() const { return *ok_button_; }
    // Shows the window, maximized when it scrolls.
    void show_sized();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void place_ok_button();

    QScrollArea* scroll_area_ = nullptr;
    TAboutCreditsPage* page_ = nullptr;
    QPushButton* ok_button_ = nullptr;
    bool scrolls_ = false;
};

// Shows the About window modally over the owner and frees it afterwards.
void ABOUT_show_about(QWidget& owner, const Tdata& collection);

} // namespace velmora
