#pragma once

// The steps that the text-area benchmark times, on the program's real windows:
// a view or an editor lays a matrix out and is painted into a pixmap. Shared
// with the window test that checks the steps paint what they claim to paint.

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/forms.h"
#include "ui/matview.h"
#include "ui/sound.h"

#include "support/core_matrices.h"

#include "core/matrix.h"
#include "core/workspace.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <random>

namespace kvbench {

// A matrix of the given order whose elements are drawn from the whole int32
// range, so that nearly every cell is ten or eleven characters wide.
inline kv::TMatrix FullRange(int order, unsigned seed = 1) {
    std::mt19937 gen(seed);
    return kvtest::RandomMatrix(order, order, gen);
}

// The fixed windows as start-up creates them, without the start-up sound, and
// one editor; all gone again at the end.
class Windows {
public:
    Windows() {
        kv::ui::setSoundPlayer(&silent_);
        kv::ResetWorkspace();
        CreateWindows();
        Form1->resize(1000, 720);
        Form1->N2Click();
        editor = TForm2::owner();
        settle();
    }
    ~Windows() {
        DestroyWindows();
        kv::ResetWorkspace();
        kv::ui::setSoundPlayer(nullptr);
    }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // Everything posted so far, the paints of the windows included.
    static void settle() { QApplication::processEvents(); }

    TForm2* editor = nullptr;

private:
    class Silent final : public kv::ui::SoundPlayer {
    public:
        void playSync(const QByteArray&) override {}
    } silent_;
};

// Paints w and everything in it into `into` (sized to w once).
inline void PaintInto(QWidget* w, QPixmap& into) {
    if (into.size() != w->size()) {
        into = QPixmap(w->size());
    }
    w->render(&into);
}

// View A shows `m` and is painted.
inline void ShowViewA(const kv::TMatrix& m, QPixmap& into) {
    kv::MatA = m;
    Form4->ShowMat();
    PaintInto(Form4, into);
}

// The editor shows `m` as its own matrix and is painted.
inline void ShowEditor(TForm2* editor, const kv::TMatrix& m, QPixmap& into) {
    kv::MatWork = m;
    editor->ShowMat();
    PaintInto(editor, into);
}

// The user comes back to the editor (untimed: this is the click's activation).
inline void ActivateEditor(TForm2* editor) {
    Form1->mdiArea()->setActiveSubWindow(editor->subWindow());
    Windows::settle();
}

// "A<-" of the editor: its matrix goes to A, and view A, brought in front, is
// painted.
inline void ClickToA(TForm2* editor, QPixmap& into) {
    editor->findChild<QPushButton*>(QStringLiteral("Button5"))->click();
    PaintInto(Form4, into);
}

// The text area's part of a view's or an editor's picture.
inline QImage TextPart(const QPixmap& painted, QWidget* form, QWidget* area) {
    const QRect r(area->mapTo(form, QPoint(0, 0)), area->size());
    return painted.toImage().copy(r);
}

// Whether every pixel of `image` has one colour.
inline bool Blank(const QImage& image) {
    const QImage im = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < im.height(); ++y) {
        for (int x = 0; x < im.width(); ++x) {
            if (im.pixel(x, y) != im.pixel(0, 0)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace kvbench
