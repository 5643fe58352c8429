#pragma once

#include "platform/win/Types.h"

// One formatted range of a rich-edit bar's text: its first character, its end (as the selection
// takes it, one past the last character), the text colour, italics and bold.
class CRichEditFormat
{
public:
    CRichEditFormat() = default;
    CRichEditFormat(int iStart, int iEnd, COLORREF crColor, bool bItalic, bool bBold)
        : m_iStart(iStart), m_iEnd(iEnd), m_crColor(crColor), m_bItalic(bItalic), m_bBold(bBold)
    {
    }
    virtual ~CRichEditFormat() = default;

    int m_iStart = -1;
    int m_iEnd = -1;
    COLORREF m_crColor = 0;
    bool m_bItalic = false;
    bool m_bBold = false;
};
