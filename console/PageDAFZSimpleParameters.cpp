#include "console/PageDAFZSimpleParameters.h"

#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "console/DialogDefaultSimpleFZSettings.h"
#include "console/PSFrameFZ.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "data/Curve.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/CommonThread.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "remote/RemoteNotificationManager.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr double SAVE_ICON_FRACTION = 0.9;
constexpr char FZ_VALUE_NAME[] = "Z  motion";
constexpr char VOLTAGE_1_NAME[] = "Voltage 1";
constexpr char VOLTAGE_2_NAME[] = "Voltage 2";
constexpr char FIRST_FORWARD_KEY[] = "First forward enable";

// The basic section of each kind; generic curves have none.
constexpr const char* BASIC_SECTIONS[CURVE_KIND_COUNT] = {"FZ Basic Dialog", "IZ Basic Dialog",
                                                          "IV Basic Dialog", "ZV Basic Dialog", nullptr};
// The input channel view 0 shows at first, by kind; generic curves keep theirs.
constexpr const char* VIEW_CHANNELS[CURVE_KIND_COUNT] = {"Channel 1", "Channel 1", "Channel 1", "Topography",
                                                         nullptr};

const std::vector<CDialog::UnitItem_t>& TemplateItems()
{
    static const std::vector<CDialog::UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 7, 7, 256, 170, IDC_BUTTON_DA_CURVES_VIEW},
        {"Button", " Curve Parameters ", BS_GROUPBOX, 7, 182, 160, 80, IDC_STATIC},
        {"Static", "Voltage 1 (mV):", 0, 12, 198, 70, 8, IDC_LABEL_ZMOTION},
        {"Edit", "", WS_TABSTOP, 85, 196, 50, 12, IDC_EDIT_FZ_FORWARD},
        {"ScrollBar", "", SBS_HORZ, 137, 196, 20, 12, IDC_SCROLL_FZ_FORWARD},
        {"Static", "Voltage 2 (mV):", 0, 12, 216, 70, 8, IDC_LABEL_ZMOTION2},
        {"Edit", "", WS_TABSTOP, 85, 214, 50, 12, IDC_EDIT_IV_VOLTAGE2},
        {"ScrollBar", "", SBS_HORZ, 137, 214, 20, 12, IDC_SCROLL_IV_VOLTAGE2},
        {"Button", "First Fwd", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 240, 60, 10,
         IDC_RADIO_FIRST_FORWARD},
        {"Button", "First Bwd", BS_AUTORADIOBUTTON, 85, 240, 60, 10, IDC_RADIO_FIRST_BACKWARD},
        {"Button", " Save Curve  ", BS_GROUPBOX, 172, 182, 91, 40, IDC_STATIC},
        {"Button", "Sm", WS_TABSTOP | WS_DISABLED, 205, 194, 24, 22, IDC_BUTTON_PROCESSFZ_SAVE},
        {"Button", "Default Parameters ...", WS_TABSTOP, 172, 228, 91, 14, IDC_BUTTON_FZ_SIMPLE_DEFAULT},
        {"Button", "Do Curve", WS_TABSTOP, 172, 248, 91, 20, IDC_BUTTON_FZ_DO_IT},
    };
    return items;
}

// Single precision, as the board takes the ramp.
double ToSingle(double lfValue)
{
    return static_cast<double>(static_cast<float>(lfValue));
}
} // namespace

BEGIN_MESSAGE_MAP(CPageDAFZSimpleParameters, CCurveFZPropertyPage)
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_FZ_DO_IT, &CPageDAFZSimpleParameters::OnButtonFzDoIt)
ON_COMMAND(IDC_BUTTON_PROCESSFZ_SAVE, &CPageDAFZSimpleParameters::OnButtonSave)
ON_COMMAND(IDC_BUTTON_FZ_SIMPLE_DEFAULT, &CPageDAFZSimpleParameters::OnButtonDefaultParameters)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CPageDAFZSimpleParameters::OnNumericValueChanged)
ON_MESSAGE(WM_CURVE_ACQUIRED, &CPageDAFZSimpleParameters::OnCurveAcquired)
ON_MESSAGE(WM_CURVE_ACQUISITION_FINISHED, &CPageDAFZSimpleParameters::OnAcquisitionFinished)
ON_MESSAGE(WM_SAVING_NUMBER_CHANGED, &CPageDAFZSimpleParameters::OnSavingNumberChanged)
END_MESSAGE_MAP()

CPageDAFZSimpleParameters::CPageDAFZSimpleParameters(const CString& strKind)
    : CCurveFZPropertyPage(strKind, IDD_PROPPAGE_DA_CURVE_SIMPLE_PARAMS),
      m_pFirstEdit(std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0)),
      m_pSecondEdit(std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0))
{
    SetCaption("Simple Curve");
    SetTemplateInDialogUnits(270, 300, TemplateItems());
}

CPageDAFZSimpleParameters::~CPageDAFZSimpleParameters()
{
    m_preview.SetGraph(nullptr);
}

CCurveAcqSettings* CPageDAFZSimpleParameters::GetBasicSettings() const
{
    const CFZDAData* pData = GetDAData();
    return pData ? pData->m_pBasicSettings : nullptr;
}

void CPageDAFZSimpleParameters::DoDataExchange(CDataExchange* pDX)
{
    CCurveFZPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_DA_CURVES_VIEW, m_preview);
}

BOOL CPageDAFZSimpleParameters::OnInitDialog()
{
    CCurveFZPropertyPage::OnInitDialog();
    CFZDAData* pData = GetDAData();
    CCurveAcqSettings* pSettings = GetBasicSettings();
    const int iKind = GetKindNumber();
    if (pData && !IsGC() && iKind >= 0)
    {
        const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
        auto* pChannel =
            pInputs ? dynamic_cast<CChannelInput*>(pInputs->FindChannel(VIEW_CHANNELS[iKind])) : nullptr;
        CChannelInput* pShown = pData->SetChannel(0, pChannel);
        if (pShown)
            pData->SetUnit(0, pShown->GetUnitName());
    }
    const double lfInitial = pSettings ? pSettings->m_lfInitialValue : 0.0;
    const double lfFinal = pSettings ? pSettings->m_lfFinalValue : 0.0;
    const bool bRamp = IsFZ() || IsIZ();
    m_pFirstEdit->SubclassEdit(IDC_EDIT_FZ_FORWARD, this, !bRamp, 0x7FFF, 3, true, lfInitial,
                               bRamp ? FZ_VALUE_NAME : VOLTAGE_1_NAME, -1, IDC_SCROLL_FZ_FORWARD);
    m_pFirstEdit->SetSteps(1, 0.1, 0.01, 0.001);
    if (IsIV() || IsZV())
    {
        m_pSecondEdit->SubclassEdit(IDC_EDIT_IV_VOLTAGE2, this, true, 0x7FFF, 3, true, lfFinal,
                                    VOLTAGE_2_NAME, -1, IDC_SCROLL_IV_VOLTAGE2);
        m_pSecondEdit->SetSteps(1, 0.1, 0.01, 0.001);
    }
    if (bRamp)
    {
        for (const UINT nID : {IDC_LABEL_ZMOTION2, IDC_EDIT_IV_VOLTAGE2, IDC_SCROLL_IV_VOLTAGE2})
            if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
                pWnd->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_LABEL_ZMOTION, "Z Motion (nm):");
        CIniFile* pIni = GetKindIniFile();
        const bool bFirstForward = pIni ? pIni->GetBool(BASIC_SECTIONS[iKind], FIRST_FORWARD_KEY) : true;
        CheckDlgButton(IDC_RADIO_FIRST_FORWARD, bFirstForward ? 1 : 0);
        CheckDlgButton(IDC_RADIO_FIRST_BACKWARD, bFirstForward ? 0 : 1);
    }
    else if (IsIV() || IsZV())
    {
        for (const UINT nID : {IDC_RADIO_FIRST_FORWARD, IDC_RADIO_FIRST_BACKWARD})
            if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
                pWnd->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_LABEL_ZMOTION, "Voltage 1(mV):");
    }
    m_preview.SetGraph(nullptr);
    m_preview.InitPreview();
    if (pSettings)
    {
        // The Simple level takes no IV curves at the points of a curve.
        if (CCurveWithIVsAcqSettings* pIVs = pSettings->GetCurveWithIVs())
            pIVs->m_bIVEnable = false;
        pSettings->m_cWaitMode = 0;
    }
    ResetDisplayCurve();
    SetButtonIcon(IDI_ICON_SAVE, static_cast<CButton*>(GetDlgItem(IDC_BUTTON_PROCESSFZ_SAVE)),
                  SAVE_ICON_FRACTION);
    AddToolTip(IDC_BUTTON_PROCESSFZ_SAVE, "Save");
    UpdateSaveToolTip();
    return TRUE;
}

void CPageDAFZSimpleParameters::ResetDisplayCurve()
{
    CFZDAData* pData = GetDAData();
    const CCurveAcqSettings* pSettings = GetBasicSettings();
    if (pData && pSettings)
    {
        const int iLines = pSettings->m_bForwardAndBackward && !pSettings->IsTimeMode() ? 2 : 1;
        const int iPoints = pSettings->m_iNumberOfPoints;
        pData->CreateCurves(1, iPoints, iLines);
        if (CCurve* pCurve = pData->GetCurveToBuild(0))
        {
            const std::vector<float> arrZeros(static_cast<std::size_t>(std::max(iPoints, 0)), 0.0f);
            for (int k = 0; k < pCurve->GetNumberOfLines(); ++k)
                pData->SetCurveLine(pCurve, 0, k, iPoints, arrZeros.data(), arrZeros.data(), 1.0, 0.0);
        }
    }
    m_preview.SetGraph(nullptr);
    m_preview.SetCrosshairMode(true, false);
    if (m_preview.GetSafeHwnd())
        m_preview.Invalidate();
}

void CPageDAFZSimpleParameters::StartAcquisition()
{
    CCurveAcqSettings* pSettings = GetBasicSettings();
    if (!pSettings || !pSettings->m_pThread || !pSettings->m_pThread->IsStopped())
        return;
    if (IsFZ() || IsIZ())
    {
        pSettings->m_lfInitialValue = ToSingle(m_pFirstEdit->GetValue());
        pSettings->m_lfFinalValue = pSettings->m_lfInitialValue;
        pSettings->m_bFirstForward = IsDlgButtonChecked(IDC_RADIO_FIRST_FORWARD) != 0;
    }
    else if (IsIV() || IsZV())
    {
        pSettings->m_lfInitialValue = ToSingle(m_pFirstEdit->GetValue());
        pSettings->m_lfFinalValue = ToSingle(m_pSecondEdit->GetValue());
        pSettings->m_bFirstForward = true;
    }
    m_iCurvesCome = 0;
    CPSFrameFZ::NoteRunBoard(m_strKind);
    pSettings->PrepareAcquisition(GetSafeHwnd());
}

LRESULT CPageDAFZSimpleParameters::OnCurveAcquired(WPARAM wParam, LPARAM /*lParam*/)
{
    m_iCurvesCome = static_cast<int>(wParam);
    return 0;
}

void CPageDAFZSimpleParameters::OnButtonFzDoIt()
{
    StartAcquisition();
}

LRESULT CPageDAFZSimpleParameters::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    CCurveAcqSettings* pSettings = GetBasicSettings();
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (!pSettings || !pEdit)
        return 0;
    const CString strName = pEdit->GetName();
    if (strName == FZ_VALUE_NAME || strName == VOLTAGE_1_NAME)
        pSettings->m_lfInitialValue = pEdit->GetValue();
    else if (strName == VOLTAGE_2_NAME && (IsIV() || IsZV()))
        pSettings->m_lfFinalValue = pEdit->GetValue();
    return 0;
}

LRESULT CPageDAFZSimpleParameters::OnAcquisitionFinished(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CCurveAcqSettings* pSettings = GetBasicSettings();
    CFZDAData* pData = GetDAData();
    if (!pSettings || !pData)
        return 0;
    if (!EndCurveRun(pSettings, "CPageDAFZSimpleParameters::OnAcquisitionFinished"))
        return 0;
    // A run that brought no curve leaves nothing to show or save.
    if (m_iCurvesCome < 1)
    {
        LogMessage("[CPageDAFZSimpleParameters::OnAcquisitionFinished] No curve came: nothing to show");
        return 0;
    }
    if (pSettings->m_pCurveDAArray)
        pSettings->m_pCurveDAArray->BuildAllViews(0, 0);
    const CCurve* pShown = pData->GetCurve(0);
    m_preview.SetGraph(nullptr);
    m_pCurveCopy.reset(pShown ? pShown->Clone() : nullptr);
    m_preview.SetGraph(m_pCurveCopy.get());
    m_preview.InitPreview();
    m_preview.Invalidate();
    if (CWnd* pSave = GetDlgItem(IDC_BUTTON_PROCESSFZ_SAVE))
        pSave->EnableWindow(m_pCurveCopy ? TRUE : FALSE);
    return 0;
}

void CPageDAFZSimpleParameters::OnButtonSave()
{
    SaveDisplayedCurve(false);
}

CString CPageDAFZSimpleParameters::SaveDisplayedCurve(bool bNotify)
{
    CFZDAData* pData = GetDAData();
    if (!pData || !m_pCurveCopy)
        return "";
    const CString strPath = pData->SaveProcessedCurve(m_pCurveCopy.get());
    if (!strPath.IsEmpty() && bNotify)
        if (CRemoteNotificationManager* pManager = GetRemoteNotificationManager())
            pManager->NotifyCurveSaved({strPath});
    UpdateSaveToolTip();
    return strPath;
}

void CPageDAFZSimpleParameters::OnButtonDefaultParameters()
{
    if (IsGC())
        return;
    CDialogDefaultSimpleFZSettings dialog(
        m_strKind,
        IsIV() ? IDD_DIALOG_IV_SIMPLE_DEFAULT_SETTINGS : IDD_DIALOG_DA_CURVE_SIMPLE_DEFAULT_SETTINGS, this);
    if (dialog.DoModal() == IDOK)
        ResetDisplayCurve();
}

void CPageDAFZSimpleParameters::UpdateSaveToolTip()
{
    if (const CSavingOptions* pOptions = ::GetSavingOptions())
        UpdateToolTip(IDC_BUTTON_PROCESSFZ_SAVE, pOptions->GetCurrentFilePath());
}

LRESULT CPageDAFZSimpleParameters::OnSavingNumberChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateSaveToolTip();
    return 0;
}

void CPageDAFZSimpleParameters::OnDestroy()
{
    CCurveAcqSettings* pSettings = GetBasicSettings();
    if (pSettings)
        pSettings->StopAndIdle();
    // A button does not own its picture: the page frees the Save icon it set.
    DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(IDC_BUTTON_PROCESSFZ_SAVE)));
    CCurveFZPropertyPage::OnDestroy();
    if (pSettings)
        WriteBasicSection();
}

void CPageDAFZSimpleParameters::WriteBasicSection()
{
    const int iKind = GetKindNumber();
    CIniFile* pIni = GetKindIniFile();
    const CCurveAcqSettings* pSettings = GetBasicSettings();
    const CFZDAData* pData = GetDAData();
    if (iKind < 0 || !BASIC_SECTIONS[iKind] || !pIni || !pSettings || !pData)
        return;
    const CString strSection = BASIC_SECTIONS[iKind];
    if (IsFZ() || IsIZ())
    {
        pIni->SetNumber(strSection, FZ_VALUE_NAME, pSettings->m_lfInitialValue);
        pIni->SetInt(strSection, "Number of points", pSettings->m_iNumberOfPoints);
        pIni->SetInt(strSection, "Number of samples", pSettings->m_iNumberOfSamples);
        pIni->SetBool(strSection, FIRST_FORWARD_KEY, pSettings->m_bFirstForward);
        pIni->SetBool(strSection, "Use Z sensor", pData->IsCustomXChannel(0));
    }
    else
    {
        pIni->SetNumber(strSection, VOLTAGE_1_NAME, pSettings->m_lfInitialValue);
        pIni->SetNumber(strSection, VOLTAGE_2_NAME, pSettings->m_lfFinalValue);
        if (IsIV())
        {
            pIni->SetBool(strSection, "Recover time enable", pSettings->m_bRecoverTimeEnable);
            pIni->SetInt(strSection, "Recover time feedback on", pSettings->m_iRecoverTime);
            pIni->SetNumber(strSection, "Recover time feedback off", pSettings->m_lfRecoverTimeFeedbackOff);
        }
        pIni->SetInt(strSection, "Number of points", pSettings->m_iNumberOfPoints);
        pIni->SetInt(strSection, "Number of samples", pSettings->m_iNumberOfSamples);
        if (IsIV())
            pIni->SetInt(strSection, "Overvoltage", pSettings->m_iOvervoltage);
    }
    pIni->Save();
}
