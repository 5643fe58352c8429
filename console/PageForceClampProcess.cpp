#include "console/PageForceClampProcess.h"

#include <algorithm>
#include <vector>

#include "acquisition/Comments.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ThreadDSP.h"
#include "console/CurveSheetMessages.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "data/CurveForceClamp.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/SystemCondition.h"
#include "shell/ZoltPropertySheet.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr double ICON_FRACTION = 0.9;
constexpr int FEEDBACK_CLOSED = 145;
constexpr int MAX_INTERVALS = 100;
constexpr int MIN_PROGRAMME_MS = 1;
constexpr DWORD ACK_POLL_MS = 1;
constexpr int SAVED_MESSAGE_MS = 2000;
// The pages a run keeps from being chosen: settings and set-point evolution.
constexpr int EDITING_PAGES = 2;
// wParam of WM_FORCE_CLAMP_NOTIFY.
constexpr WPARAM NOTIFY_CURVE = 1;
constexpr WPARAM NOTIFY_FINISHED = 2;
constexpr const char* SUFFIXES[2] = {"_z.cur", "_Normal force.cur"};
constexpr char TEXT_NO_DATA[] = "The simulated board gives no force-clamp data.";

const std::vector<CDialog::UnitItem_t>& TemplateItems()
{
    static const std::vector<CDialog::UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 270, 85, IDC_BUTTON_FORCE_CLAMP_CURVES_VIEW_Z},
        {"Button", "", BS_OWNERDRAW, 5, 95, 270, 85, IDC_BUTTON_FORCE_CLAMP_CURVES_VIEW_FN},
        {"Button", "", WS_TABSTOP, 5, 185, 24, 22, IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_Z},
        {"Button", "", WS_TABSTOP, 33, 185, 24, 22, IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_FN},
        {"Static", "Show curve #:", 0, 65, 190, 50, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 118, 188, 30, 12, IDC_EDIT_FRAME_NUMBER},
        {"ScrollBar", "", SBS_HORZ, 150, 188, 20, 12, IDC_SCROLLBAR_FRAME_NUMBER},
        {"Static", "Number of points when saving:", 0, 65, 206, 105, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 172, 204, 45, 12, IDC_EDIT_FORCE_CLAMP_NUM_POINTS_WHEN_SAVING},
        {"Static", "", 0, 5, 220, 270, 8, IDC_STATIC_FORCE_CLAMP_STATE},
        {"Button", "Start", WS_TABSTOP, 5, 232, 270, 20, IDC_BUTTON_FORCE_CLAMP_START},
    };
    return items;
}

DWORD ResponseBound()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetResponseBound() : DSP_RESPONSE_TIMEOUT_MS;
}
} // namespace

BEGIN_MESSAGE_MAP(CPageForceClampProcess, CPropertyPageResizing)
ON_WM_DESTROY()
ON_WM_HSCROLL()
ON_MESSAGE(WM_FORCE_CLAMP_START, &CPageForceClampProcess::OnForceClampStart)
ON_MESSAGE(WM_FORCE_CLAMP_NOTIFY, &CPageForceClampProcess::OnForceClampNotify)
ON_MESSAGE(WM_NUMERIC_ENTER, &CPageForceClampProcess::OnNumericValueValidated)
ON_COMMAND(IDC_BUTTON_FORCE_CLAMP_START, &CPageForceClampProcess::OnButtonStart)
ON_COMMAND(IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_Z, &CPageForceClampProcess::OnButtonSaveZ)
ON_COMMAND(IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_FN, &CPageForceClampProcess::OnButtonSaveForce)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FORCE_CLAMP_START, &CPageForceClampProcess::OnUpdateStart)
ON_UPDATE_COMMAND_UI(IDC_EDIT_FRAME_NUMBER, &CPageForceClampProcess::OnUpdateIdleControls)
ON_UPDATE_COMMAND_UI(IDC_SCROLLBAR_FRAME_NUMBER, &CPageForceClampProcess::OnUpdateIdleControls)
ON_UPDATE_COMMAND_UI(IDC_EDIT_FORCE_CLAMP_NUM_POINTS_WHEN_SAVING,
                     &CPageForceClampProcess::OnUpdateIdleControls)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_Z, &CPageForceClampProcess::OnUpdateSave)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_FN, &CPageForceClampProcess::OnUpdateSave)
END_MESSAGE_MAP()

CPageForceClampProcess::CPageForceClampProcess()
    : CPropertyPageResizing(IDD_PROPPAGE_FORCE_CLAMP_PROCESS),
      m_pCurveNumberEdit(std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0)),
      m_pPointsEdit(std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0))
{
    SetCaption("Process");
    SetTemplateInDialogUnits(280, 256, TemplateItems());
}

CPageForceClampProcess::~CPageForceClampProcess()
{
    m_previewZ.SetGraph(nullptr);
    m_previewForce.SetGraph(nullptr);
}

void CPageForceClampProcess::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPageResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_FORCE_CLAMP_CURVES_VIEW_Z, m_previewZ);
    DDX_Control(pDX, IDC_BUTTON_FORCE_CLAMP_CURVES_VIEW_FN, m_previewForce);
}

BOOL CPageForceClampProcess::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    m_pCurveNumberEdit->SubclassEdit(IDC_EDIT_FRAME_NUMBER, this, false, 0x7FFF, 0, true, 1.0,
                                     "Curve number");
    m_pCurveNumberEdit->SetMinimum(1.0, true);
    m_pPointsEdit->SubclassEdit(IDC_EDIT_FORCE_CLAMP_NUM_POINTS_WHEN_SAVING, this, false, 0x7FFF, 0, true,
                                2.0, "Number of points when saving");
    m_pPointsEdit->SetMinimum(2.0, true);
    for (const UINT nID : {IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_Z, IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_FN})
        SetButtonIcon(IDI_ICON_SAVE, static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))), ICON_FRACTION);
    AddToolTip(IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_Z, "Saves Z vs Time curve");
    AddToolTip(IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_FN, "Saves Normal Force vs Time curve");
    AddToolTip(IDC_BUTTON_FORCE_CLAMP_START, "Starts / Stops the Force Clamp process");
    for (CCurveButtonPreviewWithTools* pPreview : {&m_previewZ, &m_previewForce})
    {
        pPreview->SetGraph(nullptr);
        pPreview->InitPreview();
    }
    UpdateCurveNumberRange();
    ShowCurves();
    return TRUE;
}

void CPageForceClampProcess::OnDestroy()
{
    if (m_bRunning)
        StopRun();
    for (const UINT nID : {IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_Z, IDC_BUTTON_FORCE_CLAMP_CURVE_SAVE_FN})
        DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))));
    CPropertyPageResizing::OnDestroy();
}

bool CPageForceClampProcess::IsForceClampRunning()
{
    const CThreadDSP* pThread = GetThreadDSP();
    return pThread && pThread->GetAction() == THREAD_DO_FORCE_CLAMP;
}

bool CPageForceClampProcess::CheckSettings(CString* pstrError)
{
    CForceClampSettings* pSettings = GetForceClampSettings();
    CString strError;
    if (!pSettings)
        ;
    else if (pSettings->GetNumberOfCurvesToAcquire() < 1)
        strError = "The number of curves cannot be zero";
    else if (pSettings->GetNumberOfIntervals() > MAX_INTERVALS)
        strError.Format("The number of intervals is too high. Maximum is %d", MAX_INTERVALS);
    else if (pSettings->GetTotalIntervalTime() < MIN_PROGRAMME_MS)
        strError.Format("The total interval time is too low. Minimum is %d ms", MIN_PROGRAMME_MS);
    else
    {
        // A step of the programme at most the board's response time: whole samples per step.
        const std::int64_t iStep = static_cast<std::int64_t>(ResponseBound());
        const std::int64_t iSamples = (pSettings->GetTotalIntervalTime() - 1) / iStep + 1;
        pSettings->m_iSamplesPerStep = static_cast<int>(std::min<std::int64_t>(iSamples, 2147483647));
        return true;
    }
    if (pstrError)
        *pstrError = strError;
    return false;
}

bool CPageForceClampProcess::SetThreadActionAndWait(int iAction)
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return false;
    pThread->SetAction(iAction);
    const DWORD dwBound = ResponseBound();
    const DWORD dwStart = GetTickCount();
    while (pThread->GetAck() != iAction)
    {
        if (GetTickCount() - dwStart >= dwBound)
        {
            LogMessage("[CPageForceClampProcess] The DSP thread did not take action %d in %lu ms", iAction,
                       static_cast<unsigned long>(dwBound));
            return false;
        }
        Sleep(ACK_POLL_MS);
    }
    return true;
}

void CPageForceClampProcess::SetRunningControls(bool bRunning)
{
    m_bRunning = bRunning;
    if (auto* pSheet = dynamic_cast<CZoltPropertySheet*>(GetParent()))
        for (int i = 0; i < EDITING_PAGES; ++i)
            pSheet->BlockPage(i, bRunning ? FALSE : TRUE);
    SetDlgItemText(IDC_BUTTON_FORCE_CLAMP_START, bRunning ? "Stop" : "Start");
    // The controls that follow the run's state follow it at once.
    if (GetSafeHwnd())
        UpdateDialogControls(this, FALSE);
}

void CPageForceClampProcess::StartRun()
{
    if (m_bRunning || IsForceClampRunning())
        return;
    CString strError;
    if (!CheckSettings(&strError))
    {
        if (!strError.IsEmpty())
            ShowMessageBox(strError, MB_OK | MB_ICONERROR);
        return;
    }
    CForceClampSettings* pSettings = GetForceClampSettings();
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return;
    EmptyPreviews();
    pSettings->DeleteCurveGroups();
    SetDlgItemText(IDC_STATIC_FORCE_CLAMP_STATE, "");
    m_pCurveNumberEdit->SetValue(1.0, false, true);
    UpdateCurveNumberRange();
    SetRunningControls(true);
    m_iSavedThreadAction = pThread->GetAction();
    if (!SetThreadActionAndWait(THREAD_DO_NOTHING))
    {
        // A thread that did not answer takes no clamp: it gets its work back.
        pThread->SetAction(m_iSavedThreadAction);
        SetRunningControls(false);
        ShowMessageBox("The DSP thread did not answer.", MB_OK | MB_ICONERROR);
        return;
    }
    pThread->SetAction(THREAD_DO_FORCE_CLAMP);
}

void CPageForceClampProcess::StopRun()
{
    if (!m_bRunning)
        return;
    SetThreadActionAndWait(THREAD_DO_NOTHING);
    SetRunningControls(false);
    SetThreadActionAndWait(m_iSavedThreadAction);
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const CDsp* pDsp = GetDsp();
    if (pDsp && pDsp->IsSimulation() && pSettings && pSettings->GetNumberOfCurveGroups() == 0)
        SetDlgItemText(IDC_STATIC_FORCE_CLAMP_STATE, TEXT_NO_DATA);
}

void CPageForceClampProcess::OnButtonStart()
{
    if (m_bRunning)
        StopRun();
    else
        StartRun();
}

LRESULT CPageForceClampProcess::OnForceClampStart(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    StartRun();
    return 0;
}

LRESULT CPageForceClampProcess::OnForceClampNotify(WPARAM wParam, LPARAM /*lParam*/)
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    if (wParam == NOTIFY_CURVE && pSettings)
    {
        UpdateCurveNumberRange();
        m_pCurveNumberEdit->SetValue(pSettings->GetNumberOfCurveGroups(), false, true);
        ShowCurves();
    }
    else if (wParam == NOTIFY_FINISHED)
        StopRun();
    if (CCurveForceClamp* pZ = pSettings ? pSettings->GetCurve(0, 0) : nullptr)
    {
        const int iSamples = std::max(pZ->GetStoredSampleCount(), 2);
        m_pPointsEdit->SetMaximum(iSamples, true);
        m_pPointsEdit->SetValue(iSamples, false, true);
        m_pPointsEdit->RefreshColor(false, true);
    }
    UpdateDialogControls(this, FALSE);
    return 0;
}

void CPageForceClampProcess::UpdateCurveNumberRange()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const int iGroups = pSettings ? pSettings->GetNumberOfCurveGroups() : 0;
    if (m_pCurveNumberEdit->GetSafeHwnd())
        m_pCurveNumberEdit->SetMaximum(std::max(iGroups, 1), true);
}

int CPageForceClampProcess::GetShownCurve() const
{
    return SaturateToInt(m_pCurveNumberEdit->GetValue());
}

void CPageForceClampProcess::EmptyPreviews()
{
    for (CCurveButtonPreviewWithTools* pPreview : {&m_previewZ, &m_previewForce})
    {
        pPreview->SetGraph(nullptr);
        if (pPreview->GetSafeHwnd())
            pPreview->Invalidate();
    }
}

void CPageForceClampProcess::ShowCurves()
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    const int iGroup = GetShownCurve() - 1;
    CCurveButtonPreviewWithTools* arrPreviews[2] = {&m_previewZ, &m_previewForce};
    for (int k = 0; k < 2; ++k)
    {
        CCurveForceClamp* pCurve = pSettings ? pSettings->GetCurve(iGroup, k) : nullptr;
        if (arrPreviews[k]->GetGraph() != pCurve)
        {
            arrPreviews[k]->SetGraph(pCurve);
            if (arrPreviews[k]->GetSafeHwnd())
                arrPreviews[k]->InitPreview();
        }
        if (arrPreviews[k]->GetSafeHwnd())
            arrPreviews[k]->Invalidate();
    }
}

void CPageForceClampProcess::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const CWnd* pBar = GetDlgItem(IDC_SCROLLBAR_FRAME_NUMBER);
    const CForceClampSettings* pSettings = GetForceClampSettings();
    if (pBar && reinterpret_cast<const CWnd*>(pScrollBar) == pBar && pSettings && !m_bRunning)
    {
        const int iShown = GetShownCurve();
        if (nSBCode == SB_LINELEFT && iShown > 1)
            m_pCurveNumberEdit->SetValue(iShown - 1, false, true);
        else if (nSBCode == SB_LINERIGHT && iShown < pSettings->GetNumberOfCurveGroups())
            m_pCurveNumberEdit->SetValue(iShown + 1, false, true);
        ShowCurves();
    }
    CPropertyPageResizing::OnHScroll(nSBCode, nPos, pScrollBar);
}

LRESULT CPageForceClampProcess::OnNumericValueValidated(WPARAM /*wParam*/, LPARAM lParam)
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    if (reinterpret_cast<const CNumericEdit*>(lParam) != m_pCurveNumberEdit.get() || !pSettings)
        return 0;
    m_pCurveNumberEdit->SetValue(
        std::clamp(GetShownCurve(), 1, std::max(pSettings->GetNumberOfCurveGroups(), 1)), false, true);
    ShowCurves();
    return 0;
}

void CPageForceClampProcess::SaveCurve(int iCurve)
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    CSavingOptions* pOptions = GetSavingOptions();
    CCurveForceClamp* pCurve = pSettings ? pSettings->GetCurve(GetShownCurve() - 1, iCurve) : nullptr;
    if (!pCurve || !pOptions || iCurve < 0 || iCurve > 1)
        return;
    const CString strPath = pOptions->GetCurrentFilePath() + SUFFIXES[iCurve];
    bool bSaved = false;
    {
        CZoltWaitCursor waitCursor;
        const std::unique_ptr<CCurve> pFull(
            pCurve->CreateFullCurve(SaturateToInt(m_pPointsEdit->GetValue())));
        // The clamp's curves have no acquisition header: the save takes the comments itself.
        if (pFull)
            pFull->SetComments(TakeAcquisitionComments());
        bSaved = pFull && pFull->SaveToFile(strPath);
    }
    if (!bSaved)
    {
        // The next save tries the same name again.
        ShowMessageBox("Problems saving file:\n" + strPath, MB_OK | MB_ICONERROR);
        return;
    }
    pOptions->IncrementFileNumber();
    ShowInfoMessage("Saved successfully", "", SAVED_MESSAGE_MS);
}

void CPageForceClampProcess::OnButtonSaveZ()
{
    SaveCurve(0);
}

void CPageForceClampProcess::OnButtonSaveForce()
{
    SaveCurve(1);
}

void CPageForceClampProcess::OnUpdateStart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bRunning || CSystemCondition(FEEDBACK_CLOSED).IsMet());
}

void CPageForceClampProcess::OnUpdateIdleControls(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bRunning);
}

void CPageForceClampProcess::OnUpdateSave(CCmdUI* pCmdUI)
{
    const CForceClampSettings* pSettings = GetForceClampSettings();
    CCurveForceClamp* pZ = pSettings ? pSettings->GetCurve(GetShownCurve() - 1, 0) : nullptr;
    pCmdUI->Enable(!m_bRunning && pZ && pZ->GetStoredSampleCount() >= 1);
}
