#pragma once

#include "core/matrix.h"
#include "solution/taskoptions.h"
#include "solution/tasks.h"

#include <atomic>
#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The table of the tasks of "Точный расчёт": one entry a task, naming its
// functions. A new task is one entry of the table (solution/tasks.cpp) and
// its two functions (a refusal and a build), in a source of its own whose
// header the table includes.
namespace kv {

// What a task is asked: A, B, the power k of A^k, whether the method is to be
// written out, and the flag that asks the work to stop.
struct TaskInput {
    const TMatrix& a;
    const TMatrix& b;
    std::int64_t k;
    bool steps;
    const std::atomic<bool>* stop;
    // The choices beside the task (solution/taskoptions.h); null: the defaults.
    const TaskOptions* options = nullptr;

    bool stopped() const { return stop != nullptr && stop->load(); }
};

// What a task's build function writes; BuildTask puts the page together
// (the title, the answer, "Ход решения: …" and the method) and makes the
// copy forms.
struct TaskPage {
    MathDoc answer; // under the task's title
    MathDoc method; // when asked and offered: the method, under its heading
    // The method is on screen; false: it is for copying only, and the screen
    // says so with methodNote.
    bool methodOnScreen = true;
    std::string methodNote;
    std::optional<MathMatrix> answerMatrix;
    std::string answerName;
    std::vector<std::pair<std::complex<double>, int>> eigenvalues;
};

struct TaskRow {
    ExactTask task;
    const char* group;  // the group's title; a group's entries stand together
    const char* method; // nullptr: the group is the task
    // TaskRefusal for this task; the matrix A exists when it is called.
    std::optional<std::string> (*refusal)(const TaskInput& in);
    // Builds the page; returns early, leaving it unfinished, once
    // in.stopped() (the page is then dropped).
    void (*build)(const TaskInput& in, TaskPage& out);
};

std::span<const TaskRow> TaskTable();

// Refusals that tasks share: A not square ("Для этой задачи нужна квадратная
// матрица A, а она 2 × 3."); the method asked for a matrix of more than
// MaxTraceOrder rows or columns; B not a column of A's rows
// (SystemShapeRefusal, solution/answers.h).
std::optional<std::string> NeedSquare(const TaskInput& in);
std::optional<std::string> TraceFits(const TaskInput& in);

} // namespace kv
