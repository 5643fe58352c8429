#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/win/String.h"

// The parts of a NetCDF classic header, kept by value in the parsed file.

// One attribute value: a signed byte, short or int, or the bits of a float or a double.
struct CNetCDFDataElem
{
    static constexpr int TYPE_BYTE = 1;
    static constexpr int TYPE_SHORT = 3;
    static constexpr int TYPE_INT = 4;
    static constexpr int TYPE_FLOAT = 5;
    static constexpr int TYPE_DOUBLE = 6;

    std::uint64_t ullBits = 0;
    int iType = TYPE_BYTE;

    double GetValue() const
    {
        switch (iType)
        {
        case TYPE_BYTE:
            return static_cast<std::int8_t>(ullBits);
        case TYPE_SHORT:
            return static_cast<std::int16_t>(ullBits);
        case TYPE_INT:
            return static_cast<std::int32_t>(ullBits);
        case TYPE_FLOAT:
            return std::bit_cast<float>(static_cast<std::uint32_t>(ullBits));
        default:
            return std::bit_cast<double>(ullBits);
        }
    }
};

struct CNetCDFDim
{
    CString m_strName;
    // 0 for the record dimension.
    int m_iLength = 0;
};

struct CNetCDFAtt
{
    CString m_strName;
    std::vector<CNetCDFDataElem> m_arrValues;
};

struct CNetCDFVar
{
    CString m_strName;
    std::vector<std::int32_t> m_arrDimIds;
    std::vector<CNetCDFAtt> m_arrAtts;
    int m_iType = CNetCDFDataElem::TYPE_INT;
    // The byte count and offset of its data as the file states them.
    int m_iSize = 0;
    int m_iBegin = 0;
};
