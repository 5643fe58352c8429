#pragma once

#include "controls/DialogWithStatus.h"
#include "platform/ui/FrameWnd.h"

// The floating window of a modeless sheet (the curve kinds' and the force clamp's): the sheet fills
// the client area above a status line, whose long texts move on every 200 ms, and follows the
// frame's size. A derived frame makes its sheet in OnCreate and hands it to AttachSheet.
class CFloatingSheetFrame : public CFrameWnd, public CDialogWithStatus
{
public:
    CFloatingSheetFrame();
    ~CFloatingSheetFrame() override;

protected:
    // The frame takes the sheet's size, gets its status line, its ticks (timer nTimerID) and the
    // program's icon.
    void AttachSheet(CWnd* pSheet, UINT_PTR nTimerID);
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pSheetWnd = nullptr;
    UINT_PTR m_nTimerID = 0;
};
