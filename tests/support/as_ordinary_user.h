#pragma once
// Root may read and write anywhere, so the tests of what may not be read or written drop to an
// ordinary user while this lives.

#include <sys/types.h>
#include <unistd.h>

namespace velmora::test
{

// Switches the effective user of the process (every thread of it) to nobody when it runs as
// root, and back at the end. unprivileged() tells whether the test now runs without root's
// rights; a test that needs them gone skips when it does not.
class AsOrdinaryUser
{
  public:
    AsOrdinaryUser()
    {
        constexpr uid_t nobody = 65534;
        if (::geteuid() == 0)
            switched_ = ::seteuid(nobody) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (switched_)
            (void)::seteuid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    bool unprivileged() const { return ::geteuid() != 0; }

  private:
    bool switched_ = false;
};

} // namespace velmora::test
