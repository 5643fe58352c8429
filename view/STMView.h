#pragma once

#include <span>
#include <vector>

#include "data/CommonSTMViewInterface.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "view/ImageView.h"

class CCmdUI;
struct MenuItemTemplate_t;
class CGraph;
class CGraphProcess;
class CImageSTM;
class CSTMDoc;
class CSTMView;
struct HENHMETAFILE__;
struct CPrintInfo;

// One command of the image view's menus. A row without a handler belongs to a dialog or process
// still to come: it shows disabled. Without a rule a row with a handler is always enabled.
struct STMViewCommand_t
{
    UINT nID;
    // The menu path, "&Process/&Filter/D&uplicate".
    const char* pszMenu;
    void (CSTMView::*pHandler)();
    bool (*pEnabled)(const CSTMView& view);
    bool (*pChecked)(const CSTMView& view);
};

// The window of an image document: the image drawn through its layer list, in top view or in 3D,
// fitted into the window; its display commands and its Process menu, whose results open as new
// image windows and never change the image shown. Windows that follow the view (movie views)
// register with it and hear when it closes. The mouse tools keep their state in the image; the
// view keeps the tool kind and the regions marked. Files: STMView.cpp, STMViewCommands.cpp,
// STMViewOutput.cpp.
class CSTMView : public CImageView, public CCommonSTMViewInterface
{
    DECLARE_DYNCREATE(CSTMView)

public:
    // The most regions a tool marks at once.
    static constexpr int MAX_MARKED_REGIONS = 20;
    static constexpr COLORREF MARKED_REGION_COLOR = RGB(0, 255, 0);
    // Tool kinds.
    static constexpr int TOOL_RIGHT_BUTTON = -2;
    static constexpr int TOOL_NONE = -1;
    static constexpr int TOOL_PROFILE = 0;

    CSTMView();
    ~CSTMView() override;

    CSTMDoc* GetSTMDocument() const;
    // The document's graph, whatever its kind.
    CGraph* GetGraph() const;
    // The document's graph when it is a main image; null otherwise.
    CImageSTM* GetImage() const;

    int GetViewType() const override { return m_iViewType; }
    // The image follows; with bWriteToHeader its header keeps "View type" "3d" or "2d".
    void SetViewType(int iViewType, bool bWriteToHeader) override;
    bool IsFirstDraw() const { return m_bFirstDraw; }
    // The next drawing sets up the image's colour scale and layer links again (a new image).
    void RequestFirstDraw() { m_bFirstDraw = true; }

    void OnDraw(CDC* pDC) override;
    // DrawLayers over the rectangle.
    virtual void DrawView(CDC* pDC, const RECT& rect);
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void SetProfileCursor(int column, int row) override;
    void SetProfilePoints(const CArray<CPoint>& points) override;
    POINT GetProfileCursor() const { return m_ptDragStart; }

    // The edited information of a copy of the image goes back into it: comments, force constant,
    // X and Z calibrations and the three amplitudes, each only when it differs, the amplitudes in
    // the image's own units. Each change marks the document modified; true when any was made.
    bool ApplyInformation(const CImageSTM& edited);
    // The windows that follow the view.
    const CArray<CWnd*>& GetLinkedWindows() const { return m_arrLinkedWindows; }
    // Client rectangles framed in green over the image; false when MAX_MARKED_REGIONS are marked.
    bool AddMarkedRegion(const RECT& region);
    void ClearMarkedRegions() { m_iMarkedRegions = 0; }
    int GetMarkedRegionCount() const { return m_iMarkedRegions; }
    int GetToolKind() const { return m_iToolKind; }

    // The image's synchronous run of a process: a result opens as a new image window, in this
    // view's type with bSourceViewType. A failure says "Cannot process the image. " and logs the
    // process and its code; a cancel passes in silence. The view that came, or null.
    CSTMView* RunImageProcess(CGraphProcess* pProcess, bool bSourceViewType);
    // Plane, auto-correlation, radial average and recalibration of the image
    // (STMViewMeasureProcesses.cpp); the radial average opens as a curve window.
    void OnFilterPlane();
    void OnFilterSelfCorrelation();
    void OnFilterRadialAverage();
    // The "Recalibrate" sheet, and on OK the recalibrated copy in a new window.
    void OnFilterRecalibrateImage();
    // The "Redimension" dialog, and the resampled image in a new window; more than 8192 rows or
    // columns are refused.
    void OnProcessFilterRedimension();

    // Every command of the view's menus, in menu order.
    static std::span<const STMViewCommand_t> GetCommands();
    static const STMViewCommand_t* FindCommand(UINT nID);
    // Every command into the menu by its path, the popups made where the menu has none yet.
    static void AddCommandsToMenu(std::vector<MenuItemTemplate_t>& menu);
    // Measure FFT: a square FFT image of 2^n columns.
    static bool CanMeasureFFT(const CImageSTM* pImage);
    // The non-linear calibration: a centre map, or a Z amplitude in volts or in a length.
    static bool CanLinearizeExponential(CImageSTM* pImage);
    // The FM-AFM inversion: Y in volts or a length, Z in volts or a frequency.
    static bool CanInvertFMAFM(const CGraph* pGraph);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void OnDisplay3D();
    void OnDisplayTopView();
    void OnDisplayScaleBar();
    void OnDisplayContourPlot();
    void OnWindowRealSize();
    void OnWindowCascade();
    void OnFilterDuplicate();
    // The flatten sheet on this image or on several chosen ones, and Fit 2nd of the whole image
    // (STMViewFlatten.cpp).
    void OnFilterFlatten();
    void OnFilterMultipleFlatten();
    void OnFilterFit2ndGlobal();

    // The transforms and the merge dialogs (STMViewTransforms.cpp).
    void OnFilterCosine();
    void OnFilterDerivative();
    void OnFilterSmooth();
    void OnFilterHorizontalMirror();
    void OnFilterVerticalMirror();
    void OnFilterReverse();
    void OnProcessImageToCurve();
    void OnFilterMerge();
    void OnFilterMergeXYZ();
    // The result of a transform in a new image window, with this view's type when asked; nothing
    // for a null result.
    void OpenTransformedImage(CImageSTM* pResult, bool bSourceViewType);

    // The rotations and the filter dialogs of the Process menu (STMViewFilters.cpp).
    void OnFilterRotate90();
    void OnFilterRotate180();
    void OnFilterRotateMinus90();
    void OnProcessFilterMatrix();
    // "Remove Lines" on this image; the multiple one lets the user choose the images of its size
    // first and opens the repair of each.
    void OnStmProcessRemoveLines();
    void OnProcessMultipleRemoveLines();
    void OnFilterPopcorn();
    void OnFilterSpotCleaner();

    // The 2D FFT filter, printing, clipboard and Save As (STMViewOutput.cpp).
    static constexpr const char* METAFILE_DESCRIPTION = "ZOLT";
    static constexpr const char* METAFILE_WITH_SCALE_DESCRIPTION = "ZOLT Image with scale";
    void OnFilter2dFFT();
    void OnFilePrintCommand();
    void OnFilePrintPreviewCommand();
    void OnFilePageSetup();
    void OnEditCopy();
    void OnEditCopyEnhancedMetafile();
    void OnEditCopyWithScale();
    void OnEditCopyDataMatrix();
    // What Save As writes for the dialog's choice (filter 1 to 8, export size, JPEG quality):
    // FALSE after "Cannot save " and the path. Only native saves rename the document and clear
    // its modified flag.
    BOOL SaveImageAs(CString path, int iFilter, int width, int height, int quality);
    // Save As: the save dialog in the last Save As folder with the export size and proportion of
    // the view, then SaveImageAs for the choice; a name without extension gets the filter's.
    void OnFileSaveAs();
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Hundredths of a millimetre: left, top, right, bottom.
    RECT m_rectMargins = {2000, 2000, 2000, 2000};

protected:
    void DrawToolOverlays(CDC* pDC) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnApplyPalette(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkView(WPARAM wParam, LPARAM lParam);
    LRESULT OnUnlinkView(WPARAM wParam, LPARAM lParam);
    LRESULT OnApplyZScale(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Invalidate with erase, then update.
    void Repaint();
    void RedrawNow();
    // The layer of that name while it is active.
    bool IsLayerActive(const char* pszName) const;
    void UpdateCommand(const STMViewCommand_t& command, CCmdUI* pCmdUI) const;
    // The view drawn into a recording; null when none can be made.
    HENHMETAFILE__* RecordView(const char* pszDescription);
    // The graph and the view's bitmap as CF_DIB on the clipboard, which stays open; FALSE (the
    // clipboard closed) after "Error when opening clipboard!" or without a bitmap.
    BOOL CopyViewAsBitmap();
    void CopyToClipboard(bool bEnhanced);
    // The drawn size of the top view, or the client size in 3D.
    SIZE GetCopySize() const;

    bool m_bRubberBandShown = true;
    bool m_bFirstDraw = true;
    int m_iViewType = 0;
    bool m_bPrinting = false;
    bool m_bPrintPreview = false;
    int m_arrRegionTop[MAX_MARKED_REGIONS] = {};
    int m_arrRegionBottom[MAX_MARKED_REGIONS] = {};
    int m_arrRegionLeft[MAX_MARKED_REGIONS] = {};
    int m_arrRegionRight[MAX_MARKED_REGIONS] = {};
    int m_iMarkedRegions = 0;
    int m_iToolKind = TOOL_NONE;
    CArray<CWnd*> m_arrLinkedWindows;
    POINT m_ptDragStart = {0, 0};
};
