#pragma once

// The inverse of a 3 x 3 matrix [row][column] by cofactors; no check for a singular matrix (its
// inverse holds infinities or NaN). Source and destination may be the same.
void InvertMatrix3x3(const double source[3][3], double destination[3][3]);
