#pragma once

#include <memory>

#include "controls/PropertySheetResizing.h"
#include "platform/win/Types.h"

class CGeneralRepresentationSettingsPage;
class CImageRepresentationSettingsPage;
class CIsoSurfaceRepresentationSettingsPage;
class CProfileRepresentationSettingsPage;
class CSpectroscopyRepresentationSettingsPage;

// The modal "Settings" sheet of the representation preferences: the general, image and movie,
// profile, iso-surface and spectroscopy pages, in that order. Settings are written only by OK, by the pages
// that were shown. GUI thread only.
class CRepresentationSettingsPropertySheet : public CPropertySheetResizing
{
public:
    CRepresentationSettingsPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage);
    ~CRepresentationSettingsPropertySheet() override;

    const char* GetRuntimeClassName() const override { return "CRepresentationSettingsPropertySheet"; }

    CImageRepresentationSettingsPage* GetImagePage() const { return m_pImagePage.get(); }
    CProfileRepresentationSettingsPage* GetProfilePage() const { return m_pProfilePage.get(); }
    CIsoSurfaceRepresentationSettingsPage* GetIsoSurfacePage() const { return m_pIsoSurfacePage.get(); }
    // After OK with the image page confirmed: every open image is drawn again with the new
    // interpolation and relative Z.
    static void RedrawOpenImages();

private:
    std::unique_ptr<CGeneralRepresentationSettingsPage> m_pGeneralPage;
    std::unique_ptr<CImageRepresentationSettingsPage> m_pImagePage;
    std::unique_ptr<CProfileRepresentationSettingsPage> m_pProfilePage;
    std::unique_ptr<CIsoSurfaceRepresentationSettingsPage> m_pIsoSurfacePage;
    std::unique_ptr<CSpectroscopyRepresentationSettingsPage> m_pSpectroscopyPage;
};
