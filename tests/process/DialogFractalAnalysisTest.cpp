#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/LogLines.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "process/DialogFlooding.h"
#include "process/DialogFractalAnalysis.h"
#include "process/FilterDialogTest.h"
#include "process/FilterTestImages.h"
#include "process/ImageSTMFlooded.h"
#include "resources/Resource.h"

namespace
{
class DialogFractalAnalysisTest : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        m_pImage = MakeFilterImage(16, 16, [](int, int) { return 1.0; });
        m_pImage->SetTitle("grains");
    }
    void Open(const std::vector<double>& areas, const std::vector<double>& perimeters,
              CDialogFlooding* pFlooding = nullptr)
    {
        m_areas = areas;
        m_perimeters = perimeters;
        m_pDialog = std::make_unique<CDialogFractalAnalysis>(m_pImage.get(), static_cast<int>(areas.size()),
                                                             m_areas.data(), "nm\xB2", m_perimeters.data(),
                                                             "nm", pFlooding);
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_FRACTAL_ANALYSIS));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        FilterDialogTest::TearDown();
    }
    double Header(const char* pszKey) const
    {
        return m_pDialog->GetCurve()->GetHeader()->GetNumber(
            CDialogFractalAnalysis::SECTION_FRACTAL_ANALYSIS_INFO, pszKey);
    }
    CString Text(int nID) const
    {
        CString text;
        m_pDialog->GetDlgItemText(nID, text);
        return text;
    }

    std::unique_ptr<CImageSTM> m_pImage;
    std::vector<double> m_areas;
    std::vector<double> m_perimeters;
    std::unique_ptr<CDialogFractalAnalysis> m_pDialog;
};
} // namespace

TEST_F(DialogFractalAnalysisTest, APowerLawGivesItsExponentDimensionAndFactor)
{
    // P = 3 S^0.7, given out of order.
    std::vector<double> areas = {16.0, 1.0, 9.0, 4.0};
    std::vector<double> perimeters;
    for (double s : areas)
        perimeters.push_back(3.0 * std::pow(s, 0.7));
    Open(areas, perimeters);
    EXPECT_NEAR(m_pDialog->GetAlpha(), 0.7, 1e-12);
    EXPECT_NEAR(Header("Alpha"), 0.7, 1e-12);
    EXPECT_NEAR(Header("D = alpha * 2"), 1.4, 1e-12);
    EXPECT_NEAR(Header("\xB5"), 3.0, 1e-9);
    EXPECT_EQ(m_pDialog->GetCurve()->GetHeader()->GetString("Fractal Analysis Info", "Expression"),
              "P = \xB5 S^alpha");
    const CCurve* pCurve = m_pDialog->GetCurve();
    EXPECT_EQ(pCurve->GetTitle(), "Fractal Analysis from grains");
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(pCurve->GetX(0, i), std::log(std::pow(i + 1.0, 2)), 1e-12) << "sorted by ln S";
        EXPECT_NEAR(pCurve->GetY(1, i), 0.7 * pCurve->GetX(0, i) + std::log(3.0), 1e-9);
    }
    EXPECT_EQ(pCurve->GetXUnit(), "nm\xB2");
    EXPECT_EQ(pCurve->GetXAxisText(false).GetText(), "Log(S)[#x]");
    EXPECT_EQ(Text(IDC_FRACTAL_LINES), "2");
    EXPECT_EQ(Text(IDC_FRACTAL_POINTS), "4");
    EXPECT_EQ(Text(IDC_STATIC_FRACTAL_Y_MAXIMUM), "Y-Maximum [nm]:");
    EXPECT_EQ(Text(IDC_FRACTAL_FILE_NAME), "Fractal Analysis from grains");
}

TEST_F(DialogFractalAnalysisTest, OneFeatureOrFeaturesWithoutALogarithmGiveNoFit)
{
    Open({5.0}, {7.0});
    EXPECT_EQ(Header("Alpha"), 0.0);
    EXPECT_EQ(Header("D = alpha * 2"), 0.0);
    EXPECT_EQ(Header("\xB5"), 1.0);
    EXPECT_EQ(m_pDialog->GetCurve()->GetY(1, 0), 0.0) << "the fit line on y = 0";
    m_pDialog->DestroyWindow();

    // Areas or perimeters of 0 or less are left out of the points and the fit.
    Open({0.0, 4.0, 9.0, -1.0}, {2.0, 0.0, 6.0, 3.0});
    EXPECT_EQ(m_pDialog->GetCurve()->GetNumberOfPoints(0), 1);
    EXPECT_EQ(Header("Alpha"), 0.0);
    EXPECT_EQ(Header("\xB5"), 1.0);
    EXPECT_TRUE(std::isfinite(m_pDialog->GetCurve()->GetX(0, 0)));
    EXPECT_EQ(CountLogLines("[CDialogFractalAnalysis] Feature"), 3);
}

TEST_F(DialogFractalAnalysisTest, LongCommentsAreShortenedToThirtyTwoCharactersAndDots)
{
    const CString thirtyFive = "abcdefghijklmnopqrstuvwxyz012345678";
    ASSERT_EQ(thirtyFive.GetLength(), 35);
    struct Case_t
    {
        CString comments;
        CString shown;
    };
    for (const Case_t& test :
         {Case_t{thirtyFive, thirtyFive}, Case_t{thirtyFive + "9", thirtyFive.Left(32) + "..."},
          Case_t{"first\r\n" + thirtyFive, "first..."}, Case_t{"short", "short"}})
    {
        SCOPED_TRACE(test.comments.GetString());
        EXPECT_EQ(CDialogFractalAnalysis::ShortCommentLine(test.comments), test.shown);
    }
}

TEST_F(DialogFractalAnalysisTest, SectionsWriteBothHeightsOfTheFloodingDialog)
{
    auto pPits = MakeFilterImage(32, 32, [](int r, int c) { return r % 10 < 4 && c % 10 < 4 ? 0.0 : 1.0; });
    pPits->SetZAmplitude(CMeasure(1.0, "nm"));
    pPits->UpdateLimits();
    CDialogFlooding flooding(nullptr, pPits.get());
    flooding.SetFloodingType(CImageSTM::FLOOD_SECTIONS);
    flooding.m_lfMinHeight = 0.0;
    flooding.m_lfMaxHeight = 0.5;
    flooding.m_bViewPerimeters = TRUE;
    flooding.Calculate(false);
    ASSERT_GE(flooding.m_nFeatures, 2);
    FloodingResults_t* pResults = flooding.GetResults();
    std::vector<double> areas(pResults->m_pArea, pResults->m_pArea + flooding.m_nFeatures);
    std::vector<double> perimeters(pResults->m_pPerimeter, pResults->m_pPerimeter + flooding.m_nFeatures);
    m_pImage = std::make_unique<CImageSTM>(flooding.GetFloodedImage()->GetLabelImage());
    Open(areas, perimeters, &flooding);
    const CImageHeader* pHeader = m_pDialog->GetCurve()->GetHeader();
    EXPECT_TRUE(pHeader->HasKey("Flooding Info", "Flooding Min. Height"));
    EXPECT_TRUE(pHeader->HasKey("Flooding Info", "Flooding Max. Height"));
    EXPECT_TRUE(pHeader->HasKey("Flooding Info", "Flooding Min. Size"));
    EXPECT_TRUE(m_arrMessages.empty());
}
