#pragma once

#include <array>
#include <memory>

#include "console/GeneralScreenToolbar.h"
#include "console/MouseTool.h"
#include "console/ParentChannelsView.h"
#include "resources/Resource.h"
#include "shell/RemotelyControlledUI.h"

class CCmdUI;

// The stop and go command's texts while the scan runs and while it is paused.
inline constexpr char TEXT_STOP_SCAN[] = "&Stop Scan";
inline constexpr char TEXT_RESUME_SCAN[] = "&Resume Scan";
// The title of the general screen's frame, and its placement's key under "Window placements".
inline constexpr char GENERAL_SCREEN_TITLE[] = "Main Channel";
inline constexpr char GENERAL_SCREEN_PLACEMENT_KEY[] = "General Screen window placement";

// The main live window of the acquisition face (window 0): the image being acquired and the
// acquisition-time commands that act through it, pausing and resuming the scan and reversing its
// slow direction. The microscope object's pause flag is the state it switches. GUI thread only.
class CGeneralScreenView : public CParentChannelsView, public CRemotelyControlledUI
{
public:
    CGeneralScreenView();
    ~CGeneralScreenView() override;

    // Once: the base's layout, the frame titled GENERAL_SCREEN_TITLE, the scan not paused and
    // window 0 marked for saving (its images are always saved with the frame).
    void OnInitialUpdate() override;
    // The line drawn into the view's window (its layers, through the base).
    void OnNewLine(CDC* pDC, int iLine) override;
    BOOL IsGeneralScreen() const override { return TRUE; }
    CString GetWindowPlacementKey() const override { return GENERAL_SCREEN_PLACEMENT_KEY; }
    // While the scan is paused over a real scan the tip marker shows instead of the line arrow.
    void UpdateLayerVisibility() override;
    // The acquisition setting "Selected channel text font size".
    int GetTextFontSize() const override;
    BOOL UpdateLayers() override { return FALSE; }
    void RepaintLayers() override {}
    void RefreshItem(int /*iItem*/, bool /*bForward*/) override {}

    // The stop/go button: Go while the scan is paused, Stop otherwise.
    void OnStopGo();
    // Nothing when already paused (or, for Go, not paused).
    void Stop();
    void Go();
    // Pauses (bStop) or resumes the scan; nothing when the pause flag already has that value.
    // FALSE when the DSP thread did not take the change in its bound: pausing then leaves the
    // scan running, resuming leaves it paused, and a log line says so.
    BOOL SetStopGo(bool bStop);
    // The slow scan direction turns; the DSP thread's action is kept across the change.
    void OnReverseScanDirection();

    // "scan_pause" and "scan_resume": status 0 when run, 6 while a lithography program runs
    // (nothing is run), 3 for any other command; the text is empty.
    CRemoteControlResponse* OnRemoteCommand(CRemoteControlCommandInfo* pCommand) override;

    bool IsTipDragging() const { return m_bTipDragging; }
    // WM_TIP_MOVED (also the lithography's redraw): the tip marker goes to the microscope's
    // current point, in window 0's cell a twentieth of the cell about it each way; nothing is
    // marked while the fast scan amplitude is null.
    LRESULT OnTipMoved(WPARAM wParam, LPARAM lParam);
    BOOL GetTipRect(int iWindow, RECT* pRect) const override;
    // The tip point in window 0's cell, as last marked.
    bool IsTipMarked() const { return m_bTipMarked; }
    CPoint GetTipPoint() const { return m_ptTip; }
    // With window 0 flat and in advanced mode: the tip shows instead of the scan arrow while the
    // scan is paused with a scan of some size.
    // A point of window 0's cell as a place of the scan (nm about its centre, Y up), the inverse
    // of ScanNmToCell.
    BOOL CellToScanNm(CPoint point, double* plfX, double* plfY) const;

    // The points the curve runs visit, which the general screen shows.
    CAcquisitionPoints* GetAcquisitionPoints() const override;
    // The scan square (its size about the centre, Y up) over the window's image area; FALSE
    // without scan settings or a scan of no size.
    BOOL ScanNmToCell(int iWindow, double lfX, double lfY, POINT* pPoint) const override;
    void SetArrowRect(int iWindow, const RECT& rect) override;
    // Window 0's scan arrow as last drawn, in its cell; empty before.
    RECT GetArrowRect() const { return m_arrowRect; }
    // WM_REMOTE_EXECUTE_COMMAND: the pending remote command; 0.
    LRESULT OnRemoteExecuteCommand(WPARAM wParam, LPARAM lParam);

    // WM_GENERAL_SCREEN_LINE: the 3D picture takes line wParam.
    LRESULT OnGeneralScreenLine(WPARAM wParam, LPARAM lParam);
    // WM_REVERT_TO_2D: window 0 leaves 3D when it is in 3D.
    LRESULT OnRevertTo2D(WPARAM wParam, LPARAM lParam);
    // ID_BUTTON_GSV_3D: window 0 in 3D or back, its layers made anew and redrawn.
    void OnToggle3D();
    // ID_BUTTON_GSV_3D_SETTINGS: the 3D settings dialog (the reduced one in wizard mode) over a copy
    // of the 3D picture's image, else of window 0's first acquired image; OK gives window 0 the
    // dialog's 3D parameters and redraws it.
    void On3DSettings();
    // ID_CHANNELS_RESET_IMAGES: after the question (unless its "Do not show again" was ticked),
    // every acquired image cleared and the live windows redrawn.
    void OnResetImages();
    static constexpr const char* RESET_IMAGES_QUESTION =
        "This will delete current images. Do you want to continue?";
    // The general screen's toolbar in its frame; null when it could not be made.
    CGeneralScreenToolbar* GetToolBar() const { return m_pToolBar.get(); }
    // A right click: the context menu of window 0, unless the click gave up a tool.
    void OnContextMenu(CWnd* pWnd, CPoint point);

    // The picture's tools (GeneralScreenTools.cpp). Each command starts its tool: the mouse held
    // by the view inside window 0's image, the status bar prompting; the left button picks, the
    // right one gives up. Zoom and centre hand what was picked to the scan bar, which applies it.
    void OnChannelZoom();
    void OnChannelCenter();
    void OnChannelMeasure();
    // The scan-line tool (ID_CHANNELS_SCAN_LINE): a click picks the line under it.
    void OnChannelsScanLine();
    // The acquisition points: the layer shown or hidden, numbered or not; points added one per
    // click, as a line of N between two clicks or as an N x N grid over the scan; all removed;
    // loaded from or saved into a text file.
    void OnPointsLayerShow();
    void OnPointsLayerShowOrder();
    void OnPointsLayerAddPoint();
    void OnPointsLayerAddLine();
    void OnPointsLayerAddGrid();
    void OnPointsLayerRemovePoints();
    void OnPointsLayerLoad();
    void OnPointsLayerSave();
    // An N x N grid over a scan of that size (nm); the message that refuses it, empty when taken.
    static CString AddGrid(CAcquisitionPoints& points, int iCount, double lfSize);
    // The message that refuses adding that many points, empty when they fit.
    static CString CheckNewPoints(const CAcquisitionPoints& points, long long llCount);
    // The scan got a new size (nm): the points outside it go; a scan without a fast or slow
    // extent hides them.
    void OnScanSizeChanged(double lfSize);
    // WM_ACQUISITION_POINT_MEASURED from a curve run: the shown points mark point wParam as the
    // one being measured (-1 clears the mark); 0.
    LRESULT OnAcquisitionPointMeasured(WPARAM wParam, LPARAM lParam);

    const CMouseTool& GetTool(int iKind) const { return *m_arrTools[static_cast<std::size_t>(iKind)]; }
    // The first active tool; -1 for none.
    int GetActiveTool() const;
    bool IsScanLineToolActive() const { return GetTool(MOUSE_TOOL_SCAN_LINE).IsActive(); }
    bool IsPointsLayerShown() const;
    bool IsPointsOrderShown() const;
    // The scan line at the height of a point of the view's client: lines x (y - T) / (B - T) of
    // window 0's image, within the lines.
    int ScanLineAt(int iY) const;
    // A point of the client in nm about the scan centre, Y up.
    CRealPoint ClientToNm(POINT point) const;
    // Window 0 as drawn, then the tools over it.
    void OnDraw(CDC* pDC) override;
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    // While the scan is paused and no tool is active, the tip marker is dragged to a new place,
    // where the tip goes when the button is let go.
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    static constexpr const char* SCAN_LINE_PROMPT = "Select Point (Right Button to Cancel)";
    static constexpr const char* POINTS_LIMIT_TEXT = "Total number of points is limited to %d";
    static constexpr const char* TOO_FEW_POINTS_TEXT = "At least 2 points are needed";
    static constexpr const char* LONG_MOVE_TEXT =
        "The movement will take more than %d seconds. Do you want to continue?\n(If you choose No, you "
        "can increase the speed in the Settings dialog)";

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // A mouse tool still active holds the cursor inside this view: it goes free with the view.
    void OnDestroy();
    void OnUpdateToggle3D(CCmdUI* pCmdUI);
    void OnUpdateNotInOscilloscope(CCmdUI* pCmdUI);
    void OnUpdateReverseScanDirection(CCmdUI* pCmdUI);
    // The viewers' commands of the toolbar go to the acquisition frame, which owns the viewers.
    void OnShowChannelsViewer(UINT nID);
    void OnUpdateShowChannelsViewer(CCmdUI* pCmdUI);
    void OnUpdateZoomOrCentre(CCmdUI* pCmdUI);
    void OnUpdateMeasure(CCmdUI* pCmdUI);
    void OnUpdatePointsLayerShow(CCmdUI* pCmdUI);
    void OnUpdatePointsLayerShowOrder(CCmdUI* pCmdUI);
    void OnUpdatePointsLayerVisible(CCmdUI* pCmdUI);
    void OnUpdatePointsLayerRemovePoints(CCmdUI* pCmdUI);

private:
    DECLARE_MESSAGE_MAP()

    // Pausing grays the scan bar's error scale, resuming gives it back; then the beep.
    static void AfterStopGo(bool bStop);

    // The tool starts on window 0's image, which must be at least 2 pixels each way (else a beep
    // and FALSE): the focus, the cursor at the centre and held in the view, the prompt.
    bool StartTool(int iKind, const CString& strPrompt);
    // The tool ends: the mouse let go when no other tool holds it, the status panes 1 to 4 emptied.
    void EndTool(int iKind);
    // What a finished tool picked, carried out.
    void FinishTool(int iKind);
    void ShowPointsLayer();
    void RedrawNow();
    // The position readouts of a point of the client in the panes the active tool gives.
    void ShowPositionReadouts(int iTool, POINT point);
    // The scan-line tool's line across every window of both channels viewers (oscilloscopes
    // excepted), at that share of their height, inverted: drawn twice it is gone.
    static void DrawViewersScanLine(double lfShare);
    // While the zoom's square grows: its side along both scan axes.
    void ShowZoomSize(const CMouseTool& zoom);
    // A zoom starts: outside wizard mode and the oscilloscope, the zoom preview opens when "Auto
    // Show" is on and it is not open yet.
    void OpenZoomPreview();
    // The zoom ended: the preview shows nothing, and closes when the zoom opened it.
    void EndZoomPreview();

    // A press on the tip marker of a paused scan starts the drag; false elsewhere, and while a
    // lithography program or a manipulation runs on the board.
    bool BeginTipDrag(CPoint point);
    // The tip marker of a paused scan, no lithography moving the tip, is under the point.
    bool IsOnDraggableTip(CPoint point) const;
    // An open hand over a marker that can be dragged, the hand with the cross while it is and
    // while the scan-line tool picks a line; the window's own cursor elsewhere.
    void ShowHandCursor(CPoint point);
    void DragTipTo(CPoint point);
    void EndTipDrag(CPoint point);
    // A move to (x, y) nm at the speed (nm/s) that takes longer than ten seconds asks first, unless
    // the user ticked the box's "Do not show again"; true when the move goes ahead.
    bool IsMoveConfirmed(double lfX, double lfY, double lfSpeed);
    CPoint ClientToCell(CPoint point) const;
    void SetTipMarker(CPoint tip);

    bool m_bTipDragging = false;
    bool m_bTipMarked = false;
    bool m_bDoNotAskLongMove = false;
    bool m_bHandCursorShown = false;
    CPoint m_ptTip;
    RECT m_rcTipMarker{};
    std::array<std::unique_ptr<CMouseTool>, MOUSE_TOOL_COUNT> m_arrTools;
    std::unique_ptr<CAcquisitionPoints> m_pAcquisitionPoints;
    // Where the scan-line tool's line stands in the channels viewers; negative when not drawn.
    double m_lfViewersLine = -1.0;
    // The points of the last line accepted.
    int m_iLinePoints = 2;
    // A right click that gave up a tool opens no menu.
    bool m_bSkipContextMenu = false;
    RECT m_arrowRect{};
    bool m_bDontAskReset = false;
    // The zoom preview was opened by the zoom going on.
    bool m_bOpenedZoomPreview = false;
    std::unique_ptr<CGeneralScreenToolbar> m_pToolBar;
};
