#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "acquisition/2ndHeadSettings.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PhotodiodeData.h"
#include "acquisition/ThreadDSP.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "console/ButtonPhotodiode.h"
#include "console/DialogPhotodiode.h"
#include "console/MainDAFrame.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

TEST(ButtonPhotodiodeSpot, ReadingsOfZeroLieOnTheCentreLinesAndTheMagnifiedSpotLeavesBeyondAQuarter)
{
    constexpr int SIDE = 120;
    EXPECT_EQ(CButtonPhotodiode::SpotPixel(10, SIDE, 0, 1, false), 10 + SIDE / 2);
    EXPECT_EQ(CButtonPhotodiode::SpotPixel(10, SIDE, 0, 1, true), 10 + SIDE / 2);
    // Vertical readings grow upwards.
    EXPECT_LT(CButtonPhotodiode::SpotPixel(0, SIDE, 16384, 1, true), SIDE / 2);
    EXPECT_EQ(CButtonPhotodiode::SpotPixel(0, SIDE, 16384, 1, false), SIDE / 2 + SIDE / 4);
    const struct
    {
        int iX;
        int iY;
        bool bInside;
    } CASES[] = {{0, 0, true},     {8191, 0, true},   {8192, 0, false}, {0, -8191, true},     {0, 8193, true},
                 {-8192, 0, true}, {-8400, 0, false}, {0, 8400, false}, {30000, 30000, false}};
    for (const auto& c : CASES)
        EXPECT_EQ(CButtonPhotodiode::IsMagnifiedSpotInside(c.iX, c.iY, SIDE, SIDE), c.bInside)
            << c.iX << ", " << c.iY;
}

TEST(PhotodiodeDataLevels, ThePowerBarGoesFromMinusOneAtNoLightToOneAtFullScale)
{
    EXPECT_FLOAT_EQ(CPhotodiodeData::GetSumLevel(0), -1.0f);
    EXPECT_FLOAT_EQ(CPhotodiodeData::GetSumLevel(32767), 1.0f);
    EXPECT_FLOAT_EQ(CPhotodiodeData::GetSumLevel(-32767), 1.0f);
    EXPECT_FLOAT_EQ(CPhotodiodeData::GetSumLevel(16384), 16384.0f / 32767 * 2 - 1);
}

namespace
{
// The photodiode window of the program on the simulated hardware with an AFM head.
class DialogPhotodiodeTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini", std::ios::app) << "[Heads]\n    Active head: 1\n";
        RecordMessageBoxes(&m_arrBoxes);
        ASSERT_TRUE(StartProgram("Photodiode"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        ASSERT_NE(GetDADoc(), nullptr);
        m_pData = GetDADoc()->m_pPhotodiodeData;
        ASSERT_NE(m_pData, nullptr);
    }
    void TearDown() override
    {
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
    }
    CDialogPhotodiode* Open(UINT nID) const
    {
        m_pFrame->SendMessage(WM_COMMAND, nID, 0);
        return m_pFrame->m_pDialogPhotodiode;
    }
    void Click(CWnd& dialog, UINT nID, bool bChecked) const
    {
        dialog.CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(static_cast<int>(nID))->m_hWnd));
    }

    int Boxes(const char* pszPart) const
    {
        return static_cast<int>(std::count_if(m_arrBoxes.begin(), m_arrBoxes.end(),
                                              [pszPart](const CString& strText)
                                              { return strText.Find(pszPart) >= 0; }));
    }

    std::vector<CString> m_arrBoxes;
    CMainDAFrame* m_pFrame = nullptr;
    CPhotodiodeData* m_pData = nullptr;
};
} // namespace

TEST_F(DialogPhotodiodeTest, EachHeadReadsItsOwnInputsAndAnUnknownSecondHeadChannelFallsBack)
{
    EXPECT_EQ(std::vector<int>({m_pData->GetChannelY(), m_pData->GetChannelX(), m_pData->GetChannelSum()}),
              std::vector<int>({1, 2, 3}));
    C2ndHeadSettings* pSecond = Get2ndHeadSettings();
    ASSERT_NE(pSecond, nullptr);
    pSecond->m_strNormalForceChannel = "No such channel";
    pSecond->m_strLateralForceChannel = "Nor this";
    pSecond->m_strSumChannel = "";
    CDialogPhotodiode* pDialog = Open(ID_ACQUISITION_PHOTODIODE_2ND);
    ASSERT_NE(pDialog, nullptr);
    CString strCaption;
    pDialog->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Photodiode (2nd Head)");
    EXPECT_EQ(std::vector<int>({m_pData->GetChannelY(), m_pData->GetChannelX(), m_pData->GetChannelSum()}),
              std::vector<int>({6, 7, 8}));
    // Closing gives the first head back.
    pDialog->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_pFrame->m_pDialogPhotodiode == nullptr; }, 5000));
    EXPECT_FALSE(m_pData->IsSecondHead());
    EXPECT_EQ(m_pData->GetChannelSum(), 3);
}

TEST_F(DialogPhotodiodeTest, ATuneWithTheLaserOffWarnsOnceStreamsReadingsAndClosingGivesTheThreadBack)
{
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    pUnit->SetLaser(false, false, false);
    CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    const int iBefore = pThread->GetAction();
    CDialogPhotodiode* pDialog = Open(ID_ACQUISITION_PHOTODIODE);
    ASSERT_NE(pDialog, nullptr);
    CString strCaption;
    pDialog->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Photodiode");
    EXPECT_EQ(pDialog->IsDlgButtonChecked(IDC_RADIO_PHOTODIODE_LASER_OFF), BST_CHECKED);

    Click(*pDialog, IDC_CHECK_TUNE, true);
    EXPECT_EQ(Boxes("Caution! Laser will be turned on for photodiode tune"), 1);
    EXPECT_TRUE(pUnit->IsLaserOn());
    EXPECT_EQ(pThread->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
    // The thread's readings reach the bar and the status panes.
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    ASSERT_NE(pInputs, nullptr);
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return pDialog->GetDlgItem(IDC_CHECK_TUNE)->IsWindowEnabled(); }, 10000));
    pInputs->SetLastValue(3, 32767);
    pDialog->SendMessage(WM_PHOTODIODE_TUNE, 1, 0);
    EXPECT_FLOAT_EQ(pDialog->GetSumBar().GetUpperLevel(), 1.0f);
    const CString strPower = CPhotodiodeData::GetValueText(3, 32767);
    // The name of input 3's channel, and full scale in its volts.
    EXPECT_GT(strPower.Find(": 10.000"), 0) << strPower.GetString();
    EXPECT_EQ(m_pFrame->GetStatusText(3), strPower);
    EXPECT_EQ(pDialog->IsDlgButtonChecked(IDC_RADIO_PHOTODIODE_LASER_ON), BST_CHECKED);

    pDialog->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_pFrame->m_pDialogPhotodiode == nullptr; }, 5000));
    EXPECT_EQ(pThread->GetAction(), iBefore);
    EXPECT_TRUE(m_pFrame->GetStatusText(3).IsEmpty());
    // Only one caution in the whole run.
    EXPECT_EQ(Boxes("Caution!"), 1);
}

TEST_F(DialogPhotodiodeTest, AMovingMotorRefusesTheTuneAndReleasesTheButton)
{
    CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    CDialogPhotodiode* pDialog = Open(ID_ACQUISITION_PHOTODIODE);
    ASSERT_NE(pDialog, nullptr);
    pThread->SetAction(THREAD_DO_MOVE_FORWARD_DCMOTOR);
    Click(*pDialog, IDC_CHECK_TUNE, true);
    EXPECT_EQ(Boxes("Cannot do tune because the motor is moving"), 1);
    EXPECT_EQ(pDialog->IsDlgButtonChecked(IDC_CHECK_TUNE), BST_UNCHECKED);
    EXPECT_EQ(pThread->GetAction(), THREAD_DO_MOVE_FORWARD_DCMOTOR);
    // The board's thread really drove the motor: it must be idle again before the program ends
    // under it.
    pThread->SetAction(THREAD_DO_NOTHING);
    EXPECT_TRUE(PumpMessagesUntil([pThread] { return pThread->GetAck() == THREAD_DO_NOTHING; }, 10000));
}
