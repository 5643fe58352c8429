#include <gtest/gtest.h>

#include <memory>

#include "common/GuiTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "platform/ui/ControlMessages.h"
#include "process/PropertyPageRecalibrate.h"
#include "process/PropertySheetRecalibrate.h"
#include "resources/Resource.h"

namespace
{
using Page = CPropertyPageRecalibrate;

class PropertySheetRecalibrateTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // 128 rows x 256 columns over 10 nm x 5 nm, heights 0 .. 3 nm.
        m_pImage = MakeTestImageOf(128, 256, [](int r, int c) { return (r + c) / 127.0; });
        m_pImage->SetXAmplitude(CMeasure(10.0, "nm"));
        m_pImage->SetYAmplitude(CMeasure(5.0, "nm"));
        m_pImage->UpdateZAmplitude();
        m_pSheet = std::make_unique<CPropertySheetRecalibrate>("Recalibrate", m_pImage.get(), 2);
        ASSERT_TRUE(m_pSheet->Create());
    }
    void TearDown() override
    {
        if (m_pSheet)
            m_pSheet->DestroyWindow();
        m_pSheet.reset();
        GuiTest::TearDown();
    }
    // Types the value into the page's edit as the user would.
    static void Type(Page* pPage, int nID, const char* pszText)
    {
        CWnd* pEdit = pPage->GetDlgItem(nID);
        ASSERT_TRUE(pEdit);
        pEdit->SetWindowText(pszText);
    }
    Page* Shown(int index)
    {
        EXPECT_TRUE(m_pSheet->SetActivePage(index));
        return m_pSheet->GetAxisPage(index);
    }

    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CPropertySheetRecalibrate> m_pSheet;
};
} // namespace

TEST_F(PropertySheetRecalibrateTest, AnImageGetsThreePagesFromItsAxes)
{
    ASSERT_EQ(m_pSheet->GetPageCount(), 3);
    Page* pX = m_pSheet->GetAxisPage(0);
    EXPECT_TRUE(pX->IsXPage());
    EXPECT_DOUBLE_EQ(pX->GetSource(Page::VALUE_AMPLITUDE).GetValue("nm"), 10.0);
    EXPECT_DOUBLE_EQ(pX->GetSource(Page::VALUE_MINIMUM).GetValue("nm"), 0.0);
    EXPECT_EQ(pX->m_strUnit, "nm");
    EXPECT_EQ(pX->m_dFactor, 1.0);
    EXPECT_EQ(pX->m_dAmpDest, 10.0);
    EXPECT_TRUE(m_pSheet->GetAxisPage(2)->IsZPage());

    CCurve curve("V", "nA", 0);
    ASSERT_TRUE(curve.SetSize(1, 3, true));
    for (int j = 0; j < 3; ++j)
        curve.SetPoint(0, j, j, 2.0 * j);
    CPropertySheetRecalibrate curveSheet("Recalibrate", &curve, 2);
    EXPECT_EQ(curveSheet.GetPageCount(), 2);
    EXPECT_FALSE(curveSheet.IsImage());
    EXPECT_DOUBLE_EQ(curveSheet.GetAxisPage(1)->GetSource(Page::VALUE_MAXIMUM).GetValue(nullptr), 4.0);
}

TEST_F(PropertySheetRecalibrateTest, TypedValuesRecomputeTheLinkedOnes)
{
    Page* pX = Shown(0);
    Type(pX, IDC_RECALIBRATE_AMP_DEST, "20");
    EXPECT_DOUBLE_EQ(pX->m_dFactor, 2.0);
    EXPECT_DOUBLE_EQ(pX->m_dMinDest, 0.0);
    EXPECT_NEAR(pX->m_dMaxDest, pX->GetSource(Page::VALUE_MAXIMUM).GetValue(nullptr) * 2.0, 1e-12);

    // A new minimum keeps the maximum: the amplitude, factor and offset follow.
    const double maximum = pX->m_dMaxDest;
    Type(pX, IDC_RECALIBRATE_MINIMUM_DEST, "-5");
    EXPECT_DOUBLE_EQ(pX->m_dMaxDest, maximum);
    EXPECT_DOUBLE_EQ(pX->m_dAmpDest, maximum + 5.0);
    EXPECT_DOUBLE_EQ(pX->m_dFactor, (maximum + 5.0) / 10.0);
    EXPECT_NEAR(pX->m_dOffset, maximum - pX->GetSource(Page::VALUE_MAXIMUM).GetValue(nullptr) * pX->m_dFactor,
                1e-12);

    // A negative factor turns the limits over on the Z page only.
    Type(pX, IDC_RECALIBRATE_OFFSET, "0");
    Type(pX, IDC_RECALIBRATE_FACTOR, "-1");
    EXPECT_LT(pX->m_dMaxDest, pX->m_dMinDest);
    Page* pZ = Shown(2);
    Type(pZ, IDC_RECALIBRATE_FACTOR, "-2");
    EXPECT_GT(pZ->m_dMaxDest, pZ->m_dMinDest);
    EXPECT_GT(pZ->m_dAmpDest, 0.0);
}

TEST_F(PropertySheetRecalibrateTest, SquarePixelsMakeTheYPageFollowTheXPage)
{
    Page* pX = Shown(0);
    pX->CheckDlgButton(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS, BST_CHECKED);
    pX->SendMessage(
        WM_COMMAND, MAKEWPARAM(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS, BN_CLICKED),
        reinterpret_cast<LPARAM>(pX->GetDlgItem(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS)->GetSafeHwnd()));
    ASSERT_TRUE(m_pSheet->GetSquarePixels());
    Type(pX, IDC_RECALIBRATE_AMP_DEST, "20");
    Page* pY = m_pSheet->GetAxisPage(1);
    EXPECT_DOUBLE_EQ(pY->m_dAmpDest, 20.0);
    EXPECT_DOUBLE_EQ(pY->m_dFactor, 4.0);

    // In µm on the Y page the same length reads 0.02.
    pY->m_strUnit = "\xB5m";
    Type(pX, IDC_RECALIBRATE_AMP_DEST, "30");
    EXPECT_NEAR(pY->m_dAmpDest, 0.03, 1e-12);
    // The Y page shows its values but takes none while it follows.
    Shown(1);
    EXPECT_FALSE(pY->GetDlgItem(IDC_RECALIBRATE_AMP_DEST)->IsWindowEnabled());
    EXPECT_EQ(pY->IsDlgButtonChecked(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS), static_cast<UINT>(BST_CHECKED));

    // A unit that does not convert ends square pixels on both pages.
    pX->ChangeUnit("mV");
    EXPECT_FALSE(m_pSheet->GetSquarePixels());
    EXPECT_EQ(pY->IsDlgButtonChecked(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_FALSE(pY->GetDlgItem(IDC_CHECK_RECALIBRATE_SQUARE_PIXELS)->IsWindowEnabled());
    EXPECT_TRUE(pY->GetDlgItem(IDC_RECALIBRATE_AMP_DEST)->IsWindowEnabled());
}

TEST_F(PropertySheetRecalibrateTest, AFlatAxisTakesOnlyItsLimits)
{
    auto pFlat = MakeTestImageOf(4, 4, [](int, int) { return 2.0; });
    pFlat->SetZAmplitude(CMeasure(0.0, "nm"));
    CPropertySheetRecalibrate sheet("Recalibrate", pFlat.get(), 0);
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.SetActivePage(2));
    Page* pZ = sheet.GetAxisPage(2);
    EXPECT_FALSE(pZ->GetDlgItem(IDC_RECALIBRATE_FACTOR)->IsWindowEnabled());
    EXPECT_TRUE(pZ->GetDlgItem(IDC_RECALIBRATE_MAXIMUM_DEST)->IsWindowEnabled());
    Type(pZ, IDC_RECALIBRATE_MAXIMUM_DEST, "7");
    // The factor stays; the offset follows from it.
    EXPECT_EQ(pZ->m_dFactor, 1.0);
    EXPECT_DOUBLE_EQ(pZ->m_dOffset, pZ->m_dMinDest - pZ->GetSource(Page::VALUE_MINIMUM).GetValue(nullptr));
    sheet.DestroyWindow();
}

TEST_F(PropertySheetRecalibrateTest, PagesBecomeFactorsOrLimitsOfTheProcess)
{
    Page* pX = Shown(0);
    Type(pX, IDC_RECALIBRATE_AMP_DEST, "20");
    Type(pX, IDC_RECALIBRATE_OFFSET, "3");
    // An extent of 10 nm from 0: 20 nm from 3 nm gives 2 nm/nm and 3 nm.
    const MeasurePair_t x = m_pSheet->GetAxisPair(0, CMeasure(0.0, "nm"), CMeasure(10.0, "nm"));
    EXPECT_FALSE(x.GetFlag());
    EXPECT_NEAR(x.GetFirst().GetValue(nullptr), (pX->m_dMaxDest - pX->m_dMinDest) / 10.0, 1e-12);
    EXPECT_NEAR(x.GetSecond().GetValue(nullptr), 3.0, 1e-12);
    EXPECT_EQ(x.GetSecond().GetUnit(), "nm");
    // An axis without extent gets the limits.
    const MeasurePair_t z = m_pSheet->GetAxisPair(2, CMeasure(1.0, "nm"), CMeasure(1.0, "nm"));
    EXPECT_TRUE(z.GetFlag());
    EXPECT_EQ(z.GetFirst().GetValue(nullptr), m_pSheet->GetAxisPage(2)->m_dMinDest);
    EXPECT_EQ(z.GetSecond().GetValue(nullptr), m_pSheet->GetAxisPage(2)->m_dMaxDest);
}
