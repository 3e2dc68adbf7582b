// Linked into the programs that scripts/tsan.sh runs under ThreadSanitizer,
// and nowhere else.
//
// Qt is not instrumented, and its QMutex waits on a futex that the sanitizer
// does not see: a task that QtConcurrent::run hands to the thread pool, and a
// result that comes back through QFuture, cross threads with no ordering the
// sanitizer knows of. Without it, every capture a worker reads and every
// result the window takes would be reported as a race. These definitions
// stand in for the few QFutureInterfaceBase calls on each side of the two
// hand-overs (the program's own definition comes before the library's), tell
// the sanitizer of the ordering that Qt's lock gives there, and call Qt's own.
// What they order is only what Qt orders too: a write after the task started,
// or a read before its result is reported, is still a race.

// Makes QFutureInterfaceBase::d visible: the shared state of a promise and
// its futures, and so the one address both sides of a result's hand-over
// know. The task's hand-over is ordered on the promise itself, which the
// task holds: the worker may not read its d before that.
#define QFUTURE_TEST
#include <QFutureInterfaceBase>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>

namespace {

template <typename Fn>
Fn qtOwn(const char* symbol) {
    void* found = ::dlsym(RTLD_NEXT, symbol);
    if (found == nullptr) {
        std::fprintf(stderr, "qt_edges: %s is not in Qt Core\n", symbol);
        std::abort();
    }
    return reinterpret_cast<Fn>(found);
}

using Call = void (*)(QFutureInterfaceBase*);
using CallAt = void (*)(QFutureInterfaceBase*, int);
using CallRange = void (*)(QFutureInterfaceBase*, int, int);
using Ask = bool (*)(const QFutureInterfaceBase*);

} // namespace

// The submitting thread, after the task and its captures are built and
// before the pool gets it.
void QFutureInterfaceBase::reportStarted() {
    static const auto own = qtOwn<Call>("_ZN20QFutureInterfaceBase13reportStartedEv");
    __tsan_release(this);
    own(this);
}

// The worker, after its results are stored.
void QFutureInterfaceBase::reportResultsReady(int beginIndex, int endIndex) {
    static const auto own = qtOwn<CallRange>("_ZN20QFutureInterfaceBase18reportResultsReadyEii");
    __tsan_release(d);
    own(this, beginIndex, endIndex);
}

void QFutureInterfaceBase::reportFinished() {
    static const auto own = qtOwn<Call>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    __tsan_release(d);
    own(this);
}

// The worker's first call when it starts the task; the window's when it
// looks whether a run was stopped.
bool QFutureInterfaceBase::isCanceled() const {
    static const auto own = qtOwn<Ask>("_ZNK20QFutureInterfaceBase10isCanceledEv");
    __tsan_acquire(const_cast<QFutureInterfaceBase*>(this));
    return own(this);
}

bool QFutureInterfaceBase::isFinished() const {
    static const auto own = qtOwn<Ask>("_ZNK20QFutureInterfaceBase10isFinishedEv");
    const bool finished = own(this);
    __tsan_acquire(d);
    return finished;
}

// The window, before it reads a result (result(), takeResult()).
void QFutureInterfaceBase::waitForResult(int resultIndex) {
    static const auto own = qtOwn<CallAt>("_ZN20QFutureInterfaceBase13waitForResultEi");
    own(this, resultIndex);
    __tsan_acquire(d);
}

void QFutureInterfaceBase::waitForFinished() {
    static const auto own = qtOwn<Call>("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    own(this);
    __tsan_acquire(d);
}
