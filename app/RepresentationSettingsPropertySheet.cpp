#include "app/RepresentationSettingsPropertySheet.h"

#include <memory>

#include "app/GeneralRepresentationSettingsPage.h"
#include "app/GraphLists.h"
#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "platform/ui/View.h"
#include "platform/ui/Wnd.h"
#include "spectroscopy/SpectroscopyRepresentationSettingsPage.h"
#include "view/ImageRepresentationSettingsPage.h"
#include "view3d/IsoSurfaceRepresentationSettingsPage.h"

CRepresentationSettingsPropertySheet::CRepresentationSettingsPropertySheet(LPCTSTR pszCaption,
                                                                           CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheetResizing(pszCaption, pParentWnd, iSelectPage),
      m_pGeneralPage(std::make_unique<CGeneralRepresentationSettingsPage>()),
      m_pImagePage(std::make_unique<CImageRepresentationSettingsPage>()),
      m_pIsoSurfacePage(std::make_unique<CIsoSurfaceRepresentationSettingsPage>()),
      m_pSpectroscopyPage(std::make_unique<CSpectroscopyRepresentationSettingsPage>())
{
    AddPage(m_pGeneralPage.get());
    AddPage(m_pImagePage.get());
    AddPage(m_pIsoSurfacePage.get());
    AddPage(m_pSpectroscopyPage.get());
}

CRepresentationSettingsPropertySheet::~CRepresentationSettingsPropertySheet() = default;

void CRepresentationSettingsPropertySheet::RedrawOpenImages()
{
    const std::unique_ptr<CArray<CGraph*>> pImages(GetGraphsOfTemplates(GRAPHS_OF_IMAGES));
    if (!pImages)
        return;
    for (CGraph* pGraph : *pImages)
    {
        if (!pGraph || !pGraph->IsImageSTM())
            continue;
        static_cast<CImageSTM*>(pGraph)->SetRedraw(TRUE);
        if (CView* pView = FindViewOfGraph(pGraph))
            pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}
