#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/InterferometerSettings.h"
#include "controls/NumericEdit.h"
#include "modes/calibration/DialogInterferometerSettings.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_ID = 0xE881;

// The bar on a frame over the document's interferometer settings (no settings file, no board).
class DialogInterferometerSettingsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        SetInterferometerSettings(&m_settings);
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrTexts.push_back(params.strText);
                return IDOK;
            });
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
        SetInterferometerSettings(nullptr);
        FrameTest::TearDown();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogInterferometerSettings>();
        ASSERT_TRUE(
            m_pBar->Create(m_pFrame, IDD_DIALOG_INTERFEROMETER_SETTINGS, WS_VISIBLE | CBRS_LEFT, BAR_ID));
        m_pBar->InitToolTips();
    }
    void Scroll(UINT nCode)
    {
        m_pBar->SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(
                m_pBar->GetDlgItem(IDC_SCROLL_INTERFEROMETER_TIP_SAMPLE_VOLTAGE)->GetSafeHwnd()));
    }
    CNumericEdit* Edit() const { return m_pBar->GetVoltageEdit(); }

    CInterferometerSettings m_settings;
    std::vector<CString> m_arrTexts;
    CFrameWnd* m_pFrame = nullptr;
    std::unique_ptr<CDialogInterferometerSettings> m_pBar;
};
} // namespace

TEST_F(DialogInterferometerSettingsTest, TheBarShowsTheStoredVoltageUnderItsTitle)
{
    m_settings.SetTipSampleVoltage(-2.5);
    MakeBar();
    EXPECT_DOUBLE_EQ(Edit()->GetValue(), -2.5);
    EXPECT_EQ(Edit()->GetDecimals(), 3);
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Interferometer Settings");
}

TEST_F(DialogInterferometerSettingsTest, TheArrowsStepAndStoreTheVoltageWithinTenVolts)
{
    m_settings.SetTipSampleVoltage(9.95);
    MakeBar();
    struct
    {
        UINT nCode;
        double lfVolts;
    } const cases[] = {
        {SB_LINERIGHT, 10.0},
        // Held at the top.
        {SB_LINERIGHT, 10.0},
        // The end of a scroll leaves the value; any other code steps down.
        {SB_ENDSCROLL, 10.0},
        {SB_LINELEFT, 9.9},
        {SB_THUMBTRACK, 9.8},
        {SB_PAGERIGHT, 9.7},
    };
    for (const auto& c : cases)
    {
        Scroll(c.nCode);
        EXPECT_NEAR(Edit()->GetValue(), c.lfVolts, 1e-9) << c.nCode;
        EXPECT_NEAR(m_settings.GetTipSampleVoltage(), c.lfVolts, 1e-9) << c.nCode;
    }
    Edit()->SetValue(-9.95);
    Scroll(SB_LINELEFT);
    EXPECT_NEAR(m_settings.GetTipSampleVoltage(), -10.0, 1e-9);
}

TEST_F(DialogInterferometerSettingsTest, TypedVoltagesAreStoredOnEnterOrLeavingAndHeldWithinTenVolts)
{
    MakeBar();
    struct
    {
        const char* pszTyped;
        bool bEnter;
        double lfStored;
        const char* pszSaid;
    } const cases[] = {
        {"3.25", true, 3.25, nullptr},
        {"12", true, 10.0,
         "Interferometer Tip-Sample voltage too big. We will adjust to the maximum allowed"},
        {"-4.5", false, -4.5, nullptr},
        {"-15", false, -10.0,
         "Interferometer Tip-Sample voltage too small. We will adjust to the minimum allowed"},
    };
    for (const auto& c : cases)
    {
        m_arrTexts.clear();
        Edit()->SetWindowText(c.pszTyped);
        // Typing alone sends nothing to the board.
        EXPECT_NE(m_settings.GetTipSampleVoltage(), c.lfStored) << c.pszTyped;
        if (c.bEnter)
            Edit()->Reformat();
        else
            Edit()->SendMessage(WM_KILLFOCUS, 0, 0);
        PumpPendingMessages();
        EXPECT_DOUBLE_EQ(Edit()->GetValue(), c.lfStored) << c.pszTyped;
        EXPECT_DOUBLE_EQ(m_settings.GetTipSampleVoltage(), c.lfStored) << c.pszTyped;
        EXPECT_EQ(m_arrTexts, c.pszSaid ? std::vector<CString>{c.pszSaid} : std::vector<CString>{})
            << c.pszTyped;
    }
}

TEST_F(DialogInterferometerSettingsTest, WithoutADocumentOnlyTheEditChanges)
{
    SetInterferometerSettings(nullptr);
    MakeBar();
    EXPECT_DOUBLE_EQ(Edit()->GetValue(), 0.0);
    Scroll(SB_LINERIGHT);
    EXPECT_DOUBLE_EQ(Edit()->GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(m_settings.GetTipSampleVoltage(), 0.0);
}
