#pragma once

#include "acquisition/Channel.h"

// A physical input of the control unit; its kind tells a plain input ("Standard") from the inputs
// that carry something else.
class CChannelInputPrimary : public CChannel
{
public:
    CChannelInputPrimary(const CString& strName, int iDataIndex, const CString& strKind, bool bKindFlag)
        : CChannel(strName, iDataIndex), m_strKind(strKind), m_bKindFlag(bKindFlag),
          m_iDataIndexRetrace(iDataIndex)
    {
    }

    CString GetKindText() const { return m_strKind; }
    bool GetKindFlag() const { return m_bKindFlag; }

    using CChannel::GetDataIndex;
    // The second data index: a retrace stream of an STM head keeps its images there.
    void SetRetraceDataIndex(int iDataIndex) { m_iDataIndexRetrace = iDataIndex; }
    // The second data index when not bMain, the active head is an STM head and the name contains
    // " Retrace"; the data index otherwise.
    int GetDataIndex(bool bMain) const;

private:
    CString m_strKind;
    bool m_bKindFlag;
    int m_iDataIndexRetrace;
};
