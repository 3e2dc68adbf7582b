/*
 * Writes out eigenvalues that are roots of quadratic factors, and their eigenvectors, using exact
 * radicals instead of decimals. The small text helpers build up from a bare radical to a full
 * number (p + r√d)/q, and the two document builders use them for roots, vector entries and checks.
 * The eigenvalues, discriminants and vectors arrive already computed; this code chooses signs,
 * brackets and which trivial parts to leave out. Numbers are handled as integer text throughout,
 * so special cases are recognised by comparing with "0", "1" or "-1".
 */
#include "solution/radicalwork.h"

#include "exact/rational.h"
#include "solution/methods.h"
#include "solution/workparts.h"

namespace kv {

namespace {

// √d without its coefficient: i, i√3, √2.
std::string Radical(const std::string& d) {
    if (d == "-1") {
        return "i";
    }
    // The leading minus is cut off and shown as i in front: "-3" becomes "i√3".
    return IsNegativeText(d) ? "i√" + d.substr(1) : "√" + d;
}

// r·√d: √2, −√2, 3i, 2i√3.
std::string RadicalTerm(const std::string& r, const std::string& d) {
    const std::string mag = Magnitude(r) == "1" ? "" : Magnitude(r);
    return (IsNegativeText(r) ? "−" : "") + mag + Radical(d);
}

std::string FieldName(const std::string& d) {
    return d == "-1" ? "Q(i)" : "Q(√" + SignedText(d) + ")";
}

// The square root of the discriminant: s·√d, 6i.
std::string RootOfDiscriminant(const SquarefreeSplit& s) {
    // With d equal to 1 the discriminant is a perfect square and its root is the plain integer s,
    // so no radical sign is written.
    if (s.d == "1") {
        return s.s;
    }
    return RadicalTerm(s.s, s.d);
}

} // namespace

// Both parts must belong to the same d. With p = 1, r = −1, q = 2 and d = −3 the result is "(1 −
// i√3)/2".
std::string SurdText(const QuadNumber& x, const std::string& d) {
    const SurdForm f = SurdFormOf(x);
    std::string num;
    const bool both = f.p != "0" && f.r != "0";
    // Tested first so that zero, where p and r are both "0", comes out as "0" and not as a radical
    // with coefficient 0.
    if (f.r == "0") {
        num = SignedText(f.p);
    } else if (f.p == "0") {
        num = RadicalTerm(f.r, d);
    } else {
        // The sign of r is already in the operator, so only its magnitude is passed on; otherwise
        // the minus would appear twice.
        num = SignedText(f.p) + (IsNegativeText(f.r) ? " − " : " + ") +
              RadicalTerm(Magnitude(f.r), d);
    }
    if (f.q == "1") {
        return num;
    }
    // Only a two-term numerator needs brackets before the division; a single term such as √5/2
    // reads correctly without them.
    return both ? "(" + num + ")/" + f.q : num + "/" + f.q;
}

// Writes the column vector as a bracketed row with a transpose mark, to keep it on one line.
Formula SurdVector(const std::vector<QuadNumber>& v, const std::string& d) {
    Formula f("(");
    for (std::size_t i = 0; i < v.size(); ++i) {
        f.t(i == 0 ? "" : ", ").t(SurdText(v[i], d));
    }
    return f.t(")").sup("T");
}

MathDoc QuadraticRootsWork(const std::vector<QuadraticEigenvalue>& values) {
    MathDoc doc;
    // The values are taken two at a time, as the two roots of one factor, and the first of each
    // pair supplies the factor and discriminant. The order of the list therefore matters, and a
    // last value without a partner is not printed.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        const QuadraticEigenvalue& e = values[i];
        // Coefficients run from the highest power, and the division by 2 in the formula relies on
        // the leading one being 1. For λ² − 2λ + 4, b = −2 and c = 4, so D = 4 − 16 = −12 =
        // 2²·(−3) and √D = 2i√3.
        const std::string& b = e.factor[1];
        const std::string& c = e.factor[2];
        doc.text(Formula("Квадратный множитель ")
                     .append(PolynomialFormula(e.factor))
                     .t(": корни по формуле λ = (−b ± √D)/2, D = b")
                     .sup("2")
                     .t(" − 4c."));
        Formula d("D = ");
        d.factor(b).sup("2").t(" − 4·").factor(c).t(" = ").num(e.discriminant);
        if (e.split.s != "1") {
            d.t(" = ").t(e.split.s).sup("2").t("·").factor(e.split.d);
        }
        d.t(",   √D = ").t(RootOfDiscriminant(e.split));
        doc.formula(std::move(d));
        if (IsNegativeText(e.discriminant)) {
            doc.text("D < 0: корни комплексные, сопряжённые (√−1 = i).");
        }
        const std::string minusB = IntegerNegated(b);
        const std::string root = RootOfDiscriminant(e.split);
        // When b is 0 the numerator is just ±√D, so the brackets are dropped: λ² − 2 has D = 8 and
        // gives "±2√2/2", which reduces to "±√2".
        std::string raw = minusB == "0" ? "±" : "(";
        if (minusB != "0") {
            raw.append(SignedText(minusB)).append(" ± ");
        }
        raw += root;
        raw += minusB == "0" ? "/2" : ")/2";
        // The reduced form, when it differs from the formula's.
        const SurdForm f = SurdFormOf(e.value);
        // The magnitude of r is used because ± already covers both signs, so either root of the
        // pair would give the same text.
        const std::string pm =
            (f.p == "0" ? "±" : SignedText(f.p) + " ± ") + RadicalTerm(Magnitude(f.r), e.split.d);
        const std::string reduced =
            f.q == "1" ? pm : (f.p == "0" ? pm + "/" + f.q : "(" + pm + ")/" + f.q);
        Formula roots = Formula().indexed("λ", "1").t(",").sub("2").t(" = " + raw);
        // For λ² − λ + 1 both forms read "(1 ± i√3)/2" and the second is skipped; for λ² − 2λ + 4,
        // "(2 ± 2i√3)/2" is followed by "1 ± i√3".
        if (reduced != raw) {
            roots.t(" = " + reduced);
        }
        doc.formula(std::move(roots));
    }
    return doc;
}

MathDoc QuadraticVectorsWork(const std::vector<QuadraticEigenvalue>& values, int order) {
    MathDoc doc;
    // Above the limit the document holds only this note, and the values are not looked at.
    if (order > MaxQuadraticVectorOrder) {
        doc.text("Собственные векторы над Q(√d) выписываются для матриц порядка до " +
                 std::to_string(MaxQuadraticVectorOrder) + ".");
        return doc;
    }
    // Unlike the roots, each value gets its own section, conjugates included, since their vectors
    // are listed separately.
    for (const QuadraticEigenvalue& e : values) {
        const std::string& d = e.split.d;
        const std::string lambda = SurdText(e.value, d);
        doc.text(Formula("λ = " + lambda + ": решаем (A − λE)·x = 0 над полем " + FieldName(d) +
                         " тем же методом Гаусса, числа вида a + b·" + Radical(d) + "."));
        Formula basis;
        for (std::size_t k = 0; k < e.vectors.size(); ++k) {
            basis.t(k == 0 ? "" : ",   ").t("v = ").append(SurdVector(e.vectors[k].v, d));
        }
        doc.text("Базис собственных векторов (геометрическая кратность " +
                 std::to_string(e.vectors.size()) + "):");
        doc.formula(std::move(basis));
        for (const QuadraticEigenvector& w : e.vectors) {
            doc.text(Formula("Проверка: A·v = ").append(SurdVector(w.av, d)).t("."));
            // SurdText puts spaces only around the sign between two terms, so a space means a sum
            // that must be bracketed before "·v": "1 + √2" becomes "(1 + √2)·v", while "i√3" stays
            // bare.
            const bool lambdaSum = lambda.find(' ') != std::string::npos;
            const std::string lv = lambdaSum ? "(" + lambda + ")·v" : lambda + "·v";
            // Compares the two stored products entry by entry in exact form, with no rounding
            // tolerance.
            doc.text(w.av == w.lv ? "Верно: A·v = " + lv + "." : "Ошибка: A·v ≠ " + lv + "!");
        }
    }
    return doc;
}

} // namespace kv
