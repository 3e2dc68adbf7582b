#include "ui/Unit6.h"

#include "core/determinant.h"
#include "core/workspace.h"

namespace {

kv::ui::ViewData viewOfC() {
    return {QStringLiteral("Окно ответа"),
            &kv::MatC,
            QStringLiteral("Det(C)="),
            QStringLiteral("Показывать Min, Max"),
            QRect(344, 8, 129, 17),
            QRect(200, 8, 137, 17),
            true,
            QSize(695, 503),
            21};
}

} // namespace

TForm6::TForm6(QWidget* parent) : TMatView(viewOfC(), parent) {}

std::int32_t TForm6::Get_Det(const kv::TMatrix& m) const {
    return kv::Get_Det(m);
}
