#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/Pio.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "modes/calibration/DialogIVVariableGainSettingsDLPCA_200.h"
#include "modes/calibration/DialogIVVariableGainSettingsKorvane.h"
#include "modes/calibration/DialogIVVariableGainSettingsTolvex.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_ID = 0xE881;

class CTestLockIn : public CCommonLockIn
{
public:
    CTestLockIn() : CCommonLockIn(0) {}
    int GetFilterCount() const override { return 0; }
    const double* GetLowPassFilterTable() const override { return nullptr; }
    const double* GetHighPassFilterTable() const override { return nullptr; }
    bool SetAmplitude(float, BOOL, BOOL) override { return true; }
};

// The three amplifier bars on a frame, over a head with lock-in board 0, its converter settings,
// the digital outputs and a scripted board that records what the host writes.
class DialogIVVariableGainSettingsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_unit.AddLockIn(0, std::make_unique<CTestLockIn>());
        SetElectronics(&m_unit);
        SetHeadSettings(&m_head);
        SetPio(&m_pio);
        // The board's actions are taken under the microscope's lock.
        m_pMicro = std::make_unique<CMicro>();
        SetMicro(m_pMicro.get());
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = 2000;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        SetDPRam(&m_dpram);
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Scan", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        if (m_pBar)
            m_pBar->DestroyWindow();
        m_pBar.reset();
        SetIVVariableGainSettings(nullptr);
        m_pSettings.reset();
        SetDPRam(nullptr);
        SetDsp(nullptr);
        m_pBoard.reset();
        SetMicro(nullptr);
        m_pMicro.reset();
        SetPio(nullptr);
        SetHeadSettings(nullptr);
        SetElectronics(nullptr);
        FrameTest::TearDown();
    }
    // The head's amplifier and its settings with the gain index (and the DLPCA-200's mode) stored.
    void UseConverter(const char* pszPreamplifier, int iIndex, bool bHighSpeed = false,
                      const char* pszApproach = "DC Motor")
    {
        m_head.m_strPreamplifier = pszPreamplifier;
        m_head.m_strApproach = pszApproach;
        m_head.m_strType = HEAD_TYPE_AFM;
        m_pSettings = std::make_unique<CIVVariableGainSettings>();
        m_pSettings->SetGainIndex(iIndex);
        m_pSettings->SetHighSpeed(bHighSpeed);
        SetIVVariableGainSettings(m_pSettings.get());
    }
    template <class TBar> TBar* MakeBar(UINT nTemplate)
    {
        auto pBar = std::make_unique<TBar>();
        TBar* pRaw = pBar.get();
        m_pBar = std::move(pBar);
        EXPECT_TRUE(m_pBar->Create(m_pFrame, nTemplate, WS_VISIBLE | CBRS_LEFT, BAR_ID));
        m_pBar->InitToolTips();
        m_pBar->OnUpdateCmdUI(m_pFrame, FALSE);
        return pRaw;
    }
    void Click(UINT nID)
    {
        m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
        m_pBar->OnUpdateCmdUI(m_pFrame, FALSE);
    }
    CComboBox* GainCombo() const
    {
        return static_cast<CComboBox*>(m_pBar->GetDlgItem(static_cast<int>(IDC_COMBO_DLPCA_200_GAIN_EXP)));
    }
    CString ChosenExponent() const
    {
        CString strText;
        if (GainCombo()->GetCurSel() >= 0)
            GainCombo()->GetLBText(GainCombo()->GetCurSel(), strText);
        return strText;
    }
    CString Text(UINT nID) const
    {
        CString strText;
        m_pBar->GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText;
    }
    bool Enabled(UINT nID) const
    {
        return m_pBar->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE;
    }
    // The word as the host left it on the board.
    int Word(int iWord) const
    {
        int iValue = 0;
        m_pBoard->ReadDPRam(iWord, &iValue);
        return iValue;
    }
    bool Signal(int iBit) const { return (m_pio.GetDigitalSignals() & (1 << iBit)) != 0; }

    CElectronics m_unit;
    CHeadSettings m_head;
    CPio m_pio;
    std::unique_ptr<CMicro> m_pMicro;
    CDPRam m_dpram;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    std::unique_ptr<CIVVariableGainSettings> m_pSettings;
    CFrameWnd* m_pFrame = nullptr;
    std::unique_ptr<CZoltDialogBar> m_pBar;
};

constexpr int PARAMETER_WORD = DPRAM_FIRST_INT_PARAMETER;
} // namespace

TEST_F(DialogIVVariableGainSettingsTest, TheDLPCAModeSwitchKeepsTheExponentWhereItCanElseTheNearestEnd)
{
    struct Case_t
    {
        bool bHighSpeedBefore;
        int iIndexBefore;
        const char* pszExponentBefore;
        UINT nModeRadio;
        const char* pszExponentAfter;
        int iIndexAfter;
    };
    const Case_t arrCases[] = {
        {false, 4, "7", IDC_RADIO_DLPCA_MODE_HS, "7", 2}, {false, 0, "3", IDC_RADIO_DLPCA_MODE_HS, "5", 0},
        {false, 1, "4", IDC_RADIO_DLPCA_MODE_HS, "5", 0}, {true, 5, "10", IDC_RADIO_DLPCA_MODE_LN, "9", 6},
        {true, 0, "5", IDC_RADIO_DLPCA_MODE_LN, "5", 2},
    };
    for (const Case_t& test : arrCases)
    {
        UseConverter(PREAMPLIFIER_DLPCA200, test.iIndexBefore, test.bHighSpeedBefore);
        MakeBar<CDialogIVVariableGainSettingsDLPCA_200>(IDD_DIALOG_IV_VARIABLE_GAIN_DLPCA_200);
        EXPECT_EQ(ChosenExponent(), test.pszExponentBefore);
        m_pBoard->ClearTransfers();
        Click(test.nModeRadio);
        const bool bHighSpeed = test.nModeRadio == IDC_RADIO_DLPCA_MODE_HS;
        EXPECT_EQ(ChosenExponent(), test.pszExponentAfter) << test.pszExponentBefore;
        EXPECT_EQ(m_pSettings->GetGainIndex(), test.iIndexAfter) << test.pszExponentBefore;
        EXPECT_EQ(m_pSettings->IsHighSpeed(), bHighSpeed);
        EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(test.nModeRadio)), BST_CHECKED);
        // The amplifier hears the new index, the mode (1 for Low Noise) and DC coupling.
        EXPECT_EQ(Word(PARAMETER_WORD), test.iIndexAfter);
        EXPECT_EQ(Word(PARAMETER_WORD + 1), 1);
        EXPECT_EQ(Word(PARAMETER_WORD + 2), bHighSpeed ? 0 : 1);
        EXPECT_GT(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_DLPCA200_SETTINGS), 0);
        // The gain in V/A follows the mode's table.
        EXPECT_DOUBLE_EQ(m_pSettings->GetGain("V/A"), std::pow(10.0, std::atof(test.pszExponentAfter)));
        m_pBar->DestroyWindow();
        m_pBar.reset();
    }
}

TEST_F(DialogIVVariableGainSettingsTest, TheDLPCAGainListAndCouplingReachTheAmplifier)
{
    UseConverter(PREAMPLIFIER_DLPCA200, 2);
    MakeBar<CDialogIVVariableGainSettingsDLPCA_200>(IDD_DIALOG_IV_VARIABLE_GAIN_DLPCA_200);
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "DLPCA-200");
    EXPECT_EQ(Text(IDC_STATIC_DLPCA_200_MODE2), "Channel 4 Gain");
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_RADIO_DLPCA_MODE_LN)), BST_CHECKED);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_RADIO_DLPCA_MODE_DC)), BST_CHECKED);

    m_pBoard->ClearTransfers();
    GainCombo()->SetCurSel(5);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_DLPCA_200_GAIN_EXP, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(GainCombo()->GetSafeHwnd()));
    EXPECT_EQ(m_pSettings->GetGainIndex(), 5);
    EXPECT_EQ(Word(PARAMETER_WORD), 5);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_DLPCA200_SETTINGS), 1);

    Click(IDC_RADIO_DLPCA_MODE_AC);
    EXPECT_TRUE(m_pSettings->IsACMode());
    EXPECT_EQ(Word(PARAMETER_WORD + 1), 0);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_RADIO_DLPCA_MODE_DC)), BST_UNCHECKED);

    // An index beyond the list changes nothing.
    auto* pBar = static_cast<CDialogIVVariableGainSettingsDLPCA_200*>(m_pBar.get());
    pBar->SetGain(7, true);
    pBar->SetGain(-1, true);
    EXPECT_EQ(m_pSettings->GetGainIndex(), 5);
}

TEST_F(DialogIVVariableGainSettingsTest, FitOffsetRunsAtTheHighestGainAndGivesTheGainBack)
{
    for (const bool bDLPCA : {true, false})
    {
        UseConverter(bDLPCA ? PREAMPLIFIER_DLPCA200 : PREAMPLIFIER_IV_CONVERTER, 1);
        const UINT nButton = bDLPCA ? IDC_BUTTON_IV_VARIABLE_GAIN_DLPCA_200_FIT_OFFSET
                                    : IDC_BUTTON_IV_VARIABLE_GAIN_FIT_OFFSET;
        if (bDLPCA)
        {
            MakeBar<CDialogIVVariableGainSettingsDLPCA_200>(IDD_DIALOG_IV_VARIABLE_GAIN_DLPCA_200);
            // The fit waits for the board's input offset correction.
            EXPECT_FALSE(Enabled(nButton));
            ASSERT_TRUE(m_pBoard->SetOffsetCorrection(TRUE));
            m_pBar->OnUpdateCmdUI(m_pFrame, FALSE);
            EXPECT_TRUE(Enabled(nButton));
        }
        else
            MakeBar<CDialogIVVariableGainSettingsKorvane>(IDD_DIALOG_IV_VARIABLE_GAIN_KORVANE);
        m_pBoard->ClearTransfers();
        Click(nButton);
        const std::vector<std::pair<int, int>> arrWrites = m_pBoard->GetTransfers();
        int iFit = -1;
        for (int i = 0; i < static_cast<int>(arrWrites.size()); ++i)
            if (arrWrites[i] ==
                std::pair{DPRAM_WORD_ACTION, static_cast<int>(DO_FIT_OFFSET_VARIABLE_GAIN_IV)})
                iFit = i;
        ASSERT_GE(iFit, 0) << bDLPCA;
        // Parameter 0 holds the converter's input channel when the fit starts.
        int iChannel = -1;
        for (int i = 0; i < iFit; ++i)
            if (arrWrites[i].first == PARAMETER_WORD)
                iChannel = arrWrites[i].second;
        EXPECT_EQ(iChannel, 4);
        EXPECT_EQ(m_pSettings->GetGainIndex(), 1) << bDLPCA;
        if (bDLPCA)
        {
            EXPECT_EQ(ChosenExponent(), "4");
            EXPECT_EQ(Word(PARAMETER_WORD), 1);
        }
        else
        {
            // Index 1 of the maker's converter is outputs 21 and 20 both set.
            EXPECT_TRUE(Signal(21));
            EXPECT_TRUE(Signal(20));
        }
        m_pBar->DestroyWindow();
        m_pBar.reset();
        m_pBoard->SetOffsetCorrection(FALSE);
    }
}

TEST_F(DialogIVVariableGainSettingsTest, EachGainOfTheMakersConverterAndTheTunaSetsItsTwoOutputs)
{
    struct Case_t
    {
        const char* pszModel;
        int iIndex;
        bool bSignal21;
        bool bSignal20;
    };
    const Case_t arrCases[] = {
        {PREAMPLIFIER_IV_CONVERTER, 0, false, true},  {PREAMPLIFIER_IV_CONVERTER, 1, true, true},
        {PREAMPLIFIER_IV_CONVERTER, 2, false, false}, {PREAMPLIFIER_IV_CONVERTER, 3, true, false},
        {PREAMPLIFIER_TUNA, 0, true, true},           {PREAMPLIFIER_TUNA, 1, false, true},
        {PREAMPLIFIER_TUNA, 2, true, false},          {PREAMPLIFIER_TUNA, 3, false, false},
    };
    constexpr UINT RADIOS[] = {IDC_RADIO_IV_VARIABLE_IGAIN_1, IDC_RADIO_IV_VARIABLE_IGAIN_2,
                               IDC_RADIO_IV_VARIABLE_IGAIN_3, IDC_RADIO_IV_VARIABLE_IGAIN_4};
    for (const Case_t& test : arrCases)
    {
        // Start from the other end, so that every output must move.
        UseConverter(test.pszModel, 3 - test.iIndex);
        MakeBar<CDialogIVVariableGainSettingsKorvane>(IDD_DIALOG_IV_VARIABLE_GAIN_KORVANE);
        Click(RADIOS[test.iIndex]);
        EXPECT_EQ(m_pSettings->GetGainIndex(), test.iIndex);
        EXPECT_EQ(Signal(21), test.bSignal21) << test.pszModel << " " << test.iIndex;
        EXPECT_EQ(Signal(20), test.bSignal20) << test.pszModel << " " << test.iIndex;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(RADIOS[i])),
                      i == test.iIndex ? BST_CHECKED : BST_UNCHECKED);
        m_pBar->DestroyWindow();
        m_pBar.reset();
    }
}

TEST_F(DialogIVVariableGainSettingsTest, TheTunaBarNamesItsGainsInPicoampsPerVolt)
{
    UseConverter(PREAMPLIFIER_TUNA, 9);
    MakeBar<CDialogIVVariableGainSettingsKorvane>(IDD_DIALOG_IV_VARIABLE_GAIN_KORVANE);
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "TUNA Settings");
    EXPECT_EQ(Text(IDC_STATIC_IV_VARIABLE_IGAIN), "Channel 4 IV Gain (pA/V)");
    EXPECT_EQ(Text(IDC_RADIO_IV_VARIABLE_IGAIN_1), "0.1");
    EXPECT_EQ(Text(IDC_RADIO_IV_VARIABLE_IGAIN_4), "100");
    // A stored index outside the four gains starts at the first.
    EXPECT_EQ(m_pSettings->GetGainIndex(), 0);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_RADIO_IV_VARIABLE_IGAIN_1)), BST_CHECKED);
    // This head cannot switch the converter: no on/off button.
    EXPECT_FALSE(m_pBar->GetDlgItem(static_cast<int>(IDC_BUTTON_IV_ACTIVE))->IsWindowVisible());
}

TEST_F(DialogIVVariableGainSettingsTest, ASwitchedOffConverterDisablesItsGainsUntilSwitchedOnAgain)
{
    UseConverter(PREAMPLIFIER_IV_CONVERTER, 2, false, "Multiple Piezomotor");
    MakeBar<CDialogIVVariableGainSettingsKorvane>(IDD_DIALOG_IV_VARIABLE_GAIN_KORVANE);
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "VG IV Settings");
    EXPECT_EQ(Text(IDC_STATIC_IV_VARIABLE_IGAIN), "Channel 4 IV Gain (nA/V)");
    EXPECT_EQ(Text(IDC_RADIO_IV_VARIABLE_IGAIN_3), "1000");
    EXPECT_TRUE(m_pBar->GetDlgItem(static_cast<int>(IDC_BUTTON_IV_ACTIVE))->IsWindowVisible());
    EXPECT_TRUE(m_pSettings->IsActive());
    EXPECT_TRUE(Enabled(IDC_RADIO_IV_VARIABLE_IGAIN_1));
    EXPECT_EQ(CDialogIVVariableGainSettingsKorvane::GetOnOffTip(),
              "Variable Gain IV is currently On. Press this button to turn it Off");

    Click(IDC_BUTTON_IV_ACTIVE);
    EXPECT_FALSE(m_pSettings->IsActive());
    // Output 19 set switches the converter off.
    EXPECT_TRUE(Signal(19));
    EXPECT_EQ(Text(IDC_BUTTON_IV_ACTIVE), "Off");
    for (UINT nID : {IDC_RADIO_IV_VARIABLE_IGAIN_1, IDC_RADIO_IV_VARIABLE_IGAIN_4})
        EXPECT_FALSE(Enabled(nID));
    EXPECT_EQ(CDialogIVVariableGainSettingsKorvane::GetOnOffTip(),
              "Variable Gain IV is currently Off. Press this button to turn it On");

    Click(IDC_BUTTON_IV_ACTIVE);
    EXPECT_TRUE(m_pSettings->IsActive());
    EXPECT_FALSE(Signal(19));
    EXPECT_TRUE(Enabled(IDC_RADIO_IV_VARIABLE_IGAIN_1));
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_RADIO_IV_VARIABLE_IGAIN_3)), BST_CHECKED);
}

TEST_F(DialogIVVariableGainSettingsTest, TheTolvexGainIsOutput26)
{
    UseConverter(PREAMPLIFIER_TOLVEX, 4);
    MakeBar<CDialogIVVariableGainSettingsTolvex>(IDD_DIALOG_IV_VARIABLE_GAIN_TOLVEX);
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Tolvex");
    EXPECT_EQ(Text(IDC_STATIC_TOLVEX_GAIN), "Preamp Gain (nA/V):");
    // The stored 4 is no Tolvex gain: the first one is used and sent.
    EXPECT_EQ(m_pSettings->GetGainIndex(), 0);
    EXPECT_FALSE(Signal(26));
    Click(IDC_RADIO_TOLVEX_GAIN_1);
    EXPECT_EQ(m_pSettings->GetGainIndex(), 1);
    EXPECT_DOUBLE_EQ(m_pSettings->GetGain("nA/V"), 10.0);
    EXPECT_TRUE(Signal(26));
    Click(IDC_RADIO_TOLVEX_GAIN_0);
    EXPECT_FALSE(Signal(26));
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_RADIO_TOLVEX_GAIN_0)), BST_CHECKED);
}

TEST_F(DialogIVVariableGainSettingsTest, ABarOfAnotherAmplifierInitialisesNothing)
{
    UseConverter(PREAMPLIFIER_TOLVEX, 1);
    m_pBoard->ClearTransfers();
    MakeBar<CDialogIVVariableGainSettingsDLPCA_200>(IDD_DIALOG_IV_VARIABLE_GAIN_DLPCA_200);
    EXPECT_EQ(GainCombo()->GetCount(), 0);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_DLPCA200_SETTINGS), 0);
    m_pBar->DestroyWindow();
    MakeBar<CDialogIVVariableGainSettingsKorvane>(IDD_DIALOG_IV_VARIABLE_GAIN_KORVANE);
    EXPECT_EQ(m_pSettings->GetGainIndex(), 1);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_RADIO_IV_VARIABLE_IGAIN_1)), BST_UNCHECKED);
}
