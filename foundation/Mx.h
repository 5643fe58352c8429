#pragma once

#include <concepts>

#include "platform/win/Types.h"

template <class T, class... Types>
concept MxElementOf = (std::same_as<T, Types> || ...);

// The container of two-dimensional numeric data: width x height elements in one row-major block
// with a table of row pointers, so m[row][column] reaches an element and a copy is one block copy.
// Instantiated for short, double, unsigned char, int and bool; the requires-clauses say which element
// types offer an operation. Out of memory never ends the process: the operation logs it and fails,
// leaving an allocating matrix empty (width 0, height 0).
template <class T> class CMx
{
public:
    explicit CMx(int width = 0, int height = 0);
    CMx(const CMx& other) requires MxElementOf<T, short, double>;
    virtual ~CMx();
    CMx& operator=(const CMx& other) requires MxElementOf<T, short, double>;

    // Does nothing while a data block exists. Otherwise stores the size and, when neither dimension
    // is 0, allocates uninitialised elements. FALSE for a negative size or when memory runs out.
    BOOL Allocate(int width, int height);
    // Frees the block unless it is borrowed; a borrowed one is only let go.
    void Free();
    // Uses the other matrix's size, block and row table without copying, this matrix's own block
    // freed first; null leaves it empty. The other matrix keeps and frees them: it must outlive
    // the use, and this matrix never frees them.
    void Borrow(CMx* pOther);
    bool IsBorrowed() const { return m_bBorrowed; }
    // Reallocates only when the size differs; old values are not kept.
    BOOL SetSize(int width, int height) requires MxElementOf<T, double, unsigned char>;

    T* operator[](int row) { return m_ppRows[row]; }
    const T* operator[](int row) const { return m_ppRows[row]; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    void Fill(T value) requires MxElementOf<T, short, double, unsigned char, bool>;
    // Two-triangle interpolation at column x, row y (see BilinearInterpolate).
    double GetValueAt(double x, double y) const requires std::same_as<T, double>;
    // Population statistics over all elements; 0 for an empty matrix.
    double GetMean() const requires std::same_as<T, double>;
    double GetStandardDeviation(double mean) const requires std::same_as<T, double>;
    // 0 for an empty matrix.
    T GetMax() const requires std::same_as<T, short>;
    T GetMin() const requires std::same_as<T, short>;
    // Copy of the window clipped to the matrix; empty when memory runs out.
    CMx GetSubMatrix(int firstColumn, int firstRow, int columns,
                     int rows) const requires std::same_as<T, double>;

    // Resamplers: the window is 1-based and inclusive, and the new matrix belongs to the caller.
    // They return null (or FALSE) for a window outside the matrix and when memory runs out.
    // The nearest and spline resamplers always start their window at row 1 and column 1.
    CMx<double>* ResampleNearest(int firstRow, int lastRow, int firstColumn, int lastColumn, int newHeight,
                                 int newWidth) const requires std::same_as<T, double>;
    CMx<double>* ResampleLinear(int firstRow, int lastRow, int firstColumn, int lastColumn, int newHeight,
                                int newWidth) const requires MxElementOf<T, short, double>;
    // Resamples the window onto the target's current size.
    BOOL ResampleLinearInto(CMx<double>& target, int firstRow, int lastRow, int firstColumn,
                            int lastColumn) const requires MxElementOf<T, short, double>;
    CMx<double>* ResampleSplines(int firstRow, int lastRow, int firstColumn, int lastColumn, int newHeight,
                                 int newWidth) const requires MxElementOf<T, short, double>;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    T** m_ppRows = nullptr;
    T* m_pData = nullptr;
    bool m_bBorrowed = false;
};

extern template class CMx<short>;
extern template class CMx<double>;
extern template class CMx<unsigned char>;
extern template class CMx<int>;
extern template class CMx<bool>;
