#pragma once

#include "platform/ui/Button.h"
#include "shell/ZoltPropertySheet.h"

class CCurveColorSettingsPage;
class CCurveScaleSettingsPage;
class CDrawingSettings;

// "Drawing Settings": the colour page and the scale page on live drawing settings, with OK,
// Cancel and Apply; opened for a curve window it also has "&OK to all", which writes the settings
// and lets every curve window re-read them, and "&Default", which restores the default set. Run
// modally. GUI thread only.
class CCurveDrawingSettingsPropertySheet : public CZoltPropertySheet
{
public:
    static constexpr UINT ID_APPLY_NOW = 0x3021;

    CCurveDrawingSettingsPropertySheet(LPCTSTR pszCaption, CWnd* pParent, UINT iSelectPage,
                                       CDrawingSettings* pSettings, double lfHorizontalSpan,
                                       double lfVerticalSpan, bool bFixedLineStyle,
                                       bool bForwardBackwardNames, bool bHasAverage, bool bColorPage,
                                       bool bScalePage);
    ~CCurveDrawingSettingsPropertySheet() override;

    const char* GetRuntimeClassName() const override { return "CCurveDrawingSettingsPropertySheet"; }
    BOOL OnInitDialog() override;

    CCurveColorSettingsPage* GetColorPage() const { return m_pColorPage; }
    CCurveScaleSettingsPage* GetScalePage() const { return m_pScalePage; }

protected:
    void OnCancel() override;
    void OnApplyNow();
    void OnOkToAll();
    void OnDefault();

    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pPlot;
    CDrawingSettings* m_pSettings;
    CCurveColorSettingsPage* m_pColorPage = nullptr;
    CCurveScaleSettingsPage* m_pScalePage = nullptr;
    CButton m_buttonApply;
    CButton m_buttonOkToAll;
    CButton m_buttonDefault;
};
