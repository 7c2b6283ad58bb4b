/*
 * Titles the main window after the edition and sets its initial size.
 */
#include "app/main_window.h"

#include "core/edition.h"
#include "platform/qt_text.h"

namespace velmora
{

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(to_qstring(GLB_edition().title));
    resize(900, 650);
}

} // namespace velmora
