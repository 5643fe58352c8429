#include "console/DialogRearBNC.h"

#include <algorithm>

#include "acquisition/Channel.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/RearBNCData.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "devices/DeviceAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/ActionNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"

namespace
{
struct OutputRow_t
{
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    const char* pszName;
};
constexpr OutputRow_t ROWS[CDialogRearBNC::OUTPUTS] = {
    {IDC_STATIC_CH12, "Channel 12 (V):", IDC_EDIT_CH12, IDC_SCROLLBAR_CH12, "Channel 12 voltage"},
    {IDC_STATIC_CH13, "Channel 13 (V):", IDC_EDIT_CH13, IDC_SCROLLBAR_CH13, "Channel 13 voltage"},
    {IDC_STATIC_CH14, "Channel 14 (V):", IDC_EDIT_CH14, IDC_SCROLLBAR_CH14, "Channel 14 voltage"},
};
constexpr double ENFORCED_LIMIT = 10.0;
constexpr int NO_DIGIT_LIMIT = 0x7fff;
constexpr int DECIMALS = 4;
constexpr DWORD ACTION_RETRY_MS = 5;

// The output whose edit or scroll bar has this identifier, or OUTPUTS.
unsigned OutputOfControl(UINT nID)
{
    for (unsigned k = 0; k < CDialogRearBNC::OUTPUTS; ++k)
        if (ROWS[k].nEditID == nID || ROWS[k].nScrollID == nID)
            return k;
    return CDialogRearBNC::OUTPUTS;
}

bool ReadShownValue(unsigned k, double* plfValue)
{
    const CDialogRearBNC* pBar = GetDialogRearBNC();
    if (!pBar || k >= CDialogRearBNC::OUTPUTS)
        return false;
    *plfValue = pBar->GetOutputValue(k);
    return true;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogRearBNC, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogRearBNC::OnUpdate)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogRearBNC::OnEditEnter)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogRearBNC::OnFocusLost)
ON_MESSAGE(WM_REAR_BNC_VALUE_12, &CDialogRearBNC::OnRearValue12)
ON_MESSAGE(WM_REAR_BNC_VALUE_13, &CDialogRearBNC::OnRearValue13)
ON_MESSAGE(WM_REAR_BNC_VALUE_14, &CDialogRearBNC::OnRearValue14)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_UPDATE, &CDialogRearBNC::OnUpdateButton)
ON_UPDATE_COMMAND_UI_RANGE(IDC_EDIT_CH12, IDC_EDIT_CH14, &CDialogRearBNC::OnUpdateOutput)
ON_UPDATE_COMMAND_UI_RANGE(IDC_SCROLLBAR_CH12, IDC_SCROLLBAR_CH14, &CDialogRearBNC::OnUpdateOutput)
END_MESSAGE_MAP()

CDialogRearBNC::CDialogRearBNC()
{
    CRearBNCData::SetBarReader(&ReadShownValue);
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_pEditOutput)
        pEdit = std::make_unique<CNumericColorEdit>(this, RGB(255, 255, 255), RGB(200, 200, 200),
                                                    RGB(255, 255, 0), RGB(255, 255, 200), 0);
}

CDialogRearBNC::~CDialogRearBNC() = default;

BOOL CDialogRearBNC::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 65);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    const DWORD dwChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    for (unsigned k = 0; k < OUTPUTS; ++k)
    {
        const OutputRow_t& row = ROWS[k];
        const int y = 6 + 15 * static_cast<int>(k);
        auto pLabel = std::make_unique<CStatic>();
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(6, y + 2, 66, 10),
                            this, row.nLabelID) ||
            !m_pEditOutput[k]->Create(dwChild | WS_BORDER | ES_LEFT, DialogUnitRect(74, y, 56, 12), this,
                                      row.nEditID) ||
            !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(132, y, 18, 12), this,
                             row.nScrollID))
            return FALSE;
        m_StaticOutput[k] = pLabel.get();
        m_arrControls.push_back(std::move(pLabel));
        m_arrControls.push_back(std::move(pScroll));
    }
    auto pUpdate = std::make_unique<CButton>();
    if (!pUpdate->Create("Update", dwChild | BS_PUSHBUTTON, DialogUnitRect(100, 50, 50, 12), this,
                         IDC_BUTTON_UPDATE))
        return FALSE;
    m_arrControls.push_back(std::move(pUpdate));
    return TRUE;
}

void CDialogRearBNC::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    for (unsigned k = 0; k < OUTPUTS; ++k)
    {
        const OutputRow_t& row = ROWS[k];
        CNumericColorEdit* pEdit = m_pEditOutput[k].get();
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, true, NO_DIGIT_LIMIT, DECIMALS, true, 0.0,
                            row.pszName, -1, static_cast<int>(row.nScrollID));
        pEdit->SetMaximum(ENFORCED_LIMIT, true);
        pEdit->SetMinimum(-ENFORCED_LIMIT, true);
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);
        pEdit->RefreshColor(false, true);
    }
    SetWindowText(CAPTION);
    UpdateLabelsAndRanges();
}

void CDialogRearBNC::SetOutputValue(unsigned k, double lfValue)
{
    if (k >= OUTPUTS || !m_pEditOutput[k]->GetSafeHwnd())
        return;
    m_pEditOutput[k]->SetValue(lfValue);
    m_pEditOutput[k]->RefreshColor(false, true);
}

double CDialogRearBNC::GetOutputValue(unsigned k) const
{
    return k < OUTPUTS && m_pEditOutput[k]->GetSafeHwnd() ? m_pEditOutput[k]->GetAppliedValue() : 0.0;
}

void CDialogRearBNC::UpdateOutputs()
{
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(FALSE, TRUE, TRUE);
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    CRearBNCData* pData = GetRearBNCData();
    for (unsigned k = 0; k < OUTPUTS; ++k)
    {
        CNumericColorEdit* pEdit = m_pEditOutput[k].get();
        const double lfValue = pEdit->GetValue();
        // The value goes as the board's output of the channel, held idle first either way.
        if (const CChannel* pChannel = CRearBNCData::FindOutputChannel(k); pChannel && pDsp)
            pDsp->SetDACValue(pChannel, lfValue, FALSE);
        else if (pDPRam)
            pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
        pEdit->RefreshColor(false, true);
        if (pData)
            pData->SetOutputValue(k, lfValue);
    }
    if (bStopped)
        pMicro->RestartThread();
}

void CDialogRearBNC::UpdateLabelsAndRanges()
{
    const CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !pDPRam->IsWorking() || !GetLockIn(0))
        return;
    for (unsigned k = 0; k < OUTPUTS; ++k)
    {
        const CChannel* pChannel = CRearBNCData::FindOutputChannel(k);
        if (!pChannel)
            continue;
        CString strLabel;
        strLabel.Format("%s (%s):", pChannel->GetName().GetString(), pChannel->GetUnitName().GetString());
        m_StaticOutput[k]->SetWindowText(strLabel);
        // A channel of negative factor still gets an ordered range.
        const double a = pChannel->DACToPhysical(CChannel::MAX_DAC);
        const double b = pChannel->DACToPhysical(-CChannel::MAX_DAC);
        m_pEditOutput[k]->SetMaximum(std::max(a, b), true);
        m_pEditOutput[k]->SetMinimum(std::min(a, b), true);
    }
}

bool CDialogRearBNC::IsOutputFree(unsigned k)
{
    const CChannel* pChannel = CRearBNCData::FindOutputChannel(k);
    if (!pChannel)
        return true;
    // An MFM head's coil is among the users.
    const auto* pOutput = dynamic_cast<const CChannelOutput*>(pChannel);
    return !pOutput || pOutput->GetUsage() == OUTPUT_USAGE_NONE;
}

void CDialogRearBNC::OnUpdate()
{
    UpdateOutputs();
}

LRESULT CDialogRearBNC::OnEditEnter(WPARAM, LPARAM)
{
    UpdateOutputs();
    return 0;
}

LRESULT CDialogRearBNC::OnFocusLost(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CDialogRearBNC::OnRearValue(UINT nMessage, WPARAM wParam, LPARAM)
{
    auto* pValue = reinterpret_cast<double*>(wParam);
    if (!pValue)
        return 0;
    SetOutputValue(nMessage - WM_REAR_BNC_VALUE_12, *pValue);
    delete pValue;
    return 0;
}

LRESULT CDialogRearBNC::OnRearValue12(WPARAM wParam, LPARAM lParam)
{
    return OnRearValue(WM_REAR_BNC_VALUE_12, wParam, lParam);
}

LRESULT CDialogRearBNC::OnRearValue13(WPARAM wParam, LPARAM lParam)
{
    return OnRearValue(WM_REAR_BNC_VALUE_13, wParam, lParam);
}

LRESULT CDialogRearBNC::OnRearValue14(WPARAM wParam, LPARAM lParam)
{
    return OnRearValue(WM_REAR_BNC_VALUE_14, wParam, lParam);
}

void CDialogRearBNC::OnUpdateButton(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CDialogRearBNC::OnUpdateOutput(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOutputFree(OutputOfControl(pCmdUI->m_nID)) ? TRUE : FALSE);
}

CDialogRearBNC* GetDialogRearBNC()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogRearBNC*>(pFrame->m_pDialogRearBNC) : nullptr;
}
