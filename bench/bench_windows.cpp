// The text areas of the real windows, offscreen: how long a view or an editor
// takes to lay a matrix out and paint it, at orders 10, 30 and 100. Each step
// ends with a paint of the whole window into a pixmap, the part of the paint
// that follows on screen which depends on the text. The CPU column is the UI
// thread's time.

#include "support/resident.h"
#include "support/windowsteps.h"

#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/checkwindow.h"
#include "ui/exactwindow.h"
#include "ui/forms.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

std::unique_ptr<kvbench::Windows> windows;

// Two different matrices of one order, shown in turn, so that every step
// really changes the text.
struct Pair {
    explicit Pair(int order) : m{kvbench::FullRange(order, 1), kvbench::FullRange(order, 2)} {}
    const kv::TMatrix& next() { return m[flip ^= 1]; }
    kv::TMatrix m[2];
    int flip = 0;
};

void BM_ViewA_ShowMat(benchmark::State& state) {
    Pair pair(static_cast<int>(state.range(0)));
    QPixmap into;
    for (auto _ : state) {
        kvbench::ShowViewA(pair.next(), into);
        state.PauseTiming();
        kvbench::Windows::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ViewA_ShowMat)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Editor_ShowMat(benchmark::State& state) {
    Pair pair(static_cast<int>(state.range(0)));
    QPixmap into;
    kvbench::ActivateEditor(windows->editor);
    for (auto _ : state) {
        kvbench::ShowEditor(windows->editor, pair.next(), into);
        state.PauseTiming();
        kvbench::Windows::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Editor_ShowMat)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ClickToA(benchmark::State& state) {
    Pair pair(static_cast<int>(state.range(0)));
    QPixmap into;
    for (auto _ : state) {
        state.PauseTiming();
        kvbench::ActivateEditor(windows->editor);
        kv::MatWork = pair.next();
        state.ResumeTiming();
        kvbench::ClickToA(windows->editor, into);
    }
}
BENCHMARK(BM_ClickToA)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ViewA_Repaint(benchmark::State& state) {
    Pair pair(static_cast<int>(state.range(0)));
    QPixmap into;
    kvbench::ShowViewA(pair.next(), into);
    kvbench::Windows::settle();
    for (auto _ : state) {
        kvbench::PaintInto(Form4, into);
    }
}
BENCHMARK(BM_ViewA_Repaint)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// One row operation typed in "Проверка решения" on (A | B), 10 x 20, after
// `history` earlier steps: read, applied exactly, the status, the page of
// the whole history typeset again, and the window painted. Beside it the bare
// arithmetic of the step (kv::ApplyRowOp on the same matrix), for the ratio.
// A frame is 16.7 ms.
kv::TMatrix Small(int rows, int cols, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<std::int32_t> dist(-9, 9);
    kv::TMatrix m;
    m.Rows = static_cast<std::uint8_t>(rows);
    m.Cols = static_cast<std::uint8_t>(cols);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            m.at(r, c) = dist(gen);
        }
    }
    return m;
}

// Steps that keep the entries small: each row in turn minus 3/7 of the next,
// then plus it back.
QString StepText(int k) {
    const int row = k / 2 % 10 + 1;
    const int other = row % 10 + 1;
    return QStringLiteral("С%1 ← С%1 %2 3/7·С%3").arg(row).arg(k % 2 == 0 ? "−" : "+").arg(other);
}

void BM_CheckWindowHandOperation10x20(benchmark::State& state) {
    kv::MatA = Small(10, 10, 3);
    kv::MatB = Small(10, 10, 4);
    Form1->CheckClick();
    kv::ui::CheckWindow* w = kv::ui::checkWindow;
    auto* start = w->findChild<QComboBox*>(QStringLiteral("startCombo"));
    start->setCurrentIndex(1);
    w->StartClick();
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("opEdit"));
    const int history = static_cast<int>(state.range(0));
    for (int k = 0; k < history; ++k) {
        edit->setText(StepText(k));
        w->ApplyClick();
    }
    kvbench::Windows::settle();
    QPixmap into(w->size());
    for (auto _ : state) {
        edit->setText(StepText(history));
        w->ApplyClick();
        w->render(&into);
        state.PauseTiming();
        w->UndoClick();
        kvbench::Windows::settle();
        state.ResumeTiming();
    }
    if (w->session().steps().size() != static_cast<std::size_t>(history + 1)) {
        state.SkipWithError("the operation was not applied");
    }
}
BENCHMARK(BM_CheckWindowHandOperation10x20)
    ->Arg(1)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->ArgName("history")
    ->Unit(benchmark::kMillisecond);

void BM_BareRowOperation10x20(benchmark::State& state) {
    kv::MatA = Small(10, 10, 3);
    kv::MatB = Small(10, 10, 4);
    const kv::HandSession s(kv::HandStart::AugmentedB, kv::MatA, kv::MatB);
    const kv::RowOp op{kv::RowOp::Kind::AddMultiple, 6, 1, {"-3", "7"}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::ApplyRowOp(s.startMatrix(), op));
    }
}
BENCHMARK(BM_BareRowOperation10x20)->Unit(benchmark::kMillisecond);

// The window "Точный расчёт" over ten order-100 runs of A and a column B,
// each pressed once the last is shown, as a user does. The counters: resident
// megabytes after the first run and after the tenth, their ratio, and the
// longest the UI thread went without serving its event loop meanwhile (a
// timer due every millisecond notes the gaps). Run it alone, in a fresh
// process, one range at a time: what other benchmarks leave counts too.
void BM_ExactWindowRuns(benchmark::State& state) {
    std::mt19937 gen(9);
    const bool fileRange = state.range(1) != 0;
    std::uniform_int_distribution<std::int32_t> dist(fileRange ? -32767 : INT32_MIN,
                                                     fileRange ? 32768 : INT32_MAX);
    const auto order = static_cast<std::uint8_t>(state.range(0));
    for (kv::TMatrix* m : {&kv::MatA, &kv::MatB}) {
        m->Rows = order;
        m->Cols = m == &kv::MatA ? order : 1;
        for (auto& row : m->Grid) {
            for (auto& v : row) {
                v = dist(gen);
            }
        }
    }
    Form1->ExactButtonClick();
    kvbench::Windows::settle();
    QWidget* window = kv::ui::exactWindow;
    auto* calculate = window->findChild<QPushButton*>(QStringLiteral("computeButton"));
    double one = 0;
    double ten = 0;
    qint64 longestGap = 0;
    for (auto _ : state) {
        for (int run = 1; run <= 10; ++run) {
            QEventLoop loop;
            QObject::connect(window, SIGNAL(calculated()), &loop, SLOT(quit()));
            QElapsedTimer clock;
            qint64 last = 0;
            QTimer tick;
            tick.setInterval(1);
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const qint64 now = clock.elapsed();
                longestGap = std::max(longestGap, now - last);
                last = now;
            });
            clock.start();
            tick.start();
            calculate->click();
            loop.exec();
            (run == 1 ? one : ten) = kvtest::ResidentMb();
        }
    }
    state.counters["rss_one_mb"] = one;
    state.counters["rss_ten_mb"] = ten;
    state.counters["ten_over_one"] = one > 0 ? ten / one : 0;
    state.counters["longest_ui_gap_ms"] = static_cast<double>(longestGap);
}
BENCHMARK(BM_ExactWindowRuns)
    ->Args({100, 1})
    ->Args({100, 0})
    ->ArgNames({"n", "file_range"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The windows are real but need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    kv::ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    windows = std::make_unique<kvbench::Windows>();
    benchmark::RunSpecifiedBenchmarks();
    windows.reset();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
