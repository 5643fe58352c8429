#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Topo.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardMessages.h"
#include "platform/kits/ProgressCtrlX.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT WIZARD_BAR_ID = 0xE880;

// The wizard bar on a frame, over the scan, the Z feedback, the head and the wizard's data.
class DialogWizardDATest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_topo.SetSize(1000.0);
        m_topo.m_iPoints = 256;
        m_topo.m_lfFrequency = 1.0;
        m_feedback.m_lfP = 10.0;
        m_head.m_strType = "STM";
        SetTopo(&m_topo);
        SetFeedback(&m_feedback);
        SetHeadSettings(&m_head);
        SetWizardDAData(&m_data);
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Wizard", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        if (m_pBar)
            m_pBar->DestroyWindow();
        m_pBar.reset();
        SetWizardDAData(nullptr);
        SetHeadSettings(nullptr);
        SetFeedback(nullptr);
        SetTopo(nullptr);
        FrameTest::TearDown();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogWizardDA>();
        ASSERT_TRUE(m_pBar->Create(m_pFrame, IDD_DIALOG_WIZARD, WS_VISIBLE | CBRS_LEFT, WIZARD_BAR_ID));
        m_pBar->InitToolTips();
    }
    void Click(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Scroll(UINT nScrollID, UINT nCode)
    {
        CWnd* pScroll = m_pBar->GetDlgItem(static_cast<int>(nScrollID));
        ASSERT_NE(pScroll, nullptr);
        m_pBar->SendMessage(WM_HSCROLL, MAKEWPARAM(nCode, 0),
                            reinterpret_cast<LPARAM>(pScroll->GetSafeHwnd()));
    }
    int Checked(UINT nID) const
    {
        auto* pButton = static_cast<CButton*>(m_pBar->GetDlgItem(static_cast<int>(nID)));
        return pButton ? pButton->GetCheck() : -1;
    }
    bool Visible(UINT nID) const
    {
        CWnd* pItem = m_pBar->GetDlgItem(static_cast<int>(nID));
        return pItem && pItem->IsWindowVisible();
    }
    bool Enabled(UINT nID) const
    {
        CWnd* pItem = m_pBar->GetDlgItem(static_cast<int>(nID));
        return pItem && pItem->IsWindowEnabled();
    }

    CTopo m_topo;
    CFeedback m_feedback;
    CHeadSettings m_head;
    CWizardDAData m_data;
    CFrameWnd* m_pFrame = nullptr;
    std::unique_ptr<CDialogWizardDA> m_pBar;
};
} // namespace

TEST_F(DialogWizardDATest, APresetSetsPointsAndSpeedAndAManualSpeedClearsIt)
{
    MakeBar();
    Click(IDC_RADIO_Q_GOOD);
    EXPECT_EQ(m_topo.m_iPoints, 512);
    EXPECT_DOUBLE_EQ(m_topo.m_lfFrequency, 2.0);
    EXPECT_EQ(m_data.m_iQuality, WIZARD_QUALITY_GOOD);
    EXPECT_EQ(Checked(IDC_RADIO_Q_GOOD), 1);

    // A step of the speed is a speed of the user's own.
    Scroll(IDC_SCROLL_TOPO_FREQUENCY, SB_LINERIGHT);
    EXPECT_EQ(m_data.m_iQuality, WIZARD_QUALITY_NONE);
    EXPECT_EQ(Checked(IDC_RADIO_Q_GOOD), 0);
    EXPECT_NEAR(m_topo.m_lfFrequency, 2.2, 1e-9);

    Click(IDC_RADIO_Q_OPTIMUM);
    EXPECT_EQ(m_topo.m_iPoints, 1024);
    EXPECT_DOUBLE_EQ(m_topo.m_lfFrequency, 1.0);
    EXPECT_EQ(m_data.m_iQuality, WIZARD_QUALITY_OPTIMUM);
}

TEST_F(DialogWizardDATest, TheFeedbackPowerSetsPAndHalfOfItAsI)
{
    MakeBar();
    EXPECT_EQ(m_pBar->ApplyParameters("Feedback Power", 3.0), 1);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 3.0);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfI, 1.5);

    // The bias goes to the scan as typed.
    EXPECT_EQ(m_pBar->ApplyParameters("Bias", -250.0), 1);
    EXPECT_DOUBLE_EQ(m_topo.m_lfBias, -250.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetEdit(CDialogWizardDA::EDIT_BIAS)->GetValue(), -250.0);
    EXPECT_EQ(m_pBar->ApplyParameters("Nothing", 1.0), 1);
}

TEST_F(DialogWizardDATest, TheHeadChoosesTheSetPointUnitAndTheBiasControls)
{
    for (const char* pszType : {"AFM", "STM"})
    {
        m_head.m_strType = pszType;
        MakeBar();
        const bool bAFM = CString(pszType) == "AFM";
        EXPECT_EQ(m_pBar->GetSetPointUnit(), CString(bAFM ? "V" : "nA")) << pszType;
        CString strLabel;
        m_pBar->GetDlgItem(static_cast<int>(IDC_STATIC_SETPOINT))->GetWindowText(strLabel);
        EXPECT_EQ(strLabel, CString(bAFM ? "Set Point (V):" : "Set Point (nA):")) << pszType;
        for (const UINT nID : {IDC_STATIC_BIAS, IDC_WIZARD_BIAS, IDC_WIZARD_SCROLL_BIAS})
            EXPECT_EQ(Visible(nID), !bAFM) << pszType << " " << nID;
        m_pBar->DestroyWindow();
        m_pBar.reset();
    }
}

TEST_F(DialogWizardDATest, TheProgressRunsFromStartToEndAndShowsTheLinesAcquired)
{
    MakeBar();
    m_topo.m_iPoints = 512;
    CProgressCtrlX* pProgress = m_pBar->GetProgress();
    ASSERT_NE(pProgress, nullptr);
    m_pBar->SendMessage(WM_WIZARD_PROGRESS, 0, 1);
    EXPECT_TRUE(m_data.m_bBusy);
    EXPECT_TRUE(Visible(IDC_PROGRESS_DIALOG_DAW));
    EXPECT_TRUE(Visible(IDC_STATIC_DIALOG_DAW));
    EXPECT_FALSE(Visible(IDC_RADIO_Q_GOOD));
    EXPECT_FALSE(Enabled(IDC_WIZARD_EDIT_SIZE));
    EXPECT_FALSE(Enabled(IDC_BUTTON_AUTO_FB));
    int iLower = -1, iUpper = -1;
    pProgress->GetRange(iLower, iUpper);
    EXPECT_EQ(iUpper, 512);
    m_pBar->SendMessage(WM_WIZARD_PROGRESS, 3, 100);
    EXPECT_EQ(pProgress->GetPos(), 412);
    m_pBar->SendMessage(WM_WIZARD_PROGRESS, 2, 0);
    EXPECT_EQ(pProgress->GetPos(), 413);

    m_pBar->SendMessage(WM_WIZARD_PROGRESS, 1, 1);
    EXPECT_FALSE(m_data.m_bBusy);
    EXPECT_EQ(pProgress->GetPos(), 0);
    EXPECT_FALSE(Visible(IDC_PROGRESS_DIALOG_DAW));
    EXPECT_TRUE(Visible(IDC_RADIO_Q_GOOD));
    EXPECT_TRUE(Enabled(IDC_WIZARD_EDIT_SIZE));
    EXPECT_TRUE(Enabled(IDC_BUTTON_AUTO_FB));
}

TEST_F(DialogWizardDATest, TwoPressesOfAutoFeedbackStartAndStopTheSearch)
{
    MakeBar();
    Click(IDC_BUTTON_AUTO_FB);
    EXPECT_TRUE(m_feedback.m_bPISearching);
    EXPECT_TRUE(m_pBar->IsSearching());
    EXPECT_TRUE(m_data.m_bBusy);
    Click(IDC_BUTTON_AUTO_FB);
    EXPECT_FALSE(m_feedback.m_bPISearching);
    EXPECT_FALSE(m_pBar->IsSearching());
    EXPECT_FALSE(m_data.m_bBusy);
    EXPECT_EQ(Checked(IDC_BUTTON_AUTO_FB), 0);
    EXPECT_TRUE(Enabled(IDC_WIZARD_EDIT_SIZE));

    // Without a P to search from the bar stays idle.
    m_feedback.m_lfP = 0.0;
    Click(IDC_BUTTON_AUTO_FB);
    EXPECT_FALSE(m_pBar->IsSearching());
    EXPECT_FALSE(m_data.m_bBusy);
}

TEST_F(DialogWizardDATest, ATypedSizeWaitsForTheTimerAndTheSizeInUseChangesNothing)
{
    MakeBar();
    EXPECT_EQ(m_pBar->ApplyParameters("Size", 800.0), 1);
    // Stored only when the timer fires.
    EXPECT_DOUBLE_EQ(m_topo.GetSize(), 1000.0);
    m_pBar->SendMessage(WM_TIMER, WIZARD_SIZE_TIMER, 0);
    EXPECT_DOUBLE_EQ(m_topo.GetSize(), 800.0);
    EXPECT_FALSE(m_data.m_bBusy);

    // The size in use changes nothing.
    EXPECT_EQ(m_pBar->ApplyParameters("Size", 800.0), 1);
    m_pBar->SendMessage(WM_TIMER, WIZARD_SIZE_TIMER, 0);
    EXPECT_DOUBLE_EQ(m_topo.GetSize(), 800.0);
}
