#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The pieces the exercise dialogs (the generator, the sheet of variants)
// share: a field's accessible name and description, the seed's field with
// its "Новое", and the line that says why a request cannot be met.
namespace kv::ui {

void describe(QWidget* w, const QString& name, const QString& description);

// A random seed, as decimal text.
QString freshSeed();

// The seed's field (whole numbers of 0 .. 2^64 - 1, "seedField") and its
// "Новое" ("reseedButton", which draws a fresh one), named and described
// for a screen reader, side by side in `row`.
struct SeedRow {
    QLineEdit* field;
    QPushButton* reseed;
    QHBoxLayout* row;
};
SeedRow seedRow(QWidget* parent, const QString& description);

// The label shows `why` in the warning red of its window's background.
void showProblem(QLabel* label, const QString& why);

} // namespace kv::ui
