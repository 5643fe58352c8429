#pragma once

// An affine map between two sets of marked points of an image, in matrix columns and rows:
// column' = c[0] + c[2] row + c[4] column and row' = c[1] + c[3] row + c[5] column, the six
// coefficients of two plane fits stored interleaved.
class CLatticeCorrection
{
public:
    double m_lfCoefficients[6] = {0, 0, 0, 0, 0, 0};
};
