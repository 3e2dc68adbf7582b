#pragma once

#include "core/matrix.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <variant>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QWidget;

// A whole matrix to and from the clipboard, for the views and the editors.
// The texts are the core's (core/exchange.h), so that every form Copy makes
// pastes back to the same matrix.
namespace kv::ui {

enum class CopyForm {
    Table, // text/plain (cells by tabs, rows by line breaks) and text/html (a <table>) together
    Latex, // a LaTeX display, \[ \left(\begin{array}{cc} ... \end{array}\right) \], as plain text
};

// Puts the Rows x Cols part of m on the clipboard in `form`. A matrix that
// does not exist copies nothing, and the plain message says so
// ("Матрица не существует").
void copyMatrix(QWidget* parent, const TMatrix& m, CopyForm form);

// The clipboard's text read as a pasted block: the matrix, or the refusal
// that says what is wrong with it (ParseMatrixText).
std::variant<TMatrix, Refusal> pastedMatrix();

// A command of `window` named `name` (for the tests), its shortcut working
// wherever the focus is inside the window.
QAction* windowAction(QWidget* window, const QString& text, const char* name,
                      const QKeySequence& keys = {});

// The copy commands of a window that shows a matrix, for the matrix `shown`
// gives at the moment: "Копировать матрицу" (Ctrl+Shift+C, CopyForm::Table,
// object name "CopyMatrix") and "Копировать как LaTeX" ("CopyLatex").
QList<QAction*> addCopyActions(QWidget* window, std::function<const TMatrix&()> shown);

// The context menu of a text area becomes its own (Copy, Select All) with
// `actions` after a separator.
void extendContextMenu(QPlainTextEdit* area, const QList<QAction*>& actions);
// That menu as it shows at `pos` (viewport coordinates); the caller owns it.
QMenu* contextMenu(QPlainTextEdit* area, const QPoint& pos);

} // namespace kv::ui
