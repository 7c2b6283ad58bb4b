#pragma once
// The frame the program's copying and preparing windows share: a fixed dialog in the list font,
// centred on the screen, with a progress bar under its labels and a cancel button (also Escape)
// centred near the bottom.

#include <QDialog>
#include <string>

class QProgressBar;
class QPushButton;

namespace velmora
{

class TProgressWindow : public QDialog
{
    Q_OBJECT
  public:
    QProgressBar* progress_bar = nullptr;
    QPushButton* cancel_button = nullptr;

  protected:
    // The cancel button and Escape both call reject().
    TProgressWindow(const std::string& caption, int client_width, const std::string& cancel_caption,
                    QWidget* parent);

    // Puts the bar at left, top (the client width less twice left wide) under labels that are
    // labels_height high in all; the client becomes labels, bar and 83 pixels high, the 70 by 27
    // button is centred with its top 35 pixels above the bottom, and the window is centred on the
    // screen.
    void place_bar_and_button(int left, int top, int labels_height);

  private:
    int client_width_;
};

} // namespace velmora
