#pragma once

// The controls of a window, found by their object names (the names of the
// designer's form), for tests that type into fields and read what a window
// shows. The windows keep their forms private.

#include "ui/K_Dialog.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit7.h"
#include "ui/Unit8.h"
#include "ui/matview.h"

#include <QObject>
#include <QTest>

namespace kvtest {

// The one child of w named `name` of the pointer type P, or a failed test
// (and nullptr).
template <class P>
P child(const QObject* w, const char* name) {
    const auto found = w->findChildren<P>(QLatin1String(name));
    if (found.size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("no single control %1").arg(QLatin1String(name))),
                     __FILE__, __LINE__);
        return nullptr;
    }
    return found.constFirst();
}

#define KV_CONTROL(member) u.member = child<decltype(u.member)>(w, #member)

inline Ui::TForm2 controls(const TForm2* w) {
    Ui::TForm2 u{};
    KV_CONTROL(Edit1);
    KV_CONTROL(Edit2);
    KV_CONTROL(Edit3);
    KV_CONTROL(Edit4);
    KV_CONTROL(Edit5);
    KV_CONTROL(RichEdit1);
    KV_CONTROL(Button3);
    KV_CONTROL(Button4);
    KV_CONTROL(Button5);
    KV_CONTROL(Button6);
    KV_CONTROL(Button1);
    KV_CONTROL(Button2);
    KV_CONTROL(GroupBox1);
    KV_CONTROL(ModeRB0);
    KV_CONTROL(ModeRB1);
    KV_CONTROL(Edit6);
    KV_CONTROL(Edit7);
    KV_CONTROL(Button7);
    KV_CONTROL(BitBtn1);
    KV_CONTROL(BitBtn2);
    KV_CONTROL(Button8);
    KV_CONTROL(Edit8);
    KV_CONTROL(Edit9);
    KV_CONTROL(Label1);
    KV_CONTROL(Label3);
    KV_CONTROL(StatusBar1);
    return u;
}

inline Ui::TMatView controls(const TMatView* w) {
    Ui::TMatView u{};
    KV_CONTROL(RichEdit1);
    KV_CONTROL(Button1);
    KV_CONTROL(Button2);
    KV_CONTROL(CheckBox1);
    KV_CONTROL(CheckBox2);
    KV_CONTROL(StatusBar1);
    return u;
}

// The frame's own controls only: the windows inside it have controls of their own.
inline Ui::TForm1 controls(const TForm1* w) {
    Ui::TForm1 u{};
    KV_CONTROL(ToolBar1);
    KV_CONTROL(MainMenu1);
    KV_CONTROL(ClientArea);
    return u;
}

inline Ui::TForm7 controls(const TForm7* w) {
    Ui::TForm7 u{};
    KV_CONTROL(Image1);
    KV_CONTROL(RichEdit1);
    return u;
}

inline Ui::TForm8 controls(const TForm8* w) {
    Ui::TForm8 u{};
    KV_CONTROL(Label1);
    KV_CONTROL(Label2);
    KV_CONTROL(Label3);
    KV_CONTROL(Label4);
    KV_CONTROL(Button1);
    KV_CONTROL(RichEdit1);
    return u;
}

inline Ui::Tk_DialogForm controls(const Tk_DialogForm* w) {
    Ui::Tk_DialogForm u{};
    KV_CONTROL(Label1);
    KV_CONTROL(Edit1);
    KV_CONTROL(RadioButton1);
    KV_CONTROL(RadioButton2);
    KV_CONTROL(Button1);
    KV_CONTROL(Button2);
    return u;
}

#undef KV_CONTROL

} // namespace kvtest
