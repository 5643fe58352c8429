#pragma once

#include "platform/ui/CmdUI.h"
#include "platform/win/String.h"

// What a menu item was told by its update handler: -1 for nothing.
class CRecordingCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn = TRUE) override { m_iEnabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck = 1) override { m_iChecked = nCheck; }
    void SetText(const char* lpszText) override { m_strText = lpszText; }
    int m_iEnabled = -1;
    int m_iChecked = -1;
    CString m_strText;
};
