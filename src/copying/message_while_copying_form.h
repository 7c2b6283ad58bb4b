#pragma once
// The window shown while the collection is copied: what is happening, the file just handled,
// a progress bar and a cancel button. It starts the worker when it shows and closes when the
// worker has ended; closing it before asks whether to abort, the worker held meanwhile.

#include "copying/progress_window.h"

#include <string>

class QLabel;

namespace velmora
{

class TCopyFilesToHardDiskThread;

class TMessageWhileCopyingForm final : public TProgressWindow
{
    Q_OBJECT
  public:
    // file_count: the steps of the progress bar. The caller keeps the thread alive longer.
    TMessageWhileCopyingForm(TCopyFilesToHardDiskThread& thread, int file_count,
                             QWidget* parent = nullptr);
    // Aborts the copy and waits for the file being copied.
    ~TMessageWhileCopyingForm() override;
    TMessageWhileCopyingForm(const TMessageWhileCopyingForm&) = delete;
    TMessageWhileCopyingForm& operator=(const TMessageWhileCopyingForm&) = delete;

    // Set by the worker (on the main thread) when it has ended without an abort.
    bool done() const { return done_; }
    bool succeeded() const { return succeeded_; }
    bool failed() const { return failed_; }

    QLabel* upper_label = nullptr;
    QLabel* lower_label = nullptr;

  public slots:
    // Cancel, Escape and closing the window: the abort question unless the copy is done.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void lay_out();
    void show_file(const std::string& target_file);
    void copying_ended(bool with_failure);
    bool may_close();

    TCopyFilesToHardDiskThread& thread_;
    bool started_ = false;
    bool done_ = false;
    bool succeeded_ = false;
    bool failed_ = false;
};

} // namespace velmora
