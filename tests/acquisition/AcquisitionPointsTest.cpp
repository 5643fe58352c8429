#include <gtest/gtest.h>

#include <vector>

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/AcquisitionPointsSettings.h"
#include "common/UserSettingsFile.h"
#include "foundation/ParametersFile.h"

namespace
{
std::vector<CRealPoint> PointsOf(const CAcquisitionPoints& points)
{
    std::vector<CRealPoint> arrPoints;
    points.GetPoints(arrPoints);
    return arrPoints;
}

void ExpectPoints(const CAcquisitionPoints& points, const std::vector<CRealPoint>& expected)
{
    const std::vector<CRealPoint> actual = PointsOf(points);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
    {
        EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y) << i;
    }
}
} // namespace

TEST(AcquisitionPointsTest, LinesIncludeBothEnds)
{
    CAcquisitionPoints points;
    EXPECT_TRUE(points.AddLine(0.0, 0.0, 10.0, 0.0, 3));
    ExpectPoints(points, {{0, 0}, {5, 0}, {10, 0}});
    // One point is the start; fewer add nothing.
    points.RemoveAll();
    EXPECT_TRUE(points.AddLine(4.0, -2.0, 10.0, 3.0, 1));
    ExpectPoints(points, {{4, -2}});
    EXPECT_TRUE(points.AddLine(4.0, -2.0, 10.0, 3.0, 0));
    EXPECT_TRUE(points.AddLine(4.0, -2.0, 10.0, 3.0, -5));
    EXPECT_EQ(points.GetNumberOfPoints(), 1);
    EXPECT_DOUBLE_EQ(points.GetPoint(0).x, 4.0);
    EXPECT_DOUBLE_EQ(points.GetPoint(1).x, 0.0);
    EXPECT_DOUBLE_EQ(points.GetPoint(-1).y, 0.0);
}

TEST(AcquisitionPointsTest, GridsRunAsOneSerpentine)
{
    CAcquisitionPoints points;
    EXPECT_TRUE(points.AddGrid(3, 0.0, 0.0, 1.0));
    ExpectPoints(points, {{0, 0}, {1, 0}, {2, 0}, {2, -1}, {1, -1}, {0, -1}, {0, -2}, {1, -2}, {2, -2}});
    points.RemoveAll();
    EXPECT_TRUE(points.AddGrid(0, 0.0, 0.0, 1.0));
    EXPECT_TRUE(points.AddGrid(-2, 0.0, 0.0, 1.0));
    EXPECT_EQ(points.GetNumberOfPoints(), 0);
    // A grid is not held to the thousand points; a side beyond a thousand is refused.
    EXPECT_TRUE(points.AddGrid(40, -20.0, 20.0, 1.0));
    EXPECT_EQ(points.GetNumberOfPoints(), 1600);
    EXPECT_FALSE(points.AddPoint(CRealPoint(0, 0)));
    EXPECT_FALSE(points.AddGrid(ACQUISITION_GRID_MAX_SIDE + 1, 0.0, 0.0, 1.0));
    EXPECT_EQ(points.GetNumberOfPoints(), 1600);
}

TEST(AcquisitionPointsTest, TheThousandFirstPointIsRefused)
{
    CAcquisitionPoints points;
    for (int i = 0; i < ACQUISITION_POINTS_MAX; i++)
        ASSERT_TRUE(points.AddPoint(CRealPoint(i, -i)));
    EXPECT_FALSE(points.AddPoint(CRealPoint(1, 1)));
    EXPECT_EQ(points.GetNumberOfPoints(), 1000);
    // A line stops at the first refused point.
    points.RemoveAll();
    EXPECT_TRUE(points.AddLine(0, 0, 1, 1, 999));
    EXPECT_FALSE(points.AddLine(0, 0, 1, 1, 5));
    EXPECT_EQ(points.GetNumberOfPoints(), 1000);
    EXPECT_DOUBLE_EQ(points.GetPoint(999).x, 0.0);
}

TEST(AcquisitionPointsTest, SaveAndLoadKeepTheScanSquare)
{
    CAcquisitionPoints points;
    points.AddPoint(CRealPoint(100, -200));
    points.AddPoint(CRealPoint(600, 0));
    points.AddPoint(CRealPoint(-500, 500));
    points.AddPoint(CRealPoint(0, -500.5));
    CParametersFile file;
    points.Save(file);
    EXPECT_EQ(file.GetString("General", "Number of points"), "4");
    EXPECT_TRUE(file.HasKey("Point 3", "Position"));

    CAcquisitionPoints loaded;
    loaded.AddPoint(CRealPoint(1, 1));
    loaded.Load(file, 1000.0);
    ExpectPoints(loaded, {{100, -200}, {-500, 500}});
    // A larger scan keeps them all.
    loaded.Load(file, 2000.0);
    EXPECT_EQ(loaded.GetNumberOfPoints(), 4);
}

TEST(AcquisitionPointsTest, LoadStopsAtAMissingPointOrTheThousandth)
{
    CParametersFile file;
    ASSERT_TRUE(file.ReadFromText("[General]\n  Number of points: 4\n[Point 0]\n  Position: (1, 2)\n"
                                  "[Point 1]\n  Position: (3, 4)\n[Point 3]\n  Position: (5, 6)\n"));
    CAcquisitionPoints points;
    points.Load(file, 100.0);
    ExpectPoints(points, {{1, 2}, {3, 4}});

    CAcquisitionPoints many;
    many.AddGrid(33, 0.0, 0.0, 0.0);
    CParametersFile large;
    many.Save(large);
    EXPECT_EQ(large.GetString("General", "Number of points"), "1089");
    many.Load(large, 10.0);
    EXPECT_EQ(many.GetNumberOfPoints(), ACQUISITION_POINTS_MAX);

    CParametersFile none;
    ASSERT_TRUE(none.ReadFromText("[Point 0]\n  Position: (1, 2)\n"));
    many.Load(none, 10.0);
    EXPECT_EQ(many.GetNumberOfPoints(), 0);
    ASSERT_TRUE(none.ReadFromText("[General]\n  Number of points: -3\n"));
    many.Load(none, 10.0);
    EXPECT_EQ(many.GetNumberOfPoints(), 0);
}

TEST(AcquisitionPointsTest, RegularLinesStepEvenlyWithinATenth)
{
    struct Case_t
    {
        std::vector<CRealPoint> points;
        bool bRegular;
    };
    const Case_t arrCases[] = {
        {{{0, 0}, {1, 0}, {2.05, 0}}, true},
        {{{0, 0}, {1, 0}, {2.5, 0}}, false},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3.2}}, true},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 4}}, false},
        {{{5, 5}, {9, 1}}, true},
        {{}, true},
        {{{3, 0}, {3, 0}, {3, 0}}, true},
    };
    for (const Case_t& test : arrCases)
    {
        CAcquisitionPoints points;
        for (const CRealPoint& point : test.points)
            points.AddPoint(point);
        EXPECT_EQ(points.IsRegularLine(), test.bRegular) << test.points.size();
    }
}

TEST(AcquisitionPointsTest, ColoursComeFromTheMainSettingsAndGoBack)
{
    CUserSettingsFile settings;
    ASSERT_TRUE(settings.IsValid());
    {
        CAcquisitionPointsSettings defaults;
        EXPECT_EQ(defaults.m_crNormal, RGB(0, 160, 252));
        EXPECT_EQ(defaults.m_crCurrent, RGB(252, 40, 40));
        EXPECT_EQ(defaults.m_crOrder, RGB(0, 160, 252));
    }
    CIniFile& ini = settings.Open("");
    ini.SetColor("Acquisition points settings", "Current point color", RGB(1, 2, 3));
    {
        CAcquisitionPoints points;
        CAcquisitionPointsSettings& colours = *points.GetSettings();
        EXPECT_EQ(colours.m_crCurrent, RGB(1, 2, 3));
        EXPECT_EQ(colours.m_crNormal, RGB(0, 160, 252));
        colours.m_crOrder = RGB(9, 8, 7);
    }
    EXPECT_EQ(ini.GetColor("Acquisition points settings", "Order color"), RGB(9, 8, 7));
    EXPECT_EQ(ini.GetColor("Acquisition points settings", "Normal color"), RGB(0, 160, 252));
}
