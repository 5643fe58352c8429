#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CStatusBarInDialog;
class CWnd;

// Height of the status line of a maximised dialog.
inline constexpr int DIALOG_STATUS_LINE_HEIGHT = 25;

// Gives a dialog a status line of its own while it is maximised over the main frame: the frame
// mirrors its status texts into it (and places progress bars there) while the dialog is
// registered as the frame's maximised dialog. GUI thread only.
class CDialogWithStatus
{
public:
    explicit CDialogWithStatus(CWnd* pOwner);
    virtual ~CDialogWithStatus();
    CDialogWithStatus(const CDialogWithStatus&) = delete;
    CDialogWithStatus& operator=(const CDialogWithStatus&) = delete;

    void EnsureStatusLine();
    // 5 panes in the acquisition face, 4 in the others, hidden until maximised.
    void CreateStatusLine();
    // From the owner's WM_SIZE before its layout: maximised, cy loses the line's height.
    void OnSizeStatusLine(UINT nType, int* pcx, int* pcy);
    void SetStatusText(const CString& strText, int nPane);
    void DestroyStatusLine();

    CStatusBarInDialog* GetStatusLine() const { return m_pStatusLine; }
    bool IsAttached() const { return m_bAttached; }

private:
    void Register(bool bAttach);

    CWnd* m_pOwner;
    CStatusBarInDialog* m_pStatusLine = nullptr;
    bool m_bAttached = false;
    // The frame the dialog registered with, which may no longer be the one shown when the
    // dialog is restored or ends; null once its window is gone.
    HWND m_hRegisteredFrame = nullptr;
};
