#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "acquisition/PiezoSettings.h"
#include "acquisition/Position.h"
#include "console/ButtonXYPosition.h"
#include "console/PositionSettings.h"

namespace
{
// A 300-pixel picture of a +-150 V scanner at 10 nm/V: one pixel a volt, ten nanometres a pixel.
constexpr SIZE CLIENT = {300, 300};

CButtonXYPosition::Geometry_t Geometry()
{
    CButtonXYPosition::Geometry_t geometry;
    geometry.lfHalfRange = 150.0;
    geometry.lfXBase = geometry.lfYBase = 10.0;
    geometry.lfXAtSize = geometry.lfYAtSize = 10.0;
    return geometry;
}

CPosition Area(double lfSize, double lfAngle = 0.0, double lfX = 0.0, double lfY = 0.0)
{
    CPosition position;
    position.m_lfSize = lfSize;
    position.m_lfAngle = lfAngle;
    position.m_lfXOffset = lfX;
    position.m_lfYOffset = lfY;
    position.m_lfXYGain = 1.0;
    return position;
}

void ExpectCorners(const CButtonXYPosition::Quad_t& corners, const int (&expected)[4][2])
{
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(corners[i].x, expected[i][0]) << "corner " << i;
        EXPECT_EQ(corners[i].y, expected[i][1]) << "corner " << i;
    }
}
} // namespace

TEST(ButtonXYPositionGeometry, TheSquareItsMarginAndTheConverterWindowStandWhereTheScannerPutsThem)
{
    const CButtonXYPosition::Geometry_t geometry = Geometry();
    // 300 nm around the centre: 30 pixels, y growing downwards.
    CPosition area = Area(300.0);
    ExpectCorners(CButtonXYPosition::GetScanSquare(geometry, area, CLIENT),
                  {{135, 165}, {165, 165}, {165, 135}, {135, 135}});
    // Offsets move it; 500 nm up is 50 pixels up.
    area.m_lfXOffset = -200.0;
    area.m_lfYOffset = 500.0;
    ExpectCorners(CButtonXYPosition::GetScanSquare(geometry, area, CLIENT),
                  {{115, 115}, {145, 115}, {145, 85}, {115, 85}});
    // 10 V x the gain around the offsets.
    ExpectCorners(CButtonXYPosition::GetConverterWindow(geometry, area, CLIENT),
                  {{120, 110}, {140, 110}, {140, 90}, {120, 90}});
    // A fifth of the size as turn-around: 15 nm each end of the fast lines, 1.5 pixels.
    area = Area(300.0);
    area.m_lfRoundFraction = 0.2;
    ExpectCorners(CButtonXYPosition::GetMargin(geometry, area, CLIENT),
                  {{133, 165}, {167, 165}, {167, 135}, {133, 135}});
    // A growing angle turns the square clockwise on screen: the handle goes from the top right
    // to the bottom right at 90 degrees.
    const CButtonXYPosition::Quad_t turned =
        CButtonXYPosition::GetScanSquare(geometry, Area(300.0, 90.0), CLIENT);
    EXPECT_EQ(turned[2].x, 165);
    EXPECT_EQ(turned[2].y, 165);
    // The piezo's mounting angle adds to the scan's.
    CButtonXYPosition::Geometry_t mounted = geometry;
    mounted.lfMountingAngle = 90.0;
    EXPECT_EQ(CButtonXYPosition::GetScanSquare(mounted, Area(300.0), CLIENT)[2].y, 165);
}

TEST(ButtonXYPositionGeometry, AGeometryWithoutRangeOrCalibrationIsNotUsed)
{
    EXPECT_TRUE(Geometry().IsUsable());
    const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
    double CButtonXYPosition::Geometry_t::*const FIELDS[] = {
        &CButtonXYPosition::Geometry_t::lfHalfRange, &CButtonXYPosition::Geometry_t::lfXBase,
        &CButtonXYPosition::Geometry_t::lfYBase, &CButtonXYPosition::Geometry_t::lfXAtSize,
        &CButtonXYPosition::Geometry_t::lfYAtSize};
    for (double CButtonXYPosition::Geometry_t::*pField : FIELDS)
        for (const double lfBad : {0.0, -1.0, NAN_VALUE, std::numeric_limits<double>::infinity()})
        {
            CButtonXYPosition::Geometry_t geometry = Geometry();
            geometry.*pField = lfBad;
            EXPECT_FALSE(geometry.IsUsable()) << lfBad;
        }
    CButtonXYPosition::Geometry_t geometry = Geometry();
    geometry.lfMountingAngle = NAN_VALUE;
    EXPECT_FALSE(geometry.IsUsable());
}

TEST(ButtonXYPositionPicks, TheCentreStaysInsideTheOffsetsFollowTheCursorAndTheTurnIsClockwise)
{
    const CButtonXYPosition::Geometry_t geometry = Geometry();
    const CPosition area = Area(300.0);
    const CButtonXYPosition::Quad_t square = CButtonXYPosition::GetScanSquare(geometry, area, CLIENT);
    const CPoint centre = CButtonXYPosition::GetCentre(geometry, area, CLIENT);
    // The whole square one pixel inside the picture.
    const CRect bounds = CButtonXYPosition::GetCentreBounds(square, centre, CLIENT);
    EXPECT_EQ(bounds.left, 16);
    EXPECT_EQ(bounds.top, 16);
    EXPECT_EQ(bounds.right, 284);
    EXPECT_EQ(bounds.bottom, 284);

    double lfX = 0.0;
    double lfY = 0.0;
    CButtonXYPosition::GetOffsetsAt(geometry, CLIENT, CPoint(200, 100), &lfX, &lfY);
    EXPECT_DOUBLE_EQ(lfX, 500.0);
    EXPECT_DOUBLE_EQ(lfY, 500.0);

    const struct
    {
        CPoint cursor;
        double lfTurn;
    } TURNS[] = {
        {CPoint(165, 135), 0.0},   {CPoint(165, 165), 90.0}, {CPoint(135, 135), -90.0},
        {CPoint(135, 165), 180.0}, {CPoint(150, 150), 0.0},
    };
    for (const auto& turn : TURNS)
        EXPECT_NEAR(CButtonXYPosition::GetTurn(centre, square[2], turn.cursor), turn.lfTurn, 1e-4)
            << turn.cursor.x << "," << turn.cursor.y;
    // A handle on the centre turns nothing.
    EXPECT_EQ(CButtonXYPosition::GetTurn(centre, centre, CPoint(10, 10)), 0.0);
}

TEST(ButtonXYPositionPicks, ThePickedSizePutsACornerUnderTheCursorAndNeverExceedsTheLargestAllowed)
{
    const CButtonXYPosition::Geometry_t geometry = Geometry();
    CPiezoSettings piezo;
    piezo.SetXCalibration(10.0);
    piezo.SetYCalibration(10.0);
    // 30 pixels right and up of the centre: a corner of a 600 nm square.
    EXPECT_NEAR(CButtonXYPosition::GetSizeAt(geometry, piezo, Area(300.0), CLIENT, CPoint(180, 120), 1000.0),
                600.0, 1e-9);
    EXPECT_NEAR(CButtonXYPosition::GetSizeAt(geometry, piezo, Area(300.0), CLIENT, CPoint(180, 120), 400.0),
                400.0, 1e-9);
    // Turned by 45 degrees the same point is the middle of a side's far end.
    EXPECT_NEAR(
        CButtonXYPosition::GetSizeAt(geometry, piezo, Area(300.0, 45.0), CLIENT, CPoint(180, 120), 1e6),
        600.0 * std::sqrt(2.0), 1e-6);
    // Measured from the area's centre, not the picture's.
    EXPECT_NEAR(CButtonXYPosition::GetSizeAt(geometry, piezo, Area(300.0, 0.0, 300.0, 300.0), CLIENT,
                                             CPoint(180, 120), 1000.0),
                0.0, 1e-9);
}

TEST(PositionSettingsTest, ThePensOfThePictureAreTheElevenOfTheTable)
{
    CPositionSettings settings;
    const CPositionLineSettings* pFirst = settings.GetLineSettings(0);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_crColor, RGB(225, 0, 225));
    EXPECT_EQ(pFirst->m_iWidth, 3);
    const CPositionLineSettings* pAxes = settings.GetLineSettings(10);
    ASSERT_NE(pAxes, nullptr);
    EXPECT_EQ(pAxes->m_iStyle, PS_DASH);
    EXPECT_EQ(settings.GetLineSettings(4)->m_iStyle, PS_DASHDOT);
    EXPECT_EQ(settings.GetLineSettings(11), nullptr);
    EXPECT_EQ(settings.GetLineSettings(-1), nullptr);
    EXPECT_EQ(settings.GetAlpha(true), 127);
    EXPECT_EQ(settings.GetAlpha(false), 255);
}
