#pragma once

#include <vector>

// A priority heap of int items in an array (position i has the children 2i + 1 and 2i + 2), the
// order given by Compare. The array only grows: positions past the count may hold stale items,
// and a heap that is pushed and popped in turn reuses their space. An item may sit in it several
// times; the heap never looks for one already inside.
class CHeap
{
public:
    CHeap() = default;
    virtual ~CHeap() = default;

    // True when item a belongs above item b: the smaller one here.
    virtual bool Compare(int a, int b) const { return a < b; }

    static int Parent(int i) { return i == 0 ? -1 : (i - 1) / 2; }
    static int Left(int i) { return 2 * i + 1; }
    static int Right(int i) { return 2 * i + 2; }

    bool IsEmpty() const { return m_nCount == 0; }
    int GetCount() const { return m_nCount; }
    void Push(int item);
    // The top item, removed; -1 with a log line, and nothing changed, on an empty heap.
    int Pop();
    void SiftDown(int i);
    void Heapify();
    // The heap of the n items.
    void Build(const int* pItems, int n);

protected:
    std::vector<int> m_arrItems;
    int m_nCount = 0;
};
