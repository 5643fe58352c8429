#include "modes/calibration/DialogInterferometerCalibration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/DspThreadPause.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/Topo.h"
#include "console/Dialog2ndFeedback.h"
#include "controls/NumericColorEdit.h"
#include "data/Curve.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowHandles.h"
#include "resources/Resource.h"

namespace
{
constexpr int ANY_DIGITS = 0x7fff;
constexpr int STEP_ADDITIVE = 0;
constexpr int DECIMALS = 4;
constexpr double VOLTS_PER_COUNT = 10.0 / 32768.0;
// The tip-sample voltage the bias output can take.
constexpr double LIMIT_VOLTS = 10.0;
constexpr char UNIT_DSP_VOLTS[] = "DSP V";

struct EditRow_t
{
    UINT nID;
    const char* pszName;
    bool bNegative;
    bool bEditable;
};
constexpr EditRow_t EDIT_ROWS[CDialogInterferometerCalibration::EDITS] = {
    {IDC_EDIT_INTERFEROMETER_CAL_OFFSET_IV, "Offset", true, true},
    {IDC_EDIT_INTERFEROMETER_CAL_AMPLITUDE_IV, "Amplitude", false, true},
    {IDC_EDIT_INTERFEROMETER_CAL_WAVELENGTH, "Wavelength", false, true},
    {IDC_EDIT_INTERFEROMETER_CAL_SET_POINT, "Set Point", true, false},
    {IDC_EDIT_INTERFEROMETER_CAL_CALCULATED, "Calculated calibration", true, false},
    {IDC_EDIT_INTERFEROMETER_CAL_USED, "Used calibration", true, false},
};

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    return {
        {"Button", "", BS_OWNERDRAW, 4, 4, 196, 196, IDC_BUTTON_TARGET},
        {"Button", "Sweep", BS_GROUPBOX, 206, 2, 150, 82, IDC_STATIC},
        {"Static", "Offset (V):", 0, 212, 16, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 284, 14, 50, 12, IDC_EDIT_INTERFEROMETER_CAL_OFFSET_IV},
        {"ScrollBar", "", SBS_HORZ, 336, 14, 14, 12, IDC_SCROLLBAR_INTERFEROMETER_CAL_OFFSET_IV},
        {"Static", "Amplitude (V):", 0, 212, 32, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 284, 30, 50, 12, IDC_EDIT_INTERFEROMETER_CAL_AMPLITUDE_IV},
        {"ScrollBar", "", SBS_HORZ, 336, 30, 14, 12, IDC_SCROLLBAR_INTERFEROMETER_CAL_AMPLITUDE_IV},
        {"Static", "Wavelength (nm):", 0, 212, 48, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 284, 46, 50, 12, IDC_EDIT_INTERFEROMETER_CAL_WAVELENGTH},
        {"ScrollBar", "", SBS_HORZ, 336, 46, 14, 12, IDC_SCROLLBAR_INTERFEROMETER_CAL_WAVELENGTH},
        {"Button", "Invert signal", BS_AUTOCHECKBOX | WS_TABSTOP, 212, 66, 70, 10,
         IDC_CHECK_INTERFEROMETER_CAL_INVERT_SIGNAL},
        {"Button", "Stop", WS_TABSTOP, 300, 64, 50, 14, IDC_BUTTON_INTERFEROMETER_CAL_STOP_GO},
        {"Button", "Set point", BS_GROUPBOX, 206, 88, 150, 60, IDC_STATIC},
        {"Static", "Set Point (V):", 0, 212, 102, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER, 284, 100, 66, 12, IDC_EDIT_INTERFEROMETER_CAL_SET_POINT},
        {"Button", "Main feedback", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 212, 118, 80, 10,
         IDC_RADIO_INTEFEROMETER_CAL_FIRST_FEEDBACK},
        {"Button", "Second feedback", BS_AUTORADIOBUTTON, 212, 132, 80, 10,
         IDC_RADIO_INTEFEROMETER_CAL_SECOND_FEEDBACK},
        {"Button", "Apply", WS_TABSTOP, 300, 124, 50, 14, IDC_BUTTON_INTERFEROMETER_CAL_APPLY_FEEDBACK},
        {"Button", "Calibration", BS_GROUPBOX, 206, 152, 150, 64, IDC_STATIC},
        {"Static", "Calculated (nm/V):", 0, 212, 166, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER, 284, 164, 66, 12, IDC_EDIT_INTERFEROMETER_CAL_CALCULATED},
        {"Static", "Used (nm/V):", 0, 212, 182, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER, 284, 180, 66, 12, IDC_EDIT_INTERFEROMETER_CAL_USED},
        {"Button", "Set calibration", WS_TABSTOP, 284, 196, 66, 14,
         IDC_BUTTON_INTERFEROMETER_CAL_APPLY_CALIBRATION},
        {"Button", "Exit", WS_TABSTOP, 306, 222, 50, 14, IDCANCEL},
    };
}

double Edited(const CNumericEdit& edit)
{
    const double lfValue = edit.GetValue();
    return std::isfinite(lfValue) ? lfValue : 0.0;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogInterferometerCalibration, CZoltDialog)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_MESSAGE(WM_INTERFEROMETER_SWEEP_DATA, &CDialogInterferometerCalibration::OnSweepData)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogInterferometerCalibration::OnEditChanged)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogInterferometerCalibration::OnEditChanged)
ON_COMMAND(IDC_BUTTON_INTERFEROMETER_CAL_STOP_GO, &CDialogInterferometerCalibration::OnStopGo)
ON_COMMAND(IDC_CHECK_INTERFEROMETER_CAL_INVERT_SIGNAL, &CDialogInterferometerCalibration::OnInvertSignal)
ON_COMMAND(IDC_BUTTON_INTERFEROMETER_CAL_APPLY_FEEDBACK, &CDialogInterferometerCalibration::OnApplyFeedback)
ON_COMMAND(IDC_BUTTON_INTERFEROMETER_CAL_APPLY_CALIBRATION,
           &CDialogInterferometerCalibration::OnSetCalibration)
END_MESSAGE_MAP()

CDialogInterferometerCalibration::CDialogInterferometerCalibration(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_INTERFEROMETER_CALIBRATION, pParent)
{
    for (auto& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0));
    m_pCurve = std::make_unique<CCurve>("V", "V", 0);
    if (m_pCurve->SetSize(1, CInterferometerSweep::POINTS, true))
        for (int i = 0; i < CInterferometerSweep::POINTS; ++i)
            m_pCurve->SetPoint(0, i, 0.0, 0.0);
    m_pCurve->SetXAxisText(CFormattedString("V [V]", false));
    m_pCurve->SetYAxisText(CFormattedString("V [V]", false));
    m_thread.SetFunction(&CDialogInterferometerCalibration::SweepThreadProc, this);
    SetTemplateInDialogUnits(360, 240, TemplateItems());
}

CDialogInterferometerCalibration::~CDialogInterferometerCalibration() = default;

CNumericEdit* CDialogInterferometerCalibration::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

void CDialogInterferometerCalibration::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_TARGET, m_plot);
}

BOOL CDialogInterferometerCalibration::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    // The worker drives the board alone.
    m_pThreadPause = std::make_unique<CDspThreadPause>();
    const CTopo* pTopo = GetTopo();
    m_lfSavedBias = pTopo ? pTopo->m_lfBias.load() : 0.0;
    const CForceCaliData* pForceCali = GetForceCaliData();
    const double tlfValues[EDITS] = {m_lfSavedBias / 1000.0,
                                     0.0,
                                     DEFAULT_WAVELENGTH_NM,
                                     0.0,
                                     0.0,
                                     pForceCali ? pForceCali->m_lfConversionFactor : 0.0};
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit& edit = *m_tpEdits[static_cast<std::size_t>(i)];
        edit.SubclassEdit(static_cast<int>(row.nID), this, row.bNegative, ANY_DIGITS, DECIMALS, row.bEditable,
                          tlfValues[i], row.pszName);
        edit.SetSteps(STEP_ADDITIVE, 0.05, 0.01, 0.001);
    }
    // The ramp stays within what the bias output takes.
    m_tpEdits[EDIT_OFFSET]->SetMinimum(-LIMIT_VOLTS, true);
    m_tpEdits[EDIT_OFFSET]->SetMaximum(LIMIT_VOLTS, true);
    m_tpEdits[EDIT_AMPLITUDE]->SetMaximum(LIMIT_VOLTS, true);
    StoreRampValues();
    m_lfCalculated = std::numeric_limits<double>::quiet_NaN();
    m_plot.InitPreview();
    m_plot.SetGraph(m_pCurve.get());
    CheckDlgButton(static_cast<int>(IDC_RADIO_INTEFEROMETER_CAL_FIRST_FEEDBACK), BST_CHECKED);
    ComputeResults();
    if (!m_thread.Start())
        LogMessage("[CDialogInterferometerCalibration::OnInitDialog] The sweeps could not start");
    return TRUE;
}

void CDialogInterferometerCalibration::StoreRampValues()
{
    m_lfOffset = Edited(*m_tpEdits[EDIT_OFFSET]);
    m_lfAmplitude = Edited(*m_tpEdits[EDIT_AMPLITUDE]);
}

UINT CDialogInterferometerCalibration::SweepThreadProc(CCommonThread* pThread)
{
    auto* pDialog = static_cast<CDialogInterferometerCalibration*>(pThread->m_pData);
    const HWND hDialog = pDialog->GetSafeHwnd();
    CMicro* pMicro = GetMicro();
    CInterferometerSweep sweep;
    while (!pThread->m_bStopThread && pMicro)
    {
        pThread->KeepAlive();
        pMicro->MoveXYToLineCenter(0.0, 0);
        // The ramp of this sweep, and the axis its plot takes.
        const double lfOffset = pDialog->m_lfOffset;
        const double lfAmplitude = pDialog->m_lfAmplitude;
        const CDsp* pDsp = GetDsp();
        const CurveRampBlock_t block = CInterferometerSweep::MakeBlock(
            pMicro->BiasToDAC((lfOffset - lfAmplitude) * 1000.0),
            pMicro->BiasToDAC((lfOffset + lfAmplitude) * 1000.0), pDsp ? pDsp->GetSamplingFrequency() : 0.0);
        if (!sweep.Run(block, pThread))
            break;
        {
            std::lock_guard<std::mutex> lock(pDialog->m_mxSweep);
            for (int i = 0; i < CInterferometerSweep::POINTS; ++i)
                pDialog->m_arrSignal[static_cast<std::size_t>(i)] =
                    sweep.GetSample(CInterferometerSweep::SIGNAL_CHANNEL, i);
            pDialog->m_lfSweepStart = lfOffset - lfAmplitude;
            pDialog->m_lfSweepHalfSpan = lfAmplitude;
        }
        ++pDialog->m_iSweepsRun;
        ::PostMessage(hDialog, WM_INTERFEROMETER_SWEEP_DATA, 0, 0);
    }
    // Told to stop or a block missing: the bias and the tip's place as they were.
    if (pMicro)
    {
        pMicro->ChangeBias(pDialog->m_lfSavedBias, FALSE, 10, FALSE);
        pMicro->MoveXYToLineLeft(0.0, 0, 0);
    }
    return 0;
}

LRESULT CDialogInterferometerCalibration::OnSweepData(WPARAM, LPARAM)
{
    if (!m_bRunning)
        return 0;
    const bool bInvert =
        IsDlgButtonChecked(static_cast<int>(IDC_CHECK_INTERFEROMETER_CAL_INVERT_SIGNAL)) == BST_CHECKED;
    {
        std::lock_guard<std::mutex> lock(m_mxSweep);
        const double lfStep = 2.0 * m_lfSweepHalfSpan / (CInterferometerSweep::POINTS - 1);
        for (int i = 0; i < CInterferometerSweep::POINTS; ++i)
        {
            const double lfY = m_arrSignal[static_cast<std::size_t>(i)] * VOLTS_PER_COUNT;
            m_pCurve->SetPoint(0, i, m_lfSweepStart + i * lfStep, bInvert ? -lfY : lfY);
        }
    }
    ++m_iSweeps;
    m_pCurve->UpdateLimits(false);
    m_plot.Invalidate();
    ComputeResults();
    return 0;
}

void CDialogInterferometerCalibration::ComputeResults()
{
    double lfMin = 0.0;
    double lfMax = 0.0;
    for (int i = 0; i < m_pCurve->GetNumberOfPoints(0); ++i)
    {
        const double lfY = m_pCurve->GetY(0, i);
        lfMin = i == 0 ? lfY : std::min(lfMin, lfY);
        lfMax = i == 0 ? lfY : std::max(lfMax, lfY);
    }
    const InterferometerResults_t results =
        ComputeInterferometerResults(lfMin, lfMax, Edited(*m_tpEdits[EDIT_WAVELENGTH]));
    m_tpEdits[EDIT_SET_POINT]->SetValue(results.lfSetPoint);
    m_lfCalculated = results.lfCalibration;
    CNumericColorEdit& calculated = *m_tpEdits[EDIT_CALCULATED];
    if (std::isfinite(m_lfCalculated))
        calculated.SetValue(m_lfCalculated);
    else
        calculated.SetWindowText(NOT_CALCULATED_TEXT);
    if (CWnd* pButton = GetDlgItem(static_cast<int>(IDC_BUTTON_INTERFEROMETER_CAL_APPLY_CALIBRATION)))
        pButton->EnableWindow(std::isfinite(m_lfCalculated) ? TRUE : FALSE);
}

void CDialogInterferometerCalibration::NegateCurve()
{
    for (int i = 0; i < m_pCurve->GetNumberOfPoints(0); ++i)
        m_pCurve->SetPoint(0, i, m_pCurve->GetX(0, i), -m_pCurve->GetY(0, i));
    m_pCurve->UpdateLimits(false);
    m_plot.Invalidate();
}

LRESULT CDialogInterferometerCalibration::OnEditChanged(WPARAM, LPARAM lParam)
{
    for (auto& pEdit : m_tpEdits)
        if (reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(pEdit.get())) == lParam &&
            !pEdit->IsReadOnlyMode())
        {
            pEdit->RefreshColor(false, true);
            StoreRampValues();
            ComputeResults();
        }
    return 0;
}

void CDialogInterferometerCalibration::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (!pScrollBar || (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT))
        return;
    const int nID = pScrollBar->GetDlgCtrlID();
    CNumericColorEdit& edit =
        nID == static_cast<int>(IDC_SCROLLBAR_INTERFEROMETER_CAL_OFFSET_IV)    ? *m_tpEdits[EDIT_OFFSET]
        : nID == static_cast<int>(IDC_SCROLLBAR_INTERFEROMETER_CAL_WAVELENGTH) ? *m_tpEdits[EDIT_WAVELENGTH]
                                                                               : *m_tpEdits[EDIT_AMPLITUDE];
    edit.SetValue(edit.GetSteppedValue(nSBCode == SB_LINERIGHT));
    edit.RefreshColor(false, true);
    StoreRampValues();
    ComputeResults();
}

void CDialogInterferometerCalibration::OnStopGo()
{
    m_bRunning = !m_bRunning;
    SetDlgItemText(static_cast<int>(IDC_BUTTON_INTERFEROMETER_CAL_STOP_GO), m_bRunning ? "Stop" : "Go");
}

void CDialogInterferometerCalibration::OnInvertSignal()
{
    NegateCurve();
    ComputeResults();
}

void CDialogInterferometerCalibration::OnApplyFeedback()
{
    const double lfSetPoint = Edited(*m_tpEdits[EDIT_SET_POINT]);
    if (IsDlgButtonChecked(static_cast<int>(IDC_RADIO_INTEFEROMETER_CAL_FIRST_FEEDBACK)) == BST_CHECKED)
    {
        if (CTopo* pTopo = GetTopo())
            pTopo->SetSetPointAndSend(lfSetPoint, UNIT_DSP_VOLTS, true, false);
        NotifyPanel(PANEL_NOTICE_SET_POINT_UNITS);
    }
    else if (C2ndFeedback* pLoop = Get2ndFeedback(0))
    {
        // The loop's page shows the set point and applies it as its Update does, so that the
        // board has it too.
        auto* pPage = dynamic_cast<CDialog2ndFeedback*>(GetDialogFeedbackAuxiliarPage(0));
        if (pPage && pPage->GetSafeHwnd() && pPage->GetLoop() == pLoop)
        {
            pPage->GetEdit(CDialog2ndFeedback::EDIT_SET_POINT)->SetValue(lfSetPoint);
            pPage->OnUpdate();
        }
        else
            pLoop->SetSetPoint(lfSetPoint);
    }
}

void CDialogInterferometerCalibration::OnSetCalibration()
{
    CForceCaliData* pForceCali = GetForceCaliData();
    if (!pForceCali || !std::isfinite(m_lfCalculated))
    {
        LogMessage("[CDialogInterferometerCalibration::OnSetCalibration] No calibration to set");
        return;
    }
    pForceCali->m_lfConversionFactor = m_lfCalculated;
    pForceCali->m_lfZeroForceLevel = 0.0;
    m_tpEdits[EDIT_USED]->SetValue(m_lfCalculated);
    pForceCali->SetCalibrationOn(true, false);
}

void CDialogInterferometerCalibration::OnDestroy()
{
    if (!m_thread.Stop(TRUE))
        LogMessage("[CDialogInterferometerCalibration::OnDestroy] The sweeps did not end within their bound");
    m_plot.SetGraph(nullptr);
    m_pThreadPause.reset();
    CZoltDialog::OnDestroy();
}
