#pragma once

#include <functional>
#include <vector>

#include "curves/CurvePlotWindow.h"
#include "data/CurvePictureSource.h"
#include "data/ProfileCurveWindow.h"
#include "foundation/RealPoint.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Rect.h"
#include "platform/win/Types.h"
#include "shell/ZoltView.h"

class CCmdUI;
struct CPrintInfo;
class CCurve;
class CDC;
class CDragWndCurve;
class CGraphicLayerProfiles;

// From a curve view to its owner windows: wParam the view's window, lParam 1 active, 0 inactive.
inline constexpr UINT WM_CURVE_VIEW_ACTIVATED = WM_APP + 0x06;
// From a closing curve view to its owner windows: wParam the view's window.
inline constexpr UINT WM_CURVE_VIEW_CLOSED = WM_APP + 0x07;
// To a curve view, no parameters: it stops reporting to its owner windows, or to its third owner,
// and closes its frame.
inline constexpr UINT WM_CURVE_UNLINK_OWNERS = WM_APP + 0x08;
inline constexpr UINT WM_CURVE_UNLINK_OTHER = WM_APP + 0x09;

// Where a printed page puts the curve's picture and its caption, and the caption's font height.
struct CurvePrintLayout_t
{
    RECT rectPicture;
    RECT rectCaption;
    int iCaptionHeight;
};

// The curve's pending display state across a re-initialisation: 0 none, 1 derivative,
// 2 normalised derivative, 3 logarithm.
extern int g_nPendingDisplayState;

// The window of a curve document: the curve drawn through its drawing settings, with two
// draggable axis titles that stay in their margins, the mapping between pixels and curve values,
// and links to other curve views that repeat a user's action once each. A profile's window is tied
// to the image view's profiles layer it shows; views made by other windows report to them. GUI
// thread only.
class CCurveView : public CZoltView,
                   public CCurvePlotWindow,
                   public CCurvePictureSource,
                   public CProfileCurveWindow
{
    DECLARE_DYNCREATE(CCurveView)

public:
    // PixelToValue's and ValueToPixel's axes and scale codes.
    static constexpr int AXIS_X = 1;
    static constexpr int AXIS_Y = 2;
    static constexpr int AXIS_BOTH = 3;
    static constexpr int SCALE_AS_SET = 0;
    static constexpr int SCALE_LOG = 1;
    static constexpr int SCALE_LINEAR = 2;
    static constexpr int TITLE_X = 0;
    static constexpr int TITLE_Y = 1;
    // What the window says when a process of its curve gives nothing.
    static constexpr const char* MESSAGE_PROCESS_ERROR = "Error doing process in curve\n";

    CCurveView();
    ~CCurveView() override;

    // The document's curve; null without one.
    CCurve* GetCurve() const;
    BOOL IsViewActive() const { return m_bActive ? TRUE : FALSE; }
    // The menus and toolbars of the curve's kind from the representation frame.
    void SetFrameToolBars();
    // The resource of those menus and toolbars; 0 without a curve of a known kind.
    UINT GetToolBarsResource() const;
    // The shown curve's display state is carried into the next draw, which rebuilds the copies.
    void RememberDisplayState();
    // The menu of the curve windows of the resource's kind (a resource of no kind: the generic
    // curve's): File, Edit, Display, Process, Settings.
    static std::vector<MenuItemTemplate_t> BuildMenu(UINT nIDResource = 0);

    const std::vector<CDragWndCurve*>& GetTextWindows() const { return m_textWindows; }
    int GetTextWindowCount() const { return static_cast<int>(m_textWindows.size()); }
    // Null, with a log line, for an index outside the table.
    CDragWndCurve* GetTextWindow(int iWindow) const;
    void UpdateAxisTextFromWindow(CDragWndCurve* pWindow);
    void DeselectTextsExcept(const CDragWndCurve* pKeep);

    // Linked views (this one among them); null outside the table.
    CCurveView* GetLinkedView(int iView) const;
    int GetLinkedViewCount() const { return static_cast<int>(m_linkedViews.size()); }
    void AddLinkedView(CCurveView* pView);
    void RemoveLinkedView(CCurveView* pView);
    void UnlinkAll();
    void SetLinked(bool bLinked) { m_bLinked = bLinked; }
    bool IsLinked() const { return m_bLinked; }
    bool IsPropagating() const { return m_bPropagate; }
    // A user action that is repeated: on every other linked view once (with its propagation off
    // meanwhile, so it does not repeat it again), then on this one.
    void RunRepeated(const std::function<void(CCurveView*)>& action);

    // The profiles layer of the image the view shows a profile of; null for none.
    CGraphicLayerProfiles* GetProfileLayer() const override { return m_pProfileLayer; }
    void SetProfileLayer(CGraphicLayerProfiles* pLayer) override { m_pProfileLayer = pLayer; }
    // While linked the view reports to the layer's image view: its activation and its closing.
    void SetProfileLinked(bool bLinked) { m_bProfileLinked = bLinked; }
    bool IsProfileLinked() const { return m_bProfileLinked; }
    // Two windows hear the view's activation and closing; a third its closing only.
    void SetOwnerWindows(HWND hOwner1, HWND hOwner2);
    void SetThirdOwner(HWND hOwner);
    bool IsNotifyingOwners() const { return m_bNotifyOwners; }
    bool IsThirdLinked() const { return m_bThirdLink; }
    // The layer's markers as fractions along the drawn X axis: on a Log10 axis the layer keeps
    // them as fractions of the linear range.
    void SetProfileMarker1(double lfFraction) { SetProfileMarker(0, lfFraction); }
    void SetProfileMarker2(double lfFraction) { SetProfileMarker(1, lfFraction); }
    double GetProfileMarker1() const { return GetProfileMarker(0); }
    double GetProfileMarker2() const { return GetProfileMarker(1); }
    // The profile layer's markers moved in its image: while the distance tool is on its crosses
    // follow them, iActive (1 or 2) drawn as the one held, 0 for none.
    void DrawMarkers(int iActive);
    // The mouse cursor to the middle of the plot.
    void CenterCursorInPlot();
    // The placement of the frame of a curve plot in the acquisition face, in the main settings.
    void SaveAcquisitionPlacement();
    void RestoreAcquisitionPlacement();

    int GetLeftMargin(int w, int h) const;
    int GetRightMargin(int w, int h) const;
    int GetTopMargin(int w, int h) const;
    int GetBottomMargin(int w, int h) const;

    // Pixel and curve value of the drawing area (m_rcDraw, its size aligned to four).
    CRealPoint PixelToValue(double px, double py, int iAxes, int iScale) const;
    CRealPoint ValueToPixel(double vx, double vy, int iAxes, int iScale) const;
    // The pixel of another linked view that corresponds to a pixel of this one.
    double MapXToView(double px, const CCurveView* pOther) const;
    double MapYToView(double py, const CCurveView* pOther) const;

    // -1 when only the average (or nothing) is shown.
    int GetFirstShownLine() const;
    // The drawing pipeline: copies and titles on the first draw, titles following the axis texts
    // unless edited, the curve, and the titles into the DC when asked.
    void DrawView(CDC* pDC, CCurve* pCurve, const RECT* pTarget, bool bDrawTexts);
    // The curve's picture files: the view drawn into the picture with its axis titles.
    void DrawPicture(CDC* pDC, const RECT& rect) override;
    void SetDrawRect(const CRect& rect) { m_rcDraw = rect; }
    CRect GetDrawRect() const { return m_rcDraw; }
    bool IsFirstDraw() const { return m_bFirstDraw; }
    void SetDrawTextsIntoDC(bool bDraw) { m_bDrawTextsIntoDC = bDraw; }
    CCurve* GetBaseCurve() const { return m_pBaseCurve; }
    CCurve* GetResetCurve() const { return m_pResetCurve; }

    // The named process on the shown curve: in the normal display state on the base copy, which
    // the shown curve then copies; in the other states on the shown curve alone. FALSE after
    // MESSAGE_PROCESS_ERROR.
    BOOL ApplyProcess(const CString& strName);
    // The curve's information and comments in the "Info" dialog, on a copy whose edited comments
    // the curve takes on OK; false only when the curve cannot be copied.
    bool ShowInfo(CCurve* pCurve);
    // Enabled when the curve takes the process and bFlag holds.
    void UpdateProcessCommand(const CString& strName, CCmdUI* pCmdUI, bool bFlag) const;
    // The derivative's interval for lines of nPoints points from the main settings, -1 automatic.
    static int GetDerivativeWidth(int nPoints);

    // Save As: the native filters of the curve's kind and display state (none for a state without
    // files of its own) and the pictures', the native extension in *pExtension.
    static CString GetSaveAsFilter(const CCurve* pCurve, CString* pExtension);
    // The curve's title made a file name with the native extension.
    static CString GetProposedFileName(const CCurve* pCurve);
    // A printed page: the picture keeps the window's shape inside the page's share of the screen,
    // at the page's top and centred; empty rectangles for a size of 0.
    static CurvePrintLayout_t ComputePrintLayout(SIZE screen, SIZE client, const RECT& page);
    // The page into the DC: the curve (through a recording when printing) and, when asked, the
    // caption; nothing, logged, for a window, screen or page without size.
    void PrintPage(CDC* pDC, const RECT& page, bool bCaption);
    CString GetPrintableDescription() const;
    const RECT& GetPageMargins() const { return m_rectMargins; }

    void OnCopyToClipboard() override;
    void OnCopyCurveOnImage() override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // The commands of the window's menu.
    void OnFileSaveAs();
    // The function generator with the curve as the formula's default object.
    void OnFunctionGenerator();
    void OnFilePrintCommand();
    void OnFilePrintPreviewCommand();
    void OnFilePageSetup();
    void OnDrawingSettings();
    void OnShowNormal();
    void OnShowDerivate();
    void OnShowDerivateNormalize();
    void OnShowLogarithm();
    void OnReset();
    void OnDerivativeSettings();
    void OnInfo();
    void OnSettingsNormalization();
    void OnUpdateSettingsNormalization(CCmdUI* pCmdUI);
    void OnCurveToImage();
    void OnCurveToCurve();
    void OnExtractLine();
    void OnNanoIndentation();
    void OnFMAFMInversion();
    void OnMultipleFMAFMInversion();
    void OnRedimension();
    void OnRecalibrate();
    // The chosen curves among those of this curve's units, merged into a new window.
    void OnMergeCurves();
    // The recalibration asked once for this curve and run on each chosen open curve: enabled
    // with two curves open.
    void OnMultipleRecalibrate();
    void OnUpdateMultipleRecalibrate(CCmdUI* pCmdUI);
    void OnZoom();
    void OnMeasurePoint();
    void OnMeasureDistance();
    void OnUpdateMeasurePoint(CCmdUI* pCmdUI);
    // The wavelet analysis of the profile's image between the distance tool's crosses: enabled for
    // a profile of an image window while the crosses are idle.
    void OnWaveletAnalysis();
    void OnUpdateWaveletAnalysis(CCmdUI* pCmdUI);
    void OnUpdateMeasureDistance(CCmdUI* pCmdUI);

    // The mouse tools' states. Zoom: 10 idle, 12 tracking, 13 dragging, 15 suspended. Point: 0 off,
    // 2 tracking, 4 suspended. Distance: 0 off, 11 idle between drags, 14 dragging, 17 suspended.
    static constexpr int ZOOM_IDLE = 10;
    int GetZoomState() const { return m_nZoomState; }
    int GetMeasurePointState() const { return m_nMeasurePointState; }
    int GetMeasureDistanceState() const { return m_nMeasureDistanceState; }
    // The distance tool's crosses: X values and pixels.
    double GetCrossValue(int iCross) const { return iCross == 1 ? m_lfCross1 : m_lfCross2; }
    double GetCrossPixel(int iCross) const { return iCross == 1 ? m_lfPixel1 : m_lfPixel2; }
    // The drawing area's plot: its left and right pixels and the grips' top and bottom.
    int GetPlotLeft() const;
    int GetPlotRight() const;
    int GetGripTop() const;
    int GetGripBottom() const;
    // The packed point indices a zoom between the two pixels uses when the curve's X values are
    // all equal: (end << 16) | start, each clamped to the points; 0xFFFFFFFF above 65535 points.
    DWORD PackZoomIndices(int x1, int x2) const;
    // The distance readout's texts: pane 1 and pane 3.
    void GetDistanceTexts(CString* pDistances, CString* pExtra) const;
    void OnShowAverage();
    void OnDisplayBarrierHeight();
    void OnUpdateShowNormal(CCmdUI* pCmdUI);
    void OnUpdateShowDerivate(CCmdUI* pCmdUI);
    void OnUpdateShowDerivateNormalize(CCmdUI* pCmdUI);
    void OnUpdateShowLogarithm(CCmdUI* pCmdUI);
    void OnUpdateShowAverage(CCmdUI* pCmdUI);
    void OnUpdateShowForward(CCmdUI* pCmdUI);
    void OnUpdateShowBackward(CCmdUI* pCmdUI);
    void OnUpdateDisplayBarrierHeight(CCmdUI* pCmdUI);

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnDestroy();
    LRESULT OnCurveSettingsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFrameIcon(WPARAM wParam, LPARAM lParam);
    LRESULT OnUnlinkProfile(WPARAM wParam, LPARAM lParam);
    LRESULT OnUnlinkOwners(WPARAM wParam, LPARAM lParam);
    LRESULT OnUnlinkOther(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // One axis of MapXToView and MapYToView.
    double MapToView(double p, const CCurveView* pOther, bool bX) const;
    // A pixel on one axis moved from one scale code to another through the value it shows.
    double RescalePixel(double p, bool bX, int iFrom, int iTo) const;
    struct Axis_t
    {
        double lfMin;
        double lfMax;
        bool bLog;
        int iOrigin;
        int iLength;
    };
    Axis_t GetAxis(bool bX, int iScale) const;
    void PlaceAxisTitles();
    void DeleteCopies();
    // The flag goes and the frame closes.
    void CloseFrame(bool* pLink);
    void SetProfileMarker(int iMarker, double lfFraction);
    double GetProfileMarker(int iMarker) const;
    // The shown curve becomes pCurve (owned from now on); the old one is deleted.
    void ReplaceShownCurve(CCurve* pCurve);
    // A display state computed from the base copy by the process: "Derivate", "Derivate
    // Normalize" or "Logarize".
    void ShowDerivedState(const char* pszProcess);
    // The derivative settings dialog; true after OK.
    bool EditDerivativeSettings();
    // Invalidated, erased and drawn at once.
    void Redraw();
    // The view with its titles as an enhanced metafile; null when it cannot be recorded.
    HENHMETAFILE RecordView();
    // The curve into the clipboard: its own format, the recording and, when asked, its text.
    void CopyCurve(bool bWithText);
    void UpdateDisplayState(CCmdUI* pCmdUI, const char* pszProcess, bool bChecked) const;
    // A sweep's command: enabled while showing or hiding that line changes the plot, checked
    // while it shows.
    void UpdateSweep(CCmdUI* pCmdUI, const char* pszProcess, int iLine) const;
    // The tools (CurveViewTools.cpp).
    struct Plot_t
    {
        int x0, y0, w, h;
        // Whole margins and the bare ones (to the axis lines).
        int l, r, t, b;
        int lb, rb, tb, bb;
    };
    Plot_t GetPlot() const;
    // Whether the plot has an area to work in: a tool asked to start on one without says so in the log.
    bool HasPlotArea(const char* pszTool) const;
    void DrawZoomCross(CDC* pDC, CPoint point) const;
    void DrawZoomEdges(CDC* pDC, CPoint to) const;
    void DrawPointCross(CDC* pDC, CPoint point) const;
    void DrawDistanceCross(CDC* pDC, double lfPixel, bool bSelected) const;
    void SetStatusPanes(const CString& strPane0, const CString& strPane1) const;
    void SetStatusPane(int nPane, const CString& strText) const;
    void ShowPointReadout(CPoint point) const;
    void ShowDistanceReadout() const;
    void StopPointTool();
    void PlaceDistanceCrosses();
    // The crosses' pixels and values from their fractions along the axis.
    void PlaceCrossesAtFractions();
    void RedrawTools(CDC* pDC);
    void FinishZoom(int x1, int x2);
    // The X limits as the axis is drawn, linear values.
    void GetDrawnXRange(double* pMin, double* pMax) const;
    double FractionToPixel(double f) const;
    // The X range of the curve, linear however the axis is drawn.
    void GetLinearXRange(double* pMin, double* pMax) const;

    bool m_bFirstDraw = true;
    bool m_bLinked = false;
    bool m_bPropagate = true;
    bool m_bReinitialize = false;
    bool m_bDrawTextsIntoDC = false;
    bool m_bActive = false;
    bool m_bNotifyOwners = false;
    bool m_bProfileLinked = false;
    bool m_bThirdLink = false;
    HWND m_hOwner1 = nullptr;
    HWND m_hOwner2 = nullptr;
    HWND m_hThirdOwner = nullptr;
    CGraphicLayerProfiles* m_pProfileLayer = nullptr;
    CRect m_rcDraw;
    std::vector<CCurveView*> m_linkedViews;
    std::vector<CDragWndCurve*> m_textWindows;
    CCurve* m_pResetCurve = nullptr;
    CCurve* m_pBaseCurve = nullptr;
    int m_nZoomState = ZOOM_IDLE;
    CPoint m_ptZoomCross{-1, -1};
    CPoint m_ptZoomAnchor;
    bool m_bZoomCrossDrawn = false;
    int m_nMeasurePointState = 0;
    CPoint m_ptPointLast{-1, -1};
    bool m_bPointCrossDrawn = false;
    int m_nMeasureDistanceState = 0;
    double m_lfCross1 = 0.0;
    double m_lfCross2 = 0.0;
    double m_lfPixel1 = 0.0;
    double m_lfPixel2 = 0.0;
    double m_lfFraction1 = 0.2;
    double m_lfFraction2 = 0.8;
    int m_iSelectedCross = 0;
    int m_iGrabX = 0;
    double m_lfGrabPixel = 0.0;
    // Page margins in hundredths of a millimetre.
    RECT m_rectMargins = {1000, 1000, 1000, 1000};
};
