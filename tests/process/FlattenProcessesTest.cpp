#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "data/Curve.h"
#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "foundation/CommonThread.h"
#include "process/FlattenPath.h"
#include "process/GraphProcessContext.h"
#include "process/GraphProcessFit2nd.h"
#include "process/GraphProcessFlattenPaths.h"
#include "process/GraphProcessFlattenPlus.h"
#include "process/GraphProcessFlattenRegions.h"
#include "process/GraphProcessFlattenSimple.h"
#include "process/ImageProcessRegistry.h"

namespace
{
using PixelFunction = std::function<double(int r, int c)>;

std::unique_ptr<CImageSTM> MakeImage(int rows, int columns, const PixelFunction& z)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = z(r, c);
    pImage->UpdateLimits();
    return pImage;
}

// A run of the process's body on this thread, with a thread object that is asked to stop when
// bStopped: what it reports and both outputs.
struct DirectRun_t
{
    int iResult = -1;
    bool bFinished = false;
    std::unique_ptr<CImageSTM> pOutput;
    std::unique_ptr<CImageSTM> pMask;
};

DirectRun_t RunDirect(CGraphProcess& process, CGraph* pInput, bool bStopped = false)
{
    CCommonThread thread("Flatten test");
    thread.m_bStopThread = bStopped ? TRUE : FALSE;
    CGraphProcessContext context(&thread, &process, pInput, nullptr);
    process.Process(&context);
    DirectRun_t run;
    run.iResult = context.GetResult();
    run.bFinished = context.IsFinished();
    if (run.bFinished)
    {
        CGraph* pSlots[2] = {nullptr, nullptr};
        for (int i = 0; i < 2; ++i)
            context.TakeOutput(&pSlots[i], i);
        run.pOutput.reset(static_cast<CImageSTM*>(pSlots[0]));
        run.pMask.reset(static_cast<CImageSTM*>(pSlots[1]));
    }
    return run;
}

double MaxAbsDifference(const CImageSTM& image, const PixelFunction& expected)
{
    double lfMax = 0.0;
    for (int r = 0; r < image.GetRows(); ++r)
        for (int c = 0; c < image.GetColumns(); ++c)
            lfMax = std::max(lfMax, std::fabs(image.m_mxData[r][c] - expected(r, c)));
    return lfMax;
}

CArray<CRect> Rectangles(std::initializer_list<CRect> rectangles)
{
    CArray<CRect> list;
    for (const CRect& rect : rectangles)
        list.Add(rect);
    return list;
}

TEST(FlattenProcessesTest, SimpleFlattenRemovesEachLinesFitOfTheChosenOrder)
{
    constexpr int ROWS = 6;
    constexpr int COLUMNS = 8;
    struct Case_t
    {
        const char* name;
        int iSubtract;
        int iDirection;
        PixelFunction input;
        PixelFunction expected;
    };
    const Case_t cases[] = {
        {"offset of rows", FLATTEN_SUBTRACT_OFFSET, FLATTEN_DIRECTION_ROWS,
         [](int r, int c) { return 10.0 * r + c; }, [](int, int c) { return c - (COLUMNS - 1) / 2.0; }},
        {"line of rows", FLATTEN_SUBTRACT_LINE, FLATTEN_DIRECTION_ROWS,
         [](int r, int c) { return 10.0 * r + 3.0 * c * (r + 1); }, [](int, int) { return 0.0; }},
        {"parabola of rows", FLATTEN_SUBTRACT_PARABOLA, FLATTEN_DIRECTION_ROWS,
         [](int r, int c) { return r + 0.5 * c * c - c; }, [](int, int) { return 0.0; }},
        {"offset of columns", FLATTEN_SUBTRACT_OFFSET, FLATTEN_DIRECTION_COLUMNS,
         [](int r, int c) { return 7.0 * c + r; }, [](int r, int) { return r - (ROWS - 1) / 2.0; }},
        {"line of columns", FLATTEN_SUBTRACT_LINE, FLATTEN_DIRECTION_COLUMNS,
         [](int r, int c) { return c * c + (c + 2.0) * r; }, [](int, int) { return 0.0; }},
        {"parabola of columns", FLATTEN_SUBTRACT_PARABOLA, FLATTEN_DIRECTION_COLUMNS,
         [](int r, int c) { return c + 2.0 * r * r; }, [](int, int) { return 0.0; }},
    };
    for (const Case_t& c : cases)
    {
        std::unique_ptr<CImageSTM> pInput = MakeImage(ROWS, COLUMNS, c.input);
        CGraphProcessFlattenSimple process(c.iSubtract, c.iDirection);
        DirectRun_t run = RunDirect(process, pInput.get());
        ASSERT_TRUE(run.bFinished) << c.name;
        EXPECT_EQ(run.iResult, GRAPH_PROCESS_RESULT_OK) << c.name;
        EXPECT_LT(MaxAbsDifference(*run.pOutput, c.expected), 1e-9) << c.name;
        // The mask of every flatten run: all used, 0..1, Z amplitude 1.
        EXPECT_EQ(MaxAbsDifference(*run.pMask, [](int, int) { return 1.0; }), 0.0) << c.name;
        EXPECT_EQ(run.pMask->GetMinimum(), 0.0) << c.name;
        EXPECT_EQ(run.pMask->GetMaximum(), 1.0) << c.name;
        EXPECT_DOUBLE_EQ(run.pMask->GetZAmplitude().GetValue(""), 1.0) << c.name;
        // The input is never changed.
        EXPECT_EQ(MaxAbsDifference(*pInput, c.input), 0.0) << c.name;
    }
}

TEST(FlattenProcessesTest, BadInputsGiveTheirCodesAndNoOutput)
{
    CGraphProcessFlattenSimple simple(FLATTEN_SUBTRACT_LINE, FLATTEN_DIRECTION_ROWS);
    CCurve curve("", "", 0);
    EXPECT_EQ(RunDirect(simple, nullptr).iResult, GRAPH_PROCESS_RESULT_NO_INPUT);
    EXPECT_EQ(RunDirect(simple, &curve).iResult, GRAPH_PROCESS_RESULT_WRONG_KIND);
    CGraphProcessFit2nd fit;
    EXPECT_EQ(RunDirect(fit, nullptr).iResult, GRAPH_PROCESS_RESULT_NO_INPUT);
    EXPECT_EQ(RunDirect(fit, &curve).iResult, GRAPH_PROCESS_RESULT_WRONG_KIND);
    // An image without points has no line to fit and ends at once.
    CImageSTM empty;
    for (int iDirection : {FLATTEN_DIRECTION_ROWS, FLATTEN_DIRECTION_COLUMNS})
    {
        CGraphProcessFlattenSimple flatten(FLATTEN_SUBTRACT_PARABOLA, iDirection);
        EXPECT_TRUE(RunDirect(flatten, &empty).bFinished);
    }
    // Six samples at least determine the surface.
    std::unique_ptr<CImageSTM> pTiny = MakeImage(2, 2, [](int r, int c) { return r + c; });
    const DirectRun_t tiny = RunDirect(fit, pTiny.get());
    EXPECT_EQ(tiny.iResult, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    EXPECT_FALSE(tiny.bFinished);
}

TEST(FlattenProcessesTest, RegionsAreLeftOutOfTheirLinesFitsAndWholeLinesFallBackToAllPoints)
{
    // A tilted plane with a raised block: fitted without the block, the plane goes and the block
    // stands out at its height.
    const CRect block(2, 1, 5, 3);
    std::unique_ptr<CImageSTM> pInput = MakeImage(
        5, 8, [&](int r, int c) { return 2.0 * c + r + (block.PtInRect(CPoint(c, r)) ? 10.0 : 0.0); });
    CGraphProcessFlattenRegions regions(FLATTEN_SUBTRACT_LINE, FLATTEN_DIRECTION_ROWS,
                                        Rectangles({block, CRect(0, 4, 8, 5)}));
    DirectRun_t run = RunDirect(regions, pInput.get());
    ASSERT_TRUE(run.bFinished);
    EXPECT_LT(MaxAbsDifference(*run.pOutput,
                               [&](int r, int c) { return block.PtInRect(CPoint(c, r)) ? 10.0 : 0.0; }),
              1e-9);
    // Row 4 lies wholly inside the second rectangle: it is fitted on all its points, which the
    // mask then shows as used.
    EXPECT_EQ(
        MaxAbsDifference(*run.pMask, [&](int r, int c) { return block.PtInRect(CPoint(c, r)) ? 0.0 : 1.0; }),
        0.0);
}

TEST(FlattenProcessesTest, FewUsedPointsLowerTheFitsOrder)
{
    // Row 0 keeps columns 0 and 5 (two points), row 1 keeps column 3 only.
    std::unique_ptr<CImageSTM> pInput = MakeImage(2, 6, [](int r, int c) { return c * c + 4.0 * r; });
    CGraphProcessFlattenRegions regions(
        FLATTEN_SUBTRACT_PARABOLA, FLATTEN_DIRECTION_ROWS,
        Rectangles({CRect(1, 0, 5, 1), CRect(0, 1, 3, 2), CRect(4, 1, 6, 2)}));
    DirectRun_t run = RunDirect(regions, pInput.get());
    ASSERT_TRUE(run.bFinished);
    // Row 0: the line through (0, 0) and (5, 25); row 1: the offset 9 + 4.
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_NEAR(run.pOutput->m_mxData[0][c], c * c - 5.0 * c, 1e-9) << c;
        EXPECT_NEAR(run.pOutput->m_mxData[1][c], c * c - 9.0, 1e-9) << c;
    }
}

TEST(FlattenProcessesTest, OnlyAMaskValueOfExactlyOneCountsAsUsed)
{
    std::unique_ptr<CImageSTM> pInput = MakeImage(1, 4, [](int, int c) { return c == 3 ? 100.0 : 1.0; });
    std::unique_ptr<CImageSTM> pMask = MakeImage(1, 4, [](int, int c) { return c == 3 ? 0.999999 : 1.0; });
    CImageSTM output(*pInput);
    const CGraphProcessFlattenSimple process(FLATTEN_SUBTRACT_OFFSET, FLATTEN_DIRECTION_ROWS);
    EXPECT_EQ(process.SubtractLineFits(FLATTEN_SUBTRACT_OFFSET, pInput.get(), &output, pMask.get()),
              GRAPH_PROCESS_RESULT_OK);
    EXPECT_EQ(output.m_mxData[0][0], 0.0);
    EXPECT_EQ(output.m_mxData[0][3], 99.0);
    EXPECT_EQ(process.SubtractLineFits(FLATTEN_SUBTRACT_OFFSET, nullptr, &output, pMask.get()),
              GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
}

TEST(FlattenProcessesTest, FlattenPlusFindsTheSubstrateBelowTheIslands)
{
    // 40 of 100 pixels are islands 5 above a tilted substrate, the first 4 columns of each row.
    const auto isIsland = [](int, int c) { return c < 4; };
    std::unique_ptr<CImageSTM> pInput =
        MakeImage(10, 10, [&](int r, int c) { return 0.3 * c + 0.1 * r + (isIsland(r, c) ? 5.0 : 0.0); });
    CGraphProcessFlattenPlus plus(FLATTEN_SUBTRACT_OFFSET, 0.6, CArray<CRect>());
    EXPECT_EQ(plus.GetNumberOfOutputs(), 2);
    DirectRun_t run = RunDirect(plus, pInput.get());
    ASSERT_TRUE(run.bFinished);
    ASSERT_NE(run.pMask, nullptr) << "the mask is the second output";
    EXPECT_EQ(MaxAbsDifference(*run.pMask, [&](int r, int c) { return isIsland(r, c) ? 0.0 : 1.0; }), 0.0);
    // Each row less the mean of its substrate, 0.3 x 6.5 + 0.1 r.
    EXPECT_LT(MaxAbsDifference(*run.pOutput,
                               [&](int r, int c) { return 0.3 * (c - 6.5) + (isIsland(r, c) ? 5.0 : 0.0); }),
              1e-9);
}

TEST(FlattenProcessesTest, FlattenPlusLimitsAndReference)
{
    std::unique_ptr<CImageSTM> pInput = MakeImage(4, 4, [](int r, int c) { return r * 4.0 + c; });
    const CArray<CRect> corner = Rectangles({CRect(0, 0, 2, 2)});
    struct Case_t
    {
        const char* name;
        double lfFraction;
        double lfExpectedUsed;
    };
    // Fraction 1: only the rectangle's 4 points go; with the rectangle already excluding more
    // than the target (1 - 0.9) x 16 = 2 points, no round runs; a half leaves 8.
    for (const Case_t& c : {Case_t{"fraction 1", 1.0, 12.0}, Case_t{"rectangle above target", 0.9, 12.0},
                            Case_t{"half", 0.5, 8.0}})
    {
        CGraphProcessFlattenPlus plus(FLATTEN_SUBTRACT_OFFSET, c.lfFraction, corner);
        DirectRun_t run = RunDirect(plus, pInput.get());
        ASSERT_TRUE(run.bFinished) << c.name;
        double lfUsed = 0.0;
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                lfUsed += run.pMask->m_mxData[r][col];
        EXPECT_EQ(lfUsed, c.lfExpectedUsed) << c.name;
    }

    // The reference's mid value (0 + 10) / 2 = 5 keeps its pixels; below it they go.
    const auto isLow = [](int r, int c) { return r == 0 && c < 2; };
    std::unique_ptr<CImageSTM> pReference =
        MakeImage(4, 4, [&](int r, int c) { return isLow(r, c) ? 0.0 : (c == 3 ? 5.0 : 10.0); });
    CGraphProcessFlattenPlus withReference(FLATTEN_SUBTRACT_OFFSET, pReference.get(), CArray<CRect>());
    pReference.reset();
    DirectRun_t run = RunDirect(withReference, pInput.get());
    ASSERT_TRUE(run.bFinished);
    EXPECT_EQ(MaxAbsDifference(*run.pMask, [&](int r, int c) { return isLow(r, c) ? 0.0 : 1.0; }), 0.0)
        << "the process keeps its own copy of the reference";

    std::unique_ptr<CImageSTM> pOtherSize = MakeImage(4, 5, [](int, int) { return 0.0; });
    CGraphProcessFlattenPlus otherSize(FLATTEN_SUBTRACT_OFFSET, pOtherSize.get(), CArray<CRect>());
    EXPECT_EQ(RunDirect(otherSize, pInput.get()).iResult, GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);

    // A stop asked during the detection: 4, not finished.
    CGraphProcessFlattenPlus stopped(FLATTEN_SUBTRACT_OFFSET, 0.5, CArray<CRect>());
    const DirectRun_t stop = RunDirect(stopped, pInput.get(), true);
    EXPECT_EQ(stop.iResult, GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_FALSE(stop.bFinished);
}

CFlattenPath MakePath(std::initializer_list<CPoint> points, int width = 1)
{
    CFlattenPath path;
    for (const CPoint& point : points)
        path.AddPoint(point);
    path.SetWidth(width);
    return path;
}

TEST(FlattenProcessesTest, APathCrossesTheLinesBetweenItsPoints)
{
    // A 10 x 10 image drawn on 100 x 100, mirrored: pixel (column c, row r) shows at
    // (10 (9 - c), 10 (9 - r)), and a point (x, y) falls on (round((99 - x) / 10), round((99 - y) / 10)).
    const CRect drawing(0, 0, 100, 100);
    CPoint crossing;
    // Row 4 starts at (90, 50); a vertical stroke at x 45 lies on column 5.
    const CFlattenPath vertical = MakePath({CPoint(45, 5), CPoint(45, 95)});
    ASSERT_TRUE(vertical.CrossLine(FLATTEN_DIRECTION_ROWS, drawing, 90, 50, 4, 10, 10, &crossing));
    EXPECT_EQ(crossing, CPoint(5, 4));
    EXPECT_FALSE(vertical.CrossLine(FLATTEN_DIRECTION_ROWS, drawing, 90, 0, 9, 10, 10, &crossing))
        << "above the first point";
    EXPECT_FALSE(MakePath({CPoint(45, 5), CPoint(45, 45)})
                     .CrossLine(FLATTEN_DIRECTION_ROWS, drawing, 90, 50, 4, 10, 10, &crossing))
        << "past the last point";
    EXPECT_FALSE(
        MakePath({CPoint(45, 5)}).CrossLine(FLATTEN_DIRECTION_ROWS, drawing, 90, 50, 4, 10, 10, &crossing))
        << "one point crosses nothing";
    // Row 3 (y 60) between two points that both fall on row 4: the end nearer y 60 is marked.
    const CFlattenPath flat = MakePath({CPoint(85, 56), CPoint(15, 60), CPoint(50, 90)});
    ASSERT_TRUE(flat.CrossLine(FLATTEN_DIRECTION_ROWS, drawing, 90, 60, 3, 10, 10, &crossing));
    EXPECT_EQ(crossing, CPoint(8, 3));
    // Column 3 starts at (60, 90); a horizontal stroke at y 25 lies on row 7.
    const CFlattenPath horizontal = MakePath({CPoint(5, 25), CPoint(95, 25)});
    ASSERT_TRUE(horizontal.CrossLine(FLATTEN_DIRECTION_COLUMNS, drawing, 60, 90, 3, 10, 10, &crossing));
    EXPECT_EQ(crossing, CPoint(3, 7));

    EXPECT_EQ(vertical.GetPoint(2), CPoint(0, 0));
    CFlattenPath copy = vertical;
    copy.SetPoint(5, CPoint(1, 1));
    EXPECT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.ElementAt(1), CPoint(45, 95));
}

TEST(FlattenProcessesTest, FlattenUsingPathsFitsTheBandsOnly)
{
    // A slope in every row with a bump left and right of column 5: fitted on the three columns
    // around the path (width 3), the bump stays.
    std::unique_ptr<CImageSTM> pInput =
        MakeImage(10, 10, [](int r, int c) { return 2.0 * r + ((c < 4 || c > 6) ? 7.0 : 0.0); });
    CArray<CFlattenPath> paths;
    paths.Add(MakePath({CPoint(45, 0), CPoint(45, 99)}, 3));
    CGraphProcessFlattenPaths process(FLATTEN_SUBTRACT_OFFSET, FLATTEN_DIRECTION_ROWS, 0, 0, 100, 100, paths);
    DirectRun_t run = RunDirect(process, pInput.get());
    ASSERT_TRUE(run.bFinished);
    // The stroke covers every row of the image.
    EXPECT_EQ(MaxAbsDifference(*run.pMask, [](int, int c) { return c >= 4 && c <= 6 ? 1.0 : 0.0; }), 0.0);
    EXPECT_LT(MaxAbsDifference(*run.pOutput, [](int, int c) { return (c < 4 || c > 6) ? 7.0 : 0.0; }), 1e-9);

    // Without any path every line is fitted on all its points.
    CGraphProcessFlattenPaths none(FLATTEN_SUBTRACT_OFFSET, FLATTEN_DIRECTION_ROWS, 0, 0, 100, 100,
                                   CArray<CFlattenPath>());
    DirectRun_t all = RunDirect(none, pInput.get());
    ASSERT_TRUE(all.bFinished);
    EXPECT_EQ(MaxAbsDifference(*all.pMask, [](int, int) { return 1.0; }), 0.0);
}

TEST(FlattenProcessesTest, Fit2ndRemovesASecondOrderSurface)
{
    const PixelFunction surface = [](int r, int c)
    { return 3.0 + 0.5 * r - 0.25 * c + 0.02 * r * c + 0.1 * r * r - 0.05 * c * c; };
    std::unique_ptr<CImageSTM> pInput = MakeImage(10, 10, surface);
    int rowStep = 0;
    int columnStep = 0;
    CArray<CImageRegion> whole;
    whole.Add(CImageRegion{0, 10, 0, 10});
    CGraphProcessFit2nd::GetSampleSteps(whole, 10, 10, &rowStep, &columnStep);
    EXPECT_EQ(rowStep, 1) << "every pixel of a 10 x 10 image is a sample";
    EXPECT_EQ(columnStep, 1);

    CGraphProcessFit2nd fit;
    DirectRun_t run = RunDirect(fit, pInput.get());
    ASSERT_TRUE(run.bFinished);
    EXPECT_LT(MaxAbsDifference(*run.pOutput, [](int, int) { return 0.0; }), 1e-3);
    EXPECT_EQ(run.pMask, nullptr) << "one output";

    // A region in the lower half fitted only there: the bump above it is left over.
    std::unique_ptr<CImageSTM> pBumped =
        MakeImage(10, 10, [&](int r, int c) { return surface(r, c) + (r >= 6 ? 4.0 : 0.0); });
    CArray<CImageRegion> lower;
    lower.Add(CImageRegion{0, 6, 0, 10});
    CGraphProcessFit2nd fitLower(lower);
    DirectRun_t bumped = RunDirect(fitLower, pBumped.get());
    ASSERT_TRUE(bumped.bFinished);
    EXPECT_LT(MaxAbsDifference(*bumped.pOutput, [](int r, int) { return r >= 6 ? 4.0 : 0.0; }), 1e-2);
}

TEST(FlattenProcessesTest, Fit2ndWidensItsStepsUntilTheSamplesFit)
{
    struct Case_t
    {
        int rows;
        int columns;
        int nRegions;
        int iRowStep;
        int iColumnStep;
    };
    // 2048: a sixteenth, 128. Twenty whole-image regions of 100 x 100 would give 200000 samples.
    for (const Case_t& c :
         {Case_t{2048, 2048, 1, 128, 128}, Case_t{100, 100, 20, 6, 6}, Case_t{5, 300, 1, 1, 18}})
    {
        CArray<CImageRegion> regions;
        for (int i = 0; i < c.nRegions; ++i)
            regions.Add(CImageRegion{0, c.rows, 0, c.columns});
        int rowStep = 0;
        int columnStep = 0;
        CGraphProcessFit2nd::GetSampleSteps(regions, c.rows, c.columns, &rowStep, &columnStep);
        EXPECT_EQ(rowStep, c.iRowStep) << c.rows << " x " << c.columns;
        EXPECT_EQ(columnStep, c.iColumnStep) << c.rows << " x " << c.columns;
    }
    // Regions beyond the image are read within it.
    CArray<CImageRegion> outside;
    outside.Add(CImageRegion{-5, 50, -5, 50});
    std::unique_ptr<CImageSTM> pInput = MakeImage(10, 10, [](int r, int c) { return r * c; });
    CGraphProcessFit2nd fit(outside);
    EXPECT_TRUE(RunDirect(fit, pInput.get()).bFinished);
}

TEST(FlattenProcessesTest, TheImagesSimpleFlattenRunsThroughTheRegisteredProcess)
{
    RegisterImageProcesses();
    std::unique_ptr<CImageSTM> pInput = MakeImage(4, 5, [](int r, int c) { return 3.0 * r + c; });
    std::unique_ptr<CImageSTM> pOutput(pInput->RunFlattenSimple(FLATTEN_SUBTRACT_OFFSET));
    UnregisterImageProcesses();
    ASSERT_NE(pOutput, nullptr);
    EXPECT_LT(MaxAbsDifference(*pOutput, [](int, int c) { return c - 2.0; }), 1e-9);
}
} // namespace
