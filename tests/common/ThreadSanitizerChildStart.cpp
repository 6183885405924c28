// Linked into the test programs of the ThreadSanitizer build only (see tests/CMakeLists.txt).
//
// Qt starts a child program (QProcess) with clone(CLONE_VM | CLONE_VFORK): the child borrows
// the parent's memory until it execs. The sanitizer's clone wrapper undoes its fork-time
// bookkeeping in the child and again in the parent; with shared memory both undo the same
// thread state, which leaves the starting thread with its interceptors switched off for the
// rest of the run. From then on the sanitizer no longer sees that thread's locks and reports
// every queue it shares with another thread as a race.
//
// Starting the child in its own copy of the memory (CLONE_VFORK kept, so the parent still
// waits for the exec) keeps the bookkeeping whole. Qt reports a failed exec through a pipe,
// not through the shared memory, so nothing else changes for the test.
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...) noexcept
{
    // The optional arguments are passed on as they came; the kernel reads them only where
    // the flags ask for them.
    va_list rest;
    va_start(rest, arg);
    pid_t *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    pid_t *childTid = va_arg(rest, pid_t *);
    va_end(rest);

    using CloneFunction = int (*)(int (*)(void *), void *, int, void *, ...);
    static const auto next = reinterpret_cast<CloneFunction>(dlsym(RTLD_NEXT, "clone"));
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK))
        flags &= ~CLONE_VM;
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
