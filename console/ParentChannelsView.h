#pragma once

#include <memory>
#include <vector>

#include "acquisition/LiveWindow.h"
#include "console/LayeredInterface.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "resources/Resource.h"
#include "shell/ToolTipInterface.h"
#include "shell/ZoltView.h"

class CAcquisitionPoints;
class CChannelInput;
class CColorButton;
class CImageSTMAcquired;
class CDC;
class CFont;
class CMenu;
class CNumericColorEdit;
class CScrollBar;
class CViewerSettings;

// One channel and unit item of a window's context menu, for the time of the menu.
struct ChannelAndUnitSel_t
{
    CChannelInput* pChannel = nullptr;
    CString strUnit;
    UINT nID = 0;
    int iTrace = 0;
};

struct ChannelCellRects_t
{
    RECT button;
    RECT scrollBar;
    RECT edit;
    RECT title;
};

// The base of the three live channel viewers (the general screen and the two extra viewers): a
// grid of square windows, one per view of the viewer's layout, each drawn as a stack of layers
// over the acquired images, and what the acquisition frame asks of each one while a scan runs.
// The layouts reach it as their live window. GUI thread only.
class CParentChannelsView : public CZoltView,
                            public CToolTipInterface,
                            public CLayeredInterface,
                            public CLiveWindow
{
public:
    // The least width of a window, in pixels.
    static constexpr int MIN_WINDOW_WIDTH = 140;
    // The smallest range a step down leaves, and the smallest automatic range taken.
    static constexpr double MIN_STEPPED_RANGE = 0.001;
    static constexpr double MIN_AUTO_RANGE = 0.0001;
    // The oscilloscope's divisions on each axis.
    static constexpr int DIVISION_COUNT = 6;
    // The text size of a view without acquisition settings.
    static constexpr int DEFAULT_TEXT_FONT_SIZE = 10;
    // The tooltip tools of the title bands: this id plus the window.
    static constexpr UINT TITLE_TOOL_ID = 0xE800;

    CParentChannelsView();
    ~CParentChannelsView() override;

    // The viewer (0 general screen, 1 and 2 the channels viewers): its pictures, the controls of
    // its windows (not made yet) and a fresh state; the acquisition frame knows it as its viewer of
    // that index until it goes.
    void Initialize(int iViewerIndex);
    int GetViewerIndex() const { return m_iViewerIndex; }
    // The windows the layout may hold: 16 on the channels viewers, 1 on the general screen.
    int GetWindowCapacity() const;

    // Every window's range edit, scroll bar and auto-scale button, made small at the origin (the
    // frames place them), under the ids given (GetWindowCapacity of each). FALSE when one could
    // not be made.
    BOOL CreateControls(const UINT* pEditIds, const UINT* pScrollBarIds, const UINT* pButtonIds);
    // 4 decimals, the unit as the edit's value name, the value, steps of 10, 1 and 0.1 percent
    // (plain, Shift, Ctrl).
    void SetupRangeEdit(CNumericColorEdit* pEdit, const CString& strUnit, double lfValue);
    // The windows of the controls go; the capacity.
    int DestroyControls();
    // Null outside the windows.
    CNumericColorEdit* GetRangeEdit(int iWindow) const;
    CScrollBar* GetScrollBar(int iWindow) const;
    CColorButton* GetAutoScaleButton(int iWindow) const;
    void ShowWindowControls(int iWindow, int nCmdShow);
    // Empty outside the windows.
    ChannelCellRects_t GetCellRects(int iWindow) const;

    // Records the scan direction and the last line, then draws the new line of the viewer's
    // channels into the device context of its own window.
    virtual void OnNewLine(CDC* pDC, int iLine) = 0;
    // Recomputes the layers; TRUE when one changed (the viewer has then redrawn itself).
    virtual BOOL UpdateLayers() = 0;
    // Paints the layers into the viewer's own device context.
    virtual void RepaintLayers() = 0;
    // Refreshes item iItem of the viewer's layout for one scan direction, the viewer settings bar
    // with it.
    virtual void RefreshItem(int iItem, bool bForward) = 0;

    // Slots of the derived views, with the base's answers.
    // The frame's key under "Window placements"; none in the base.
    virtual CString GetWindowPlacementKey() const { return CString(); }
    // Which of the views' layers show in the present state (the scan-line arrows, the tip); the
    // base leaves them as they were made.
    virtual void UpdateLayerVisibility() {}
    virtual void GetGridPosition(int /*iWindow*/, int* piColumn, int* piRow) const { *piColumn = *piRow = 0; }
    virtual void GetGridSize(int* piColumns, int* piRows) const { *piColumns = *piRows = 1; }
    // The views of the viewer's layout; 0 without one.
    virtual int GetWindowCount() const;
    // The text size the layout scales with the client's width: the font of the titles and margins.
    virtual int GetTextFontSize() const { return DEFAULT_TEXT_FONT_SIZE; }
    virtual int GetMinimumFontSize() const { return 1; }
    virtual BOOL IsGeneralScreen() const { return FALSE; }
    // The line of the scan that has just come: the direction sign follows it and every window's
    // layers draw it (while the layout is visible).
    virtual void OnLineAcquired(CDC* pDC, int iLine);

    // The sign of the slow scan after line iLine of n, the last line drawn being iLast: -1 while the
    // lines grow, +1 while they fall; a line repeated turns it.
    static int NextDirectionSign(int iSign, int iLast, int iLine, int n);
    int GetDirectionSign() const { return m_iDirectionSign; }
    int GetLastLineDrawn() const { return m_iLastLine; }
    // The line as a fraction of the scan's lines, and back.
    void SetCurrentLine(int iLine);
    int GetCurrentLine() const;
    // The lines of the scan the board holds; 128 without a board.
    static int GetPointCount();

    // Font size (points), margin and the windows' rectangles for a client of W x H pixels at the
    // vertical resolution given: square cells of the client's width over the columns, the last
    // column and row reaching the client's edges.
    void ComputeLayout(int iWidth, int iHeight, int iPixelsPerInchY);
    int GetFontSize() const { return m_iFontSize; }
    int GetMargin() const { return m_iMargin; }
    // Empty outside the windows.
    RECT GetLayerRect(int iWindow) const;
    RECT GetImageRect(int iWindow) const;
    // The settings of the window's view in the viewer's layout; null without them.
    CViewerSettings* GetWindowSettings(int iWindow) const;
    // Window 0 is drawn in 3D; the DSP thread asks it after each line.
    bool IsFirstViewIn3D() const;
    // The least width of the frame that holds the layout: 140 pixels per column.
    int GetMinimumFrameWidth() const;

    // The title bands: titles in their colours, the controls moved there and shown; in the wizard
    // window 0's controls are hidden and nothing is drawn. Controls of windows beyond the layout
    // are hidden.
    void PaintFrames(CDC* pDC);
    void RepaintFramesNow();
    // Once initialised: the layout, the frames and the tooltips anew and a full redraw; with the
    // flag every picture is made anew at its size.
    void Relayout(bool bRebuildImages);
    // The frame takes the layout's shape: the ratio rows / columns, 140 pixels per column at
    // least, and the cell width of the viewer configuration's width key (at least 140); a layout
    // not visible hides the frame.
    void FitFrameToLayout();
    // A tip on every title band (its text asked when shown) and "Auto Scale" on every button.
    void RegisterToolTips();
    // For each shown slot its channel, unit, direction letters and filter, one line each, with
    // "1st channel: " and "2nd channel: " when both are shown; empty in the wizard.
    CString GetToolTipText(int iWindow) const;

    // Slot iTrace's range fitted to the line (the given DAC samples, else the image's row of the
    // current line) at two significant digits; nothing for a slot not shown, without an enabled
    // channel, outside the fast mode's channels, or below MIN_AUTO_RANGE. Slot 0's edit shows it.
    virtual void AutoScale(int iWindow, int iTrace, const short* psSamples);
    void AutoScaleWindow(int iWindow, const short* psSamples, bool bRefreshBar);
    // The auto-scale button: both slots fitted and the view redrawn at once.
    void UpdateChannelsAndRedraw(int iWindow, const short* psSamples);
    // A click on the auto-scale button of identifier nID, whichever window it belongs to.
    void OnAutoScaleButton(UINT nID);
    void UpdateAllWindowImages();
    virtual void UpdateWindowImage(int /*iWindow*/) {}

    // The window's transparent veil is on exactly while the window is not shown in the fast mode;
    // TRUE when that changed it.
    BOOL SyncTransparentColorLayer(int iWindow, bool bRedraw);
    void SyncAllTransparentColorLayers(bool bRedraw);

    // Sources of the general screen's layers; none in the base.
    virtual CAcquisitionPoints* GetAcquisitionPoints() const { return nullptr; }
    // A point in scan nanometres about the centre, in the window's cell; FALSE when it cannot be
    // placed.
    virtual BOOL ScanNmToCell(int /*iWindow*/, double /*lfX*/, double /*lfY*/, POINT* /*pPoint*/) const
    {
        return FALSE;
    }
    // The tip's rectangle in the window's cell; FALSE when the view keeps none.
    virtual BOOL GetTipRect(int /*iWindow*/, RECT* /*pRect*/) const { return FALSE; }
    // The scan arrow's bounding box in the window's cell, as it was just drawn; kept by the general
    // screen.
    virtual void SetArrowRect(int /*iWindow*/, const RECT& /*rect*/) {}

    // The context menu of a window (ParentChannelsViewContextMenu.cpp): its items added at run
    // time take ids from this one up, the channel items first, then the layout files.
    static constexpr UINT FIRST_CONTEXT_ITEM_ID = 843;
    // The menu of the window built, tracked at the cursor and its choice carried out.
    void ShowContextMenu(int iWindow);
    // The command chosen for the window: the channel items and layout files the menu listed; the
    // window's own commands go to this view's message map. Nothing for command 0.
    void ExecuteContextCommand(int iWindow, UINT nCommand, const std::vector<ChannelAndUnitSel_t>& arrItems,
                               const std::vector<CString>& arrFiles);
    // A copy of the first trace's forward image (else its backward one) with the acquisition header,
    // titled "<base name> - <channel>"; null without a trace, channel or image rows.
    static std::unique_ptr<CImageSTMAcquired> MakeAcquiredCopy(const CViewerSettings& settings);
    // The copy as a native image on the clipboard; FALSE, said so, when the clipboard did not
    // open, and FALSE when there is no image to copy.
    BOOL CopyImageToClipboard(const CViewerSettings& settings);
    // The window the last context menu was opened on: its own commands act on it.
    int GetContextWindow() const { return m_iContextWindow; }
    // ID_CHANNELS_OSCI, ID_CHANNELS_SAVE and the directions of either trace, on the context window.
    void OnChannelsOsci();
    void OnChannelsSave();
    // The viewer layouts saved into, or taken from, a ".view" file of the user's choice
    // (ParentChannelsViewConfiguration.cpp); every live window does it for all three.
    void OnSaveConfiguration();
    void OnLoadConfiguration();
    void OnChannelsDirection(UINT nID);

    // Colours of the windows (COLORREF).
    static COLORREF GetBackgroundColor() { return RGB(255, 255, 255); }
    // Black unless the window is saved; then orange while the images go to disk, else red.
    static COLORREF GetTitleColor(bool bSave, bool bSaving);
    static COLORREF GetArrowColor(bool bSignPlus, bool bFlag);
    // For the present direction sign and the scan settings' arrow flag.
    COLORREF GetCurrentArrowColor() const;
    static COLORREF GetCursorColor() { return RGB(0x28, 0xFC, 0x50); }

    // The window's layers draw the line into its cell.
    void DrawWindowLayers(int iWindow, CDC* pDC, int iLine);
    void DrawAllLayers(CDC* pDC, int iLine);

    // CLayeredInterface.
    POINT GetImageOrigin(int iWindow) const override;
    void CreateLayeredImages() override;
    // By the window's mode: oscilloscope, 3D, or the 2D image with what draws over it.
    void CreateLayers(int iWindow) override;
    // 2 in oscilloscope mode, in 3D or in the wizard; 3 on the channels viewers, 7 on the general
    // screen; 0 without a layout.
    int GetMaxLayerCount(int iWindow) const override;
    SIZE GetImageSize(int iWindow) const override;
    BYTE GetBackgroundLevel() const override { return m_background; }
    // Creates the layer of the kind for the window; kinds not drawn yet are not created.
    void AddLayer(int iKind, int iWindow, bool bActive);

    // Window 0's 3D picture is made anew at its next drawing.
    void Enable3DImageLayer(bool bRebuild) override;

    // CLiveWindow.
    bool HasLiveWindow() const override { return GetSafeHwnd() != nullptr; }
    void RelayoutLiveViews(UINT message, WPARAM wParam) override;
    void ShowLiveWindow(bool bShow) override;
    int GetLiveClientWidth() const override;
    void RedrawLiveView(int iView) override;

    // Once initialised: every window's layers drawn whole.
    void OnDraw(CDC* pDC) override;
    // The layout of the client and every window's layers; nothing is drawn before.
    void OnInitialUpdate() override;
    bool IsInitialised() const { return m_bInitialised; }

    // CToolTipInterface: a title band's text; a title band counts as enabled.
    CString GetToolTipHeader(UINT nID) override;
    BOOL IsItemEnabled(HWND hParent, UINT nUnused, UINT nID) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The arrows of a window's scroll bar step its range edit; the edit's value becomes slot 0's
    // range, never below MIN_STEPPED_RANGE.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // WM_NUMERIC_CHANGED from a window's range edit (lParam): slot 0's range; 0.
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRepaintFrames(WPARAM wParam, LPARAM lParam);
    // The window's range edit shows slot 0's range of its view, as the viewer settings bar set it.
    void ShowViewRange(int iWindow);
    // Window 0's 3D picture made anew when it is in 3D, then a full redraw.
    void OnChannelsRepaintView();
    // The layout changed its number of views or its orientation: the windows it shows are laid
    // out anew, those beyond them hold no cell, and the viewer is painted again.
    void RelayoutViews();

protected:
    // The tooltip's window after the view's.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The frame's placement kept under the window's key for the next start.
    void OnDestroy();
    // Once initialised, the layout follows the client.
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    // The window of a control among the first GetWindowCount; -1 for none.
    int FindWindowOfControl(const CWnd* pControl, bool bScrollBar) const;
    // The range edits' font for the present margin.
    void CreateEditFont();
    // The saved placement of the frame, when it has one.
    void RestoreFramePlacement();
    void SaveFramePlacement() const;

    // The window's menu built: items greyed, checked and removed by its state, the channel items and
    // layout files listed.
    void BuildContextMenu(CMenu& menu, int iWindow, std::vector<ChannelAndUnitSel_t>& arrItems,
                          std::vector<CString>& arrFiles);
    // After a command: the frames repainted at once and the viewer settings bar refreshed.
    void FinishContextCommand();

    int m_iViewerIndex = 0;
    int m_iContextWindow = 0;
    int m_iFontSize = 1;
    int m_iMargin = 5;
    int m_iDirectionSign = 1;
    int m_iLastLine = 0;
    BYTE m_background = 255;
    bool m_bInitialised = false;
    double m_lfLineFraction = 0.5;
    // The width of a cell at the last layout (the client's over the columns).
    int m_iCellWidth = 0;
    std::vector<RECT> m_arrLayerRects;
    std::vector<RECT> m_arrImageRects;
    std::vector<std::unique_ptr<CNumericColorEdit>> m_arrRangeEdits;
    std::vector<std::unique_ptr<CScrollBar>> m_arrScrollBars;
    std::vector<std::unique_ptr<CColorButton>> m_arrAutoScaleButtons;
    std::unique_ptr<CFont> m_pEditFont;
};
