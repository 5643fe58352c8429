#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/win/Types.h"
#include "shell/ZoltMDIChildWnd.h"

class CWnd;
struct WINDOWPOS;

// The MDI child frame of image and curve windows: its client area below the bars docked at its
// top keeps the shape of the data (height over width, the ratio) while the user sizes it and
// whenever code moves or sizes it. Before it closes it asks to save a modified document, and it
// honours a document's refusal to close. Derived frames set the ratio and the minimum after
// creation and call UpdateBarsHeight once their bars exist. GUI thread only.
class CSquareMDIChildWnd : public CZoltMDIChildWnd
{
    DECLARE_DYNCREATE(CSquareMDIChildWnd)

public:
    CSquareMDIChildWnd();
    ~CSquareMDIChildWnd() override;

    // Values not above 0.00001 leave the ratio as it is.
    void SetRatio(double lfRatio);
    double GetRatio() const { return m_lfRatio; }
    void SetKeepRatio(bool bKeepRatio) { m_bKeepRatio = bKeepRatio; }
    // Moves and sizes to about the full width of the MDI client are corrected too; without it
    // they are left as they come.
    void EnableRatioAtFullWidth() { m_iRatioAtFullWidth = 1; }
    // The smallest client height, bars included, while the user sizes the frame; -1 gives the
    // desktop's smallest tracking width times the ratio.
    void SetMinimumHeight(int iMinimum) { m_iMinimum = iMinimum; }
    // Measures the bars docked at the top of the client area.
    void UpdateBarsHeight();
    int GetBarsHeight() const { return m_iBarsHeight; }

    // WM_SIZING: the window rectangle proposed while the edge (WMSZ_*) is dragged, in screen
    // coordinates, is changed to keep the ratio; the edge opposite the dragged one stays.
    virtual void AdjustSizingRect(UINT nSide, LPRECT lpRect);
    // AdjustSizingRect, then the client size of the window (the frame's view) that the corrected
    // rectangle gives it is shown in the representation frame's status bar.
    void AdjustSizingRectForWindow(CWnd* pWnd, UINT nSide, LPRECT lpRect);

protected:
    LRESULT OnSizing(WPARAM wParam, LPARAM lParam);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    // A modified document is asked about first: Cancel keeps the frame, No closes it unsaved, Yes
    // closes it only once the document was saved.
    void OnClose();
    void OnViewToolBar();

    DECLARE_MESSAGE_MAP()

private:
    bool m_bKeepRatio = true;
    double m_lfRatio = 1.0;
    int m_iRatioAtFullWidth = 0;
    int m_iMinimum = -1;
    int m_iBarsHeight = 0;
};
