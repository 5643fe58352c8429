#include "console/DialogFeedbackAuxiliar.h"

#include <algorithm>

#include "acquisition/2ndFeedback.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog2ndFeedback.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "dsp/DspWindowMessages.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* TAB_TITLES[CDialogFeedbackAuxiliar::PAGES] = {"2nd", "3rd", "4th"};

// The broadcasts the pages answer.
bool IsPageMessage(UINT message)
{
    return message == WM_2ND_FEEDBACK_CHANGED || message == WM_THREAD_UPDATE;
}
} // namespace

CDialogFeedbackAuxiliar::CDialogFeedbackAuxiliar() : m_pTabs(std::make_unique<CCustomTabCtrl>()) {}

CDialogFeedbackAuxiliar::~CDialogFeedbackAuxiliar()
{
    ClearRegistration(this, &GetDialogFeedbackAuxiliar, &SetDialogFeedbackAuxiliar);
}

BOOL CDialogFeedbackAuxiliar::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 152);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    return m_pTabs->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitRect(2, 2, 152, 146), this,
                           IDC_TAB_FEEDBACK);
}

void CDialogFeedbackAuxiliar::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    const int iLoops = std::min(Get2ndFeedbackCount(), PAGES);
    for (int i = 0; i < iLoops; ++i)
    {
        C2ndFeedback* pLoop = Get2ndFeedback(i);
        if (m_tpPages[static_cast<std::size_t>(i)] || !pLoop)
            continue;
        auto* pPage = new CDialog2ndFeedback(pLoop, m_pTabs.get());
        m_tpPages[static_cast<std::size_t>(i)] = pPage;
        m_pTabs->AddPage(pPage, IDD_DIALOG_FEEDBACK_2nd, TAB_TITLES[i]);
    }
    SetDialogFeedbackAuxiliar(this);
}

void CDialogFeedbackAuxiliar::OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL /*bDisableIfNoHndler*/)
{
    // Each page answers for its own controls.
    for (CDialog2ndFeedback* pPage : m_tpPages)
        if (pPage && pPage->GetSafeHwnd())
            UpdateDialogControls(pPage, FALSE);
}

LRESULT CDialogFeedbackAuxiliar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsPageMessage(message))
    {
        RelayMessage(true, message, wParam, lParam);
        return 0;
    }
    return CZoltDialogBar::WindowProc(message, wParam, lParam);
}

CDialog2ndFeedback* CDialogFeedbackAuxiliar::GetPage(int iIndex) const
{
    return iIndex >= 0 && iIndex < PAGES ? m_tpPages[static_cast<std::size_t>(iIndex)] : nullptr;
}

void CDialogFeedbackAuxiliar::OnLineAcquired(int iLine)
{
    for (CDialog2ndFeedback* pPage : m_tpPages)
        if (pPage && pPage->GetSafeHwnd())
            pPage->ShowOutputLevels(iLine);
}

void CDialogFeedbackAuxiliar::RefreshInputCombos()
{
    for (CDialog2ndFeedback* pPage : m_tpPages)
        if (pPage && pPage->GetSafeHwnd())
            pPage->RefreshInputCombo();
}

void CDialogFeedbackAuxiliar::RefreshOutputCombos()
{
    for (CDialog2ndFeedback* pPage : m_tpPages)
        if (pPage && pPage->GetSafeHwnd())
            pPage->RefreshOutputCombo();
}

void CDialogFeedbackAuxiliar::RelayMessage(bool bSend, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (CDialog2ndFeedback* pPage : m_tpPages)
    {
        if (!pPage || !pPage->GetSafeHwnd())
            continue;
        if (bSend)
            pPage->SendMessage(message, wParam, lParam);
        else
            pPage->PostMessage(message, wParam, lParam);
    }
}
