#pragma once

#include "core/matrix.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kv::ui {

// "Сгенерировать…" of the editor, for a teacher: an exercise with a chosen
// determinant, a chosen rank, or a square system with a whole-number
// solution (exact/generate.h), reproducible from its seed. The dialog shows a
// fresh seed each time it opens, editable; the last kind and sizes are kept
// for the run, where a system's b goes across runs. On "Сгенерировать" it
// makes the matrix and reports made(); a request that cannot be met is said
// in the dialog in the generator's own words, and the dialog stays open. A
// determinant or a rank closes the dialog; a system stays, showing its
// solution, the key to the exercise.
class GenerateDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Determinant, Rank, System };
    // Where a system's right-hand side b goes: into B (asked first when B
    // holds a matrix: "Нет" sends it to a new editor instead), or into a new
    // editor.
    enum class RightSide { MatrixB, NewEditor };

    explicit GenerateDialog(QWidget* parent = nullptr);

    // The fields, for the tests.
    QComboBox* kindBox() const { return kind_; }
    QSpinBox* rowsBox() const { return rows_; }
    QSpinBox* colsBox() const { return cols_; }
    QLineEdit* valueField() const { return value_; }
    QSpinBox* maxAbsBox() const { return maxAbs_; }
    QLineEdit* seedField() const { return seed_; }
    QLabel* problemLabel() const { return problem_; }
    QComboBox* rightSideBox() const { return rightSide_; }
    QLabel* solutionLabel() const { return solution_; }
    QPushButton* sheetButton() const { return sheet_; }

    // Makes the matrix from the fields and reports made(); false (and the
    // reason shown) when the request cannot be met, and when the user keeps
    // B after all. "Сгенерировать" calls it, and closes on success but for a
    // system.
    bool generate();

    // What generate() made: A, and for a system its right-hand side b, where
    // b goes and the solution.
    const TMatrix& matrix() const { return a_; }
    const std::optional<TMatrix>& rightSide() const { return b_; }
    RightSide rightSideTarget() const { return target_; }
    const std::vector<std::int64_t>& solution() const { return x_; }

    // The solution as the dialog writes it: "Решение: x = (2, −1, 3)".
    static QString solutionText(const std::vector<std::int64_t>& x);

    void accept() override;

signals:
    void made();

private:
    QComboBox* kind_;
    QLabel* rowsLabel_;
    QSpinBox* rows_;
    QLabel* colsLabel_;
    QSpinBox* cols_;
    QLabel* valueLabel_;
    QLineEdit* value_;
    QSpinBox* maxAbs_;
    QLineEdit* seed_;
    QLabel* problem_;
    QLabel* rightSideLabel_;
    QComboBox* rightSide_;
    QLabel* solution_;
    QPushButton* close_;
    QPushButton* sheet_;
    TMatrix a_;
    std::optional<TMatrix> b_;
    RightSide target_ = RightSide::MatrixB;
    std::vector<std::int64_t> x_;

    void kindChanged();
    void remember() const;
    // "Лист заданий…": the sheet's dialog (kv::ui::SheetDialog), shown beside.
    void openSheet();
    bool say(const QString& why);
    // Where b goes this time: the box's choice, asked about when it would
    // replace a matrix in B; nullopt when the user cancels.
    std::optional<RightSide> askRightSide();
};

} // namespace kv::ui
