#include "ui/pagelayout.h"

#include "solution/linebreak.h"

#include "core/numtext.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace kv::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Text of the page with every number's sign the one minus of its formulas,
// whichever way the text was written.
QString PageText(std::string_view s) {
    return qs(kv::TypographicMinus(s));
}

// What ends a line broken inside a number.
const QString ContinuationMark = QStringLiteral("\\");

// A font with its metrics, measured once for the whole page: asking the
// font machinery anew for every piece costs more than the layout itself.
// The widths are kept too: a page repeats its numbers ("0", "1") thousands
// of times, and shaping each anew is most of the layout's time.
struct Face {
    QFont font;
    QFontMetricsF fm;
    mutable QHash<QString, qreal> widths;
    mutable QHash<char16_t, qreal> chars;
    mutable std::array<qreal, 128> ascii; // < 0 until measured
    Face(const QFont& f, const QPaintDevice* device)
        : font(f), fm(device != nullptr ? QFontMetricsF(f, device) : QFontMetricsF(f)) {
        ascii.fill(-1);
    }
    qreal width(QStringView s) const {
        // A number of hundreds of digits, or one character, by the advances
        // of its characters: shaping a page of such numbers whole takes
        // seconds, and digits do not kern.
        if (s.size() == 1 || s.size() > 24) {
            qreal w = 0;
            for (const QChar c : s) {
                if (c.unicode() < ascii.size()) {
                    qreal& a = ascii[c.unicode()];
                    if (a < 0) {
                        a = fm.horizontalAdvance(QString(c));
                    }
                    w += a;
                    continue;
                }
                if (c.isSurrogate()) {
                    return fm.horizontalAdvance(s.toString());
                }
                auto it = chars.constFind(c.unicode());
                if (it == chars.constEnd()) {
                    it = chars.insert(c.unicode(), fm.horizontalAdvance(QString(c)));
                }
                w += *it;
            }
            return w;
        }
        const QString key = s.toString();
        const auto it = widths.constFind(key);
        if (it != widths.constEnd()) {
            return *it;
        }
        return *widths.insert(key, fm.horizontalAdvance(key));
    }
};

QFont Sized(QFont f, qreal factor, bool bold = false) {
    const qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
    f.setPointSizeF(size * factor);
    f.setBold(bold);
    return f;
}

// The sizes of the page, all from its base font.
struct Metrics {
    Face base;
    Face small;   // powers and indices
    Face heading; // headings
    qreal em = 0;
    qreal axis = 0; // the height of the fraction rule and of a matrix's middle
    qreal rule = 1; // the thickness of rules and brackets
    qreal line = 0; // the height of a line of text

    Metrics(const QFont& f, const QPaintDevice* device)
        : base(f, device), small(Sized(f, 0.7), device), heading(Sized(f, 1.1, true), device) {
        em = base.fm.horizontalAdvance(QLatin1Char('M'));
        axis = base.fm.strikeOutPos();
        rule = std::max<qreal>(em / 14, base.fm.lineWidth());
        line = base.fm.height();
    }
};

Laid TextBox(const QString& s, const Face& face) {
    Laid b;
    b.w = face.width(s);
    b.asc = face.fm.ascent();
    b.desc = face.fm.descent();
    b.paint = [s, font = face.font](QPainter& p, QPointF at) {
        p.setFont(font);
        p.drawText(at, s);
    };
    return b;
}

Laid Row(std::vector<Laid> boxes) {
    Laid b;
    for (const Laid& x : boxes) {
        b.w += x.w;
        b.asc = std::max(b.asc, x.asc);
        b.desc = std::max(b.desc, x.desc);
    }
    b.paint = [boxes = std::move(boxes)](QPainter& p, QPointF at) {
        for (const Laid& x : boxes) {
            x.paint(p, at);
            at.rx() += x.w;
        }
    };
    return b;
}

Laid Script(const std::string& s, const Metrics& m, bool raised) {
    Laid inner = TextBox(qs(s), m.small);
    const qreal ascent = m.base.fm.ascent();
    const qreal shift = raised ? -0.45 * ascent : 0.22 * ascent;
    Laid b;
    b.w = inner.w;
    b.asc = std::max<qreal>(0, inner.asc - shift);
    b.desc = std::max<qreal>(0, inner.desc + shift);
    b.paint = [inner, shift](QPainter& p, QPointF at) { inner.paint(p, at + QPointF(0, shift)); };
    return b;
}

QString Signed(const std::string& integer) {
    return qs(kv::SignedText(integer));
}

// A whole number inline; any other fraction as |num| over a rule over den,
// its sign in front.
Laid FractionBox(const kv::Fraction& f, const Metrics& m) {
    if (f.den == "1") {
        return TextBox(Signed(f.num), m.base);
    }
    const bool negative = !f.num.empty() && f.num.front() == '-';
    const Laid num = TextBox(qs(negative ? f.num.substr(1) : f.num), m.base);
    const Laid den = TextBox(qs(f.den), m.base);
    const qreal pad = 0.12 * m.em;
    const qreal gap = 0.1 * m.line;
    Laid stacked;
    stacked.w = std::max(num.w, den.w) + 2 * pad;
    stacked.asc = m.axis + m.rule / 2 + gap + num.desc + num.asc;
    stacked.desc = std::max<qreal>(0, den.asc + den.desc + gap + m.rule / 2 - m.axis);
    stacked.paint = [num, den, axis = m.axis, rule = m.rule, pad, gap, w = stacked.w](QPainter& p,
                                                                                      QPointF at) {
        const qreal y = at.y() - axis;
        p.save();
        p.setPen(QPen(p.pen().color(), rule));
        p.drawLine(QPointF(at.x() + pad / 2, y), QPointF(at.x() + w - pad / 2, y));
        p.restore();
        num.paint(p, QPointF(at.x() + (w - num.w) / 2, y - rule / 2 - gap - num.desc));
        den.paint(p, QPointF(at.x() + (w - den.w) / 2, y + rule / 2 + gap + den.asc));
    };
    if (!negative) {
        return stacked;
    }
    return Row({TextBox(QStringLiteral("\u2212"), m.base), stacked});
}

// A matrix's cells laid out, with the sizes of its rows and columns.
struct MatrixCells {
    std::vector<Laid> cells; // row order
    std::vector<qreal> asc, desc, width;
    qreal rowGap = 0, colGap = 0, vpad = 0, fence = 0, inner = 0;

    MatrixCells(const kv::MathMatrix& mx, const Metrics& m) {
        const auto rows = static_cast<std::size_t>(mx.rows);
        const auto cols = static_cast<std::size_t>(mx.cols);
        cells.reserve(mx.cells.size());
        bool stacked = false;
        for (const kv::Fraction& f : mx.cells) {
            cells.push_back(FractionBox(f, m));
            stacked = stacked || f.den != "1";
        }
        asc.assign(rows, 0);
        desc.assign(rows, 0);
        width.assign(cols, 0);
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t c = 0; c < cols; ++c) {
                const Laid& b = cells[r * cols + c];
                asc[r] = std::max(asc[r], b.asc);
                desc[r] = std::max(desc[r], b.desc);
                width[c] = std::max(width[c], b.w);
            }
        }
        // Stacked fractions of two rows must not touch.
        rowGap = (stacked ? 0.45 : 0.2) * m.line;
        colGap = 1.1 * m.em;
        vpad = 0.12 * m.line;
        fence = 0.45 * m.em;
        inner = 0.35 * m.em;
    }
    qreal frameWidth() const { return 2 * (fence + inner); }
    qreal frameHeight() const { return 2 * vpad; }
};

// The block [r0, r1) x [c0, c1) of a matrix between its brackets, with the
// augmented bar when it falls inside the block.
Laid MatrixBlock(const kv::MathMatrix& mx, const MatrixCells& mc, const Metrics& m, std::size_t r0,
                 std::size_t r1, std::size_t c0, std::size_t c1) {
    const auto cols = static_cast<std::size_t>(mx.cols);
    qreal height = 2 * mc.vpad + mc.rowGap * static_cast<qreal>(r1 > r0 ? r1 - r0 - 1 : 0);
    for (std::size_t r = r0; r < r1; ++r) {
        height += mc.asc[r] + mc.desc[r];
    }
    qreal w = mc.frameWidth();
    for (std::size_t c = c0; c < c1; ++c) {
        w += mc.width[c] + (c > c0 ? mc.colGap : 0);
    }
    const auto bar = static_cast<std::size_t>(std::max(mx.bar, 0));
    const bool barred = bar > c0 && bar < c1;
    if (barred) {
        w += mc.colGap;
    }
    Laid b;
    b.w = w;
    b.asc = height / 2 + m.axis;
    b.desc = height / 2 - m.axis;
    const bool bars = mx.fence == kv::MathMatrix::Fence::Bars;
    const qreal axis = m.axis;
    const qreal rule = m.rule;
    b.paint = [=, &mc](QPainter& p, QPointF at) {
        const qreal top = at.y() - height / 2 - axis;
        const qreal bottom = top + height;
        const qreal fence = mc.fence;
        p.save();
        QPen pen(p.pen().color(), rule * 1.2);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing, true);
        const auto bracket = [&](qreal x, bool left) {
            if (bars) {
                p.drawLine(QPointF(x + fence / 2, top), QPointF(x + fence / 2, bottom));
                return;
            }
            const qreal outer = left ? x + fence * 0.15 : x + fence * 0.85;
            const qreal tip = left ? x + fence * 0.9 : x + fence * 0.1;
            QPainterPath path(QPointF(tip, top));
            path.cubicTo(QPointF(outer, top + height * 0.15),
                         QPointF(outer, bottom - height * 0.15), QPointF(tip, bottom));
            p.drawPath(path);
        };
        bracket(at.x(), true);
        bracket(at.x() + w - fence, false);
        p.restore();
        qreal y = top + mc.vpad;
        for (std::size_t r = r0; r < r1; ++r) {
            qreal x = at.x() + fence + mc.inner;
            const qreal base = y + mc.asc[r];
            for (std::size_t c = c0; c < c1; ++c) {
                if (c > c0) {
                    x += mc.colGap;
                }
                if (barred && c == bar) {
                    if (r == r0) {
                        p.save();
                        p.setPen(QPen(p.pen().color(), rule));
                        // x is the middle of the doubled gap.
                        p.drawLine(QPointF(x, top + mc.vpad), QPointF(x, bottom - mc.vpad));
                        p.restore();
                    }
                    x += mc.colGap;
                }
                const Laid& cell = mc.cells[r * cols + c];
                cell.paint(p, QPointF(x + (mc.width[c] - cell.w) / 2, base));
                x += mc.width[c];
            }
            y = base + mc.desc[r] + mc.rowGap;
        }
    };
    return b;
}

Laid MatrixBox(const kv::MathMatrix& mx, const Metrics& m) {
    // The cells live as long as the box that paints them.
    auto mc = std::make_shared<const MatrixCells>(mx, m);
    Laid b = MatrixBlock(mx, *mc, m, 0, static_cast<std::size_t>(mx.rows), 0,
                         static_cast<std::size_t>(mx.cols));
    b.paint = [mc, paint = std::move(b.paint)](QPainter& p, QPointF at) { paint(p, at); };
    return b;
}

Laid PieceBox(const kv::MathPiece& piece, const Metrics& m, const Face& font) {
    switch (piece.kind) {
    case kv::MathPiece::Kind::Text:
        return TextBox(PageText(piece.text), font);
    case kv::MathPiece::Kind::Sup:
        return Script(piece.text, m, true);
    case kv::MathPiece::Kind::Sub:
        return Script(piece.text, m, false);
    case kv::MathPiece::Kind::Frac:
        return FractionBox(piece.frac, m);
    case kv::MathPiece::Kind::Matrix:
        return MatrixBox(piece.matrix, m);
    }
    return {};
}

// A fraction as a/b on its line, for one too wide to be stacked.
std::string Inline(const kv::Fraction& f) {
    return f.den == "1" ? kv::SignedText(f.num) : kv::SignedText(f.num) + "/" + f.den;
}

class Builder {
public:
    Builder(const kv::MathDoc& doc, const PageOptions& o) : doc_(doc), o_(o), m_(o.font, o.device) {
        margin_ = o.margin >= 0 ? o.margin : 0.6 * m_.em;
        indent_ = 1.5 * m_.em;
        avail_ = std::max<qreal>(o.width - 2 * margin_, 10 * m_.em);
    }

    std::vector<PageRow> build() {
        for (line_ = 0; line_ < doc_.lines.size(); ++line_) {
            const kv::MathLine& line = doc_.lines[line_];
            const bool introduces = line_ + 1 < doc_.lines.size() &&
                                    doc_.lines[line_ + 1].kind == kv::MathLine::Kind::Formula;
            if (line.kind == kv::MathLine::Kind::Formula) {
                formulaLine(line.content);
            } else if (line.content.empty() ||
                       (line.content.pieces.size() == 1 && line.content.pieces[0].text.empty())) {
                add(PageRow::Kind::Space, 0, Laid{}, 0.6 * m_.line, 0);
            } else {
                const bool heading = line.kind == kv::MathLine::Kind::Heading;
                words(line.content, heading ? m_.heading : m_.base,
                      heading ? PageRow::Kind::Heading : PageRow::Kind::Text,
                      heading && line_ > 0 ? 0.5 * m_.line : 0);
                // A heading stays with what follows it, and so do the
                // words that end in a formula.
                rows_.back().keepWithNext = heading || introduces;
            }
        }
        return std::move(rows_);
    }

private:
    const kv::MathDoc& doc_;
    const PageOptions& o_;
    const Metrics m_;
    qreal margin_ = 0, indent_ = 0, avail_ = 0;
    std::size_t line_ = 0;
    std::vector<PageRow> rows_;
    qreal y_ = 0; // the height of the rows on the sheet so far, as far as the layout can tell

    void add(PageRow::Kind kind, qreal x, Laid box, qreal above, qreal below) {
        PageRow r;
        r.kind = kind;
        r.line = line_;
        r.x = margin_ + x;
        r.above = above;
        r.below = below;
        r.box = std::move(box);
        // Where the sheet's end about falls, for the blocks of a matrix.
        const qreal h = r.height();
        y_ = y_ + h > o_.sheetHeight ? h - r.above : y_ + h;
        rows_.push_back(std::move(r));
    }

    // A unit of a line of words, and whether its row ends after it.
    struct Word {
        Laid box;
        bool endsRow = false;
    };

    // A word too wide for a row, in parts broken between its digits, each
    // but the last with the continuation mark; else the word whole.
    void addWord(std::vector<Word>& out, std::vector<Laid>& current, std::string_view word,
                 const Face& face) {
        Laid whole = TextBox(PageText(word), face);
        if (whole.w <= avail_ || !current.empty()) {
            current.push_back(std::move(whole));
            return;
        }
        const kv::Formula f{std::string(word)};
        const std::vector<kv::FormulaUnit> units = kv::FormulaUnits(f);
        std::vector<kv::MeasuredUnit> measured;
        std::vector<QString> texts;
        for (const kv::FormulaUnit& u : units) {
            texts.push_back(PageText(
                std::string_view(f.pieces[u.piece].text).substr(u.begin, u.end - u.begin)));
            measured.push_back({face.width(texts.back()), u.before});
        }
        const std::vector<std::size_t> starts =
            kv::BreakLines(measured, avail_, 0, face.width(ContinuationMark));
        std::size_t from = 0;
        for (std::size_t r = 0; r <= starts.size(); ++r) {
            const std::size_t to = r < starts.size() ? starts[r] : units.size();
            QString part;
            for (std::size_t k = from; k < to; ++k) {
                part += texts[k];
            }
            const bool last = r == starts.size();
            if (!last && units[to].before == kv::BreakBefore::Digit) {
                part += ContinuationMark;
            }
            out.push_back({TextBox(part, face), !last});
            from = to;
        }
    }

    // The pieces of a line of words in the units between which it may
    // break: after each blank, and inside a number too long for a row.
    std::vector<Word> words(const kv::Formula& f, const Face& font) {
        std::vector<Word> units;
        std::vector<Laid> current;
        const auto flush = [&] {
            if (!current.empty()) {
                units.push_back({Row(std::move(current)), false});
                current.clear();
            }
        };
        for (const kv::MathPiece& piece : f.pieces) {
            if (piece.kind != kv::MathPiece::Kind::Text) {
                current.push_back(PieceBox(piece, m_, font));
                continue;
            }
            std::size_t at = 0;
            const std::string& s = piece.text;
            while (at < s.size()) {
                const std::size_t blank = s.find(' ', at);
                const std::size_t end = blank == std::string::npos ? s.size() : blank + 1;
                addWord(units, current, std::string_view(s).substr(at, end - at), font);
                if (blank != std::string::npos) {
                    flush();
                }
                at = end;
            }
        }
        flush();
        return units;
    }

    void words(const kv::Formula& f, const Face& face, PageRow::Kind kind, qreal above) {
        std::vector<Laid> row;
        qreal rowW = 0;
        const auto place = [&] {
            Laid b = Row(std::move(row));
            b.asc = std::max(b.asc, face.fm.ascent());
            b.desc = std::max(b.desc, face.fm.descent());
            add(kind, 0, std::move(b), above, 0.15 * m_.line);
            // A line of words is not parted by a sheet's end.
            rows_.back().keepWithNext = true;
            above = 0;
            row.clear();
            rowW = 0;
        };
        for (Word& u : words(f, face)) {
            if (!row.empty() && rowW + u.box.w > avail_) {
                place();
            }
            rowW += u.box.w;
            row.push_back(std::move(u.box));
            if (u.endsRow) {
                place();
            }
        }
        if (!row.empty()) {
            place();
        }
    }

    bool tooLarge(const Laid& b) const {
        return b.w > avail_ - indent_ || b.asc + b.desc > o_.sheetHeight - 2 * m_.line;
    }

    // A formula line: on paper, in runs parted by its matrices too large
    // for a sheet, which go in blocks.
    void formulaLine(const kv::Formula& f) {
        if (!o_.paper) {
            formula(f);
            return;
        }
        kv::Formula run;
        bool any = false;
        for (const kv::MathPiece& p : f.pieces) {
            // A matrix's cells are laid out once, for its size and its blocks.
            std::shared_ptr<const MatrixCells> mc;
            if (p.kind == kv::MathPiece::Kind::Matrix) {
                mc = std::make_shared<const MatrixCells>(p.matrix, m_);
            }
            if (p.kind == kv::MathPiece::Kind::Frac &&
                FractionBox(p.frac, m_).w > avail_ - indent_) {
                run.t(Inline(p.frac));
            } else if (mc && tooLarge(MatrixBlock(p.matrix, *mc, m_, 0, mc->asc.size(), 0,
                                                  mc->width.size()))) {
                if (!run.empty()) {
                    formula(run);
                    rows_.back().keepWithNext = true;
                    run = kv::Formula();
                }
                blocks(p.matrix, std::move(mc));
                any = true;
            } else {
                run.pieces.push_back(p);
            }
        }
        if (!run.empty() || !any) {
            formula(run);
        }
    }

    // A formula in rows of the width, broken by kv::BreakLines.
    void formula(const kv::Formula& given) {
        // Every number's sign the page's one minus, before the units are
        // cut; the other pieces are set from `given` (a matrix is not copied).
        kv::Formula f;
        f.pieces.reserve(given.pieces.size());
        for (const kv::MathPiece& p : given.pieces) {
            kv::MathPiece& q = f.pieces.emplace_back();
            q.kind = p.kind;
            q.text = p.kind == kv::MathPiece::Kind::Text ? kv::TypographicMinus(p.text) : p.text;
        }
        std::vector<kv::FormulaUnit> units = kv::FormulaUnits(f);
        // Paper has no scroll bar: a formula too wide may go on before a
        // matrix too.
        if (o_.paper) {
            for (std::size_t k = 1; k < units.size(); ++k) {
                if (f.pieces[units[k].piece].kind == kv::MathPiece::Kind::Matrix &&
                    units[k].before == kv::BreakBefore::Never) {
                    units[k].before = kv::BreakBefore::Sign;
                }
            }
        }
        // The texts are measured unit by unit and set row by row: a number
        // of a thousand digits is a thousand units, but one text on its row.
        // Each text piece is converted once; a unit is a view into it.
        std::vector<QString> pieceTexts(f.pieces.size());
        std::vector<std::vector<qsizetype>> at(f.pieces.size()); // UTF-8 offset -> UTF-16 index
        for (std::size_t k = 0; k < f.pieces.size(); ++k) {
            if (f.pieces[k].kind != kv::MathPiece::Kind::Text) {
                continue;
            }
            const std::string& text = f.pieces[k].text;
            at[k].assign(text.size() + 1, 0);
            for (std::size_t b = 0; b < text.size(); ++b) {
                const auto c = static_cast<unsigned char>(text[b]);
                // A lead byte of four starts a pair of surrogates.
                at[k][b + 1] = at[k][b] + ((c & 0xC0) == 0x80 ? 0 : (c >= 0xF0 ? 2 : 1));
            }
            pieceTexts[k] = qs(text);
        }
        std::vector<QStringView> texts(units.size());
        std::vector<Laid> boxes(units.size());
        std::vector<kv::MeasuredUnit> measured;
        measured.reserve(units.size());
        for (std::size_t k = 0; k < units.size(); ++k) {
            const kv::FormulaUnit& u = units[k];
            const kv::MathPiece& p = given.pieces[u.piece];
            if (p.kind == kv::MathPiece::Kind::Text) {
                const qsizetype from = at[u.piece][u.begin];
                texts[k] = QStringView(pieceTexts[u.piece]).mid(from, at[u.piece][u.end] - from);
                measured.push_back({m_.base.width(texts[k]), u.before});
            } else {
                boxes[k] = PieceBox(p, m_, m_.base);
                measured.push_back({boxes[k].w, u.before});
            }
        }
        const qreal goesOn = 2 * m_.em;
        const std::vector<std::size_t> starts =
            kv::BreakLines(measured, avail_ - indent_, goesOn, m_.base.width(ContinuationMark));
        std::size_t from = 0;
        for (std::size_t r = 0; r <= starts.size(); ++r) {
            const std::size_t to = r < starts.size() ? starts[r] : units.size();
            std::vector<Laid> row;
            QString run;
            qreal runWidth = 0;
            const auto flush = [&] {
                if (!run.isEmpty()) {
                    Laid t = TextBox(run, m_.base);
                    t.w = runWidth; // as the breaking measured it
                    row.push_back(std::move(t));
                    run.clear();
                    runWidth = 0;
                }
            };
            for (std::size_t k = from; k < to; ++k) {
                if (f.pieces[units[k].piece].kind == kv::MathPiece::Kind::Text) {
                    run += texts[k];
                    runWidth += measured[k].width;
                } else {
                    flush();
                    row.push_back(std::move(boxes[k]));
                }
            }
            flush();
            if (to < units.size() && units[to].before == kv::BreakBefore::Digit) {
                row.push_back(TextBox(ContinuationMark, m_.base));
            }
            Laid b = Row(std::move(row));
            if (b.asc == 0 && b.desc == 0) {
                b.asc = m_.base.fm.ascent();
                b.desc = m_.base.fm.descent();
            }
            const bool last = r == starts.size();
            add(PageRow::Kind::Formula, indent_ + (r > 0 ? goesOn : 0), std::move(b),
                r == 0 ? 0.2 * m_.line : 0.05 * m_.line, last ? 0.25 * m_.line : 0.05 * m_.line);
            from = to;
        }
    }

    void label(const QString& text) {
        Laid b = TextBox(text, m_.small);
        add(PageRow::Kind::Label, indent_, std::move(b), 0.3 * m_.line, 0);
        rows_.back().keepWithNext = true;
    }

    // A matrix too large for a sheet: its columns in blocks that fit the
    // width, each block's rows in blocks that fit a sheet, each labelled.
    void blocks(const kv::MathMatrix& mx, std::shared_ptr<const MatrixCells> mc) {
        const auto rows = static_cast<std::size_t>(mx.rows);
        const auto cols = static_cast<std::size_t>(mx.cols);
        const qreal width = avail_ - indent_;
        const qreal widest = cols > 0 ? *std::max_element(mc->width.begin(), mc->width.end()) : 0;
        if (widest + mc->frameWidth() + mc->colGap > width) {
            entries(mx);
            return;
        }
        std::vector<std::pair<std::size_t, std::size_t>> colBlocks;
        for (std::size_t c0 = 0; c0 < cols;) {
            qreal w = mc->frameWidth() + mc->width[c0];
            std::size_t c1 = c0 + 1;
            while (c1 < cols && w + mc->colGap * 2 + mc->width[c1] <= width) {
                w += mc->colGap + mc->width[c1] + (static_cast<int>(c1) == mx.bar ? mc->colGap : 0);
                ++c1;
            }
            colBlocks.emplace_back(c0, c1);
            c0 = c1;
        }
        // Blocks of rows that fill a sheet; the first one the room left on
        // the sheet, unless that is under a quarter of it.
        const qreal room = o_.sheetHeight - 3 * m_.line - mc->frameHeight();
        const auto rowBlocks = [&] {
            const qreal left = o_.sheetHeight - y_ - 3 * m_.line - mc->frameHeight();
            qreal fill = left >= o_.sheetHeight / 4 ? left : room;
            std::vector<std::pair<std::size_t, std::size_t>> out;
            for (std::size_t r0 = 0; r0 < rows;) {
                qreal h = mc->asc[r0] + mc->desc[r0];
                std::size_t r1 = r0 + 1;
                while (r1 < rows && h + mc->rowGap + mc->asc[r1] + mc->desc[r1] <= fill) {
                    h += mc->rowGap + mc->asc[r1] + mc->desc[r1];
                    ++r1;
                }
                out.emplace_back(r0, r1);
                r0 = r1;
                fill = room;
            }
            return out;
        };
        const auto range = [](const char* what, std::pair<std::size_t, std::size_t> b,
                              std::size_t of) {
            return QStringLiteral("%1 %2–%3 из %4")
                .arg(QString::fromUtf8(what))
                .arg(b.first + 1)
                .arg(b.second)
                .arg(of);
        };
        for (const auto& cb : colBlocks) {
            const auto blocks = rowBlocks();
            for (const auto& rb : blocks) {
                QStringList parts;
                if (colBlocks.size() > 1) {
                    parts.append(range("столбцы", cb, cols));
                }
                if (blocks.size() > 1) {
                    parts.append(range("строки", rb, rows));
                }
                QString text = parts.join(QStringLiteral(", "));
                text[0] = text[0].toUpper();
                label(text + QLatin1Char(':'));
                Laid b = MatrixBlock(mx, *mc, m_, rb.first, rb.second, cb.first, cb.second);
                b.paint = [mc, paint = std::move(b.paint)](QPainter& p, QPointF at) {
                    paint(p, at);
                };
                add(PageRow::Kind::Formula, indent_, std::move(b), 0.2 * m_.line, 0.25 * m_.line);
            }
        }
    }

    // A matrix whose one column is wider than a sheet: entry by entry, each
    // on its line as a/b.
    void entries(const kv::MathMatrix& mx) {
        label(QStringLiteral("Матрица %1 × %2 по элементам:").arg(mx.rows).arg(mx.cols));
        for (int r = 0; r < mx.rows; ++r) {
            for (int c = 0; c < mx.cols; ++c) {
                const kv::Fraction& f = mx.cells[static_cast<std::size_t>(r * mx.cols + c)];
                formula(kv::Formula("(")
                            .t(std::to_string(r + 1) + ", " + std::to_string(c + 1) + "): ")
                            .t(Inline(f)));
            }
        }
    }
};

} // namespace

std::vector<PageRow> LayRows(const kv::MathDoc& doc, const PageOptions& options) {
    return Builder(doc, options).build();
}

qreal StackRows(const std::vector<PageRow>& rows, std::vector<QPointF>& at) {
    at.clear();
    at.reserve(rows.size());
    qreal y = 0;
    for (const PageRow& r : rows) {
        y += r.above + r.box.asc;
        at.emplace_back(r.x, y);
        y += r.box.desc + r.below;
    }
    return y;
}

} // namespace kv::ui
