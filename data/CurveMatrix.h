#pragma once

#include <atomic>

#include "foundation/Mx.h"

// A curve's X or Y values: a matrix that counts the chances anyone had to change it. Every
// non-const access (a writable row, a resize, an assignment) counts, so a curve can keep what it
// computed from its values (its extents and average) until the count moves on. Reads through a
// const matrix do not count. The count may move from any thread.
class CCurveMatrix : public CMx<double>
{
public:
    CCurveMatrix() = default;
    CCurveMatrix(const CCurveMatrix& other) : CMx<double>(other) {}
    CCurveMatrix& operator=(const CCurveMatrix& other) { return Assign(other); }
    CCurveMatrix& operator=(const CMx<double>& other) { return Assign(other); }

    double* operator[](int row)
    {
        Touch();
        return CMx<double>::operator[](row);
    }
    const double* operator[](int row) const { return CMx<double>::operator[](row); }
    BOOL Allocate(int width, int height)
    {
        Touch();
        return CMx<double>::Allocate(width, height);
    }
    BOOL SetSize(int width, int height)
    {
        Touch();
        return CMx<double>::SetSize(width, height);
    }
    void Free()
    {
        Touch();
        CMx<double>::Free();
    }
    void Borrow(CMx<double>* pOther)
    {
        Touch();
        CMx<double>::Borrow(pOther);
    }
    void Fill(double value)
    {
        Touch();
        CMx<double>::Fill(value);
    }
    unsigned GetVersion() const { return m_nVersion.load(std::memory_order_acquire); }

private:
    void Touch() { m_nVersion.fetch_add(1, std::memory_order_acq_rel); }
    CCurveMatrix& Assign(const CMx<double>& other)
    {
        Touch();
        CMx<double>::operator=(other);
        return *this;
    }

    std::atomic<unsigned> m_nVersion{0};
};
