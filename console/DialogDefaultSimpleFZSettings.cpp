#include "console/DialogDefaultSimpleFZSettings.h"

#include <vector>

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "console/CurveFZPropertyPage.h"
#include "console/CurvePointsList.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);

using UnitItem_t = CDialog::UnitItem_t;

// The rows every template has, then those of the IV template and of the other one.
std::vector<UnitItem_t> TemplateItems(bool bIV)
{
    std::vector<UnitItem_t> items = {
        {"Static", bIV ? "Number of IVs:" : "Number of Curves:", 0, 7, 9, 70, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 80, 7, 40, 12, IDC_EDIT_FZ_SIMPLE_NUMBER},
        {"Static", "Samples/point:", 0, 7, 25, 70, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 80, 23, 40, 12, IDC_EDIT_FZ_SIMPLE_SAMPLES},
        {"ScrollBar", "", SBS_HORZ, 121, 23, 20, 12, IDC_SCROLL_FZ_SIMPLE_SAMPLE},
        {"Static", "Points:", 0, 7, 41, 70, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 80, 39, 60, 120,
         IDC_VIEWER_COMBO_FZ_SIMPLE_POINTS},
    };
    if (bIV)
    {
        const std::vector<UnitItem_t> iv = {
            {"Button", "Feedback On between IVs", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 57, 130, 10,
             IDC_CHECK_SIMPLE_RECOVER_ENABLE},
            {"Static", "Recover time", 0, 7, 71, 70, 8, IDC_STATIC},
            {"Static", "Feedback on(ms):", 0, 7, 83, 70, 8, IDC_STATIC},
            {"Edit", "", WS_TABSTOP, 80, 81, 40, 12, IDC_EDIT_FZ_SIMPLE_RECOVER_TIME},
            {"ScrollBar", "", SBS_HORZ, 121, 81, 20, 12, IDC_SCROLL_FZ_SIMPLE_RECOVER_TIME},
            {"Static", "Recover time", 0, 7, 97, 70, 8, IDC_STATIC},
            {"Static", "Feedback off(ms):", 0, 7, 109, 70, 8, IDC_STATIC},
            {"Edit", "", WS_TABSTOP, 80, 107, 40, 12, IDC_EDIT_FZ_SIMPLE_RECOVER_TIME_FEEDBACKOFF},
            {"ScrollBar", "", SBS_HORZ, 121, 107, 20, 12, IDC_SCROLL_FZ_SIMPLE_RECOVER_TIME_FEEDBACKOFF},
            {"Static", "Overvoltage(%):", 0, 7, 125, 70, 8, IDC_STATIC},
            {"Edit", "", WS_TABSTOP, 80, 123, 40, 12, IDC_EDIT_FZ_SIMPLE_OVERVOLTAGE},
            {"ScrollBar", "", SBS_HORZ, 121, 123, 20, 12, IDC_SCROLL_FZ_SIMPLE_OVERVOLTAGE},
        };
        items.insert(items.end(), iv.begin(), iv.end());
    }
    else
        items.push_back({"Button", "Plot using Z sensor data", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 57, 130, 10,
                         IDC_CHECK_FZ_SIMPLE_USE_Z_SENSOR});
    const int yButtons = bIV ? 143 : 75;
    items.push_back({"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 20, yButtons, 50, 14, IDOK});
    items.push_back({"Button", "Cancel", WS_TABSTOP, 80, yButtons, 50, 14, IDCANCEL});
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogDefaultSimpleFZSettings, CZoltDialog)
ON_COMMAND(IDC_CHECK_SIMPLE_RECOVER_ENABLE, &CDialogDefaultSimpleFZSettings::OnCheckRecoverEnable)
ON_COMMAND(IDC_CHECK_FZ_SIMPLE_USE_Z_SENSOR, &CDialogDefaultSimpleFZSettings::OnCheckUseZSensor)
END_MESSAGE_MAP()

CDialogDefaultSimpleFZSettings::CDialogDefaultSimpleFZSettings(const CString& strKind, UINT nIDTemplate,
                                                               CWnd* pParent)
    : CZoltDialog(nIDTemplate, pParent), m_strKind(strKind)
{
    static const COLORREF READ_ONLY_COLORS[EDIT_COUNT] = {WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0};
    for (int i = 0; i < EDIT_COUNT; ++i)
        m_tpEdits[i] = std::make_unique<CNumericColorEdit>(this, WHITE, READ_ONLY_COLORS[i], WHITE, WHITE, 0);
    const bool bIV = nIDTemplate == IDD_DIALOG_IV_SIMPLE_DEFAULT_SETTINGS;
    SetTemplateInDialogUnits(150, bIV ? 164 : 96, TemplateItems(bIV));
}

CDialogDefaultSimpleFZSettings::~CDialogDefaultSimpleFZSettings() = default;

bool CDialogDefaultSimpleFZSettings::IsFZ() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_FZ;
}

bool CDialogDefaultSimpleFZSettings::IsIZ() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_IZ;
}

bool CDialogDefaultSimpleFZSettings::IsIV() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_IV;
}

bool CDialogDefaultSimpleFZSettings::IsZV() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_ZV;
}

bool CDialogDefaultSimpleFZSettings::IsGC() const
{
    return CurveKindOfTitle(m_strKind) == CURVE_KIND_GC;
}

CFZDAData* CDialogDefaultSimpleFZSettings::GetDAData() const
{
    return GetCurveDAData(CurveKindOfTitle(m_strKind));
}

CCurveAcqSettings* CDialogDefaultSimpleFZSettings::GetBasicSettings() const
{
    const CFZDAData* pData = GetDAData();
    return pData ? pData->m_pBasicSettings : nullptr;
}

CNumericColorEdit* CDialogDefaultSimpleFZSettings::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDIT_COUNT ? m_tpEdits[iEdit].get() : nullptr;
}

void CDialogDefaultSimpleFZSettings::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIEWER_COMBO_FZ_SIMPLE_POINTS, m_comboPoints);
}

BOOL CDialogDefaultSimpleFZSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(m_nIDTemplate == IDD_DIALOG_IV_SIMPLE_DEFAULT_SETTINGS ? "IV Default Parameters"
                                                                         : "Default Parameters");
    CCurveAcqSettings* pSettings = GetBasicSettings();
    CFZDAData* pData = GetDAData();
    if (CWnd* pCheck = GetDlgItem(IDC_CHECK_FZ_SIMPLE_USE_Z_SENSOR))
        pCheck->ShowWindow(IsFZ() || IsIZ() ? SW_SHOW : SW_HIDE);

    CNumericColorEdit* pNumber = GetEdit(EDIT_NUMBER);
    pNumber->SubclassEdit(IDC_EDIT_FZ_SIMPLE_NUMBER, this, false, 6, 0, false, 1.0, "FZ Number");
    pNumber->SetMinimum(1.0, true);
    pNumber->SetMaximum(100.0, true);
    pNumber->SetSteps(0, 1.0, 1.0, 1.0);

    CNumericColorEdit* pSamples = GetEdit(EDIT_SAMPLES);
    pSamples->SubclassEdit(IDC_EDIT_FZ_SIMPLE_SAMPLES, this, false, 6, 0, true,
                           pSettings ? pSettings->m_iNumberOfSamples : 1, "Number of samples", -1,
                           IDC_SCROLL_FZ_SIMPLE_SAMPLE);
    pSamples->SetMinimum(1.0, true);
    pSamples->SetMaximum(1000.0, true);
    pSamples->SetSteps(0, 1.0, 1.0, 1.0);

    if (IsIV() && pSettings)
    {
        const bool bRecover = pSettings->m_bRecoverTimeEnable;
        CNumericColorEdit* pOn = GetEdit(EDIT_RECOVER_ON);
        pOn->SubclassEdit(IDC_EDIT_FZ_SIMPLE_RECOVER_TIME, this, false, 6, 0, bRecover,
                          pSettings->m_iRecoverTime, "Recover time feedback on", -1,
                          IDC_SCROLL_FZ_SIMPLE_RECOVER_TIME);
        pOn->SetSteps(1, 0.1, 0.01, 0.001);
        CheckDlgButton(IDC_CHECK_SIMPLE_RECOVER_ENABLE, bRecover ? 1 : 0);
        CNumericColorEdit* pOff = GetEdit(EDIT_RECOVER_OFF);
        pOff->SubclassEdit(IDC_EDIT_FZ_SIMPLE_RECOVER_TIME_FEEDBACKOFF, this, false, 6, 1, bRecover,
                           pSettings->m_lfRecoverTimeFeedbackOff, "Recover time feedback off", -1,
                           IDC_SCROLL_FZ_SIMPLE_RECOVER_TIME_FEEDBACKOFF);
        pOff->SetSteps(1, 0.1, 0.01, 0.001);
        EnableRecoverEdits(bRecover);
        CNumericColorEdit* pOvervoltage = GetEdit(EDIT_OVERVOLTAGE);
        pOvervoltage->SubclassEdit(IDC_EDIT_FZ_SIMPLE_OVERVOLTAGE, this, false, 6, 0, true,
                                   pSettings->m_iOvervoltage, "Overvoltage", -1,
                                   IDC_SCROLL_FZ_SIMPLE_OVERVOLTAGE);
        pOvervoltage->SetSteps(1, 0.1, 0.01, 0.001);
    }

    FillCurvePointsList(m_comboPoints, pSettings ? pSettings->m_iNumberOfPoints : 0);
    CheckDlgButton(IDC_CHECK_FZ_SIMPLE_USE_Z_SENSOR, pData && pData->IsCustomXChannel(0) ? 1 : 0);
    return TRUE;
}

void CDialogDefaultSimpleFZSettings::EnableRecoverEdits(bool bEnable)
{
    static const UINT RECOVER_IDS[][2] = {
        {IDC_EDIT_FZ_SIMPLE_RECOVER_TIME, IDC_SCROLL_FZ_SIMPLE_RECOVER_TIME},
        {IDC_EDIT_FZ_SIMPLE_RECOVER_TIME_FEEDBACKOFF, IDC_SCROLL_FZ_SIMPLE_RECOVER_TIME_FEEDBACKOFF}};
    for (int i = 0; i < 2; ++i)
    {
        CNumericColorEdit* pEdit = GetEdit(i == 0 ? EDIT_RECOVER_ON : EDIT_RECOVER_OFF);
        if (bEnable)
            pEdit->SetEditableMode();
        else
            pEdit->SetReadOnlyMode();
        if (CWnd* pScroll = GetDlgItem(RECOVER_IDS[i][1]))
            pScroll->EnableWindow(bEnable ? TRUE : FALSE);
    }
}

void CDialogDefaultSimpleFZSettings::OnCheckRecoverEnable()
{
    const bool bChecked = IsDlgButtonChecked(IDC_CHECK_SIMPLE_RECOVER_ENABLE) != 0;
    if (CCurveAcqSettings* pSettings = GetBasicSettings())
        pSettings->m_bRecoverTimeEnable = bChecked;
    EnableRecoverEdits(bChecked);
}

void CDialogDefaultSimpleFZSettings::OnCheckUseZSensor()
{
    if (CFZDAData* pData = GetDAData())
        pData->SetCustomXChannel(0, IsDlgButtonChecked(IDC_CHECK_FZ_SIMPLE_USE_Z_SENSOR) != 0);
}

void CDialogDefaultSimpleFZSettings::OnOK()
{
    if (CCurveAcqSettings* pSettings = GetBasicSettings())
    {
        if (IsIV())
        {
            pSettings->m_iRecoverTime = static_cast<int>(GetEdit(EDIT_RECOVER_ON)->GetValue());
            pSettings->m_lfRecoverTimeFeedbackOff = GetEdit(EDIT_RECOVER_OFF)->GetValue();
            pSettings->m_iOvervoltage = static_cast<int>(GetEdit(EDIT_OVERVOLTAGE)->GetValue());
        }
        // A stored number that begins no entry leaves the list without a selection: the stored
        // number stays.
        const int iPoints = GetChosenCurvePoints(m_comboPoints);
        if (iPoints >= 0)
            pSettings->m_iNumberOfPoints = iPoints;
        pSettings->m_iNumberOfCurves = static_cast<int>(GetEdit(EDIT_NUMBER)->GetValue());
        pSettings->m_iNumberOfSamples = static_cast<int>(GetEdit(EDIT_SAMPLES)->GetValue());
    }
    CZoltDialog::OnOK();
}
