#include "console/PSFrameFZ.h"

#include "acquisition/CurveAccessors.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanMessages.h"
#include "console/ConsoleAccessors.h"
#include "console/CurveFZPropertyPage.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "platform/ui/PropertyPage.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr UINT_PTR STATUS_TIMER = 43535;
constexpr UINT VIEW_COMMANDS[CURVE_KIND_COUNT] = {ID_VIEW_FZ, ID_VIEW_IZ, ID_VIEW_IV, ID_VIEW_ZV, ID_VIEW_GC};
} // namespace

BEGIN_MESSAGE_MAP(CPSFrameFZ, CFloatingSheetFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_SAVING_NUMBER_CHANGED, &CPSFrameFZ::OnSavingNumberChanged)
ON_MESSAGE(WM_BROADCAST_REFRESH, &CPSFrameFZ::OnBroadcastRefresh)
ON_MESSAGE(WM_HIGH_VOLTAGE_BIAS_CHANGED, &CPSFrameFZ::OnBiasRangeChanged)
END_MESSAGE_MAP()

CPSFrameFZ::CPSFrameFZ(const CString& strKind) : m_strKind(strKind) {}

CPSFrameFZ::~CPSFrameFZ() = default;

bool CPSFrameFZ::IsFZ() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_FZ;
}

bool CPSFrameFZ::IsIZ() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_IZ;
}

bool CPSFrameFZ::IsIV() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_IV;
}

bool CPSFrameFZ::IsZV() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_ZV;
}

bool CPSFrameFZ::IsGC() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_GC;
}

UINT CPSFrameFZ::GetViewCommand(const CString& strKind)
{
    const int iKind = CurveKindOfTitle(strKind);
    return iKind >= 0 ? VIEW_COMMANDS[iKind] : 0;
}

CPropertyPage* CPSFrameFZ::GetActivePage() const
{
    return m_pSheet ? m_pSheet->GetActivePage() : nullptr;
}

void CPSFrameFZ::NoteRunBoard()
{
    const CDsp* pDsp = GetDsp();
    SetStatusText(pDsp && pDsp->IsSimulation() ? "Simulated board: the curves hold no signal." : "", 0);
}

void CPSFrameFZ::NoteRunBoard(const CString& strKind)
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (CPSFrameFZ* pCurveFrame = pFrame ? pFrame->GetCurveFrame(CurveKindOfTitle(strKind)) : nullptr)
        pCurveFrame->NoteRunBoard();
}

CPageFZ* CPSFrameFZ::GetKindPage() const
{
    return m_pSheet ? m_pSheet->GetKindPage() : nullptr;
}

int CPSFrameFZ::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFloatingSheetFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pSheet = std::make_unique<CModelessPropertySheetFZ>(
        this, CModelessPropertySheetFZ::GetKindCaption(m_strKind), m_strKind);
    if (!m_pSheet->Create(0, this))
    {
        LogMessage("[CPSFrameFZ::OnCreate] The sheet of \"%s\" could not be made",
                   static_cast<LPCTSTR>(m_strKind));
        m_pSheet.reset();
        return -1;
    }
    AttachSheet(m_pSheet.get(), STATUS_TIMER);
    return 0;
}

void CPSFrameFZ::OnClose()
{
    // The acquisition frame destroys this frame and forgets it.
    CMainDAFrame* pFrame = GetMainDAFrame();
    const UINT nCommand = GetViewCommand(m_strKind);
    if (pFrame && pFrame->GetSafeHwnd() && nCommand)
        pFrame->SendMessage(WM_COMMAND, nCommand, 0);
    else
        CFrameWnd::OnClose();
}

void CPSFrameFZ::OnDestroy()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->ForgetCurveFrame(this);
    CFloatingSheetFrame::OnDestroy();
}

LRESULT CPSFrameFZ::SendToSheet(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_pSheet && m_pSheet->GetSafeHwnd() ? m_pSheet->SendMessage(message, wParam, lParam) : 0;
}

LRESULT CPSFrameFZ::OnSavingNumberChanged(WPARAM wParam, LPARAM lParam)
{
    return SendToSheet(WM_SAVING_NUMBER_CHANGED, wParam, lParam);
}

LRESULT CPSFrameFZ::OnBroadcastRefresh(WPARAM wParam, LPARAM lParam)
{
    return SendToSheet(WM_BROADCAST_REFRESH, wParam, lParam);
}

LRESULT CPSFrameFZ::OnBiasRangeChanged(WPARAM wParam, LPARAM lParam)
{
    return SendToSheet(WM_HIGH_VOLTAGE_BIAS_CHANGED, wParam, lParam);
}
