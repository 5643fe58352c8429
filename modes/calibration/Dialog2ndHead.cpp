#include "modes/calibration/Dialog2ndHead.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "acquisition/2ndHeadSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "controls/NumericColorEdit.h"
#include "modes/calibration/ScannerSizeEditIds.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr int ANY_DIGITS = 0x7fff;
constexpr int STEP_ADDITIVE = 0;

struct CalibrationRow_t
{
    UINT nID;
    const char* pszName;
    bool bNegative;
};
constexpr CalibrationRow_t CALIBRATION_ROWS[CDialog2ndHead::CALIBRATIONS] = {
    {IDC_EDIT_XCAL2, "X Cal", false},
    {IDC_EDIT_YCAL2, "Y Cal", false},
    {IDC_EDIT_ZCAL2, "Z Cal", true},
};

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    return {
        {"Button", "Piezo calibration parameters", BS_GROUPBOX, 4, 4, 180, 72, IDC_STATIC},
        {"Static", "X cal (nm/V):", 0, 10, 18, 70, 8, IDC_LABEL_MICROSCOPE_XCAL2},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 100, 16, 70, 12, IDC_EDIT_XCAL2},
        {"Static", "Y cal (nm/V):", 0, 10, 34, 70, 8, IDC_LABEL_MICROSCOPE_YCAL2},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 100, 32, 70, 12, IDC_EDIT_YCAL2},
        {"Static", "Z cal (nm/V):", 0, 10, 50, 70, 8, IDC_LABEL_MICROSCOPE_ZCAL2},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 100, 48, 70, 12, IDC_EDIT_ZCAL2},
        {"Button", "Feedback ON at start-up.", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 62, 160, 10,
         IDC_CHECK_FEEDBACK_ON_AT_STARTUP},
        {"Button", "Scan channels", BS_GROUPBOX, 4, 80, 180, 46, IDC_STATIC},
        {"Static", "X channel: CH 12", 0, 10, 92, 160, 8, IDC_STATIC},
        {"Static", "Y channel: CH 13", 0, 10, 102, 160, 8, IDC_STATIC},
        {"Static", "Z channel: CH 14", 0, 10, 112, 160, 8, IDC_STATIC},
        {"Button", "Input channels", BS_GROUPBOX, 4, 130, 180, 62, IDC_STATIC},
        {"Static", "Normal force channel:", 0, 10, 144, 84, 8, IDC_LABEL_CHANNEL_FN2},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 100, 142, 78, 100,
         ID_COMBO_NORMAL_FORCE_CHANNEL2},
        {"Static", "Lateral force channel:", 0, 10, 160, 84, 8, IDC_LABEL_CHANNEL_LF2},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 100, 158, 78, 100,
         ID_COMBO_LATERAL_FORCE_CHANNEL2},
        {"Static", "Sum channel:", 0, 10, 176, 84, 8, IDC_LABEL_CHANNEL_SUM2},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 100, 174, 78, 100,
         ID_COMBO_SUM_CHANNEL2},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 78, 198, 50, 14, ID_OK},
        {"Button", "Cancel", WS_TABSTOP, 134, 198, 50, 14, IDCANCEL},
    };
}
} // namespace

BEGIN_MESSAGE_MAP(CDialog2ndHead, CZoltDialog)
ON_COMMAND(ID_OK, &CDialog2ndHead::OnAccept)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialog2ndHead::OnEditEnter)
END_MESSAGE_MAP()

CDialog2ndHead::CDialog2ndHead() : CZoltDialog(IDD_DIALOG_SECOND_HEAD, nullptr)
{
    for (auto& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0));
    SetTemplateInDialogUnits(188, 218, TemplateItems());
}

CDialog2ndHead::~CDialog2ndHead() = default;

CNumericColorEdit* CDialog2ndHead::GetCalibrationEdit(int iCalibration) const
{
    return iCalibration >= 0 && iCalibration < CALIBRATIONS
               ? m_tpEdits[static_cast<std::size_t>(iCalibration)].get()
               : nullptr;
}

void CDialog2ndHead::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ID_COMBO_NORMAL_FORCE_CHANNEL2, m_comboNormalForce);
    DDX_Control(pDX, ID_COMBO_LATERAL_FORCE_CHANNEL2, m_comboLateralForce);
    DDX_Control(pDX, ID_COMBO_SUM_CHANNEL2, m_comboSum);
}

BOOL CDialog2ndHead::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    // Without a document the defaults are shown.
    const C2ndHeadSettings defaults;
    const C2ndHeadSettings* pSettings = Get2ndHeadSettings();
    const C2ndHeadSettings& shown = pSettings ? *pSettings : defaults;
    const double tlfValues[CALIBRATIONS] = {shown.m_lfXCalibration, shown.m_lfYCalibration,
                                            shown.m_lfZCalibration};
    for (int i = 0; i < CALIBRATIONS; ++i)
    {
        const CalibrationRow_t& row = CALIBRATION_ROWS[i];
        CNumericColorEdit& edit = *m_tpEdits[static_cast<std::size_t>(i)];
        edit.SubclassEdit(static_cast<int>(row.nID), this, row.bNegative, ANY_DIGITS, 2, true, tlfValues[i],
                          row.pszName);
        edit.SetSteps(STEP_ADDITIVE, 1.0, 0.1, 0.01);
    }
    CheckDlgButton(static_cast<int>(IDC_CHECK_FEEDBACK_ON_AT_STARTUP),
                   shown.m_bFeedbackOnAtStartUp ? BST_CHECKED : BST_UNCHECKED);
    CZoltComboBox* tpCombos[] = {&m_comboNormalForce, &m_comboLateralForce, &m_comboSum};
    if (!pSettings)
    {
        for (CZoltComboBox* pCombo : tpCombos)
            pCombo->EnableWindow(FALSE);
        return TRUE;
    }
    // The acquired input channels by their primary channels' names.
    std::vector<CString> arrChannels;
    if (const CChannelsManagerInput* pInputs = GetChannelsManagerInput())
        for (int i = 0; i < pInputs->GetChannelCount(); ++i)
            if (const CChannelInput* pChannel = pInputs->GetInputChannel(i);
                pChannel && pChannel->IsAcquired())
            {
                const CString strName = pChannel->GetPrimaryChannelName();
                if (std::find(arrChannels.begin(), arrChannels.end(), strName) == arrChannels.end())
                    arrChannels.push_back(strName);
            }
    const CString tstrNames[] = {pSettings->GetNormalForceChannel(), pSettings->GetLateralForceChannel(),
                                 pSettings->GetSumChannel()};
    for (int i = 0; i < 3; ++i)
    {
        for (const CString& strChannel : arrChannels)
            tpCombos[i]->AddString(strChannel);
        // The stored name, else the first channel.
        const auto found = std::find(arrChannels.begin(), arrChannels.end(), tstrNames[i]);
        if (!arrChannels.empty())
            tpCombos[i]->SetCurSel(
                found == arrChannels.end() ? 0 : static_cast<int>(found - arrChannels.begin()));
    }
    return TRUE;
}

void CDialog2ndHead::OnAccept()
{
    // Without a document the values go nowhere.
    if (C2ndHeadSettings* pSettings = Get2ndHeadSettings())
    {
        pSettings->m_lfXCalibration = m_tpEdits[CALIBRATION_X]->GetValue();
        pSettings->m_lfYCalibration = m_tpEdits[CALIBRATION_Y]->GetValue();
        pSettings->m_lfZCalibration = m_tpEdits[CALIBRATION_Z]->GetValue();
        pSettings->m_bFeedbackOnAtStartUp =
            IsDlgButtonChecked(static_cast<int>(IDC_CHECK_FEEDBACK_ON_AT_STARTUP)) == BST_CHECKED;
        const std::pair<CZoltComboBox*, CString*> tCombos[] = {
            {&m_comboNormalForce, &pSettings->m_strNormalForceChannel},
            {&m_comboLateralForce, &pSettings->m_strLateralForceChannel},
            {&m_comboSum, &pSettings->m_strSumChannel}};
        for (const auto& [pCombo, pName] : tCombos)
            if (pCombo->GetCurSel() >= 0)
                *pName = pCombo->GetSelectedText();
    }
    UpdateData(TRUE);
    EndDialog(IDOK);
}

LRESULT CDialog2ndHead::OnEditEnter(WPARAM, LPARAM lParam)
{
    for (auto& pEdit : m_tpEdits)
        if (reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(pEdit.get())) == lParam)
            pEdit->RefreshColor(false, true);
    return 0;
}
