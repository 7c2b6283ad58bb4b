/*
 * Forwards message boxes to the service that was installed before it, moving a call from another
 * thread to the application's thread and returning the answer.
 */
#include "copying/main_thread_messages.h"

#include <QCoreApplication>
#include <QThread>

namespace velmora
{

TMainThreadMessages::TMainThreadMessages() : shown_by_(GLB_messages())
{
    GLB_set_messages(this);
}

TMainThreadMessages::~TMainThreadMessages()
{
    GLB_set_messages(&shown_by_);
}

int TMainThreadMessages::show(const std::string& caption, const std::string& text, int flags)
{
    QCoreApplication* application = QCoreApplication::instance();
    // A blocking queued call to one's own thread would deadlock, so the main thread shows the box
    // directly.
    if (!application || QThread::currentThread() == application->thread())
        return shown_by_.show(caption, text, flags);
    int answer = mb::default_answer(flags);
    QMetaObject::invokeMethod(
        application, [&] { answer = shown_by_.show(caption, text, flags); },
        Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace velmora
