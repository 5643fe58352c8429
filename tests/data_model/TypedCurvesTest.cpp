#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/ProcessLogTest.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/CurveFFT.h"
#include "data/CurveFZ.h"
#include "data/CurveForceClamp.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveSpectroscopyImaging.h"
#include "data/CurveZV.h"
#include "foundation/ImageHeader.h"

namespace
{
class TypedCurvesTest : public ProcessLogTest
{
};

// The kind predicates that answer true, as letters: F FZ, H histogram, I IV, Z IZ, P profile, V ZV,
// G generic.
std::string Kinds(const CCurve& curve)
{
    std::string kinds;
    kinds += curve.IsCurveFZ() ? "F" : "";
    kinds += curve.IsCurveHistogram() ? "H" : "";
    kinds += curve.IsCurveIV() ? "I" : "";
    kinds += curve.IsCurveIZ() ? "Z" : "";
    kinds += curve.IsCurveProfile() ? "P" : "";
    kinds += curve.IsCurveZV() ? "V" : "";
    kinds += curve.IsGenericCurve() ? "G" : "";
    return kinds;
}

std::unique_ptr<CCurve> Owned(CGraph* pGraph)
{
    return std::unique_ptr<CCurve>(static_cast<CCurve*>(pGraph));
}
} // namespace

TEST_F(TypedCurvesTest, EachKindHasItsPredicateTitleUnitsAndAxisTexts)
{
    CCurve generic("", "", 0);
    const struct
    {
        std::function<CGraph*()> create;
        const char* kinds;
        const char* fileTitle;
        const char* xUnit;
        const char* yUnit;
        const char* xText;
        const char* yText;
    } cases[] = {
        {CCurveFZ::CreateObject, "F", "FZ curve file", "nm", "V", "Z[#x]", "F[#y]"},
        {CCurveIV::CreateObject, "I", "IV curve file", "V", "nA", "V[#x]", "I[#y]"},
        {CCurveIZ::CreateObject, "Z", "IZ curve file", "nm", "nA", "Z[#x]", "I[#y]"},
        {CCurveZV::CreateObject, "V", "ZV curve file", "V", "nm", "V[#x]", "Z[#y]"},
        {CCurveHistogram::CreateObject, "H", "Histogram curve file", "nm", "events", "Height[#x]",
         "Number of #y"},
        {CCurveProfile::CreateObject, "P", "Profile curve file", "nm", "nm", "X[#x]", "Z[#y]"},
        {CCurveForceClamp::CreateObject, "", "Generic curve file", "ms", "nm", "Time[#x]", "Z[#y]"},
        {[&]() { return new CCurveFFT(&generic); }, "", "Generic curve file", "", "", "", ""},
        {CCurve::CreateObject, "G", "Generic curve file", "", "", "", ""},
    };
    for (const auto& test : cases)
    {
        auto pCurve = Owned(test.create());
        SCOPED_TRACE(pCurve->GetRuntimeClassName());
        EXPECT_TRUE(pCurve->IsCurve());
        EXPECT_FALSE(pCurve->IsImage());
        EXPECT_EQ(Kinds(*pCurve), test.kinds);
        EXPECT_EQ(pCurve->GetFileTitle(), test.fileTitle);
        EXPECT_EQ(pCurve->GetXUnit(), test.xUnit);
        EXPECT_EQ(pCurve->GetYUnit(), test.yUnit);
        EXPECT_EQ(pCurve->GetXAxisText(false).GetText(), test.xText);
        EXPECT_EQ(pCurve->GetYAxisText(false).GetText(), test.yText);
        EXPECT_EQ(pCurve->GetHeader()->GetString("Miscellaneous", "First Forward"), "Yes");
    }
}

TEST_F(TypedCurvesTest, ConvertedCurvesKeepTheirDataAndTakeTheKindsDefaults)
{
    CCurve source("nm", "V", 0);
    source.SetSize(2, 3, true);
    source.SetPoint(1, 2, 7, 8);
    source.SetXAxisText(CFormattedString("mine", true));
    source.SetComments("kept");
    source.SetFirstForward(true);
    source.UpdateLimits(false);

    CCurveFZ fz(&source);
    EXPECT_EQ(fz.GetPoint(1, 2), CRealPoint(7, 8));
    EXPECT_EQ(fz.GetXUnit(), "nm");
    EXPECT_EQ(fz.GetComments(), "kept");
    EXPECT_EQ(fz.GetXAxisText(false).GetText(), "Z[#x]");
    EXPECT_EQ(fz.GetHeader()->GetString("Miscellaneous", "First Forward"), "Yes");
    EXPECT_EQ(fz.m_lfForceConstant, 0.0);
    EXPECT_EQ(fz.m_iContactPoint, -1);

    CCurveIZ iz(&source);
    EXPECT_TRUE(iz.m_bShowBarrierHeight);
    CCurveIV iv(&source);
    EXPECT_FALSE(iv.m_bUseIVBroadening);
    EXPECT_EQ(iv.GetYAxisText(false).GetText(), "I[#y]");
    CCurveZV zv(&source);
    EXPECT_EQ(zv.GetXAxisText(false).GetText(), "V[#x]");

    CCurveProfile profile(&source);
    EXPECT_EQ(profile.GetXAxisText(false).GetText(), "mine") << "a profile copy does not reset";
    CCurveHistogram histogram(&source);
    EXPECT_EQ(histogram.GetXAxisText(false).GetText(), "mine");
    CCurveHistogram heights(&source, "pm");
    EXPECT_EQ(heights.GetXAxisText(false).GetText(), "Height[#x]");
    EXPECT_EQ(heights.GetXUnit(), "pm");
    CCurveFFT fft(&source);
    EXPECT_EQ(fft.GetPoint(1, 2), CRealPoint(7, 8));
    EXPECT_EQ(fft.GetAveragedSpectra(), 0);
    EXPECT_EQ(fft.GetSpectrumType(), 0);
}

TEST_F(TypedCurvesTest, CopiesOfTheSameKindKeepTheirMembers)
{
    CCurveFZ fz("nm", "V", 0);
    fz.m_lfForceConstant = -0.2;
    fz.m_bForceDistance = true;
    fz.m_bShowSignificantPoints = true;
    fz.m_iContactPoint = 12;
    fz.SetXAxisText(CFormattedString("changed", true));
    CCurveFZ fzCopy(&fz);
    EXPECT_EQ(fzCopy.m_lfForceConstant, -0.2);
    EXPECT_TRUE(fzCopy.m_bForceDistance);
    EXPECT_TRUE(fzCopy.m_bShowSignificantPoints);
    EXPECT_EQ(fzCopy.m_iContactPoint, -1) << "the significant points are found again";
    EXPECT_EQ(fzCopy.GetXAxisText(false).GetText(), "changed") << "no reset";

    CCurveIV iv("V", "nA", 0);
    iv.m_bUseIVBroadening = true;
    iv.m_bBroadeningByFFT = true;
    iv.m_lfBroadeningFactor = 0.1;
    iv.m_lfExponentialScalingFactor = 2.5;
    std::unique_ptr<CCurve> pIv(iv.Clone());
    const auto* pIvCopy = static_cast<const CCurveIV*>(pIv.get());
    EXPECT_TRUE(pIvCopy->m_bUseIVBroadening);
    EXPECT_TRUE(pIvCopy->m_bBroadeningByFFT);
    EXPECT_EQ(pIvCopy->m_lfBroadeningFactor, 0.1);
    EXPECT_EQ(pIvCopy->m_lfExponentialScalingFactor, 2.5);

    CCurveIZ iz("nm", "nA", 0);
    iz.m_bShowBarrierHeight = false;
    iz.m_lfSquaredSlope[2] = 4.5;
    iz.m_lfIntercept[1] = -1.5;
    std::unique_ptr<CCurve> pIz(iz.Clone());
    const auto* pIzCopy = static_cast<const CCurveIZ*>(pIz.get());
    EXPECT_FALSE(pIzCopy->m_bShowBarrierHeight);
    EXPECT_EQ(pIzCopy->m_lfSquaredSlope[2], 4.5);
    EXPECT_EQ(pIzCopy->m_lfIntercept[1], -1.5);
}

TEST_F(TypedCurvesTest, HistogramsDrawEveryLineAsBarsInBothColourSets)
{
    CCurve source("nm", "events", 0);
    source.SetSize(3, 4, true);
    CCurveHistogram histogram(&source);
    for (CCurveColorSettings* pColors : {histogram.GetDrawingSettings()->GetUserColors(),
                                         histogram.GetDrawingSettings()->GetDefaultColors()})
    {
        ASSERT_EQ(pColors->GetNumberOfLines(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pColors->GetLineStyle(i), CCurveColorSettings::STYLE_BARS);
    }
    EXPECT_EQ(source.GetDrawingSettings()->GetLineStyle(0), 0);
}

TEST_F(TypedCurvesTest, HistogramsSizedAfterCreationDrawTheirNewLinesAsBars)
{
    // As the file readers make them: empty first, sized afterwards.
    CCurveHistogram histogram("nm", "events", 0);
    histogram.SetSize(3, 4, true);
    for (CCurveColorSettings* pColors : {histogram.GetDrawingSettings()->GetUserColors(),
                                         histogram.GetDrawingSettings()->GetDefaultColors()})
    {
        ASSERT_EQ(pColors->GetNumberOfLines(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pColors->GetLineStyle(i), CCurveColorSettings::STYLE_BARS) << i;
    }
}

TEST_F(TypedCurvesTest, ForceClampStartsWithoutSamples)
{
    CCurveForceClamp clamp("Normal force", "nN", "Time", "ms", 0);
    EXPECT_EQ(clamp.GetSampleRate(), -1.0);
    EXPECT_EQ(clamp.GetScale(), 1.0);
    EXPECT_EQ(clamp.GetYAxisText(false).GetText(), "Normal force[#y]");
    EXPECT_EQ(clamp.GetYUnit(), "nN");
    EXPECT_EQ(clamp.GetXUnit(), "ms");
}

TEST_F(TypedCurvesTest, SpectroscopyImagingRecordKeepsItsRectangles)
{
    CCurveSpectroscopyImaging record;
    EXPECT_TRUE(record.IsSelected());
    CArray<RECT> rects;
    rects.Add(RECT{1, 2, 3, 4});
    rects.Add(RECT{5, 6, 7, 8});
    record.AppendRects(rects);
    record.AppendRects(rects);
    EXPECT_EQ(record.GetRectCount(), 4);
    EXPECT_EQ(record.GetRect(3).left, 5);
    EXPECT_EQ(record.GetRect(4).right, 0) << "outside the list: an empty rectangle";
    EXPECT_EQ(record.GetRect(-1).bottom, 0);
}
