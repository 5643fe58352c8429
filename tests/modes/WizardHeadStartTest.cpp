#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "app/InstanceRegistry.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertyPageHead.h"
#include "modes/wizard/WizardPropertyPagePhotodiode.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
// The pauses of the GUI thread, which the withdrawal makes, are recorded and not slept; the other
// threads sleep theirs.
std::mutex g_mxPauses;
std::vector<DWORD> g_arrPauses;
DWORD g_dwGuiThread = 0;
// The withdrawal's pauses, between which the head step handles the window's messages.
constexpr DWORD WITHDRAW_PUMP_MS = 100;

// The head step's sheet, and the withdrawal's pause at which the user presses its Cancel (0: never).
CWizardPropertySheet* g_pSheet = nullptr;
std::size_t g_nCancelAtPause = 0;

void RecordPause(DWORD dwMs)
{
    if (GetCurrentThreadId() != g_dwGuiThread)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMs));
        return;
    }
    std::size_t nWithdrawing = 0;
    {
        std::lock_guard<std::mutex> lock(g_mxPauses);
        g_arrPauses.push_back(dwMs);
        nWithdrawing =
            static_cast<std::size_t>(std::count(g_arrPauses.begin(), g_arrPauses.end(), WITHDRAW_PUMP_MS));
    }
    if (g_pSheet && dwMs == WITHDRAW_PUMP_MS && nWithdrawing == g_nCancelAtPause)
        g_pSheet->PressButton(PSBTN_CANCEL);
}

// The program on the simulated board and unit in wizard mode, before any acquisition; the head
// step alone is run from its command.
class WizardHeadStartTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        ASSERT_TRUE(StartProgram("WizardHeadStart"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->SetIsWizardDAFrame(true);
        g_dwGuiThread = GetCurrentThreadId();
        SetSleepHook(&RecordPause);
    }
    void TearDown() override
    {
        g_nCancelAtPause = 0;
        SetSleepHook(nullptr);
        SetDialogTestHook({});
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
    }
    // The head step's "Start" with the head type and what was changed.
    void StartHead(bool bAFM, bool bTip, bool bSample)
    {
        {
            std::lock_guard<std::mutex> lock(g_mxPauses);
            g_arrPauses.clear();
        }
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pSheet = dynamic_cast<CWizardPropertySheet*>(pDialog);
                auto* pPage =
                    pSheet ? dynamic_cast<CWizardPropertyPageHead*>(pSheet->GetActivePage()) : nullptr;
                if (!pPage)
                {
                    pDialog->EndDialog(IDCANCEL);
                    return;
                }
                g_pSheet = pSheet;
                if (bAFM)
                    pPage->OnImageAFM();
                else
                    pPage->OnImageSTM();
                if (pPage->m_bTipChanged != bTip)
                    pPage->OnImageTip();
                if (pPage->m_bSampleChanged != bSample)
                    pPage->OnImageSample();
                EXPECT_TRUE(pSheet->GetDlgItem(ID_WIZFINISH)->IsWindowEnabled());
                pSheet->PressButton(PSBTN_FINISH);
            });
        m_pFrame->SendMessage(WM_COMMAND, ID_BUTTON_WIZARD_HEAD, 0);
        g_pSheet = nullptr;
        SetDialogTestHook({});
        // The bars take what the start posted them.
        PumpPendingMessages();
    }
    static std::vector<DWORD> Pauses(DWORD dwLength)
    {
        std::lock_guard<std::mutex> lock(g_mxPauses);
        std::vector<DWORD> arrPauses;
        for (const DWORD dwPause : g_arrPauses)
            if (dwPause == dwLength)
                arrPauses.push_back(dwPause);
        return arrPauses;
    }
    static CString HeadKey(int iHead, const char* pszKey)
    {
        return GetIniFile()->GetString(HEADS_SECTION, GetHeadKey(iHead, pszKey));
    }

    CMainDAFrame* m_pFrame = nullptr;
};
} // namespace

TEST_F(WizardHeadStartTest, AChangedTipWithdrawsFortySecondsInAHundredSteps)
{
    StartHead(true, true, false);
    ASSERT_NE(GetDADoc(), nullptr) << "the head step started no acquisition";
    // Each step of 400 ms in pauses of 100 ms, between which the window's messages are handled.
    EXPECT_EQ(Pauses(WITHDRAW_PUMP_MS).size(), 100u * 400 / WITHDRAW_PUMP_MS);
    // The shipped first head approaches by inertia, which the wizard does not drive.
    EXPECT_EQ(HeadKey(0, "Type"), "AFM");
    EXPECT_EQ(HeadKey(0, "Approach"), "DC Motor");
    ASSERT_NE(GetHeadSettings(), nullptr);
    EXPECT_EQ(GetHeadSettings()->GetApproach(), "DC Motor");
}

TEST_F(WizardHeadStartTest, TipAndSampleWithdrawSixtySecondsAndNothingChangedNotAtAll)
{
    StartHead(false, true, true);
    ASSERT_NE(GetDADoc(), nullptr);
    EXPECT_EQ(Pauses(WITHDRAW_PUMP_MS).size(), 100u * 600 / WITHDRAW_PUMP_MS);
    EXPECT_EQ(HeadKey(0, "Type"), "STM");
    // Before it withdrew, the motor took the wizard's STM values: the preamplifier, the bias the
    // scan bar shows and keeps, the fine approach's wait.
    ASSERT_NE(GetHeadSettings(), nullptr);
    EXPECT_EQ(GetHeadSettings()->m_lfPreamplifierGain, 100.0);
    EXPECT_TRUE(GetHeadSettings()->m_bPreamplifierInverted);
    ASSERT_NE(GetTopo(), nullptr);
    EXPECT_DOUBLE_EQ(GetTopo()->m_lfBias, 200.0);
    ASSERT_NE(GetMotor(), nullptr);
    EXPECT_EQ(GetMotor()->GetWaitTimeInApproach(), 700);
    FinishAcquisitionQuietly();
    ASSERT_EQ(GetDADoc(), nullptr);
    StartHead(true, false, false);
    ASSERT_NE(GetDADoc(), nullptr);
    EXPECT_TRUE(Pauses(WITHDRAW_PUMP_MS).empty());
}

TEST_F(WizardHeadStartTest, CancelDuringTheWithdrawalStopsTheMotorAndClosesTheStepWithoutAScan)
{
    // The window answers between the pauses: Cancel, pressed after a second, is taken at once.
    g_nCancelAtPause = 1000 / WITHDRAW_PUMP_MS;
    StartHead(true, true, false);
    ASSERT_NE(GetDADoc(), nullptr);
    EXPECT_EQ(Pauses(WITHDRAW_PUMP_MS).size(), g_nCancelAtPause);
    ASSERT_NE(GetMotor(), nullptr);
    EXPECT_FALSE(GetMotor()->IsMotionRunning()) << "the motor still withdraws";
    ASSERT_NE(GetThreadDSP(), nullptr);
    EXPECT_NE(GetThreadDSP()->GetAction(), THREAD_DO_UP) << "a cancelled step started the scan";
}

TEST_F(WizardHeadStartTest, AnAcquisitionOfAnotherInstanceRefusesTheWizardAndItsHeadStep)
{
    CInstanceRegistry* pRegistry = m_pApp->GetInstanceRegistry();
    ASSERT_NE(pRegistry, nullptr);
    pRegistry->SetAcquisitionOwner(ACQUISITION_OWNER_HELD);
    ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(FALSE));
    std::vector<CString> arrBoxes;
    RecordMessageBoxes(&arrBoxes);
    bool bOpened = false;
    SetDialogTestHook(
        [&bOpened](CDialog* pDialog)
        {
            bOpened = true;
            pDialog->EndDialog(IDCANCEL);
        });
    for (const UINT nID : {ID_BUTTON_START_WIZARD, ID_BUTTON_WIZARD_HEAD})
    {
        arrBoxes.clear();
        m_pFrame->SendMessage(WM_COMMAND, nID, 0);
        ASSERT_EQ(arrBoxes.size(), 1u) << nID;
        EXPECT_GE(arrBoxes[0].Find("Another Zolt Acquisition version is running"), 0) << nID;
    }
    EXPECT_FALSE(bOpened);
    EXPECT_EQ(GetDADoc(), nullptr);

    // Once it released the acquisition, the wizard opens.
    ASSERT_TRUE(pRegistry->UpdateSharedTimeStamp(TRUE));
    arrBoxes.clear();
    m_pFrame->SendMessage(WM_COMMAND, ID_BUTTON_START_WIZARD, 0);
    EXPECT_TRUE(bOpened);
    EXPECT_TRUE(arrBoxes.empty());
    SetDialogTestHook({});
    SetMessageBoxTestHook({});
}

TEST_F(WizardHeadStartTest, ThePhotodiodeStepShowsTheSpotThePowerAndTheStateOfTheReadings)
{
    StartHead(true, false, false);
    ASSERT_NE(GetDADoc(), nullptr);
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    ASSERT_NE(pInputs, nullptr);
    bool bShown = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pSheet = dynamic_cast<CWizardPropertySheet*>(pDialog);
            auto* pPage =
                pSheet ? dynamic_cast<CWizardPropertyPagePhotodiode*>(pSheet->GetActivePage()) : nullptr;
            if (!pPage)
            {
                pDialog->EndDialog(IDCANCEL);
                return;
            }
            // Before any reading: no light on the bar, the lamp red for the stored defaults.
            EXPECT_FLOAT_EQ(pPage->GetPowerBar().GetUpperLevel(), -1.0f);
            EXPECT_TRUE(pPage->GetTarget().m_bDrawSpot);
            // The simulated board's tune writes its own readings too: the test's are given again
            // until one of them is the one the page showed.
            const bool bFollowed = PumpMessagesUntil(
                [&]
                {
                    // Vertical (input 1), horizontal (2) and the optical power (3).
                    pInputs->SetLastValue(1, -8000);
                    pInputs->SetLastValue(2, 6000);
                    pInputs->SetLastValue(3, 32767);
                    pPage->SendMessage(WM_PHOTODIODE_TUNE, 1, 0);
                    return pPage->GetTarget().GetSpotX() == 6000 && pPage->GetTarget().GetSpotY() == -8000 &&
                           pPage->GetPowerBar().GetUpperLevel() == 1.0f;
                },
                10000);
            EXPECT_TRUE(bFollowed) << "the target and the bar never showed the readings";
            // The simulated board counts as a good photodiode: the lamp is green.
            EXPECT_TRUE(pPage->GetLamp().IsLit());
            EXPECT_EQ(pPage->GetLamp().GetColourState(), CLedButton::STATE_ON);
            CString strState;
            pPage->GetDlgItem(IDC_STATIC_PHOTODIODE_BALL)->GetWindowText(strState);
            EXPECT_EQ(strState, "Good: you can go on.");
            // The tune's end leaves the spot.
            pPage->SendMessage(WM_PHOTODIODE_TUNE, 2, 0);
            EXPECT_FALSE(pPage->GetTarget().m_bDrawSpot);
            EXPECT_FLOAT_EQ(pPage->GetPowerBar().GetUpperLevel(), -1.0f);
            bShown = true;
            pSheet->m_bAskOnCancel = false;
            pDialog->EndDialog(IDCANCEL);
        });
    m_pFrame->SendMessage(WM_COMMAND, ID_BUTTON_WIZARD_PHOTODIODE, 0);
    SetDialogTestHook({});
    EXPECT_TRUE(bShown) << "the photodiode step did not open";
}
