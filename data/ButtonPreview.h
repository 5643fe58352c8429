#pragma once

#include <atomic>

#include "controls/ButtonPreviewShape.h"
#include "curves/ImageDrawingSettings.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;
class CGraph;
class CImageMovie;
class CToolTipInterface;

// Any thread to a preview button: new drawing resources, and with a wParam other than 1 a drawing
// at once (1 only prepares them); lParam 0.
inline constexpr UINT WM_PREVIEW_REFRESH = WM_APP + 0xB8;
// A preview button to its parent each time its playback shows the next frame of a movie;
// wParam and lParam 0.
inline constexpr UINT WM_PREVIEW_NEXT_FRAME = WM_APP + 0xF4;

// The owner-drawn button that shows a small picture of one graph in nearly every processing,
// preview and settings dialog: an image (as its top view, optionally with scales and axis texts,
// or as its 3D view), a curve, an iso-surface, each through the graph's own drawing; without a
// graph a bitmap. Curves offer a drawing-settings menu on the right mouse button. A movie shows its
// current frame; while its continuous playback is on, the button steps it to the next enabled
// frame at every tick of a timer of the movie's delay and tells its parent.
//
// All preview buttons of the process share one recursive lock, so that another thread may exchange
// a button's graph (SetGraph) while the window thread draws. Everything else runs on the button's
// window thread. The button owns neither its graph nor its bitmap.
class CButtonPreview : public CButtonPreviewShape
{
public:
    // The image's view mode while it shows in 3D.
    static constexpr int MODE_3D = 2;
    // How long a paint waits for the lock before it is skipped.
    static constexpr DWORD PAINT_LOCK_TIMEOUT_MS = 1000;
    static constexpr const char* SETTINGS_MENU_TIP =
        "Press Shift + Right Mouse Button to display the drawing settings menu";
    static constexpr int SETTINGS_MENU_TIP_MS = 5000;
    // The playback timer of a movie that names none of its own.
    static constexpr UINT_PTR MOVIE_TIMER_ID = 0xAA13;

    // The graph is taken as SetGraph takes it.
    explicit CButtonPreview(CGraph* pGraph = nullptr);
    ~CButtonPreview() override;
    CButtonPreview(const CButtonPreview&) = delete;
    CButtonPreview& operator=(const CButtonPreview&) = delete;

    // Any thread: replaces the graph under the lock, without a redraw. A curve's drawing settings
    // become those of curves in dialogs; an image sets the 3D mode from its view type. FALSE, with
    // a log line and the graph unchanged, when the lock could not be had in time.
    BOOL SetGraph(CGraph* pGraph);
    CGraph* GetGraph() const { return m_pGraph; }
    // Takes the graph out under the lock and deletes it; FALSE, with a log line and the graph kept,
    // when the lock could not be had in time.
    BOOL DeleteGraph();

    // The tooltip and the drawing resources, once the window exists and after the graph changed.
    void InitPreview();
    // New drawing resources; the wait cursor shows while an image rebuilds its bitmap.
    virtual void Refresh(BOOL bWaitCursor, BOOL bDrawNow);
    // Draws the preview on a DC of the window (the item's hwndItem is what is used of the item). A
    // paint that cannot take the lock within PAINT_LOCK_TIMEOUT_MS is skipped with a log line.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // An image's preview into any DC at the origin; nothing for a size of zero width or height.
    // With scales the size is first rounded down to multiples of 4, in the caller's SIZE too.
    void DrawImagePreview(CDC* pDC, SIZE* pSize, POINT* pOrigin, BOOL bWaitCursor);

    // A curve's own drawing settings, otherwise the button's image drawing settings.
    CDrawingSettings* GetDrawingSettings();
    // The plot margins of a window size in pixels, and the parts of them that the scales' values
    // take: a curve's, an image's with scales shown; 0 otherwise.
    int GetLeftMargin(int iWidth, int iHeight);
    int GetRightMargin(int iWidth, int iHeight);
    int GetTopMargin(int iWidth, int iHeight);
    int GetBottomMargin(int iWidth, int iHeight);
    int GetLeftLabelExtent(int iWidth, int iHeight);
    int GetRightLabelExtent(int iWidth, int iHeight);
    int GetTopLabelExtent(int iWidth, int iHeight);
    int GetBottomLabelExtent(int iWidth, int iHeight);

    // Image pixels and button pixels, the button taken as square. Columns count from the right
    // edge and rows from the bottom. The pixel is clamped into the matrix, and so is the pixel a
    // point gives; the output stays as it was without a graph or for an empty matrix, and
    // ClientToMatrix leaves it for anything but an image.
    void MatrixToClient(POINT* pOut, int column, int row);
    void ClientToMatrix(int x, int y, POINT* pOut);

    // The modal sheet "Drawing Settings" of the curve or the image (through the curve windows'
    // dialogs); TRUE.
    BOOL ShowDrawingSettingsSheet(CWnd* pParent, BOOL bColourPage, BOOL bScalePage);
    // The image preview at the button's size onto the clipboard as a recording; a clipboard that
    // cannot be opened gets "Error when opening clipboard!" and is left as it was.
    void CopyToClipboard();
    // The texts of the Z values at both ends of an image's colour scale ("%.2lf %s").
    void UpdateZLimitTexts();
    CString GetZMaxText() const { return m_strZMaxText; }
    CString GetZMinText() const { return m_strZMinText; }
    // Keeps the current global curve-preview mode as the previous one, then sets the new one.
    static void SetCurveSettingsMode(int iMode);
    void SetShowAverageCurve(bool bShow) { m_bShowAverageCurve = bShow; }
    // An image preview in 2D (0) or 3D (MODE_3D) whatever the image's own view type; SetGraph
    // sets it from the image again.
    void SetPreviewMode(int iMode) { m_iMode = iMode; }
    int GetPreviewMode() const { return m_iMode; }
    bool GetShowAverageCurve() const { return m_bShowAverageCurve; }
    // Confines the cursor to the button's window rectangle and gives it the focus.
    void ClipCursorToButton();

    // The lock of all preview buttons, recursive for its owner; any thread. FALSE when it could not
    // be had within the time.
    static BOOL LockPreviews(DWORD dwMilliseconds);
    static void UnlockPreviews();
    // For tests: the bound of the lock's waits (paints and graph changes alike); 0 restores them.
    static void SetLockTimeoutForTests(DWORD dwMilliseconds);

    // The owner's settings, which the button only reads.
    HBITMAP m_hBitmap = nullptr;
    CString m_strOverlayText;
    bool m_bShowAxes = false;
    bool m_bSettingsMenuEnabled = true;
    // Cleared by the tool buttons while a right click belongs to a tool.
    bool m_bContextMenuAllowed = true;

protected:
    // TRUE when the paint may go on: the lock is the caller's then, to be given back.
    BOOL LockForPaint(const char* pszCaller);
    // The image preview's 3D mode, read under the lock.
    bool IsMode3D() const { return m_iMode == MODE_3D; }

    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnParentInitialized(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshChildren(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewRefresh(WPARAM wParam, LPARAM lParam);
    void OnUseDefaultDrawingSettings();
    void OnCustomDrawingSettings();

    DECLARE_MESSAGE_MAP()

    HDRAWDIB m_hDrawDib = nullptr;
    BOOL m_bNeedsInit = TRUE;

private:
    // What the constructor and SetGraph do to a new graph.
    void AdoptGraph(CGraph* pGraph);
    // Starts the playback timer of a movie that plays, once; the window thread.
    void StartMovieTimer(const CImageMovie& movie);
    // The settings whose margins the preview has; null when it has none.
    CDrawingSettings* GetMarginSettings();
    // Rows and columns of an image (or, with bAcquired, also of an acquired image); false for any
    // other graph or an empty matrix.
    bool GetMatrixSize(bool bAcquired, int* pRows, int* pColumns) const;

    // Not owned: the dialog's tooltips, known from WM_PARENT_INITIALIZED.
    CToolTipInterface* m_pToolTipInterface = nullptr;
    std::atomic<CGraph*> m_pGraph;
    CImageDrawingSettings m_imageDrawingSettings;
    bool m_bWaitCursor = false;
    CString m_strZMaxText;
    CString m_strZMinText;
    int m_iMode = 0;
    bool m_bShowAverageCurve = false;
    // The running playback timer of a movie shown, 0 when none runs.
    UINT_PTR m_uMovieTimer = 0;
};
