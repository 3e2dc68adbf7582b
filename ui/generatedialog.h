#pragma once

#include "core/matrix.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace kv::ui {

// "Сгенерировать…" of the editor, for a teacher: an exercise with a chosen
// determinant, a chosen rank, or a square system with a whole-number
// solution (exact/algebra.h), reproducible from its seed. The dialog shows a
// fresh seed each time it opens, editable; the last kind and sizes are kept
// for the run. On "Сгенерировать" it makes the matrix; a request that cannot
// be met is said in the dialog, which stays open.
class GenerateDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Determinant, Rank, System };

    explicit GenerateDialog(QWidget* parent = nullptr);

    // The fields, for the tests.
    QComboBox* kindBox() const { return kind_; }
    QSpinBox* rowsBox() const { return rows_; }
    QSpinBox* colsBox() const { return cols_; }
    QLineEdit* valueField() const { return value_; }
    QSpinBox* maxAbsBox() const { return maxAbs_; }
    QLineEdit* seedField() const { return seed_; }
    QLabel* problemLabel() const { return problem_; }

    // Makes the matrix from the fields; false (and the reason shown) when the
    // request cannot be met. "Сгенерировать" calls it and closes on success.
    bool generate();

    // What generate() made: A, and for a system its right-hand side b.
    const TMatrix& matrix() const { return a_; }
    const std::optional<TMatrix>& rightSide() const { return b_; }

    void accept() override;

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
    TMatrix a_;
    std::optional<TMatrix> b_;

    void kindChanged();
    void remember() const;
};

} // namespace kv::ui
