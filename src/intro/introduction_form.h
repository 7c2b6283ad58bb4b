#pragma once
// The window shown once after start: the edition's title over the introduction picture, the
// years, the rights, the maker and three lines of the text file. Any key or click closes it.

#include "core/edition.h"
#include "intro/introduction_layout.h"

#include <QDialog>
#include <QImage>

namespace velmora
{

// Three lines under the title and the rights.
inline constexpr const char* INTRO_texts_section = "QL_INTRO";
inline constexpr const char* INTRO_picture_name = "INTRO_JPEG";
// The same picture at twice its size, shown on screens with finer pixels.
inline constexpr const char* INTRO_fine_picture_name = "INTRO_JPEG@2x";
inline constexpr int INTRO_fine_picture_scale = 2;

// What the window is made for: the edition and the display it opens on.
struct TIntroductionSetup
{
    TEdition edition;
    int colour_count = 1 << 24;
    QSize screen;
    QRect work_area;
};

// The setup for the current edition on the primary screen.
TIntroductionSetup INTRO_setup_for_screen();

class TIntroductionForm final : public QDialog
{
  public:
    TIntroductionForm(QWidget* owner, const TIntroductionSetup& setup);

    const TIntroductionLayout& layout() const { return layout_; }
    bool has_picture() const { return !picture_.isNull(); }
    const QImage& fine_picture() const { return fine_picture_; }
    const std::vector<std::string>& title_lines() const { return title_lines_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // The title's font, made smaller when a line would not fit the window; the window's size is
    // fixed, so it is chosen once.
    QFont fitting_title_font() const;
    void draw_title(QPainter& painter, int& y) const;
    void draw_credits(QPainter& painter, int y) const;

    TEdition edition_;
    TIntroductionLayout layout_;
    std::vector<std::string> title_lines_;
    QFont title_font_;
    QImage picture_;
    QImage fine_picture_; // null when the program has none
};

// Shows the introduction modally over the owner; it is freed when it closes.
void INTRO_show_introduction(QWidget& owner);

} // namespace velmora
