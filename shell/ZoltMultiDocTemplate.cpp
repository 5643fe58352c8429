#include "shell/ZoltMultiDocTemplate.h"

#include <initializer_list>
#include <vector>

#include "app/ZoltApp.h"
#include "foundation/Logger.h"
#include "platform/ui/Menu.h"
#include "resources/Resource.h"

namespace
{
// The menu that the face's main frame builds for the id, detached for the templates; null when
// there is none.
HMENU BuildFaceMenu(UINT nIDResource)
{
    CMenu menu;
    if (!menu.LoadMenu(nIDResource))
        return nullptr;
    return menu.Detach();
}

void GiveMenu(HMENU hMenu, const std::vector<CZoltMultiDocTemplate*>& arrTemplates)
{
    for (CZoltMultiDocTemplate* pTemplate : arrTemplates)
        if (pTemplate)
        {
            pTemplate->m_hMenuShared = hMenu;
            pTemplate->m_bMenuHandleIsIni = true;
        }
}

bool IsAcquisitionMenu(UINT nIDResource)
{
    for (UINT nID :
         {IDR_DAFRAME_AFM, IDR_DAFRAME_STM, IDR_DAFRAME_MFM, IDR_DAFRAME_SNOM, IDR_DAFRAME_INTERFEROMETER,
          IDR_DAFRAME_TUNING_FORK, IDR_DAFRAME_WIZARD_STM, IDR_DAFRAME_WIZARD})
        if (nID == nIDResource)
            return true;
    return false;
}
} // namespace

CZoltMultiDocTemplate::CZoltMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                             const CRuntimeClass* pFrameClass,
                                             const CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CDocument* CZoltMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    InitSharedMenu();
    return CMultiDocTemplate::OpenDocumentFile(lpszPathName, bMakeVisible);
}

void CZoltMultiDocTemplate::InitSharedMenu()
{
    if (m_bMenuHandleIsIni)
        return;
    CZoltApp* pApp = GetZoltApp();
    if (!pApp)
        return;
    CZoltApp& app = *pApp;
    const UINT nID = m_nIDResource;
    // The templates that receive the menu of the id; the first one is this template's own kind.
    std::vector<CZoltMultiDocTemplate*> arrTemplates;
    switch (nID)
    {
    case IDR_STM:
        arrTemplates = {app.m_pDocTemplateSTM};
        break;
    case IDR_SPECTROSCOPY_IMAGING:
        arrTemplates = {app.m_pDocTemplateSpectroscopyImaging};
        break;
    case IDR_CITM:
        arrTemplates = {app.m_pDocTemplateCitm};
        break;
    case IDR_NEWMOVIE:
        arrTemplates = {app.m_pDocTemplateMov};
        break;
    case IDR_BROWSER:
        arrTemplates = {app.m_pDocTemplateBrowser};
        break;
    case IDR_ISOSURFACE:
        arrTemplates = {app.m_pDocTemplateIsoSurface};
        break;
    case IDR_LITHO_CURVES:
        arrTemplates = {app.m_pDocTemplateLithoCurves};
        break;
    case IDR_CURVE:
        arrTemplates = {app.m_pDocTemplateCurve};
        break;
    case IDR_CURVE_FZ:
        arrTemplates = {app.m_pDocTemplateCurveFZ};
        break;
    case IDR_CURVE_HISTOGRAM:
        arrTemplates = {app.m_pDocTemplateCurveHistogram};
        break;
    case IDR_CURVE_IV:
        arrTemplates = {app.m_pDocTemplateCurveIV};
        break;
    case IDR_CURVE_IZ:
        arrTemplates = {app.m_pDocTemplateCurveIZ};
        break;
    case IDR_CURVE_PROFILE_ACTIVE:
        arrTemplates = {app.m_pDocTemplateCurveProfile};
        break;
    case IDR_CURVE_ZV:
        arrTemplates = {app.m_pDocTemplateCurveZV};
        break;
    case IDR_GRAPH_GROUP:
        arrTemplates = {app.m_pDocTemplateGraphGroup};
        break;
    case IDR_LITHO_DESIGN:
        arrTemplates = {app.m_pDocTemplateLithoDesign};
        break;
    case IDR_LITHO_CODE:
        arrTemplates = {app.m_pDocTemplateLithoCode, app.m_pDocTemplateLithoConfig};
        break;
    default:
        if (!IsAcquisitionMenu(nID))
            return;
        break;
    }
    const HMENU hMenu = BuildFaceMenu(nID);
    if (!hMenu)
    {
        LogMessage("[CZoltMultiDocTemplate::InitSharedMenu] No menu is built for resource %u", nID);
        return;
    }
    if (IsAcquisitionMenu(nID))
    {
        if (nID == IDR_DAFRAME_WIZARD_STM || nID == IDR_DAFRAME_WIZARD)
            GiveMenu(hMenu, {app.m_tpDocTemplateDA[0]});
        else
            GiveMenu(hMenu, {app.m_tpDocTemplateDA[0], app.m_tpDocTemplateDA[1], app.m_tpDocTemplateDA[2],
                             app.m_pDocTemplatePosition, app.m_pDocTemplateZoomPreview,
                             app.m_pDocTemplateSpectroscopyImagingAcquisition,
                             app.m_pDocTemplateRampInSpectroscopyImagingAcquisition});
    }
    else
        GiveMenu(hMenu, arrTemplates);
    // A template that the application does not hold (a test's own) still keeps the menu it built.
    if (!m_bMenuHandleIsIni)
        GiveMenu(hMenu, {this});
}
