#pragma once

#include <flint/fmpz_poly.h>

// The order of the factors of a polynomial as FactorOverQ (exact/factor.h)
// gives them, on FLINT's polynomials, for the layer's own factorings.
namespace kv::detail {

// p before q: by degree; of degree 1 by the root ascending; otherwise by the
// coefficients compared from the highest power down. Both primitive with a
// positive leading coefficient, as fmpz_poly_factor gives them.
bool FactorBefore(const fmpz_poly_struct* p, const fmpz_poly_struct* q);

} // namespace kv::detail
