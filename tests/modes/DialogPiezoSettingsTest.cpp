#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoSettingsManager.h"
#include "acquisition/ScanningOffsets.h"
#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "console/DialogChangeFeedback.h"
#include "controls/NumericEdit.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "foundation/IniFile.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
// Two scanners in a file of the test's own, an AFM head without the low-voltage unit, and every
// box answered and kept.
class DialogPiezoSettingsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        const std::string path =
            m_folder.WriteFile("PiezoSettings.ini", "[Piezo settings]\n"
                                                    "    Number of piezos: 2\n"
                                                    "    Active piezo: 0\n"
                                                    "    Piezo 0 Piezo Name: Tube\n"
                                                    "    Piezo 0 X Calibration: 100\n"
                                                    "    Piezo 0 Y Calibration: 100\n"
                                                    "    Piezo 0 Z Calibration: 20\n"
                                                    "    Piezo 0 Scan Polarity: Custom (Tessarel only)\n"
                                                    "    Piezo 0 Scan Polarity XY minimum voltage: -100\n"
                                                    "    Piezo 0 Scan Polarity XY maximum voltage: 160\n"
                                                    "    Piezo 0 Scan Polarity Z minimum voltage: -150\n"
                                                    "    Piezo 0 Scan Polarity Z maximum voltage: 150\n"
                                                    "    Piezo 1 Piezo Name: Stack\n"
                                                    "    Piezo 1 X Calibration: 30\n"
                                                    "    Piezo 1 Scan Polarity: XY+ Z+/-\n");
        m_pFile = std::make_unique<CIniFile>(path.c_str(), "");
        m_pFile->m_bWarningsOff = true;
        m_pFile->m_bSaveOnDestroy = false;
        m_pManager = std::make_unique<CPiezoSettingsManager>(m_pFile.get(), nullptr);
        ASSERT_TRUE(m_pManager->Read());
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        RecordMessageBoxes(&m_arrTexts, &m_iAnswer);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetDialogTestHook({});
        SetHeadSettings(nullptr);
        GuiTest::TearDown();
    }
    // Runs the dialog, the steps acting in place of a person; one the steps leave open is closed.
    // A proposal of new feedback values is counted and answered by the answer, else cancelled.
    INT_PTR Run(bool bOffline, const std::function<void(CDialogPiezoSettings&)>& steps,
                const std::function<void(CDialogChangeFeedback&)>& answer = {})
    {
        CDialogPiezoSettings dialog(bOffline, nullptr, m_pManager.get());
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                if (auto* pProposal = dynamic_cast<CDialogChangeFeedback*>(pDialog))
                {
                    ++m_iProposals;
                    if (answer)
                        answer(*pProposal);
                    if (pProposal->IsWindowVisible())
                        pProposal->EndDialog(IDCANCEL);
                    return;
                }
                steps(dialog);
                if (pDialog->IsWindowVisible())
                    pDialog->EndDialog(-2);
            });
        const INT_PTR result = dialog.DoModal();
        SetDialogTestHook({});
        return result;
    }
    static void Press(CDialog& dialog, UINT nID) { dialog.SendMessage(WM_COMMAND, nID, 0); }
    static double Value(CDialogPiezoSettings& dialog, int iEdit) { return dialog.GetEdit(iEdit)->GetValue(); }
    static bool IsEnabled(CDialog& dialog, UINT nID)
    {
        return dialog.GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE;
    }
    static void ChoosePolarity(CDialogPiezoSettings& dialog, const char* pszPolarity)
    {
        dialog.GetPolarityList().SelectString(-1, pszPolarity);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ID_COMBO_MICROSCOPE_POLARITY, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(dialog.GetPolarityList().GetSafeHwnd()));
    }
    CPiezoSettings* Tube() const { return m_pManager->GetPiezo(0); }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pFile;
    std::unique_ptr<CPiezoSettingsManager> m_pManager;
    CHeadSettings m_head;
    std::vector<CString> m_arrTexts;
    int m_iAnswer = IDYES;
    int m_iProposals = 0;
};
} // namespace

TEST_F(DialogPiezoSettingsTest, ACustomWindowIsHeldToTheHeadsLargestVoltageAndAFixedOneIsShownDisabled)
{
    Run(true,
        [&](CDialogPiezoSettings& dialog)
        {
            // 160 V stored, 140 V shown without the low-voltage unit.
            EXPECT_DOUBLE_EQ(Value(dialog, CDialogPiezoSettings::EDIT_XY_MAX), 140.0);
            EXPECT_DOUBLE_EQ(Value(dialog, CDialogPiezoSettings::EDIT_XY_MIN), -100.0);
            EXPECT_DOUBLE_EQ(Value(dialog, CDialogPiezoSettings::EDIT_Z_MIN), -140.0);
            EXPECT_TRUE(IsEnabled(dialog, IDC_EDIT_MAX_SCAN_POLARITY));
            EXPECT_TRUE(IsEnabled(dialog, IDC_SCROLL_MAX_SCAN_POLARITY));

            m_iAnswer = IDOK;
            ChoosePolarity(dialog, PIEZO_POLARITY_XY_PLUS);
            EXPECT_EQ(m_arrTexts.back(), "Wrong type of polarity may destroy your scanner");
            CPiezoSettings expected;
            expected.SetScanPolarity(PIEZO_POLARITY_XY_PLUS);
            EXPECT_DOUBLE_EQ(Value(dialog, CDialogPiezoSettings::EDIT_XY_MIN), expected.m_lfXYMinVoltage);
            EXPECT_DOUBLE_EQ(Value(dialog, CDialogPiezoSettings::EDIT_XY_MAX), expected.m_lfXYMaxVoltage);
            EXPECT_FALSE(IsEnabled(dialog, IDC_EDIT_MIN_SCAN_POLARITY));
            EXPECT_FALSE(IsEnabled(dialog, IDC_SCROLL_MAX_Z_POLARITY));

            // Cancel in the warning goes back to the stored polarity.
            m_iAnswer = IDCANCEL;
            ChoosePolarity(dialog, PIEZO_POLARITY_XYZ_PLUS);
            CString strShown;
            dialog.GetPolarityList().GetLBText(dialog.GetPolarityList().GetCurSel(), strShown);
            EXPECT_EQ(strShown, PIEZO_POLARITY_CUSTOM);
            dialog.EndDialog(IDCANCEL);
        });
    m_head.m_bLowVoltageControlUnit = true;
    Run(true,
        [&](CDialogPiezoSettings& dialog)
        {
            EXPECT_DOUBLE_EQ(Value(dialog, CDialogPiezoSettings::EDIT_XY_MAX), 150.0);
            dialog.EndDialog(IDCANCEL);
        });
}

TEST_F(DialogPiezoSettingsTest, OkRefusesAnEmptyWindowAndOtherwiseStoresWhatWasTypedWhenTheUserSaysYes)
{
    const INT_PTR result =
        Run(true,
            [&](CDialogPiezoSettings& dialog)
            {
                dialog.GetEdit(CDialogPiezoSettings::EDIT_XY_MIN)->SetValue(50.0);
                dialog.GetEdit(CDialogPiezoSettings::EDIT_XY_MAX)->SetValue(50.0);
                Press(dialog, ID_ACEPTAR);
                EXPECT_EQ(m_arrTexts.back(), "Minimum piezo voltage must be lower than the maximum one.");
                EXPECT_TRUE(dialog.IsWindowVisible());
                dialog.GetEdit(CDialogPiezoSettings::EDIT_XY_MIN)->SetValue(-120.0);
                dialog.GetEdit(CDialogPiezoSettings::EDIT_AUX_MIN)->SetValue(5.0);
                dialog.GetEdit(CDialogPiezoSettings::EDIT_AUX_MAX)->SetValue(5.0);
                Press(dialog, ID_ACEPTAR);
                EXPECT_EQ(m_arrTexts.back(), "Minimum auxiliar piezo voltage must be lower "
                                             "than the maximum one.");
                EXPECT_DOUBLE_EQ(Tube()->m_lfXYMinVoltage, -100.0);
                dialog.GetEdit(CDialogPiezoSettings::EDIT_AUX_MIN)->SetValue(-5.0);
                // The ratio is held to 200.
                dialog.GetEdit(CDialogPiezoSettings::EDIT_RATIO)->SetValue(250.0);
                dialog.GetEdit(CDialogPiezoSettings::EDIT_RATIO)->Reformat();
                dialog.GetEdit(CDialogPiezoSettings::EDIT_XCAL)->SetValue(120.0);
                Press(dialog, ID_ACEPTAR);
            });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_arrTexts.back(), CDialogPiezoSettings::QUESTION_SAVE);
    EXPECT_DOUBLE_EQ(Tube()->GetRawXCalibration(), 120.0);
    EXPECT_DOUBLE_EQ(Tube()->m_lfXYMinVoltage, -120.0);
    EXPECT_DOUBLE_EQ(Tube()->m_lfXYMaxVoltage, 50.0);
    EXPECT_DOUBLE_EQ(Tube()->m_lfAuxZScannerMinVoltage, -5.0);
    EXPECT_EQ(Tube()->m_iFastSlowRatio, 200);
    // The manager wrote the file.
    EXPECT_DOUBLE_EQ(m_pFile->GetNumber("Piezo settings", "Piezo 0 X Calibration"), 120.0);
}

TEST_F(DialogPiezoSettingsTest, NoStoresNothingAndCancelEndsWithMinusOne)
{
    m_iAnswer = IDNO;
    EXPECT_EQ(Run(true,
                  [&](CDialogPiezoSettings& dialog)
                  {
                      dialog.GetEdit(CDialogPiezoSettings::EDIT_ZCAL)->SetValue(-20.0);
                      Press(dialog, ID_ACEPTAR);
                  }),
              IDOK);
    EXPECT_DOUBLE_EQ(Tube()->GetRawZCalibration(), 20.0);
    EXPECT_EQ(Run(true,
                  [&](CDialogPiezoSettings& dialog)
                  {
                      dialog.GetEdit(CDialogPiezoSettings::EDIT_ZCAL)->SetValue(-20.0);
                      Press(dialog, ID_CANCELAR);
                  }),
              -1);
    EXPECT_DOUBLE_EQ(Tube()->GetRawZCalibration(), 20.0);
}

TEST_F(DialogPiezoSettingsTest, SetsAreChosenAddedAndRemovedOfflineOnly)
{
    Run(true,
        [&](CDialogPiezoSettings& dialog)
        {
            EXPECT_TRUE(IsEnabled(dialog, IDC_BUTTON_REMOVE));
            // Choosing the second set, the typed change saved first.
            dialog.GetEdit(CDialogPiezoSettings::EDIT_XCAL)->SetValue(90.0);
            dialog.GetPiezoList().SetCurSel(1);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(ID_COMBO_MICROSCOPE_PIEZO, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(dialog.GetPiezoList().GetSafeHwnd()));
            EXPECT_EQ(m_pManager->m_iActivePiezo, 1);
            EXPECT_DOUBLE_EQ(Tube()->GetRawXCalibration(), 90.0);
            EXPECT_DOUBLE_EQ(Value(dialog, CDialogPiezoSettings::EDIT_XCAL), 30.0);

            Press(dialog, IDC_BUTTON_ADD);
            ASSERT_EQ(m_pManager->GetCount(), 3);
            EXPECT_EQ(m_pManager->GetActivePiezo()->GetName(), "New Piezo (1)");
            EXPECT_EQ(dialog.GetPiezoList().GetCount(), 3);

            Press(dialog, IDC_BUTTON_REMOVE);
            EXPECT_EQ(
                m_arrTexts.back(),
                "Are you sure that you would like to remove the current piezo settings configuration? ");
            EXPECT_EQ(m_pManager->GetCount(), 2);
            Press(dialog, IDC_BUTTON_REMOVE);
            EXPECT_EQ(m_pManager->GetCount(), 1);
            EXPECT_FALSE(IsEnabled(dialog, IDC_BUTTON_REMOVE));
            dialog.EndDialog(IDCANCEL);
        });
    Run(false,
        [&](CDialogPiezoSettings& dialog)
        {
            for (const UINT nID : {IDC_BUTTON_ADD, IDC_BUTTON_REMOVE, ID_COMBO_MICROSCOPE_POLARITY,
                                   ID_COMBO_MICROSCOPE_PIEZO, IDC_EDIT_MAX_SCAN_POLARITY})
                EXPECT_FALSE(IsEnabled(dialog, nID)) << nID;
            dialog.EndDialog(IDCANCEL);
        });
}

TEST_F(DialogPiezoSettingsTest, DuringAnAcquisitionTheOffsetsFollowTheNewCalibrationsSoTheTipKeepsItsPlace)
{
    CScanningOffsets offsets;
    offsets.SetXYOffsetValues(50.0, -30.0);
    offsets.SetZOffsetValue(10.0, false);
    SetScanningOffsets(&offsets);
    EXPECT_EQ(Run(false,
                  [&](CDialogPiezoSettings& dialog)
                  {
                      dialog.GetEdit(CDialogPiezoSettings::EDIT_ZCAL)->SetValue(-20.0);
                      dialog.GetEdit(CDialogPiezoSettings::EDIT_XCAL)->SetValue(120.0);
                      Press(dialog, ID_ACEPTAR);
                  }),
              IDOK);
    SetScanningOffsets(nullptr);
    // 20 to -20 nm/V flips the Z offset; 100 to 120 nm/V without a size term grows X by 20 %.
    EXPECT_DOUBLE_EQ(offsets.GetZOffset(), -10.0);
    EXPECT_DOUBLE_EQ(offsets.GetXOffset(), 60.0);
    EXPECT_DOUBLE_EQ(offsets.GetYOffset(), -30.0);
    EXPECT_DOUBLE_EQ(Tube()->GetRawZCalibration(), -20.0);
    EXPECT_DOUBLE_EQ(Tube()->GetRawXCalibration(), 120.0);
}

TEST_F(DialogPiezoSettingsTest, TheCalibrationControlsTellTheCalibrationTheirEditsMake)
{
    Run(true,
        [&](CDialogPiezoSettings& dialog)
        {
            dialog.GetEdit(CDialogPiezoSettings::EDIT_XCAL_SIZE)->SetValue(0.25);
            EXPECT_EQ(dialog.GetToolTipHeader(IDC_STATIC_X_CAL_DIV),
                      "Current X calibration is 100.00 nm/V plus another 0.250 nm/V for each V of piezo "
                      "elongation");
            EXPECT_EQ(dialog.GetToolTipHeader(IDC_LABEL_MICROSCOPE_YCAL),
                      "Current Y calibration is 100.00 nm/V plus another 0.000 nm/V for each V of piezo "
                      "elongation");
            EXPECT_TRUE(dialog.GetToolTipHeader(IDC_EDIT_ZCAL).IsEmpty());
            dialog.EndDialog(IDCANCEL);
        });
}

// Taking the auxiliary Z scanner into use during an acquisition proposes the feedback's P and I
// divided by 500; what the user leaves in the proposal is what the feedback gets.
class DialogPiezoSettingsAuxiliaryScannerTest : public DialogPiezoSettingsTest
{
protected:
    void SetUp() override
    {
        DialogPiezoSettingsTest::SetUp();
        m_feedback.m_lfP = 1.0;
        m_feedback.m_lfI = 0.5;
        SetFeedback(&m_feedback);
    }
    void TearDown() override
    {
        SetFeedback(nullptr);
        DialogPiezoSettingsTest::TearDown();
    }
    static void ChooseAuxiliaryScanner(CDialogPiezoSettings& dialog)
    {
        dialog.CheckDlgButton(static_cast<int>(IDC_RADIO_MAIN_SCANNER), BST_UNCHECKED);
        dialog.CheckDlgButton(static_cast<int>(IDC_RADIO_AUXILIAR_SCANNER), BST_CHECKED);
        Press(dialog, IDC_RADIO_AUXILIAR_SCANNER);
    }

    CFeedback m_feedback;
};

TEST_F(DialogPiezoSettingsAuxiliaryScannerTest, TheProposalIsAFiveHundredthAndItsCorrectedValuesAreApplied)
{
    double lfShownP = 0.0;
    double lfShownI = 0.0;
    EXPECT_EQ(Run(
                  false,
                  [&](CDialogPiezoSettings& dialog)
                  {
                      ChooseAuxiliaryScanner(dialog);
                      Press(dialog, ID_ACEPTAR);
                  },
                  [&](CDialogChangeFeedback& proposal)
                  {
                      lfShownP = proposal.GetEditP()->GetValue();
                      lfShownI = proposal.GetEditI()->GetValue();
                      proposal.GetEditP()->SetValue(0.004);
                      Press(proposal, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_iProposals, 1);
    EXPECT_DOUBLE_EQ(lfShownP, 0.002);
    EXPECT_DOUBLE_EQ(lfShownI, 0.001);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 0.004);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfI, 0.001);
    EXPECT_EQ(Tube()->GetAuxZScannerMode(), AUX_Z_SCANNER_AUXILIARY);
}

TEST_F(DialogPiezoSettingsAuxiliaryScannerTest, CancellingTheProposalKeepsTheDialogOpenAndChangesNothing)
{
    bool bStayedOpen = false;
    EXPECT_EQ(Run(false,
                  [&](CDialogPiezoSettings& dialog)
                  {
                      ChooseAuxiliaryScanner(dialog);
                      Press(dialog, ID_ACEPTAR);
                      bStayedOpen = dialog.IsWindowVisible() != FALSE;
                  }),
              -2);
    EXPECT_EQ(m_iProposals, 1);
    EXPECT_TRUE(bStayedOpen);
    EXPECT_TRUE(m_arrTexts.empty());
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 1.0);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfI, 0.5);
    EXPECT_EQ(Tube()->GetAuxZScannerMode(), AUX_Z_SCANNER_MAIN);
}

TEST_F(DialogPiezoSettingsAuxiliaryScannerTest, NothingIsProposedOfflineOrForAScannerAlreadyInUse)
{
    const auto chooseAndAccept = [](CDialogPiezoSettings& dialog)
    {
        ChooseAuxiliaryScanner(dialog);
        Press(dialog, ID_ACEPTAR);
    };
    // Offline nothing drives the loop; saved, the set then uses its auxiliary scanner already.
    EXPECT_EQ(Run(true, chooseAndAccept), IDOK);
    EXPECT_EQ(Tube()->GetAuxZScannerMode(), AUX_Z_SCANNER_AUXILIARY);
    EXPECT_EQ(Run(false, chooseAndAccept), IDOK);
    EXPECT_EQ(m_iProposals, 0);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 1.0);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfI, 0.5);
}

namespace
{
// A control unit that keeps the Z signs it is told.
class CZSignUnit : public CElectronics
{
public:
    void SetZPolarity(int iSign) override { m_arrSigns.push_back(iSign); }
    std::vector<int> m_arrSigns;
};

// During an acquisition: the document with the 16 outputs "Channel n" and the unit above.
class DialogPiezoSettingsOnlineTest : public DialogPiezoSettingsTest
{
protected:
    void SetUp() override
    {
        DialogPiezoSettingsTest::SetUp();
        for (int i = 0; i < OUTPUT_PHYSICAL_CHANNELS; ++i)
        {
            CString strName;
            strName.Format("Channel %d", i + 1);
            AddTestOutputChannel(*m_doc.GetChannelsManagerOutput(), strName, i);
        }
        SetDADoc(&m_doc);
        SetElectronics(&m_unit);
        m_offsets.SetZOffsetValue(10.0, false);
        SetScanningOffsets(&m_offsets);
    }
    void TearDown() override
    {
        Set2ndFeedback(0, nullptr);
        SetScanningOffsets(nullptr);
        SetElectronics(nullptr);
        SetDADoc(nullptr);
        DialogPiezoSettingsTest::TearDown();
    }
    static void ChooseTiltAndOffset(CDialogPiezoSettings& dialog)
    {
        dialog.CheckDlgButton(static_cast<int>(IDC_RADIO_MAIN_SCANNER), BST_UNCHECKED);
        dialog.CheckDlgButton(static_cast<int>(IDC_RADIO_TILT_OFFSET_MAIN), BST_CHECKED);
        Press(dialog, IDC_RADIO_TILT_OFFSET_MAIN);
    }

    CDADoc m_doc;
    CZSignUnit m_unit;
    CScanningOffsets m_offsets;
};
} // namespace

TEST_F(DialogPiezoSettingsOnlineTest, AReversedZCalibrationTellsTheUnitItsSignAndFlipsTheZOffset)
{
    EXPECT_EQ(Run(false,
                  [&](CDialogPiezoSettings& dialog)
                  {
                      dialog.GetEdit(CDialogPiezoSettings::EDIT_ZCAL)->SetValue(-20.0);
                      Press(dialog, ID_ACEPTAR);
                  }),
              IDOK);
    EXPECT_EQ(m_unit.m_arrSigns, std::vector<int>{-1});
    EXPECT_DOUBLE_EQ(m_offsets.GetZOffset(), -10.0);
    // A positive calibration kept as it was tells the unit +1 and moves nothing.
    Run(false,
        [&](CDialogPiezoSettings& dialog)
        {
            dialog.GetEdit(CDialogPiezoSettings::EDIT_ZCAL)->SetValue(-20.0);
            dialog.GetEdit(CDialogPiezoSettings::EDIT_XCAL_SIZE)->SetValue(0.5);
            dialog.GetEdit(CDialogPiezoSettings::EDIT_ZCAL)->SetValue(30.0);
            Press(dialog, ID_ACEPTAR);
        });
    EXPECT_EQ(m_unit.m_arrSigns, (std::vector<int>{-1, 1}));
    EXPECT_DOUBLE_EQ(m_offsets.GetZOffset(), 15.0);
}

TEST_F(DialogPiezoSettingsOnlineTest,
       AnAuxiliaryChannelDrivenByAnotherFunctionIsRefusedWithItsNameAndNothingStored)
{
    C2ndFeedback loop(0);
    loop.SetOutputChannelNumber(12);
    loop.SetOn(true);
    Set2ndFeedback(0, &loop);
    m_arrTexts.clear();
    EXPECT_EQ(Run(false,
                  [&](CDialogPiezoSettings& dialog)
                  {
                      ChooseTiltAndOffset(dialog);
                      dialog.GetEdit(CDialogPiezoSettings::EDIT_XCAL)->SetValue(120.0);
                      Press(dialog, ID_ACEPTAR);
                      EXPECT_TRUE(dialog.IsWindowVisible());
                  }),
              -2);
    ASSERT_FALSE(m_arrTexts.empty());
    EXPECT_EQ(m_arrTexts.front(), "Auxiliar Z channel is being used by 2nd feedback loop");
    EXPECT_DOUBLE_EQ(Tube()->GetRawXCalibration(), 100.0);
    EXPECT_EQ(Tube()->GetAuxZScannerMode(), AUX_Z_SCANNER_MAIN);

    // The same loop on another output leaves CH 12 free.
    loop.SetOutputChannelNumber(13);
    m_arrTexts.clear();
    EXPECT_EQ(Run(
                  false,
                  [&](CDialogPiezoSettings& dialog)
                  {
                      ChooseTiltAndOffset(dialog);
                      Press(dialog, ID_ACEPTAR);
                  },
                  [](CDialogChangeFeedback& proposal) { proposal.SendMessage(WM_COMMAND, IDOK, 0); }),
              IDOK);
    EXPECT_EQ(Tube()->GetAuxZScannerMode(), AUX_Z_SCANNER_TILT_OFFSET_ON_MAIN);
}
