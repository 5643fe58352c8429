#pragma once

#include "acquisition/Channel.h"

// A physical input of the control unit; its kind tells a plain input ("Standard") from the inputs
// that carry something else.
class CChannelInputPrimary : public CChannel
{
public:
    CChannelInputPrimary(const CString& strName, int iDataIndex, const CString& strKind, bool bKindFlag)
        : CChannel(strName, iDataIndex), m_strKind(strKind), m_bKindFlag(bKindFlag)
    {
    }

    CString GetKindText() const { return m_strKind; }
    bool GetKindFlag() const { return m_bKindFlag; }

private:
    CString m_strKind;
    bool m_bKindFlag;
};
