#pragma once

#include <memory>
#include <vector>

#include "controls/CollapsiblePanel.h"
#include "platform/ui/WindowMessages.h"

// Sent by a panel to its owner inside a collapse; wParam the panel.
inline constexpr UINT WM_PANEL_COLLAPSED = WM_APP + 0x9D;
// wParam the signed change of the height the panels take.
inline constexpr UINT WM_PANELS_HEIGHT_CHANGED = WM_APP + 0x9E;
// wParam the signed vertical shift, lParam the HWND of a control a panel moved.
inline constexpr UINT WM_PANEL_CONTROL_MOVED = WM_APP + 0x9F;
// wParam the signed height change, lParam the HWND of an enclosing control.
inline constexpr UINT WM_PANEL_CONTROL_RESIZED = WM_APP + 0xA0;
// wParam the signed change of the owner window's height.
inline constexpr UINT WM_RESIZE_FOR_PANELS = WM_APP + 0xA1;

// The signed pixel amount that the wParam of these messages carries.
inline int PanelDelta(WPARAM wParam)
{
    return static_cast<int>(static_cast<INT_PTR>(wParam));
}

// The panels of a dialog or bar: it owns them, applies their initial states at the first paint,
// draws their headers and turns clicks on a header into a collapse or expand. GUI thread only.
class CCollapsibleInterface
{
public:
    explicit CCollapsibleInterface(CWnd* pOwner) : m_pOwnerWnd(pOwner) {}
    virtual ~CCollapsibleInterface() = default;
    CCollapsibleInterface(const CCollapsibleInterface&) = delete;
    CCollapsibleInterface& operator=(const CCollapsibleInterface&) = delete;

    // The owner's window bottom moves by the change; a maximised owner is maximised again.
    virtual void ResizeOwner(int nHeightChange);

    // FALSE when the owner has no such group box.
    BOOL AddPanel(int nGroupID, bool bExpanded, bool bCaptionStyle);
    CCollapsiblePanel* FindPanel(int nGroupID) const;
    void ExpandPanel(int nGroupID, bool bExpand);
    void SetPanelState(int nGroupID, bool bShow, bool bCollapsed);
    BOOL IsPanelExpanded(int nGroupID) const;
    // Shows or hides a control and records it in the panels that hold it: inside a folded panel
    // a shown control appears only when the panel unfolds, and a hidden one stays hidden then.
    void ShowPanelControl(CWnd* pControl, bool bShow);
    // Whether the control shows, or inside a folded panel whether it shows once unfolded.
    bool IsPanelControlShown(const CWnd* pControl) const;
    BOOL IsLayoutDone() const { return m_bFirstPaintPending ? FALSE : TRUE; }
    int GetPanelCount() const { return static_cast<int>(m_arrPanels.size()); }
    CCollapsiblePanel* GetPanel(int i) const { return m_arrPanels[static_cast<size_t>(i)].get(); }

    void OnPaint(CDC* pDC);
    void OnLButtonUp(POINT point);
    void OnMouseMove(POINT point);
    void OnPanelCollapsed(CCollapsiblePanel* pPanel);
    CCollapsiblePanel* HitTestHeaders(POINT point) const;

    bool m_bRestoreMaximized = false;

protected:
    void BuildPanelTree();
    // The folded panel that holds the control and hid it, or null.
    CCollapsiblePanel* FindFoldingPanel(HWND hWnd) const;

    CWnd* m_pOwnerWnd;
    bool m_bFirstPaintPending = true;
    std::vector<std::unique_ptr<CCollapsiblePanel>> m_arrPanels;
};
