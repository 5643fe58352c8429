#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeImageInfo.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "console/ValuesDlgBar.h"
#include "controls/ButtonMaxMinLevel.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/ActionNames.h"
#include "foundation/IniFile.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{

// The program on the simulated hardware with an acquisition started and its scan held, so that
// the test writes the lines the bar reads.
class ValuesDlgBarTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini", std::ios::app) << "[Physical Channel signs]\n"
                                                                              "    Channel 2 sign: -1\n"
                                                                              "    Channel 3 sign: 0\n";
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        ASSERT_TRUE(StartProgram("ValuesBar"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        ASSERT_TRUE(HoldTheScan());
        m_pBar = dynamic_cast<CValuesDlgBar*>(m_pFrame->m_pValuesDlgBar);
        ASSERT_NE(m_pBar, nullptr);
        ASSERT_NE(Values(), nullptr);
        ASSERT_NE(GetDsp(), nullptr);
        const CChannel* pTopography = Values()->GetChannel(0);
        ASSERT_NE(pTopography, nullptr);
        const CImageSTMAcquired* pImage = GetDADoc()->GetAcquiredImage(true, pTopography->GetMainDataIndex());
        ASSERT_NE(pImage, nullptr);
        m_iPoints = pImage->GetColumns();
        ASSERT_GT(m_iPoints, 8);
        GetDsp()->m_iNumPoints = m_iPoints;
        GetDPRam()->SetWorking("test", TRUE);
    }
    void TearDown() override
    {
        if (m_pBoard)
            SetDsp(m_pOwnBoard);
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        m_pBoard.reset();
        ProgramFolderTest::TearDown();
    }
    static CValues* Values() { return GetDADoc() ? GetDADoc()->GetValues() : nullptr; }
    static CChannelInput* Named(const char* pszName)
    {
        return dynamic_cast<CChannelInput*>(GetChannelsManagerInput()->FindChannel(pszName, false));
    }
    // Row iLine of the channel's forward image: value v at point i of (iBase + i * iStep).
    bool FillLine(const CChannel* pChannel, int iLine, int iBase, int iStep)
    {
        CImageSTMAcquired* pImage =
            pChannel ? GetDADoc()->GetAcquiredImage(true, pChannel->GetMainDataIndex()) : nullptr;
        if (!pImage || pImage->GetColumns() != m_iPoints || iLine >= pImage->GetRows())
            return false;
        for (int i = 0; i < m_iPoints; ++i)
            pImage->m_mxData[iLine][i] = static_cast<short>(iBase + i * iStep);
        return true;
    }
    // The board that records what the bar sends, in place of the simulated one.
    void UseScriptedBoard()
    {
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = 300;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        m_pOwnBoard = GetDsp();
        SetDsp(m_pBoard.get());
        m_pBoard->m_iNumPoints = m_iPoints;
    }
    void TypeZ(double lfNanometers)
    {
        m_pBar->GetZEdit()->SetValue(lfNanometers);
        m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(m_pBar->GetZEdit()));
    }

    int m_iPoints = 0;
    CMainDAFrame* m_pFrame = nullptr;
    CValuesDlgBar* m_pBar = nullptr;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    CDsp* m_pOwnBoard = nullptr;
};

TEST_F(ValuesDlgBarTest, ANegativeSignReversesAndTheFlagsGoBackUnderTheNamesTheyWereReadBy)
{
    EXPECT_TRUE(Named("Channel 2")->IsReverse()) << "-1";
    EXPECT_FALSE(Named("Channel 3")->IsReverse()) << "0";
    EXPECT_FALSE(Named("Channel 4")->IsReverse()) << "missing";
    Named("Channel 4")->SetReverse(true);
    Named("Channel 2")->SetReverse(false);
    EXPECT_EQ(Values()->GetReverseMask(), 1 << 3);
    m_pFrame->FinishAcquisition();
    CIniFile* pIni = GetIniFile();
    EXPECT_EQ(pIni->GetNumber(CValues::SIGNS_SECTION, "Channel 2 sign"), 1.0);
    EXPECT_EQ(pIni->GetNumber(CValues::SIGNS_SECTION, "Channel 4 sign"), -1.0);
    EXPECT_EQ(pIni->GetNumber(CValues::SIGNS_SECTION, "Channel 3 sign"), 1.0);
}

TEST_F(ValuesDlgBarTest, AtFourHertzTheBarRefreshesOnEveryThirdLine)
{
    GetTopo()->m_lfFrequency = 4.0;
    m_pBar->UpdateValues(0, true);
    std::vector<int> arrRefreshed;
    for (int iLine = 0; iLine < 9; ++iLine)
    {
        m_pBar->UpdateValues(iLine, false);
        if (m_pBar->GetLineCounter() == 0)
            arrRefreshed.push_back(iLine);
    }
    EXPECT_EQ(arrRefreshed, (std::vector<int>{2, 5, 8}));
}

TEST_F(ValuesDlgBarTest, TheZLevelTipSpeaksOfTheTiltOnlyWhileOneIsSetAndARowsListNamesItsChannel)
{
    CFeedback* pFeedback = GetFeedback();
    ASSERT_NE(pFeedback, nullptr);
    pFeedback->m_fTiltX = 0.0f;
    pFeedback->m_fTiltY = 0.0f;
    EXPECT_EQ(m_pBar->GetToolTipHeader(IDC_BUTTON_LEVEL_Z), "") << "no tilt, no second range to explain";
    pFeedback->m_fTiltY = 0.5f;
    EXPECT_EQ(m_pBar->GetToolTipHeader(IDC_BUTTON_LEVEL_Z),
              "Z Value: It represents the Z range with tilt (red),<br> and without tilt applied (pink).");
    pFeedback->m_fTiltY = 0.0f;
    Values()->SetChannel(3, Named("Channel 2"));
    EXPECT_EQ(m_pBar->GetToolTipHeader(IDC_COMBO_VALUE_1 + 2), Named("Channel 2")->GetName());
    EXPECT_EQ(m_pBar->GetToolTipHeader(IDC_CHECK_Z_STEP), "Channels values and Z Position<br>");
}

TEST_F(ValuesDlgBarTest, ARowShowsTheMeanInVoltsAndTheRangeOfItsChannelOverTheLine)
{
    CChannel* pRow = Values()->GetChannel(1);
    ASSERT_NE(pRow, nullptr);
    const int n = m_iPoints;
    ASSERT_TRUE(FillLine(Values()->GetChannel(0), 3, -300, 2));
    ASSERT_TRUE(FillLine(pRow, 3, 1000, 10));
    GetFeedback()->m_iFeedback = 1;
    m_pBar->UpdateValues(3, true);

    // The mean in volts (10 / 32768 V a DAC unit); the levels the extremes over full scale.
    const double lfRowVolts = (1000 + 5.0 * (n - 1)) * 10.0 / 32768.0;
    EXPECT_NEAR(m_pBar->GetRowEdit(0)->GetValue(), lfRowVolts, 1e-3);
    EXPECT_FLOAT_EQ(m_pBar->GetRowLevel(0)->GetUpperLevel(),
                    static_cast<float>((1000 + 10 * (n - 1)) / 32767.0));
    EXPECT_FLOAT_EQ(m_pBar->GetRowLevel(0)->GetLowerLevel(), static_cast<float>(1000 / 32767.0));
    double lfMinimum = 0.0;
    double lfMaximum = 0.0;
    Values()->GetZRange(&lfMinimum, &lfMaximum);
    EXPECT_DOUBLE_EQ(lfMinimum, -300 / 32767.0);
    EXPECT_DOUBLE_EQ(lfMaximum, (-300 + 2 * (n - 1)) / 32767.0);
    // The feedback on: Z follows the line's mean topography, negated.
    const double lfZ = GetMicro()->ZDACToNanometers(300 - (n - 1), -1.0, false);
    EXPECT_NEAR(m_pBar->GetZEdit()->GetValue(), lfZ, 0.01);
    EXPECT_DOUBLE_EQ(Values()->m_lfZPosition, lfZ);

    // Lines past the image and a board that is not working leave the rows at 0.
    m_pBar->UpdateValues(m_iPoints, true);
    EXPECT_NEAR(m_pBar->GetRowEdit(0)->GetValue(), lfRowVolts, 1e-3);
    GetDPRam()->ClearWorking();
    m_pBar->UpdateValues(3, true);
    EXPECT_EQ(m_pBar->GetRowEdit(0)->GetValue(), 0.0);
    EXPECT_EQ(m_pBar->GetRowLevel(0)->GetUpperLevel(), 0.0f);
}

TEST_F(ValuesDlgBarTest, ATypedZMovesTheTipOnlyWhileStoppedAndAZBeyondTheDacRangeIsRefused)
{
    UseScriptedBoard();
    GetFeedback()->m_iFeedback = 0;
    m_pBar->SendMessage(WM_FEEDBACK_OFF, 0, 0);
    CMicro* pMicro = GetMicro();
    const double lfPerDac = pMicro->ZDACToNanometers(1, -1.0, false);
    ASSERT_GT(std::fabs(lfPerDac), 0.0);

    pMicro->m_bAcquisitionStopped = true;
    TypeZ(100 * lfPerDac);
    const int iDac = Values()->GetZDAC();
    EXPECT_NEAR(iDac, 100, 1);
    EXPECT_EQ(m_pBoard->CountTransfers(101, iDac), 1);
    EXPECT_EQ(m_pBoard->CountTransfers(0, DO_MOVE_Z), 1);

    m_pBoard->ClearTransfers();
    TypeZ(40000 * lfPerDac);
    EXPECT_NEAR(m_pBar->GetZEdit()->GetValue(), 100 * lfPerDac, 0.01) << "the last accepted Z again";
    EXPECT_EQ(Values()->GetZDAC(), iDac);
    EXPECT_TRUE(m_pBoard->GetTransfers().empty());

    pMicro->m_bAcquisitionStopped = false;
    TypeZ(200 * lfPerDac);
    EXPECT_NEAR(Values()->GetZDAC(), 200, 1) << "scanning: the position is taken";
    EXPECT_TRUE(m_pBoard->GetTransfers().empty()) << "and nothing moves";

    // A lithography instruction's heap value is the bar's to free; it is taken while the bar shows.
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->SendMessage(WM_COMMAND, ID_VALUES, 0);
    ASSERT_TRUE(m_pBar->IsWindowVisible()) << "View > Values";
    m_pBar->SendMessage(WM_SET_Z_POSITION, reinterpret_cast<WPARAM>(new double(300 * lfPerDac)), 0);
    EXPECT_NEAR(Values()->GetZDAC(), 300, 1);
}

TEST_F(ValuesDlgBarTest, AnInversionWhileTheBoardSleepsSendsTheMaskAndPutsItBackToSleep)
{
    UseScriptedBoard();
    GetMicro()->m_bAcquisitionStopped = true;
    CChannelInput* pRow = dynamic_cast<CChannelInput*>(Values()->GetChannel(1));
    ASSERT_NE(pRow, nullptr);
    pRow->SetReverse(false);
    GetDPRam()->SetAction(DO_SLEEP);
    m_pBoard->ClearTransfers();
    m_pBar->CheckDlgButton(IDC_CHECK_INV_CH1, BST_CHECKED);
    m_pBar->SendMessage(WM_COMMAND, IDC_CHECK_INV_CH1, 0);

    EXPECT_TRUE(pRow->IsReverse());
    EXPECT_EQ(m_pBoard->CountTransfers(100, Values()->GetReverseMask()), 1);
    const int iMask = m_pBoard->FindTransfer(0, DO_SET_CHANNELS_INVERSION_MASK);
    EXPECT_LT(m_pBoard->FindTransfer(0, DO_NOTHING), iMask);
    EXPECT_GT(iMask, m_pBoard->FindTransfer(100, Values()->GetReverseMask()));
    const std::vector<std::pair<int, int>> arrSent = m_pBoard->GetTransfers();
    ASSERT_FALSE(arrSent.empty());
    EXPECT_EQ(arrSent.back(), std::make_pair(0, static_cast<int>(DO_SLEEP))) << "asleep again";
}

TEST_F(ValuesDlgBarTest, AMoveTheBoardDoesNotTakeLeavesTheLastAcceptedZ)
{
    UseScriptedBoard();
    m_pBoard->SetNoEcho(DO_MOVE_Z);
    GetFeedback()->m_iFeedback = 0;
    m_pBar->SendMessage(WM_FEEDBACK_OFF, 0, 0);
    GetMicro()->m_bAcquisitionStopped = true;
    const double lfPerDac = GetMicro()->ZDACToNanometers(1, -1.0, false);
    const double lfBefore = Values()->m_lfZPosition;

    TypeZ(500 * lfPerDac);
    EXPECT_EQ(m_pBoard->CountTransfers(0, DO_MOVE_Z), 1) << "asked once, within the board's bound";
    EXPECT_DOUBLE_EQ(Values()->m_lfZPosition, lfBefore);
    EXPECT_DOUBLE_EQ(m_pBar->GetLastAcceptedZ(), lfBefore);
    EXPECT_NEAR(m_pBar->GetZEdit()->GetValue(), lfBefore, 0.01);
}
} // namespace

TEST_F(ValuesDlgBarTest, AFastFrameShowsItsExtremesAndMeanInTheRowsOfTheFastChannelsOnly)
{
    CChannel* pFastRow = Values()->GetChannel(1);
    ASSERT_NE(pFastRow, nullptr);
    // The second row on another input channel.
    CChannel* pOtherRow = nullptr;
    for (int i = 0; i < GetChannelsManagerInput()->GetChannelCount() && !pOtherRow; ++i)
        if (CChannel* pChannel = GetChannelsManagerInput()->GetInputChannel(i);
            pChannel && pChannel->GetMainDataIndex() != pFastRow->GetMainDataIndex() &&
            pChannel->GetMainDataIndex() >= 0)
            pOtherRow = pChannel;
    ASSERT_NE(pOtherRow, nullptr);
    Values()->SetChannel(2, pOtherRow);
    CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    ASSERT_NE(pFast, nullptr);
    const auto post = [this](int iMean)
    {
        auto* pInfo = new CFastAcqModeImageInfo();
        const int tiMinimum[2] = {-100, -3000};
        const int tiMaximum[2] = {200, 16000};
        const int tiMean[2] = {50, iMean};
        pInfo->Update(tiMinimum, tiMaximum, tiMean, 0, 0, 1);
        ASSERT_TRUE(m_pFrame->PostMessage(WM_FAST_FRAME_LEVELS, 0, reinterpret_cast<LPARAM>(pInfo)));
        PumpPendingMessages();
    };

    // Off: the frame's record is freed and nothing is shown.
    post(8000);
    EXPECT_EQ(m_pBar->GetRowLevel(0)->GetUpperLevel(), 0.0f);

    // The row's channel in slot 1: its extremes over full scale and its mean in volts.
    pFast->SetAllowedChannel(0, 17);
    pFast->SetAllowedChannel(1, pFastRow->GetMainDataIndex());
    pFast->SetActive(true);
    post(8000);
    EXPECT_FLOAT_EQ(m_pBar->GetRowLevel(0)->GetUpperLevel(), static_cast<float>(16000 / 32767.0));
    EXPECT_FLOAT_EQ(m_pBar->GetRowLevel(0)->GetLowerLevel(), static_cast<float>(-3000 / 32767.0));
    EXPECT_NEAR(m_pBar->GetRowEdit(0)->GetValue(), 8000 * 10.0 / 32768.0, 1e-3);
    // A row of another channel shows nothing of the frame.
    EXPECT_EQ(m_pBar->GetRowLevel(1)->GetUpperLevel(), 0.0f);
    EXPECT_EQ(m_pBar->GetRowEdit(1)->GetValue(), 0.0);
    pFast->SetActive(false);
}

TEST_F(ValuesDlgBarTest, TheZEditShowsANewZPositionUnlessTheLongTimeZStabilisationWatches)
{
    CLongTimeZStabilizationData* pStabilization = GetLongTimeZStabilizationData();
    ASSERT_NE(pStabilization, nullptr);
    Values()->m_lfZPosition = 12.5;
    m_pBar->SendMessage(WM_Z_POSITION_CHANGED, 0, 0);
    EXPECT_DOUBLE_EQ(m_pBar->GetZEdit()->GetValue(), 12.5);

    pStabilization->SetPercentage(100);
    ASSERT_TRUE(pStabilization->SetActive(true));
    Values()->m_lfZPosition = -7.25;
    m_pBar->SendMessage(WM_Z_POSITION_CHANGED, 0, 0);
    EXPECT_DOUBLE_EQ(m_pBar->GetZEdit()->GetValue(), 12.5);
    ASSERT_TRUE(pStabilization->SetActive(false));
    m_pBar->SendMessage(WM_Z_POSITION_CHANGED, 0, 0);
    EXPECT_DOUBLE_EQ(m_pBar->GetZEdit()->GetValue(), -7.25);
}
