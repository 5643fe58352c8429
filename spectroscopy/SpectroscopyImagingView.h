#pragma once

#include <memory>
#include <span>
#include <vector>

#include "data/ImageSpectroscopyImaging.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "view/ImageView.h"
#include "view/ViewCommands.h"

class CCurve;
class CCurveSpectroscopyImaging;
class CFont;
class CImageSTM;
class CSpinButtonCtrl;
class CSTMDoc;
class CSTMView;

// The window of a spectroscopy-imaging document: the data set's cells (the topography and the
// mosaic of ramp images, or three chosen ramp images with a spinner under each), a crosshair that
// follows the mouse in every cell at once, the display and filter commands of the data set, the
// tools that make new images, data sets and movies from it, and its document commands (topography
// replacement, saving, printing, the clipboard). Commands whose tools or dialogs are not part of
// the program stay disabled. Files: SpectroscopyImagingView.cpp, SpectroscopyImagingViewImages.cpp,
// SpectroscopyImagingViewDocument.cpp.
class CSpectroscopyImagingView : public CImageView, public CSpectroscopyImagingLayoutView
{
    DECLARE_DYNCREATE(CSpectroscopyImagingView)

public:
    // Mouse tools.
    static constexpr int TOOL_NONE = 0;
    static constexpr int TOOL_PLACING = 1;
    static constexpr int TOOL_POINT = 2;
    static constexpr int TOOL_AREA = 3;
    static constexpr int TOOL_AREA_DRAGGING = 4;
    static constexpr int TOOL_ZOOM = 5;
    static constexpr int TOOL_EXTRACT_ENTERING = 100;
    static constexpr int TOOL_EXTRACT = 101;
    static constexpr int TOOL_PROFILE_FIRST = 200;
    static constexpr int TOOL_PROFILE_SECOND = 201;
    static constexpr int INITIAL_SIDE = 512;
    static constexpr const char* METAFILE_DESCRIPTION = "ZOLT";
    // The filters of Save As, 1-based as the dialog returns them.
    static constexpr int SAVE_WITH_SETTINGS = 1;
    static constexpr int SAVE_WITHOUT_SETTINGS = 2;
    static constexpr int SAVE_XYZF = 3;

    CSpectroscopyImagingView();
    ~CSpectroscopyImagingView() override;

    CSTMDoc* GetSTMDocument() const;
    // The document's data set; null without one.
    CImageSpectroscopyImaging* GetImaging() const;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo) override;
    // The view as a bitmap (CF_DIB) beside the data set in the program's own format.
    void OnCopyToClipboard() override;

    void Relayout() override;
    // The menus of the data set's kind: CITS maps have their own.
    void UpdateFrameMenus();
    // A new document of the spectroscopy-imaging template holding the data set (the document's
    // from then on), its view laid out from the data set's display settings when a view is given.
    // The new view, or null (the data set deleted) when no document could be made.
    static CSpectroscopyImagingView* OpenSpectroscopyDocument(CImageSpectroscopyImaging* pDataSet,
                                                              CSpectroscopyImagingView* pView,
                                                              bool bModified);
    void SetForwardAndBackward(bool bForwardAndBackward);
    void SetSecondImaging(CImageSpectroscopyImaging* pDataSet);
    void SetTopographyReplaced(bool bReplaced);
    bool IsTopographyReplaced() const { return m_bTopographyReplaced; }
    int GetTool() const { return m_iTool; }

    // Cells and pixels: column 0 is at the right edge of a cell, row 0 at its bottom.
    int GetCellCount() const;
    void ScreenToPixel(POINT point, int* pColumn, int* pRow) const;
    POINT PixelToClient(int iCell, int iColumn, int iRow) const;
    // A point of cell 0 in cell j.
    POINT CarryPoint(POINT point, int iCell) const;
    // The image a cell shows: -1 the topography, else a ramp point.
    int GetImageOfCell(int iCell) const;
    CSpinButtonCtrl* GetCellSpinner(int iSlot) const;

    void DrawCurveMarks(CDC* pDC);
    void DrawSelectionMarks(bool bSecond);

    static std::span<const ViewCommand_t<CSpectroscopyImagingView>> GetCommands();
    // The menus of the two kinds of map.
    static std::vector<MenuItemTemplate_t> BuildMenu(bool bCits);

    // The display and filter commands.
    void OnDisplayNormal();
    void OnDisplayDerivative();
    void OnDisplayNormalizedDerivative();
    void OnDisplayMaxMin();
    void OnDisplayGaussian();
    void OnDisplayExpanded();
    void OnFilterSmooth();
    void OnFilterSubtractCurveOffset();
    void OnFilterReverseCurves();

    // Images, data sets and movies from the view (SpectroscopyImagingViewImages.cpp).
    // The image of ramp point index (-1 the topography) in a new image window; its view or null.
    CSTMView* ExtractImage(int iIndex);
    void ShowProfileOnTopography(int c0, int r0, int c1, int r1);
    // The cross section of the profile in new image and curve windows; false when nothing opened.
    bool BuildProfileImage(int c0, int r0, int c1, int r1);
    // The region between the anchor and the current point as a new data set window; its view or null.
    CSpectroscopyImagingView* ZoomToSelection();
    // One frame per ramp point, written into a movie file at the path and opened; false when the
    // file could not be written (the old file kept).
    bool CreateMovie(const CString& path);
    // The FM-AFM inversion of the map, its output maps linked to this window.
    void OnFMAFMInversion();
    // The stiffness and adhesion maps of the force-volume set; a ramp without extent is refused.
    void OnStiffnessAndAdhesion();
    void OnExtractImageTool();
    void OnProfileTool();
    void OnZoomTool();
    // The topography corrected in the lattice dialog, and every ramp image with the same corrections.
    void OnLatticeCorrection();
    void OnCreateMovie();
    // The palette editor on the data set; on OK the images take its palette.
    void OnScreenLutSetting();
    // The information dialog on a copy of the map; its OK renames the document.
    void OnDisplayInfo();

    // Curves from the view (SpectroscopyImagingViewCurves.cpp). The selection commands arm the
    // mouse tools; the builds run from the mouse handlers and show their curves in curve windows
    // linked to this view by window handle.
    static constexpr int CURVE_STATE_NEW = 1;
    static constexpr int CURVE_STATE_MOVING = 2;
    static constexpr int CURVE_STATE_FINAL = 3;
    void OnSelectPoint();
    void OnSelectMultiplePoints();
    void OnSelectArea();
    void OnSelectMultipleArea();
    void OnSelectAllPoints();
    void OnExtractAverageRamp();
    // The forward-and-backward variants: another open map of this one's shape, channels and mode
    // is chosen first, and its pixels' curves become the second line of each curve.
    void OnSelectPointFB();
    void OnSelectAreaFB();
    void OnSelectMultipleAreaFB();
    void OnExtractAverageRampFB();
    // A curve of one line per pixel of the data set, line row * columns + column; the caller's,
    // null when it could not be made.
    CCurve* BuildAllPointsCurve(const CImageSpectroscopyImaging* pDataSet);
    // The window of the curve view the running or last selection built, null when it is gone.
    HWND GetCurveWindow() const;
    int GetCurveMarkCount() const { return m_arrCurveMarks.GetSize(); }
    const CCurveSpectroscopyImaging* GetCurveMark(int iMark) const;

    // The document commands (SpectroscopyImagingViewDocument.cpp).
    // The topography becomes the chosen image of the topography's size.
    void OnReplaceTopography();
    void OnResetTopography();
    // What Save As writes for the chosen filter; FALSE, the document unchanged and still modified
    // after a message, when it could not be written.
    BOOL SaveAs(const CString& path, int iFilter);
    void OnFileSaveAs();
    void OnFilePageSetup();
    void OnFilePrintCommand();
    void OnFilePrintPreviewCommand();

    // Hundredths of a millimetre: left, top, right, bottom.
    RECT m_rectMargins = {1000, 1000, 1000, 1000};

protected:
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnLutChanged(WPARAM wParam, LPARAM lParam);
    // From a linked curve view: wParam its window, lParam 1 activated, 0 deactivated.
    LRESULT OnCurveViewActivated(WPARAM wParam, LPARAM lParam);
    // From a linked curve view being destroyed: wParam its window.
    LRESULT OnCurveViewClosed(WPARAM wParam, LPARAM lParam);
    // The copy's files in the clipboard folder go with the clipboard: the representation frame
    // empties the folder.
    LRESULT OnDestroyClipboard(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The display commands' common end: the bitmaps anew (after the display images when asked)
    // and drawn.
    void RefreshDisplay(bool bRecalculate);
    void CreateCellSpinners();
    void DestroyCellSpinners();
    // The tool's point kept within the rectangle it may not leave (the emulated confinement).
    POINT Confined(POINT point) const;
    // Enters a tool with the crosshair at the centre of cell 0.
    void CentreTool(int iTool);
    void HighlightCell(CDC* pDC, int iCell);
    void UpdateHighlight();
    void EndTool();
    void DrawCrosshair(CDC* pDC, POINT point, int iCell);
    // Replace and undo: the topography given, the display anew and the flag.
    void TakeTopography(const CImageSTM* pImage, bool bReplaced);
    // The curve builds (SpectroscopyImagingViewCurves.cpp).
    void StartSelection(int iTool, bool bMultiple);
    // The map of the second lines from the choice of similar open maps; false, the mode off, when
    // none was chosen.
    bool SelectSecondImaging();
    // The view of the second map while the forward-and-backward mode holds; a second window
    // closed meanwhile ends the mode (null).
    CSpectroscopyImagingView* SecondView();
    // The maps of line 0 and line 1 (null outside the forward-and-backward mode): this map first
    // unless its ramp runs backward. True when this map is the first.
    bool CurveSources(const CImageSpectroscopyImaging** ppFirst,
                      const CImageSpectroscopyImaging** ppSecond) const;
    // The marks of the final curve in this view and, with the mode, in the second, which ends it.
    void RecordFinalMarks(const CArray<RECT>& marks);
    // The curve of every pixel of the rectangles from the source in a new curve window; its window,
    // null when none opened.
    HWND ShowAllCurves(const CImageSpectroscopyImaging& source, const std::vector<CRect>& rects, int Np,
                       const CString& title, const char* pszProcess);
    void BuildPointCurve();
    void BuildAreaCurve();
    void BuildMultipleAreaCurve();
    // The curve of the build: a new one in the new state or when the last curve window is gone,
    // else the one that window shows; null when none could be made.
    CCurve* CurveToBuild(const char* pszNewTitle, std::unique_ptr<CCurve>* pNew);
    // Shows a new curve in a new curve window (taking it over) or redraws the one shown; false
    // after the message when no curve window could be had.
    bool ShowCurve(std::unique_ptr<CCurve>* pNew, CCurve* pCurve, bool bForceNew, HWND* phCurveView);
    void AddCurveMark(HWND hCurveView, const CArray<RECT>& rects);
    // The end of a selection with the right button: the final multiple curve, or the curve window
    // of the selection closed.
    void EndSelectionWithRightButton();
    CRect PixelRectOf(POINT a, POINT b) const;
    void ActivateCurveFrame() const;
    CString GetDocumentTitle() const;

    bool m_bFirstDraw = true;
    bool m_bMultipleSelection = false;
    bool m_bForwardAndBackward = false;
    bool m_bPrinting = false;
    bool m_bPreviewEnded = false;
    int m_iTool = TOOL_NONE;
    CPoint m_ptCurrent{-1, -1};
    CPoint m_ptLast{-1, -1};
    CPoint m_ptAnchor{-1, -1};
    CArray<CRect> m_arrSelection;
    int m_iHoverCell = -1;
    int m_iHighlightedCell = -1;
    CPoint m_ptProfileStart{-1, -1};
    CPoint m_ptProfileEnd{-1, -1};
    RECT m_rectConfinement = {0, 0, 0, 0};
    bool m_bConfined = false;
    CImageSpectroscopyImaging* m_pSecondImaging = nullptr;
    CSpectroscopyImagingView* m_pSecondView = nullptr;
    bool m_bTopographyReplaced = false;
    CArray<CCurveSpectroscopyImaging*> m_arrCurveMarks;
    int m_iCurveState = 0;
    HWND m_hCurveView = nullptr;
    bool m_bShowAllCurvesInArea = false;
    std::unique_ptr<CSpinButtonCtrl> m_pSpinners[CImageSpectroscopyImaging::SHOWN_SLOTS];
};
