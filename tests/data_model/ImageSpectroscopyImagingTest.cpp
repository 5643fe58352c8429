#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/SpectroscopyDataSets.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveLineOperations.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"

namespace
{
// The curve of one pixel as the data images hold it, and its ramp.
std::vector<double> CurveAt(const CImageSpectroscopyImaging& dataSet, int c, int r, bool bData)
{
    std::vector<double> y;
    for (int k = 0; k < dataSet.GetNumberOfPointsPerRamp(); ++k)
        y.push_back(dataSet.GetDataValue(c, r, k, bData));
    return y;
}

std::vector<double> Ramp(const CImageSpectroscopyImaging& dataSet)
{
    std::vector<double> x;
    for (int k = 0; k < dataSet.GetNumberOfPointsPerRamp(); ++k)
        x.push_back(dataSet.GetRampValue(k).GetValue(""));
    return x;
}

// 24 points (x, y, z, value): x fastest over 2 values, then y over 3, then z over 4.
std::vector<double> RasterPoints()
{
    std::vector<double> points;
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x)
                points.insert(points.end(), {0.5 * x, 2.0 * y, 0.1 + 0.25 * z, 100.0 * z + 10.0 * y + x});
    return points;
}

// The colour index the bitmap gives a pixel of image i (bitmap rows bottom-up, columns mirrored).
int ColourOf(const CImageSpectroscopyImaging& dataSet, int iImage, int c, int r)
{
    int W = 0;
    int H = 0;
    dataSet.GetBitmapSize(&W, &H);
    const BYTE* pPixel = dataSet.GetBitmapBits(iImage) + (static_cast<std::size_t>(r) * W + (W - 1 - c)) * 3;
    return pPixel[2];
}
} // namespace

TEST(ImageSpectroscopyImagingTest, HeaderAccessorsUseTheirKeysAndTypes)
{
    CImageSpectroscopyImaging dataSet;
    dataSet.SetRampValue(5, CMeasure(1, "V"));
    dataSet.SetRampValue(1234, CMeasure(2, "V"));
    EXPECT_TRUE(dataSet.GetHeader()->HasKey("Spectroscopy images ramp value list", "Image 005"));
    EXPECT_TRUE(dataSet.GetHeader()->HasKey("Spectroscopy images ramp value list", "Image 1234"));
    dataSet.GetHeader()->SetNumber("Control", "Angle", 12.9);
    EXPECT_EQ(dataSet.GetAngle(), 12);
    EXPECT_DOUBLE_EQ(dataSet.GetDSPInputVoltageRange(), 6.0);
    dataSet.GetHeader()->SetString("Miscellaneous", "DSP Input voltage range", "0");
    EXPECT_DOUBLE_EQ(dataSet.GetDSPInputVoltageRange(), 0.0);
    dataSet.SetImageMaxMin(3, 1.23456789, -4);
    EXPECT_EQ(dataSet.GetHeader()->GetString("maxmins list", "Image 003 maximum spectroscopy data"),
              "1.23457");
    EXPECT_DOUBLE_EQ(dataSet.GetImageMinimum(3), -4);
    dataSet.SetSpectroscopyAmplitude(CMeasure(2, "nA"));
    EXPECT_DOUBLE_EQ(dataSet.GetSpectroscopyAmplitudeInUnit("pA"), 2000);
    EXPECT_DOUBLE_EQ(dataSet.GetSpectroscopyAmplitudeInUnit("V"), 2) << "units that do not convert";
}

TEST(ImageSpectroscopyImagingTest, ShapeAndTheFourThousandPointLimit)
{
    CImageSpectroscopyImaging dataSet;
    EXPECT_EQ(dataSet.GetNumberOfRows(), 0);
    dataSet.SetSize(0, 0);
    EXPECT_EQ(dataSet.GetTopography(), nullptr);
    EXPECT_EQ(dataSet.GetHeader()->GetNumber("General Info", "Number of rows"), 0);

    EXPECT_FALSE(dataSet.SetNumberOfPointsPerRamp(4097));
    EXPECT_EQ(dataSet.GetNumberOfPointsPerRamp(), 0);
    EXPECT_TRUE(dataSet.SetNumberOfPointsPerRamp(1));
    EXPECT_EQ(dataSet.GetShownImage(0), 1);
    EXPECT_EQ(dataSet.GetShownImage(1), 1);
    EXPECT_EQ(dataSet.GetShownImage(2), 1);
    EXPECT_DOUBLE_EQ(dataSet.GetThumbnailStep(), 1.0);

    auto pMap = MakeDataSet(
        2, 3, 4, [](int c, int r, int k) { return c + 10 * r + 100 * k; }, [](int k) { return 0.5 * k; });
    pMap->Reshape(2, 3, 4);
    EXPECT_DOUBLE_EQ(pMap->GetDataValue(2, 1, 3, true), 312) << "the current shape keeps the values";
    EXPECT_DOUBLE_EQ(pMap->GetRampRange().GetValue("V"), 1.5);
    int c = -3;
    int r = 9;
    pMap->ClampPixel(&c, &r);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(r, 1);
    EXPECT_DOUBLE_EQ(MakeDataSet(
                         1, 1, 100, [](int, int, int) { return 0.0; }, [](int k) { return k; })
                         ->GetThumbnailStep(),
                     99.0 / 43.0);
}

TEST(ImageSpectroscopyImagingTest, ACopyHasTheDataButNoDisplayOrLayout)
{
    auto pMap = MakeDataSet(
        2, 2, 3, [](int c, int r, int k) { return c + 2 * r + 4 * k; }, [](int k) { return k; });
    pMap->SetExpandedLayout(true);
    pMap->SetCitsOrCitm(true);
    pMap->SetTitle("map");
    CImageSpectroscopyImaging copy(pMap.get());
    EXPECT_EQ(copy.GetTitle(), "map");
    EXPECT_FALSE(copy.IsExpandedLayout());
    EXPECT_FALSE(copy.IsCitsOrCitm());
    EXPECT_EQ(CurveAt(copy, 1, 1, true), CurveAt(*pMap, 1, 1, true));
    EXPECT_EQ(copy.GetTopography()->m_mxData[1][1], 11);
}

TEST(ImageSpectroscopyImagingTest, MosaicCellsKeepTheMapsAspect)
{
    auto pMap = MakeDataSet(
        100, 50, 2, [](int, int, int) { return 0.0; }, [](int k) { return k; });
    pMap->ComputeLayout(0, 0, 799, 599);
    EXPECT_EQ(pMap->GetCellHeight(1), 80);
    EXPECT_EQ(pMap->GetCellWidth(1), 40);
    EXPECT_EQ(pMap->GetCellWidth(0), 80) << "the topography's cell is twice as large";
    // Cell 1 sits in the bottom row of the grid, cell 44 in the top one.
    EXPECT_EQ(pMap->GetCellTop(1), 600 - 100);
    EXPECT_EQ(pMap->GetCellTop(44), 0);
    EXPECT_EQ(pMap->GetCellLeft(0), (pMap->GetCellLeft(4) + pMap->GetCellLeft(5) + 80) / 2 - 80);

    pMap->SetExpandedLayout(true);
    pMap->ComputeLayout(0, 0, 799, 599);
    EXPECT_EQ(pMap->GetCellLeft(1), pMap->GetCellLeft(3));
    EXPECT_LT(pMap->GetCellTop(2), pMap->GetCellTop(0));
}

TEST(ImageSpectroscopyImagingTest, PointListsBuildTheirRasterOrAreRefused)
{
    std::vector<double> points = RasterPoints();
    CImageSpectroscopyImaging dataSet;
    ASSERT_TRUE(dataSet.BuildFromPoints(points.data(), 24, "nm", "nm", "V", "nA", true, false, false, true));
    EXPECT_EQ(dataSet.GetNumberOfRows(), 3);
    EXPECT_EQ(dataSet.GetNumberOfColumns(), 2);
    EXPECT_EQ(dataSet.GetNumberOfPointsPerRamp(), 4);
    EXPECT_EQ(Ramp(dataSet), (std::vector<double>{0.1, 0.35, 0.6, 0.85}));
    EXPECT_DOUBLE_EQ(dataSet.GetDataValue(1, 2, 3, true), 321);
    EXPECT_DOUBLE_EQ(dataSet.GetXAmplitude().GetValue("nm"), 0.5);
    EXPECT_DOUBLE_EQ(dataSet.GetYAmplitude().GetValue("nm"), 4.0);
    EXPECT_DOUBLE_EQ(dataSet.GetSpectroscopyAmplitude().GetValue("nA"), 321);

    struct Case_t
    {
        const char* label;
        void (*damage)(std::vector<double>&);
    };
    const Case_t cases[] = {
        {"an x step of the last layer 1 % larger", [](std::vector<double>& p) { p[4 * 19] *= 1.01; }},
        {"x decreasing",
         [](std::vector<double>& p)
         {
             for (std::size_t i = 0; i < p.size(); i += 4)
                 p[i] = -p[i];
         }},
        {"z never changing",
         [](std::vector<double>& p)
         {
             for (std::size_t i = 2; i < p.size(); i += 4)
                 p[i] = 0.1;
         }},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<double> damaged = RasterPoints();
        c.damage(damaged);
        CImageSpectroscopyImaging refused;
        refused.SetTitle("untouched");
        EXPECT_FALSE(
            refused.BuildFromPoints(damaged.data(), 24, "nm", "nm", "V", "nA", true, false, false, true));
        EXPECT_EQ(refused.GetNumberOfPointsPerRamp(), 0);
        EXPECT_EQ(refused.GetTopography(), nullptr);
    }
}

TEST(ImageSpectroscopyImagingTest, DisplayImagesAreTheLineOperationsOnTheSameCurves)
{
    auto pMap = MakeDataSet(
        2, 3, 40, [](int c, int r, int k) { return (k - 17.5) * (k - 17.5) * (c + 1) + r; },
        [](int k) { return 0.05 * (k - 20); });
    const std::vector<double> x = Ramp(*pMap);
    for (const int iMode : {CImageSpectroscopyImaging::SCALE_DERIVATIVE,
                            CImageSpectroscopyImaging::SCALE_NORMALIZED_DERIVATIVE})
    {
        SCOPED_TRACE(iMode);
        pMap->SetScaleMode(iMode);
        pMap->CalculateDisplayImages();
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
            {
                std::vector<double> y = CurveAt(*pMap, c, r, true);
                if (iMode == CImageSpectroscopyImaging::SCALE_DERIVATIVE)
                    ASSERT_EQ(DerivativeByLocalSlope(x.data(), y.data(), 40, -1), 0);
                else
                {
                    SubtractValueAtZeroCrossing(x.data(), y.data(), 40);
                    ASSERT_EQ(NormalizedDerivative(x.data(), y.data(), 40, -1), 0);
                }
                EXPECT_EQ(CurveAt(*pMap, c, r, false), y) << c << ", " << r;
            }
    }
    pMap->SetScaleMode(CImageSpectroscopyImaging::SCALE_NONE);
    pMap->CalculateDisplayImages();
    EXPECT_EQ(CurveAt(*pMap, 2, 1, false), CurveAt(*pMap, 2, 1, true));
}

TEST(ImageSpectroscopyImagingTest, OffsetsAndReversalsChangeTheData)
{
    // Ramps from -1 to 1: the value at 0 is the offset; force volume takes the lower end instead.
    auto pMap = MakeDataSet(
        1, 2, 5, [](int c, int, int k) { return 3.0 + c + 2.0 * k; }, [](int k) { return -1.0 + 0.5 * k; });
    const std::vector<double> before = CurveAt(*pMap, 1, 0, true);
    pMap->ReverseCurves();
    EXPECT_EQ(CurveAt(*pMap, 1, 0, false), CurveAt(*pMap, 1, 0, true));
    pMap->ReverseCurves();
    EXPECT_EQ(CurveAt(*pMap, 1, 0, true), before);

    pMap->SubtractCurveOffset();
    EXPECT_EQ(CurveAt(*pMap, 1, 0, true), (std::vector<double>{-4, -2, 0, 2, 4}));
    EXPECT_EQ(CurveAt(*pMap, 1, 0, false), CurveAt(*pMap, 1, 0, true));

    auto pForce = MakeDataSet(
        1, 1, 3, [](int, int, int k) { return 5.0 + k; }, [](int k) { return 2.0 - k; }, "nm", "V");
    pForce->SetScanningMode("Force Volume");
    pForce->SubtractCurveOffset();
    EXPECT_EQ(CurveAt(*pForce, 0, 0, true), (std::vector<double>{-2, -1, 0}))
        << "the last point has the lower x";

    auto pAbove = MakeDataSet(
        1, 1, 3, [](int, int, int k) { return 5.0 + k; }, [](int k) { return 1.0 + k; });
    pAbove->SubtractCurveOffset();
    EXPECT_EQ(CurveAt(*pAbove, 0, 0, true), (std::vector<double>{5, 6, 7})) << "no zero crossing, no offset";
}

TEST(ImageSpectroscopyImagingTest, NormalizingSpansThePaletteByRangeOrBySigma)
{
    // A 4 x 4 map (no padding of its bitmaps) whose ramp image 0 rises with the column.
    auto pMap = MakeDataSet(
        4, 4, 1, [](int c, int r, int) { return c == 3 && r == 3 ? 100.0 : c; }, [](int k) { return k; });
    pMap->NormalizeImages();
    EXPECT_EQ(ColourOf(*pMap, 1, 3, 3), 255) << "the maximum";
    EXPECT_EQ(ColourOf(*pMap, 1, 0, 0), 0) << "the minimum";
    EXPECT_EQ(ColourOf(*pMap, 0, 3, 3), 255) << "the topography's maximum";

    pMap->SetDisplayMode(CImageSpectroscopyImaging::DISPLAY_GAUSSIAN);
    pMap->NormalizeImages();
    EXPECT_EQ(ColourOf(*pMap, 1, 3, 3), 255) << "more than sigma above the mean";
    EXPECT_LT(ColourOf(*pMap, 1, 0, 0), 128);

    // A flat image has no range and no sigma: the first colour.
    auto pFlat = MakeDataSet(
        4, 4, 1, [](int, int, int) { return 7.0; }, [](int k) { return k; });
    for (const int iMode :
         {CImageSpectroscopyImaging::DISPLAY_MAX_MIN, CImageSpectroscopyImaging::DISPLAY_GAUSSIAN})
    {
        pFlat->SetDisplayMode(iMode);
        pFlat->NormalizeImages();
        EXPECT_EQ(ColourOf(*pFlat, 1, 2, 2), 0) << iMode;
    }
}

TEST(ImageSpectroscopyImagingTest, ExtractedImagesCarryTheirUnitsAndRange)
{
    auto pMap = MakeDataSet(
        3, 3, 2, [](int c, int r, int k) { return c + 3 * r + 10 * k; }, [](int k) { return k; });
    pMap->SetOutputPrimaryChannel("Channel 4");
    std::unique_ptr<CImageSTM> pImage(pMap->CreateDisplayImage(1));
    ASSERT_TRUE(pImage);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[2][1], 17);
    EXPECT_EQ(pImage->GetZUnit(), "nA");
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue("V"), 1) << "the bias of its ramp point";

    pMap->SetDisplayMode(CImageSpectroscopyImaging::DISPLAY_GAUSSIAN);
    std::unique_ptr<CImageSTM> pGaussian(pMap->CreateDisplayImage(0));
    EXPECT_EQ(pGaussian->GetZUnit(), "a.u.");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_GE(pGaussian->m_mxData[r][c], 0);
            EXPECT_LE(pGaussian->m_mxData[r][c], 255);
        }
    std::unique_ptr<CImageSTM> pTopography(pMap->CreateDisplayImage(-1));
    EXPECT_DOUBLE_EQ(pTopography->m_mxData[2][2], 22);
    EXPECT_DOUBLE_EQ(pTopography->GetXAmplitude().GetValue("nm"), 30);
}

TEST(ImageSpectroscopyImagingTest, ZoomingKeepsASubRegion)
{
    auto pMap = MakeDataSet(
        4, 5, 2, [](int c, int r, int k) { return c + 10 * r + 100 * k; }, [](int k) { return k; });
    pMap->SetTitle("map");
    CImageSpectroscopyImaging whole;
    ASSERT_TRUE(whole.CopyZoom(pMap.get(), 0, 4, 0, 3));
    EXPECT_EQ(whole.GetTitle(), "map :zoom");
    EXPECT_EQ(whole.GetNumberOfColumns(), 5);
    EXPECT_DOUBLE_EQ(whole.GetXAmplitude().GetValue("nm"), 50);

    CImageSpectroscopyImaging part;
    ASSERT_TRUE(part.CopyZoom(pMap.get(), 1, 2, 2, 3));
    EXPECT_EQ(part.GetNumberOfRows(), 2);
    EXPECT_DOUBLE_EQ(part.GetDataValue(0, 0, 1, true), 121);
    EXPECT_DOUBLE_EQ(part.GetTopography()->m_mxData[1][1], 32);
    EXPECT_DOUBLE_EQ(part.GetYAmplitude().GetValue("nm"), 20);
    ASSERT_NE(part.GetSecondImage(), nullptr);

    CImageSpectroscopyImaging outside;
    EXPECT_FALSE(outside.CopyZoom(pMap.get(), 2, 1, 0, 0));
    EXPECT_FALSE(outside.CopyZoom(pMap.get(), 0, 5, 0, 0));
}

TEST(ImageSpectroscopyImagingTest, StraightForceCurvesGiveTheirSlopeAsStiffness)
{
    // Deflection falling with the ramp at a slope that grows with the column and the row.
    auto pMap = MakeDataSet(
        2, 3, 20, [](int c, int r, int k) { return -(c + 1 + 10 * r) * 0.5 * k; },
        [](int k) { return 0.1 * k; }, "nm", "V");
    CImageSTM stiffness;
    CImageSTM adhesion;
    adhesion.SetSize(2, 3);
    adhesion.m_mxData[1][2] = -7;
    CCurveFZ curve("nm", "V", 0);
    curve.SetSize(1, 20, true);
    pMap->CalculateStiffnessAndAdhesion(&stiffness, &adhesion, &curve, 1, 0.0, 1.0, false);
    ASSERT_EQ(stiffness.GetColumns(), 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(stiffness.m_mxData[r][c], (c + 1 + 10 * r) * 5.0, 1e-9) << r << ", " << c;
    EXPECT_EQ(adhesion.m_mxData[1][2], -7) << "no adhesion asked for";

    // A dip of its own at each pixel, far from the curve's first point: the adhesion is its depth.
    auto pDips = MakeDataSet(
        2, 3, 20, [](int c, int r, int k) { return k == 10 ? -(1.0 + 3 * r + c) : 0.0; },
        [](int k) { return 0.1 * k; }, "nm", "V");
    pDips->CalculateStiffnessAndAdhesion(&stiffness, &adhesion, &curve, 0, 0.0, 1.0, true);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(adhesion.m_mxData[r][c], 1.0 + 3 * r + c) << r << ", " << c;
}

TEST(ImageSpectroscopyImagingTest, CurvesTakeTheClassOfTheirKindOfData)
{
    struct Case_t
    {
        const char* mode;
        const char* output;
        const char* acquisition;
        const char* head;
        bool (CGraph::*isClass)() const;
        const char* xUnit;
    };
    const Case_t cases[] = {
        {"CITS", "Channel 3", "Topography", "AFM", &CGraph::IsCurveIV, "V"},
        {"Force Volume", "", "", "", &CGraph::IsCurveFZ, "nm"},
        {"CITM", "", "", "", &CGraph::IsCurveIZ, "nm"},
        {"Custom", "Channel 4", "Topography", "", &CGraph::IsCurveZV, "V"},
        {"Custom", "Channel 4", "Current", "", &CGraph::IsCurveIV, "V"},
        {"Custom", "Channel 3", "", "STM", &CGraph::IsCurveIZ, "nm"},
        {"Custom", "Channel 3", "", "AFM", &CGraph::IsCurveFZ, "nm"},
        {"Custom", "Channel 7", "", "", &CGraph::IsGenericCurve, ""},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(std::string(c.mode) + " " + c.output + " " + c.head);
        CImageSpectroscopyImaging dataSet;
        dataSet.SetScanningMode(c.mode);
        dataSet.SetOutputPrimaryChannel(c.output);
        dataSet.SetAcquisitionPrimaryChannel(c.acquisition);
        dataSet.SetHeadType(c.head);
        dataSet.SetRampValue(0, CMeasure(0, "mV"));
        dataSet.SetSpectroscopyAmplitude(CMeasure(1, "pA"));
        dataSet.SetOutputChannel("Bias");
        std::unique_ptr<CCurve> pCurve(dataSet.CreateCurve());
        ASSERT_TRUE(pCurve);
        EXPECT_TRUE(((*pCurve).*c.isClass)());
        // The axes then follow the data set.
        EXPECT_EQ(pCurve->GetXUnit(), "mV");
        EXPECT_EQ(pCurve->GetYUnit(), "pA");
        EXPECT_EQ(pCurve->GetXAxisText(false).GetText(), "Bias[#x]");
    }
}

TEST(ImageSpectroscopyImagingTest, TheAverageCurveIsTheMeanOfEveryPixel)
{
    auto pMap = MakeDataSet(
        2, 2, 3, [](int c, int r, int k) { return k + c + 2 * r; }, [](int k) { return 0.5 * k; });
    std::unique_ptr<CCurve> pCurve(pMap->CreateAverageCurve());
    ASSERT_TRUE(pCurve);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 3);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 2), 3.5);
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 2), 1.0);
}

TEST(ImageSpectroscopyImagingTest, ACrossSectionWalksTheLineAgainstTheDataColumns)
{
    // 64 columns; value = data column + 1000 x ramp point.
    auto pMap = MakeDataSet(
        8, 64, 3, [](int c, int, int k) { return c + 1000.0 * k; }, [](int k) { return 0.2 * k; });
    CGraphicLayerProfiles layer;
    CArray<CPoint> points;
    points.Add(CPoint(10, 5));
    points.Add(CPoint(20, 5));
    layer.SetPoints(points);
    CImageSTM image;
    std::unique_ptr<CCurve> pCurve(pMap->CreateCurve());
    bool bResult = false;
    ASSERT_TRUE(pMap->MakeCrossSection(&layer, &image, pCurve.get(), &bResult, true));
    EXPECT_TRUE(bResult);
    ASSERT_EQ(image.GetColumns(), 11);
    ASSERT_EQ(image.GetRows(), 3);
    // The walk's x runs from 53 down to 43, that is data columns 10 to 20; index 0 is the smallest x.
    EXPECT_DOUBLE_EQ(image.m_mxData[0][0], 20);
    EXPECT_DOUBLE_EQ(image.m_mxData[0][10], 10);
    EXPECT_DOUBLE_EQ(image.m_mxData[2][5], 2015);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 11);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 1), 1020);
    EXPECT_DOUBLE_EQ(pCurve->GetY(10, 1), 1010);
    EXPECT_NEAR(image.GetYAmplitude().GetValue("V"), 0.4, 1e-12);
    EXPECT_DOUBLE_EQ(image.GetXAmplitude().GetValue("nm"), 10 * 10.0);

    points[1] = points[0];
    layer.SetPoints(points);
    CImageSTM untouched;
    EXPECT_FALSE(pMap->MakeCrossSection(&layer, &untouched, pCurve.get(), &bResult, true));
    EXPECT_EQ(untouched.GetRows(), 0);
}
