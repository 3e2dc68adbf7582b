#pragma once

// Pieces shared by the editor, file and solve tests: the editors created the
// way the main window's commands create them, matrices from their rows, and
// small readers of what an editor shows.

#include "Unit1.h"
#include "Unit2.h"
#include "forms.h"
#include "uitest.h"

#include "core/matrix.h"
#include "core/workspace.h"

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
    kv::OpenFileName = path.toStdString();
    kv::OpenOnCreate = true;
    ++kv::EditorCount;
    return TForm2::Create(area);
}

// A matrix from its rows.
inline kv::TMatrix matrix(std::initializer_list<std::initializer_list<std::int32_t>> rows) {
    kv::TMatrix m;
    int r = 0;
    for (const auto& row : rows) {
        ++r;
        int c = 0;
        for (std::int32_t v : row) {
            m.at(r, ++c) = v;
        }
        m.Cols = static_cast<std::uint8_t>(c);
    }
    m.Rows = static_cast<std::uint8_t>(r);
    return m;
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
    return e->ui.RichEdit1->toPlainText();
}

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
