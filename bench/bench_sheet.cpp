// A teacher's sheet, as "kvilon --sheet det,system,eigen --variants 30 --order 4"
// makes it: the exercises alone (the generators, the floor of the work), the
// two documents with their LaTeX, and the four files written (PDF through the
// program's printing, offscreen). The target: the whole sheet in under 2 s.

#include "solution/sheet.h"
#include "ui/sheetfiles.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

kv::SheetOptions Thirty() {
    kv::SheetOptions o;
    o.kinds = {kv::SheetKind::Det, kv::SheetKind::System, kv::SheetKind::Eigen};
    o.order = 4;
    o.variants = 30;
    o.seed = 2027;
    return o;
}

void Exercises(benchmark::State& state) {
    const kv::SheetOptions o = Thirty();
    for (auto _ : state) {
        for (int v = 1; v <= o.variants; ++v) {
            benchmark::DoNotOptimize(kv::MakeVariant(o, v));
        }
    }
}
BENCHMARK(Exercises)->Unit(benchmark::kMillisecond);

void Documents(benchmark::State& state) {
    kv::SheetOptions o = Thirty();
    o.withSolution = state.range(0) != 0;
    for (auto _ : state) {
        const kv::SheetDocs docs = kv::BuildSheet(o);
        benchmark::DoNotOptimize(kv::SheetLatexDocument(docs.sheet, "Лист заданий"));
        benchmark::DoNotOptimize(kv::SheetLatexDocument(docs.key, "Ответы"));
    }
}
BENCHMARK(Documents)->ArgName("withSolution")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Files(benchmark::State& state) {
    kv::SheetOptions o = Thirty();
    o.withSolution = state.range(0) != 0;
    QTemporaryDir dir;
    const kv::ui::SheetFiles files = kv::ui::sheetFilesIn(dir.path());
    for (auto _ : state) {
        if (kv::ui::writeSheetFiles(o, files, QDate(2027, 1, 2))) {
            state.SkipWithError("the files could not be written");
            break;
        }
    }
}
BENCHMARK(Files)->ArgName("withSolution")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
