#pragma once

#include "foundation/RealPoint.h"

// A rectangle of doubles. The corners are kept as given: nothing orders or normalises them.
class CRealRect
{
public:
    CRealRect() = default;
    CRealRect(double lfLeft, double lfTop, double lfRight, double lfBottom)
        : m_ptTopLeft(lfLeft, lfTop), m_ptBottomRight(lfRight, lfBottom)
    {
    }
    CRealRect(const CRealRect& other) = default;
    CRealRect& operator=(const CRealRect& other) = default;
    virtual ~CRealRect() = default;

    void SetRect(double lfLeft, double lfTop, double lfRight, double lfBottom);

    double GetLeft() const { return m_ptTopLeft.x; }
    double GetTop() const { return m_ptTopLeft.y; }
    double GetRight() const { return m_ptBottomRight.x; }
    double GetBottom() const { return m_ptBottomRight.y; }
    CRealPoint GetTopLeft() const { return m_ptTopLeft; }
    CRealPoint GetBottomRight() const { return m_ptBottomRight; }

    bool operator==(const CRealRect& other) const;
    bool operator!=(const CRealRect& other) const { return !(*this == other); }

private:
    CRealPoint m_ptTopLeft;
    CRealPoint m_ptBottomRight;
};
