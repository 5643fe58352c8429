#include "console/DialogForceCalibration.h"

#include <cmath>
#include <new>
#include <vector>

#include "acquisition/ActiveLever.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/FZDAData.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "data/CurveFZ.h"
#include "data/CurveProcesses.h"
#include "dsp/Dsp.h"
#include "foundation/CommonThread.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "litho/LithoCodeManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "view/DialogCalibrateCurve.h"

namespace
{
constexpr char PLACEMENT_KEY[] = "Force calibration dialog placement";
constexpr int INTEGER_DIGITS = 4;
constexpr int DECIMALS = 3;
constexpr int STEP_ADDITIVE = 0;
constexpr char DEFLECTION_CHANNEL[] = "Channel 1";
constexpr double CALIBRATE_ICON_FRACTION = 0.8;

struct EditRow_t
{
    UINT nID;
    int nScrollBarID;
    const char* pszName;
    bool bEditable;
};
// In the order of the dialog's edit enumeration.
constexpr EditRow_t EDIT_ROWS[] = {
    {IDC_EDIT_Z_MOTION, IDC_SCROLL_Z_MOTION, "Calibration Z motion", true},
    {IDC_EDIT_NEW_CONVERSION_FACTOR, -1, "New Conversion factor for calibration", false},
    {IDC_EDIT_NEW_OFFSET, -1, "New Zero force level", false},
    {IDC_EDIT_CONVERSION_FACTOR, -1, "Conversion factor for calibration", false},
    {IDC_EDIT_CALI_OFFSET, -1, "Zero force level", false},
};

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    return {
        {"Button", "", BS_OWNERDRAW, 4, 4, 200, 150, IDC_BUTTON_CHAR},
        {"Button", "FZ Settings", BS_GROUPBOX, 210, 2, 150, 30, IDC_STATIC},
        {"Static", "Z Motion (nm):", 0, 216, 16, 70, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 288, 14, 50, 12, IDC_EDIT_Z_MOTION},
        {"ScrollBar", "", SBS_HORZ, 340, 14, 14, 12, IDC_SCROLL_Z_MOTION},
        {"Button", "Calculated calibration data", BS_GROUPBOX, 210, 36, 150, 46, IDC_STATIC},
        {"Static", "Conversion Factor (nm/V):", 0, 216, 50, 90, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER, 306, 48, 48, 12, IDC_EDIT_NEW_CONVERSION_FACTOR},
        {"Static", "Zero Force Level (V):", 0, 216, 66, 90, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER, 306, 64, 48, 12, IDC_EDIT_NEW_OFFSET},
        {"Button", "Used Calibration Data", BS_GROUPBOX, 210, 86, 150, 46, IDC_STATIC},
        {"Static", "Conversion Factor (nm/V):", 0, 216, 100, 90, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER, 306, 98, 48, 12, IDC_EDIT_CONVERSION_FACTOR},
        {"Static", "Zero Force Level (V):", 0, 216, 116, 90, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER, 306, 114, 48, 12, IDC_EDIT_CALI_OFFSET},
        {"Static", "Calibrate", 0, 4, 162, 40, 8, IDC_STATIC},
        {"Button", "", WS_TABSTOP, 46, 157, 22, 18, IDC_BUTTON_CALIBRATE_CALIBRATE},
        {"Static", "Calibration", 0, 210, 140, 44, 8, IDC_STATIC},
        {"Button", "On", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 256, 139, 30, 10,
         IDC_RADIO_FORCE_CALI_ON},
        {"Button", "Off", BS_AUTORADIOBUTTON, 290, 139, 30, 10, IDC_RADIO_FORCE_CALI_OFF},
        {"Button", "Apply Calibration", WS_TABSTOP, 210, 159, 70, 14, IDC_BUTTON_CALI_APPLY},
        {"Button", "Do FZ", BS_DEFPUSHBUTTON | WS_TABSTOP, 290, 159, 70, 14, IDC_BUTTON_CALI_DO_IT},
    };
}

// The curve comes through the force curves' first view: a display that has none yet (the FZ
// window was never opened) gets one of the deflection, as the FZ window's Simple page shows.
void ShowDeflectionIfNoView(CFZDAData* pData)
{
    if (!pData || pData->GetNumberOfViews(false) > 0)
        return;
    pData->SetNumberOfViews(1);
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    auto* pChannel =
        pInputs ? dynamic_cast<CChannelInput*>(pInputs->FindChannel(DEFLECTION_CHANNEL)) : nullptr;
    if (CChannelInput* pShown = pData->SetChannel(0, pChannel))
        pData->SetUnit(0, pShown->GetUnitName());
}

double Edited(const CNumericColorEdit& edit)
{
    const double lfValue = edit.GetValue();
    return std::isfinite(lfValue) ? lfValue : 0.0;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogForceCalibration, CDialogResizing)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_CALI_DO_IT, &CDialogForceCalibration::OnDoFZ)
ON_COMMAND(IDC_BUTTON_CALIBRATE_CALIBRATE, &CDialogForceCalibration::OnCalibrate)
ON_COMMAND(IDC_BUTTON_CALI_APPLY, &CDialogForceCalibration::OnApplyCalibration)
ON_COMMAND(IDC_RADIO_FORCE_CALI_ON, &CDialogForceCalibration::OnRadioOn)
ON_COMMAND(IDC_RADIO_FORCE_CALI_OFF, &CDialogForceCalibration::OnRadioOff)
ON_MESSAGE(WM_CURVE_ACQUISITION_FINISHED, &CDialogForceCalibration::OnAcquisitionFinished)
ON_MESSAGE(WM_CURVE_ACQUIRED, &CDialogForceCalibration::OnCurveAcquired)
END_MESSAGE_MAP()

CDialogForceCalibration::CDialogForceCalibration(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_CALIBRATE, pParent)
{
    SetPlacementKey(PLACEMENT_KEY);
    for (auto& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0));
    SetTemplateInDialogUnits(364, 178, TemplateItems());
}

CDialogForceCalibration::~CDialogForceCalibration()
{
    m_preview.SetGraph(nullptr);
}

CForceCaliData* CDialogForceCalibration::Data()
{
    return GetForceCaliData();
}

void CDialogForceCalibration::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_CHAR, m_preview);
}

BOOL CDialogForceCalibration::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        Edit(i).SubclassEdit(static_cast<int>(row.nID), this, true, INTEGER_DIGITS, DECIMALS, row.bEditable,
                             i == EDIT_Z_MOTION ? DEFAULT_Z_MOTION : 0.0, row.pszName, -1, row.nScrollBarID);
    }
    Edit(EDIT_Z_MOTION).SetSteps(STEP_ADDITIVE, 0.1, 0.01, 0.001);
    Edit(EDIT_Z_MOTION).SetValidRangeNegative(true);
    Edit(EDIT_Z_MOTION).UpdateColor();
    m_preview.InitPreview();
    Refresh();
    return TRUE;
}

void CDialogForceCalibration::ShowCalibrationCurve()
{
    CForceCaliData* pData = Data();
    m_preview.SetGraph(pData ? pData->GetCalibrationCurve() : nullptr);
    m_preview.InitPreview();
    m_preview.Invalidate();
}

void CDialogForceCalibration::Refresh()
{
    CForceCaliData* pData = Data();
    ShowCalibrationCurve();
    if (!pData)
    {
        for (const UINT nID : {IDC_BUTTON_CALIBRATE_CALIBRATE, IDC_BUTTON_CALI_APPLY, IDC_RADIO_FORCE_CALI_ON,
                               IDC_RADIO_FORCE_CALI_OFF, IDC_BUTTON_CALI_DO_IT})
            GetDlgItem(static_cast<int>(nID))->EnableWindow(FALSE);
        return;
    }
    Edit(EDIT_NEW_FACTOR).SetValue(pData->m_lfNewConversionFactor);
    Edit(EDIT_NEW_LEVEL).SetValue(pData->m_lfNewZeroForceLevel);
    Edit(EDIT_FACTOR).SetValue(pData->m_lfConversionFactor);
    Edit(EDIT_LEVEL).SetValue(pData->m_lfZeroForceLevel.load());
    GetDlgItem(IDC_BUTTON_CALIBRATE_CALIBRATE)->EnableWindow(pData->GetCalibrationCurve() ? TRUE : FALSE);
    GetDlgItem(IDC_BUTTON_CALI_APPLY)->EnableWindow(pData->m_lfNewConversionFactor != 0.0 ? TRUE : FALSE);
    const BOOL bRadios = pData->m_lfConversionFactor != 0.0 ? TRUE : FALSE;
    GetDlgItem(IDC_RADIO_FORCE_CALI_ON)->EnableWindow(bRadios);
    GetDlgItem(IDC_RADIO_FORCE_CALI_OFF)->EnableWindow(bRadios);
    CheckDlgButton(IDC_RADIO_FORCE_CALI_ON, pData->IsCalibrationOn() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_FORCE_CALI_OFF, pData->IsCalibrationOn() ? BST_UNCHECKED : BST_CHECKED);
    SetButtonIcon(IDI_ICON_CALIBRATE, static_cast<CButton*>(GetDlgItem(IDC_BUTTON_CALIBRATE_CALIBRATE)),
                  CALIBRATE_ICON_FRACTION);
}

void CDialogForceCalibration::OnDoFZ()
{
    CForceCaliData* pData = Data();
    CCurveAcqSettings* pSettings = pData ? pData->GetFZSettings() : nullptr;
    if (!pSettings || pSettings->m_iAcquisitionState != CURVE_STATE_IDLE ||
        (pSettings->m_pThread && !pSettings->m_pThread->IsStopped()))
        return;
    const double lfMotion = static_cast<float>(Edited(Edit(EDIT_Z_MOTION)));
    pSettings->m_lfInitialValue = lfMotion;
    pSettings->m_lfFinalValue = lfMotion;
    ShowDeflectionIfNoView(pSettings->GetCurveDAData());
    m_iCurvesCome = 0;
    pSettings->PrepareAcquisition(GetSafeHwnd());
}

LRESULT CDialogForceCalibration::OnCurveAcquired(WPARAM wParam, LPARAM /*lParam*/)
{
    m_iCurvesCome = static_cast<int>(wParam);
    return 0;
}

LRESULT CDialogForceCalibration::OnAcquisitionFinished(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CForceCaliData* pData = Data();
    CCurveAcqSettings* pSettings = pData ? pData->GetFZSettings() : nullptr;
    if (!EndCurveRun(pSettings, "CDialogForceCalibration::OnAcquisitionFinished"))
        return 0;
    if (m_iCurvesCome < 1)
    {
        LogMessage("[CDialogForceCalibration::OnAcquisitionFinished] No curve came: nothing to calibrate");
        return 0;
    }
    if (pSettings->m_pCurveDAArray)
        pSettings->m_pCurveDAArray->BuildAllViews(0, 0);
    CFZDAData* pFZData = pSettings->GetCurveDAData();
    CCurve* pShown = pFZData ? pFZData->GetCurve(0) : nullptr;
    if (!pShown)
        return 0;
    pShown->SetXAxisText(CFormattedString("Z(#x)", false));
    pShown->SetXUnit("nm");
    // The preview lets go of the old curve before it is deleted.
    m_preview.SetGraph(nullptr);
    delete pData->GetCalibrationCurve();
    pData->SetCalibrationCurve(new (std::nothrow) CCurveFZ(pShown));
    ShowCalibrationCurve();
    GetDlgItem(IDC_BUTTON_CALIBRATE_CALIBRATE)->EnableWindow(pData->GetCalibrationCurve() ? TRUE : FALSE);
    return 0;
}

bool CDialogForceCalibration::MeasureZeroForceLevel(double* plfVolts)
{
    CMicro* pMicro = GetMicro();
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pMicro || !pInputs)
        return false;
    const bool bWithdrawn = pMicro->ZWithdrawAndRefresh() != FALSE;
    if (bWithdrawn)
    {
        pInputs->ReadAllValues();
        *plfVolts = pInputs->GetLastValue(1) * CDsp::GetVoltsPerDACUnit();
    }
    // A withdrawal that was asked for is ended either way.
    pMicro->EndZWithdrawAndRefresh(FALSE);
    if (!bWithdrawn)
        ShowMessage(NO_WITHDRAWAL_TEXT);
    return bWithdrawn;
}

void CDialogForceCalibration::OnCalibrate()
{
    CForceCaliData* pData = Data();
    const CCurveFZ* pCurve = pData ? pData->GetCalibrationCurve() : nullptr;
    if (!pCurve)
        return;
    CCurveFZ copy(pCurve);
    _sCurveProcessArgs_t args;
    args.strName = "Fit Zero Z Min";
    if (!CCurve::ApplyProcess(args, &copy))
        LogMessage(
            "[CDialogForceCalibration::OnCalibrate] The curve could not be set to zero at its Z minimum");
    const CActiveLever* pLever = GetActiveLever(0);
    CDialogCalibrateCurve dialog(&copy, pLever ? pLever->GetForceConstant() : 0.0, false, this);
    if (dialog.DoModal() != IDOK)
        return;
    pData->m_lfNewConversionFactor = dialog.GetInverseSensitivity();
    Edit(EDIT_NEW_FACTOR).SetValue(pData->m_lfNewConversionFactor);
    double lfLevel = 0.0;
    if (MeasureZeroForceLevel(&lfLevel))
    {
        pData->m_lfNewZeroForceLevel = lfLevel;
        Edit(EDIT_NEW_LEVEL).SetValue(lfLevel);
    }
    GetDlgItem(IDC_BUTTON_CALI_APPLY)->EnableWindow(pData->m_lfNewConversionFactor != 0.0 ? TRUE : FALSE);
}

void CDialogForceCalibration::OnApplyCalibration()
{
    CForceCaliData* pData = Data();
    if (!pData)
        return;
    pData->ApplyCalibration(Edited(Edit(EDIT_NEW_FACTOR)), Edited(Edit(EDIT_NEW_LEVEL)), true);
    if (CLithoCodeManager* pLitho = GetLithoCodeManager())
        pLitho->RebuildProgram();
    Refresh();
}

void CDialogForceCalibration::OnRadioOn()
{
    if (CForceCaliData* pData = Data())
        pData->SetCalibrationOn(true, true);
    Refresh();
}

void CDialogForceCalibration::OnRadioOff()
{
    if (CForceCaliData* pData = Data())
        pData->SetCalibrationOn(false, true);
    Refresh();
}

void CDialogForceCalibration::OnClose()
{
    // Posted: the frame deletes this window, which must not happen inside its own handler.
    CMainDAFrame* pFrame = GetMainDAFrame();
    const HWND hFrame = pFrame ? pFrame->GetSafeHwnd() : nullptr;
    if (!hFrame || !::PostMessage(hFrame, WM_COMMAND, ID_ADQUISITION_FORCE_CALI, 0))
        ShowWindow(SW_HIDE);
}

void CDialogForceCalibration::OnOK()
{
    // Enter in the Z motion starts no run.
}

void CDialogForceCalibration::OnCancel()
{
    OnClose();
}

void CDialogForceCalibration::OnDestroy()
{
    m_preview.SetGraph(nullptr);
    // A button does not own its picture.
    DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(IDC_BUTTON_CALIBRATE_CALIBRATE)));
    // However the window goes (its close, the View command, the acquisition's end).
    CForceCaliData* pData = Data();
    if (pData)
        pData->m_lfZMotion = Edited(Edit(EDIT_Z_MOTION));
    // A run still going loses its window: it is ended rather than left on the board.
    CCurveAcqSettings* pSettings = pData ? pData->GetFZSettings() : nullptr;
    if (pSettings && pSettings->m_pThread && !pSettings->m_pThread->IsStopped())
    {
        if (!pSettings->m_pThread->Stop(TRUE))
            LogMessage(
                "[CDialogForceCalibration::OnDestroy] The calibration run did not end within its bound");
        EndCurveRun(pSettings, "CDialogForceCalibration::OnDestroy");
    }
    CDialogResizing::OnDestroy();
}
