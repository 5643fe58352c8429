#include "console/ModelessPropertySheetForceClamp.h"

#include "console/CurveSheetMessages.h"
#include "console/PageForceClampProcess.h"
#include "console/PageForceClampSetPointEvolution.h"
#include "console/PageForceClampSettings.h"
#include "controls/ProgressInStatus.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ZoltMessages.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr char PROGRESS_TEXT[] = "Initial stage...";
} // namespace

BEGIN_MESSAGE_MAP(CModelessPropertySheetForceClamp, CPropertySheetResizing)
ON_WM_DESTROY()
ON_MESSAGE(WM_FORCE_CLAMP_START, &CModelessPropertySheetForceClamp::OnForceClampStart)
ON_MESSAGE(WM_BROADCAST_REFRESH, &CModelessPropertySheetForceClamp::OnBroadcastRefresh)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CModelessPropertySheetForceClamp::OnProgressInStatus)
END_MESSAGE_MAP()

CModelessPropertySheetForceClamp::CModelessPropertySheetForceClamp(CWnd* pParentFrame)
    : CPropertySheetResizing("Force Clamp", pParentFrame),
      m_pPageSettings(std::make_unique<CPageForceClampSettings>()),
      m_pPageSetPointEvolution(std::make_unique<CPageForceClampSetPointEvolution>()),
      m_pPageProcess(std::make_unique<CPageForceClampProcess>())
{
    SetTemplateStyle(WS_CHILD | WS_VISIBLE);
    AddPage(m_pPageSettings.get());
    AddPage(m_pPageSetPointEvolution.get());
    AddPage(m_pPageProcess.get());
    SetActivePage(0);
}

CModelessPropertySheetForceClamp::~CModelessPropertySheetForceClamp() = default;

BOOL CModelessPropertySheetForceClamp::OnInitDialog()
{
    const BOOL bResult = CPropertySheetResizing::OnInitDialog();
    for (const int nID : {IDOK, IDCANCEL})
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->ShowWindow(SW_HIDE);
    return bResult;
}

void CModelessPropertySheetForceClamp::OnDestroy()
{
    m_pProgress.reset();
    CPropertySheetResizing::OnDestroy();
}

LRESULT CModelessPropertySheetForceClamp::OnForceClampStart(WPARAM wParam, LPARAM lParam)
{
    m_pPageProcess->EmptyPreviews();
    SetActivePage(GetPageIndex(m_pPageProcess.get()));
    return m_pPageProcess->GetSafeHwnd() ? m_pPageProcess->SendMessage(WM_FORCE_CLAMP_START, wParam, lParam)
                                         : 0;
}

LRESULT CModelessPropertySheetForceClamp::OnBroadcastRefresh(WPARAM wParam, LPARAM lParam)
{
    CPropertyPage* pPage = GetActivePage();
    return pPage && pPage->GetSafeHwnd() ? pPage->SendMessage(WM_BROADCAST_REFRESH, wParam, lParam) : 0;
}

LRESULT CModelessPropertySheetForceClamp::OnProgressInStatus(WPARAM wParam, LPARAM lParam)
{
    CProgressInStatus::Follow(m_pProgress, PROGRESS_TEXT, wParam, lParam);
    return 0;
}
