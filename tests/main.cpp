#include "support/Sandbox.h"
#include "widgets/ControlKeys.h"
#include "widgets/Theme.h"

#include <QApplication>

#include <gmock/gmock.h>

#ifdef __SANITIZE_THREAD__
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#endif

/// GIO never frees a few bytes of each keyring item that libsecret has seen.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglib-2.0.so";
}

#ifdef __SANITIZE_THREAD__
/// QProcess starts its children with clone(CLONE_VM | CLONE_VFORK). The thread sanitizer of GCC 12 takes every clone
/// for a fork, and its bookkeeping for the child then runs in the memory that the child shares with the parent: from
/// then on it no longer sees the parent's own mutexes, and reports every guarded access as a race. A child that
/// shares the memory is handed straight to the C library.
extern "C" int clone(int (*run)(void*), void* stack, int flags, void* argument, ...)
{
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto sanitized = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    static const auto plain = reinterpret_cast<Clone>(dlsym(dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD), "clone"));
    va_list rest;
    va_start(rest, argument);
    void* const parentThread = va_arg(rest, void*);
    void* const threadStorage = va_arg(rest, void*);
    void* const childThread = va_arg(rest, void*);
    va_end(rest);
    return (flags & CLONE_VM ? plain : sanitized)(run, stack, flags, argument, parentThread, threadStorage,
                                                  childThread);
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const velisto::Sandbox sandbox;
    const QApplication application(argc, argv);
    velisto::installTheme();
    velisto::keepKeysForControlsInUse();
    return RUN_ALL_TESTS();
}
