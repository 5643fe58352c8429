#pragma once

#include <climits>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;

// One calibration record of an NT-MDT data frame: the index range of an axis or the conversion of
// a measurand's samples, with its unit.
struct NtmdtCalibration_t
{
    int m_iTotalLength = 0;
    int m_iNameLength = 0;
    int m_iCommentLength = 0;
    int m_iUnitLength = 0;
    CString m_strUnit;
    int m_iAuthorLength = 0;
    double m_lfValue28 = 0;
    double m_lfScale = 0;
    double m_lfOffset = 0;
    LONGLONG m_llMinimumIndex = 0;
    LONGLONG m_llMaximumIndex = 0;
    int m_iDataType = 0;
    BYTE m_abValue20[8] = {};

    // The indexes of the range; a range wider than 64 bits count saturates, none is 0.
    LONGLONG GetPointCount() const
    {
        if (m_llMaximumIndex < m_llMinimumIndex)
            return 0;
        // Exact in unsigned arithmetic, whatever the signs of the two ends.
        const auto span = static_cast<unsigned long long>(m_llMaximumIndex) -
                          static_cast<unsigned long long>(m_llMinimumIndex);
        return span < static_cast<unsigned long long>(LLONG_MAX) ? static_cast<LONGLONG>(span) + 1
                                                                 : LLONG_MAX;
    }
};

// The record at the stream's position into the record, the stream then after its author text;
// false (logged) for a closed stream, a record cut short, lengths below 0 or beyond the record's
// total length, a total length below the record's fixed 84 bytes, or a minimum index above the
// maximum.
bool ReadMDACalibration(CCommonStreamInterface* pStream, NtmdtCalibration_t* pRecord);
