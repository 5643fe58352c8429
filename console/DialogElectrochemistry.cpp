#include "console/DialogElectrochemistry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ElectrochemistryData.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

BEGIN_MESSAGE_MAP(CDialogElectrochemistry, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogElectrochemistry::OnUpdate)
ON_COMMAND_RANGE(IDC_RADIO_POTENTIOSTAT, IDC_RADIO_GALVANOSTAT, &CDialogElectrochemistry::OnWorkingMode)
ON_COMMAND(IDC_CHECK_APPLY_VOLTAGE_TO_CELL, &CDialogElectrochemistry::OnApplyVoltageToCell)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogElectrochemistry::OnEditEnter)
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Electrochemistry";
// The voltages' span before a channel gives its own: the converters' +-10 V.
constexpr double DSP_VOLTS = 10.0;
constexpr int DECIMALS = 3;

// The registered bar follows the output channels' changes.
void RefreshRegisteredBar()
{
    if (CDialogElectrochemistry* pBar = GetDialogElectrochemistry())
        pBar->UpdateFromChannels();
}

// A voltage edit of the bar, with its label and scroll bar, in dialog units.
struct VoltageRow_t
{
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    const char* pszName;
    int y;
};
constexpr VoltageRow_t VOLTAGE_ROWS[] = {
    {IDC_STATIC_TIP_VOLTAGE, "Tip Voltage (V):", IDC_EDIT_TIP_VOLTAGE, IDC_SCROLLBAR_TIP_VOLTAGE,
     "Tip Voltage", 6},
    {IDC_STATIC_SAMPLE_VOLTAGE, "Sample Voltage (V):", IDC_EDIT_SAMPLE_VOLTAGE, IDC_SCROLLBAR_SAMPLE_VOLTAGE,
     "Sample Voltage", 22},
};

// The buttons and group boxes, in dialog units.
constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_STATIC, "Working mode", BS_GROUPBOX, 4, 36, 148, 24},
    {IDC_RADIO_POTENTIOSTAT, "Potentiostat", BS_AUTORADIOBUTTON, 10, 46, 62, 10},
    {IDC_RADIO_GALVANOSTAT, "Galvanostast", BS_AUTORADIOBUTTON, 80, 46, 66, 10},
    {IDC_CHECK_APPLY_VOLTAGE_TO_CELL, "Apply voltage to cell", BS_AUTOCHECKBOX, 6, 62, 92, 10},
    {IDC_BUTTON_UPDATE, "Update", BS_PUSHBUTTON, 100, 72, 48, 12},
};

// The digits before the point of the largest value a range holds; at least one.
int IntegerDigits(double lfLargest)
{
    if (!(lfLargest >= 1.0) || !std::isfinite(lfLargest))
        return 1;
    return static_cast<int>(std::floor(std::log10(lfLargest))) + 1;
}

void ShowApplied(CNumericColorEdit& edit, double lfValue)
{
    edit.SetValue(lfValue);
    edit.RefreshColor(false, true);
}
} // namespace

CDialogElectrochemistry::CDialogElectrochemistry()
    : m_pTipVoltage(std::make_unique<CNumericColorEdit>(
          this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
          CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0))),
      m_pSampleVoltage(std::make_unique<CNumericColorEdit>(
          this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
          CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR, RGB(0, 0, 0)))
{
}

CDialogElectrochemistry::~CDialogElectrochemistry()
{
    if (GetDialogElectrochemistry() == this)
        SetOutputChannelsListener(nullptr);
    ClearRegistration(this, &GetDialogElectrochemistry, &SetDialogElectrochemistry);
}

BOOL CDialogElectrochemistry::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 87);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    CNumericColorEdit* tpEdits[] = {m_pTipVoltage.get(), m_pSampleVoltage.get()};
    for (int i = 0; i < static_cast<int>(std::size(VOLTAGE_ROWS)); ++i)
    {
        const VoltageRow_t& row = VOLTAGE_ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(4, row.y + 2, 72, 10), this, row.nLabelID) ||
            !tpEdits[i]->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(78, row.y, 52, 12), this, row.nEditID) ||
            !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(132, row.y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        m_arrControls.push_back(std::move(pScroll));
    }
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    return TRUE;
}

void CDialogElectrochemistry::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetDialogElectrochemistry(this);
    SetOutputChannelsListener(&RefreshRegisteredBar);
    CNumericColorEdit* tpEdits[] = {m_pTipVoltage.get(), m_pSampleVoltage.get()};
    for (int i = 0; i < static_cast<int>(std::size(VOLTAGE_ROWS)); ++i)
    {
        const VoltageRow_t& row = VOLTAGE_ROWS[i];
        CNumericColorEdit& edit = *tpEdits[i];
        edit.SubclassEdit(static_cast<int>(row.nEditID), this, true, IntegerDigits(DSP_VOLTS), DECIMALS, true,
                          0.0, row.pszName, -1, static_cast<int>(row.nScrollID));
        edit.SetMinimum(-DSP_VOLTS, true);
        edit.SetMaximum(DSP_VOLTS, true);
        edit.SetSteps(1, 0.1, 0.01, 0.001);
    }
    const CElectrochemistryData* pData = GetElectrochemistryData();
    if (pData)
    {
        CheckDlgButton(static_cast<int>(IDC_RADIO_POTENTIOSTAT),
                       pData->m_iWorkingMode == ELECTROCHEMISTRY_POTENTIOSTAT ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(static_cast<int>(IDC_RADIO_GALVANOSTAT),
                       pData->m_iWorkingMode == ELECTROCHEMISTRY_GALVANOSTAT ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(static_cast<int>(IDC_CHECK_APPLY_VOLTAGE_TO_CELL),
                       pData->m_bApplyVoltageToCell ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateFromChannels();
    // The values after the channels' digits: a voltage in a unit of wider range would be clipped
    // to the converters' two digits otherwise.
    ShowApplied(*m_pTipVoltage, pData ? pData->m_lfTipVoltage : 0.0);
    ShowApplied(*m_pSampleVoltage, pData ? pData->m_lfSampleVoltage : 0.0);
    SetWindowText(TITLE);
}

void CDialogElectrochemistry::UpdateFromChannels()
{
    if (!GetSafeHwnd())
        return;
    UpdateEditFromChannel(*m_pTipVoltage, IDC_STATIC_TIP_VOLTAGE,
                          CElectrochemistryData::FindOutputChannel(ELECTROCHEMISTRY_TIP_CHANNEL));
    UpdateEditFromChannel(*m_pSampleVoltage, IDC_STATIC_SAMPLE_VOLTAGE,
                          CElectrochemistryData::FindOutputChannel(ELECTROCHEMISTRY_SAMPLE_CHANNEL));
}

void CDialogElectrochemistry::UpdateEditFromChannel(CNumericColorEdit& edit, UINT nLabelID,
                                                    const CChannel* pChannel)
{
    if (!pChannel)
        return;
    const CString strName = pChannel->GetName();
    if (CWnd* pLabel = GetDlgItem(static_cast<int>(nLabelID)))
    {
        CString strLabel;
        strLabel.Format("%s (%s):", strName.GetString(), pChannel->GetUnitName().GetString());
        pLabel->SetWindowText(strLabel);
    }
    const double lfHigh = pChannel->VoltsToUnit(DSP_VOLTS);
    const double lfLow = pChannel->VoltsToUnit(-DSP_VOLTS);
    edit.SetMinimum(std::min(lfLow, lfHigh), true);
    edit.SetMaximum(std::max(lfLow, lfHigh), true);
    edit.SetMaxIntegerDigits(IntegerDigits(std::max(std::fabs(lfLow), std::fabs(lfHigh))));
    edit.SetName(strName);
}

void CDialogElectrochemistry::OnWorkingMode(UINT nID)
{
    if (CElectrochemistryData* pData = GetElectrochemistryData())
        pData->SetWorkingMode(static_cast<int>(nID - IDC_RADIO_POTENTIOSTAT), true);
}

void CDialogElectrochemistry::OnApplyVoltageToCell()
{
    if (CElectrochemistryData* pData = GetElectrochemistryData())
        pData->SetApplyVoltageToCell(
            IsDlgButtonChecked(static_cast<int>(IDC_CHECK_APPLY_VOLTAGE_TO_CELL)) != 0, true);
}

void CDialogElectrochemistry::OnUpdate()
{
    CElectrochemistryData* pData = GetElectrochemistryData();
    if (!pData)
        return;
    pData->SetTipVoltage(m_pTipVoltage->GetValue(), true);
    ShowApplied(*m_pTipVoltage, pData->m_lfTipVoltage);
    pData->SetSampleVoltage(m_pSampleVoltage->GetValue(), true);
    ShowApplied(*m_pSampleVoltage, pData->m_lfSampleVoltage);
}

LRESULT CDialogElectrochemistry::OnEditEnter(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnUpdate();
    return 0;
}
