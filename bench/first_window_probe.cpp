// Loaded into a program with LD_PRELOAD: when the application object is made it starts watching
// for the first window that is shown, and writes the moment (CLOCK_REALTIME, seconds) on the
// error output as "first window shown: SECONDS". The start-quit script compares it with the
// moment it started the program.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace
{

class TFirstWindowWatcher final : public QObject
{
  public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Show && qobject_cast<QWindow*>(watched))
            report();
        return false;
    }

  private:
    void report()
    {
        seen_ = true;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(stderr, "first window shown: %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                     now.tv_nsec);
    }

    bool seen_ = false;
};

void watch_first_window()
{
    QCoreApplication::instance()->installEventFilter(new TFirstWindowWatcher);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watch_first_window)
