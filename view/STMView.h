#pragma once

#include <functional>
#include <span>
#include <vector>

#include "data/CommonSTMViewInterface.h"
#include "foundation/MeasurePair.h"
#include "foundation/RealPoint.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/RestorableState.h"
#include "view/ImageView.h"
#include "view/RotateAngleMeasurer.h"

class CCmdUI;
struct MenuItemTemplate_t;
class CGraph;
class CGraphicLayer;
class CGraphicLayerProfiles;
class CGraphProcess;
class CImageSTM;
struct CImageRegion;
class CSTMDoc;
class CSTMPalette;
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
// STMViewOutput.cpp, STMViewProfiles.cpp, STMViewMouseTools.cpp and the process groups named below.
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
    static constexpr int TOOL_ROTATION_ANGLE = 1;
    static constexpr int TOOL_MESH_ORIGIN = 2;
    static constexpr int TOOL_POLYGON = 4;
    // The tool state, kept in the image (its draw state): idle; the start figure being drawn; a
    // line waited for, drawn, ended; a rectangle waited for, drawn, ended; a single point waited for.
    static constexpr int TOOL_STATE_IDLE = 0;
    static constexpr int TOOL_STATE_START = 21;
    static constexpr int TOOL_STATE_LINE_WAIT = 22;
    static constexpr int TOOL_STATE_LINE_DRAWN = 23;
    static constexpr int TOOL_STATE_LINE_ENDED = 24;
    static constexpr int TOOL_STATE_RECTANGLE_WAIT = 25;
    static constexpr int TOOL_STATE_RECTANGLE_DRAWN = 26;
    static constexpr int TOOL_STATE_RECTANGLE_ENDED = 27;
    static constexpr int TOOL_STATE_POINT_WAIT = 28;
    // What the marked regions are for.
    static constexpr int REGION_PURPOSE_NONE = 0;
    static constexpr int REGION_PURPOSE_LOCAL_PLANE = 1;
    static constexpr int REGION_PURPOSE_FIT_2ND = 2;
    static constexpr const char* STATUS_RIGHT_BUTTON_TO_END = "Right mouse button to end";
    static constexpr const char* MESSAGE_NO_CURVE = "Cannot create a new curve";
    static constexpr const char* MESSAGE_NO_PROFILES = "Impossible to create profiles";
    static constexpr const char* MESSAGE_COPY_FAILED = "Error when copying to the clipboard!";
    static constexpr const char* MESSAGE_NO_CLIPBOARD = "Error when opening clipboard!";
    // What the mouse is over on a profile besides a vertex.
    static constexpr int HIT_SEGMENT = -1;
    static constexpr int HIT_SECOND_MARKER = -2;
    static constexpr int HIT_FIRST_MARKER = -3;
    static constexpr const char* MESSAGE_NO_NEW_DOCUMENT = "The new document could not be created.";
    static constexpr const char* MESSAGE_TRY_PLANE_FIRST = "Please, try to apply a 'Plane' filter first.";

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
    // A click on the selected profile: its drag starts at the matrix point from the points.
    void StartProfileDrag(const CPoint& point, const CArray<CPoint>& points) override;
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
    int GetRegionPurpose() const { return m_iRegionPurpose; }
    // The image's tool state; idle without an image.
    int GetToolState() const;
    const CRotateAngleMeasurer& GetRotateAngleMeasurer() const { return m_rotateAngle; }

    // The image's synchronous run of a process: a result opens as a new image window with the
    // process name recorded on it, in this view's type with bSourceViewType. A failure says
    // "Cannot process the image. " and logs the process and its code; a cancel passes in silence.
    // The view that came, or null.
    CSTMView* RunImageProcess(CGraphProcess* pProcess, bool bSourceViewType, const CString& processName);
    // Plane, auto-correlation, radial average and recalibration of the image
    // (STMViewMeasureProcesses.cpp); the radial average opens as a curve window.
    void OnFilterPlane();
    void OnFilterSelfCorrelation();
    void OnFilterRadialAverage();
    // The "Recalibrate" sheet, and on OK the recalibrated copy in a new window.
    void OnFilterRecalibrateImage();
    // The chosen open images of this one's size recalibrated by the ranges given for this image,
    // each result in a new window.
    void OnFilterRecalibrateMultipleImages();
    // The "Recalibrate" sheet for the image (mode 2 for several images, else 0 for heights relative
    // to the minimum and 1 for absolute ones), and on OK the three axis records from the image's
    // old ranges, the link option and the Z mode. False when an output is missing or on Cancel.
    static bool GetRecalibrationParameters(CImageSTM* pImage, bool bSeveralImages, MeasurePair_t* pX,
                                           MeasurePair_t* pY, MeasurePair_t* pZ, bool* pbLink, int* piZMode,
                                           CWnd* pParent = nullptr);
    // The "Redimension" dialog, and the resampled image in a new window; more than 8192 rows or
    // columns are refused.
    void OnProcessFilterRedimension();
    // "FFT Measuring" on a square 2^n spectrum; on OK its k convention goes into the header.
    void OnProcessFFTMeasurement();
    // "FFT Reverse" starting from the view's image as the real part of a spectrum.
    void OnProcessFFTReverse();
    // "Equalize": on OK a copy of the equalised image, process "equalize", in a new window.
    void OnProcessFilterEqualize();

    // The layers dialog's run over the view's list (STMViewProfiles.cpp): a copy of every layer is
    // kept, and unless the dialog answers IDOK the list becomes those copies again, each profile
    // window following its restored layer. The dialog's answer; IDCANCEL, without running it,
    // when a layer cannot be copied.
    using LayersDialog_t = std::function<int(CArray<CGraphicLayer*>& layers, CSTMView* pView)>;
    int EditLayers(const LayersDialog_t& runDialog);
    // The dialogs of the layers and of the process settings (STMViewImageDialogs.cpp). The layers
    // dialog over the view's list, then the view redrawn.
    void OnDisplayLayers();
    // The correlation of the image with one chosen open image of its size, with the correlation
    // settings, which their dialog sets.
    void OnFilterCrossCorrelation();
    void OnButtonCorrelationSettings();
    // The tip dilation dialog, asked first on an image that is no topography; on OK a copy of
    // its last result in a new window.
    static constexpr const char* MESSAGE_DILATION_NOT_TOPOGRAPHY =
        "This filter should be only applied to Topography images\nContinue anyway?";
    void OnFilterDilation();
    // The Gaussian smoothing dialog on this image, or on the open images of its size the user
    // chooses; the dialog opens its results.
    void OnProcessFilterGaussianSmooth();
    // The derivative with its interval chosen; the dialog opens the result.
    void OnFilterDerivativeAdvanced();
    // The contour settings over the view's "Contours" layer: OK shows the new levels in top view,
    // Cancel puts the layer's values and the view type back.
    void OnDisplayContourPlotSettings();
    // The multiple dynamic zoom on the image and the open images of its size the user adds.
    void OnProcessMultipleDynamicZoom();
    // The lattice dialog in top view on the image (STMViewLattice.cpp): a lattice laid over it, or
    // in mesh-average mode the cells averaged; an image without lateral size is refused.
    void OnProcessLattice();
    void OnProcessMeshAverage();
    // The same on the image and the open images of its size the user chooses: the dialog shows
    // twice, and OK of the second showing makes one corrected image of each image added.
    void OnProcessMultipleLattice();
    void OnProcessMultipleMeshAverage();
    void RunLatticeOnSeveralImages(int iMode);
    // A new parameter text over the image, placed in its dialog (STMViewParameterLayers.cpp).
    void OnAddParamLayer();
    // The same text over the image and over the open images of its size the user chooses.
    void OnAddParamLayerMultiple();
    // "Info" on a copy of the image, its name editable; on OK the comments, force constant,
    // calibrations and amplitudes the dialog changed go back into the image.
    void OnDisplayInfo();
    // The scale-bar dialog over layer 1: its changes show at once, its Cancel puts the layer back.
    void OnDisplayEditScaleBar();
    // The place of the scale bar (layer 1) in fractions of the image, x from the left, y from the
    // top; (0, 0) without one. Setting it redraws the view at once.
    CRealPoint GetScaleBarPosition() const;
    void SetScaleBarPosition(const CRealPoint& position);
    // Amplitude and phase of a lock-in X and Y pair, opened on OK.
    void OnProcessDynamicXYMerge();
    // The tests an image must pass before its wavelet analysis, each failure a bit of the answer
    // (0 when all pass); with pText, the message of the last failure.
    enum SquareImageCheck_t
    {
        SQUARE_NOT_SQUARE = 1,
        SQUARE_ROWS_NOT_POWER_OF_TWO = 2,
        SQUARE_COLUMNS_NOT_POWER_OF_TWO = 4,
        SQUARE_SCALES_DIFFER = 8,
        SQUARE_X_NOT_LENGTH = 16,
        SQUARE_Y_NOT_LENGTH = 32,
    };
    int CheckSquareImageScales(CString* pText) const;
    static int CheckSquareImageScales(const CImageSTM* pImage, CString* pText);
    // The wavelet analysis: an image that fails the checks above gets the message; otherwise the
    // profile tool starts with its line marked for the wavelets. Enabled while a wavelet analysis
    // is registered.
    void OnProcessStmWavelet();
    bool IsWaveletLine() const { return m_bWaveletLine; }
    // The end of a wavelet line from p0 to p1 (matrix points): the wavelet analysis of a copy of
    // the image at the line's length in nm, with its end points; the wavelet mark is cleared.
    void RunWaveletLine(CPoint p0, CPoint p1);
    // The profile of an analysed wavelet line closes with its window.
    void CloseWaveletProfile(CGraphicLayerProfiles* pLayer);
    // Y Average: in top view, the profile of the image's rows averaged, across the window at half
    // its height, appended as the current "Profiles" layer with its curve window.
    void OnFilterYAverage();
    void OnFilterMultipleGaussianSmooth();
    // The profile being worked on (owned by the list), or null.
    CGraphicLayerProfiles* GetCurrentProfile() const { return m_pCurrentProfile; }
    void SetCurrentProfile(CGraphicLayerProfiles* pLayer) { m_pCurrentProfile = pLayer; }
    // The "Profiles" layer shown in that window; null for none.
    CGraphicLayerProfiles* FindProfileOfWindow(HWND hWnd) const;

    // The profiles (STMViewProfiles.cpp). The curve of the layer computed again along its points,
    // into its window or, with bNewWindow, into a new curve window tied to it; with bPropagate the
    // profiles linked to it in other views take its points and follow. The new window, or null.
    CWnd* UpdateProfileCurve(CGraphicLayerProfiles* pLayer, bool bPropagate, bool bNewWindow,
                             bool bCurveToolBars) override;
    // The right click that ends the line being drawn: kept (appended to the layers, selected) or,
    // with two points that are one or without "Last point with right button", abandoned with its
    // window.
    void EndProfileLine(CGraphicLayerProfiles* pLayer) override;
    // A profile read with the image or pasted gets its window as a drawn one does.
    void RestoreProfile(CGraphicLayerProfiles* pLayer) override;
    void SetDragging(bool bOn, CGraphicLayerProfiles* pLayer) override;
    // A measuring marker (which HIT_FIRST_MARKER or HIT_SECOND_MARKER) dragged to the point of the
    // line nearest to the matrix point: its share of the line's length, the first at least one
    // pixel of the window's larger side before the second, the second at most at the end; the
    // linked profiles follow and the curve window moves its cross.
    void SetProfileMarker(CGraphicLayerProfiles* pLayer, int which, POINT position) override;
    CImageSTM* GetProfileImage() const override { return GetImage(); }
    bool IsDragging() const { return m_bDragging; }
    // The profile with a window nearest to the matrix point, within a twentieth of the image's
    // smaller side, becomes the current one with the hit of that point; null for none.
    CGraphicLayerProfiles* FindNearestProfile(int column, int row);
    // The last selected profile of the list; null for none.
    CGraphicLayerProfiles* GetSelectedProfile() const;
    // Multiple Profile: the same line drawn on each chosen image of this one's size, their curve
    // windows linked so that a change of one is made in all.
    void OnProcessMultipleProfile();
    bool IsMultipleProfile() const { return m_bMultipleProfile; }
    // The commands of the profile menu, on the current profile.
    void OnProfileRemove();
    void OnProfileFlipHorizontally();
    void OnProfileFlipVertically();
    void OnProfileCopy();
    // The right-click point projected on the profile becomes a new vertex; the vertex under the
    // right click goes.
    void OnProfileAddPoint();
    void OnProfileRemovePoint();
    // The influence radius off, or on with the radius and look-for mode of the settings; each
    // look-for mode; the curve follows, the linked ones only for a new mode.
    void OnProfileDisableInfluenceRadius();
    void OnProfileEnableInfluenceRadius();
    void OnProfileLookForMaximum();
    void OnProfileLookForMinimum();
    void OnProfileLookForAverage();
    // The significant points of the influence radius shown or hidden; their positions and values
    // copied as text.
    void OnProfileShowSignificantPoints();
    void OnProfileCopyXYZ();
    // The profile curve window's distance measuring.
    void OnProfileMeasureDistance();
    // The selected profile's line colours, chosen in the colour dialog.
    void OnProfileChangeActiveColor();
    void OnProfileChangeDefaultColor();
    // "Rotate profile": from the right-click point, the mouse turns the profile about the centre
    // of its bounding box until the left button is released; Escape puts it back.
    void OnProfileRotate();
    bool IsRotatingProfile() const { return m_bRotatingProfile; }
    // Where the right click that opened the profile menu fell, in matrix points, and what of the
    // current profile was under it (a vertex index, or HIT_SEGMENT).
    CPoint GetContextPoint() const { return m_ptContext; }
    int GetHitIndex() const { return m_iHitIndex; }
    // The projection of the matrix point on the line is a point it does not have yet, which "Add
    // point" inserts.
    static bool CanAddPointAt(const CGraphicLayerProfiles& layer, const CPoint& point);
    // A profile text of the clipboard as a new profile with its window, 20 columns right and 20
    // rows down when it was copied from this view.
    void OnProfilePaste();
    // The clipboard holds a profile text.
    static bool CanPasteProfile();
    // The menu of the profile commands shown by a right click on a selected profile.
    // The menu with the influence radius on differs in its radius rows.
    static std::vector<MenuItemTemplate_t> BuildProfileMenu(bool bInfluenceRadiusOn = false);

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
    // The 3D settings dialog over the image; OK shows the image in 3D with its result.
    void OnDisplay3DSettings();
    void OnDisplayTopView();
    // "Z scale control" over the view's image; the dialog's answer is not used.
    // "Palette settings" over the view's image: on OK the image takes the edited palette.
    void OnScreenLutSetting();
    // The image takes a copy of the palette; nothing for none.
    void SetImagePalette(const CSTMPalette* pPalette);
    void OnScreenZScaleControl();
    // The chosen open images like this one share one Z colour scale.
    void OnScreenAutoZScaleControl();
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

    // The mouse tools (STMViewMouseTools.cpp), each started in top view with the cursor at the
    // image's centre and kept to the drawn image. Fit 2nd takes the rectangles marked up to a right
    // click; Rotate Angle turns the image by the angle of a line drawn in the direction the rotation
    // dialog asked; Auto Mesh Average averages the image over the lattice found around a click.
    void OnFilterFit2nd();
    void OnFilterRotateAngle();
    void OnProcessAutoMeshAverage();
    // Profile waits for a line's first point, Zoom for a rectangle's first corner; a tool still
    // running ends first. A right click leaves either.
    void OnProcessProfile();
    void OnProcessZoom();
    // Plane Local takes the rectangles marked up to a right click; Polygon Region the vertices
    // clicked up to a right click, at least three. Multiple Zoom offers the open images of this
    // image's size and zooms every chosen one into the same rectangle.
    void OnProcessPlaneLocal();
    void OnProcessPolygonRegion();
    // "Movie": a movie made of this image and the open images of its size, opened on OK.
    void OnProcessMovieFromImages();
    void OnProcessImageToLithoCurve();
    // "Align Images": open images of this image's size put in a movie, aligned, opened as images again.
    void OnImageAlignImages();
    void OnProcessMultipleZoom();
    bool IsMultipleZoom() const { return m_bMultipleZoom; }
    const std::vector<CSTMView*>& GetZoomViews() const { return m_arrZoomViews; }
    // The tool is the one running: the checked state of its command.
    bool IsProfileToolRunning() const;
    bool IsZoomToolRunning() const;
    bool IsRotateAngleToolRunning() const { return m_rotateAngle.IsWaiting(); }
    // "Reduce corners at rotation by default" of "Representation Settings".
    static bool IsReduceCornersAtRotation();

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
    // The FM-AFM inversion of the image, after a question when it was not acquired in 3D modes.
    void OnFMAFMInversion();

    // The analysis dialogs of the Process menu, each on a copy of the image (STMViewAnalysis.cpp):
    // the roughness analysis opens its histogram as a curve window on OK.
    static constexpr const char* MESSAGE_MEMORY_ERROR = "Memory Error";
    void OnProcessRoughness();
    void OnProcessThermalNoise();
    // "Scan linearization" and "Non linear calibration": the scanner's calibration from the image
    // of a grating. OpenLinearization runs the dialog in its mode (0 or 1) and opens a copy of the
    // image it corrected, with the process "NLLC"; an OK before any correction opens nothing.
    void OnProcessLinearizeParabolic();
    void OnProcessLinearizeExponential();
    void OpenLinearization(int iMode);
    // The function generator with the image as the formula's default object.
    void OnFunctionGenerator();
    // The flooding dialog on the image; what it makes leaves as new windows.
    void OnProcessFlooding();
    // The bearing plot dialog on images of at least 2 x 2 pixels; its curve opens on OK.
    static constexpr const char* MESSAGE_BEARING_MINIMUM_SIZE = "Minimun size of the image is 2x2";
    void OnStmProcessBearingPlot();
    void OnStmProcessClScanCalibration();
    // Find minima and maxima: the dialog on the image, which must be at least 2 x 2 with X and Y
    // amplitudes that are not 0.
    void OnProcessFindMinMax();
    static constexpr const char* MESSAGE_ZERO_AMPLITUDES =
        "The X and Y amplitudes of the image must not be 0";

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
    LRESULT OnDestroyClipboard(WPARAM wParam, LPARAM lParam);
    LRESULT OnProfileChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnProfileCurveClosed(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    // A running tool lets the cursor go while another window has the focus, and confines it again
    // where it was when the focus comes back.
    void OnKillFocus(CWnd* pNewWnd);
    void OnSetFocus(CWnd* pOldWnd);
    // On a profile, outside a tool: its curve window comes to the front with the cursor in its
    // plot; elsewhere the image's information.
    void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The action on every profile linked to the layer in another view, each window's propagation
    // off meanwhile; nothing unless the layer's window is linked and propagating.
    void ForEachLinkedProfile(CGraphicLayerProfiles* pLayer,
                              const std::function<void(CSTMView*, CGraphicLayerProfiles*)>& action);
    // A left click in the line state of the profile tool: a new profile, or one in every view of
    // the multiple profile. False when none could be made: the tool has ended then.
    bool BeginProfile(int column, int row);
    bool BeginMultipleProfile();
    // The multiple profile waiting for its line given up: the other chosen images leave the tool.
    void ForgetMultipleProfile();
    // The left button on the current profile: an unselected one comes to the front with its curve
    // window, a selected one's vertex or marker keeps the cursor in the drawn image; then its select
    // step.
    void PressOnProfile(const CPoint& point);
    // The cursor over the image says what a press on the current profile would take.
    void ShowProfileCursor();
    // A move of the mouse to the matrix point while the current profile is dragged.
    // With bShift an end vertex keeps in line with its neighbour, horizontally or vertically.
    void DragProfile(const CPoint& point, bool bShift = false);
    // The profile's window closes and, reporting it, takes the profile away.
    void RemoveProfile(CGraphicLayerProfiles* pLayer);
    // The profile taken back from its window and deleted, when it is not in the list yet.
    void AbandonProfile(CGraphicLayerProfiles* pLayer);
    // The profile windows of the view's layers close and forget their layers.
    void CloseProfileWindows();
    void UnselectProfiles();
    // In 3D a scene that draws the profiles is rebuilt.
    void RedrawProfilesIn3D();
    // The part of the top view where the profile was drawn and where it now lies is painted
    // again; the whole view while a tool or an inverted figure is shown, or in 3D.
    void InvalidateProfile(const CGraphicLayerProfiles* pLayer);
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

    // The mouse tools' machine (STMViewMouseTools.cpp).
    enum class ToolFigure_e
    {
        NONE,
        CROSSHAIR,
        LINE,
        RECTANGLE
    };
    // A figure drawn inverted over the picture: drawn again, it is gone.
    void DrawFigureInverted(ToolFigure_e figure, const CPoint& start, const CPoint& end);
    void TrackLinePoint(CGraphicLayerProfiles* pLayer, int x, int y) override;
    void AddLinePoint(CGraphicLayerProfiles* pLayer, int x, int y) override;
    // A view in 3D shows the top view, and its image's header says "2d" from then on.
    void SwitchToTopView();
    // The image in top view for the lattice dialog; null, after the message, without lateral size.
    CImageSTM* GetImageForLattice();
    // Tool state 21 with its start figure, then the waiting state.
    void StartTool(int iWaitingState);
    // Ends the tool that runs, whichever it is, and forgets its kind, regions and measurer.
    void EndRunningTool();
    void SetToolState(int iState);
    // The rubber band of the image's tool state over what a repaint left, with its readouts.
    // A follower (a view of the multiple zoom) draws the leader's figure mapped onto its image,
    // without moving the cursor or writing readouts.
    void DrawToolFigure(bool bFollower = false);
    // The chosen views of the multiple zoom that are still open, this one left out.
    std::vector<CSTMView*> GetLiveZoomFollowers() const;
    // Whether a view chosen for a tool of several images still shows an open image of this view's
    // kind: the user may close it while the tool waits.
    bool IsOpenImageView(const CSTMView* pView) const;
    void ForgetMultipleZoom();
    // The zoom of the rectangle between the anchor and the second corner, in a new window.
    void MakeZoomResult();
    void EndRegionTool();
    void MakePolygonResult();
    // The figure on the screen drawn again, which takes it away.
    void EraseToolFigure();
    // The tool ends: the state passes through the erasing one to idle and the cursor is free.
    void EndTool(int iErasingState);
    void ReleaseToolClip();
    // A client point kept to the drawn image while a tool confines the cursor.
    CPoint KeepToImage(CPoint point) const;
    // The drawn position of the matrix point under a client point, and the point itself.
    CPoint SnapToMatrix(const CPoint& point, int* pColumn, int* pRow) const;
    void ShowToolReadouts(int column, int row);
    void SetStatusPane(int nPane, const CString& text) const;
    // "Ready" and the readouts emptied.
    void ShowReady() const;
    void EndRegionRectangle();
    // The marked rectangles in matrix pixels, ascending: rows as converted, data columns.
    CArray<CImageRegion> GetMarkedRegionsInMatrix() const;
    // The result of the region tool in a new window, its process name recorded; the message
    // when it could not be made.
    void OpenRegionResult(CGraph* pResult, const char* pszProcess);
    void RunMeshAverageAt(const CPoint& point);
    // The look-for mode of the current profile, when it changes, with its curve and the linked ones.
    void SetProfileLookFor(int iLookFor);
    // One step of a profile rotation to the matrix point; the end of it, kept or undone.
    void RotateProfileTo(const CPoint& point);
    void EndProfileRotation(bool bKeep);
    // The turn refused at the matrix point: crosses at the cursor, the centre and the context
    // point with the lines between them, drawn inverted over the last such figure.
    void DrawRotationFigure(const CPoint& cursor);
    void CompleteRotation();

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
    // The profile tool's line is for the wavelet analysis.
    bool m_bWaveletLine = false;
    int m_iRegionPurpose = REGION_PURPOSE_NONE;
    CRotateAngleMeasurer m_rotateAngle;
    // The figure the tools have drawn in XOR on the screen, which drawing again takes away.
    ToolFigure_e m_eShownFigure = ToolFigure_e::NONE;
    CPoint m_ptFigureStart;
    CPoint m_ptFigureEnd;
    bool m_bToolClipsCursor = false;
    CRestorableState m_clipKeeper;
    bool m_bDragging = false;
    bool m_bMultipleProfile = false;
    std::vector<CSTMView*> m_arrProfileViews;
    // The right click that ended a region tool shows no context menu.
    bool m_bSuppressContextMenu = false;
    bool m_bMultipleZoom = false;
    std::vector<CSTMView*> m_arrZoomViews;
    CArray<CWnd*> m_arrLinkedWindows;
    CGraphicLayerProfiles* m_pCurrentProfile = nullptr;
    // The view put data on the clipboard and owns it.
    bool m_bClipboardOwner = false;
    POINT m_ptDragStart = {0, 0};
    CPoint m_ptContext = {0, 0};
    bool m_bRotatingProfile = false;
    // The first rotation step still has to take the centre.
    bool m_bRotationPending = false;
    CPoint m_ptRotationCentre = {0, 0};
    bool m_bRotationFigureShown = false;
    bool m_bProfileCursorShown = false;
    CPoint m_ptRotationFigure[3];
};
