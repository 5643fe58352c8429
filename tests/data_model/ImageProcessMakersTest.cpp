#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "common/ProcessLogTest.h"
#include "data/CurveProfile.h"
#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "foundation/ImageHeader.h"

namespace
{
// What the last maker call was given.
struct Call_t
{
    int count = 0;
    CImageSTM* pImage = nullptr;
    ImageProcessArguments_t arguments;
    bool bShowProgress = false;
    // The plane fit's bounds as the routine found them (first column, last column, first row, last row).
    int bounds[4] = {-1, -1, -1, -1};
};
Call_t s_call;
// Whether the fake makes a curve instead of an image, or nothing at all.
bool s_bMakeCurve = false;
bool s_bMakeNothing = false;

CGraph* FakeMaker(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool bShowProgress)
{
    ++s_call.count;
    s_call.pImage = pImage;
    s_call.arguments = arguments;
    s_call.bShowProgress = bShowProgress;
    if (arguments.pFirstColumns && arguments.pLastColumns && arguments.pFirstRows && arguments.pLastRows)
    {
        s_call.bounds[0] = *arguments.pFirstColumns;
        s_call.bounds[1] = *arguments.pLastColumns;
        s_call.bounds[2] = *arguments.pFirstRows;
        s_call.bounds[3] = *arguments.pLastRows;
    }
    if (s_bMakeNothing)
        return nullptr;
    if (s_bMakeCurve)
        return new CCurveProfile("nm", "nm", 0);
    return new CImageSTM(pImage);
}

// The fake's copy, sized as the redimension asks.
CGraph* FakeRedimension(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool)
{
    auto* pResult = new CImageSTM(pImage);
    pResult->SetSize(arguments.iFirst, arguments.iSecond);
    return pResult;
}

CString Processes(const CGraph& graph)
{
    const auto* pImage = dynamic_cast<const CZoltImage*>(&graph);
    return pImage ? pImage->GetHeader()->GetString("General Info", "Image processes")
                  : CString("not an image");
}

class ImageProcessMakersTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        ProcessLogTest::TearDown();
    }
    static void Reset()
    {
        for (int i = 0; i < IMAGE_PROCESS_COUNT; ++i)
            SetImageProcessMaker(static_cast<_eImageProcess>(i), nullptr);
        s_call = Call_t();
        s_bMakeCurve = false;
        s_bMakeNothing = false;
    }
    static void RegisterAll()
    {
        for (int i = 0; i < IMAGE_PROCESS_COUNT; ++i)
            SetImageProcessMaker(static_cast<_eImageProcess>(i), FakeMaker);
    }

    std::unique_ptr<CImageSTM> m_pImage = MakeTestImage(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
};
} // namespace

TEST_F(ImageProcessMakersTest, UnregisteredProcessesGiveNullWithALogLineAndRecordNothing)
{
    EXPECT_EQ(m_pImage->Rotate90(false), nullptr);
    EXPECT_TRUE(LogContains("The image process \"Rotate\" is not available"));
    EXPECT_EQ(m_pImage->ToCurve(false), nullptr);
    EXPECT_TRUE(LogContains("The image process \"Image to curve\" is not available"));
    EXPECT_EQ(m_pImage->RunAutoCorrelation(), nullptr);
    EXPECT_EQ(m_pImage->PlaneFlatten(nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(LogContains("The image process \"Plane fit\" is not available"));
    EXPECT_EQ(m_pImage->GetFFTModulusImage(CImageSTM::FFT_2D, nullptr, nullptr), nullptr);
    EXPECT_TRUE(LogContains("The image process \"Image redimension\" is not available"));
    EXPECT_EQ(Processes(*m_pImage), "");
    EXPECT_EQ(RunImageProcess(IMAGE_PROCESS_SMOOTH, nullptr, {}, false), nullptr);
}

TEST_F(ImageProcessMakersTest, EachTransformRunsItsProcessWithItsArgumentsAndRecordsItsName)
{
    RegisterAll();
    struct Case_t
    {
        const char* pszWhat;
        std::function<CGraph*(CImageSTM&)> run;
        _eImageProcess process;
        int iFirst;
        bool bShowProgress;
        const char* pszRecorded;
    } cases[] = {
        {"Rotate90", [](CImageSTM& i) { return i.Rotate90(true); }, IMAGE_PROCESS_ROTATE, 0, true,
         "rotate90"},
        {"Rotate180", [](CImageSTM& i) { return i.Rotate180(false); }, IMAGE_PROCESS_ROTATE, 1, false,
         "rotate180"},
        {"RotateMinus90", [](CImageSTM& i) { return i.RotateMinus90(true); }, IMAGE_PROCESS_ROTATE, 2, true,
         "rotate-90"},
        {"RotateQuarter +", [](CImageSTM& i) { return i.RotateQuarter(true, false); }, IMAGE_PROCESS_ROTATE,
         0, false, ""},
        {"RotateQuarter -", [](CImageSTM& i) { return i.RotateQuarter(false, false); }, IMAGE_PROCESS_ROTATE,
         2, false, ""},
        {"RotateByAngle", [](CImageSTM& i) { return i.RotateByAngle(30.0, false, false); },
         IMAGE_PROCESS_ROTATE, 3, false, "rotate"},
        {"MirrorHorizontal", [](CImageSTM& i) { return i.MirrorHorizontal(false); }, IMAGE_PROCESS_MIRROR, 1,
         false, "Horizontal mirror"},
        {"MirrorVertical", [](CImageSTM& i) { return i.MirrorVertical(false); }, IMAGE_PROCESS_MIRROR, 0,
         false, "Vertical mirror"},
        {"DerivateProcess", [](CImageSTM& i) { return i.DerivateProcess(false); }, IMAGE_PROCESS_DERIVATE, -1,
         false, "derivate"},
        {"Reverse", [](CImageSTM& i) { return i.Reverse(false); }, IMAGE_PROCESS_REVERSE, 0, false,
         "reverse"},
        {"RunFlattenSimple", [](CImageSTM& i) { return i.RunFlattenSimple(7); }, IMAGE_PROCESS_FLATTEN_SIMPLE,
         7, false, "flatten"},
        {"Equalize", [](CImageSTM& i) { return i.Equalize(false); }, IMAGE_PROCESS_EQUALIZE, 0, false,
         "equalize"},
        {"Cosine", [](CImageSTM& i) { return i.Cosine(false); }, IMAGE_PROCESS_FILTER_COSINE, 0, false,
         "cosine"},
        {"Redimension", [](CImageSTM& i) { return i.Redimension(5, 6, false); }, IMAGE_PROCESS_REDIMENSION, 5,
         false, ""},
        {"Smooth", [](CImageSTM& i) { return i.Smooth(false); }, IMAGE_PROCESS_SMOOTH, 0, false, ""},
    };
    for (const Case_t& test : cases)
    {
        s_call = Call_t();
        std::unique_ptr<CGraph> pOutput(test.run(*m_pImage));
        ASSERT_TRUE(pOutput) << test.pszWhat;
        EXPECT_EQ(s_call.count, 1) << test.pszWhat;
        EXPECT_EQ(s_call.pImage, m_pImage.get()) << test.pszWhat;
        EXPECT_EQ(s_call.arguments.iFirst, test.iFirst) << test.pszWhat;
        EXPECT_EQ(s_call.bShowProgress, test.bShowProgress) << test.pszWhat;
        EXPECT_EQ(Processes(*pOutput), test.pszRecorded) << test.pszWhat;
    }
    EXPECT_EQ(Processes(*m_pImage), "") << "the source is never changed";
}

TEST_F(ImageProcessMakersTest, ArgumentsReachTheProcessAndWrongOutputsAreDropped)
{
    RegisterAll();
    std::unique_ptr<CImageSTM> pRotated(m_pImage->RotateByAngle(12.5, false, true));
    EXPECT_EQ(s_call.arguments.lfAngle, 12.5);
    EXPECT_TRUE(s_call.arguments.bRotateProcess);
    std::unique_ptr<CImageSTM> pSized(m_pImage->Redimension(5, 6, false));
    EXPECT_EQ(s_call.arguments.iSecond, 6);
    std::unique_ptr<CImageSTM> pCorrelated(m_pImage->AutoCorrelation(true, false, true));
    EXPECT_TRUE(s_call.arguments.bDuplicateSize);
    EXPECT_FALSE(s_call.arguments.bZeroPadding);
    EXPECT_TRUE(s_call.arguments.bNormalize);
    CMx<double> kernel(3, 3);
    std::unique_ptr<CImageSTM> pConvolved(m_pImage->ConvolveMatrix(kernel));
    EXPECT_EQ(s_call.arguments.pMatrix, &kernel);
    CArray<CPoint> polygon;
    polygon.Add(CPoint(0, 0));
    std::unique_ptr<CImageSTM> pRegion(m_pImage->PolygonRegion(polygon));
    EXPECT_EQ(s_call.arguments.pPolygon, &polygon);

    // A curve from a process that should make an image is dropped; the curve processes keep theirs.
    s_bMakeCurve = true;
    EXPECT_EQ(m_pImage->Equalize(false), nullptr);
    EXPECT_TRUE(LogContains("The process \"Equalize\" made no image"));
    std::unique_ptr<CGraph> pCurve(m_pImage->ToCurve(false));
    ASSERT_TRUE(pCurve);
    EXPECT_TRUE(pCurve->IsCurve());
    std::unique_ptr<CGraph> pAverage(m_pImage->RadialAverage(false));
    EXPECT_TRUE(pAverage);

    s_bMakeCurve = false;
    s_bMakeNothing = true;
    EXPECT_EQ(m_pImage->Rotate90(false), nullptr);
}

TEST_F(ImageProcessMakersTest, PlaneFitsHandTheirRangesToThePlaneFitRoutine)
{
    RegisterAll();
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    std::unique_ptr<CImageSTM> pFlat(m_pImage->PlaneFlatten(&a, &b, &c));
    ASSERT_TRUE(pFlat);
    EXPECT_EQ(Processes(*pFlat), "plane");
    const ImageProcessArguments_t& args = s_call.arguments;
    EXPECT_EQ(args.firstColumn, 1);
    EXPECT_EQ(args.lastColumn, 3);
    EXPECT_EQ(args.firstRow, 1);
    EXPECT_EQ(args.lastRow, 3);
    // The bounds the routine updates are handed over with their first indices made 0-based.
    EXPECT_EQ(s_call.bounds[0], 0);
    EXPECT_EQ(s_call.bounds[1], 3);
    EXPECT_EQ(s_call.bounds[2], 0);
    EXPECT_EQ(s_call.bounds[3], 3);
    EXPECT_EQ(args.nRectangles, 0);
    EXPECT_EQ(args.iStep, 1);
    EXPECT_EQ(args.pCoefficients[0], &a);
    EXPECT_EQ(args.pCoefficients[1], &b);
    EXPECT_EQ(args.pCoefficients[2], &c);

    // A range one pixel wide is flattened line by line instead.
    CImageSTM::PlaneFitRange_t thin = {1, 3, 1, 1, 1, 3, 2, 2, 0, nullptr, nullptr, nullptr};
    std::unique_ptr<CImageSTM> pLines(m_pImage->FitPlaneInRange(thin));
    ASSERT_TRUE(pLines);
    EXPECT_EQ(Processes(*pLines), "flatten");

    int firstColumns[2] = {1, 2};
    int lastColumns[2] = {2, 3};
    int firstRows[2] = {1, 1};
    int lastRows[2] = {3, 3};
    std::unique_ptr<CImageSTM> pLocal(
        m_pImage->FitPlaneInRectangles(0, 2, 0, 2, firstColumns, lastColumns, firstRows, lastRows, 2));
    ASSERT_TRUE(pLocal);
    EXPECT_EQ(s_call.arguments.pFirstColumns, firstColumns);
    EXPECT_EQ(s_call.arguments.nRectangles, 2);
    EXPECT_EQ(s_call.arguments.iStep, 4);
    EXPECT_EQ(s_call.arguments.pCoefficients[0], nullptr);
}

TEST_F(ImageProcessMakersTest, TheModulusImageComesBackAtTheSourceSize)
{
    SetImageProcessMaker(IMAGE_PROCESS_REDIMENSION, FakeRedimension);
    auto pImage = MakeTestImageOf(3, 5, [](int r, int c) { return r + 2.0 * c; });
    int rows = 0;
    int columns = 0;
    std::unique_ptr<CImageSTM> pModulus(pImage->GetFFTModulusImage(CImageSTM::FFT_2D, &rows, &columns));
    ASSERT_TRUE(pModulus);
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(columns, 8);
    EXPECT_EQ(pModulus->GetRows(), 3);
    EXPECT_EQ(pModulus->GetColumns(), 5);
    EXPECT_TRUE(pModulus->IsFFTImage());
}
