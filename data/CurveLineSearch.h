#pragma once

// How the X values of a curve's line run: a line whose X only rises (or only falls) is searched
// by halves; any other line, or one holding a value that is not a number, point by point.
enum class CurveLineOrder_e
{
    UNORDERED,
    RISING,
    FALLING,
};

// RISING when no X falls from one point to the next (a line of fewer than 2 points, or of equal
// values, rises), FALLING when none rises, UNORDERED otherwise.
CurveLineOrder_e OrderOfLine(const double* pX, int n);

// The first pair of points (k, k + 1), from kFrom on, whose values bracket x, that is
// (X[k] - x) · (X[k + 1] - x) <= 0; -1 when none does. The line's order only makes the search
// faster: the answer is that of the search point by point.
int FirstBracketingPair(const double* pX, int n, double x, int kFrom, CurveLineOrder_e order);
