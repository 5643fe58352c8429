#include "console/DialogPageInputChannel.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/GlobalAccessors.h"
#include "console/DialogInputChannels.h"
#include "console/DialogInputGainsAndOffsets.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "devices/Tessarel.h"
#include "dsp/Dsp.h"
#include "platform/win/Rect.h"

namespace
{
constexpr COLORREF NORMAL_COLOUR = 0xFFFFFF;
constexpr COLORREF READ_ONLY_COLOUR = 0xC8C8C8;
constexpr COLORREF MODIFIED_COLOUR = 0x00FFFF;
constexpr COLORREF MODIFIED_READ_ONLY_COLOUR = 0xC8FFFF;
// The page's gains leave out code 0.
constexpr int FIRST_GAIN_CODE = 1;

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(pParent, NORMAL_COLOUR, READ_ONLY_COLOUR, MODIFIED_COLOUR,
                                               MODIFIED_READ_ONLY_COLOUR, RGB(0, 0, 0));
}
} // namespace

CDialogPageInputChannel::CDialogPageInputChannel(CChannelInput* pChannel, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_PAGE_INPUT_CHANNEL, pParent), m_pEditOffset(MakeEdit(this)),
      m_pEditGain(MakeEdit(this)), m_pChannel(pChannel), m_pPanel(pParent)
{
    SetTemplateSize(140, 62);
    AddItem("Static", "Gain:", SS_LEFT, CRect(6, 8, 50, 18), IDC_STATIC);
    AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(52, 6, 100, 18), IDC_EDIT_GAIN_IN);
    AddItem("ScrollBar", "", SBS_HORZ, CRect(102, 6, 116, 18), IDC_SCROLLBAR_GAIN_IN);
    AddItem("Static", "Offset (V):", SS_LEFT, CRect(6, 26, 50, 36), IDC_STATIC);
    AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(52, 24, 100, 36), IDC_EDIT_OFFSET_IN);
    AddItem("ScrollBar", "", SBS_HORZ, CRect(102, 24, 116, 36), IDC_SCROLLBAR_OFFSET_IN);
    AddItem("Button", "Tune offset", BS_PUSHBUTTON | WS_TABSTOP, CRect(52, 42, 116, 56),
            IDC_BUTTON_AUTOTUNE_OFFSET);
}

CDialogPageInputChannel::~CDialogPageInputChannel() = default;

BEGIN_MESSAGE_MAP(CDialogPageInputChannel, CZoltDialog)
ON_COMMAND(IDC_BUTTON_AUTOTUNE_OFFSET, &CDialogPageInputChannel::OnTuneOffset)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogPageInputChannel::OnOffsetLeft)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogPageInputChannel::OnOffsetEntered)
END_MESSAGE_MAP()

void CDialogPageInputChannel::SubclassGainEdit(CNumericEdit& edit, UINT nID, CWnd* pParent,
                                               const CString& strName, UINT nScrollID, int iFirstGainCode)
{
    edit.SubclassEdit(static_cast<int>(nID), pParent, false, 1, 2, true, 1.0, strName, -1,
                      static_cast<int>(nScrollID));
    edit.SetAllowedValuesFromArray(CTessarel::GetInputGainList(iFirstGainCode));
    edit.SetStepMode(0);
}

void CDialogPageInputChannel::SubclassOffsetEdit(CNumericEdit& edit, UINT nID, CWnd* pParent,
                                                 const CString& strName, UINT nScrollID)
{
    edit.SubclassEdit(static_cast<int>(nID), pParent, true, 2, 3, true, 0.0, strName, -1,
                      static_cast<int>(nScrollID));
    edit.SetMinimum(CTessarel::GetMinInputOffset(), true);
    edit.SetMaximum(CTessarel::GetMaxInputOffset(), true);
    edit.SetSteps(0, 0.1, 0.01, 0.005);
}

BOOL CDialogPageInputChannel::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SubclassGainEdit(*m_pEditGain, IDC_EDIT_GAIN_IN, this, "Input Gain", IDC_SCROLLBAR_GAIN_IN,
                     FIRST_GAIN_CODE);
    SubclassOffsetEdit(*m_pEditOffset, IDC_EDIT_OFFSET_IN, this, "Input offset", IDC_SCROLLBAR_OFFSET_IN);
    SetChannel(m_pChannel);
    RefreshFromUnit();
    return TRUE;
}

void CDialogPageInputChannel::SetChannel(CChannelInput* pChannel)
{
    m_pChannel = pChannel;
    if (pChannel && GetSafeHwnd())
        SetWindowText(pChannel->GetPrimaryChannelName());
}

int CDialogPageInputChannel::GetInput() const
{
    return m_pChannel ? m_pChannel->GetPrimaryNumber() - 1 : -1;
}

void CDialogPageInputChannel::WriteToUnit()
{
    CTessarel* pUnit = GetTessarel();
    const int iInput = GetInput();
    if (!pUnit || iInput < 0 || !GetSafeHwnd())
        return;
    pUnit->SetInputGain(iInput, m_pEditGain->GetValue());
    pUnit->SetInputOffset(iInput, m_pEditOffset->GetValue());
    m_pEditGain->RefreshColor(false, true);
    m_pEditOffset->RefreshColor(false, true);
}

void CDialogPageInputChannel::RefreshFromUnit()
{
    if (!GetSafeHwnd())
        return;
    const CTessarel* pUnit = GetTessarel();
    const int iInput = GetInput();
    const bool bUnit = pUnit && iInput >= 0;
    m_pEditGain->SetValue(bUnit ? pUnit->GetInputGain(iInput) : 1.0);
    m_pEditOffset->SetValue(bUnit ? pUnit->GetInputOffset(iInput) : 0.0);
    m_pEditGain->RefreshColor(false, true);
    m_pEditOffset->RefreshColor(false, true);
}

void CDialogPageInputChannel::OnTuneOffset()
{
    const CTessarel* pUnit = GetTessarel();
    const int iInput = GetInput();
    if (!pUnit || iInput < 0 || !GetSafeHwnd())
        return;
    double tlfReadings[DSP_ALL_CHANNEL_VALUES] = {};
    if (!CDialogInputGainsAndOffsets::ReadInputsForTune(tlfReadings,
                                                        "CDialogPageInputChannel::OnTuneOffset") ||
        iInput >= DSP_ALL_CHANNEL_VALUES)
        return;
    m_pEditOffset->SetValue(CDialogInputGainsAndOffsets::ProposeOffset(
        pUnit->GetInputOffset(iInput), tlfReadings[iInput], m_pChannel->IsReverse()));
}

bool CDialogPageInputChannel::RoundOffsetField(LPARAM lParam)
{
    if (!GetTessarel() || reinterpret_cast<LPARAM>(m_pEditOffset.get()) != lParam)
        return false;
    m_pEditOffset->SetValue(CTessarel::RoundInputOffset(m_pEditOffset->GetValue()));
    return true;
}

LRESULT CDialogPageInputChannel::OnOffsetLeft(WPARAM /*wParam*/, LPARAM lParam)
{
    RoundOffsetField(lParam);
    return 0;
}

LRESULT CDialogPageInputChannel::OnOffsetEntered(WPARAM /*wParam*/, LPARAM lParam)
{
    if (RoundOffsetField(lParam))
        if (m_pPanel && m_pPanel->GetSafeHwnd())
            m_pPanel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_UPDATE_INPUT_PARAMETERS, BN_CLICKED), 0);
    return 0;
}
