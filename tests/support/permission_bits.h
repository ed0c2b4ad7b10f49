#pragma once
// Files' permission bits in force for this thread while the object lives, even when the test
// runs as the superuser: the capabilities that let it read and write any file are taken out
// of the thread's effective set and put back afterwards. So a file without read permission
// cannot be read by the test, whoever runs it.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tobrin::test {

class PermissionBitsInForce {
  public:
    PermissionBitsInForce() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, m_saved) != 0) return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        m_lowered = syscall(SYS_capset, &header, lowered) == 0;
    }
    ~PermissionBitsInForce() {
        if (!m_lowered) return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, m_saved);
    }
    PermissionBitsInForce(const PermissionBitsInForce&) = delete;
    PermissionBitsInForce& operator=(const PermissionBitsInForce&) = delete;

  private:
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};

}  // namespace tobrin::test
