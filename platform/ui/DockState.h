#pragma once

#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/Size.h"
#include "platform/win/Types.h"

class CDockState;

// The mark of a hidden or floating bar's place in a dock bar's list: the bar's id plus this.
inline constexpr UINT DOCK_STATE_PLACEHOLDER = 0x10000;

// TRUE for the id of one of a frame's four dock bars (AFX_IDW_DOCKBAR_*).
BOOL IsDockBarID(UINT nID);

// One bar's record in a dock state. A dock bar (m_bDockBar, known by its id) lists the bars it holds, row by
// row: the list starts with 0, a 0 ends each row, and a hidden or floating bar that last docked there keeps
// its place as its id + DOCK_STATE_PLACEHOLDER. Any other bar records whether it shows and floats, where it
// is (the screen point of a floating bar, -1 for unknown) and the dock bar it last docked at.
class CControlBarInfo
{
public:
    UINT m_nBarID = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bFloating = FALSE;
    BOOL m_bHorz = TRUE;
    BOOL m_bDockBar = FALSE;
    CPoint m_pointPos = CPoint(-1, -1);
    UINT m_uMRUDockID = 0;
    CArray<UINT> m_arrBarID;

    // The section "<profile>-Bar<index>" is emptied, then written unless the record is an empty
    // dock bar (visible, docked, at (-1, -1), with at most one element), which is not saved:
    // FALSE then.
    BOOL SaveState(LPCTSTR lpszProfileName, int nIndex) const;
    // Reads the section; values that make no sense are left at their defaults.
    BOOL LoadState(LPCTSTR lpszProfileName, int nIndex);
};

// The docking of a frame's bars (CFrameWnd::GetDockState, SetDockState), stored through the
// application's profile functions: a summary section "<profile>-Summary" with the number of
// bars saved ("Bars") and the screen size, and one section per saved bar. GUI thread only.
class CDockState
{
public:
    CDockState() = default;
    ~CDockState();
    CDockState(const CDockState&) = delete;
    CDockState& operator=(const CDockState&) = delete;

    // Owned.
    CArray<CControlBarInfo*> m_arrBarInfo;
    CSize m_sizeScreen;

    // At most this many bars and this many list elements of one bar are read from a profile.
    static constexpr int MAX_BARS = 256;
    static constexpr int MAX_BAR_LIST = 1024;
    // A position this far from the origin is on no screen: it reads as unknown (-1).
    static constexpr int MAX_POSITION = 1 << 16;

    void SaveState(LPCTSTR lpszProfileName) const;
    // The records of the profile replace those held; without a summary there are none.
    void LoadState(LPCTSTR lpszProfileName);
    // A new record at the end; null without memory.
    CControlBarInfo* AddBarInfo();
    void Clear();
};
