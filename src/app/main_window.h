#pragma once
// The program's main window. For now the frame that carries the edition's title; the species
// list fills it.

#include <QMainWindow>

namespace velmora
{

class MainWindow : public QMainWindow
{
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace velmora
