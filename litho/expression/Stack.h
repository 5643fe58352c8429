#pragma once

#include <utility>

#include "platform/win/Array.h"

// The stacks of the expression compiler. The top is the last element of the array, so pushing and
// popping cost the same however deep the stack is. Pop and Top on an empty stack give T(): false,
// 0, null, or an empty token (type -1).
template <class T> class CStack
{
public:
    void Push(const T& item) { m_arrItems.Add(item); }
    T Pop()
    {
        if (IsEmpty())
            return T();
        T item = std::move(m_arrItems[m_arrItems.GetUpperBound()]);
        m_arrItems.RemoveAt(m_arrItems.GetUpperBound());
        return item;
    }
    T Top() const { return IsEmpty() ? T() : m_arrItems[m_arrItems.GetUpperBound()]; }
    // The item iDepth places below the top (0: the top itself); only for iDepth < GetSize().
    const T& Peek(int iDepth) const { return m_arrItems[m_arrItems.GetUpperBound() - iDepth]; }
    T& Peek(int iDepth) { return m_arrItems[m_arrItems.GetUpperBound() - iDepth]; }
    bool IsEmpty() const { return m_arrItems.GetSize() <= 0; }
    int GetSize() const { return m_arrItems.GetSize(); }

private:
    CArray<T> m_arrItems;
};
