#pragma once

#include <memory>

#include "controls/NumericEdit.h"
#include "platform/ui/SliderCtrl.h"
#include "process/RegionsFlattenPage.h"

// "Flatten plus": the regions page's rectangles, and besides them the points above the substrate
// are left out; the substrate is the given share of the image's area, or the low half of a
// reference image chosen with "Load...". Its run goes on in the background, the Apply button
// then reading "Stop"; the left pane shows the input, or the last run's substrate in white.
class CFlattenPlusPage : public CRegionsFlattenPage
{
public:
    static constexpr double DEFAULT_SUBSTRATE_PERCENT = 60.0;

    CFlattenPlusPage(CFlattenPropertySheet* pSheet, const CImageSTM* pImage, bool bShowRegionControls);
    ~CFlattenPlusPage() override;

    const char* GetRuntimeClassName() const override { return "CFlattenPlusPage"; }
    BOOL OnInitDialog() override;
    int GetKind() const override { return KIND_PLUS; }
    CImageSTM* CreatePreviewResult(CImageSTM* pInput, CImageSTM** ppMask, bool bApply) override;
    CString GetHelpText() const override;
    void OnProcessingChanged(bool bProcessing) override;

    double GetSubstratePercent() const { return m_lfSubstratePercent; }
    // The edit and the trackbar show it; a reference image is forgotten.
    void SetSubstratePercent(double lfPercent);
    const CImageSTM* GetReference() const { return m_pReference.get(); }
    // Starts a run on a copy of the reference (its image may close meanwhile); null goes back to
    // the percentage.
    void UseReference(const CImageSTM* pReference);

protected:
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    void OnLoad();
    void OnShowUnfiltered();
    void OnShowSubstrate();
    DECLARE_MESSAGE_MAP()

private:
    CSliderCtrl m_sliderSubstrate;
    double m_lfSubstratePercent = DEFAULT_SUBSTRATE_PERCENT;
    CNumericEdit m_editSubstrate;
    bool m_bShowRegionControls;
    std::unique_ptr<CImageSTM> m_pReference;
};
