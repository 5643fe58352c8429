#include "data/Heap.h"

#include <utility>

#include "foundation/Logger.h"

void CHeap::Push(int item)
{
    if (static_cast<int>(m_arrItems.size()) <= m_nCount)
        m_arrItems.resize(m_nCount + 1);
    int i = m_nCount++;
    // An item climbs above a parent that Compare does not put before it.
    while (i > 0 && Compare(item, m_arrItems[Parent(i)]))
    {
        m_arrItems[i] = m_arrItems[Parent(i)];
        i = Parent(i);
    }
    m_arrItems[i] = item;
}

int CHeap::Pop()
{
    if (m_nCount < 1)
    {
        LogMessage("[CHeap::Pop] The heap is empty");
        return -1;
    }
    const int top = m_arrItems[0];
    m_arrItems[0] = m_arrItems[m_nCount - 1];
    --m_nCount;
    SiftDown(0);
    return top;
}

void CHeap::SiftDown(int i)
{
    if (i < 0)
        return;
    for (;;)
    {
        int best = i;
        if (Left(i) < m_nCount && Compare(m_arrItems[Left(i)], m_arrItems[i]))
            best = Left(i);
        if (Right(i) < m_nCount && Compare(m_arrItems[Right(i)], m_arrItems[best]))
            best = Right(i);
        if (best == i)
            return;
        std::swap(m_arrItems[i], m_arrItems[best]);
        i = best;
    }
}

void CHeap::Heapify()
{
    for (int i = m_nCount / 2; i >= 0; --i)
        SiftDown(i);
}

void CHeap::Build(const int* pItems, int n)
{
    m_nCount = 0;
    if (!pItems || n < 1)
        return;
    if (static_cast<int>(m_arrItems.size()) < n)
        m_arrItems.resize(n);
    for (int i = 0; i < n; ++i)
        m_arrItems[i] = pItems[i];
    m_nCount = n;
    Heapify();
}
