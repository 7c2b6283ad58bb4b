#pragma once
// Message boxes asked for by a worker thread are shown by the main thread, which owns every
// window: while it lives, this service stands in front of the installed one and hands such a box
// to the main thread, the worker waiting for the answer.

#include "platform/messages.h"

namespace velmora
{

class TMainThreadMessages final : public TMessages
{
  public:
    // Installs itself in front of the service installed now; the destructor puts that back.
    TMainThreadMessages();
    ~TMainThreadMessages() override;
    TMainThreadMessages(const TMainThreadMessages&) = delete;
    TMainThreadMessages& operator=(const TMainThreadMessages&) = delete;

    int show(const std::string& caption, const std::string& text, int flags) override;

  private:
    TMessages& shown_by_;
};

} // namespace velmora
