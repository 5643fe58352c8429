#pragma once

#include <memory>

#include "data/GraphicLayerGrid.h"
#include "foundation/Measure.h"
#include "foundation/RealPoint.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/Types.h"
#include "view/STMView.h"

class CDC;
class CLithoDesignDoc;
class CLithoInstBlock;
class CLithoInstruction;
class CZoltImage;
class CZoltToolBar;

// The drawing surface of the lithography face: the lithography field (the design size in nm,
// centred on the origin, y upwards) as a square at the top-left of the client area, over a
// background image rendered once into a bitmap, with the compiled program drawn figure by figure,
// the selection framed and the tip marked while a program runs. The run thread reaches it only
// through SetTipPosition, which stores the tip under a lock and posts WM_LITHO_REDRAW; everything
// else runs on the GUI thread.
class CLithoDesignView : public CSTMView, public CGridView
{
    DECLARE_DYNCREATE(CLithoDesignView)

public:
    // The hit tolerance of the figures, in percent of the design size.
    static constexpr double HIT_PERCENT = 5.0;

    CLithoDesignView();
    ~CLithoDesignView() override;

    CLithoDesignDoc* GetDesignDocument() const;

    // The size goes into the background image's X and Y amplitudes.
    void SetDesignSize(const CMeasure& size);
    // The background image's X amplitude once a size was set; 1 nm before.
    CMeasure GetDesignSize() const;
    double GetDesignSizeInNanometers() const { return GetDesignSize().GetValue("nm"); }
    // "Lithography design - %.1f %s" with the size in its fitting unit.
    void SetDesignTitle(const CMeasure& size);
    // A regular image (the caller keeps it) becomes the background: 0. Curves, movies, CITS,
    // CITM and 3D-mode images are refused with a message shown once. Null changes nothing.
    int SetBackgroundImage(const CZoltImage* pImage);
    // The background and its layers rendered anew into the bitmap, then the window repainted.
    void RebuildBackground();
    // Everything painted at once on the window, with the tip-position setting on.
    void RedrawAll();
    CGraphicLayerGrid* GetGridLayer() const;
    // "Editing design window", "Plot a figure to draw", "Select a figure to edit it".
    void ShowIdlePrompts();
    // The code manager's compiled program; null without one.
    CLithoInstBlock* GetProgram() const;

    // The client rectangle the conversions use; the view keeps it from its sizes.
    void SetClientRect(const RECT& rect) { m_rectClient = rect; }
    // The square of the smaller side at the top-left of the client rectangle.
    RECT GetDrawingArea() const;
    // Design coordinates of a client pixel, on the grid with bSnap. A drawing area of a pixel or
    // less maps every pixel to the centre.
    CRealPoint ClientToDesign(POINT point, bool bSnap) const;
    // The pixel of a design point for a design extent (null: the design size for both) in a
    // target rectangle (null: the drawing area); the rectangle's centre for a zero extent.
    CPoint DesignToClient(const CRealPoint& point, const CRealPoint* pExtent, const RECT* pRect) const;
    // The design size in nm times the percent divided by 100.
    double GetSizePercent(double lfPercent) const;

    // Any thread: the run moves the tip; the view redraws the instruction from where the tip was.
    virtual void SetTipPosition(double x, double y, CLithoInstruction* pInstruction);
    CRealPoint GetTipPosition() const;
    CLithoInstruction* GetTipInstruction() const;
    // The square around the tip marker at the point (null: the tip position): h / 20 each way.
    RECT GetTipMarkerRect(const CRealPoint* pPoint) const;
    void DrawTipMarker(CDC* pDC, bool bErase, const CRealPoint* pPoint);
    // The frame around the selection, drawn by XOR so that drawing it twice erases it; null draws
    // on the window.
    void DrawSelectionFrame(CDC* pDC);
    // The program into the DC at the client height's square.
    void DrawProgram(CDC* pDC);

    // Where a drawing in progress left the pen, in pixels.
    POINT m_ptPen = {0, 0};

    // CGridView
    RECT GetGridClientRect() const override { return GetDrawingArea(); }
    CRealPoint ClientToReal(POINT point) const override { return ClientToDesign(point, false); }
    POINT RealToClient(const CRealPoint& point) const override
    {
        return DesignToClient(point, nullptr, nullptr);
    }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnLithoRedraw(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseViewWindow(WPARAM wParam, LPARAM lParam);
    void OnViewGrid();
    void OnUpdateViewGrid(CCmdUI* pCmdUI);
    void OnLithoFileNew();
    void OnFileSaveAs();
    void OnUpdateTransform(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void SaveWindowPosition();
    bool IsShowTipPosition() const;
    // The background and its layers into the bitmap, without a repaint.
    void RenderBackground();

    std::unique_ptr<CZoltToolBar> m_pToolBar;
    bool m_bSizeKnown = false;
    // The size when the view has no background image to hold it.
    CMeasure m_designSize{1.0, "nm"};
    std::unique_ptr<CBitmap> m_pBackground;
    RECT m_rectClient = {0, 0, 0, 0};
    mutable CRITICAL_SECTION m_csTip;
    CRealPoint m_tip;
    CLithoInstruction* m_pTipInstruction = nullptr;
    // GUI thread only.
    CRealPoint m_drawnTip;
};

// The pixel of a design point (x, y) in the rectangle for the extent (w, h): column = left + (x +
// w/2) x (right - left - 1) / w, row = top + (h/2 - y) x (bottom - top - 1) / h, truncated; the
// rectangle's centre when w or h is 0.
CPoint LithoDesignToClient(const CRealPoint& point, const CRealPoint& extent, const RECT& rect);
// The side of the lithography area in nm: the design view's size, else the settings', else 1000.
double GetLithoSizeNanometers();

// The lithography frame's design view, registered by the view; null while there is none. Once
// SetLithoDesignView returns, no call of the two tip functions below is still in the old view.
CLithoDesignView* GetLithoDesignView();
void SetLithoDesignView(CLithoDesignView* pView);
// Any thread: the design view's tip position read or set while the view cannot go; false, and
// nothing done, without a view. A run keeps no view between its steps: it asks again each time,
// so that a window closed meanwhile is only not drawn in.
bool LithoGetDesignTip(CRealPoint* pTip);
bool LithoSetDesignTip(const CRealPoint& tip, CLithoInstruction* pInstruction);
