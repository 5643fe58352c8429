#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ManipulationSettings.h"
#include "console/MainDAFrame.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "remote/ManipulationView.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMultiDocTemplate.h"

namespace
{
constexpr const char* TEXT_MANIPULATION_RUNNING =
    "The processs is running. Please wait until the \nNanomanipulation ends to be able to close it?";
constexpr const char* TEXT_STOP_MANIPULATION = "Nanomanipulation is active.\nWould you like to stop it?";

CFrameWnd* ManipulationFrame()
{
    CManipulationView* pView = GetManipulationView();
    return pView ? pView->GetParentFrame() : nullptr;
}
} // namespace

void CMainDAFrame::OnManipulation()
{
    CManipulationView* pView = GetManipulationView();
    if (!pView)
    {
        const CCommonApp* pApp = GetCommonApp();
        std::vector<CZoltMultiDocTemplate*> arrTemplates;
        if (!pApp || !pApp->GetTemplatesOfMenu(IDR_MANIPULATION, &arrTemplates) || arrTemplates.empty() ||
            !arrTemplates.front())
        {
            LogMessage("[CMainDAFrame::OnManipulation] No manipulation window template");
            return;
        }
        if (arrTemplates.front()->OpenDocumentFile(nullptr, TRUE))
            RegisterFrameWindow(true, GetManipulationView());
        return;
    }
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (!pFrame)
        return;
    if (!pFrame->IsWindowVisible())
    {
        pFrame->ActivateFrame(SW_SHOW);
        RegisterFrameWindow(true, pView);
        return;
    }
    if (const CManipulationSettings* pSettings = GetManipulationSettings(); pSettings && pSettings->m_bActive)
    {
        if (pView->IsRunning())
        {
            ShowMessageBox(TEXT_MANIPULATION_RUNNING, MB_OK);
            return;
        }
        if (ShowMessageBox(TEXT_STOP_MANIPULATION, MB_OKCANCEL) != IDOK)
            return;
        // A save question answered Cancel keeps the mode, and the window with it.
        if (!pView->Deactivate())
            return;
    }
    pFrame->ActivateFrame(SW_HIDE);
    RegisterFrameWindow(false, pView);
}

void CMainDAFrame::OnUpdateManipulation(CCmdUI* pCmdUI)
{
    const CFrameWnd* pFrame = ManipulationFrame();
    pCmdUI->Enable(m_pDADoc != nullptr ? TRUE : FALSE);
    pCmdUI->SetCheck(pFrame && pFrame->IsWindowVisible() ? 1 : 0);
}

void CMainDAFrame::DestroyManipulationWindow()
{
    CManipulationView* pView = GetManipulationView();
    if (!pView)
        return;
    RegisterFrameWindow(false, pView);
    if (CDocument* pDoc = pView->GetDocument())
        pDoc->OnCloseDocument();
}
