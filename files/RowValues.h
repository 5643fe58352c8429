#pragma once

#include <algorithm>
#include <iterator>

// Loops over rows of stored integers that the compiler keeps in vector registers: the values go in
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

// One row as stored, from its last column to its first, scaled into the row. A block is converted
// in the stored order and written reversed, which the compiler vectorises.
template <class T> void StoreRowReversed(const T* pValues, int columns, double lfFactor, double* pRow)
{
    int c = 0;
    for (; c + ROW_BLOCK_VALUES <= columns; c += ROW_BLOCK_VALUES)
    {
        const T* pBlock = pValues + (columns - ROW_BLOCK_VALUES - c);
        double scaled[ROW_BLOCK_VALUES];
        for (int k = 0; k < ROW_BLOCK_VALUES; ++k)
            scaled[k] = pBlock[k] * lfFactor;
        for (int k = 0; k < ROW_BLOCK_VALUES; ++k)
            pRow[c + k] = scaled[ROW_BLOCK_VALUES - 1 - k];
    }
    for (; c < columns; ++c)
        pRow[c] = pValues[columns - 1 - c] * lfFactor;
}

// Whether first x second values of valueBytes bytes each fit in the bytes, all counts positive:
// compared by division, so that no product of counts read from a file can overflow.
inline bool ValuesFit(long long first, long long second, long long valueBytes, long long bytes)
{
    return first > 0 && second > 0 && valueBytes > 0 && bytes >= 0 && first <= bytes / valueBytes / second;
}
