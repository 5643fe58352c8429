#pragma once

#include <memory>

#include "console/FloatingSheetFrame.h"

class CModelessPropertySheetForceClamp;
class CPageForceClampProcess;
class CPageForceClampSetPointEvolution;

// The floating window of the force clamp: its modeless sheet fills the client area above the
// frame's status line. While it exists it is the window the DSP thread's clamp reports to: the
// run's progress goes on to the sheet, its curve and end notices to the process page. Closing it
// runs View > Force Clamp of the acquisition frame. Made with new; deletes itself with its window.
class CPSFrameForceClamp : public CFloatingSheetFrame
{
public:
    CPSFrameForceClamp();
    ~CPSFrameForceClamp() override;

    // Null until the window is made.
    CModelessPropertySheetForceClamp* GetSheet() const { return m_pSheet.get(); }
    CPageForceClampProcess* GetProcessPage() const;
    CPageForceClampSetPointEvolution* GetSetPointEvolutionPage() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    LRESULT OnForceClampNotify(WPARAM wParam, LPARAM lParam);
    // The progress, the saving number and the refresh of the panels, on to the sheet.
    LRESULT OnProgressInStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnSavingNumberChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnBroadcastRefresh(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    LRESULT ToSheet(UINT nMessage, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<CModelessPropertySheetForceClamp> m_pSheet;
};
