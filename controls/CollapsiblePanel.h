#pragma once

#include <vector>

#include "platform/ui/Wnd.h"
#include "platform/win/Types.h"

class CDC;
class CCollapsibleInterface;

// One control inside a panel's group box, and whether it shows when the panel expands.
struct _ControlState_t
{
    HWND hWnd;
    int nShow;
};

// A group box of a dialog or bar turned into a panel that folds away: collapsing hides the
// controls inside, moves those below up and shortens those that enclose it; expanding undoes it.
// Coordinates are the owner's client coordinates. GUI thread only.
class CCollapsiblePanel
{
public:
    static constexpr int PLAIN_HEADER_HEIGHT = 18;
    static constexpr int CAPTION_HEADER_HEIGHT = 26;

    CCollapsiblePanel(CWnd* pOwner, int nGroupID, bool bExpanded, bool bCaptionStyle);
    virtual ~CCollapsiblePanel() = default;
    CCollapsiblePanel(const CCollapsiblePanel&) = delete;
    CCollapsiblePanel& operator=(const CCollapsiblePanel&) = delete;

    void SetExpanded(bool bExpanded);
    void ShowPanel(bool bShow);
    bool IsExpanded() const { return m_bExpanded; }
    _ControlState_t* FindControlState(HWND hWnd);
    int GetGroupHeight() const { return m_nGroupHeight; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    // The height the collapsed sub-panels take away, from the creation values.
    int GetCollapsedSubHeight() const;
    void SetGroupRect(const RECT& rect) { m_rectGroup = rect; }

    int GetGroupID() const { return m_nGroupID; }
    const RECT& GetGroupRect() const { return m_rectGroup; }
    const RECT& GetHeaderRect() const { return m_rectHeader; }
    bool IsCaptionStyle() const { return m_bCaptionStyle; }
    bool IsShown() const { return m_bShown; }
    bool IsCollapsible() const { return m_bCollapsible; }
    void SetCollapsible(bool bCollapsible) { m_bCollapsible = bCollapsible; }
    COLORREF GetColor() const { return m_crColor; }
    // The header colour; the at-system-colour flag follows it.
    void SetColor(COLORREF crColor);
    bool IsAtSystemColor() const { return m_bAtSystemColor; }
    COLORREF GetSystemColor() const;
    bool IsGroupVisible() const;

    // The height the body takes now: group height less header and collapsed sub-panels.
    int GetBodyHeight() const;
    // What the layout code moves by: group height less header and collapsed sub-panels, from the
    // creation values.
    int GetLayoutAmount() const;
    // Hides the controls inside, moves those below up, shortens those enclosing; the group
    // height before.
    int CollapseControls();
    void DrawHeader(CDC* pDC);
    void MarkSubPanelsShown(bool bShown);

    // Filled by the owner's interface when the panels change.
    std::vector<HWND> m_arrHidden;
    std::vector<HWND> m_arrMoved;
    std::vector<HWND> m_arrEnclosing;
    std::vector<CCollapsiblePanel*> m_arrSubPanels;
    std::vector<_ControlState_t> m_arrControlStates;
    int m_nParentIndex = -1;

private:
    void ApplyExpanded(bool bExpanded);
    int GetScaledHeaderHeight() const;
    int GetCollapsedSubHeightNow() const;
    CCollapsibleInterface* GetInterface() const;

    COLORREF m_crColor;
    COLORREF m_crText;
    CString m_strTitle;
    RECT m_rectHeader{0, 0, 0, 0};
    bool m_bExpanded;
    RECT m_rectGroup{0, 0, 0, 0};
    int m_nGroupID;
    CWnd* m_pOwner;
    bool m_bAtSystemColor;
    bool m_bShown = true;
    bool m_bCaptionStyle;
    double m_lfHeaderRatio = 0.0;
    int m_nGroupHeight = 0;
    int m_nHeaderHeight;
    bool m_bCollapsible = true;
    bool m_bGroupShown = true;
};

// The child's window rectangle in its parent's client coordinates.
RECT GetRectInParent(const CWnd* pChild);
// Moves the child by dy, or only its bottom edge when bBottomOnly.
void ShiftInParent(CWnd* pChild, int dy, bool bBottomOnly = false);
