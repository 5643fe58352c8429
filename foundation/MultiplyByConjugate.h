#pragma once

#include "foundation/Mx.h"

// The spectrum of a correlation: each element of (real, imaginary) times the conjugate of the
// other spectrum's element, in place, over the first's rows and columns (the other holds as many).
void MultiplyByConjugate(CMx<double>& real, CMx<double>& imaginary, const CMx<double>& otherReal,
                         const CMx<double>& otherImaginary);
