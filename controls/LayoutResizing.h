#pragma once

#include <vector>

#include "controls/ControlPos.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

class CWnd;

// The records of a resizable window's controls (a mix-in beside the window base): taken once at
// the end of the window's initialisation, in the order of its children then, and applied at every
// size of it. Controls made later have no record and stay where they are. GUI thread only.
class CLayoutResizing
{
public:
    explicit CLayoutResizing(CWnd* pOwner) : m_pLayoutOwner(pOwner) {}
    virtual ~CLayoutResizing() = default;
    CLayoutResizing(const CLayoutResizing&) = delete;
    CLayoutResizing& operator=(const CLayoutResizing&) = delete;

    // Takes a record of every child of the owner, the old ones thrown away.
    void CaptureLayout();
    // Lays the controls out for a client size; nothing at a width or height of 0 (a minimised
    // window). The size type is not used.
    void RepositionControls(UINT nType, int cx, int cy);
    // The panels' messages: every record, or the first record of the control's window.
    void AdjustReferenceHeights(int nDelta);
    void OffsetControlTop(HWND hControl, int nDelta);
    void OffsetControlHeight(HWND hControl, int nDelta);
    // Every control of the id keeps its font; for windows that manage those fonts themselves.
    void DisableFontScaling(int nID);

    const std::vector<CControlPos>& GetControlPositions() const { return m_arrPositions; }

private:
    CControlPos* FindRecord(HWND hControl, const std::vector<CWnd*>& arrChildren);

    std::vector<CControlPos> m_arrPositions;
    CWnd* m_pLayoutOwner;
};
