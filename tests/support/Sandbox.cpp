/*
 * Redirects the environment to empty folders below one temporary home, and takes from root the
 * capabilities that override file permissions. Processes started afterwards inherit both.
 */
#include "support/Sandbox.h"

#include <QDir>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velisto {

namespace {

void obeyFilePermissions()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    syscall(SYS_capget, &header, sets);
    // When root starts a program, it regains capabilities from the bounding and the inheritable
    // set, so both have to lose them, not just the effective one. Both capabilities have numbers
    // below 32 and so lie in `sets[0]`.
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        prctl(PR_CAPBSET_DROP, capability);
        sets[0].effective &= ~CAP_TO_MASK(capability);
        sets[0].inheritable &= ~CAP_TO_MASK(capability);
    }
    syscall(SYS_capset, &header, sets);
}

} // namespace

Sandbox::Sandbox()
{
    const QByteArray home = m_home.path().toUtf8();
    qputenv("HOME", home);
    for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "/config"},
                                           {"XDG_DATA_HOME", "/data"},
                                           {"XDG_CACHE_HOME", "/cache"},
                                           {"XDG_RUNTIME_DIR", "/run"},
                                           {"TMPDIR", "/tmp"}}) {
        // Only the owner gets access, as is required of XDG_RUNTIME_DIR.
        QDir().mkdir(home + folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, home + folder);
    }
    for (const char* variable :
         {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "XDG_CURRENT_DESKTOP", "AT_SPI_BUS_ADDRESS",
          "QT_SCALE_FACTOR", "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        qunsetenv(variable);
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Were this and the bus address unset, libraries could look for the user's own servers. A path
    // without a socket makes connecting fail instead.
    qputenv("PULSE_SERVER", "unix:" + home + "/no-sound-server");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home + "/no-bus");
    obeyFilePermissions();
}

} // namespace velisto
