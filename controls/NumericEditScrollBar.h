#pragma once

#include "platform/ui/ScrollBar.h"

class CNumericEdit;

// A scroll bar whose arrows step a numeric edit.
class CNumericEditScrollBar : public CScrollBar
{
public:
    CNumericEditScrollBar() = default;

    BOOL AttachToEdit(int nID, CWnd* pParent, CNumericEdit* pEdit);

protected:
    void HScroll(UINT nSBCode, UINT nPos);

    CNumericEdit* m_pEdit = nullptr;

    DECLARE_MESSAGE_MAP()
};
