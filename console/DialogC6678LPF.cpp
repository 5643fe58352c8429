#include "console/DialogC6678LPF.h"

#include <algorithm>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "devices/Electronics.h"
#include "dsp/ApproachTypeCodes.h"
#include "dsp/LowPassFilters.h"

namespace
{
constexpr UINT IDC_FIRST_INPUT_LABEL = 2850;
constexpr UINT IDC_FIRST_INPUT_EDIT = 2848;
constexpr UINT IDC_FIRST_INPUT_SCROLL_BAR = 2849;
constexpr UINT IDC_SECOND_INPUT_LABEL = 2851;
constexpr UINT IDC_FIRST_OUTPUT_LABEL = 2896;
constexpr UINT IDC_GROUP_INPUT = 2944;
constexpr UINT IDC_GROUP_OUTPUT = 2945;
constexpr int ROW_HEIGHT = 14;
constexpr int GROUP_WIDTH = 170;
constexpr int FIRST_ROW = 18;
// Approach codes whose heads drive an inertial board through output 10, and the motor head's.
constexpr int INERTIAL_APPROACH_CODES[] = {4, 7, 8, 14};
constexpr int MOTOR_VOLTAGE_APPROACH_CODE = 11;
// The outputs as the board wires them; the others are plain channels.
const char* const OUTPUT_NAMES[] = {"X", "Y", "Z", "Bias", "Y Offset", "X Offset", "Z Offset"};

std::vector<CDialog::UnitItem_t> MakeTemplate()
{
    std::vector<CDialog::UnitItem_t> arrItems;
    for (const bool bInput : {true, false})
    {
        const int x = bInput ? 5 : 10 + GROUP_WIDTH;
        arrItems.push_back({"Button", bInput ? "Input (ADC)" : "Output (DAC)", BS_GROUPBOX, x, 5, GROUP_WIDTH,
                            FIRST_ROW + C6678_LPF_CHANNELS * ROW_HEIGHT,
                            bInput ? IDC_GROUP_INPUT : IDC_GROUP_OUTPUT});
        for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
        {
            const int y = FIRST_ROW + i * ROW_HEIGHT;
            arrItems.push_back({"Static", "", 0, x + 6, y + 2, 70, 10, CDialogC6678LPF::LabelId(bInput, i)});
            arrItems.push_back(
                {"Edit", "", WS_TABSTOP, x + 78, y, 50, 12, CDialogC6678LPF::EditId(bInput, i)});
            arrItems.push_back(
                {"ScrollBar", "", SBS_VERT, x + 129, y, 10, 12, CDialogC6678LPF::ScrollBarId(bInput, i)});
            arrItems.push_back({"Button", "", BS_AUTOCHECKBOX | WS_TABSTOP, x + 145, y + 1, 12, 10,
                                CDialogC6678LPF::CheckId(bInput, i)});
        }
    }
    const int yButtons = FIRST_ROW + C6678_LPF_CHANNELS * ROW_HEIGHT + 12;
    arrItems.push_back({"Button", "Update", WS_TABSTOP, 5, yButtons, 50, 14, IDC_BUTTON_UPDATE});
    arrItems.push_back({"Button", "Close", WS_TABSTOP, 2 * GROUP_WIDTH - 45, yButtons, 50, 14, IDCANCEL});
    return arrItems;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogC6678LPF, CDialogResizing)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogC6678LPF::OnUpdate)
ON_COMMAND_RANGE(CDialogC6678LPF::IDC_CHECK_ENABLE_IN_1,
                 CDialogC6678LPF::IDC_CHECK_ENABLE_OUT_1 + C6678_LPF_CHANNELS - 1,
                 &CDialogC6678LPF::OnEnableCheck)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogC6678LPF::OnNumericEditChanged)
END_MESSAGE_MAP()

CDialogC6678LPF::CDialogC6678LPF(CWnd* pParent) : CDialogResizing(IDD, pParent)
{
    for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
        for (auto* pEdits : {&m_arrInputEdits, &m_arrOutputEdits})
            (*pEdits)[static_cast<std::size_t>(i)] =
                std::make_unique<CNumericColorEdit>(this, RGB(255, 255, 255), RGB(200, 200, 200),
                                                    RGB(255, 255, 0), RGB(255, 255, 200), RGB(0, 0, 0));
    SetTemplateInDialogUnits(2 * GROUP_WIDTH + 15, FIRST_ROW + C6678_LPF_CHANNELS * ROW_HEIGHT + 32,
                             MakeTemplate());
}

CDialogC6678LPF::~CDialogC6678LPF() = default;

UINT CDialogC6678LPF::LabelId(bool bInput, int iIndex)
{
    if (!bInput)
        return IDC_FIRST_OUTPUT_LABEL + 3 * static_cast<UINT>(iIndex);
    return iIndex == 0 ? IDC_FIRST_INPUT_LABEL : IDC_SECOND_INPUT_LABEL + 3 * static_cast<UINT>(iIndex - 1);
}

UINT CDialogC6678LPF::EditId(bool bInput, int iIndex)
{
    return bInput && iIndex == 0 ? IDC_FIRST_INPUT_EDIT : LabelId(bInput, iIndex) + 1;
}

UINT CDialogC6678LPF::ScrollBarId(bool bInput, int iIndex)
{
    return bInput && iIndex == 0 ? IDC_FIRST_INPUT_SCROLL_BAR : LabelId(bInput, iIndex) + 2;
}

UINT CDialogC6678LPF::CheckId(bool bInput, int iIndex)
{
    return (bInput ? IDC_CHECK_ENABLE_IN_1 : IDC_CHECK_ENABLE_OUT_1) + static_cast<UINT>(iIndex);
}

CNumericColorEdit* CDialogC6678LPF::GetEdit(bool bInput, int iIndex) const
{
    if (iIndex < 0 || iIndex >= C6678_LPF_CHANNELS)
        return nullptr;
    return (bInput ? m_arrInputEdits : m_arrOutputEdits)[static_cast<std::size_t>(iIndex)].get();
}

CC6678* CDialogC6678LPF::GetNetworkedBoard()
{
    CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsC6678() ? dynamic_cast<CC6678*>(pDsp) : nullptr;
}

BOOL CDialogC6678LPF::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Low Pass Filters");
    if (CC6678* pBoard = GetNetworkedBoard())
    {
        const double lfSampling = pBoard->GetSamplingFrequency();
        unsigned short usCoefficient = 0;
        double lfLowest = 0.0;
        double lfHighest = 0.0;
        QuantiseLowPassCutoff(lfSampling, LowPassCutoffFromCoefficient(lfSampling, 1), &usCoefficient,
                              &lfLowest);
        QuantiseLowPassCutoff(lfSampling, lfSampling, &usCoefficient, &lfHighest);
        for (const bool bInput : {true, false})
            for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
            {
                const double lfCutoff =
                    bInput ? pBoard->GetInputLowPassCutoff(i) : pBoard->GetOutputLowPassCutoff(i);
                CString title;
                title.Format("Low Pass Filter %d (%s)", i + 1, bInput ? "input" : "output");
                CNumericColorEdit* pEdit = GetEdit(bInput, i);
                pEdit->SubclassEdit(static_cast<int>(EditId(bInput, i)), this, false, 6, 3, true,
                                    std::clamp(lfCutoff, lfLowest, lfHighest), title, -1,
                                    static_cast<int>(ScrollBarId(bInput, i)));
                pEdit->SetMinimum(lfLowest, true);
                pEdit->SetMaximum(lfHighest, true);
                pEdit->SetSteps(0, 0.1, 0.01, 0.001);
                const bool bEnabled = pBoard->IsLowPassEnabled(bInput, i);
                CheckDlgButton(static_cast<int>(CheckId(bInput, i)), bEnabled ? 1 : 0);
                OnEnableChanged(bInput, i, bEnabled, false);
            }
        SetChannelLabels();
    }
    OnUpdate();
    return TRUE;
}

void CDialogC6678LPF::OnUpdate()
{
    CC6678* pBoard = GetNetworkedBoard();
    if (!pBoard || !m_hWnd)
        return;
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    const double lfSampling = pBoard->GetSamplingFrequency();
    std::array<unsigned short, C6678_LPF_CHANNELS> ausInput{};
    std::array<unsigned short, C6678_LPF_CHANNELS> ausOutput{};
    std::array<bool, C6678_LPF_CHANNELS> abInput{};
    std::array<bool, C6678_LPF_CHANNELS> abOutput{};
    std::array<double, 2 * C6678_LPF_CHANNELS> alfCutoffs{};
    for (const bool bInput : {true, false})
        for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
        {
            const auto index = static_cast<std::size_t>(i);
            QuantiseLowPassCutoff(lfSampling, GetEdit(bInput, i)->GetValue(),
                                  &(bInput ? ausInput : ausOutput)[index],
                                  &alfCutoffs[index + (bInput ? 0 : C6678_LPF_CHANNELS)]);
            (bInput ? abInput : abOutput)[index] =
                IsDlgButtonChecked(static_cast<int>(CheckId(bInput, i))) != 0;
        }
    pBoard->SetLowPassFilters(ausInput.data(), abInput.data(), ausOutput.data(), abOutput.data());
    for (const bool bInput : {true, false})
        for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
        {
            CNumericColorEdit* pEdit = GetEdit(bInput, i);
            pEdit->SetValue(alfCutoffs[static_cast<std::size_t>(i + (bInput ? 0 : C6678_LPF_CHANNELS))],
                            false, true);
            pEdit->RefreshColor(false, true);
        }
    if (bStopped)
        pMicro->RestartThread();
}

void CDialogC6678LPF::OnEnableCheck(UINT nID)
{
    const bool bInput = nID < IDC_CHECK_ENABLE_OUT_1;
    const int iIndex = static_cast<int>(nID - (bInput ? IDC_CHECK_ENABLE_IN_1 : IDC_CHECK_ENABLE_OUT_1));
    OnEnableChanged(bInput, iIndex, IsDlgButtonChecked(static_cast<int>(nID)) != 0, true);
}

void CDialogC6678LPF::OnEnableChanged(bool bInput, int iIndex, bool bChecked, bool bApply)
{
    for (const UINT nID : {EditId(bInput, iIndex), ScrollBarId(bInput, iIndex)})
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->EnableWindow(bChecked ? TRUE : FALSE);
    if (bApply)
        OnUpdate();
}

LRESULT CDialogC6678LPF::OnNumericEditChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnUpdate();
    return 0;
}

void CDialogC6678LPF::SetChannelLabel(bool bInput, int iIndex, const CString& strText,
                                      const CString& strToolTip)
{
    const UINT nID = LabelId(bInput, iIndex - 1);
    SetDlgItemText(static_cast<int>(nID), strText + " (Hz):");
    if (!strToolTip.IsEmpty())
        AddToolTip(nID, strToolTip);
}

void CDialogC6678LPF::SetChannelLabels()
{
    for (int i = 1; i <= C6678_LPF_CHANNELS; ++i)
    {
        CString name;
        name.Format("CH %d", i);
        SetChannelLabel(true, i, name);
        SetChannelLabel(false, i,
                        i <= static_cast<int>(std::size(OUTPUT_NAMES)) ? CString(OUTPUT_NAMES[i - 1]) : name);
    }
    CHeadSettings head;
    const bool bHead = CopyActiveHead(&head) != FALSE;
    const int iApproach = GetApproachTypeCode(bHead ? head.GetApproach() : CString());
    if (std::find(std::begin(INERTIAL_APPROACH_CODES), std::end(INERTIAL_APPROACH_CODES), iApproach) !=
        std::end(INERTIAL_APPROACH_CODES))
        SetChannelLabel(false, 10, "Inertial out",
                        "Output voltage for the inertial board.\nThis value is then amplified by 50.");
    if (iApproach == MOTOR_VOLTAGE_APPROACH_CODE)
        SetChannelLabel(false, 9, "Motor V", "Voltage applied to the motor during the approach.");
    const CElectronics* pElectronics = GetElectronics();
    if (pElectronics && pElectronics->IsLockInPresent(0))
    {
        SetChannelLabel(
            false, 15, "Freq. shift",
            "Frequency shift for the excitation signal applied to the cantilever.\n(Only for some "
            "scanning modes)");
        SetChannelLabel(false, 16, "Ampl. out",
                        "Amplitude of the excitation signal applied to the cantilever.");
        SetChannelLabel(true, 12, "PLL Out", "Output signal generated by the PLL.");
        SetChannelLabel(true, 15, "Ampl. in", "Measured amplitude of the oscillation signal.");
        SetChannelLabel(true, 16, "Phase", "Measured phase of the oscillation signal.");
    }
    if (pElectronics && pElectronics->IsLockInPresent(1))
    {
        SetChannelLabel(true, 13, "Ampl. in-2",
                        "Measured amplitude of the oscillation signal by the second dynamic board.");
        SetChannelLabel(true, 14, "Phase-2",
                        "Measured phase of the oscillation signal measured by the second dynamic board.");
    }
    if (bHead && head.IsSTM())
        SetChannelLabel(true, 1, "Current");
    else
    {
        SetChannelLabel(true, 1, "Normal F");
        SetChannelLabel(true, 2, "Lateral F");
        SetChannelLabel(true, 3, "Sum");
        if (bHead && head.IsSNOM())
            SetChannelLabel(false, 10, "SNOM Gain");
        else if (bHead && head.IsInterferometer())
            SetChannelLabel(false, 10, "Tip-sample");
    }
}
