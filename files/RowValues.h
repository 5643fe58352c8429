#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>

// Loops over rows of stored values that the compiler keeps in vector registers: the values go in
// blocks of this many lanes side by side, the rest of a row one by one.
constexpr int ROW_BLOCK_VALUES = 8;

template <class T> struct RowExtremes_t
{
    T max;
    T min;
};

// The largest and smallest of count values, count at least 1.
template <class T> RowExtremes_t<T> FindRowExtremes(const T* pValues, int count)
{
    T maxima[ROW_BLOCK_VALUES];
    T minima[ROW_BLOCK_VALUES];
    std::fill(std::begin(maxima), std::end(maxima), pValues[0]);
    std::fill(std::begin(minima), std::end(minima), pValues[0]);
    int i = 0;
    // Comparisons written out, not std::max: the compiler vectorises these.
    for (; i + ROW_BLOCK_VALUES <= count; i += ROW_BLOCK_VALUES)
        for (int k = 0; k < ROW_BLOCK_VALUES; ++k)
        {
            const T value = pValues[i + k];
            maxima[k] = maxima[k] > value ? maxima[k] : value;
            minima[k] = minima[k] < value ? minima[k] : value;
        }
    RowExtremes_t<T> extremes{pValues[0], pValues[0]};
    for (int k = 0; k < ROW_BLOCK_VALUES; ++k)
    {
        extremes.max = std::max(extremes.max, maxima[k]);
        extremes.min = std::min(extremes.min, minima[k]);
    }
    for (; i < count; ++i)
    {
        extremes.max = std::max(extremes.max, pValues[i]);
        extremes.min = std::min(extremes.min, pValues[i]);
    }
    return extremes;
}

// The extremes of rows x columns values, with the row of the first occurrence of each.
template <class T> struct ImageExtremes_t
{
    RowExtremes_t<T> values;
    int iMaxRow = 0;
    int iMinRow = 0;
};

template <class T> ImageExtremes_t<T> FindImageExtremes(const T* pValues, int rows, int columns)
{
    ImageExtremes_t<T> extremes{FindRowExtremes(pValues, columns)};
    for (int r = 1; r < rows; ++r)
    {
        const RowExtremes_t<T> row =
            FindRowExtremes(pValues + static_cast<std::size_t>(r) * columns, columns);
        if (row.max > extremes.values.max)
        {
            extremes.values.max = row.max;
            extremes.iMaxRow = r;
        }
        if (row.min < extremes.values.min)
        {
            extremes.values.min = row.min;
            extremes.iMinRow = r;
        }
    }
    return extremes;
}

// One row as stored, from its last column to its first, each value * scale + offset into the row.
// A block is converted in the stored order and written reversed, which the compiler vectorises.
template <class T>
void StoreScaledRowReversed(const T* pValues, int columns, double lfScale, double lfOffset, double* pRow)
{
    int c = 0;
    for (; c + ROW_BLOCK_VALUES <= columns; c += ROW_BLOCK_VALUES)
    {
        const T* pBlock = pValues + (columns - ROW_BLOCK_VALUES - c);
        double scaled[ROW_BLOCK_VALUES];
        for (int k = 0; k < ROW_BLOCK_VALUES; ++k)
            scaled[k] = pBlock[k] * lfScale + lfOffset;
        for (int k = 0; k < ROW_BLOCK_VALUES; ++k)
            pRow[c + k] = scaled[ROW_BLOCK_VALUES - 1 - k];
    }
    for (; c < columns; ++c)
        pRow[c] = pValues[columns - 1 - c] * lfScale + lfOffset;
}

template <class T> void StoreRowReversed(const T* pValues, int columns, double lfFactor, double* pRow)
{
    StoreScaledRowReversed(pValues, columns, lfFactor, 0.0, pRow);
}

// Running limits of values as an image finds its own, a pair per lane: NaNs never count, and both
// limits are NaN when every value is one.
struct RunningLimits_t
{
    double maxima[ROW_BLOCK_VALUES];
    double minima[ROW_BLOCK_VALUES];
};

inline RunningLimits_t StartLimits()
{
    RunningLimits_t limits;
    std::fill(std::begin(limits.maxima), std::end(limits.maxima), -std::numeric_limits<double>::infinity());
    std::fill(std::begin(limits.minima), std::end(limits.minima), std::numeric_limits<double>::infinity());
    return limits;
}

// A comparison with a NaN is false, so the running limit stays.
inline void TakeIntoLimits(double value, int lane, RunningLimits_t* pLimits)
{
    pLimits->maxima[lane] = value > pLimits->maxima[lane] ? value : pLimits->maxima[lane];
    pLimits->minima[lane] = value < pLimits->minima[lane] ? value : pLimits->minima[lane];
}

inline RowExtremes_t<double> FinishLimits(const RunningLimits_t& limits)
{
    RowExtremes_t<double> extremes{limits.maxima[0], limits.minima[0]};
    for (int k = 1; k < ROW_BLOCK_VALUES; ++k)
    {
        extremes.max = limits.maxima[k] > extremes.max ? limits.maxima[k] : extremes.max;
        extremes.min = limits.minima[k] < extremes.min ? limits.minima[k] : extremes.min;
    }
    // Only values that are all NaN leave the limits crossed.
    if (extremes.max < extremes.min)
        extremes.max = extremes.min = std::numeric_limits<double>::quiet_NaN();
    return extremes;
}

// StoreScaledRowReversed that takes each stored value into the running limits on the way, so that
// the image needs no second walk for them.
template <class T>
void StoreScaledRowReversed(const T* pValues, int columns, double lfScale, double lfOffset, double* pRow,
                            RunningLimits_t* pLimits)
{
    // The limits in a local copy, which the compiler keeps in registers along the row.
    RunningLimits_t limits = *pLimits;
    int c = 0;
    for (; c + ROW_BLOCK_VALUES <= columns; c += ROW_BLOCK_VALUES)
    {
        const T* pBlock = pValues + (columns - ROW_BLOCK_VALUES - c);
        double scaled[ROW_BLOCK_VALUES];
        for (int k = 0; k < ROW_BLOCK_VALUES; ++k)
            scaled[k] = pBlock[k] * lfScale + lfOffset;
        for (int k = 0; k < ROW_BLOCK_VALUES; ++k)
            TakeIntoLimits(scaled[k], k, &limits);
        for (int k = 0; k < ROW_BLOCK_VALUES; ++k)
            pRow[c + k] = scaled[ROW_BLOCK_VALUES - 1 - k];
    }
    for (; c < columns; ++c)
    {
        pRow[c] = pValues[columns - 1 - c] * lfScale + lfOffset;
        TakeIntoLimits(pRow[c], 0, &limits);
    }
    *pLimits = limits;
}

// Whether first x second values of valueBytes bytes each fit in the bytes, all counts positive:
// compared by division, so that no product of counts read from a file can overflow.
inline bool ValuesFit(long long first, long long second, long long valueBytes, long long bytes)
{
    return first > 0 && second > 0 && valueBytes > 0 && bytes >= 0 && first <= bytes / valueBytes / second;
}
