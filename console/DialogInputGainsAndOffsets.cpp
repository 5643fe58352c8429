#include "console/DialogInputGainsAndOffsets.h"

#include <algorithm>
#include <cmath>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogPageInputChannel.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogInputGainsAndOffsets, CDialogResizing)
ON_COMMAND(IDC_BUTTON_CALCULATE_OFFSETS, &CDialogInputGainsAndOffsets::OnAutotuneOffsets)
ON_COMMAND(IDC_BUTTON_DEFAULT, &CDialogInputGainsAndOffsets::OnDefault)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogInputGainsAndOffsets::OnUpdate)
ON_COMMAND(IDC_BUTTON_CLOSE, &CDialogInputGainsAndOffsets::OnCancel)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogInputGainsAndOffsets::OnApplyValue)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogInputGainsAndOffsets::OnApplyValue)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogInputGainsAndOffsets::OnEditChanged)
ON_MESSAGE(WM_INPUT_GAIN_CHANGED, &CDialogInputGainsAndOffsets::OnInputParametersChanged)
ON_MESSAGE(WM_PHOTODIODE_TUNE, &CDialogInputGainsAndOffsets::OnPhotodiodeTune)
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Input gains and offsets";
constexpr char PLACEMENT_KEY[] = "Dialog Input gains and offsets placement";
constexpr COLORREF NORMAL_COLOUR = 0xFFFFFF;
constexpr COLORREF READ_ONLY_COLOUR = 0xC8C8C8;
constexpr COLORREF MODIFIED_COLOUR = 0x00FFFF;
constexpr COLORREF MODIFIED_READ_ONLY_COLOUR = 0xC8FFFF;
// Every gain code, 0 included, may be chosen here.
constexpr int FIRST_GAIN_CODE = 0;
constexpr double TUNE_AVERAGING_SECONDS = 0.5;
constexpr int PHOTODIODE_TUNE_RUNNING = 1;
constexpr int ROW_HEIGHT = 16;

UINT GainID(int iInput)
{
    return IDC_EDIT_INPUT_GAIN1 + INPUT_CONTROLS_STRIDE * static_cast<UINT>(iInput);
}

CString InputText(const char* pszFormat, int iInput)
{
    CString strText;
    strText.Format(pszFormat, iInput + 1);
    return strText;
}

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(pParent, NORMAL_COLOUR, READ_ONLY_COLOUR, MODIFIED_COLOUR,
                                               MODIFIED_READ_ONLY_COLOUR, RGB(0, 0, 0));
}
} // namespace

CDialogInputGainsAndOffsets::CDialogInputGainsAndOffsets(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_INPUT_GAINS_AND_OFFSETS, pParent)
{
    SetPlacementKey(PLACEMENT_KEY);
    SetTemplateSize(250, 24 + TESSAREL_INPUTS * ROW_HEIGHT + 24);
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
    {
        m_tpGainEdits[i] = MakeEdit(this);
        m_tpOffsetEdits[i] = MakeEdit(this);
        const int y = 8 + i * ROW_HEIGHT;
        const UINT nGain = GainID(i);
        AddItem("Static", InputText("Input %i", i), SS_LEFT, CRect(6, y + 2, 36, y + 12), IDC_STATIC);
        AddItem("Static", "Gain:", SS_LEFT, CRect(38, y + 2, 62, y + 12), IDC_STATIC);
        AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(64, y, 104, y + 12), nGain);
        AddItem("ScrollBar", "", SBS_HORZ, CRect(105, y, 119, y + 12), nGain + 1);
        AddItem("Static", "Offset (V):", SS_LEFT, CRect(126, y + 2, 170, y + 12), IDC_STATIC);
        AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(172, y, 220, y + 12), nGain + 2);
        AddItem("ScrollBar", "", SBS_HORZ, CRect(221, y, 235, y + 12), nGain + 3);
    }
    const int yButtons = 14 + TESSAREL_INPUTS * ROW_HEIGHT;
    const struct
    {
        const char* pszText;
        UINT nID;
    } BUTTONS[] = {{"Autotune offsets", IDC_BUTTON_CALCULATE_OFFSETS},
                   {"Default", IDC_BUTTON_DEFAULT},
                   {"Update", IDC_BUTTON_UPDATE},
                   {"Close", IDC_BUTTON_CLOSE}};
    for (int i = 0; i < static_cast<int>(std::size(BUTTONS)); ++i)
        AddItem("Button", BUTTONS[i].pszText, BS_PUSHBUTTON | WS_TABSTOP,
                CRect(6 + 60 * i, yButtons, 62 + 60 * i, yButtons + 14), BUTTONS[i].nID);
}

CDialogInputGainsAndOffsets::~CDialogInputGainsAndOffsets() = default;

BOOL CDialogInputGainsAndOffsets::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    if (!GetTessarel())
        return TRUE;
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
    {
        const UINT nGain = GainID(i);
        CDialogPageInputChannel::SubclassGainEdit(*m_tpGainEdits[i], nGain, this,
                                                  InputText("Input gain %i", i), nGain + 1, FIRST_GAIN_CODE);
        CDialogPageInputChannel::SubclassOffsetEdit(*m_tpOffsetEdits[i], nGain + 2, this,
                                                    InputText("Input offset %i", i), nGain + 3);
    }
    RefreshFromUnit();
    return TRUE;
}

void CDialogInputGainsAndOffsets::RefreshFromUnit()
{
    const CTessarel* pUnit = GetTessarel();
    if (!pUnit || !GetSafeHwnd())
        return;
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
    {
        m_tpGainEdits[i]->SetValue(pUnit->GetInputGain(i));
        m_tpOffsetEdits[i]->SetValue(pUnit->GetInputOffset(i));
        m_tpGainEdits[i]->RefreshColor(false, true);
        m_tpOffsetEdits[i]->RefreshColor(false, true);
    }
}

void CDialogInputGainsAndOffsets::OnUpdate()
{
    CTessarel* pUnit = GetTessarel();
    if (!pUnit || !GetSafeHwnd())
        return;
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
    {
        pUnit->SetInputGain(i, m_tpGainEdits[i]->GetValue());
        pUnit->SetInputOffset(i, m_tpOffsetEdits[i]->GetValue());
        m_tpGainEdits[i]->RefreshColor(false, true);
        m_tpOffsetEdits[i]->RefreshColor(false, true);
    }
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->BroadcastMessage(WM_INPUT_GAIN_CHANGED, 0, 0, true);
}

void CDialogInputGainsAndOffsets::OnDefault()
{
    CTessarel* pUnit = GetTessarel();
    if (!pUnit)
        return;
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
    {
        pUnit->SetInputGain(i, 1.0);
        pUnit->SetInputOffset(i, 0.0);
    }
}

double CDialogInputGainsAndOffsets::ProposeOffset(double lfPresentVolts, double lfDspReading, bool bReversed)
{
    const double lfReading = (bReversed ? -lfDspReading : lfDspReading) * CDsp::GetVoltsPerDACUnit();
    const double lfLimit = CTessarel::GetMaxInputGain();
    return CTessarel::RoundInputOffset(std::clamp(lfPresentVolts - lfReading, -lfLimit, lfLimit));
}

bool CDialogInputGainsAndOffsets::ReadInputsForTune(double* plfReadings, const char* pszCaller)
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return false;
    const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
    float tfReadings[DSP_ALL_CHANNEL_VALUES] = {};
    const int iRead =
        pMicro->ReadAllChannelsFloat(tfReadings, DSP_ALL_CHANNEL_VALUES, TRUE, TUNE_AVERAGING_SECONDS, 0);
    if (bStopped)
        pMicro->RestartThread();
    for (int i = 0; i < DSP_ALL_CHANNEL_VALUES; ++i)
        plfReadings[i] = std::isfinite(tfReadings[i]) ? tfReadings[i] : 0.0;
    // A tune from a reading that did not come would propose offsets from nothing.
    if (iRead >= TESSAREL_INPUTS)
        return true;
    LogMessage("[%s] %d of %d inputs were read; nothing proposed", pszCaller, iRead, TESSAREL_INPUTS);
    return false;
}

void CDialogInputGainsAndOffsets::OnAutotuneOffsets()
{
    double tlfReadings[DSP_ALL_CHANNEL_VALUES] = {};
    if (!ReadInputsForTune(tlfReadings, "CDialogInputGainsAndOffsets::OnAutotuneOffsets"))
        return;
    const CTessarel* pUnit = GetTessarel();
    if (!pUnit || !GetSafeHwnd())
        return;
    const CChannelsManagerInput* pChannels = GetChannelsManagerInput();
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
    {
        const CChannel* pChannel =
            pChannels ? pChannels->FindChannel(InputText("Channel %i", i), false) : nullptr;
        m_tpOffsetEdits[i]->SetValue(
            ProposeOffset(pUnit->GetInputOffset(i), tlfReadings[i], IsReverseChannel(pChannel)));
    }
}

void CDialogInputGainsAndOffsets::QuantizeEdit(LPARAM lParam)
{
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_tpOffsetEdits)
        if (reinterpret_cast<LPARAM>(pEdit.get()) == lParam)
            pEdit->SetValue(CTessarel::RoundInputOffset(pEdit->GetValue()));
}

LRESULT CDialogInputGainsAndOffsets::OnApplyValue(WPARAM /*wParam*/, LPARAM lParam)
{
    if (GetTessarel())
        QuantizeEdit(lParam);
    return 0;
}

LRESULT CDialogInputGainsAndOffsets::OnEditChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    if (!GetTessarel())
        return 0;
    QuantizeEdit(lParam);
    OnUpdate();
    return 0;
}

LRESULT CDialogInputGainsAndOffsets::OnInputParametersChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RefreshFromUnit();
    return 0;
}

LRESULT CDialogInputGainsAndOffsets::OnPhotodiodeTune(WPARAM wParam, LPARAM /*lParam*/)
{
    const BOOL bEnable = wParam != PHOTODIODE_TUNE_RUNNING;
    const UINT nGain = GainID(0);
    for (UINT nID : {nGain, nGain + 1, nGain + 2, nGain + 3, IDC_BUTTON_CALCULATE_OFFSETS, IDC_BUTTON_UPDATE})
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(bEnable);
    return 0;
}

void CDialogInputGainsAndOffsets::OnCancel()
{
    CDialogResizing::OnCancel();
    // The frame owns the dialog: it takes it down once this message is done.
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->PostMessage(WM_COMMAND, ID_DIALOG_INPUT_GAINS_AND_OFFSETS, 0);
}
