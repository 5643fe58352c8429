#pragma once

#include "console/ParentChannelsView.h"
#include "shell/RemotelyControlledUI.h"

// Stop and go of the scan, from the acquisition's menu and the general screen.
inline constexpr UINT ID_CHANNEL_STOP_GO = 40154;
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

    // Once: the base's layout, the frame titled GENERAL_SCREEN_TITLE, the scan not paused and
    // window 0 marked for saving (its images are always saved with the frame).
    void OnInitialUpdate() override;
    // The line drawn into the view's window (its layers, through the base).
    void OnNewLine(CDC* pDC, int iLine) override;
    BOOL IsGeneralScreen() const override { return TRUE; }
    CString GetWindowPlacementKey() const override { return GENERAL_SCREEN_PLACEMENT_KEY; }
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
    // A right click: the context menu of window 0.
    void OnContextMenu(CWnd* pWnd, CPoint point);

private:
    DECLARE_MESSAGE_MAP()

    // Pausing grays the scan bar's error scale, resuming gives it back; then the beep.
    static void AfterStopGo(bool bStop);

    bool m_bTipDragging = false;
    RECT m_arrowRect{};
};
