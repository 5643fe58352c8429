#pragma once

#include <memory>

#include "console/FloatingSheetFrame.h"
#include "platform/win/String.h"

class CModelessPropertySheetFZ;
class CPageFZ;
class CPropertyPage;

// The floating window of one curve kind: its modeless sheet fills the client area above the
// frame's status line. Closing it runs the kind's View command of the acquisition frame,
// which destroys the frame and forgets it. Made with new; deletes itself with its window.
class CPSFrameFZ : public CFloatingSheetFrame
{
public:
    explicit CPSFrameFZ(const CString& strKind);
    ~CPSFrameFZ() override;

    bool IsFZ() const;
    bool IsIZ() const;
    bool IsIV() const;
    bool IsZV() const;
    bool IsGC() const;
    CString GetKind() const { return m_strKind; }
    // Null until the window is made.
    CModelessPropertySheetFZ* GetSheet() const { return m_pSheet.get(); }
    CPropertyPage* GetActivePage() const;
    // The sheet's settings page of the kind; null without a sheet.
    CPageFZ* GetKindPage() const;
    // The status line tells, as a run starts on the simulated board, that its curves are flat.
    void NoteRunBoard();
    // The frame of the kind's run, when it is open, tells about the board.
    static void NoteRunBoard(const CString& strKind);
    // The View command of the kind (ID_VIEW_FZ ... ID_VIEW_GC); 0 for a text of no kind.
    static UINT GetViewCommand(const CString& strKind);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    // The saving number and the refresh of the panels, on to the sheet.
    LRESULT OnSavingNumberChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnBroadcastRefresh(WPARAM wParam, LPARAM lParam);
    // The scan bar's bias range switch, on to the sheet's piezoresponse page.
    LRESULT OnBiasRangeChanged(WPARAM wParam, LPARAM lParam);
    // The message to the sheet; 0 without it.
    LRESULT SendToSheet(UINT message, WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CModelessPropertySheetFZ> m_pSheet;
    CString m_strKind;
};
