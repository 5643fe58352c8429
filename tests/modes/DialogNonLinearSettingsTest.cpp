#include <gtest/gtest.h>

#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/NonLinearData.h"
#include "controls/NumericColorEdit.h"
#include "modes/calibration/DialogNonLinearSettings.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/ScrollBar.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_ID = 0xE880;

// The bar on a frame over the document's constants C = 0.0005 and I = 2.
class DialogNonLinearSettingsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_data.C = 0.0005;
        m_data.I = 2.0;
        SetNonLinearData(&m_data);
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
        SetNonLinearData(nullptr);
        FrameTest::TearDown();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogNonLinearSettings>();
        ASSERT_TRUE(m_pBar->Create(m_pFrame, IDD_DIALOG_NON_LINEAR_SETTINGS, WS_VISIBLE | CBRS_LEFT, BAR_ID));
        m_pBar->InitToolTips();
    }
    void Scroll(UINT nScrollID, UINT nCode)
    {
        m_pBar->SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(m_pBar->GetDlgItem(static_cast<int>(nScrollID))->GetSafeHwnd()));
    }

    CNonLinearData m_data;
    CFrameWnd* m_pFrame = nullptr;
    std::unique_ptr<CDialogNonLinearSettings> m_pBar;
};
} // namespace

TEST_F(DialogNonLinearSettingsTest, TheEditsShowTheStoredConstantsWithCTimes10000AsApplied)
{
    MakeBar();
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Non linear settings");
    EXPECT_DOUBLE_EQ(m_pBar->GetCEdit()->GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetIEdit()->GetValue(), 2.0);
    EXPECT_FALSE(m_pBar->GetCEdit()->IsModified());
    EXPECT_FALSE(m_pBar->GetIEdit()->IsModified());
}

TEST_F(DialogNonLinearSettingsTest, TypedValuesWaitForUpdateOrEnterWhichStoreBothEdits)
{
    MakeBar();
    m_pBar->GetCEdit()->SetValue(12.0);
    m_pBar->GetIEdit()->SetValue(3.5);
    // Typed values wait for Update: the document keeps what it had.
    EXPECT_DOUBLE_EQ(m_data.C, 0.0005);
    EXPECT_TRUE(m_pBar->GetCEdit()->IsModified());
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_NON_LINEAR_UPDATE, BN_CLICKED), 0);
    EXPECT_DOUBLE_EQ(m_data.C, 0.0012);
    EXPECT_DOUBLE_EQ(m_data.I, 3.5);
    EXPECT_FALSE(m_pBar->GetCEdit()->IsModified());
    EXPECT_FALSE(m_pBar->GetIEdit()->IsModified());

    // Enter in the I edit applies both.
    m_pBar->GetCEdit()->SetValue(7.0);
    m_pBar->GetIEdit()->SetValue(1.25);
    m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(m_pBar->GetIEdit()));
    EXPECT_DOUBLE_EQ(m_data.C, 0.0007);
    EXPECT_DOUBLE_EQ(m_data.I, 1.25);
}

TEST_F(DialogNonLinearSettingsTest, OnlyTheArrowsStepTheirEditByTenPercentAndApplyIt)
{
    MakeBar();
    struct
    {
        UINT nScrollID;
        UINT nCode;
        double lfShownC;
        double lfShownI;
    } const cases[] = {
        {IDC_SCROLL_NON_LINEAR_C, SB_LINERIGHT, 5.5, 2.0},
        {IDC_SCROLL_NON_LINEAR_I, SB_LINELEFT, 5.5, 2.0 / 1.1},
        // Thumb dragging and page steps change nothing.
        {IDC_SCROLL_NON_LINEAR_C, SB_THUMBTRACK, 5.5, 2.0 / 1.1},
        {IDC_SCROLL_NON_LINEAR_I, SB_PAGERIGHT, 5.5, 2.0 / 1.1},
    };
    for (const auto& c : cases)
    {
        Scroll(c.nScrollID, c.nCode);
        EXPECT_NEAR(m_pBar->GetCEdit()->GetValue(), c.lfShownC, 1e-6) << c.nCode;
        EXPECT_NEAR(m_pBar->GetIEdit()->GetValue(), c.lfShownI, 1e-6) << c.nCode;
        EXPECT_NEAR(m_data.C, c.lfShownC / 10000.0, 1e-10) << c.nCode;
        EXPECT_NEAR(m_data.I, c.lfShownI, 1e-6) << c.nCode;
        EXPECT_FALSE(m_pBar->GetCEdit()->IsModified());
        EXPECT_FALSE(m_pBar->GetIEdit()->IsModified());
    }
}

TEST_F(DialogNonLinearSettingsTest, SetValuesShowsAndAppliesAndWithoutADocumentOnlyTheEditsChange)
{
    MakeBar();
    m_pBar->SetValues(24.0, 0.75);
    EXPECT_DOUBLE_EQ(m_data.C, 0.0024);
    EXPECT_DOUBLE_EQ(m_data.I, 0.75);
    EXPECT_FALSE(m_pBar->GetCEdit()->IsModified());

    SetNonLinearData(nullptr);
    m_pBar->SetValues(30.0, 1.0);
    Scroll(IDC_SCROLL_NON_LINEAR_C, SB_LINERIGHT);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_NON_LINEAR_UPDATE, BN_CLICKED), 0);
    EXPECT_DOUBLE_EQ(m_pBar->GetCEdit()->GetValue(), 33.0);
    EXPECT_DOUBLE_EQ(m_data.C, 0.0024);
    EXPECT_DOUBLE_EQ(m_data.I, 0.75);
}
