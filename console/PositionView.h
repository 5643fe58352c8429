#pragma once

#include "console/ButtonZPosition.h"
#include "console/PositionSettings.h"
#include "platform/ui/View.h"

// The acquisition face's "Position" window: a square for the scanner's XY range at the left and,
// beside it, the Z bar with the tip's height and whether it is safe. The frame's ID_POSITION opens
// and closes it; its close box runs the same command. Its placement and its width are kept in the
// main settings file between runs. GUI thread only.
class CPositionView : public CView
{
public:
    static constexpr int MINIMUM_SIDE = 300;
    static constexpr int MINIMUM_TOP = 50;
    static constexpr const char* PLACEMENT_SECTION = "Window placements";
    static constexpr const char* PLACEMENT_KEY = "Position window placement";
    static constexpr const char* SIZE_SECTION = "Position";
    static constexpr const char* SIZE_KEY = "Width";

    CPositionView() = default;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    // The Z bar shown beside the square or hidden, the window fitted again.
    void SetShowZBar(bool bShow);
    // Posts a redraw to the Z bar (any thread).
    void RefreshZBar();
    const CPositionSettings& GetSettings() const { return m_settings; }
    CButtonZPosition& GetZBar() { return m_zBar; }
    // The side of the square: the stored width, at least MINIMUM_SIDE.
    static int GetStoredSide();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnCloseRequest(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The window square at the stored side, a maximised frame restored first with its top at
    // MINIMUM_TOP at least.
    void FitWindow();
    void LayoutButtons();

    CPositionSettings m_settings;
    CButtonZPosition m_zBar;
    bool m_bInitialized = false;
};
