#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/LogLines.h"
#include "data/CurveHistogram.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "process/DialogRoughness.h"
#include "process/FilterDialogTest.h"
#include "process/FilterTestImages.h"
#include "resources/Resource.h"

namespace
{
// Pixel (r, c) of a 4 x 4 image holds 4 r + c plus the offset: 0 .. 15 nm.
std::unique_ptr<CImageSTM> Ramp(double offset, bool bRelative)
{
    auto pImage = MakeFilterImage(4, 4, [offset](int r, int c) { return 4.0 * r + c + offset; });
    pImage->SetRelativeZValue(bRelative);
    pImage->UpdateLimits();
    return pImage;
}

struct Figures_t
{
    double mean, rms, ra, skewness, kurtosis;
};

// The moments of the values, computed without the program.
Figures_t Moments(const std::vector<double>& values)
{
    const double n = static_cast<double>(values.size());
    double sum = 0.0;
    for (double v : values)
        sum += v;
    const double mean = sum / n;
    double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
    for (double v : values)
    {
        const double d = v - mean;
        s1 += std::fabs(d);
        s2 += d * d;
        s3 += d * d * d;
        s4 += d * d * d * d;
    }
    const double rms = std::sqrt(s2 / n);
    return {mean, rms, s1 / n, s3 / (n * std::pow(rms, 3)), s4 / (n * std::pow(rms, 4))};
}

class DialogRoughnessTest : public FilterDialogTest
{
protected:
    void Open(std::unique_ptr<CImageSTM> pImage)
    {
        m_pImage = std::move(pImage);
        m_pDialog = std::make_unique<CDialogRoughness>();
        m_pDialog->SetImage(m_pImage.get());
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_ROUGHNESS));
        PumpPendingMessages();
        // The 100 intervals it starts with exceed the pixels of the small images here.
        if (m_pDialog->GetHistogramCapacity() >= 4)
        {
            Type(IDC_ED_INTERVAL, "4");
            m_pDialog->OnApply();
        }
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        FilterDialogTest::TearDown();
    }
    void Type(int nID, const char* pszText) { m_pDialog->SetDlgItemText(nID, pszText); }
    CString Text(int nID)
    {
        CString text;
        m_pDialog->GetDlgItemText(nID, text);
        return text;
    }
    std::vector<int> Counts(int n) const
    {
        return std::vector<int>(m_pDialog->GetHistogram(), m_pDialog->GetHistogram() + n);
    }
    void ExpectFigures(const Figures_t& expected, double scale)
    {
        EXPECT_NEAR(m_pDialog->m_lfAverageHeight, expected.mean * scale, 1e-4);
        EXPECT_NEAR(m_pDialog->m_lfRms, expected.rms * scale, 1e-4);
        EXPECT_NEAR(m_pDialog->m_lfRoughnessAverage, expected.ra * scale, 1e-4);
        EXPECT_NEAR(m_pDialog->m_lfSkewness, expected.skewness, 1e-4);
        EXPECT_NEAR(m_pDialog->m_lfKurtosis, expected.kurtosis, 1e-4);
    }

    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CDialogRoughness> m_pDialog;
};
} // namespace

TEST_F(DialogRoughnessTest, AutomaticLimitsCountEveryValueAndTheMaximumFallsInTheLastInterval)
{
    // A skewed set, so that the third moment is not zero.
    auto pImage = Ramp(0.0, false);
    pImage->m_mxData[0][0] = -9.0;
    pImage->UpdateLimits();
    Open(std::move(pImage));
    std::vector<double> values;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            values.push_back(m_pImage->m_mxData[r][c]);
    EXPECT_EQ(m_pDialog->m_strHeightUnit, "nm");
    EXPECT_EQ(m_pDialog->m_lfMinHeight, -9.0);
    EXPECT_EQ(m_pDialog->m_lfMaxHeight, 15.0);
    ExpectFigures(Moments(values), 1.0);
    EXPECT_EQ(m_pDialog->m_lfMinValue, -9.0);
    EXPECT_EQ(m_pDialog->m_lfMaxValue, 15.0);
    EXPECT_EQ(m_pDialog->m_lfPeakToPeak, 24.0);
    // Four intervals of 6 nm: -9 | 1 2 | 3 .. 8 | 9 .. 15, the upper limit in the last one.
    EXPECT_EQ(Counts(4), (std::vector<int>{1, 2, 6, 7}));
    EXPECT_EQ(m_pDialog->GetHistogramPreview().GetValues(), Counts(4));
    EXPECT_EQ(m_pDialog->m_iMaxCount, 7);
    EXPECT_EQ(m_pDialog->m_iMinCount, 0);
    EXPECT_EQ(Text(IDC_X_LEFT_SCALE), "-9.00");
    EXPECT_EQ(Text(IDC_X_RIGHT_SCALE), "15.00");
    EXPECT_EQ(Text(IDC_X_LABEL), "Height(nm)");
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(DialogRoughnessTest, RelativeHeightsAreMeasuredFromTheImageMinimum)
{
    Open(Ramp(100.0, true));
    const Figures_t expected = Moments({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    EXPECT_EQ(m_pDialog->m_lfMinHeight, 0.0);
    EXPECT_EQ(m_pDialog->m_lfMaxHeight, 15.0);
    ExpectFigures(expected, 1.0);
    EXPECT_EQ(m_pDialog->m_lfMinValue, 0.0);
    EXPECT_EQ(m_pDialog->m_lfMaxValue, 15.0);
    EXPECT_EQ(m_pDialog->m_lfPeakToPeak, 15.0);

    // Typed limits are relative too: 4 .. 7 above the minimum keep four values.
    m_pDialog->OnCustomize();
    Type(IDC_ED_MINHEIGHT, "4");
    Type(IDC_ED_MAXHEIGHT, "7");
    m_pDialog->OnApply();
    ExpectFigures(Moments({4, 5, 6, 7}), 1.0);
    EXPECT_EQ(m_pDialog->m_lfMinValue, 4.0);
    EXPECT_EQ(m_pDialog->m_lfPeakToPeak, 3.0);
}

TEST_F(DialogRoughnessTest, TypedLimitsAreCheckedAndMayHoldNothingOrOneLevel)
{
    Open(Ramp(0.0, false));
    m_pDialog->OnCustomize();
    EXPECT_FALSE(m_pDialog->GetDlgItem(IDC_ED_MINHEIGHT)->GetStyle() & ES_READONLY);
    const double rms = m_pDialog->m_lfRms;
    Type(IDC_ED_MINHEIGHT, "8");
    Type(IDC_ED_MAXHEIGHT, "2");
    m_pDialog->OnApply();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], CDialogRoughness::MESSAGE_MAX_BELOW_MIN);
    EXPECT_EQ(m_pDialog->m_lfRms, rms) << "nothing computed";

    // No value within the limits: every figure 0 and an empty histogram.
    Type(IDC_ED_MINHEIGHT, "20");
    Type(IDC_ED_MAXHEIGHT, "30");
    m_pDialog->OnApply();
    for (double figure : {m_pDialog->m_lfAverageHeight, m_pDialog->m_lfRms, m_pDialog->m_lfRoughnessAverage,
                          m_pDialog->m_lfSkewness, m_pDialog->m_lfKurtosis, m_pDialog->m_lfMinValue,
                          m_pDialog->m_lfMaxValue, m_pDialog->m_lfPeakToPeak})
        EXPECT_EQ(figure, 0.0);
    EXPECT_EQ(m_pDialog->m_iMaxCount, 0);

    // Equal limits count the values at that height, all in the first interval; RMS 0 gives
    // skewness and kurtosis 0.
    Type(IDC_ED_MINHEIGHT, "5");
    Type(IDC_ED_MAXHEIGHT, "5");
    m_pDialog->OnApply();
    EXPECT_EQ(Counts(3), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(m_pDialog->m_lfAverageHeight, 5.0);
    EXPECT_EQ(m_pDialog->m_lfRms, 0.0);
    EXPECT_EQ(m_pDialog->m_lfSkewness, 0.0);
    EXPECT_EQ(m_pDialog->m_lfKurtosis, 0.0);

    m_pDialog->OnAuto();
    EXPECT_TRUE(m_pDialog->GetDlgItem(IDC_ED_MINHEIGHT)->GetStyle() & ES_READONLY);
    EXPECT_EQ(m_pDialog->m_lfMaxHeight, 15.0);
}

TEST_F(DialogRoughnessTest, AnotherHeightUnitRescalesAndAnUnconvertibleOneKeepsTheImageUnit)
{
    Open(Ramp(0.0, false));
    const Figures_t expected = Moments({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    Type(IDC_ED_UNIT, "\xC5");
    m_pDialog->OnApply();
    EXPECT_EQ(m_pDialog->m_lfMaxHeight, 150.0);
    ExpectFigures(expected, 10.0);
    EXPECT_EQ(m_pDialog->m_lfPeakToPeak, 150.0);

    Type(IDC_ED_UNIT, "V");
    m_pDialog->OnApply();
    EXPECT_EQ(m_pDialog->m_strHeightUnit, "nm");
    EXPECT_EQ(Text(IDC_ED_UNIT), "nm");
    EXPECT_EQ(m_pDialog->m_lfMaxHeight, 15.0);
    ExpectFigures(expected, 1.0);
    EXPECT_TRUE(LogContains("does not convert"));
}

TEST_F(DialogRoughnessTest, IntervalCountsOutsideOneToThePixelCountAreRefused)
{
    Open(Ramp(0.0, false));
    EXPECT_EQ(m_pDialog->GetHistogramCapacity(), 16);
    struct Case_t
    {
        const char* pszTyped;
        const char* pszMessage;
    };
    for (const Case_t& test : {Case_t{"0", "Interval number must be greater than 0"},
                               Case_t{"17", "Interval number must be smaller than 17"}})
    {
        SCOPED_TRACE(test.pszTyped);
        m_arrMessages.clear();
        Type(IDC_ED_INTERVAL, test.pszTyped);
        m_pDialog->OnIntervalsKillFocus();
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_EQ(m_arrMessages[0], test.pszMessage);
        EXPECT_EQ(Text(IDC_ED_INTERVAL), "4") << "the previous count back";
    }
    // Apply keeps the count it had.
    m_arrMessages.clear();
    Type(IDC_ED_INTERVAL, "100");
    m_pDialog->OnApply();
    EXPECT_EQ(m_pDialog->m_iIntervals, 4);
    EXPECT_EQ(Text(IDC_ED_INTERVAL), "4");

    Type(IDC_ED_INTERVAL, "1");
    m_pDialog->OnApply();
    EXPECT_EQ(Counts(1), (std::vector<int>{16}));
    // The spin steps down to 0, which is shown but computes nothing; up again to 1 and 2.
    m_pDialog->OnSpinIntervals(1);
    m_pDialog->OnSpinIntervals(1);
    EXPECT_EQ(Text(IDC_ED_INTERVAL), "0");
    EXPECT_EQ(m_pDialog->m_iIntervals, 0);
    EXPECT_EQ(Counts(1), (std::vector<int>{16})) << "nothing computed at 0";
    m_pDialog->OnSpinIntervals(-1);
    m_pDialog->OnSpinIntervals(-1);
    EXPECT_EQ(m_pDialog->m_iIntervals, 2);
    EXPECT_EQ(Counts(2), (std::vector<int>{8, 8}));
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(DialogRoughnessTest, TheHistogramCurveHasTheLowerEdgesAndTheFiguresInItsHeader)
{
    auto pImage = Ramp(0.0, false);
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetPlaneOffset(2.5);
    Open(std::move(pImage));
    Type(IDC_ED_INTERVAL, "3");
    m_pDialog->OnApply();
    CCurveHistogram curve("nm", "events", 0);
    m_pDialog->FillHistogramCurve(&curve);
    ASSERT_EQ(curve.GetNumberOfPoints(0), 3);
    EXPECT_EQ(curve.GetX(0, 0), 0.0);
    EXPECT_EQ(curve.GetX(0, 1), 5.0);
    EXPECT_EQ(curve.GetX(0, 2), 10.0);
    EXPECT_EQ(curve.GetY(0, 0), 5.0);
    EXPECT_EQ(curve.GetY(0, 2), 6.0) << "10 .. 15";
    EXPECT_EQ(curve.GetXUnit(), "nm");
    EXPECT_EQ(curve.GetYUnit(), "events");
    EXPECT_EQ(curve.GetXAxisText(false).GetText(), "Topography [nm]");
    CImageHeader* pHeader = curve.GetHeader();
    EXPECT_NEAR(pHeader->GetNumber("Miscellaneous", "RMS Roughness"), m_pDialog->m_lfRms, 1e-12);
    EXPECT_EQ(pHeader->GetNumber("Miscellaneous", "Average height"), 7.5);
    EXPECT_EQ(pHeader->GetNumber("Miscellaneous", "Plane offset"), 2.5);
    EXPECT_EQ(Text(IDC_ED_PLANE), "2.5");
}

TEST_F(DialogRoughnessTest, TinyAndFlatImagesGiveZerosWithoutFault)
{
    for (const auto& [rows, columns] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 5}})
    {
        SCOPED_TRACE(rows * 10 + columns);
        Open(MakeFilterImage(rows, columns, [](int, int) { return 3.0; }));
        EXPECT_EQ(m_pDialog->m_lfRms, 0.0);
        EXPECT_EQ(m_pDialog->m_lfSkewness, 0.0);
        EXPECT_EQ(m_pDialog->GetHistogramCapacity(), rows * columns);
        m_pDialog->OnSpinIntervals(-1);
        m_pDialog->DestroyWindow();
        m_pDialog.reset();
    }
}
