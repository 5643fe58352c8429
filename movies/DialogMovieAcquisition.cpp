#include "movies/DialogMovieAcquisition.h"

#include <algorithm>
#include <cmath>

#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF EDIT_COLOR = CNumericColorEdit::BAR_COLOR;
constexpr COLORREF READ_ONLY_COLOR = CNumericColorEdit::BAR_READ_ONLY_COLOR;
constexpr COLORREF MODIFIED_COLOR = CNumericColorEdit::BAR_MODIFIED_COLOR;
constexpr int ANY_DIGITS = 9;
constexpr int DRIFT_OFF_ITEM = 0;

std::vector<CDialog::UnitItem_t> MakeTemplate()
{
    const DWORD edit = ES_LEFT | WS_BORDER | WS_TABSTOP;
    return {
        {"Static", "Number of frames:", SS_LEFT, 8, 10, 90, 10, IDC_STATIC},
        {"Edit", "", edit, 110, 8, 60, 12, IDC_EDIT_NUMBEROFFRAMES},
        {"ScrollBar", "", SBS_VERT, 172, 8, 10, 12, IDC_SCROLLBAR_NUMBEROFFRAMES},
        {"Static", "Delay time (ms):", SS_LEFT, 8, 26, 90, 10, IDC_STATIC},
        {"Edit", "", edit, 110, 24, 60, 12, IDC_EDIT_DELAY_TIME},
        {"ScrollBar", "", SBS_VERT, 172, 24, 10, 12, IDC_SCROLLBAR_DELAY_TIME},
        {"Button", "Allow parameter evolution", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 44, 150, 10,
         IDC_CHECK_PARAMETER_EVOLUTION},
        {"Static", "Final bias (mV):", SS_LEFT, 8, 60, 100, 10, IDC_STATIC},
        {"Edit", "", edit, 110, 58, 60, 12, IDC_EDIT_FINAL_BIAS},
        {"ScrollBar", "", SBS_VERT, 172, 58, 10, 12, IDC_SCROLLBAR_FINAL_BIAS},
        {"Static", "Final set point(V):", SS_LEFT, 8, 76, 100, 10, IDC_STATIC_FINAL_SET_POINT},
        {"Edit", "", edit, 110, 74, 60, 12, IDC_EDIT_FINAL_SET_POINT},
        {"ScrollBar", "", SBS_VERT, 172, 74, 10, 12, IDC_SCROLLBAR_FINAL_SET_POINT},
        {"Static", "Bias increment(mV):", SS_LEFT, 8, 92, 100, 10, IDC_STATIC},
        {"Edit", "", edit, 110, 90, 60, 12, IDC_EDIT_BIAS_INCREMENT},
        {"Static", "Set point Increment(V):", SS_LEFT, 8, 108, 100, 10, IDC_STATIC_SET_POINT_INCREMENT},
        {"Edit", "", edit, 110, 106, 60, 12, IDC_EDIT_SET_POINT_INCREMENT},
        {"Button", "XY drift correction", BS_GROUPBOX, 6, 124, 184, 88, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 12, 136, 170, 60,
         IDC_COMBO_XYDRIFTCORRECTION},
        {"Static", "Max drift allowed (nm):", SS_LEFT, 12, 154, 90, 10, IDC_STATIC},
        {"Edit", "", edit, 104, 152, 50, 12, IDC_EDIT_MAX_DRIFT_CORRECTION_ALLOWED},
        {"ScrollBar", "", SBS_VERT, 156, 152, 10, 12, IDC_SCROLLBAR_MAX_DRIFT_CORRECTION_ALLOWED},
        {"Button", "Enable", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 168, 60, 10,
         IDC_CHECK_ENABLE_MAX_DRIFT_CORRECTION},
        {"Static", "Frame synchronization:", SS_LEFT, 12, 184, 90, 10, IDC_STATIC},
        {"Button", "On", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 196, 40, 10,
         IDC_RADIO_FRAME_SYNCHRONIZATION_ON},
        {"Button", "Off", BS_AUTORADIOBUTTON, 60, 196, 40, 10, IDC_RADIO_FRAME_SYNCHRONIZATION_OFF},
        {"Button", "Auto", BS_AUTORADIOBUTTON, 108, 196, 40, 10, IDC_RADIO_FRAME_SYNCHRONIZATION_AUTO},
        {"Button", "Start Movie", BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 220, 76, 16, ID_BUTTON_START},
    };
}

// A field of the dialog, owned by it, with the colours of the acquisition bars.
std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(pParent, EDIT_COLOR, READ_ONLY_COLOR, MODIFIED_COLOR,
                                               READ_ONLY_COLOR, RGB(0, 0, 0));
}

// The value held within the field's limits, written back when it was outside.
void Clamp(CNumericEdit* pEdit)
{
    const double lfValue = pEdit->GetValue();
    const double lfHeld = std::clamp(lfValue, pEdit->GetMinimum(), pEdit->GetMaximum());
    if (lfHeld != lfValue)
        pEdit->SetValue(lfHeld, false, true);
}

bool IsCurrentHead()
{
    bool bCurrent = false;
    ReadActiveHead([&bCurrent](const CHeadSettings& head)
                   { bCurrent = head.IsSTM() || head.IsTuningFork(); });
    return bCurrent;
}
} // namespace

bool CDialogMovieAcquisition::s_bInChange = false;

BEGIN_MESSAGE_MAP(CDialogMovieAcquisition, CDialogResizing)
ON_WM_CLOSE()
ON_COMMAND(IDC_CHECK_PARAMETER_EVOLUTION, &CDialogMovieAcquisition::OnCheckParameterEvolution)
ON_COMMAND(IDC_CHECK_ENABLE_MAX_DRIFT_CORRECTION, &CDialogMovieAcquisition::OnCheckEnableMaxDriftCorrection)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_XYDRIFTCORRECTION,
           &CDialogMovieAcquisition::OnSelchangeComboXYDriftCorrection)
ON_COMMAND_RANGE(IDC_RADIO_FRAME_SYNCHRONIZATION_ON, IDC_RADIO_FRAME_SYNCHRONIZATION_AUTO,
                 &CDialogMovieAcquisition::OnRadioFrameSynchronization)
ON_COMMAND(ID_BUTTON_START, &CDialogMovieAcquisition::OnButtonStart)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogMovieAcquisition::OnNumericValueChanged)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogMovieAcquisition::OnNumericValueChanged)
ON_MESSAGE(WM_SCAN_PARAMETERS_APPLIED, &CDialogMovieAcquisition::OnScanParametersSent)
END_MESSAGE_MAP()

CDialogMovieAcquisition::CDialogMovieAcquisition(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_MOVIE_ACQUISITION, pParent), m_pFrames(MakeEdit(this)),
      m_pDelay(MakeEdit(this)), m_pFinalBias(MakeEdit(this)), m_pFinalSetPoint(MakeEdit(this)),
      m_pBiasIncrement(MakeEdit(this)), m_pSetPointIncrement(MakeEdit(this)), m_pMaxDrift(MakeEdit(this))
{
    SetPlacementKey("Movie Acquisition setup dialog placement");
    SetTemplateInDialogUnits(196, 244, MakeTemplate());
}

CDialogMovieAcquisition::~CDialogMovieAcquisition()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->m_pDialogMovieAcquisition == this)
        pFrame->m_pDialogMovieAcquisition = nullptr;
}

double CDialogMovieAcquisition::Increment(double lfPresent, double lfFinal, double lfFrames)
{
    return lfFrames > 1.0 ? (lfFinal - lfPresent) / (lfFrames - 1.0) : 0.0;
}

CString CDialogMovieAcquisition::GetSetPointUnit()
{
    const CTopoDlgBar* pBar = GetTopoDlgBar();
    return pBar && !pBar->m_strSetPointUnit.IsEmpty() ? pBar->m_strSetPointUnit : CString("V");
}

double CDialogMovieAcquisition::GetPresentSetPoint()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->GetSetPoint(GetSetPointUnit()) : 0.0;
}

double CDialogMovieAcquisition::GetPresentBias()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->m_lfBias.load() : 0.0;
}

void CDialogMovieAcquisition::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_XYDRIFTCORRECTION, m_comboDrift);
}

BOOL CDialogMovieAcquisition::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    CMovieAcquisitionData* pData = GetMovieAcquisitionData();
    const bool bEvolution = pData && pData->IsParameterEvolutionAllowed();
    const bool bMaxDrift = pData && pData->IsMaximumDriftCorrection();
    CheckDlgButton(IDC_CHECK_PARAMETER_EVOLUTION, bEvolution ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_ENABLE_MAX_DRIFT_CORRECTION, bMaxDrift ? BST_CHECKED : BST_UNCHECKED);
    m_strUnit = GetSetPointUnit();

    m_pFrames->SubclassEdit(IDC_EDIT_NUMBEROFFRAMES, this, false, ANY_DIGITS, 0, true,
                            pData ? pData->GetNumberOfFrames() : 1, "Number of frames", -1,
                            IDC_SCROLLBAR_NUMBEROFFRAMES);
    m_pFrames->SetSteps(0, 1.0, 1.0, 1.0);
    m_pFrames->SetMinimum(1.0, true);
    m_pFrames->SetMaximum(MAXIMUM_FRAMES, true);
    Clamp(m_pFrames.get());
    m_pDelay->SubclassEdit(IDC_EDIT_DELAY_TIME, this, false, ANY_DIGITS, 0, true,
                           pData ? pData->GetTimeDelay() : 0, "Delay Time", -1, IDC_SCROLLBAR_DELAY_TIME);
    m_pDelay->SetSteps(0, 1.0, 1.0, 1.0);
    m_pDelay->SetMinimum(0.0, true);
    m_pDelay->SetMaximum(MAXIMUM_DELAY_MS, true);
    Clamp(m_pDelay.get());
    m_pFinalBias->SubclassEdit(IDC_EDIT_FINAL_BIAS, this, true, ANY_DIGITS, 2, true,
                               pData ? static_cast<double>(pData->GetFinalBias()) : 0.0, "Final Bias", -1,
                               IDC_SCROLLBAR_FINAL_BIAS);
    m_pFinalBias->SetSteps(1, 0.1, 0.01, 0.001);
    if (const CMicro* pMicro = GetMicro())
    {
        m_pFinalBias->SetMinimum(pMicro->GetMinBias(), true);
        m_pFinalBias->SetMaximum(pMicro->GetMaxBias(), true);
        Clamp(m_pFinalBias.get());
    }
    m_pFinalSetPoint->SubclassEdit(IDC_EDIT_FINAL_SET_POINT, this, true, ANY_DIGITS, 2, true, 0.0,
                                   "Final Set Point", -1, IDC_SCROLLBAR_FINAL_SET_POINT);
    m_pFinalSetPoint->SetSteps(1, 0.1, 0.01, 0.001);
    SetSetPointLimits();
    m_pFinalSetPoint->SetValue(DSPVoltsToUnit(pData ? pData->GetFinalSetPoint() : 0.0, m_strUnit), false,
                               true);
    Clamp(m_pFinalSetPoint.get());
    m_pBiasIncrement->SubclassEdit(IDC_EDIT_BIAS_INCREMENT, this, true, ANY_DIGITS, 6, false, 0.0,
                                   "Bias increment");
    m_pSetPointIncrement->SubclassEdit(IDC_EDIT_SET_POINT_INCREMENT, this, true, ANY_DIGITS, 6, false, 0.0,
                                       "Set point increment");
    m_pMaxDrift->SubclassEdit(IDC_EDIT_MAX_DRIFT_CORRECTION_ALLOWED, this, false, ANY_DIGITS, 2, true,
                              pData ? pData->GetMaximumDriftCorrectionValue() : 0.0, "Max drift allowed", -1,
                              IDC_SCROLLBAR_MAX_DRIFT_CORRECTION_ALLOWED);
    m_pMaxDrift->SetSteps(1, 0.1, 0.01, 0.001);
    SetEvolutionEditable(bEvolution);
    SetMaxDriftEditable(bMaxDrift);
    SetUnitLabels();
    ComputeBiasIncrement();
    ComputeSetPointIncrement();
    for (CNumericColorEdit* pEdit :
         {m_pFrames.get(), m_pDelay.get(), m_pFinalBias.get(), m_pFinalSetPoint.get(), m_pBiasIncrement.get(),
          m_pSetPointIncrement.get(), m_pMaxDrift.get()})
        pEdit->RefreshColor(false, true);

    for (const char* pszMethod : DRIFT_METHODS)
        m_comboDrift.AddString(pszMethod);
    // The stored method selects its item; any other one is off.
    const int iMethod = pData ? pData->GetXYDriftCorrectionMethod() : -1;
    m_comboDrift.SetCurSel(iMethod == 0 ? 1 : iMethod == 1 ? 2 : DRIFT_OFF_ITEM);
    OnSelchangeComboXYDriftCorrection();
    const int iSynchronization = pData ? pData->GetFrameSynchronization() : 0;
    CheckDlgButton(iSynchronization == 0   ? IDC_RADIO_FRAME_SYNCHRONIZATION_OFF
                   : iSynchronization == 1 ? IDC_RADIO_FRAME_SYNCHRONIZATION_ON
                                           : IDC_RADIO_FRAME_SYNCHRONIZATION_AUTO,
                   BST_CHECKED);
    m_bInitialised = true;
    return TRUE;
}

void CDialogMovieAcquisition::SetEvolutionEditable(bool bEditable)
{
    for (CNumericColorEdit* pEdit : {m_pFinalBias.get(), m_pFinalSetPoint.get()})
        bEditable ? pEdit->SetEditableMode() : pEdit->SetReadOnlyMode();
    for (const UINT nID : {IDC_SCROLLBAR_FINAL_BIAS, IDC_SCROLLBAR_FINAL_SET_POINT})
        if (CWnd* pBar = GetDlgItem(nID))
            pBar->EnableWindow(bEditable ? TRUE : FALSE);
}

void CDialogMovieAcquisition::SetMaxDriftEditable(bool bEditable)
{
    bEditable ? m_pMaxDrift->SetEditableMode() : m_pMaxDrift->SetReadOnlyMode();
    if (CWnd* pBar = GetDlgItem(IDC_SCROLLBAR_MAX_DRIFT_CORRECTION_ALLOWED))
        pBar->EnableWindow(bEditable ? TRUE : FALSE);
}

void CDialogMovieAcquisition::SetSetPointLimits()
{
    const double lfMaximum = std::fabs(DSPVoltsToUnit(SET_POINT_LIMIT_DSP_VOLTS, m_strUnit));
    m_pFinalSetPoint->SetMaximum(lfMaximum, true);
    m_pFinalSetPoint->SetMinimum(IsCurrentHead() ? 0.0 : -lfMaximum, true);
}

void CDialogMovieAcquisition::SetUnitLabels()
{
    SetDlgItemText(IDC_STATIC_FINAL_SET_POINT, "Final set point(" + m_strUnit + "):");
    SetDlgItemText(IDC_STATIC_SET_POINT_INCREMENT, "Set point Increment(" + m_strUnit + "):");
}

void CDialogMovieAcquisition::ComputeBiasIncrement()
{
    m_pBiasIncrement->SetValue(Increment(GetPresentBias(), m_pFinalBias->GetValue(), m_pFrames->GetValue()),
                               false, true);
}

void CDialogMovieAcquisition::ComputeSetPointIncrement()
{
    m_pSetPointIncrement->SetValue(
        Increment(GetPresentSetPoint(), m_pFinalSetPoint->GetValue(), m_pFrames->GetValue()), false, true);
}

void CDialogMovieAcquisition::OnSetPointUnitChanged()
{
    const CString strOld = m_strUnit;
    const double lfDSPVolts = UnitToDSPVolts(m_pFinalSetPoint->GetValue(), strOld);
    m_strUnit = GetSetPointUnit();
    SetSetPointLimits();
    m_pFinalSetPoint->SetValue(DSPVoltsToUnit(lfDSPVolts, m_strUnit), false, true);
    Clamp(m_pFinalSetPoint.get());
    SetUnitLabels();
    ComputeSetPointIncrement();
}

void CDialogMovieAcquisition::OnCheckParameterEvolution()
{
    const bool bOn = IsDlgButtonChecked(IDC_CHECK_PARAMETER_EVOLUTION) == BST_CHECKED;
    if (CMovieAcquisitionData* pData = GetMovieAcquisitionData())
        pData->SetParameterEvolutionAllowed(bOn);
    SetEvolutionEditable(bOn);
}

void CDialogMovieAcquisition::OnCheckEnableMaxDriftCorrection()
{
    SetMaxDriftEditable(IsDlgButtonChecked(IDC_CHECK_ENABLE_MAX_DRIFT_CORRECTION) == BST_CHECKED);
}

void CDialogMovieAcquisition::OnSelchangeComboXYDriftCorrection()
{
    const int iItem = m_comboDrift.GetCurSel();
    if (iItem < 0)
        return;
    CString strMethod;
    m_comboDrift.GetLBText(iItem, strMethod);
    if (CMovieAcquisitionData* pData = GetMovieAcquisitionData())
        pData->SetXYDriftCorrectionMethod(strMethod);
}

void CDialogMovieAcquisition::OnRadioFrameSynchronization(UINT nID)
{
    CMovieAcquisitionData* pData = GetMovieAcquisitionData();
    if (!pData)
        return;
    pData->SetFrameSynchronization(nID == IDC_RADIO_FRAME_SYNCHRONIZATION_ON    ? 1
                                   : nID == IDC_RADIO_FRAME_SYNCHRONIZATION_OFF ? 0
                                                                                : 2);
}

LRESULT CDialogMovieAcquisition::OnNumericValueChanged(WPARAM, LPARAM)
{
    if (s_bInChange)
        return 0;
    s_bInChange = true;
    Clamp(m_pFrames.get());
    if (IsDlgButtonChecked(IDC_CHECK_PARAMETER_EVOLUTION) == BST_CHECKED)
    {
        Clamp(m_pFinalBias.get());
        Clamp(m_pFinalSetPoint.get());
        if (m_bInitialised)
        {
            if (m_pFinalBias->IsModified())
            {
                m_pFinalBias->RefreshColor(false, true);
                ComputeBiasIncrement();
                m_pBiasIncrement->RefreshColor(false, true);
            }
            if (m_pFinalSetPoint->IsModified())
            {
                m_pFinalSetPoint->RefreshColor(false, true);
                ComputeSetPointIncrement();
                m_pSetPointIncrement->RefreshColor(false, true);
            }
            if (m_pFrames->IsModified())
            {
                m_pFrames->RefreshColor(false, true);
                ComputeBiasIncrement();
                ComputeSetPointIncrement();
                m_pBiasIncrement->RefreshColor(false, true);
                m_pSetPointIncrement->RefreshColor(false, true);
            }
        }
    }
    s_bInChange = false;
    return 0;
}

LRESULT CDialogMovieAcquisition::OnScanParametersSent(WPARAM, LPARAM)
{
    if (IsDlgButtonChecked(IDC_CHECK_PARAMETER_EVOLUTION) == BST_CHECKED)
    {
        ComputeBiasIncrement();
        ComputeSetPointIncrement();
    }
    return 0;
}

void CDialogMovieAcquisition::OnButtonStart()
{
    CMovieAcquisitionData* pData = GetMovieAcquisitionData();
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pData || !pFrame)
    {
        LogMessage("[CDialogMovieAcquisition::OnButtonStart] No acquisition to record a movie from");
        return;
    }
    Clamp(m_pFrames.get());
    Clamp(m_pDelay.get());
    pData->SetState(MOVIE_STATE_STARTING);
    pData->SetNumberOfFrames(static_cast<int>(m_pFrames->GetValue()));
    pData->SetInitialBias(GetPresentBias());
    pData->SetFinalBias(m_pFinalBias->GetValue());
    pData->SetInitialSetPoint(CMeasure(GetPresentSetPoint(), m_strUnit));
    pData->SetFinalSetPoint(CMeasure(m_pFinalSetPoint->GetValue(), m_strUnit));
    pData->SetTimeDelay(static_cast<int>(m_pDelay->GetValue()));
    pData->SetMaximumDriftCorrectionValue(m_pMaxDrift->GetValue());
    pData->SetMaximumDriftCorrection(IsDlgButtonChecked(IDC_CHECK_ENABLE_MAX_DRIFT_CORRECTION) ==
                                     BST_CHECKED);
    pFrame->StartMovieAcquisitionProgress();
    // The run belongs to the progress dialog now; the frame closes this one.
    ShowWindow(SW_HIDE);
    if (HWND hFrame = pFrame->GetSafeHwnd())
        ::PostMessage(hFrame, WM_COMMAND, ID_MOVIE_ACQUISITION, 0);
}

void CDialogMovieAcquisition::OnClose()
{
    if (HWND hFrame = GetMainDAFrameWindow();
        hFrame && ::PostMessage(hFrame, WM_COMMAND, ID_MOVIE_ACQUISITION, 0))
        return;
    DestroyWindow();
}
