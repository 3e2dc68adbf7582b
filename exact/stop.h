#pragma once

#include <atomic>
#include <stdexcept>

// A stop request for the long computations of the exact layer, without a
// parameter on every entry point: the caller names a flag for its thread, and
// the layer reads it between the pieces of its work (one pivot, one squaring,
// one precision of a root search), often enough that a set flag ends the call
// within 100 ms. A call that notices it throws Stopped; what it had built is
// freed on the way out, so the caller holds nothing of the abandoned run.
namespace kv {

class Stopped : public std::runtime_error {
public:
    Stopped() : std::runtime_error("the computation was stopped on request") {}
};

// While a scope lives, the calls of the layer on this thread read *stop
// (nullptr: nothing stops them). Scopes nest; the inner one holds until it
// ends, then the outer one holds again. stop must outlive the scope.
class StopScope {
public:
    explicit StopScope(const std::atomic<bool>* stop) : outer_(Current()) { Current() = stop; }
    ~StopScope() { Current() = outer_; }
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

    // The flag this thread's calls read now, or nullptr.
    static const std::atomic<bool>*& Current() {
        thread_local const std::atomic<bool>* current = nullptr;
        return current;
    }

private:
    const std::atomic<bool>* outer_;
};

// Whether this thread's flag is set.
inline bool StopRequested() {
    const std::atomic<bool>* stop = StopScope::Current();
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// Throws Stopped when this thread's flag is set.
inline void ThrowIfStopped() {
    if (StopRequested()) {
        throw Stopped();
    }
}

} // namespace kv
