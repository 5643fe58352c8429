#pragma once

#include <memory>

#include "console/ButtonXYPosition.h"
#include "console/ButtonZPosition.h"
#include "console/PositionSettings.h"
#include "console/SquareToolWindow.h"
#include "platform/ui/View.h"
#include "shell/ToolTipInterface.h"

class CZoltToolBar;

// The acquisition face's "Position" window: the XY picture of the scanner's range with the scan
// area over the images finished so far at the left, where its toolbar's Move, Resize and Rotate pick a new
// scan centre, size or angle with the mouse, and beside it the Z bar with the tip's height and whether it is
// safe. The frame's ID_POSITION opens and closes it; its close box runs the same command. Its placement and
// its width are kept in the main settings file between runs. GUI thread only.
class CPositionView : public CView, public CToolTipInterface
{
public:
    static constexpr UINT ID_Z_BAR = 1001;
    static constexpr UINT ID_XY_BUTTON = 1002;
    static constexpr int MINIMUM_SIDE = square_tool_window::MINIMUM_SIDE;
    static constexpr int MINIMUM_TOP = square_tool_window::MINIMUM_TOP;
    static constexpr const char* PLACEMENT_SECTION = square_tool_window::PLACEMENT_SECTION;
    static constexpr const char* PLACEMENT_KEY = "Position window placement";
    static constexpr const char* SIZE_SECTION = square_tool_window::SIZE_SECTION;
    static constexpr const char* SIZE_KEY = square_tool_window::SIZE_KEY;

    CPositionView();
    ~CPositionView() override;

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The Z bar's tip tells its state: "Safe", "Incorrect" or "Danger".
    CString GetToolTipHeader(UINT nID) override;
    void OnDraw(CDC* pDC) override;
    // The Z bar shown beside the square or hidden, the window fitted again.
    void SetShowZBar(bool bShow);
    // Posts a redraw to the Z bar (any thread).
    void RefreshZBar();
    const CPositionSettings& GetSettings() const { return m_settings; }
    CButtonZPosition& GetZBar() { return m_zBar; }
    CButtonXYPosition& GetXYButton() { return m_xyButton; }
    CZoltToolBar* GetToolBar() const { return m_pToolBar.get(); }
    // Posts a redraw to the XY picture (any thread).
    void RefreshXYButton();
    bool IsBackgroundImageShown() const { return m_xyButton.IsBackgroundImageShown(); }
    // The side of the square: the stored width, at least MINIMUM_SIDE.
    static int GetStoredSide();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnCloseRequest(WPARAM wParam, LPARAM lParam);
    // The scan area changed elsewhere (the scan bar, the offsets' ramps, the gains): the picture
    // follows.
    LRESULT OnScanAreaChanged(WPARAM wParam, LPARAM lParam);
    void OnPick(UINT nID);
    void OnUpdatePick(CCmdUI* pCmdUI);
    void OnToggleBackgroundImage();
    void OnUpdateToggleBackgroundImage(CCmdUI* pCmdUI);
    // The acquisition's background image emptied; the picture shows the plain range again.
    void OnDiscardBackgroundImage();
    void OnUpdateDiscardBackgroundImage(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The window square at the stored side, a maximised frame restored first with its top at
    // MINIMUM_TOP at least.
    void FitWindow();
    void LayoutButtons();

    CPositionSettings m_settings;
    CButtonXYPosition m_xyButton;
    CButtonZPosition m_zBar;
    std::unique_ptr<CZoltToolBar> m_pToolBar;
    bool m_bInitialized = false;
};
