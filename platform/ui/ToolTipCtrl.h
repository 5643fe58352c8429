#pragma once

#include <vector>

#include "platform/ui/Wnd.h"

// A plain tooltip of one owner window: tools by (window, id) with their texts, shown near the
// cursor when the mouse rests on a tool's window (RelayEvent sees the owner's mouse messages).
// GUI thread only.
class CToolTipCtrl
{
public:
    struct Tool_t
    {
        HWND hWnd;
        UINT nID;
        CString strText;
        int nDisplayMs;
        int nMaxWidth;
        RECT rect;
        BOOL bHasRect;
        UINT nStyle;
    };

    CToolTipCtrl() = default;
    CToolTipCtrl(const CToolTipCtrl&) = delete;
    CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

    BOOL Create(CWnd* pOwner);
    void DestroyWindow();
    BOOL IsCreated() const { return m_hOwner != nullptr; }
    BOOL IsVisible() const { return m_bVisible ? TRUE : FALSE; }
    // The message sent to the window when the tooltip is about to show.
    void SetNotify(HWND hWnd, UINT message);

    BOOL AddTool(const Tool_t& tool);
    void UpdateTipText(HWND hWnd, UINT nID, const CString& strText);
    const Tool_t* FindTool(HWND hWnd, UINT nID) const;
    void RemoveTool(HWND hWnd);
    void RemoveAllTools();
    void AddExtraWindow(HWND hWnd);
    void ClearExtraWindows() { m_arrExtraWindows.clear(); }
    const std::vector<HWND>& GetExtraWindows() const { return m_arrExtraWindows; }
    int GetToolCount() const { return static_cast<int>(m_arrTools.size()); }

    // Shows the text at the cursor now.
    void ShowText(const CString& strText, int nDisplayMs);
    void RelayEvent(const MSG* pMsg);
    void Hide();

private:
    HWND m_hOwner = nullptr;
    HWND m_hNotify = nullptr;
    UINT m_nNotifyMessage = 0;
    bool m_bVisible = false;
    std::vector<Tool_t> m_arrTools;
    std::vector<HWND> m_arrExtraWindows;
};
