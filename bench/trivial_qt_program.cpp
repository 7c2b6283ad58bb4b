// The peer of the start-quit figures: a plain Qt Widgets program with a main window, a menu bar
// and a tree, that ends as soon as its window is shown. With --stay it stays until it is ended,
// for the figures of a program that stands with its window open.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&File")->addAction("E&xit", &window, &QWidget::close);
    auto* tree = new QTreeWidget(&window);
    for (int family = 1; family <= 10; ++family)
        new QTreeWidgetItem(tree, QStringList(QString("Family %1").arg(family)));
    window.setCentralWidget(tree);
    window.show();
    if (!application.arguments().contains("--stay"))
        QTimer::singleShot(0, &window, &QWidget::close);
    return application.exec();
}
