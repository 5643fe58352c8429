#pragma once

// Which ends belong to a range.
enum
{
    INTERVAL_OPEN = 0,       // lower < x < upper
    INTERVAL_OPEN_LOWER = 1, // lower < x <= upper
    INTERVAL_OPEN_UPPER = 2, // lower <= x < upper
    INTERVAL_CLOSED = 3,     // lower <= x <= upper
};

// A range of numbers with open or closed ends.
template <class TYPE> class CBasicInterval
{
public:
    CBasicInterval(TYPE lower, TYPE upper, int nType) : m_lower(lower), m_upper(upper), m_nType(nType) {}
    CBasicInterval(const CBasicInterval& other) = default;
    CBasicInterval& operator=(const CBasicInterval& other) = default;
    virtual ~CBasicInterval() = default;

    TYPE GetLower() const { return m_lower; }
    TYPE GetUpper() const { return m_upper; }
    int GetType() const { return m_nType; }

    // When x is outside, pAbove (if given) receives whether it lies beyond the upper end. A type other than
    // the four above contains nothing and leaves pAbove alone.
    bool Contains(TYPE x, bool* pAbove = nullptr) const
    {
        const bool lowerOpen = m_nType == INTERVAL_OPEN || m_nType == INTERVAL_OPEN_LOWER;
        const bool upperOpen = m_nType == INTERVAL_OPEN || m_nType == INTERVAL_OPEN_UPPER;
        if (m_nType < INTERVAL_OPEN || m_nType > INTERVAL_CLOSED)
            return false;
        const bool aboveLower = lowerOpen ? m_lower < x : m_lower <= x;
        const bool belowUpper = upperOpen ? x < m_upper : x <= m_upper;
        if (aboveLower && belowUpper)
            return true;
        if (pAbove)
            *pAbove = upperOpen ? x >= m_upper : x > m_upper;
        return false;
    }

private:
    TYPE m_lower;
    TYPE m_upper;
    int m_nType;
};

extern template class CBasicInterval<double>;
