#pragma once

#include <memory>
#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CRichEditCtrl;
class CWnd;

// The status line of a dialog maximised over a main frame: one read-only rich-edit pane per pane
// of the frame's status bar, side by side along the dialog's bottom edge. A text estimated too
// wide for its pane gets the marquee gap and scrolls one character per OnTimerTick. GUI thread.
class CStatusBarInDialog
{
public:
    CStatusBarInDialog();
    virtual ~CStatusBarInDialog();
    CStatusBarInDialog(const CStatusBarInDialog&) = delete;
    CStatusBarInDialog& operator=(const CStatusBarInDialog&) = delete;

    BOOL Create(CWnd* pParent, DWORD dwExStyle, DWORD dwStyle, int x, int y, int iWidth, int iHeight,
                int nPanes);
    // The panes start at the left edge; each is shown with the frame's text of its pane, fitted
    // to its new width.
    void Move(int y, int iWidth, int iHeight, BOOL bRepaint);
    void ShowPanes(bool bShow);
    HWND GetPaneWindow(int nPane) const;
    // The pane window's rectangle in screen coordinates.
    void GetPaneRect(int nPane, RECT* pRect) const;
    void SetText(const CString& strText, int nPane);
    void ShowPaneText(int nPane);
    bool TextFits(const CString& strText, int nPane);
    void OnTimerTick();

    int GetPaneCount() const { return m_nPanes; }
    CString GetPaneText(int nPane) const;
    bool IsPaneScrolling(int nPane) const;

private:
    bool IsPane(int nPane) const { return nPane >= 0 && nPane < m_nPanes; }

    int m_nPanes = 0;
    std::vector<CString> m_arrTexts;
    std::vector<bool> m_arrScrolling;
    std::vector<int> m_arrScrollPos;
    std::vector<std::unique_ptr<CRichEditCtrl>> m_arrPanes;
};
