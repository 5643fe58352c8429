#pragma once

#include "platform/win/Array.h"
#include "platform/win/Rect.h"
#include "process/FlattenPage.h"

// "Flatten discarding regions": the rectangles drawn on one of the panes (the left one, or the
// right one with "Mark regions in filtered image") are left out of the lines' fits. "New region"
// starts drawing them, each press and release spanning one, until a right click; outside that
// mode a press on a region's edge selects it and moves it, on a corner of the selected one
// resizes it.
class CRegionsFlattenPage : public CFlattenPage
{
public:
    CRegionsFlattenPage(CFlattenPropertySheet* pSheet, const CImageSTM* pImage);

    const char* GetRuntimeClassName() const override { return "CRegionsFlattenPage"; }
    BOOL OnInitDialog() override;
    int GetKind() const override { return KIND_REGIONS; }
    CImageSTM* CreatePreviewResult(CImageSTM* pInput, CImageSTM** ppMask, bool bApply) override;
    CString GetHelpText() const override;

    // The pane's rectangles in pixel indices of the input, ordered.
    void GetRegions(CButtonPWTDraw& pane, CArray<CRect>* pRegions) const;
    // The pane that holds the rectangles.
    CButtonPWTDraw& GetRegionsPane() { return m_bRegionsOnFiltered ? m_paneRight : m_paneLeft; }
    // Moves every rectangle to the other pane.
    void MoveRegions();

    void OnNewRegion();
    void OnRemoveRegion();
    void OnRemoveAllRegions();
    void OnMarkRegionsInFiltered();

protected:
    // For the Flatten Plus page, which shares the region controls with its own template.
    CRegionsFlattenPage(UINT nIDTemplate, const char* pszCaption, CFlattenPropertySheet* pSheet,
                        const CImageSTM* pImage);
    // The region controls, placed from the given top.
    static std::vector<UnitItem_t> RegionItems(int x, int y);
    LRESULT OnPreviewLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewRButtonUp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    bool m_bDrawingRegion = false;
    bool m_bMovingRegion = false;
    bool m_bResizingRegion = false;
    bool m_bRegionsOnFiltered = false;
};
