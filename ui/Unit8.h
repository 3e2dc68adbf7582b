#pragma once

#include "ui/latestrun.h"
#include "ui/printable.h"

#include "ui_Unit8.h"

#include <QString>
#include <QWidget>

// The linear-system window: solves A x = b by Cramer's rule, b being the single
// column of B. One instance for the whole run; closing it minimises it.
class TForm8 : public QWidget, public kv::ui::Printable {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;

    // The solve: a refusal shows its message and keeps the box as it was; a
    // solution replaces the box's whole text.
    void Button1Click();

    // The box's text as the solver built it, with the Latin D and c. The box
    // shows it in the look of the Symbol font.
    const QString& text() const { return text_; }

    // The letters of a text as the Symbol font draws them: Latin letters
    // become the Greek ones of the same key (D is delta, c is chi); digits and
    // signs stay.
    static QString SymbolLook(const QString& text);

    // The caption, the box as it shows and the mark.
    kv::ui::PrintableDocument printableDocument() const override;

    // The red mark right of the title: shown when D or a D_i of the last
    // solve is not the true determinant (they are shown modulo 2^32); its
    // tooltip points to "Точный расчёт". Checked off the UI thread past
    // order SyncCheckOrder; markPending() says that check has not been
    // shown yet.
    QLabel* wrapMark() const { return mark_; }
    bool markPending() const { return markChecks_.busy(); }
    static constexpr int SyncCheckOrder = 16;

signals:
    // The mark was set or cleared for a solve.
    void MarkShown();

protected:
    bool event(QEvent* e) override;

private:
    Ui::TForm8 ui;
    QString text_;
    QLabel* mark_ = nullptr;
    kv::ui::LatestRun<bool> markChecks_; // a later solve drops a stale answer

    void checkWrapping();
    void setMark(bool wrapped);
};
