#include "console/PSFrameForceClamp.h"

#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetForceClamp.h"
#include "console/PageForceClampProcess.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr UINT_PTR STATUS_TIMER = 43531;
} // namespace

BEGIN_MESSAGE_MAP(CPSFrameForceClamp, CFloatingSheetFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_FORCE_CLAMP_NOTIFY, &CPSFrameForceClamp::OnForceClampNotify)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CPSFrameForceClamp::OnProgressInStatus)
ON_MESSAGE(WM_SAVING_NUMBER_CHANGED, &CPSFrameForceClamp::OnSavingNumberChanged)
ON_MESSAGE(WM_BROADCAST_REFRESH, &CPSFrameForceClamp::OnBroadcastRefresh)
END_MESSAGE_MAP()

CPSFrameForceClamp::CPSFrameForceClamp() = default;

CPSFrameForceClamp::~CPSFrameForceClamp() = default;

CPageForceClampProcess* CPSFrameForceClamp::GetProcessPage() const
{
    return m_pSheet ? m_pSheet->GetProcessPage() : nullptr;
}

CPageForceClampSetPointEvolution* CPSFrameForceClamp::GetSetPointEvolutionPage() const
{
    return m_pSheet ? m_pSheet->GetSetPointEvolutionPage() : nullptr;
}

int CPSFrameForceClamp::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFloatingSheetFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pSheet = std::make_unique<CModelessPropertySheetForceClamp>(this);
    if (!m_pSheet->Create(0, this))
    {
        LogMessage("[CPSFrameForceClamp::OnCreate] The force-clamp sheet could not be made");
        m_pSheet.reset();
        return -1;
    }
    AttachSheet(m_pSheet.get(), STATUS_TIMER);
    SetDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME, GetSafeHwnd());
    return 0;
}

void CPSFrameForceClamp::OnClose()
{
    // The acquisition frame destroys this frame unless a clamp runs.
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (pFrame && pFrame->GetSafeHwnd())
        pFrame->SendMessage(WM_COMMAND, ID_VIEW_FORCE_CLAMP, 0);
    else
        CFrameWnd::OnClose();
}

void CPSFrameForceClamp::OnDestroy()
{
    if (GetDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_FORCE_CLAMP_FRAME, nullptr);
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->ForgetForceClampFrame(this);
    CFloatingSheetFrame::OnDestroy();
}

LRESULT CPSFrameForceClamp::OnForceClampNotify(WPARAM wParam, LPARAM lParam)
{
    CPageForceClampProcess* pPage = GetProcessPage();
    return pPage && pPage->GetSafeHwnd() ? pPage->SendMessage(WM_FORCE_CLAMP_NOTIFY, wParam, lParam) : 0;
}

LRESULT CPSFrameForceClamp::ToSheet(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return m_pSheet && m_pSheet->GetSafeHwnd() ? m_pSheet->SendMessage(nMessage, wParam, lParam) : 0;
}

LRESULT CPSFrameForceClamp::OnProgressInStatus(WPARAM wParam, LPARAM lParam)
{
    return ToSheet(WM_PROGRESS_IN_STATUS, wParam, lParam);
}

LRESULT CPSFrameForceClamp::OnSavingNumberChanged(WPARAM wParam, LPARAM lParam)
{
    return ToSheet(WM_SAVING_NUMBER_CHANGED, wParam, lParam);
}

LRESULT CPSFrameForceClamp::OnBroadcastRefresh(WPARAM wParam, LPARAM lParam)
{
    return ToSheet(WM_BROADCAST_REFRESH, wParam, lParam);
}
