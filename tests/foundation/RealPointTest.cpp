#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "foundation/RealPoint.h"
#include "foundation/RealPointArrays.h"
#include "foundation/RealPointWithUnits.h"
#include "foundation/RealRect.h"

TEST(CRealPointTest, ArithmeticAndComparison)
{
    const CRealPoint a(1.5, -2.0);
    const CRealPoint b(0.5, 4.0);
    EXPECT_TRUE(a + b == CRealPoint(2.0, 2.0));
    EXPECT_TRUE(a - b == CRealPoint(1.0, -6.0));
    EXPECT_TRUE(a * 2.0 == CRealPoint(3.0, -4.0));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(CRealPoint() == CRealPoint(0.0, 0.0));

    const CPoint integer(3, -4);
    CRealPoint converted(integer);
    EXPECT_TRUE(converted == integer);
    EXPECT_TRUE(converted == CRealPoint(3.0, -4.0));
    converted = CPoint(7, 8);
    EXPECT_TRUE(converted == CRealPoint(7.0, 8.0));
    EXPECT_TRUE(CRealPoint(7.5, 8.0) != CPoint(7, 8));
    EXPECT_DOUBLE_EQ(CRealPoint(1.0, 1.0).Distance(CRealPoint(4.0, 5.0)), 5.0);
}

TEST(CRealPointTest, RotatesAboutTheOrigin)
{
    const struct
    {
        CRealPoint point;
        double angle;
        CRealPoint expected;
    } cases[] = {
        {{1.0, 0.0}, 90.0, {0.0, 1.0}},    {{0.0, 1.0}, 90.0, {-1.0, 0.0}},
        {{2.0, 3.0}, 180.0, {-2.0, -3.0}}, {{2.0, 3.0}, 0.0, {2.0, 3.0}},
        {{1.0, 0.0}, -90.0, {0.0, -1.0}},  {{1.0, 1.0}, 45.0, {0.0, std::sqrt(2.0)}},
        {{2.0, 3.0}, 360.0, {2.0, 3.0}},
    };
    for (const auto& c : cases)
    {
        CRealPoint point = c.point;
        point.Rotate(c.angle);
        EXPECT_NEAR(point.x, c.expected.x, 1e-6) << c.angle;
        EXPECT_NEAR(point.y, c.expected.y, 1e-6) << c.angle;
    }
}

TEST(CRealPointTest, QuadrantsAndIntegerPoints)
{
    const struct
    {
        CRealPoint point;
        int quadrant;
    } quadrants[] = {
        {{0.0, 0.0}, 2},  {{1.0, 0.0}, 1}, {{-1.0, 0.0}, 2}, {{0.0, -1.0}, 3},
        {{1.0, -1.0}, 4}, {{2.0, 3.0}, 1}, {{-2.0, 3.0}, 2}, {{-2.0, -3.0}, 3},
    };
    for (const auto& c : quadrants)
        EXPECT_EQ(c.point.GetQuadrant(), c.quadrant) << c.point.x << ", " << c.point.y;

    EXPECT_TRUE(CRealPoint(-1.7, 3.7).ToPoint() == CPoint(-1, 3));
    EXPECT_TRUE(CRealPoint(-1.5, 3.5).ToPointRounded() == CPoint(-1, 4));
    EXPECT_TRUE(CRealPoint(2.49, -2.51).ToPointRounded() == CPoint(2, -3));
    // Far outside the integer range the coordinates saturate instead of overflowing.
    EXPECT_TRUE(CRealPoint(1e300, -1e300).ToPoint() == CPoint(2147483647, -2147483647 - 1));
    EXPECT_TRUE(CRealPoint(NAN, 1.0).ToPoint() == CPoint(0, 1));
}

TEST(CRealPointTest, DistanceToSegment)
{
    const struct
    {
        CRealPoint point;
        CRealPoint a;
        CRealPoint b;
        double distance;
        CPoint foot;
    } cases[] = {
        {{5.0, 5.0}, {0.0, 0.0}, {10.0, 0.0}, 5.0, {5, 0}},
        // Beyond an end the nearest end counts; the foot stays on the line.
        {{15.0, 1.0}, {0.0, 0.0}, {10.0, 0.0}, std::sqrt(26.0), {15, 0}},
        {{3.0, 4.0}, {0.0, 0.0}, {0.0, 10.0}, 3.0, {0, 4}},
        {{3.0, -4.0}, {0.0, 0.0}, {0.0, 10.0}, 5.0, {0, -4}},
        {{0.0, 2.0}, {0.0, 0.0}, {2.0, 2.0}, std::sqrt(2.0), {1, 1}},
        {{4.0, 4.0}, {0.0, 0.0}, {2.0, 2.0}, std::sqrt(8.0), {4, 4}},
        {{-1.0, 1.0}, {0.0, 0.0}, {2.0, -2.0}, std::sqrt(2.0), {-1, 1}},
        // A segment of one point: the distance to that point.
        {{4.0, 5.0}, {1.0, 1.0}, {1.0, 1.0}, 5.0, {1, 5}},
    };
    for (const auto& c : cases)
    {
        CPoint foot(-99, -99);
        EXPECT_NEAR(c.point.DistanceToSegment(c.a, c.b, &foot), c.distance, 1e-9)
            << c.point.x << ", " << c.point.y;
        EXPECT_TRUE(foot == c.foot) << foot.x << ", " << foot.y;
        EXPECT_NEAR(c.point.DistanceToSegment(c.a, c.b), c.distance, 1e-9);
    }
}

TEST(RealPointArraysTest, MeanNearestNeighbourDistance)
{
    const CRealPoint two[] = {{0.0, 0.0}, {3.0, 0.0}};
    EXPECT_DOUBLE_EQ(MeanNearestNeighbourDistance(two, 2), 3.0);
    // Every point counts, the last one too: (1 + 1 + 9) / 3.
    const CRealPoint three[] = {{0.0, 0.0}, {1.0, 0.0}, {10.0, 0.0}};
    EXPECT_DOUBLE_EQ(MeanNearestNeighbourDistance(three, 3), 11.0 / 3.0);
    const CRealPoint lastFar[] = {{10.0, 0.0}, {0.0, 0.0}, {1.0, 0.0}};
    EXPECT_DOUBLE_EQ(MeanNearestNeighbourDistance(lastFar, 3), 11.0 / 3.0);
    const CRealPoint grid[] = {{0.0, 0.0}, {0.0, 2.0}, {2.0, 0.0}, {2.0, 2.0}};
    EXPECT_DOUBLE_EQ(MeanNearestNeighbourDistance(grid, 4), 2.0);
    EXPECT_EQ(MeanNearestNeighbourDistance(two, 1), 0.0);
    EXPECT_EQ(MeanNearestNeighbourDistance(two, 0), 0.0);
    EXPECT_EQ(MeanNearestNeighbourDistance(nullptr, 5), 0.0);
}

TEST(RealPointArraysTest, SortCallbacks)
{
    CRealPoint points[] = {{3.0, 0.0}, {-1.0, 5.0}, {2.0, -1.0}, {0.0, 0.5}};
    std::qsort(points, 4, sizeof(CRealPoint), CompareRealPointsByX);
    const double byX[] = {-1.0, 0.0, 2.0, 3.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[i].x, byX[i]);
    std::qsort(points, 4, sizeof(CRealPoint), CompareRealPointsByDistance);
    const double byDistance[] = {0.0, 2.0, 3.0, -1.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[i].x, byDistance[i]);
    const CRealPoint a(1.0, 5.0), b(1.0, -7.0);
    EXPECT_EQ(CompareRealPointsByX(&a, &b), 0);
    EXPECT_EQ(CompareRealPointsByDistance(&a, &b), -1);
    EXPECT_EQ(CompareRealPointsByDistance(&b, &a), 1);
}

TEST(CRealPointWithUnitsTest, DefaultsToArbitraryUnits)
{
    const CRealPointWithUnits point;
    EXPECT_EQ(point.x.GetValue(""), 0.0);
    EXPECT_STREQ(point.x.GetUnit(), "a.u.");
    EXPECT_EQ(point.y.GetValue(""), 0.0);
    EXPECT_STREQ(point.y.GetUnit(), "a.u.");
    const CRealPointWithUnits given(CMeasure(2.0, "nm"), CMeasure(3.0, "\xB5m"));
    EXPECT_STREQ(given.x.GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(given.y.GetValue("nm"), 3000.0);
}

TEST(CRealRectTest, CornersAndEquality)
{
    EXPECT_TRUE(CRealRect() == CRealRect(0.0, 0.0, 0.0, 0.0));
    CRealRect rect(1.0, 2.0, -3.0, 4.5);
    EXPECT_EQ(rect.GetLeft(), 1.0);
    EXPECT_EQ(rect.GetTop(), 2.0);
    EXPECT_EQ(rect.GetRight(), -3.0);
    EXPECT_EQ(rect.GetBottom(), 4.5);
    EXPECT_TRUE(rect.GetTopLeft() == CRealPoint(1.0, 2.0));
    EXPECT_TRUE(rect.GetBottomRight() == CRealPoint(-3.0, 4.5));

    const CRealRect copy(rect);
    EXPECT_TRUE(copy == rect);
    rect.SetRect(1.0, 2.0, -3.0, 4.0);
    EXPECT_TRUE(copy != rect);
    CRealRect assigned;
    assigned = rect;
    EXPECT_TRUE(assigned == rect);
    const CRealRect differing[] = {
        {9.0, 2.0, -3.0, 4.0}, {1.0, 9.0, -3.0, 4.0}, {1.0, 2.0, 9.0, 4.0}, {1.0, 2.0, -3.0, 9.0}};
    for (const CRealRect& other : differing)
        EXPECT_TRUE(other != rect);
}
