#pragma once
// A system-wide named lock held for the whole run, so a second copy of the same edition and
// version notices the first. A lock left by a crashed run does not count.

#include <string>

namespace velmora
{

class TInstanceLock
{
  public:
    // Creates or opens the lock of that name and holds it when free.
    explicit TInstanceLock(const std::string& name);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // True when another running process held the lock at construction.
    bool already_existed() const { return already_existed_; }

  private:
    int fd_ = -1;
    bool already_existed_ = false;
};

} // namespace velmora
