// How fast the work the user has left ends, and what it leaves behind: each
// long task of "Точный расчёт" is pressed in the real windows (offscreen), and
// 200 ms later the run is replaced by a press of a small task, the window is
// closed, or "Выход" is chosen. The probe gives the time from that request
// to the end of the work (the thread pool idle again; for "Выход" the end of
// the process) and the memory: resident before the press, the peak, and
// resident after the stop.
//
//   probe_stop                 every case, each in a process of its own
//   probe_stop CASE MODE       one case (MODE: replaced, closed, exit)
//
// The windows keep their settings in a folder of the probe's own.
//
// A case that has not stopped after the deadline is ended by the probe and
// reported as such. Each process may take at most 3 GB of address space, so
// that a run that explodes aborts instead of taking the machine.

#include "support/core_matrices.h"
#include "support/resident.h"

#include "core/workspace.h"
#include "exact/exact.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/exactwindow.h"
#include "ui/forms.h"
#include "ui/sound.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSpinBox>
#include <QThreadPool>
#include <QTimer>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DeadlineSeconds = 25;
constexpr int RequestAfterMs = 200;

struct Case {
    const char* name;
    const char* what;
    kv::ExactTask task;
    bool steps;
    int power;
    std::function<kv::TMatrix()> a;
    std::function<kv::TMatrix()> b = [] { return kv::TMatrix{}; };
};

kv::TMatrix smallEntries(int rows, int cols, int bound, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<std::int32_t> d(-bound, bound);
    kv::TMatrix m = kvtest::Marked(rows, cols);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            m.at(r, c) = d(gen);
        }
    }
    return m;
}

// The companion matrix of x^100 - 2 (32767 x - 1)^2: two roots nearly equal.
kv::TMatrix closeRoots() {
    kv::TMatrix m = kvtest::Marked(100, 100);
    for (int r = 1; r <= 100; ++r) {
        for (int c = 1; c <= 100; ++c) {
            m.at(r, c) = r == c + 1 ? 1 : 0;
        }
    }
    // x^100 = 2*32767^2 x^2 - 4*32767 x + 2.
    m.at(1, 100) = 2;
    m.at(2, 100) = -4 * 32767;
    m.at(3, 100) = 2 * 32767 * 32767;
    return m;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"power", "A^1000, 100 x 100 of -9..9", kv::ExactTask::Power, false, 1000,
         [] { return smallEntries(100, 100, 9, 1); }},
        {"normal", "normal forms, 40 x 40 of -3..3, a zero row", kv::ExactTask::NormalForms, false,
         2,
         [] {
             kv::TMatrix m = smallEntries(40, 40, 3, 2);
             for (int c = 1; c <= 40; ++c) {
                 m.at(40, c) = 0;
             }
             return m;
         }},
        {"eigen", "eigenvalues, 100 x 100 of +-10^6", kv::ExactTask::Eigen, false, 2,
         [] { return kvtest::BigEntries(100, 12345); }},
        {"close", "eigenvalues, companion of x^100 - 2(32767x - 1)^2", kv::ExactTask::Eigen, false,
         2, closeRoots},
        {"inverse", "inverse by Gauss-Jordan with its steps, 100 x 100 of +-10^6",
         kv::ExactTask::InverseGaussJordan, true, 2, [] { return kvtest::BigEntries(100, 7); }},
        {"cramer", "Cramer with its steps, 100 x 100 of +-10^6", kv::ExactTask::SystemCramer, true,
         2, [] { return kvtest::BigEntries(100, 7); },
         [] {
             kv::TMatrix b = kvtest::BigEntries(100, 8);
             b.Cols = 1;
             return b;
         }},
        {"matrix", "x = A^-1 B with its steps, 100 x 100 of +-10^6", kv::ExactTask::SystemMatrix,
         true, 2, [] { return kvtest::BigEntries(100, 7); },
         [] {
             kv::TMatrix b = kvtest::BigEntries(100, 8);
             b.Cols = 1;
             return b;
         }},
    };
    return all;
}

// A line of /proc/<pid>/status ("VmHWM", "VmRSS") in MB, -1 when missing.
double statusMb(const std::string& pid, const std::string& key) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024.0;
        }
    }
    return -1;
}

void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

class Silent final : public kv::ui::SoundPlayer {
public:
    void playSync(const QByteArray&) override {}
};

// One case in this process; prints "key=value" lines for the parent.
int runOne(const Case& c, const std::string& mode, int argc, char** argv) {
    // Each line reaches the probe at once, also from a run it has to kill.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    rlimit cap{3ULL << 30, 3ULL << 30};
    setrlimit(RLIMIT_AS, &cap);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    kv::ui::Application app(argc, argv);
    Silent silent;
    kv::ui::setSoundPlayer(&silent);
    kv::ResetWorkspace();
    CreateWindows();
    Form1->ExactClick();
    kv::ui::ExactWindow* w = kv::ui::exactWindow;
    kv::MatA = c.a();
    kv::MatB = c.b();
    w->selectTask(c.task);
    w->findChild<QCheckBox*>(QStringLiteral("showStepsCheck"))->setChecked(c.steps);
    w->findChild<QSpinBox*>(QStringLiteral("powerSpin"))->setValue(c.power);
    QCoreApplication::processEvents();
    kv::ReturnFreedMemory();
    std::printf("before_mb=%.1f\n", kvtest::ResidentMb());

    if (mode == "exit") {
        QTimer::singleShot(RequestAfterMs, [w] {
            std::printf("busy=%d\nrequest_ns=%lld\n", w->busy() ? 1 : 0, nowNs());
            std::fflush(stdout);
            Form1->N5Click();
        });
        w->compute();
        return CloseProgram(kv::ui::Application::exec());
    }

    w->compute();
    waitMs(RequestAfterMs);
    std::printf("busy=%d\n", w->busy() ? 1 : 0);
    const auto request = Clock::now();
    if (mode == "replaced") {
        kv::MatA = kvtest::MatrixOf({{5}});
        w->selectTask(kv::ExactTask::DetGauss);
        w->compute();
    } else {
        w->parentWidget()->close();
    }
    // The work has ended when no job of the pool runs any more.
    while (QThreadPool::globalInstance()->activeThreadCount() > 0) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("stop_ms=%.1f\n", msSince(request));
    QCoreApplication::processEvents();
    std::printf("after_mb=%.1f\npeak_mb=%.1f\n", kvtest::ResidentMb(), statusMb("self", "VmHWM"));
    std::fflush(stdout);
    std::_Exit(0);
}

struct Outcome {
    std::string text; // what the child printed
    int status = 0;
    bool killed = false;
    double endNs = 0;
};

// Runs this program on one case with a deadline; collects its lines.
Outcome spawn(const char* self, const Case& c, const char* mode) {
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(self, self, c.name, mode, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(out[1]);
    Outcome o;
    const auto deadline = Clock::now() + std::chrono::seconds(DeadlineSeconds);
    char buf[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) {
            char peak[64];
            std::snprintf(peak, sizeof peak, "peak_mb=%.1f\nheld_mb=%.1f\n",
                          statusMb(std::to_string(pid), "VmHWM"),
                          statusMb(std::to_string(pid), "VmRSS"));
            o.text += peak;
            kill(pid, SIGKILL);
            o.killed = true;
            break;
        }
        if (poll(&p, 1, left) > 0) {
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) {
                break; // the child closed its end: it has ended
            }
            o.text.append(buf, static_cast<std::size_t>(n));
        }
    }
    waitpid(pid, &o.status, 0);
    o.endNs = static_cast<double>(nowNs());
    close(out[0]);
    return o;
}

double field(const std::string& text, const std::string& key) {
    const auto at = text.find(key + "=");
    return at == std::string::npos ? -1 : std::strtod(text.c_str() + at + key.size() + 1, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    // The windows keep their places in the settings: in a folder of the
    // probe's own, never the user's.
    std::string config = "/tmp/probe_stop-XXXXXX";
    const bool own = std::getenv("KV_PROBE_CONFIG") == nullptr;
    if (own) {
        if (mkdtemp(config.data()) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        setenv("KV_PROBE_CONFIG", config.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    const struct Cleanup {
        bool own;
        std::string dir;
        ~Cleanup() {
            if (own) {
                std::filesystem::remove_all(dir);
            }
        }
    } cleanup{own && argc != 3, config};
    if (argc == 3) {
        for (const Case& c : cases()) {
            if (c.name == std::string(argv[1])) {
                return runOne(c, argv[2], argc, argv);
            }
        }
        std::fprintf(stderr, "probe_stop: no case %s\n", argv[1]);
        return 2;
    }
    std::printf("Request %d ms after the press; deadline %d s; memory in MB (RSS before the "
                "press / peak / RSS after the stop).\n\n",
                RequestAfterMs, DeadlineSeconds);
    std::printf("| task | request | busy then | time to stop | before | peak | after |\n"
                "|---|---|---|---|---|---|---|\n");
    for (const Case& c : cases()) {
        for (const char* mode : {"replaced", "closed", "exit"}) {
            const Outcome o = spawn("/proc/self/exe", c, mode);
            std::string stop;
            if (o.killed) {
                stop = "not stopped in " + std::to_string(DeadlineSeconds) + " s (killed)";
            } else if (WIFSIGNALED(o.status)) {
                stop = "died of signal " + std::to_string(WTERMSIG(o.status));
            } else if (std::string(mode) == "exit") {
                const double request = field(o.text, "request_ns");
                char ms[32];
                std::snprintf(ms, sizeof ms, "%.0f ms (process ended)", (o.endNs - request) / 1e6);
                stop = request < 0 ? "no request made" : ms;
            } else {
                char ms[32];
                std::snprintf(ms, sizeof ms, "%.0f ms", field(o.text, "stop_ms"));
                stop = ms;
            }
            const auto mb = [&](const char* key) {
                const double v = field(o.text, key);
                char s[16];
                std::snprintf(s, sizeof s, "%.0f", v);
                return v < 0 ? std::string("—") : std::string(s);
            };
            const std::string after = o.killed ? mb("held_mb") + " (at the kill)" : mb("after_mb");
            std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", c.what, mode,
                        field(o.text, "busy") == 1 ? "yes" : "no (already done)", stop.c_str(),
                        mb("before_mb").c_str(), mb("peak_mb").c_str(), after.c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
