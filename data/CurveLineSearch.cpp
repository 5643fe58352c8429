#include "data/CurveLineSearch.h"

#include <algorithm>
#include <functional>

namespace
{
int FirstBracketingPairPointByPoint(const double* pX, int n, double x, int kFrom)
{
    for (int k = kFrom; k + 1 < n; ++k)
        if ((pX[k] - x) * (pX[k + 1] - x) <= 0.0)
            return k;
    return -1;
}

// Pair k lies wholly on one side of x, its product not lost below the smallest double.
bool Apart(const double* pX, int k, double x)
{
    return (pX[k] - x) * (pX[k + 1] - x) > 0.0;
}

// The search by halves, where "before" orders the values as the line runs.
template <typename Before_t>
int FirstBracketingPairInOrder(const double* pX, int n, double x, int kFrom, Before_t before)
{
    // The first point that has reached x.
    const int m = static_cast<int>(std::lower_bound(pX + kFrom, pX + n, x, before) - pX);
    // Every pair before the answer lies on one side of x, the nearer the answer the nearer to x;
    // the pair next to it then tells for all of them, unless its product vanished.
    // The answer's own product is checked too: 0 times an infinite value is no number.
    int iAnswer = -1;
    int iNearest = -1;
    if (m == kFrom && pX[kFrom] == x)
        iAnswer = kFrom;
    else if (m == kFrom)
        iNearest = kFrom;
    else if (m == n)
        iNearest = n - 2;
    else
    {
        iAnswer = m - 1;
        iNearest = m - 2 >= kFrom ? m - 2 : -1;
    }
    if ((iNearest >= 0 && !Apart(pX, iNearest, x)) ||
        (iAnswer >= 0 && !((pX[iAnswer] - x) * (pX[iAnswer + 1] - x) <= 0.0)))
        return FirstBracketingPairPointByPoint(pX, n, x, kFrom);
    return iAnswer;
}
} // namespace

CurveLineOrder_e OrderOfLine(const double* pX, int n)
{
    bool bRises = true;
    bool bFalls = true;
    for (int k = 0; k + 1 < n; ++k)
    {
        // Written so that a value that is not a number breaks both.
        bRises = bRises && pX[k + 1] >= pX[k];
        bFalls = bFalls && pX[k + 1] <= pX[k];
        if (!bRises && !bFalls)
            return CurveLineOrder_e::UNORDERED;
    }
    return bRises ? CurveLineOrder_e::RISING : CurveLineOrder_e::FALLING;
}

int FirstBracketingPair(const double* pX, int n, double x, int kFrom, CurveLineOrder_e order)
{
    kFrom = std::max(0, kFrom);
    if (n - kFrom < 2)
        return -1;
    switch (order)
    {
    case CurveLineOrder_e::RISING:
        return FirstBracketingPairInOrder(pX, n, x, kFrom, std::less<double>());
    case CurveLineOrder_e::FALLING:
        return FirstBracketingPairInOrder(pX, n, x, kFrom, std::greater<double>());
    case CurveLineOrder_e::UNORDERED:
        break;
    }
    return FirstBracketingPairPointByPoint(pX, n, x, kFrom);
}
