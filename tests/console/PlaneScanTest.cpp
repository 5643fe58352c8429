#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/Topo.h"
#include "common/ProgramFolderTest.h"
#include "console/DialogPlaneScan.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
// The program acquiring on the simulated board, with its plane and its plane scan bar.
class PlaneScanTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        ASSERT_TRUE(StartProgram("PlaneScan"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pPlane = GetPlaneScan();
        m_pBar = GetDialogPlaneScan();
        ASSERT_NE(m_pPlane, nullptr);
        ASSERT_NE(m_pBar, nullptr);
        ASSERT_NE(GetMicro(), nullptr);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    static double ZDAC(double lfNanometers)
    {
        return GetMicro()->ZNanometersToDACMainScanner(lfNanometers, true, false);
    }

    CMainDAFrame* m_pFrame = nullptr;
    CPlaneScan* m_pPlane = nullptr;
    CDialogPlaneScan* m_pBar = nullptr;
};
} // namespace

// The plane's Z truncates toward zero, is held to the int range and is 0 where it is not finite.
TEST(PlaneDACTest, ZTruncatesIsHeldToTheIntRangeAndIsZeroWhereNotFinite)
{
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        CPlaneScan::PlaneDAC_t plane;
        int x;
        int y;
        int iZ;
    } CASES[] = {
        {{10.0, 0.5, -0.25}, 3, 4, 10},
        {{-10.0, 0.5, 0.0}, 3, 0, -8},
        {{0.0, 1e9, 0.0}, 10, 0, INT32_MAX},
        {{0.0, 1e9, 0.0}, -10, 0, INT32_MIN},
        {{0.0, 1e308, 1e308}, 1000, 1000, 0},
        {{INF, 0.0, 0.0}, 0, 0, 0},
        {{0.0, INF, 0.0}, 0, 5, 0},
        {{0.0, NOT_A_NUMBER, 0.0}, 1, 1, 0},
        {{0.0, 1e308, -1e308}, 1000, 1000, 0},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(c.plane.ZAt(c.x, c.y), c.iZ) << c.plane.lfZ0 << " " << c.plane.lfSlopeX << " " << c.x;
}

TEST_F(PlaneScanTest, ThePlanesZAndSlopesGoToTheBoardInDACUnits)
{
    m_pPlane->SetStartupHeight(5.0);
    m_pPlane->SetZOffsetDAC(-100);
    m_pPlane->SetSlopeX(0.01);
    m_pPlane->SetSlopeY(0.01);
    const double lfXDAC = GetMicro()->XNanometersToDAC(1.0);
    ASSERT_NE(lfXDAC, 0.0);
    EXPECT_DOUBLE_EQ(m_pPlane->m_lfSlopeXDAC, ZDAC(0.01) / lfXDAC);
    // The Y slope's DAC form has the opposite sign (the calibration ratio is 1 here).
    EXPECT_DOUBLE_EQ(m_pPlane->m_lfSlopeYDAC, -ZDAC(0.01) / lfXDAC);
    const double lfZ = ZDAC(5.0) - 100 + m_pPlane->m_lfSlopeXDAC * 300 + m_pPlane->m_lfSlopeYDAC * -200;
    EXPECT_EQ(m_pPlane->GetPlaneZ(300, -200), static_cast<int>(lfZ));

    CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    m_pPlane->WriteToBoard(*pDPRam);
    EXPECT_EQ(pDPRam->GetDPRamParameter(87), m_pPlane->GetPlaneZ(0, 0));
    EXPECT_EQ(pDPRam->GetDPRamFloat(12), static_cast<float>(m_pPlane->m_lfSlopeXDAC));
    EXPECT_EQ(pDPRam->GetDPRamFloat(13), static_cast<float>(m_pPlane->m_lfSlopeYDAC));

    // The board's plane across a scan of size 0 is no slope at all.
    GetTopo()->SetSize(0.0);
    m_pPlane->SetLastCalculatedPlane(1000, -1000);
    EXPECT_EQ(m_pPlane->GetLastSlopeX(), 0.0);
    EXPECT_EQ(m_pPlane->GetLastSlopeY(), 0.0);
}

TEST_F(PlaneScanTest, AZGainChangeKeepsThePlaneOnTheSampleInNanometres)
{
    m_pPlane->SetStartupHeight(5.0);
    m_pPlane->SetZOffsetDAC(0);
    m_pPlane->SetSlopeX(0.01);
    m_pPlane->SetSlopeY(0.01);
    const int iBefore = m_pPlane->GetPlaneZ(0, 0);
    const double lfSlopeBefore = m_pPlane->m_lfSlopeXDAC;
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    const double lfGain = pTopo->GetZGain();
    ASSERT_GT(lfGain, 0.0);
    pTopo->SetZGain(lfGain / 2.0);
    ASSERT_NE(pTopo->GetZGain(), lfGain);
    // Half the gain: twice the DAC units for the same nm, height and slopes alike.
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_pPlane->GetPlaneZ(0, 0) != iBefore; }, 5000));
    EXPECT_EQ(m_pPlane->GetPlaneZ(0, 0), static_cast<int>(ZDAC(5.0)));
    EXPECT_DOUBLE_EQ(m_pPlane->m_lfSlopeXDAC, ZDAC(0.01) / GetMicro()->XNanometersToDAC(1.0));
    EXPECT_NEAR(m_pPlane->m_lfSlopeXDAC / lfSlopeBefore, lfGain / pTopo->GetZGain(), 1e-9);
    EXPECT_EQ(m_pPlane->GetStartupHeight(), 5.0);
}

TEST_F(PlaneScanTest, SwitchingOnOpensTheLoopAtTheTopographysMeanAndOffGivesItBack)
{
    CFeedback* pFeedback = GetFeedback();
    ASSERT_NE(pFeedback, nullptr);
    pFeedback->SetFeedback(1, true);
    // A topography of 2 x 2 points: the mean of 10, 20, 30 and 41 is 25 in integer arithmetic.
    const auto* pTopography =
        dynamic_cast<const CChannelInput*>(GetChannelsManagerInput()->FindChannel("Topography"));
    ASSERT_NE(pTopography, nullptr);
    CImageSTMAcquired* pImage = GetDADoc()->GetAcquiredImage(true, pTopography->GetMainDataIndex());
    ASSERT_NE(pImage, nullptr);
    pImage->SetSize(2, 2);
    pImage->m_mxData[0][0] = 10;
    pImage->m_mxData[0][1] = 20;
    pImage->m_mxData[1][0] = 30;
    pImage->m_mxData[1][1] = 41;

    m_pPlane->SetActive(true);
    EXPECT_TRUE(m_pPlane->IsActive());
    EXPECT_FALSE(pFeedback->IsOn());
    EXPECT_EQ(m_pPlane->m_bFeedbackWasOn, 1);
    EXPECT_EQ(m_pPlane->m_iZOffsetDAC, -25);
    // Twice on is once on: the remembered feedback stays.
    m_pPlane->SetActive(true);
    EXPECT_EQ(m_pPlane->m_bFeedbackWasOn, 1);
    m_pPlane->SetActive(false);
    EXPECT_FALSE(m_pPlane->IsActive());
    EXPECT_TRUE(pFeedback->IsOn());

    // An empty image puts the plane at 0.
    pImage->SetSize(0, 0);
    m_pPlane->SetActive(true);
    EXPECT_EQ(m_pPlane->m_iZOffsetDAC, 0);
    m_pPlane->SetActive(false);
}

TEST_F(PlaneScanTest, TheBarShowsTheTiltTheTipFollowsAndTurnsItWithTheScan)
{
    GetTopo()->m_lfAngle = 0.0;
    m_pBar->GetEdit(CDialogPlaneScan::EDIT_SLOPE_X)->SetValue(0.02);
    m_pBar->GetEdit(CDialogPlaneScan::EDIT_SLOPE_Y)->SetValue(-0.01);
    m_pBar->GetEdit(CDialogPlaneScan::EDIT_HEIGHT)->SetValue(3.0);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_PLANE_SCAN_APPLY, BN_CLICKED), 0);
    EXPECT_DOUBLE_EQ(m_pPlane->GetSlopeX(), -0.02);
    EXPECT_DOUBLE_EQ(m_pPlane->GetSlopeY(), 0.01);
    EXPECT_DOUBLE_EQ(m_pPlane->GetStartupHeight(), -3.0);

    // A quarter turn of the scan swaps the slopes with the signs of the rotation: the sample's
    // slope along its Y axis is now along the scan's fast axis.
    EXPECT_FALSE(m_pBar->OnScanAngleChanged(90.0));
    EXPECT_NEAR(m_pPlane->GetSlopeX(), 0.01, 1e-12);
    EXPECT_NEAR(m_pPlane->GetSlopeY(), 0.02, 1e-12);
    EXPECT_NEAR(m_pBar->GetEdit(CDialogPlaneScan::EDIT_SLOPE_X)->GetValue(), -0.01, 1e-4);
    EXPECT_FALSE(m_pBar->OnScanAngleChanged(90.0));
    EXPECT_NEAR(m_pPlane->GetSlopeX(), 0.01, 1e-12);
    // Turned back, the plane is the one set.
    EXPECT_FALSE(m_pBar->OnScanAngleChanged(0.0));
    EXPECT_NEAR(m_pPlane->GetSlopeX(), -0.02, 1e-12);
    EXPECT_NEAR(m_pPlane->GetSlopeY(), 0.01, 1e-12);

    // The tilt's configuration zeroes the slopes and gives them back when it is left.
    m_pBar->CheckDlgButton(IDC_CHECK_USE_TILTS, BST_CHECKED);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_USE_TILTS, BN_CLICKED), 0);
    EXPECT_EQ(m_pBar->GetEdit(CDialogPlaneScan::EDIT_SLOPE_X)->GetValue(), 0.0);
    m_pBar->CheckDlgButton(IDC_CHECK_USE_TILTS, BST_UNCHECKED);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_USE_TILTS, BN_CLICKED), 0);
    EXPECT_NEAR(m_pBar->GetEdit(CDialogPlaneScan::EDIT_SLOPE_X)->GetValue(), 0.02, 1e-4);
}

TEST_F(PlaneScanTest, TheStartupHeightShownIsValidFromZeroUp)
{
    CNumericColorEdit* pHeight = m_pBar->GetEdit(CDialogPlaneScan::EDIT_HEIGHT);
    const struct
    {
        double lfShown;
        bool bValid;
    } cases[] = {{0.0, true}, {2.5, true}, {-0.5, false}};
    for (const auto& test : cases)
    {
        pHeight->SetValue(test.lfShown);
        EXPECT_EQ(pHeight->GetTextColor() != CNumericColorEdit::OUT_OF_RANGE_TEXT_COLOR, test.bValid)
            << test.lfShown;
    }
    // The slopes take either sign.
    m_pBar->GetEdit(CDialogPlaneScan::EDIT_SLOPE_X)->SetValue(-0.5);
    EXPECT_NE(m_pBar->GetEdit(CDialogPlaneScan::EDIT_SLOPE_X)->GetTextColor(),
              CNumericColorEdit::OUT_OF_RANGE_TEXT_COLOR);
}
