#pragma once

#include <memory>

#include "data/ButtonPreviewWithTools.h"
#include "platform/ui/View.h"
#include "platform/win/Types.h"

class CCmdUI;
class CImageSTM;
class CZoomPreviewToolbar;

// The acquisition face's "Zoom Preview" window: while the general screen's zoom square is drawn,
// the part of the image being acquired under it at full resolution, filtered as its toolbar
// chooses, refreshed as lines arrive (at most once every REFRESH_MS). The frame's ID_ZOOM_PREVIEW
// opens and closes it, and so does a zoom when "Auto Show" is on; its close box runs the same
// command. Its placement and width are kept in the main settings file. GUI thread only.
class CZoomPreviewView : public CView
{
public:
    static constexpr UINT ID_PREVIEW_BUTTON = 1001;
    static constexpr long long REFRESH_MS = 500;
    static constexpr const char* TITLE = "Zoom Preview";
    static constexpr const char* PLACEMENT_KEY = "Zoom preview window placement";

    CZoomPreviewView();
    ~CZoomPreviewView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // The general screen's zoom square as a new preview, unless less than REFRESH_MS passed since
    // the last one (the preview then stays as it is); nothing while the window is hidden. A square
    // of no size, or no image to take it from, clears the preview.
    void RefreshPreview();
    void RefreshPreview(long long llNowMs);
    // The preview shows nothing (the zoom ended).
    void ClearPreview();
    // The toolbar's list shows the settings' filter.
    void SelectFilterInToolbar();

    const CImageSTM* GetPreviewImage() const { return m_pImage.get(); }
    // How many previews were made since the window opened.
    int GetRefreshCount() const { return m_iRefreshes; }
    CButtonPreviewWithTools& GetPreviewButton() { return m_preview; }
    CZoomPreviewToolbar* GetToolBar() const { return m_pToolBar.get(); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnCloseRequest(WPARAM wParam, LPARAM lParam);
    // After each acquired line: a new preview while the general screen zooms.
    LRESULT OnLineAcquired(WPARAM wParam, LPARAM lParam);
    void OnAutoShow();
    void OnUpdateAutoShow(CCmdUI* pCmdUI);
    void OnUpdateFilters(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void LayoutPreview();
    // The image shown, taken out of the button first.
    void ShowImage(CImageSTM* pImage);

    CButtonPreviewWithTools m_preview;
    std::unique_ptr<CZoomPreviewToolbar> m_pToolBar;
    std::unique_ptr<CImageSTM> m_pImage;
    bool m_bInitialized = false;
    // The first refresh is never held back.
    long long m_llLastRefreshMs = -1000000;
    int m_iRefreshes = 0;
};
