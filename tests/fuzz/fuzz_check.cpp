// The readers of a student's own work on any text: a row operation read from
// it names rows in range, has a factor other than 0, applies, and reads back
// from its own text; a block of fractions read from it reads back from the
// plain text of its entries and agrees with the editor's reader wherever that
// one reads the block too (and no comma may be a decimal one); and a chain of
// it, itself again and a copy with its last entry changed has a valid first
// step and, when the second is wrong, names one or two entries.

#include "check.h"

#include "core/pastereader.h"
#include "exact/check.h"
#include "exact/fractionpaste.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace {

std::string PlainText(const kv::RationalMatrix& m) {
    std::string s;
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.cols; ++c) {
            const kv::Fraction& f = m.cells[static_cast<std::size_t>(r * m.cols + c)];
            s += (c == 0 ? "" : " ") + f.num + (f.den == "1" ? "" : "/" + f.den);
        }
        s += '\n';
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int rows : {1, 3, 100}) {
        if (const auto op = kv::ParseRowOp(text, rows)) {
            KV_CHECK(op->target >= 0 && op->target < rows);
            KV_CHECK(op->kind == kv::RowOp::Kind::Scale ||
                     (op->source >= 0 && op->source < rows && op->source != op->target));
            KV_CHECK(op->factor.num != "0" && !op->factor.den.starts_with('-'));
            KV_CHECK(kv::ParseRowOp(kv::RowOpText(*op), rows) == op);
            kv::RationalMatrix m{rows, 1, {}};
            m.cells.assign(static_cast<std::size_t>(rows), kv::Fraction{"1", "1"});
            (void)kv::ApplyRowOp(m, *op);
        }
    }

    const auto read = kv::ParseFractionMatrixText(text);
    const auto ints = kv::ParseMatrixText(text);
    // Commas may be decimal commas here, and cell separators there.
    const bool commas = text.find(',') != std::string_view::npos;
    if (const auto* m = std::get_if<kv::RationalMatrix>(&read)) {
        KV_CHECK(m->rows >= 1 && m->rows <= 100 && m->cols >= 1 && m->cols <= 100);
        KV_CHECK(m->cells.size() == static_cast<std::size_t>(m->rows * m->cols));
        const auto back = kv::ParseFractionMatrixText(PlainText(*m));
        KV_CHECK(std::holds_alternative<kv::RationalMatrix>(back));
        KV_CHECK(std::get<kv::RationalMatrix>(back) == *m);
        if (const auto* t = std::get_if<kv::TMatrix>(&ints); t != nullptr && !commas) {
            KV_CHECK(kv::ToRational(*t) == *m);
        }
        if (m->rows * m->cols <= 400) {
            kv::RationalMatrix slipped = *m;
            kv::Fraction& last = slipped.cells.back();
            last = last == kv::Fraction{"7", "1"} ? kv::Fraction{"8", "1"} : kv::Fraction{"7", "1"};
            const auto steps = kv::CheckChain({*m, *m, slipped});
            KV_CHECK(steps.size() == 2);
            KV_CHECK(steps[0].verdict == kv::StepCheck::Verdict::Valid && !steps[0].op);
            // One entry changed is a slip when the row is no multiple of
            // itself or a combination with another: then it is named.
            if (steps[1].verdict == kv::StepCheck::Verdict::Wrong) {
                KV_CHECK(!steps[1].misses.empty() && steps[1].misses.size() <= 2);
            }
        }
    } else {
        KV_CHECK(std::get<kv::Refusal>(read).kind == kv::MsgKind::Error);
        KV_CHECK(commas || !std::holds_alternative<kv::TMatrix>(ints) ||
                 std::get<kv::Refusal>(read).text.starts_with("Строка "));
    }
    return 0;
}
