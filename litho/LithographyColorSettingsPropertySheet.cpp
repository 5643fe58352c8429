#include "litho/LithographyColorSettingsPropertySheet.h"

#include "litho/LithoGeneralColorSettingsPage.h"

CLithographyColorSettingsPropertySheet::CLithographyColorSettingsPropertySheet(LPCTSTR pszCaption,
                                                                               CWnd* pParent,
                                                                               UINT iSelectPage,
                                                                               CLithoColorSettings* pSettings)
    : CZoltPropertySheet(pszCaption, pParent, iSelectPage),
      m_pGeneral(std::make_unique<CLithoGeneralColorSettingsPage>(pSettings))
{
    AddPage(m_pGeneral.get());
}

CLithographyColorSettingsPropertySheet::~CLithographyColorSettingsPropertySheet() = default;
