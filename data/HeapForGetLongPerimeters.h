#pragma once

#include "data/Heap.h"

// The heap of the long-perimeter search: items are indices into the caller's array of keys,
// smallest key on top. The keys may change while their items sit in the heap: the search pushes
// an item again after it lowered its key, and skips the outdated copies as they come out.
class CHeapForGetLongPerimeters : public CHeap
{
public:
    CHeapForGetLongPerimeters(const double* pKeys, int nKeys) : m_pKeys(pKeys), m_nKeys(nKeys) {}

    // An item climbs above items of an equal key.
    bool Compare(int a, int b) const override { return m_pKeys[a] <= m_pKeys[b]; }
    int GetKeyCount() const { return m_nKeys; }

private:
    const double* m_pKeys;
    int m_nKeys;
};
