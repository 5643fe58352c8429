#include <cmath>
#include <memory>

#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "data_model/PreviewButtonTest.h"

namespace
{
// A straight curve over X from x0 to x1 in a 240 x 160 preview.
class CurveButtonPreviewWithToolsTest : public PreviewButtonTest
{
protected:
    void Show(double x0, double x1)
    {
        m_pCurve = std::make_unique<CCurve>("Hz", "V", 0);
        m_pCurve->SetSize(1, 101, true);
        for (int i = 0; i <= 100; ++i)
            m_pCurve->SetPoint(0, i, x0 + (x1 - x0) * i / 100.0, i);
        m_pCurve->UpdateLimits(false);
        Place(&m_button, CRect(0, 0, 240, 160));
        ASSERT_TRUE(m_button.SetGraph(m_pCurve.get()));
        m_button.InitPreview();
        Repaint(&m_button);
        m_button.GetPlotRect(&m_plot, TRUE);
        ASSERT_GT(m_plot.Width(), 100);
    }
    int PixelOf(double lfFraction) const
    {
        return m_plot.left + static_cast<int>(std::lround(m_plot.Width() * lfFraction));
    }
    double ValueOf(int iPixel, double x0, double x1) const
    {
        return x0 + (iPixel - m_plot.left) * (x1 - x0) / m_plot.Width();
    }

    std::unique_ptr<CCurve> m_pCurve;
    CCurveButtonPreviewWithTools m_button;
    CRect m_plot;
};
} // namespace

TEST_F(CurveButtonPreviewWithToolsTest, MarkersFollowTheClicksInOrderAndGiveTheirValues)
{
    Show(1000.0, 2000.0);
    // Nothing placed: the ends of the curve.
    EXPECT_FALSE(m_button.IsMarkerSet(0));
    EXPECT_EQ(m_button.UpdateMarkerValues(), CRealPoint(1000.0, 2000.0));

    const int y = (m_plot.top + m_plot.bottom) / 2;
    const COLORREF before = Shown(&m_button, PixelOf(0.25), y);
    m_button.m_ptLeftMarker = CRealPoint(0.25, 0.5);
    m_button.DrawIntervalMarkers(true, 0);
    ASSERT_TRUE(m_button.IsMarkerSet(0));
    EXPECT_FALSE(m_button.IsMarkerSet(2));
    EXPECT_EQ(m_button.GetFirstMarkerPixel(), PixelOf(0.25));
    EXPECT_EQ(Shown(&m_button, PixelOf(0.25), y), ~before & 0xFFFFFF) << "drawn inverted";
    CRealPoint values = m_button.UpdateMarkerValues();
    EXPECT_DOUBLE_EQ(values.x, ValueOf(PixelOf(0.25), 1000.0, 2000.0));
    EXPECT_EQ(values.y, 2000.0);

    // The second marker only right of the first; a first point right of the second is refused.
    m_button.m_ptRightMarker = CRealPoint(0.2, 0.5);
    m_button.DrawIntervalMarkers(true, 1);
    EXPECT_FALSE(m_button.IsMarkerSet(1));
    m_button.m_ptRightMarker = CRealPoint(0.75, 0.5);
    m_button.DrawIntervalMarkers(true, 1);
    EXPECT_EQ(m_button.GetSecondMarkerPixel(), PixelOf(0.75));
    m_button.m_ptLeftMarker = CRealPoint(0.8, 0.5);
    m_button.DrawIntervalMarkers(true, 0);
    EXPECT_EQ(m_button.GetFirstMarkerPixel(), PixelOf(0.25));
    // Nor closer to the side than the margin.
    m_button.m_ptLeftMarker = CRealPoint(-0.2, 0.5);
    m_button.DrawIntervalMarkers(true, 0);
    EXPECT_EQ(m_button.GetFirstMarkerPixel(), PixelOf(0.25));

    // A marker that moves leaves its old place as it was; a repaint draws the markers again.
    m_button.m_ptLeftMarker = CRealPoint(0.5, 0.5);
    m_button.DrawIntervalMarkers(true, 0);
    EXPECT_EQ(Shown(&m_button, PixelOf(0.25), y), before);
    const COLORREF marked = Shown(&m_button, PixelOf(0.5), y);
    Repaint(&m_button);
    EXPECT_EQ(Shown(&m_button, PixelOf(0.5), y), marked);
    values = m_button.UpdateMarkerValues();
    EXPECT_DOUBLE_EQ(values.y, ValueOf(PixelOf(0.75), 1000.0, 2000.0));

    m_button.ResetMarkers();
    EXPECT_FALSE(m_button.IsMarkerSet(0));
    EXPECT_FALSE(m_button.AreMarkersActive());
    EXPECT_EQ(m_button.UpdateMarkerValues(), CRealPoint(1000.0, 2000.0));
}

TEST_F(CurveButtonPreviewWithToolsTest, OnALogarithmicAxisTheValuesGoByDecades)
{
    Show(10.0, 1000.0);
    m_pCurve->GetDrawingSettings()->GetScaleSettings(0)->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LOG10);
    m_button.m_ptLeftMarker = CRealPoint(0.5, 0.5);
    m_button.DrawIntervalMarkers(true, 0);
    const double t = static_cast<double>(PixelOf(0.5) - m_plot.left) / m_plot.Width();
    EXPECT_NEAR(m_button.UpdateMarkerValues().x, std::pow(10.0, 1.0 + 2.0 * t), 1e-9);
    EXPECT_NEAR(m_button.UpdateMarkerValues().x, 100.0, 3.0);
}

TEST_F(CurveButtonPreviewWithToolsTest, TheClickedPreviewIsFramedInItsMarkerColour)
{
    Show(0.0, 1.0);
    m_button.m_crMarker = RGB(225, 0, 225);
    EXPECT_NE(Shown(&m_button, 0, 80), RGB(225, 0, 225));
    m_button.m_bClicked = true;
    Repaint(&m_button);
    EXPECT_EQ(Shown(&m_button, 0, 80), RGB(225, 0, 225));
    EXPECT_EQ(Shown(&m_button, 120, 0), RGB(225, 0, 225));
}

// Typed values place the markers, held to the axis' range, and give the points they cover: X runs
// 1000, 1010 ... 2000.
TEST_F(CurveButtonPreviewWithToolsTest, TypedValuesPlaceTheMarkersAndGiveThePointsTheyCover)
{
    Show(1000.0, 2000.0);
    EXPECT_EQ(m_button.GetMarkerIndices(), CPoint(0, 101)) << "nothing set: every point";

    m_button.SetMarkerValues(1250.0, 1500.0);
    EXPECT_EQ(m_button.GetFirstMarkerPixel(), PixelOf(0.25));
    EXPECT_EQ(m_button.GetSecondMarkerPixel(), PixelOf(0.5));
    EXPECT_DOUBLE_EQ(m_button.m_ptLeftMarker.x, 0.25);
    EXPECT_DOUBLE_EQ(m_button.m_ptRightMarker.x, 0.5);
    EXPECT_EQ(m_button.GetMarkerIndices(), CPoint(25, 50));
    m_button.SetMarkerValues(1255.0, 1995.0);
    EXPECT_EQ(m_button.GetMarkerIndices(), CPoint(26, 100));

    // Both beyond the range: both on the plot's right end, covering the last point only.
    m_button.SetMarkerValues(3000.0, 4000.0);
    EXPECT_EQ(m_button.GetFirstMarkerPixel(), m_plot.right);
    EXPECT_EQ(m_button.GetSecondMarkerPixel(), m_plot.right);
    EXPECT_EQ(m_button.GetMarkerIndices(), CPoint(100, 100));

    // A user scale range holds them instead of the curve's.
    CCurveScaleSettings* pBottom = m_pCurve->GetDrawingSettings()->GetScaleSettings(0);
    pBottom->SetScaleMode(CCurveScaleSettings::SCALE_MODE_USER);
    pBottom->m_lfUserMin = 1200.0;
    pBottom->m_lfUserMax = 1800.0;
    m_button.SetMarkerValues(1000.0, 1500.0);
    EXPECT_EQ(m_button.GetFirstMarkerPixel(), m_plot.left);
    EXPECT_EQ(m_button.GetSecondMarkerPixel(), PixelOf(0.5));
    EXPECT_EQ(m_button.GetMarkerIndices(), CPoint(20, 50));
}
