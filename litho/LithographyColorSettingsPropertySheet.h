#pragma once

#include <memory>

#include "shell/ZoltPropertySheet.h"

class CLithoColorSettings;
class CLithoGeneralColorSettingsPage;

// The sheet of the lithography face's colour settings, with its one page. GUI thread only.
class CLithographyColorSettingsPropertySheet : public CZoltPropertySheet
{
public:
    CLithographyColorSettingsPropertySheet(LPCTSTR pszCaption, CWnd* pParent, UINT iSelectPage,
                                           CLithoColorSettings* pSettings);
    ~CLithographyColorSettingsPropertySheet() override;

    const char* GetRuntimeClassName() const override { return "CLithographyColorSettingsPropertySheet"; }
    CLithoGeneralColorSettingsPage* GetGeneralPage() const { return m_pGeneral.get(); }

private:
    std::unique_ptr<CLithoGeneralColorSettingsPage> m_pGeneral;
};
