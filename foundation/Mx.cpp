#include "foundation/Mx.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <vector>

#include "foundation/Interpolation.h"
#include "foundation/Logger.h"
#include "platform/win/LargeBlocks.h"

namespace
{

// Short sources resample in single precision, double sources in double precision.
template <class T> using LinearArithmetic = std::conditional_t<std::same_as<T, short>, float, double>;

// Whether the elements of a matrix of this size take a large block (the sizes of a matrix decide
// both its allocation and its freeing).
template <class T> bool IsLargeBlock(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) >=
           LARGE_BLOCK_MIN_BYTES / sizeof(T);
}

bool IsWindowInside(int firstRow, int lastRow, int firstColumn, int lastColumn, int height, int width)
{
    return firstRow >= 1 && firstRow <= lastRow && lastRow <= height && firstColumn >= 1 &&
           firstColumn <= lastColumn && lastColumn <= width;
}

void LogWindowOutside(const char* method, int firstRow, int lastRow, int firstColumn, int lastColumn,
                      int height, int width)
{
    LogMessage(
        "[CMx::%s] Window of rows %d..%d and columns %d..%d is outside a matrix of %d rows and %d columns",
        method, firstRow, lastRow, firstColumn, lastColumn, height, width);
}

// A new matrix of the given size, or null (logged) when it cannot be had.
CMx<double>* NewMatrix(const char* method, int width, int height)
{
    CMx<double>* matrix = nullptr;
    try
    {
        matrix = new CMx<double>(width, height);
    }
    catch (const std::bad_alloc&)
    {
    }
    if (matrix != nullptr && matrix->GetWidth() == width && matrix->GetHeight() == height)
        return matrix;
    delete matrix;
    LogMessage("[CMx::%s] No memory for a result of %d rows and %d columns", method, height, width);
    return nullptr;
}

// One source row added into the sums of bins that each take K columns in turn, in the same order
// as the general runs below: a loop the compiler unrolls for the usual whole-number reductions.
template <int K, class T> void AddRowInBinsOf(const T* in, int width, double* sums, int* counts)
{
    for (int b = 0; b < width; ++b)
    {
        double sum = sums[b];
        const T* pBin = in + static_cast<std::ptrdiff_t>(b) * K;
        for (int j = 0; j < K; ++j)
            sum += pBin[j];
        sums[b] = sum;
        counts[b] += K;
    }
}

// Bin averaging: every source element adds to the target cell its row and column positions fall in.
// Positions only grow, so the sums of one target row at a time suffice.
template <class T>
void ReduceLinear(const CMx<T>& source, CMx<double>& target, int firstRow, int lastRow, int firstColumn,
                  int lastColumn)
{
    using A = LinearArithmetic<T>;
    const int height = target.GetHeight();
    const int width = target.GetWidth();
    const A rowScale = A(height) / A(lastRow - firstRow + 1);
    const A columnScale = A(width) / A(lastColumn - firstColumn + 1);

    // Accumulated rounding must not carry a position past the last target row or column.
    std::vector<int> binOfColumn(static_cast<std::size_t>(lastColumn - firstColumn + 1));
    A columnPosition = 0;
    for (int& bin : binOfColumn)
    {
        bin = std::min(static_cast<int>(columnPosition), width - 1);
        columnPosition += columnScale;
    }

    // Source columns of one bin follow each other: each run adds into its bin in a register, in the
    // same order as a value-by-value pass, so the sums are the same to the last bit.
    struct ColumnRun_t
    {
        int bin;
        int first;
        int end;
    };
    std::vector<ColumnRun_t> runs;
    for (int c = 0; c < static_cast<int>(binOfColumn.size()); ++c)
        if (runs.empty() || runs.back().bin != binOfColumn[static_cast<std::size_t>(c)])
            runs.push_back({binOfColumn[static_cast<std::size_t>(c)], c, c + 1});
        else
            runs.back().end = c + 1;

    // Every bin the same whole number of columns, 2 to 8 (a 4096-column image shown in 1024 pixels).
    using AddRow_t = void (*)(const T*, int, double*, int*);
    AddRow_t pfnAddRow = nullptr;
    const int iRunLength = runs.empty() ? 0 : runs.front().end - runs.front().first;
    bool bUniform = static_cast<int>(runs.size()) == width;
    for (std::size_t i = 0; bUniform && i < runs.size(); ++i)
        bUniform = runs[i].bin == static_cast<int>(i) && runs[i].first == static_cast<int>(i) * iRunLength &&
                   runs[i].end == runs[i].first + iRunLength;
    if (bUniform)
    {
        constexpr AddRow_t ADD_ROW[] = {nullptr,
                                        nullptr,
                                        &AddRowInBinsOf<2, T>,
                                        &AddRowInBinsOf<3, T>,
                                        &AddRowInBinsOf<4, T>,
                                        &AddRowInBinsOf<5, T>,
                                        &AddRowInBinsOf<6, T>,
                                        &AddRowInBinsOf<7, T>,
                                        &AddRowInBinsOf<8, T>};
        if (iRunLength < static_cast<int>(std::size(ADD_ROW)))
            pfnAddRow = ADD_ROW[iRunLength];
    }

    std::vector<double> sums(static_cast<std::size_t>(width));
    std::vector<int> counts(static_cast<std::size_t>(width));
    int nextRowToWrite = 0;
    auto zeroRowsBefore = [&](int end)
    {
        for (; nextRowToWrite < end; ++nextRowToWrite)
            std::fill_n(target[nextRowToWrite], width, 0.0);
    };
    auto writeRow = [&](int row)
    {
        zeroRowsBefore(row);
        double* out = target[row];
        for (int c = 0; c < width; ++c)
            out[c] = counts[c] >= 1 ? sums[c] / counts[c] : 0.0;
        nextRowToWrite = row + 1;
    };

    A rowPosition = 0;
    int currentRow = -1;
    for (int r = firstRow - 1; r < lastRow; ++r)
    {
        const int row = std::min(static_cast<int>(rowPosition), height - 1);
        if (row != currentRow)
        {
            if (currentRow >= 0)
                writeRow(currentRow);
            currentRow = row;
            std::fill(sums.begin(), sums.end(), 0.0);
            std::fill(counts.begin(), counts.end(), 0);
        }
        const T* in = source[r] + (firstColumn - 1);
        if (pfnAddRow)
            pfnAddRow(in, width, sums.data(), counts.data());
        else
            for (const ColumnRun_t& run : runs)
            {
                double sum = sums[static_cast<std::size_t>(run.bin)];
                for (int c = run.first; c < run.end; ++c)
                    sum += in[c];
                sums[static_cast<std::size_t>(run.bin)] = sum;
                counts[static_cast<std::size_t>(run.bin)] += run.end - run.first;
            }
        rowPosition += rowScale;
    }
    writeRow(currentRow);
    zeroRowsBefore(height);
}

template <class A> struct TargetColumn
{
    A x, fx;
};

// The target columns from the end of the run before up to end fall into the cell that starts at
// source column firstCell + cell.
struct CellColumns
{
    int cell, end;
};

// The two planes of a cell side by side: lane 0 holds the triangle on and above its diagonal
// (fy <= fx), lane 1 the one below, and each lane does exactly the arithmetic of its plane alone.
template <class A> struct TrianglePlanes
{
    typedef A Lanes __attribute__((vector_size(2 * sizeof(A))));
};

// kRows target rows between the same two source rows, upper and lower: a cell's plane coefficients
// and the y-dependent parts of its planes are worked out once for the run of target columns in it,
// both planes at a time, so that a pixel costs one product, one sum and the choice of its triangle.
template <int kRows, class T, class A>
void EnlargeRows(const T* upper, const T* lower, int l, int nextColumn, int firstCell,
                 const std::vector<TargetColumn<A>>& columns, const std::vector<CellColumns>& runs,
                 const A* y, const A* fy, double* const* out)
{
    using Lanes = typename TrianglePlanes<A>::Lanes;
    std::size_t w = 0;
    for (const CellColumns& run : runs)
    {
        const int i = firstCell + run.cell;
        const A z00 = A(upper[i]);
        const A z01 = A(upper[i + nextColumn]);
        const A z10 = A(lower[i]);
        const A z11 = A(lower[i + nextColumn]);
        const Lanes xSlope = Lanes{z01, z11} - Lanes{z00, z10};
        const Lanes ySlope = Lanes{z11, z10} - Lanes{z01, z00};
        const Lanes constant = z00 - A(i) * xSlope - A(l) * ySlope;
        Lanes rowPart[kRows];
        for (int r = 0; r < kRows; ++r)
            rowPart[r] = constant + y[r] * ySlope;
        for (const std::size_t end = static_cast<std::size_t>(run.end); w < end; ++w)
        {
            const Lanes along = columns[w].x * xSlope;
            for (int r = 0; r < kRows; ++r)
            {
                const Lanes planes = rowPart[r] + along;
                A value = fy[r] <= columns[w].fx ? planes[0] : planes[1];
                if constexpr (std::same_as<T, short>)
                    value = std::clamp(value, A(-32768), A(32767));
                out[r][w] = value;
            }
        }
    }
}

// Two-triangle interpolation from plane coefficients in absolute coordinates: a plane's value at
// (x, y) is constant + x * xSlope + y * ySlope. The x positions and the runs of them in each cell come
// from tables made once, so no pixel divides, and target rows go in pairs where they share their
// source rows.
template <class T>
void EnlargeLinear(const CMx<T>& source, CMx<double>& target, int firstRow, int lastRow, int firstColumn,
                   int lastColumn)
{
    using A = LinearArithmetic<T>;
    const int height = target.GetHeight();
    const int width = target.GetWidth();
    const bool singleRow = firstRow == lastRow;
    const bool singleColumn = firstColumn == lastColumn;
    // A single row or column has no cell of its own: it is repeated, so its cell runs from it to itself.
    const int nextRow = singleRow ? 0 : 1;
    const int nextColumn = singleColumn ? 0 : 1;
    const int lastCellRow = lastRow - 1 - nextRow;
    const int firstCell = firstColumn - 1;
    const int lastCell = lastColumn - 1 - nextColumn;

    std::vector<TargetColumn<A>> columns(static_cast<std::size_t>(width));
    std::vector<CellColumns> runs;
    runs.reserve(static_cast<std::size_t>(std::min(width, lastCell - firstCell + 1)));
    const A columnStep = A(lastColumn - firstColumn) / A(width);
    A x = A(firstCell);
    for (int w = 0; w < width; ++w)
    {
        const int i = std::min(static_cast<int>(x), lastCell);
        columns[w] = {x, x - A(i)};
        if (runs.empty() || runs.back().cell != i - firstCell)
            runs.push_back({i - firstCell, w + 1});
        else
            runs.back().end = w + 1;
        x += columnStep;
    }

    const A rowDivisor = singleRow ? A(1) : A(height) / A(lastRow - firstRow);
    auto rowPosition = [&](int t)
    { return singleRow ? A(firstRow - 1) : A(t) / rowDivisor + A(firstRow - 1); };
    // The planes come from the last source row pair that has a cell below it: a position that rounds
    // onto the last source row keeps the pair before it.
    int builtRow = -1;
    for (int t = 0; t < height;)
    {
        const A y[2] = {rowPosition(t), t + 1 < height ? rowPosition(t + 1) : A(0)};
        const int l = static_cast<int>(y[0]);
        if (l <= lastCellRow)
            builtRow = l;
        const T* upper = source[builtRow];
        const T* lower = source[builtRow + nextRow];
        // Enlarging, consecutive target rows mostly fall between the same two source rows.
        const bool pair = t + 1 < height && static_cast<int>(y[1]) == l;
        const A fy[2] = {y[0] - A(l), y[1] - A(l)};
        double* const out[2] = {target[t], pair ? target[t + 1] : nullptr};
        if (pair)
            EnlargeRows<2>(upper, lower, builtRow, nextColumn, firstCell, columns, runs, y, fy, out);
        else
            EnlargeRows<1>(upper, lower, builtRow, nextColumn, firstCell, columns, runs, y, fy, out);
        t += pair ? 2 : 1;
    }
}

// Sample positions of a spline resampling: count * index / newCount in single precision.
std::vector<double> SplinePositions(int count, int newCount)
{
    std::vector<double> positions(static_cast<std::size_t>(newCount));
    for (int l = 0; l < newCount; ++l)
        positions[l] = static_cast<float>(static_cast<float>(count) * static_cast<float>(l) /
                                          static_cast<float>(newCount));
    return positions;
}

// Resamples the n values (n >= 1) onto the positions with natural ends, so that a ramp stays a ramp up
// to the edges (fixed zero end slopes would bend the first and last intervals); a single value is repeated.
// The knots, values and derivatives are 1-based as the spline functions want them.
bool ResampleSpline(const double* knots, const double* values, double* derivatives, int n,
                    const std::vector<double>& positions, double* out)
{
    if (n == 1)
    {
        std::fill(out, out + positions.size(), values[1]);
        return true;
    }
    if (SplineSecondDerivatives(knots, values, n, NATURAL_END_SLOPE, NATURAL_END_SLOPE, derivatives) != 0)
        return false;
    // The knots are 0, 1, ..., n - 1, so the interval the bisection would find for a position t >= 0
    // is known: the one starting at knot floor(t), or the last. Evaluating on that two-knot slice
    // gives the same value without the search.
    for (std::size_t l = 0; l < positions.size(); ++l)
    {
        const int low = std::min(static_cast<int>(positions[l]) + 1, n - 1);
        SplineValue(knots + low - 1, values + low - 1, derivatives + low - 1, 2, positions[l], &out[l]);
    }
    return true;
}

// Columns first, into an intermediate matrix of newHeight rows, then rows. The columns go in blocks,
// so that reading the source and writing the intermediate matrix touch each row once per block.
template <class T>
bool ResampleSplinesInto(const CMx<T>& source, CMx<double>& target, int lastRow, int lastColumn)
{
    constexpr int kColumnBlock = 8;
    const int newHeight = target.GetHeight();
    const int newWidth = target.GetWidth();
    CMx<double> intermediate(lastColumn, newHeight);
    if (intermediate.GetWidth() != lastColumn || intermediate.GetHeight() != newHeight)
        return false;
    const std::size_t knotCount = static_cast<std::size_t>(std::max(lastRow, lastColumn)) + 1;
    std::vector<double> knots(knotCount), derivatives(knotCount);
    for (std::size_t k = 1; k < knotCount; ++k)
        knots[k] = static_cast<double>(k - 1);
    std::vector<double> values(kColumnBlock * knotCount);
    std::vector<double> columns(kColumnBlock * static_cast<std::size_t>(newHeight));

    const std::vector<double> rowPositions = SplinePositions(lastRow, newHeight);
    for (int first = 0; first < lastColumn; first += kColumnBlock)
    {
        const int count = std::min(kColumnBlock, lastColumn - first);
        for (int r = 0; r < lastRow; ++r)
            for (int b = 0; b < count; ++b)
                values[b * knotCount + r + 1] = source[r][first + b];
        for (int b = 0; b < count; ++b)
            if (!ResampleSpline(knots.data(), &values[b * knotCount], derivatives.data(), lastRow,
                                rowPositions, &columns[b * static_cast<std::size_t>(newHeight)]))
                return false;
        for (int l = 0; l < newHeight; ++l)
            for (int b = 0; b < count; ++b)
                intermediate[l][first + b] = columns[b * static_cast<std::size_t>(newHeight) + l];
    }
    const std::vector<double> columnPositions = SplinePositions(lastColumn, newWidth);
    for (int k = 0; k < newHeight; ++k)
    {
        std::copy_n(intermediate[k], lastColumn, values.begin() + 1);
        if (!ResampleSpline(knots.data(), values.data(), derivatives.data(), lastColumn, columnPositions,
                            target[k]))
            return false;
    }
    return true;
}

} // namespace

template <class T> CMx<T>::CMx(int width, int height)
{
    Allocate(width, height);
}

template <class T> CMx<T>::CMx(const CMx& other) requires MxElementOf<T, short, double>
{
    if (Allocate(other.m_nWidth, other.m_nHeight) && m_pData != nullptr)
        std::memcpy(m_pData, other.m_pData, sizeof(T) * m_nWidth * m_nHeight);
}

template <class T> CMx<T>::~CMx()
{
    Free();
}

template <class T> CMx<T>& CMx<T>::operator=(const CMx& other) requires MxElementOf<T, short, double>
{
    if (this == &other)
        return *this;
    if (other.m_nWidth != m_nWidth || other.m_nHeight != m_nHeight)
    {
        Free();
        if (!Allocate(other.m_nWidth, other.m_nHeight))
            return *this;
    }
    if (m_pData != nullptr)
        std::memcpy(m_pData, other.m_pData, sizeof(T) * m_nWidth * m_nHeight);
    return *this;
}

template <class T> BOOL CMx<T>::Allocate(int width, int height)
{
    if (m_pData != nullptr)
        return TRUE;
    if (width < 0 || height < 0)
    {
        LogMessage("[CMx::Allocate] Invalid size %d x %d", width, height);
        Free();
        return FALSE;
    }
    m_nWidth = width;
    m_nHeight = height;
    if (width == 0 || height == 0)
        return TRUE;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    try
    {
        if (IsLargeBlock<T>(width, height))
        {
            if (count > SIZE_MAX / sizeof(T))
                throw std::bad_alloc();
            m_pData = static_cast<T*>(AllocateLargeBlock(count * sizeof(T)));
            if (m_pData == nullptr)
                throw std::bad_alloc();
        }
        else
            m_pData = new T[count];
        m_ppRows = new T*[static_cast<std::size_t>(height)];
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMx::Allocate] Out of memory for %d x %d elements of %zu bytes", width, height,
                   sizeof(T));
        Free();
        return FALSE;
    }
    for (int r = 0; r < height; ++r)
        m_ppRows[r] = m_pData + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
    return TRUE;
}

template <class T> void CMx<T>::Free()
{
    if (!m_bBorrowed)
    {
        if (IsLargeBlock<T>(m_nWidth, m_nHeight))
            FreeLargeBlock(m_pData);
        else
            delete[] m_pData;
        delete[] m_ppRows;
    }
    m_bBorrowed = false;
    m_pData = nullptr;
    m_ppRows = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
}

template <class T> void CMx<T>::Borrow(CMx* pOther)
{
    if (pOther == this)
        return;
    Free();
    if (!pOther)
        return;
    m_nWidth = pOther->m_nWidth;
    m_nHeight = pOther->m_nHeight;
    m_ppRows = pOther->m_ppRows;
    m_pData = pOther->m_pData;
    m_bBorrowed = true;
}

template <class T> BOOL CMx<T>::SetSize(int width, int height) requires MxElementOf<T, double, unsigned char>
{
    if (width == m_nWidth && height == m_nHeight)
        return TRUE;
    Free();
    return Allocate(width, height);
}

template <class T> void CMx<T>::Fill(T value) requires MxElementOf<T, short, double, unsigned char, bool>
{
    if (m_pData != nullptr)
        std::fill_n(m_pData, static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight), value);
}

template <class T> double CMx<T>::GetValueAt(double x, double y) const requires std::same_as<T, double>
{
    return BilinearInterpolate(*this, y, x);
}

template <class T> double CMx<T>::GetMean() const requires std::same_as<T, double>
{
    if (m_pData == nullptr)
        return 0;
    long double sum = 0;
    for (int r = 0; r < m_nHeight; ++r)
        for (int c = 0; c < m_nWidth; ++c)
            sum += m_ppRows[r][c];
    return static_cast<double>(sum / (static_cast<long double>(m_nWidth) * m_nHeight));
}

template <class T> double CMx<T>::GetStandardDeviation(double mean) const requires std::same_as<T, double>
{
    if (m_pData == nullptr)
        return 0;
    const long double count = static_cast<long double>(m_nWidth) * m_nHeight;
    long double sum = 0;
    for (int r = 0; r < m_nHeight; ++r)
        for (int c = 0; c < m_nWidth; ++c)
        {
            const long double d = m_ppRows[r][c] - mean;
            sum += d * d / count;
        }
    return std::sqrt(static_cast<double>(sum));
}

template <class T> T CMx<T>::GetMax() const requires std::same_as<T, short>
{
    if (m_pData == nullptr)
        return 0;
    return *std::max_element(m_pData, m_pData + static_cast<std::size_t>(m_nWidth) * m_nHeight);
}

template <class T> T CMx<T>::GetMin() const requires std::same_as<T, short>
{
    if (m_pData == nullptr)
        return 0;
    return *std::min_element(m_pData, m_pData + static_cast<std::size_t>(m_nWidth) * m_nHeight);
}

template <class T>
CMx<T> CMx<T>::GetSubMatrix(int firstColumn, int firstRow, int columns,
                            int rows) const requires std::same_as<T, double>
{
    CMx result;
    if (firstColumn < 0 || firstRow < 0)
    {
        LogMessage("[CMx::GetSubMatrix] Window starts before the matrix at column %d, row %d", firstColumn,
                   firstRow);
        return result;
    }
    columns = std::max(0, std::min(columns, m_nWidth - firstColumn));
    rows = std::max(0, std::min(rows, m_nHeight - firstRow));
    if (!result.Allocate(columns, rows))
        return result;
    for (int i = 0; i < rows && columns > 0; ++i)
        std::copy_n(m_ppRows[firstRow + i] + firstColumn, columns, result[i]);
    return result;
}

template <class T>
CMx<double>* CMx<T>::ResampleNearest(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                     int newHeight, int newWidth) const requires std::same_as<T, double>
{
    if (newHeight == 0 || newWidth == 0)
        return nullptr;
    if (!IsWindowInside(1, lastRow, 1, lastColumn, m_nHeight, m_nWidth))
    {
        LogWindowOutside("ResampleNearest", firstRow, lastRow, firstColumn, lastColumn, m_nHeight, m_nWidth);
        return nullptr;
    }
    CMx<double>* target = NewMatrix("ResampleNearest", newWidth, newHeight);
    if (target == nullptr)
        return nullptr;
    std::vector<int> columnOf;
    try
    {
        columnOf.resize(static_cast<std::size_t>(newWidth));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMx::ResampleNearest] Out of memory for %d columns", newWidth);
        delete target;
        return nullptr;
    }
    for (int i = 0; i < newWidth; ++i)
        columnOf[i] =
            static_cast<int>(std::floor(static_cast<double>(std::int64_t{i} * lastColumn) / newWidth));
    for (int j = 0; j < newHeight; ++j)
    {
        const double* in = m_ppRows[static_cast<int>(
            std::floor(static_cast<double>(std::int64_t{j} * lastRow) / newHeight))];
        double* out = (*target)[j];
        for (int i = 0; i < newWidth; ++i)
            out[i] = in[columnOf[i]];
    }
    return target;
}

template <class T>
CMx<double>* CMx<T>::ResampleLinear(int firstRow, int lastRow, int firstColumn, int lastColumn, int newHeight,
                                    int newWidth) const requires MxElementOf<T, short, double>
{
    CMx<double>* target = NewMatrix("ResampleLinear", newWidth, newHeight);
    if (target != nullptr && !ResampleLinearInto(*target, firstRow, lastRow, firstColumn, lastColumn))
    {
        delete target;
        return nullptr;
    }
    return target;
}

template <class T>
BOOL CMx<T>::ResampleLinearInto(CMx<double>& target, int firstRow, int lastRow, int firstColumn,
                                int lastColumn) const requires MxElementOf<T, short, double>
{
    if (!IsWindowInside(firstRow, lastRow, firstColumn, lastColumn, m_nHeight, m_nWidth))
    {
        LogWindowOutside("ResampleLinearInto", firstRow, lastRow, firstColumn, lastColumn, m_nHeight,
                         m_nWidth);
        return FALSE;
    }
    if (target.GetWidth() == 0 || target.GetHeight() == 0)
        return TRUE;
    try
    {
        if (lastRow - firstRow + 1 >= target.GetHeight() && lastColumn - firstColumn + 1 >= target.GetWidth())
            ReduceLinear(*this, target, firstRow, lastRow, firstColumn, lastColumn);
        else
            EnlargeLinear(*this, target, firstRow, lastRow, firstColumn, lastColumn);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMx::ResampleLinearInto] Out of memory resampling to %d x %d", target.GetHeight(),
                   target.GetWidth());
        return FALSE;
    }
    return TRUE;
}

template <class T>
CMx<double>* CMx<T>::ResampleSplines(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                     int newHeight, int newWidth) const requires MxElementOf<T, short, double>
{
    if (newHeight == 0 || newWidth == 0 || lastColumn == 0)
        return nullptr;
    if (!IsWindowInside(1, lastRow, 1, lastColumn, m_nHeight, m_nWidth))
    {
        LogWindowOutside("ResampleSplines", firstRow, lastRow, firstColumn, lastColumn, m_nHeight, m_nWidth);
        return nullptr;
    }
    CMx<double>* target = NewMatrix("ResampleSplines", newWidth, newHeight);
    if (target == nullptr)
        return nullptr;
    bool done = false;
    try
    {
        done = ResampleSplinesInto(*this, *target, lastRow, lastColumn);
    }
    catch (const std::bad_alloc&)
    {
    }
    if (!done)
    {
        LogMessage("[CMx::ResampleSplines] Out of memory resampling %d x %d to %d x %d", lastRow, lastColumn,
                   newHeight, newWidth);
        delete target;
        return nullptr;
    }
    return target;
}

template class CMx<short>;
template class CMx<double>;
template class CMx<unsigned char>;
template class CMx<int>;
template class CMx<bool>;
