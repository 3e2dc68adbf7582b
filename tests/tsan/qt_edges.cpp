// Linked into the programs that scripts/tsan.sh runs under ThreadSanitizer,
// and nowhere else.
//
// Qt is not instrumented, and its QMutex waits on a futex that the sanitizer
// does not see: a job that goes to the thread pool, and the call that brings
// its result back to the UI thread, cross threads with no ordering the
// sanitizer knows of, and every capture a worker reads and every result the
// window takes would be reported as a race. These definitions stand in for
// Qt's own at the two hand-overs (the program's own definition comes before
// the library's), tell the sanitizer of the ordering that Qt's queue gives
// there, and call Qt's. Each hand-over is ordered on an address of its own,
// so a write after a job was handed over, or a read before its result was,
// is still a race.

#include <QMetaObject>
#include <QThreadPool>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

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

// A queued call, wrapped: the sender's writes before the call reach the
// receiver's thread before the call runs there (or is dropped with its
// receiver), and the call's own reach whichever thread lets go of it last, as
// the reference count that Qt changes inside itself orders them.
class OrderedCall final : public QtPrivate::QSlotObjectBase {
public:
    explicit OrderedCall(QtPrivate::QSlotObjectBase* inner)
        : QSlotObjectBase(&OrderedCall::impl), inner_(inner) {
        __tsan_release(this);
    }

private:
    static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** args, bool* ret) {
        auto* call = static_cast<OrderedCall*>(self);
        __tsan_acquire(call);
        switch (which) {
        case Call:
            call->inner_->call(receiver, args);
            // The last of Qt's references may go on the sending thread,
            // which then destroys what the call left.
            __tsan_release(call);
            break;
        case Destroy:
            call->inner_->destroyIfLastRef();
            delete call;
            break;
        case Compare:
            *ret = false;
            break;
        default:
            break;
        }
    }

    QtPrivate::QSlotObjectBase* inner_;
};

// A job, wrapped: ordered on its own address, which it knows without reading
// anything the submitting thread wrote. Too large for std::function's inline
// buffer, it stays where it was made however Qt moves the std::function.
struct OrderedJob {
    std::function<void()> work;
    void operator()() {
        __tsan_acquire(this);
        work();
    }
};

} // namespace

// The job's hand-over: what the submitting thread wrote before start() is
// seen by the worker that runs the job.
void QThreadPool::start(std::function<void()> functionToRun, int priority) {
    // A function parameter of class type goes by the address of the caller's
    // copy.
    using Own = void (*)(QThreadPool*, std::function<void()>*, int);
    static const auto own = qtOwn<Own>("_ZN11QThreadPool5startESt8functionIFvvEEi");
    std::function<void()> ordered = OrderedJob{std::move(functionToRun)};
    __tsan_release(ordered.target<OrderedJob>());
    own(this, &ordered, priority);
}

// The way back: a call queued to an object of another thread.
bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot,
                                   Qt::ConnectionType type, void* ret) {
    using Own = bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*);
    static const auto own = qtOwn<Own>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14"
        "ConnectionTypeEPv");
    if (type != Qt::QueuedConnection) {
        return own(object, slot, type, ret);
    }
    return own(object, new OrderedCall(slot), type, ret);
}
