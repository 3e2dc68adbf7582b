#include "ui/Unit8.h"

#include "ui/colours.h"
#include "ui/convert.h"
#include "ui/fitfont.h"
#include "ui/messages.h"
#include "ui/subwindow.h"

#include "core/cramer.h"
#include "core/workspace.h"
#include "exact/detcheck.h"

#include <QMdiSubWindow>

#include <variant>

namespace {

// The Symbol font's letters, in the order A..Z and a..z.
const char16_t SymbolUpper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
const char16_t SymbolLower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";

} // namespace

TForm8::TForm8(QWidget* parent)
    : QWidget(parent), markChecks_([this](bool wrapped) { setMark(wrapped); }) {
    ui.setupUi(this);
    setFixedSize(400, 273);
    setFont(kv::ui::pixelFont({QStringLiteral("MS Sans Serif")}, 11));
    ui.Label1->setFont(kv::ui::fitted(kv::ui::pixelFont({QStringLiteral("Comic Sans MS")}, 19),
                                      ui.Label1->text(), ui.Label1->width()));
    for (QLabel* l : {ui.Label2, ui.Label3, ui.Label4}) {
        l->setFont(kv::ui::pixelFont({QStringLiteral("Arial")}, 9));
    }
    // No Symbol font here: a serif face of its look, the Greek letters mapped
    // when the text is shown.
    ui.RichEdit1->setFont(
        kv::ui::pixelFont({QStringLiteral("Nimbus Roman"), QStringLiteral("Liberation Serif"),
                           QStringLiteral("DejaVu Serif")},
                          16, QFont::AnyStyle, true));
    // Closing only minimises the window inside the main window.
    kv::ui::minimiseOnClose(this);
    // The free room right of the title, which the fitted title never reaches.
    mark_ = new QLabel(this);
    mark_->setObjectName(QStringLiteral("WrapMark"));
    // Its text is its accessible name; what it is, its description.
    mark_->setAccessibleDescription(QStringLiteral("Предупреждение о переполнении"));
    mark_->setGeometry(316, 8, 77, 26);
    mark_->setFont(kv::ui::pixelFont({QStringLiteral("DejaVu Sans")}, 12, QFont::AnyStyle, true));
    mark_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mark_->setToolTip(QStringLiteral(
        "Определитель системы или один из определителей неизвестных вышел за 32 бита:\n"
        "здесь они показаны по модулю 2³², и решение может быть неверным.\n"
        "Точное решение — в окне «Точный расчёт» (Операции, Ctrl+E)."));
    mark_->hide();
    connect(ui.Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
}

TForm8::~TForm8() = default;

QString TForm8::SymbolLook(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t u = ch.unicode();
        if (u >= u'A' && u <= u'Z') {
            ch = QChar(SymbolUpper[u - u'A']);
        } else if (u >= u'a' && u <= u'z') {
            ch = QChar(SymbolLower[u - u'a']);
        }
    }
    return out;
}

void TForm8::Button1Click() {
    const auto result = kv::CramerText(kv::MatA, kv::MatB);
    // Also after the refusal of a D that is 0 only modulo 2^32.
    checkWrapping();
    if (const auto* refusal = std::get_if<kv::Refusal>(&result)) {
        kv::ui::showRefusal(this, *refusal);
        return;
    }
    text_ = kv::ui::qs(std::get<std::string>(result));
    ui.RichEdit1->setPlainText(SymbolLook(text_));
}

void TForm8::checkWrapping() {
    markChecks_.cancel();
    const kv::TMatrix& a = kv::MatA;
    const kv::TMatrix& b = kv::MatB;
    if (a.Rows <= SyncCheckOrder) {
        setMark(kv::CramerDetsDiffer(a, b) == kv::CramerCheck::Differ);
        return;
    }
    setMark(false);
    // On copies: the slots may change before the check ends.
    markChecks_.start(
        [](const kv::ui::LatestRunBase::Stop&, const kv::TMatrix& ca, const kv::TMatrix& cb) {
            return kv::CramerDetsDiffer(ca, cb) == kv::CramerCheck::Differ;
        },
        a, b);
}

void TForm8::setMark(bool wrapped) {
    mark_->setText(wrapped ? QStringLiteral("⚠ 2³²") : QString());
    // Taken from the palette at the time, so a dark theme gets its own red.
    QPalette red = mark_->palette();
    red.setColor(QPalette::WindowText, kv::ui::warningRed(palette().color(QPalette::Window)));
    mark_->setPalette(red);
    mark_->setVisible(wrapped);
    emit MarkShown();
}

bool TForm8::event(QEvent* e) {
    // Whoever adds the window to the main window's area, its frame is the
    // fixed one with a close box only.
    if (e->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->setStyle(kv::ui::toolFrameStyle());
            kv::ui::fixSubWindow(sub, Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);
        }
    }
    return QWidget::event(e);
}

kv::ui::PrintableDocument TForm8::printableDocument() const {
    return {windowTitle(), {{true, ui.RichEdit1->toPlainText()}, {false, mark_->text()}}};
}
