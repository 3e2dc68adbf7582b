// The text areas of the real windows, offscreen: how long a view or an editor
// takes to lay a matrix out and paint it, at orders 10, 30 and 100. Each step
// ends with a paint of the whole window into a pixmap, the part of the paint
// that follows on screen which depends on the text. The CPU column is the UI
// thread's time.

#include "support/windowsteps.h"

#include "ui/application.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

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
