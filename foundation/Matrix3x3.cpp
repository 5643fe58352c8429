#include "foundation/Matrix3x3.h"

void InvertMatrix3x3(const double source[3][3], double destination[3][3])
{
    const double(*m)[3] = source;
    double inverse[3][3];
    inverse[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    inverse[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    inverse[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    inverse[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    inverse[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    inverse[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    inverse[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    inverse[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    inverse[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    const double determinant = m[0][0] * inverse[0][0] + m[0][1] * inverse[1][0] + m[0][2] * inverse[2][0];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            destination[r][c] = inverse[r][c] / determinant;
}
