#pragma once

#include <memory>

#include "controls/PropertySheetResizing.h"

class C3DModesAdvancedAcquisitionSettingsPage;
class CDynamicAcquisitionSettingsPage;
class CGeneralAcquisitionSettingsPage;
class CPageMovieAdvancedSettings;
class CVisualizationAcquisitionSettingsPage;

// The acquisition face's modal "Settings" sheet: the general page alone without an acquisition
// document; with one the visualization, 3D-modes and movie pages too, and the dynamic page when lock-in
// board 0 is there and present. The pages apply their changes at once; Cancel (or the close box)
// lets each page that was shown put its values back. GUI thread only.
class CAcquisitionSettingsPropertySheet : public CPropertySheetResizing
{
public:
    CAcquisitionSettingsPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage);
    ~CAcquisitionSettingsPropertySheet() override;

    const char* GetRuntimeClassName() const override { return "CAcquisitionSettingsPropertySheet"; }
    CDynamicAcquisitionSettingsPage* GetDynamicPage() const { return m_pDynamicPage.get(); }

protected:
    void OnCancel() override;

private:
    std::unique_ptr<CGeneralAcquisitionSettingsPage> m_pGeneralPage;
    std::unique_ptr<C3DModesAdvancedAcquisitionSettingsPage> m_p3DModesPage;
    std::unique_ptr<CPageMovieAdvancedSettings> m_pMoviePage;
    std::unique_ptr<CDynamicAcquisitionSettingsPage> m_pDynamicPage;
    std::unique_ptr<CVisualizationAcquisitionSettingsPage> m_pVisualizationPage;
};
