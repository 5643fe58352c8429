#pragma once

#include <vector>

#include "acquisition/LayeredInterface.h"
#include "platform/win/Types.h"
#include "shell/ZoltView.h"

class CDC;
class CViewerSettings;

// The base of the three live channel viewers (the general screen and the two extra viewers): a
// grid of square windows, one per view of the viewer's layout, each drawn as a stack of layers
// over the acquired images, and what the acquisition frame asks of each one while a scan runs.
// GUI thread only.
class CParentChannelsView : public CZoltView, public CLayeredInterface
{
public:
    // The least width of a window, in pixels.
    static constexpr int MIN_WINDOW_WIDTH = 140;

    CParentChannelsView();
    ~CParentChannelsView() override;

    // The viewer (0 general screen, 1 and 2 the channels viewers): its pictures and a fresh state.
    void Initialize(int iViewerIndex);
    int GetViewerIndex() const { return m_iViewerIndex; }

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
    virtual void GetGridPosition(int /*iWindow*/, int* piColumn, int* piRow) const { *piColumn = *piRow = 0; }
    virtual void GetGridSize(int* piColumns, int* piRows) const { *piColumns = *piRows = 1; }
    // The views of the viewer's layout; 0 without one.
    virtual int GetWindowCount() const;
    virtual int GetFontScale() const { return 10; }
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
    // The least width of the frame that holds the layout: 140 pixels per column.
    int GetMinimumFrameWidth() const;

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
    void Enable3DImageLayer(bool bRebuild);

    // Once initialised: every window's layers drawn whole.
    void OnDraw(CDC* pDC) override;
    // The layout of the client and every window's layers; nothing is drawn before.
    void OnInitialUpdate() override;
    bool IsInitialised() const { return m_bInitialised; }

    // The layout changed its number of views or its orientation: the windows it shows are laid
    // out anew, those beyond them hold no cell, and the viewer is painted again.
    void RelayoutViews();

protected:
    // Once initialised, the layout follows the client.
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    // The client's layout at the window's vertical resolution.
    void Relayout();

    int GetWindowCapacity() const;

    int m_iViewerIndex = 0;
    int m_iFontSize = 1;
    int m_iMargin = 5;
    int m_iDirectionSign = 1;
    int m_iLastLine = 0;
    BYTE m_background = 255;
    bool m_bInitialised = false;
    double m_lfLineFraction = 0.5;
    std::vector<RECT> m_arrLayerRects;
    std::vector<RECT> m_arrImageRects;
};
