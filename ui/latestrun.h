#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <variant>

namespace kv::ui {

// What every LatestRun shares, whatever its result: the count of runs, the
// stop flag of the one going and the way back to the UI thread.
class LatestRunBase {
public:
    using Stop = std::atomic<bool>;

    LatestRunBase(const LatestRunBase&) = delete;
    LatestRunBase& operator=(const LatestRunBase&) = delete;

    // A run was started and neither delivered nor cancelled.
    bool busy() const { return busy_; }
    // The run going, if any, is asked to stop and its result dropped, as when
    // the caller has just settled the question on the UI thread itself.
    void cancel();

    // At the program's end: every run of every LatestRun is asked to stop
    // and its result dropped (UI thread).
    static void cancelAll();
    // Waits at most `bound` for every job of the thread pool to end; false
    // when one still runs (deep in a call that does not look at its flag).
    static bool waitForRuns(std::chrono::milliseconds bound);

protected:
    // Made on the UI thread, where the results arrive.
    LatestRunBase();
    // The run going is asked to stop; its result, should it still come, goes
    // nowhere.
    ~LatestRunBase();

    // The way from a worker back to this object; it outlives the object as
    // long as a worker holds it.
    struct Line;
    // A new run: the older one is asked to stop. Its number and stop flag.
    std::pair<int, std::shared_ptr<const Stop>> begin();
    // Whether `run` is still the newest, so that its result may be shown;
    // then the object is no longer busy.
    bool takeIfNewest(int run);
    const std::shared_ptr<Line>& line() const { return line_; }
    // From any thread: `arrive` runs on the UI thread, unless the object is
    // destroyed first.
    static void sendBack(const std::shared_ptr<Line>& line, std::function<void()> arrive);
    // On a worker thread: `work` runs there.
    static void startWork(std::function<void()> work);
    // On the worker: runs `job` under a kv::StopScope of `stop`, so that every
    // stop point of the exact layer's work answers to the run's flag.
    static void underStop(const Stop& stop, const std::function<void()>& job);
    // On the worker, once a run has ended and its result is sent or dropped:
    // what the work held and freed goes back to the system.
    static void giveBackMemory();

private:
    std::shared_ptr<Line> line_;
    std::shared_ptr<Stop> stop_;
    int run_ = 0;
    bool busy_ = false;
};

// Work off the UI thread where only the newest run counts: each start asks the
// older run to stop, and a result reaches `deliver` on the UI thread only if
// no newer start (or cancel) came after the run that made it. A result
// computed from an older press never overwrites a newer one, however the two
// runs' times compare.
//
// The job receives the stop flag and its own copies of the inputs given to
// start, so that the slots may change while it runs; it reads the flag where
// it can give up early, and what it returns then is dropped anyway (on the
// worker: nothing of a stopped run waits for the UI thread). A job that
// throws has the exception rethrown on the UI thread in place of delivery,
// under the same rule. After each run the worker gives back what the work
// freed (kv::ReturnFreedMemory).
template <typename T>
class LatestRun : public LatestRunBase {
public:
    explicit LatestRun(std::function<void(T)> deliver) : deliver_(std::move(deliver)) {}

    template <typename Job, typename... Inputs>
    void start(Job job, Inputs... inputs) {
        auto [run, stop] = begin();
        startWork([this, run, stop, line = line(), job = std::move(job),
                   in = std::make_tuple(std::move(inputs)...)]() mutable {
            {
                Outcome out;
                underStop(*stop, [&] {
                    try {
                        out = std::apply([&](const auto&... a) { return T(job(*stop, a...)); }, in);
                    } catch (...) {
                        out = std::current_exception();
                    }
                });
                if (!stop->load()) {
                    sendBack(line, [this, run, out = std::move(out)]() mutable {
                        if (takeIfNewest(run)) {
                            arrive(std::move(out));
                        }
                    });
                }
            }
            giveBackMemory();
        });
    }

private:
    using Outcome = std::variant<std::exception_ptr, T>;
    std::function<void(T)> deliver_;

    void arrive(Outcome out) {
        if (auto* failed = std::get_if<std::exception_ptr>(&out)) {
            std::rethrow_exception(*failed);
        }
        deliver_(std::get<T>(std::move(out)));
    }
};

} // namespace kv::ui
