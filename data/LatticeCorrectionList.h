#pragma once

#include <cstddef>
#include <vector>

#include "data/LatticeCorrection.h"

// The lattice corrections of one image, applied in their order.
class CLatticeCorrectionList
{
public:
    CLatticeCorrectionList() = default;
    CLatticeCorrectionList(const CLatticeCorrectionList& other) = default;
    CLatticeCorrectionList& operator=(const CLatticeCorrectionList& other) = default;
    virtual ~CLatticeCorrectionList() = default;

    void Add(const CLatticeCorrection& correction) { m_arrCorrections.push_back(correction); }
    int GetCount() const { return static_cast<int>(m_arrCorrections.size()); }
    const CLatticeCorrection& GetAt(int i) const { return m_arrCorrections[static_cast<std::size_t>(i)]; }

private:
    std::vector<CLatticeCorrection> m_arrCorrections;
};
