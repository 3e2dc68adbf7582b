#pragma once

#include "solution/sheet.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace kv::ui {

// "Лист заданий…" of the generator, for a teacher: N variants of the chosen
// kinds of exercise (solution/sheet.h) and the key, written as PDF and as
// LaTeX beside the file the user names (ui/sheetfiles.h). Every option is
// remembered across runs; the seed too, so that the same sheet can be made
// again. What cannot be made is said in the dialog; the files written are
// named there.
class SheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit SheetDialog(QWidget* parent = nullptr);

    // The fields, for the tests; the kinds' boxes in SheetKinds' order.
    const std::vector<QCheckBox*>& kindBoxes() const { return kinds_; }
    QSpinBox* orderBox() const { return order_; }
    QSpinBox* maxAbsBox() const { return maxAbs_; }
    QSpinBox* variantsBox() const { return variants_; }
    QLineEdit* seedField() const { return seed_; }
    QCheckBox* solutionBox() const { return solution_; }
    QLabel* problemLabel() const { return problem_; }
    QLabel* doneLabel() const { return done_; }

    // The options the fields give; nullopt (and the reason shown) when they
    // make no sheet.
    std::optional<SheetOptions> options();
    // "Сохранить…": asks for the sheet's PDF (messages().savePdf), writes the
    // four files and names them; false when nothing was written.
    bool save();

private:
    std::vector<QCheckBox*> kinds_;
    QSpinBox* order_;
    QSpinBox* maxAbs_;
    QSpinBox* variants_;
    QLineEdit* seed_;
    QCheckBox* solution_;
    QLabel* problem_;
    QLabel* done_;

    bool say(const QString& why);
    void remember(const SheetOptions& o) const;
};

} // namespace kv::ui
