#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "common/ProgramFolderTest.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "controls/PPToolTip.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
// The program acquiring on the simulated board: its scan bar's Save button, tips and live bars.
class ScanBarIndicatorsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        ASSERT_TRUE(StartProgram("ScanBarIndicators"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pBar = GetTopoDlgBar();
        ASSERT_NE(m_pBar, nullptr);
        m_pMicro = GetMicro();
        m_pOptions = GetSavingOptions();
        ASSERT_NE(m_pMicro, nullptr);
        ASSERT_NE(m_pOptions, nullptr);
    }
    void TearDown() override
    {
        if (m_pMicro)
        {
            m_pMicro->m_bAcquisitionStopped = false;
            m_pMicro->m_bSaveImageToDisk = false;
        }
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    // The control resized to the height, keeping its place and width; its client rectangle.
    static CRect Resize(CWnd* pControl, int iHeight)
    {
        CRect rect;
        pControl->GetClientRect(&rect);
        pControl->SetWindowPos(nullptr, 0, 0, rect.Width(), iHeight, SWP_NOMOVE | SWP_NOZORDER);
        pControl->GetClientRect(&rect);
        return rect;
    }

    CMainDAFrame* m_pFrame = nullptr;
    CTopoDlgBar* m_pBar = nullptr;
    CMicro* m_pMicro = nullptr;
    CSavingOptions* m_pOptions = nullptr;
};
} // namespace

TEST_F(ScanBarIndicatorsTest, TheSaveIconFollowsTheSavingTypeAndTheStoppedScan)
{
    const struct
    {
        int iType;
        bool bSaving;
        UINT nIcon;
    } cases[] = {
        {SAVING_TYPE_ONE, false, 188},
        {SAVING_TYPE_ONE, true, 190},
        {SAVING_TYPE_CONTINUOUS, false, 192},
        {SAVING_TYPE_CONTINUOUS, true, 191},
        {SAVING_TYPE_ONE_AND_SECURE, false, 281},
        {SAVING_TYPE_ONE_AND_SECURE, true, 282},
        {7, true, 190},
    };
    for (const auto& test : cases)
    {
        m_pOptions->m_iSavingType = test.iType;
        m_pMicro->m_bSaveImageToDisk = test.bSaving;
        m_pBar->SendMessage(WM_SAVE_STATE_CHANGED, 0, 0);
        EXPECT_EQ(m_pBar->GetSaveIcon(), test.nIcon) << test.iType << " " << test.bSaving;
    }
    // The general screen's Stop shows the stopped icon whatever the type.
    m_pOptions->m_iSavingType = SAVING_TYPE_ONE_AND_SECURE;
    m_pMicro->m_bAcquisitionStopped = true;
    m_pBar->SendMessage(WM_SAVE_STATE_CHANGED, 0, 0);
    EXPECT_EQ(m_pBar->GetSaveIcon(), 343U);
    m_pMicro->m_bAcquisitionStopped = false;
    m_pBar->SendMessage(WM_SAVE_STATE_CHANGED, 0, 0);
    EXPECT_EQ(m_pBar->GetSaveIcon(), 282U);

    // Its tip names the type and the next image's path.
    EXPECT_EQ(CTopoDlgBar::GetSaveToolTipText(),
              "Saves one image and actives 'secure'.\n" + m_pOptions->GetCurrentFilePath());
    m_pOptions->m_iSavingType = 9;
    EXPECT_EQ(CTopoDlgBar::GetSaveToolTipText(), m_pOptions->GetCurrentFilePath());
}

TEST_F(ScanBarIndicatorsTest, TheStateTipsFollowTheirSwitches)
{
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    pTopo->m_bYScan = false;
    EXPECT_EQ(m_pBar->GetToolTipText(IDC_CHECK_YON), "Scan in the Y direction is disabled");
    pTopo->m_bYScan = true;
    EXPECT_EQ(m_pBar->GetToolTipText(IDC_CHECK_YON), "Scan in the Y direction is enabled");
    pTopo->m_bSmooth = false;
    EXPECT_EQ(m_pBar->GetToolTipText(IDC_CHECK_TOPO_SMOOTH),
              "Smooth acquired data in each point is disabled");
    EXPECT_EQ(m_pBar->GetToolTipText(IDC_CHECK_SECURED),
              "Secure the tip withdrawing the piezo and stopping the scan");
    // The simulated head's feedback channel is not the frequency shift: no set point tip.
    EXPECT_EQ(m_pBar->GetToolTipText(IDC_SETPOINT), "");
    EXPECT_EQ(m_pBar->GetToolTipText(IDC_BUTTON_UP), "");
    const CString strX = m_pBar->GetToolTipText(IDC_XOFF);
    EXPECT_EQ(strX.Left(10), "X Offset: ");
}

TEST_F(ScanBarIndicatorsTest, TheSignalGainTipGivesTheSetPointsRangeAtTheGainBeingEdited)
{
    // The simulated STM head reads the current at -1 nA a volt: 32757 DAC units are 9.9966 V,
    // -9.997 nA at gain 1 and a 9.81th of that at the next allowed gain.
    const struct
    {
        double lfGain;
        const char* pszTip;
    } cases[] = {{1.0, "Input gain for the current. Range: 0 to -9.997 nA"},
                 {9.81, "Input gain for the current. Range: 0 to -1.019 nA"}};
    for (const auto& test : cases)
    {
        m_pBar->GetEdit(CTopoDlgBar::EDIT_SIGNAL_GAIN)->SetValue(test.lfGain);
        m_pBar->UpdateToolTips();
        for (const UINT nID : {IDC_LABEL_SIGNALGAIN, IDC_SIGNALGAIN})
        {
            ToolTipRecord tool;
            ASSERT_TRUE(m_pBar->GetToolTip()->GetTool(tool, m_pBar->GetToolWindow(nID), nID)) << nID;
            EXPECT_EQ(tool.strText, test.pszTip) << test.lfGain;
        }
    }
}

TEST_F(ScanBarIndicatorsTest, WhileTheLongTimeZStabilisationWatchesTheZBarShowsTheZItRead)
{
    CLongTimeZStabilizationData* pStabilization = GetLongTimeZStabilizationData();
    ASSERT_NE(pStabilization, nullptr);
    CWnd* pGreen = m_pBar->GetDlgItem(static_cast<int>(IDC_STATIC_GREEN_BAR));
    ASSERT_NE(pGreen, nullptr);
    ASSERT_EQ(Resize(pGreen, 120).Height(), 120);
    // The simulated board's Z is where its tip rests: the middle.
    constexpr int BOARDS_TOP = 60;
    const auto topAfter = [this](WPARAM wParam, int iZ)
    {
        m_pBar->SendMessage(WM_Z_POSITION_UPDATE, wParam, static_cast<LPARAM>(iZ));
        return CTopoDlgBar::GetZBarTop();
    };
    EXPECT_EQ(topAfter(1, 32767), BOARDS_TOP);

    // A band as wide as the range: the watch reads Z but never steps the motor. Other senders'
    // notices (wParam 0) leave the bar as the last reading drew it.
    pStabilization->SetPercentage(100);
    ASSERT_TRUE(pStabilization->SetActive(true));
    const struct
    {
        WPARAM wParam;
        int z;
        int iTop;
    } cases[] = {{1, 32767, 0}, {1, -32767, 120}, {1, 0, 60}, {0, 32767, 60}};
    for (const auto& test : cases)
        EXPECT_EQ(topAfter(test.wParam, test.z), test.iTop) << test.wParam << " " << test.z;
    ASSERT_TRUE(pStabilization->SetActive(false));
    EXPECT_EQ(topAfter(1, -32767), BOARDS_TOP);
}

TEST_F(ScanBarIndicatorsTest, TheZBarAtOddAndEvenHeightsAndTheErrorBarShrinking)
{
    CWnd* pGreen = m_pBar->GetDlgItem(static_cast<int>(IDC_STATIC_GREEN_BAR));
    ASSERT_NE(pGreen, nullptr);
    for (const int iHeight : {120, 121})
    {
        const CRect green = Resize(pGreen, iHeight);
        ASSERT_EQ(green.Height(), iHeight);
        const int iHalf = iHeight / 2;
        const struct
        {
            int z;
            int iTop;
        } cases[] = {{0, iHalf}, {32767, 0}, {-32767, 2 * iHalf}, {-40000, iHalf}, {40000, 0}};
        for (const auto& test : cases)
        {
            m_pBar->DrawZPositionBar(true, test.z);
            EXPECT_EQ(CTopoDlgBar::GetZBarTop(), test.iTop) << iHeight << " " << test.z;
        }
        // -32767 leaves one green row at an odd height and none at an even one.
        m_pBar->DrawZPositionBar(true, -32767);
        CClientDC dc(pGreen);
        EXPECT_EQ(dc.GetPixel(green.Width() / 2, iHeight - 1) == RGB(0, 255, 0), iHeight % 2 == 1) << iHeight;
    }

    CWnd* pRed = m_pBar->GetDlgItem(static_cast<int>(IDC_STATIC_RED_BAR));
    ASSERT_NE(pRed, nullptr);
    CRect red;
    pRed->GetClientRect(&red);
    // A scale of 0 is a full error; the simulated board's error is 0, so a real scale shrinks it.
    m_pBar->DrawErrorBar(0.0, true);
    EXPECT_EQ(CTopoDlgBar::GetErrorBarTop(), red.top);
    m_pBar->DrawErrorBar(1.0, false);
    EXPECT_EQ(CTopoDlgBar::GetErrorBarTop(), red.bottom);
    CClientDC dc(pRed);
    for (const int y : {red.top, red.top + red.Height() / 2, red.bottom - 1})
        EXPECT_EQ(dc.GetPixel(red.Width() / 2, y), RGB(200, 200, 200)) << y;
}
