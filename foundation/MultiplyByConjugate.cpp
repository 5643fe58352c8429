#include "foundation/MultiplyByConjugate.h"

void MultiplyByConjugate(CMx<double>& real, CMx<double>& imaginary, const CMx<double>& otherReal,
                         const CMx<double>& otherImaginary)
{
    for (int r = 0; r < real.GetHeight(); ++r)
        for (int c = 0; c < real.GetWidth(); ++c)
        {
            const double lfReal = real[r][c];
            const double lfImaginary = imaginary[r][c];
            const double lfOtherReal = otherReal[r][c];
            const double lfOtherImaginary = otherImaginary[r][c];
            real[r][c] = lfReal * lfOtherReal + lfImaginary * lfOtherImaginary;
            imaginary[r][c] = lfImaginary * lfOtherReal - lfReal * lfOtherImaginary;
        }
}
