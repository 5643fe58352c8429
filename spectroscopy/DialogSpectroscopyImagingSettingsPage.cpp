#include "spectroscopy/DialogSpectroscopyImagingSettingsPage.h"

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"

BEGIN_MESSAGE_MAP(CDialogSpectroscopyImagingSettingsPage, CZoltDialog)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogSpectroscopyImagingSettingsPage::OnNumericChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogSpectroscopyImagingSettingsPage::OnNumericEnter)
END_MESSAGE_MAP()

namespace
{
constexpr int LONG_TOOLTIP_MS = 10000;
constexpr UINT LONG_TOOLTIP_STYLE = 300;
} // namespace

CDialogSpectroscopyImagingSettingsPage::CDialogSpectroscopyImagingSettingsPage(
    UINT nIDTemplate, CDialogSpectroscopyImagingSettings* pBar)
    : CZoltDialog(nIDTemplate, nullptr), m_pBar(pBar)
{
}

BOOL CDialogSpectroscopyImagingSettingsPage::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    m_bInitializing = false;
    return TRUE;
}

CSpectroscopyImagingSettings* CDialogSpectroscopyImagingSettingsPage::GetSettings()
{
    return GetSpectroscopyImagingSettings();
}

void CDialogSpectroscopyImagingSettingsPage::WriteSettings(
    const std::function<void(CSpectroscopyImagingSettings&)>& work)
{
    if (CDADoc* pDoc = GetDADoc())
        pDoc->WriteSpectroscopyImagingSettings(work);
}

void CDialogSpectroscopyImagingSettingsPage::OnNumericValueChanged(WPARAM /*wParam*/, CNumericEdit* /*pEdit*/)
{
    if (!m_bInitializing && m_pBar)
        m_pBar->UpdateTotalTime(true);
}

LRESULT CDialogSpectroscopyImagingSettingsPage::OnNumericChanged(WPARAM wParam, LPARAM lParam)
{
    OnNumericValueChanged(wParam, reinterpret_cast<CNumericEdit*>(lParam));
    return 0;
}

LRESULT CDialogSpectroscopyImagingSettingsPage::OnNumericEnter(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_pBar)
        m_pBar->OnUpdateButton();
    return 0;
}

void CDialogSpectroscopyImagingSettingsPage::AddLongToolTips(std::span<const ToolTip_t> tips)
{
    for (const ToolTip_t& tip : tips)
        for (const UINT nID : {tip.nFirst, tip.nSecond})
            if (nID)
                AddToolTipWithStyle(nID, tip.pszText, LONG_TOOLTIP_MS, LONG_TOOLTIP_STYLE);
}

std::unique_ptr<CNumericColorEdit> CDialogSpectroscopyImagingSettingsPage::MakeColorEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(pParent, RGB(255, 255, 255), RGB(200, 200, 200),
                                               RGB(255, 255, 0), RGB(255, 255, 200), RGB(0, 0, 0));
}
