#include "console/AcquisitionSettingsPropertySheet.h"

#include "acquisition/GlobalAccessors.h"
#include "console/3DModesAdvancedAcquisitionSettingsPage.h"
#include "console/DynamicAcquisitionSettingsPage.h"
#include "console/GeneralAcquisitionSettingsPage.h"
#include "console/VisualizationAcquisitionSettingsPage.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "movies/PageMovieAdvancedSettings.h"

CAcquisitionSettingsPropertySheet::CAcquisitionSettingsPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd,
                                                                     UINT iSelectPage)
    : CPropertySheetResizing(pszCaption, pParentWnd, iSelectPage),
      m_pGeneralPage(std::make_unique<CGeneralAcquisitionSettingsPage>()),
      m_p3DModesPage(std::make_unique<C3DModesAdvancedAcquisitionSettingsPage>()),
      m_pMoviePage(std::make_unique<CPageMovieAdvancedSettings>()),
      m_pVisualizationPage(std::make_unique<CVisualizationAcquisitionSettingsPage>())
{
    const CElectronics* pUnit = GetElectronics();
    if (GetLockIn(0) && pUnit && pUnit->IsLockInPresent(0))
        m_pDynamicPage = std::make_unique<CDynamicAcquisitionSettingsPage>();
    AddPage(m_pGeneralPage.get());
    if (!GetDADoc())
        return;
    AddPage(m_pVisualizationPage.get());
    AddPage(m_p3DModesPage.get());
    AddPage(m_pMoviePage.get());
    if (m_pDynamicPage)
        AddPage(m_pDynamicPage.get());
}

CAcquisitionSettingsPropertySheet::~CAcquisitionSettingsPropertySheet() = default;

void CAcquisitionSettingsPropertySheet::OnCancel()
{
    if (m_pGeneralPage->GetSafeHwnd())
        m_pGeneralPage->OnCancel();
    if (m_pVisualizationPage->GetSafeHwnd())
        m_pVisualizationPage->OnCancel();
    if (m_p3DModesPage->GetSafeHwnd())
        m_p3DModesPage->OnCancel();
    CPropertySheetResizing::OnCancel();
}
