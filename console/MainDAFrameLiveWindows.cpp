#include <new>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "console/DAFrame.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CreateContext.h"
#include "platform/ui/FrameWnd.h"

namespace
{
// The size the general screen's view is made at; its frame then takes its saved placement.
constexpr int GENERAL_SCREEN_INITIAL_SIZE = 400;
} // namespace

BOOL CMainDAFrame::CreateGeneralScreen()
{
    if (m_tpChannelViewers[0])
        return TRUE;
    // A frame without a window has no place to show it.
    if (!GetSafeHwnd())
        return TRUE;
    auto* pChild = new (std::nothrow) CDAFrame;
    if (!pChild)
        return FALSE;
    // No menu of its own: the acquisition's menu stays while it is active.
    if (!pChild->LoadFrame(0, WS_CHILD | WS_OVERLAPPEDWINDOW, this))
    {
        delete pChild;
        LogMessage("[CMainDAFrame::CreateGeneralScreen] The frame of the general screen could not be made");
        return FALSE;
    }
    // The view registers itself as viewer 0 when it is made.
    auto* pView = new (std::nothrow) CGeneralScreenView;
    CCreateContext context;
    if (!pView || !pView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                                   CRect(0, 0, GENERAL_SCREEN_INITIAL_SIZE, GENERAL_SCREEN_INITIAL_SIZE),
                                   pChild, AFX_IDW_PANE_FIRST, &context))
    {
        delete pView;
        pChild->DestroyWindow();
        LogMessage("[CMainDAFrame::CreateGeneralScreen] The general screen could not be made");
        return FALSE;
    }
    pChild->m_pCloseHandler = pView;
    pView->OnInitialUpdate();
    pChild->ActivateFrame(SW_SHOW);
    return TRUE;
}

void CMainDAFrame::DestroyChannelViewers()
{
    for (CParentChannelsView* pViewer : m_tpChannelViewers)
    {
        CFrameWnd* pFrame = pViewer ? pViewer->GetParentFrame() : nullptr;
        if (pFrame && pFrame->GetSafeHwnd())
            pFrame->DestroyWindow();
    }
    for (CParentChannelsView*& pViewer : m_tpChannelViewers)
        pViewer = nullptr;
}

void CMainDAFrame::OnChannelStopGo()
{
    if (auto* pScreen = dynamic_cast<CGeneralScreenView*>(GetChannelViewer(0)))
        pScreen->OnStopGo();
}

void CMainDAFrame::OnUpdateChannelStopGo(CCmdUI* pCmdUI)
{
    const bool bScreen = dynamic_cast<CGeneralScreenView*>(GetChannelViewer(0)) != nullptr;
    const CMicro* pMicro = GetMicro();
    pCmdUI->Enable(bScreen && pMicro ? TRUE : FALSE);
    pCmdUI->SetText(pMicro && pMicro->IsPaused() ? TEXT_RESUME_SCAN : TEXT_STOP_SCAN);
}
