#include "shell/ZoltMultiDocTemplate.h"

#include <vector>

#include "foundation/Logger.h"
#include "platform/ui/Menu.h"
#include "shell/CommonApp.h"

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
    const CCommonApp* pApp = GetCommonApp();
    if (!pApp)
        return;
    const UINT nID = m_nIDResource;
    // The templates that receive the menu of the id; the first one is this template's own kind.
    std::vector<CZoltMultiDocTemplate*> arrTemplates;
    if (!pApp->GetTemplatesOfMenu(nID, &arrTemplates))
        return;
    const HMENU hMenu = BuildFaceMenu(nID);
    if (!hMenu)
    {
        LogMessage("[CZoltMultiDocTemplate::InitSharedMenu] No menu is built for resource %u", nID);
        return;
    }
    GiveMenu(hMenu, arrTemplates);
    // A template that the application does not hold (a test's own) still keeps the menu it built.
    if (!m_bMenuHandleIsIni)
        GiveMenu(hMenu, {this});
}
