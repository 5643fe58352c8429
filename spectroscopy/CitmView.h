#pragma once

#include <span>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/Types.h"
#include "shell/RestorableState.h"
#include "view/ImageView.h"
#include "view/ViewCommands.h"

class CCurve;
class CImageCitm;
class CSTMDoc;

// The window of a CITM document: the mosaic of the 44 current images around the topography, the
// barrier-height and the Cos(S,Z) panels, the scaling and smoothing commands, and a cross cursor in
// the topography panel whose click opens the I-Z curve of that pixel. Commands whose dialogs are
// not part of the program stay disabled.
class CCitmView : public CImageView
{
    DECLARE_DYNCREATE(CCitmView)

public:
    static constexpr int INITIAL_SIDE = 512;

    CCitmView();
    ~CCitmView() override;

    CSTMDoc* GetSTMDocument() const;
    // The document's data set; null without one.
    CImageCitm* GetCitm() const;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    static std::span<const ViewCommand_t<CCitmView>> GetCommands();
    static std::vector<MenuItemTemplate_t> BuildMenu();

    void OnNormalizeBarrierHeight();
    void OnMaxMinScale();
    void OnGaussianScale();
    void OnSmoothCurrent();
    void OnSmoothCosine();
    void OnSelectPoint();
    // The data column and row under a point of the topography panel.
    POINT PixelOf(POINT point) const;
    // The 44-point I-Z curve of the pixel in a new curve window; false after the message when no
    // document could be made.
    bool ExtractIZCurve(int iColumn, int iRow);
    // The information dialog on a copy of the data set; its OK renames the document.
    void OnDisplayInfo();
    // The palette editor colours the mosaic as it goes; OK keeps its palette, Cancel the one before.
    void OnScreenLutSetting();
    void OnFilePageSetup();
    void OnFilePrintCommand();
    void OnFilePrintPreviewCommand();
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    // One page: the title, then the mosaic in the square of the page less its margins.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    // The window's picture.
    void OnCopyToClipboard() override;
    const RECT& GetPageMargins() const { return m_rectMargins; }

protected:
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnLutChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Every panel's bitmap anew and drawn.
    void Redraw(bool bBarrier);
    void DrawPointMarks();

    bool m_bFirstDraw = true;
    // Hundredths of a millimetre: left, top, right, bottom.
    RECT m_rectMargins = {1000, 1000, 1000, 1000};
    // The confinement of a pixel's pick over a loss of focus.
    CRestorableState m_clipKeeper;
};
