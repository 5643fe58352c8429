#pragma once

#include "platform/win/Types.h"

class CCmdTarget;
class CMenu;
class CWnd;

// The item of one command whose state an update handler sets: a menu item (m_pMenu and
// m_nIndex), or another user-interface element (m_pOther: a control; toolbars and status panes
// derive their own kinds). Handlers call Enable, SetCheck, SetRadio and SetText.
class CCmdUI
{
public:
    CCmdUI() = default;
    CCmdUI(const CCmdUI&) = delete;
    CCmdUI& operator=(const CCmdUI&) = delete;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 clears the check mark, 1 sets it, 2 (indeterminate) sets it on a menu item.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    // Windows-1252.
    virtual void SetText(const char* lpszText);
    // Lets routing go on to the next target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target's update handler for the item's state; when no update handler enables or
    // disables it and bDisableIfNoHndler is TRUE, the item is enabled exactly when the target
    // has a command handler for it. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
