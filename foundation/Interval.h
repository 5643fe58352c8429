#pragma once

#include <memory>
#include <new>
#include <vector>

#include "foundation/BasicInterval.h"
#include "foundation/Logger.h"
#include "platform/win/Types.h"

// What an interval is made of.
enum
{
    INTERVAL_RANGE = 0,  // its own range
    INTERVAL_ANY_OF = 1, // the union of its children
    INTERVAL_ALL_OF = 2, // the intersection of its children
};

// A set of numbers: one range, or the union or intersection of child intervals. It owns its range and
// its children; copies are deep.
template <class TYPE> class CInterval
{
public:
    CInterval() = default;
    CInterval(TYPE lower, TYPE upper, int nType)
    {
        try
        {
            m_pRange = std::make_unique<CBasicInterval<TYPE>>(lower, upper, nType);
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CInterval::CInterval] Out of memory");
        }
    }
    CInterval(const CInterval& other) { CopyFrom(other); }
    CInterval& operator=(const CInterval& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    virtual ~CInterval() = default;

    int GetKind() const { return m_nKind; }
    void SetKind(int nKind) { m_nKind = nKind; }
    // Takes ownership of the child, also when it cannot be stored (it is then deleted, and FALSE returned).
    BOOL AddChild(CInterval* pChild)
    {
        std::unique_ptr<CInterval> child(pChild);
        if (!child)
            return FALSE;
        try
        {
            m_children.push_back(std::move(child));
            return TRUE;
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CInterval::AddChild] Out of memory");
            return FALSE;
        }
    }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }

    // Deletes the range and every child.
    void Clear()
    {
        m_pRange.reset();
        m_children.clear();
    }

    // Without a range a single interval contains nothing; without children "all of" contains everything
    // and "any of" nothing.
    bool Contains(TYPE x) const
    {
        switch (m_nKind)
        {
        case INTERVAL_RANGE:
            return m_pRange && m_pRange->Contains(x);
        case INTERVAL_ANY_OF:
            for (const auto& child : m_children)
                if (child->Contains(x))
                    return true;
            return false;
        case INTERVAL_ALL_OF:
            for (const auto& child : m_children)
                if (!child->Contains(x))
                    return false;
            return true;
        default:
            return false;
        }
    }

private:
    void CopyFrom(const CInterval& other)
    {
        Clear();
        m_nKind = other.m_nKind;
        try
        {
            if (other.m_pRange)
                m_pRange = std::make_unique<CBasicInterval<TYPE>>(*other.m_pRange);
            for (const auto& child : other.m_children)
                m_children.push_back(std::make_unique<CInterval>(*child));
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CInterval::CopyFrom] Out of memory");
            Clear();
        }
    }

    int m_nKind = INTERVAL_RANGE;
    std::vector<std::unique_ptr<CInterval>> m_children;
    std::unique_ptr<CBasicInterval<TYPE>> m_pRange;
};

extern template class CInterval<double>;
