/*
 * Builds the shared dialog in two steps. The constructor makes the bar and the cancel button but
 * does not place them; a derived window sizes its labels first and then calls
 * place_bar_and_button, which works out the window's height and position. Cancelling goes through
 * the virtual reject(), so a derived window can refuse to close.
 */
#include "copying/progress_window.h"

#include "core/gui/list_fonts.h"
#include "platform/gui/qt_text.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace velmora
{

namespace
{
constexpr int button_width = 70;
constexpr int button_height = 27;
constexpr int button_top_from_bottom = 35;
constexpr int height_beside_labels_and_bar = 83;
} // namespace

TProgressWindow::TProgressWindow(const std::string& caption, int client_width,
                                 const std::string& cancel_caption, QWidget* parent)
    : QDialog(parent), client_width_(client_width)
{
    setWindowTitle(to_qstring(caption));
    // CustomizeWindowHint turns off the default title bar controls, and only the title is asked
    // for again.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFont(GLB_list_fonts().list_font().font);
    progress_bar = new QProgressBar(this);
    progress_bar->setObjectName(QStringLiteral("progress_bar"));
    progress_bar->setTextVisible(false);
    cancel_button = new QPushButton(to_qstring(cancel_caption), this);
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
}

void TProgressWindow::place_bar_and_button(int left, int top, int labels_height)
{
    progress_bar->setGeometry(left, top, client_width_ - 2 * left,
                              progress_bar->sizeHint().height());
    // Labels of 56 and a bar of 20 give a height of 159: the button starts at 124 and ends 8
    // pixels above the bottom.
    const int height = labels_height + progress_bar->height() + height_beside_labels_and_bar;
    cancel_button->setGeometry((client_width_ - button_width) / 2, height - button_top_from_bottom,
                               button_width, button_height);
    setFixedSize(client_width_, height);
    // The size is fixed before this, because rect() must already have the final height.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace velmora
