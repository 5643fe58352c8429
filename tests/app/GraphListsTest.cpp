#include <gtest/gtest.h>

#include <memory>

#include "app/GraphDocumentsTest.h"
#include "app/GraphLists.h"
#include "data/CurveZV.h"
#include "data/GraphDocumentOpener.h"
#include "foundation/IniFile.h"
#include "platform/ui/View.h"
#include "platform/win/Array.h"

namespace
{
class GraphListsTest : public GraphDocumentsTest
{
};

TEST_F(GraphListsTest, WithoutDocumentsEveryListIsEmpty)
{
    CImageSTM loose;
    EXPECT_TRUE(Graphs(GetGraphsOfTemplates(GRAPHS_OF_ALL_TEMPLATES)).empty());
    EXPECT_TRUE(Graphs(GetAllGraphs()).empty());
    EXPECT_TRUE(Graphs(GetAllImages(SORT_GRAPHS_BY_DATE)).empty());
    EXPECT_EQ(Graphs(GetSimilarImages(&loose, SORT_GRAPHS_BY_DATE_BUT_FIRST, true)), ExpectedGraphs{&loose});
    EXPECT_EQ(Graphs(GetOtherCurves(&loose)), ExpectedGraphs{&loose});
    EXPECT_EQ(FindGraphBySerial(loose.GetSerial()), nullptr);
    EXPECT_FALSE(HasAtLeastCurves(1));
}

TEST_F(GraphListsTest, DocumentsAndGraphsComeByTemplateImagesFirst)
{
    CCurveFZ* pCurve = OpenCurve<CCurveFZ>("nm", "V");
    CImageSTM* pFirst = OpenImage(4, 10);
    CImageSTM* pSecond = OpenImage(4, 5);
    EXPECT_EQ(Graphs(GetGraphsOfTemplates(GRAPHS_OF_ALL_TEMPLATES)),
              (ExpectedGraphs{pFirst, pSecond, pCurve}));
    EXPECT_EQ(Graphs(GetGraphsOfTemplates(GRAPHS_OF_FZ_CURVES)), ExpectedGraphs{pCurve});
    EXPECT_TRUE(Graphs(GetGraphsOfTemplates(GRAPHS_OF_IV_CURVES | GRAPHS_OF_MOVIES)).empty());
    EXPECT_EQ(Graphs(GetAllGraphs()), (ExpectedGraphs{pFirst, pSecond, pCurve}));
    EXPECT_EQ(Graphs(GetGraphsOfTemplate(m_pApp->m_pDocTemplateSTM)), (ExpectedGraphs{pFirst, pSecond}));
    EXPECT_EQ(FindGraphBySerial(pCurve->GetSerial()), pCurve);
    EXPECT_EQ(FindGraphBySerial(-12345), nullptr);
    EXPECT_TRUE(HasAtLeastCurves(1));
    EXPECT_FALSE(HasAtLeastCurves(2));
    EXPECT_NE(FindViewOfGraph(pSecond), nullptr);
    EXPECT_EQ(Graphs(GetOtherCurves(pFirst)), (ExpectedGraphs{pFirst, pCurve}));
}

TEST_F(GraphListsTest, SimilarImagesBySizeAndRelativeZInDateOrder)
{
    CImageSTM* pLarge = OpenImage(16, 30);
    CImageSTM* pSmall = OpenImage(8, 20, 0, 1, true);
    CImageSTM* pLate = OpenImage(16, 50);
    CImageSTM* pEarly = OpenImage(16, 10);
    CImageSTM* pSameTime = OpenImage(16, 10, 0, 2);
    // Sort mode 2 keeps the given image first and puts the rest oldest first, equal times in order.
    EXPECT_EQ(Graphs(GetSimilarImages(pLate, SORT_GRAPHS_BY_DATE_BUT_FIRST, false)),
              (ExpectedGraphs{pLate, pEarly, pSameTime, pSmall, pLarge}));
    EXPECT_EQ(Graphs(GetSimilarImages(pLate, SORT_GRAPHS_BY_DATE, true)),
              (ExpectedGraphs{pEarly, pSameTime, pLarge, pLate}));
    EXPECT_EQ(Graphs(GetSimilarImages(pLate, 0, true)), (ExpectedGraphs{pLate, pLarge, pEarly, pSameTime}));
    EXPECT_EQ(Graphs(GetAllImages(SORT_GRAPHS_BY_DATE)),
              (ExpectedGraphs{pEarly, pSameTime, pSmall, pLarge, pLate}));
    // Of the template only the images whose Z is relative as the given one's.
    EXPECT_EQ(Graphs(GetSimilarImagesOfTemplate(pSmall, 0, m_pApp->m_pDocTemplateSTM)),
              ExpectedGraphs{pSmall});
    CView* pView = FindViewOfGraph(pLarge);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(Graphs(GetSimilarImagesOfViewTemplate(pView, SORT_GRAPHS_BY_DATE_BUT_FIRST)),
              (ExpectedGraphs{pLarge, pEarly, pSameTime, pLate}));
    EXPECT_EQ(Graphs(GetSimilarImagesOfView(pView, 0, true)),
              (ExpectedGraphs{pLarge, pLate, pEarly, pSameTime}));
}

bool OfTheSameKind(const CGraph* pGiven, const CGraph* pCandidate)
{
    return pGiven->IsCurve() == pCandidate->IsCurve();
}

TEST_F(GraphListsTest, FilteredListsAndCurvesOfConvertibleUnits)
{
    CImageSTM* pImage = OpenImage(4, 1);
    CCurveFZ* pNanometres = OpenCurve<CCurveFZ>("nm", "V");
    CCurveFZ* pAngstroms = OpenCurve<CCurveFZ>("\xC5", "mV");
    CCurveIV* pVolts = OpenCurve<CCurveIV>("V", "nA");
    EXPECT_EQ(Graphs(FilterGraphs(&OfTheSameKind, pNanometres, true)),
              (ExpectedGraphs{pNanometres, pAngstroms, pVolts}));
    EXPECT_EQ(Graphs(FilterGraphs(&OfTheSameKind, pNanometres, false)),
              (ExpectedGraphs{pNanometres, pAngstroms, pVolts}));
    EXPECT_EQ(Graphs(FilterGraphs(&OfTheSameKind, pImage, false)), ExpectedGraphs{pImage});
    EXPECT_EQ(Graphs(GetCurvesWithSameUnits(pNanometres)), (ExpectedGraphs{pNanometres, pAngstroms}));
    EXPECT_EQ(Graphs(GetCurvesWithSameUnits(pVolts)), ExpectedGraphs{pVolts});
}

TEST_F(GraphListsTest, ImagesShareOneZScaleInTheFirstOnesUnit)
{
    CImageSTM* pNanometres = OpenImage(4, 1, 1, 3);
    CImageSTM* pAngstroms = OpenImage(4, 2, 0, 40);
    pAngstroms->SetZAmplitude(CMeasure(40, "\xC5"));
    CImageSTM* pFlat = OpenImage(1, 3, 2, 2);
    CArray<CGraph*> images;
    images.Add(pNanometres);
    images.Add(pAngstroms);
    ASSERT_TRUE(FitZScaleOfImages(images));
    // Common range 0..4 nm: 2 nm and 4 nm of amplitude.
    EXPECT_DOUBLE_EQ(pNanometres->GetZScaleFactor(), 0.5);
    EXPECT_DOUBLE_EQ(pNanometres->GetZScaleOffset(), -1.0);
    EXPECT_DOUBLE_EQ(pAngstroms->GetZScaleFactor(), 1.0);
    EXPECT_NEAR(pAngstroms->GetZScaleOffset(), 0.0, 1e-12);

    // A flat image keeps the factor 1.
    CArray<CGraph*> flat;
    flat.Add(pFlat);
    ASSERT_TRUE(FitZScaleOfImages(flat));
    EXPECT_DOUBLE_EQ(pFlat->GetZScaleFactor(), 1.0);

    // Units that do not convert change nothing.
    pFlat->SetZAmplitude(CMeasure(1, "V"));
    pFlat->SetZScaleFactor(7);
    images.Add(pFlat);
    EXPECT_FALSE(FitZScaleOfImages(images));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Z Unit must agree. Please, use \"Recalibrate\" first.");
    EXPECT_DOUBLE_EQ(pFlat->GetZScaleFactor(), 7);
}

TEST_F(GraphListsTest, RelativeImagesArePlacedAsTheSettingSays)
{
    CImageSTM* pSmall = OpenImage(4, 1, 0, 1, true);
    CImageSTM* pLarge = OpenImage(4, 2, 0, 4, true);
    CArray<CGraph*> images;
    images.Add(pSmall);
    images.Add(pLarge);
    struct Case
    {
        const char* placing;
        double offset;
    } const cases[] = {{"Minimum", 0.0}, {"Maximum", -3.0}, {"Center", -1.5}};
    for (const Case& c : cases)
    {
        GetIniFile()->SetString(CImageSTM::SECTION_REPRESENTATION_SETTINGS,
                                "Auto Z-Scale fitting for Z-Relative images", c.placing);
        ASSERT_TRUE(FitZScaleOfImages(images)) << c.placing;
        EXPECT_DOUBLE_EQ(pSmall->GetZScaleFactor(), 0.25) << c.placing;
        EXPECT_DOUBLE_EQ(pSmall->GetZScaleOffset(), c.offset) << c.placing;
        EXPECT_DOUBLE_EQ(pLarge->GetZScaleFactor(), 1.0) << c.placing;
        EXPECT_DOUBLE_EQ(pLarge->GetZScaleOffset(), 0.0) << c.placing;
    }
}

} // namespace
