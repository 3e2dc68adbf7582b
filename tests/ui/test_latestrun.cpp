// kv::ui::LatestRun: work off the UI thread where only the newest run's result
// is shown. The jobs wait at a gate the test opens, so that the order in which
// runs end is the test's, not the scheduler's.

#include "exact/stop.h"
#include "ui/forms.h"
#include "ui/latestrun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThreadPool>
#include <QtTest>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using kv::ui::LatestRun;
using Stop = kv::ui::LatestRunBase::Stop;

namespace {

// A job's way of holding until the test lets it go.
class Gate {
public:
    void open() { promise_.set_value(); }
    void pass() const { opened_.wait(); }

private:
    std::promise<void> promise_;
    std::shared_future<void> opened_ = promise_.get_future().share();
};

// Every job started so far has ended, and what it sent back has arrived.
void settle() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

// What a run saw of its stop flag when its gate opened.
struct Seen {
    std::atomic<bool> stopped{false};
};

// A job that waits at `gate`, notes its stop flag and returns `value`.
auto gated(std::shared_ptr<Gate> gate, std::shared_ptr<Seen> seen, int value) {
    return [gate, seen, value](const Stop& stop) {
        gate->pass();
        seen->stopped = stop.load();
        return value;
    };
}

// The application of the program turns an exception out of an event into its
// error box; here it is only noted.
class NotingApp : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;
    std::vector<std::string> caught;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QCoreApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            caught.emplace_back(e.what());
            return true;
        }
    }
};

// The program's end while a run is stuck where it never looks at its flag:
// run as a process of its own (this program with StuckExit), it must end
// with the code given, not wait for the run.
constexpr const char* StuckExit = "--stuck-exit";
constexpr int StuckCode = 3;

int stuckExit() {
    static std::promise<void> never;
    static LatestRun<int> runs([](int) {});
    runs.start([](const Stop&) {
        never.get_future().wait();
        return 0;
    });
    return CloseProgram(StuckCode);
}

} // namespace

class TestLatestRun : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { settle(); }

    // The press that matters is the last one: an older, slower run that ends
    // after a newer one has been shown is never shown, and it was asked to
    // stop.
    void slowOlderRunNeverShown() {
        std::vector<int> shown;
        LatestRun<int> runs([&](int v) { shown.push_back(v); });
        auto slow = std::make_shared<Gate>();
        auto slowSeen = std::make_shared<Seen>();
        runs.start(gated(slow, slowSeen, 1));
        auto fast = std::make_shared<Gate>();
        runs.start(gated(fast, std::make_shared<Seen>(), 2));
        fast->open();
        QTRY_COMPARE(shown, std::vector<int>{2});
        QVERIFY(!runs.busy());
        slow->open();
        settle();
        QCOMPARE(shown, std::vector<int>{2});
        QVERIFY(slowSeen->stopped);
        QVERIFY(!runs.busy());
    }

    // The same when the older run ends first: only the newer result shows.
    void olderRunEndingFirstNeverShown() {
        std::vector<int> shown;
        LatestRun<int> runs([&](int v) { shown.push_back(v); });
        auto older = std::make_shared<Gate>();
        runs.start(gated(older, std::make_shared<Seen>(), 1));
        auto newer = std::make_shared<Gate>();
        runs.start(gated(newer, std::make_shared<Seen>(), 2));
        older->open();
        // The older run's worker is free once it has sent its result back.
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 1);
        QCoreApplication::sendPostedEvents();
        QVERIFY(shown.empty());
        QVERIFY(runs.busy());
        newer->open();
        QTRY_COMPARE(shown, std::vector<int>{2});
        QVERIFY(!runs.busy());
    }

    // An answer settled on the UI thread after a run started (a small matrix
    // checked at once): the run is told to stop and its result dropped.
    void cancelDropsTheRunGoing() {
        std::vector<int> shown;
        LatestRun<int> runs([&](int v) { shown.push_back(v); });
        auto gate = std::make_shared<Gate>();
        auto seen = std::make_shared<Seen>();
        runs.start(gated(gate, seen, 1));
        QVERIFY(runs.busy());
        runs.cancel();
        QVERIFY(!runs.busy());
        gate->open();
        settle();
        QVERIFY(shown.empty());
        QVERIFY(seen->stopped);
    }

    // Busy from the start to the delivery; the newest run is not asked to stop.
    void busyUntilShown() {
        std::vector<int> shown;
        LatestRun<int> runs([&](int v) { shown.push_back(v); });
        QVERIFY(!runs.busy());
        auto gate = std::make_shared<Gate>();
        auto seen = std::make_shared<Seen>();
        runs.start(gated(gate, seen, 7));
        QVERIFY(runs.busy());
        QCoreApplication::processEvents();
        QVERIFY(runs.busy());
        gate->open();
        QTRY_COMPARE(shown, std::vector<int>{7});
        QVERIFY(!runs.busy());
        QVERIFY(!seen->stopped);
    }

    // The job works on copies taken at the start: what the caller changes
    // afterwards does not reach it.
    void jobGetsCopiesOfItsInputs() {
        std::vector<int> shown;
        LatestRun<int> runs([&](int v) { shown.push_back(v); });
        auto gate = std::make_shared<Gate>();
        std::vector<int> input{3, 4};
        runs.start(
            [gate](const Stop&, const std::vector<int>& in) {
                gate->pass();
                return in[0] * in[1];
            },
            input);
        input = {5, 6};
        gate->open();
        QTRY_COMPARE(shown, std::vector<int>{12});
    }

    // A window closed while its run goes: the run is asked to stop and its
    // result goes nowhere.
    void destroyedWhileRunning() {
        bool shown = false;
        auto runs = std::make_unique<LatestRun<int>>([&](int) { shown = true; });
        auto gate = std::make_shared<Gate>();
        auto seen = std::make_shared<Seen>();
        runs->start(gated(gate, seen, 1));
        runs.reset();
        gate->open();
        settle();
        QVERIFY(!shown);
        QVERIFY(seen->stopped);
    }

    // Windows closed just as their runs end: each worker's way back meets the
    // window's destruction with nothing else ordering the two, and only the
    // lock keeps a worker from posting to a receiver being deleted (under
    // ThreadSanitizer, scripts/tsan.sh, its absence is a race).
    void destroyedAsItsRunEnds() {
        bool shown = false;
        for (int k = 0; k < 20; ++k) {
            auto runs = std::make_unique<LatestRun<int>>([&](int) { shown = true; });
            runs->start([](const Stop&) { return 1; });
            runs.reset();
        }
        settle();
        QVERIFY(!shown);
    }

    // At the program's end every run of every LatestRun is asked to stop and
    // none delivers; the bounded wait says whether a job still runs.
    void cancelAllStopsEveryRun() {
        int shown = 0;
        LatestRun<int> first([&](int) { ++shown; });
        LatestRun<int> second([&](int) { ++shown; });
        auto gate = std::make_shared<Gate>();
        auto seenFirst = std::make_shared<Seen>();
        auto seenSecond = std::make_shared<Seen>();
        first.start(gated(gate, seenFirst, 1));
        second.start(gated(gate, seenSecond, 2));
        LatestRun<int>::cancelAll();
        QVERIFY(!first.busy());
        QVERIFY(!second.busy());
        using namespace std::chrono_literals;
        QVERIFY(!LatestRun<int>::waitForRuns(50ms));
        gate->open();
        QVERIFY(LatestRun<int>::waitForRuns(10s));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown, 0);
        QVERIFY(seenFirst->stopped);
        QVERIFY(seenSecond->stopped);
    }

    // What a stopped run made is dropped on its worker as soon as it ends: it
    // waits for no event of the UI thread.
    void stoppedRunsResultGoesOnTheWorker() {
        struct Held {
            std::atomic<bool>* gone;
            std::thread::id* where;
            ~Held() {
                *where = std::this_thread::get_id();
                gone->store(true);
            }
        };
        std::atomic<bool> gone{false};
        std::thread::id where;
        LatestRun<std::shared_ptr<Held>> runs([](std::shared_ptr<Held>) {});
        auto gate = std::make_shared<Gate>();
        runs.start([gate, &gone, &where](const Stop&) {
            gate->pass();
            return std::make_shared<Held>(Held{&gone, &where});
        });
        runs.cancel();
        gate->open();
        QThreadPool::globalInstance()->waitForDone();
        // No event processed yet.
        QVERIFY(gone);
        QVERIFY(where != std::this_thread::get_id());
    }

    // The program's end does not wait for a run that cannot be stopped: the
    // process ends with its code. The minute is a guard against a hang, not
    // a measure.
    void endOfProgramDoesNotWaitForAStuckRun() {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(StuckExit)});
        QVERIFY(child.waitForFinished(60'000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), StuckCode);
    }

    // The exact layer's stop points (exact/stop.h) read the run's own flag:
    // a job that only asks the layer ends by kv::Stopped once it is asked to
    // stop, and its scope ends with it.
    void stopPointsOfTheExactLayerAnswerToTheRun() {
        LatestRun<int> runs([](int) {});
        auto started = std::make_shared<Gate>();
        auto thrown = std::make_shared<std::atomic<bool>>(false);
        auto after = std::make_shared<std::atomic<bool>>(true);
        runs.start([started, thrown](const Stop&) {
            started->open();
            // Ten seconds at most, should the flag never be seen.
            for (int i = 0; i < 10'000; ++i) {
                try {
                    kv::ThrowIfStopped();
                } catch (const kv::Stopped&) {
                    thrown->store(true);
                    throw;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return 0;
        });
        started->pass();
        runs.cancel();
        settle();
        QVERIFY(thrown->load());
        // The next job on a worker sees no flag of the last one.
        runs.start([after](const Stop&) {
            after->store(kv::StopScope::Current() != nullptr && !kv::StopRequested());
            return 0;
        });
        settle();
        QVERIFY(after->load());
        QVERIFY(kv::StopScope::Current() == nullptr);
    }

    // A job that throws: the newest run's exception comes out on the UI
    // thread in place of its result, a superseded run's not at all.
    void exceptionOfTheNewestRunOnly() {
        auto* app = static_cast<NotingApp*>(QCoreApplication::instance());
        app->caught.clear();
        bool shown = false;
        LatestRun<int> runs([&](int) { shown = true; });
        auto older = std::make_shared<Gate>();
        runs.start([older](const Stop&) -> int {
            older->pass();
            throw std::runtime_error("older");
        });
        runs.start([](const Stop&) -> int { throw std::runtime_error("newer"); });
        QTRY_COMPARE(app->caught.size(), std::size_t{1});
        older->open();
        settle();
        QCOMPARE(app->caught, std::vector<std::string>{"newer"});
        QVERIFY(!shown);
        QVERIFY(!runs.busy());
    }
};

int main(int argc, char** argv) {
    NotingApp app(argc, argv);
    if (argc == 2 && std::string(argv[1]) == StuckExit) {
        return stuckExit();
    }
    TestLatestRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_latestrun.moc"
