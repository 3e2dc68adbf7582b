/*
 * Does arithmetic on numbers a + b·√d and finds the roots and eigenvectors that quadratic factors
 * give. The public calls take decimal text: Load parses it into Q2, a Field carrying d computes on
 * FLINT rationals, and Store writes reduced text again. ExactQuadraticEigen works on Q2
 * throughout: SplitSquare turns the discriminant into s²·d, which fixes the field and both roots,
 * then Kernel eliminates A − λE and the vectors are checked against A itself. No state is shared
 * between calls.
 */
#include "exact/quadratic.h"

#include "exact/flintwrap.h"

#include <flint/fmpz_factor.h>

#include <stdexcept>
#include <utility>

namespace kv {

namespace {

using detail::Int;
using detail::Rat;

void SetInt(fmpz* x, const std::string& text) {
    if (text.empty() || fmpz_set_str(x, text.c_str(), 10) != 0) {
        throw std::invalid_argument("not an integer: '" + text + "'");
    }
}

void SetRat(fmpq* x, const Fraction& f) {
    SetInt(fmpq_numref(x), f.num);
    SetInt(fmpq_denref(x), f.den);
    if (fmpz_is_zero(fmpq_denref(x))) {
        throw std::invalid_argument("a fraction with denominator 0");
    }
    // The two halves were written directly, while FLINT's fmpq functions expect lowest terms and a
    // positive denominator: 6/−4 becomes −3/2 here.
    fmpq_canonicalise(x);
}

// a + b·√d over FLINT's rationals, for the work inside this file.
struct Q2 {
    Rat a;
    Rat b;

    Q2() = default;
    // Declaring the copies suppresses the implicit moves: moving a single Q2 copies it, while
    // swapping two row vectors just exchanges their buffers.
    Q2(const Q2& o) { set(o); }
    Q2& operator=(const Q2& o) {
        set(o);
        return *this;
    }
    void set(const Q2& o) {
        fmpq_set(a.get(), o.a.get());
        fmpq_set(b.get(), o.b.get());
    }
    bool zero() const { return fmpq_is_zero(a.get()) && fmpq_is_zero(b.get()); }
};

Q2 Load(const QuadNumber& x) {
    Q2 q;
    SetRat(q.a.get(), x.a);
    SetRat(q.b.get(), x.b);
    return q;
}

QuadNumber Store(const Q2& q) {
    return {detail::ToFraction(q.a.get()), detail::ToFraction(q.b.get())};
}

// The field's operations on Q2; d as an fmpz.
class Field {
public:
    explicit Field(const std::string& d) { SetInt(d_.get(), d); }

    // Each part of out depends on the same part of x and y alone, so out may be x or y, as in
    // Kernel.
    void add(Q2& out, const Q2& x, const Q2& y) const {
        fmpq_add(out.a.get(), x.a.get(), y.a.get());
        fmpq_add(out.b.get(), x.b.get(), y.b.get());
    }
    void sub(Q2& out, const Q2& x, const Q2& y) const {
        fmpq_sub(out.a.get(), x.a.get(), y.a.get());
        fmpq_sub(out.b.get(), x.b.get(), y.b.get());
    }
    // (a + b√d)(c + e√d) = (ac + d·be) + (ae + bc)√d
    void mul(Q2& out, const Q2& x, const Q2& y) const {
        // The products are kept apart until the end, so out may be x or y. With d = 5, (1 + 2√5)(3
        // + √5) gives ac = 3, d·be = 10, ae = 1, bc = 6, hence 13 + 7√5.
        Rat ac, be, ae, bc;
        fmpq_mul(ac.get(), x.a.get(), y.a.get());
        fmpq_mul(be.get(), x.b.get(), y.b.get());
        fmpq_mul_fmpz(be.get(), be.get(), d_.get());
        fmpq_mul(ae.get(), x.a.get(), y.b.get());
        fmpq_mul(bc.get(), x.b.get(), y.a.get());
        fmpq_add(out.a.get(), ac.get(), be.get());
        fmpq_add(out.b.get(), ae.get(), bc.get());
    }
    // out is written before x.b is read, so it must not be x.b. With d = 5, 1 + 2√5 gives 1 − 20 =
    // −19.
    void norm(fmpq* out, const Q2& x) const {
        Rat bb;
        fmpq_mul(out, x.a.get(), x.a.get());
        fmpq_mul(bb.get(), x.b.get(), x.b.get());
        fmpq_mul_fmpz(bb.get(), bb.get(), d_.get());
        fmpq_sub(out, out, bb.get());
    }
    // x / y = x·conj(y) / N(y); N(y) != 0 for y != 0 as d is not a square.
    void div(Q2& out, const Q2& x, const Q2& y) const {
        if (y.zero()) {
            throw std::domain_error("QuadField::div: division by zero");
        }
        Rat n;
        norm(n.get(), y);
        // n, c and p are separate from out, so out may be x, as in Kernel's row scaling. With d =
        // 5, (13 + 7√5)/(1 + 2√5): the product with 1 − 2√5 is −57 − 19√5, and dividing by −19
        // gives 3 + √5.
        Q2 c = y;
        fmpq_neg(c.b.get(), c.b.get());
        Q2 p;
        mul(p, x, c);
        fmpq_div(out.a.get(), p.a.get(), n.get());
        fmpq_div(out.b.get(), p.b.get(), n.get());
    }

private:
    Int d_;
};

using Operation = void (Field::*)(Q2&, const Q2&, const Q2&) const;

// Common path of the four binary operations; op picks the Field method. Load reduces the operands,
// so they need not come in lowest terms.
QuadNumber Apply(const std::string& d, Operation op, const QuadNumber& x, const QuadNumber& y) {
    Q2 out;
    (Field(d).*op)(out, Load(x), Load(y));
    return Store(out);
}

} // namespace

QuadField::QuadField(std::string d) : d_(std::move(d)) {
    detail::ReleaseCachesAtThreadExit();
    Int x;
    SetInt(x.get(), d_);
    // 0 is tested first because SplitSquare throws its own error for it; 1 needs a test since its
    // s is 1 too. 12 fails with s = 2, −1 passes with s = 1.
    if (fmpz_is_zero(x.get()) || fmpz_is_one(x.get()) || SplitSquare(d_).s != "1") {
        throw std::invalid_argument("QuadField: d = " + d_ +
                                    " is not a squarefree integer 0, 1 excluded");
    }
    d_ = detail::Text(x.get());
}

QuadNumber QuadField::add(const QuadNumber& x, const QuadNumber& y) const {
    return Apply(d_, &Field::add, x, y);
}

QuadNumber QuadField::sub(const QuadNumber& x, const QuadNumber& y) const {
    return Apply(d_, &Field::sub, x, y);
}

QuadNumber QuadField::mul(const QuadNumber& x, const QuadNumber& y) const {
    return Apply(d_, &Field::mul, x, y);
}

QuadNumber QuadField::div(const QuadNumber& x, const QuadNumber& y) const {
    return Apply(d_, &Field::div, x, y);
}

QuadNumber QuadField::neg(const QuadNumber& x) const {
    Q2 q = Load(x);
    fmpq_neg(q.a.get(), q.a.get());
    fmpq_neg(q.b.get(), q.b.get());
    return Store(q);
}

QuadNumber QuadField::conjugate(const QuadNumber& x) const {
    Q2 q = Load(x);
    fmpq_neg(q.b.get(), q.b.get());
    return Store(q);
}

Fraction QuadField::norm(const QuadNumber& x) const {
    Rat n;
    Field(d_).norm(n.get(), Load(x));
    return detail::ToFraction(n.get());
}

QuadNumber Rational(const Fraction& q) {
    Q2 x;
    SetRat(x.a.get(), q);
    return Store(x);
}

QuadNumber Whole(const std::string& integer) {
    return Rational(Fraction{integer, "1"});
}

// Compares values rather than text, so 0/5 counts as zero; malformed text throws.
bool IsZero(const QuadNumber& x) {
    return Load(x).zero();
}

// Brings both parts to the least common denominator: 3/4 and 5/6 give den = 12, p = 9, r = 10. No
// further reduction is needed: a prime dividing den has its full power in one of the reduced
// denominators, and that part's new numerator is then free of it.
SurdForm SurdFormOf(const QuadNumber& x) {
    detail::ReleaseCachesAtThreadExit();
    const Q2 q = Load(x);
    Int den, p, r, g;
    fmpz_lcm(den.get(), fmpq_denref(q.a.get()), fmpq_denref(q.b.get()));
    fmpz_divexact(p.get(), den.get(), fmpq_denref(q.a.get()));
    fmpz_mul(p.get(), p.get(), fmpq_numref(q.a.get()));
    fmpz_divexact(r.get(), den.get(), fmpq_denref(q.b.get()));
    fmpz_mul(r.get(), r.get(), fmpq_numref(q.b.get()));
    return {detail::Text(p.get()), detail::Text(r.get()), detail::Text(den.get())};
}

SquarefreeSplit SplitSquare(const std::string& integer) {
    detail::ReleaseCachesAtThreadExit();
    Int x;
    SetInt(x.get(), integer);
    if (fmpz_is_zero(x.get())) {
        throw std::invalid_argument("SplitSquare: 0 has no squarefree part");
    }
    Int abs;
    fmpz_abs(abs.get(), x.get());
    fmpz_factor_t f;
    fmpz_factor_init(f);
    fmpz_factor(f, abs.get());
    Int s, d, pk;
    fmpz_one(s.get());
    fmpz_set_si(d.get(), fmpz_sgn(x.get()));
    for (slong i = 0; i < f->num; ++i) {
        // Half of each exponent, rounded down, goes into s, and an odd one leaves a single prime
        // in d. For −72 = −(2³·3²): s = 2·3 = 6 and d = −1·2 = −2.
        fmpz_pow_ui(pk.get(), f->p + i, f->exp[i] / 2);
        fmpz_mul(s.get(), s.get(), pk.get());
        if (f->exp[i] % 2 == 1) {
            fmpz_mul(d.get(), d.get(), f->p + i);
        }
    }
    fmpz_factor_clear(f);
    return {detail::Text(s.get()), detail::Text(d.get())};
}

namespace {

// The kernel of m (n x n over the field) the textbook way: Gauss-Jordan, the
// pivots leftmost; for each pivot-less column j a vector with 1 at j, 0 at
// the other free columns, minus the reduced entries at the pivot columns.
std::vector<std::vector<Q2>> Kernel(std::vector<std::vector<Q2>> m, const Field& f) {
    const std::size_t n = m.size();
    std::vector<std::size_t> pivots;
    std::size_t row = 0;
    // row counts the pivots found so far. After each step the pivot columns are unit columns, and
    // a column without a pivot leaves row where it is.
    for (std::size_t c = 0; c < n && row < n; ++c) {
        ThrowIfStopped();
        std::size_t p = row;
        while (p < n && m[p][c].zero()) {
            ++p;
        }
        if (p == n) {
            continue;
        }
        std::swap(m[p], m[row]);
        // A copy, because the loop turns m[row][c] into 1 while later entries still need the old
        // value; factor below is copied for the same reason.
        const Q2 pivot = m[row][c];
        for (std::size_t k = 0; k < n; ++k) {
            f.div(m[row][k], m[row][k], pivot);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (i == row || m[i][c].zero()) {
                continue;
            }
            const Q2 factor = m[i][c];
            for (std::size_t k = 0; k < n; ++k) {
                Q2 t;
                f.mul(t, factor, m[row][k]);
                f.sub(m[i][k], m[i][k], t);
            }
        }
        pivots.push_back(c);
        ++row;
    }
    std::vector<bool> isPivot(n, false);
    for (std::size_t c : pivots) {
        isPivot[c] = true;
    }
    std::vector<std::vector<Q2>> basis;
    for (std::size_t j = 0; j < n; ++j) {
        if (isPivot[j]) {
            continue;
        }
        std::vector<Q2> v(n);
        fmpq_one(v[j].a.get());
        // Reduced row r says that the unknown at pivots[r] plus the sum of m[r][j] times the free
        // unknowns is 0. With the rows (1 2 0) and (0 0 1), the free column 1 gives (−2, 1, 0).
        for (std::size_t r = 0; r < pivots.size(); ++r) {
            fmpq_neg(v[pivots[r]].a.get(), m[r][j].a.get());
            fmpq_neg(v[pivots[r]].b.get(), m[r][j].b.get());
        }
        // Multiplied through by the least common denominator.
        Int l;
        // Scaling by a nonzero number keeps v in the kernel. Denominators 2 and 3 give l = 6, and
        // the 1 at j becomes 6.
        fmpz_one(l.get());
        for (const Q2& x : v) {
            fmpz_lcm(l.get(), l.get(), fmpq_denref(x.a.get()));
            fmpz_lcm(l.get(), l.get(), fmpq_denref(x.b.get()));
        }
        for (Q2& x : v) {
            fmpq_mul_fmpz(x.a.get(), x.a.get(), l.get());
            fmpq_mul_fmpz(x.b.get(), x.b.get(), l.get());
        }
        basis.push_back(std::move(v));
    }
    return basis;
}

} // namespace

std::vector<QuadraticEigenvalue> ExactQuadraticEigen(const TMatrix& a, const EigenReport& eigen) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireSquare(a, "ExactQuadraticEigen");
    const std::size_t n = a.Rows;
    std::vector<QuadraticEigenvalue> out;
    for (const PolyFactor& factor : eigen.otherFactors) {
        if (factor.coeffs.size() != 3) {
            continue;
        }
        Int b, c, disc, t;
        SetInt(b.get(), factor.coeffs[1]);
        SetInt(c.get(), factor.coeffs[2]);
        // For λ² − 2λ − 4 the discriminant is 4 + 16 = 20 = 2²·5, so s = 2, d = 5 and the roots
        // are 1 ± √5.
        fmpz_mul(disc.get(), b.get(), b.get());
        fmpz_mul_ui(t.get(), c.get(), 4);
        fmpz_sub(disc.get(), disc.get(), t.get());
        const std::string discriminant = detail::Text(disc.get());
        // Irreducible: the discriminant is not a square, so d != 1 and the
        // field exists.
        const SquarefreeSplit split = SplitSquare(discriminant);
        const Field field(split.d);
        for (int sign : {1, -1}) {
            QuadraticEigenvalue e;
            e.factor = factor.coeffs;
            e.algebraic = factor.multiplicity;
            e.discriminant = discriminant;
            e.split = split;
            Q2 lambda;
            fmpz_neg(t.get(), b.get());
            // Set directly, so the fraction must be canonicalised before use: B = −2 is stored as
            // 2/2 and becomes 1.
            fmpz_set(fmpq_numref(lambda.a.get()), t.get());
            fmpz_set_ui(fmpq_denref(lambda.a.get()), 2);
            fmpq_canonicalise(lambda.a.get());
            SetInt(fmpq_numref(lambda.b.get()), split.s);
            if (sign < 0) {
                fmpz_neg(fmpq_numref(lambda.b.get()), fmpq_numref(lambda.b.get()));
            }
            fmpz_set_ui(fmpq_denref(lambda.b.get()), 2);
            fmpq_canonicalise(lambda.b.get());
            e.value = Store(lambda);
            // Above the limit the entry goes out without vectors, and checked stays false.
            if (static_cast<int>(n) <= MaxQuadraticVectorOrder) {
                std::vector<std::vector<Q2>> shifted(n, std::vector<Q2>(n));
                for (std::size_t i = 0; i < n; ++i) {
                    for (std::size_t j = 0; j < n; ++j) {
                        fmpq_set_si(shifted[i][j].a.get(), a.Grid[i][j], 1);
                    }
                    field.sub(shifted[i][i], shifted[i][i], lambda);
                }
                e.checked = true;
                for (const std::vector<Q2>& v : Kernel(std::move(shifted), field)) {
                    QuadraticEigenvector w;
                    // The check multiplies by the entries of a, not by the eliminated matrix, so
                    // an error in the elimination would show.
                    for (std::size_t i = 0; i < n; ++i) {
                        Q2 sum;
                        for (std::size_t j = 0; j < n; ++j) {
                            Q2 aij, p;
                            fmpq_set_si(aij.a.get(), a.Grid[i][j], 1);
                            field.mul(p, aij, v[j]);
                            field.add(sum, sum, p);
                        }
                        Q2 lv;
                        field.mul(lv, lambda, v[i]);
                        w.v.push_back(Store(v[i]));
                        w.av.push_back(Store(sum));
                        w.lv.push_back(Store(lv));
                    }
                    // A comparison of texts, which compares values because Store writes reduced
                    // fractions.
                    e.checked = e.checked && w.av == w.lv;
                    e.vectors.push_back(std::move(w));
                }
                // An eigenvalue has at least one eigenvector, so an empty kernel must not pass as
                // a successful check.
                e.checked = e.checked && !e.vectors.empty();
            }
            out.push_back(std::move(e));
        }
    }
    return out;
}

} // namespace kv
