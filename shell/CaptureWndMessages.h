#pragma once

#include "platform/win/Types.h"

class CDialog;

// Lets a dialog ask all its child controls to refresh themselves.
class CCaptureWndMessages
{
public:
    explicit CCaptureWndMessages(CDialog* pOwner) : m_pOwnerDialog(pOwner) {}
    virtual ~CCaptureWndMessages() = default;

    // Posts WM_REFRESH_CHILDREN to every child of the owner; 0.
    LRESULT BroadcastRefresh();
    // Posts the message to every child of the owner, once each.
    void PostToChildren(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    CDialog* m_pOwnerDialog;
};
