#include "ui/latestrun.h"

#include "exact/exact.h"
#include "exact/stop.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <algorithm>
#include <mutex>
#include <vector>

namespace kv::ui {

// The receiver lives on the UI thread as long as its LatestRun; calls queued
// for it go when it is deleted. The mutex keeps a worker from queueing a call
// for a receiver that is being deleted.
struct LatestRunBase::Line {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

namespace {

// Every LatestRun alive, for cancelAll; touched on the UI thread only.
std::vector<LatestRunBase*>& live() {
    static std::vector<LatestRunBase*> runs;
    return runs;
}

} // namespace

LatestRunBase::LatestRunBase() : line_(std::make_shared<Line>()) {
    line_->receiver = new QObject;
    live().push_back(this);
}

LatestRunBase::~LatestRunBase() {
    std::erase(live(), this);
    if (stop_) {
        stop_->store(true);
    }
    QObject* receiver = nullptr;
    {
        const std::lock_guard lock(line_->mutex);
        receiver = std::exchange(line_->receiver, nullptr);
    }
    delete receiver;
}

void LatestRunBase::cancel() {
    ++run_;
    busy_ = false;
    if (stop_) {
        stop_->store(true);
        stop_.reset();
    }
}

std::pair<int, std::shared_ptr<const LatestRunBase::Stop>> LatestRunBase::begin() {
    cancel();
    stop_ = std::make_shared<Stop>(false);
    busy_ = true;
    return {run_, stop_};
}

bool LatestRunBase::takeIfNewest(int run) {
    if (run != run_) {
        return false;
    }
    busy_ = false;
    stop_.reset();
    return true;
}

void LatestRunBase::sendBack(const std::shared_ptr<Line>& line, std::function<void()> arrive) {
    const std::lock_guard lock(line->mutex);
    if (line->receiver != nullptr) {
        QMetaObject::invokeMethod(line->receiver, std::move(arrive), Qt::QueuedConnection);
    }
}

void LatestRunBase::startWork(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

void LatestRunBase::underStop(const Stop& stop, const std::function<void()>& job) {
    // The exact layer's long calls read the flag between their steps and
    // throw kv::Stopped; a stopped run's outcome is dropped all the same.
    const kv::StopScope scope(&stop);
    job();
}

void LatestRunBase::giveBackMemory() {
    kv::ReturnFreedMemory();
}

void LatestRunBase::cancelAll() {
    for (LatestRunBase* run : live()) {
        run->cancel();
    }
}

bool LatestRunBase::waitForRuns(std::chrono::milliseconds bound) {
    return QThreadPool::globalInstance()->waitForDone(static_cast<int>(bound.count()));
}

} // namespace kv::ui
