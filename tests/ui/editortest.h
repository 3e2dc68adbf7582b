#pragma once

// Pieces shared by the editor, file and solve tests: the editors created the
// way the main window's commands create them, matrices from their rows
// (MatrixOf, shared with the core tests), and small readers of what an editor
// shows.

#include "controls.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/forms.h"
#include "uitest.h"

#include "core/matrix.h"
#include "core/workspace.h"
#include "support/core_matrices.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <initializer_list>
#include <vector>

namespace kvtest {

// The main window's new command; the new editor is the one that owns MatWork.
inline TForm2* newEditor() {
    Form1->N2Click();
    return TForm2::owner();
}

// The main window's open command after its dialog gave `path`.
inline TForm2* openEditor(QMdiArea* area, const QString& path) {
    if (const auto refusal = kv::ReserveEditor(path.toStdString())) {
        QTest::qFail(refusal->text.c_str(), __FILE__, __LINE__);
        return nullptr;
    }
    return TForm2::Create(area);
}

// The Rows x Cols part of m, row by row, for readable failures.
inline QList<QList<int>> elements(const kv::TMatrix& m) {
    QList<QList<int>> out;
    for (int r = 1; r <= m.Rows; ++r) {
        QList<int> row;
        for (int c = 1; c <= m.Cols; ++c) {
            row.append(m.at(r, c));
        }
        out.append(row);
    }
    return out;
}

inline QString shownText(const TForm2* e) {
    return kvtest::controls(e).RichEdit1->toPlainText();
}

// What an editor shows and holds: a refused command (a failed open, a bad
// paste) must leave all of it as it was.
struct EditorState {
    QString rows, cols, text, panel;
    kv::TMatrix work, cell;

    static EditorState of(const TForm2* e) {
        return {kvtest::controls(e).Edit1->text(),
                kvtest::controls(e).Edit2->text(),
                shownText(e),
                e->panel()->text(),
                kv::MatWork,
                kv::MatCells[e->cell()]};
    }
    bool operator==(const EditorState&) const = default;
};

// Types text into a field the way the user does, key by key after clearing
// it with the backspace key (every change of the text runs the field's rule).
inline void retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (!field->text().isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    QTest::keyClicks(field, text);
}

} // namespace kvtest
