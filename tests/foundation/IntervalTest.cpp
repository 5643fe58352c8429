#include <gtest/gtest.h>

#include "foundation/Interval.h"

TEST(CBasicIntervalTest, EndsAndAboveFlag)
{
    const struct
    {
        int type;
        double x;
        bool contains;
        bool above;
    } cases[] = {
        {INTERVAL_OPEN_UPPER, 0.0, true, false}, {INTERVAL_OPEN_UPPER, 1.0, false, true},
        {INTERVAL_OPEN_UPPER, 0.5, true, false}, {INTERVAL_OPEN_UPPER, -1.0, false, false},
        {INTERVAL_CLOSED, 1.0, true, false},     {INTERVAL_CLOSED, 0.0, true, false},
        {INTERVAL_CLOSED, 1.5, false, true},     {INTERVAL_CLOSED, -1.0, false, false},
        {INTERVAL_OPEN, 0.0, false, false},      {INTERVAL_OPEN, 1.0, false, true},
        {INTERVAL_OPEN, 0.5, true, false},       {INTERVAL_OPEN_LOWER, 0.0, false, false},
        {INTERVAL_OPEN_LOWER, 1.0, true, false}, {INTERVAL_OPEN_LOWER, 1.0000001, false, true},
    };
    for (const auto& c : cases)
    {
        const CBasicInterval<double> range(0.0, 1.0, c.type);
        bool above = !c.above;
        EXPECT_EQ(range.Contains(c.x, &above), c.contains) << c.type << " " << c.x;
        if (!c.contains)
        {
            EXPECT_EQ(above, c.above) << c.type << " " << c.x;
        }
        EXPECT_EQ(range.Contains(c.x), c.contains);
    }

    // A type outside 0-3 contains nothing and leaves the flag alone.
    const CBasicInterval<double> unknown(0.0, 1.0, 4);
    bool above = true;
    EXPECT_FALSE(unknown.Contains(0.5, &above));
    EXPECT_FALSE(unknown.Contains(2.0, &above));
    EXPECT_TRUE(above);
    above = false;
    EXPECT_FALSE(CBasicInterval<double>(0.0, 1.0, -1).Contains(2.0, &above));
    EXPECT_FALSE(above);
}

TEST(CIntervalTest, SingleRangesAndCombinations)
{
    EXPECT_FALSE(CInterval<double>().Contains(0.0));
    EXPECT_TRUE(CInterval<double>(0.0, 1.0, INTERVAL_CLOSED).Contains(1.0));

    CInterval<double> allOf;
    allOf.SetKind(INTERVAL_ALL_OF);
    CInterval<double> anyOf;
    anyOf.SetKind(INTERVAL_ANY_OF);
    // Without children "all of" holds every number and "any of" none.
    EXPECT_TRUE(allOf.Contains(-1e300));
    EXPECT_FALSE(anyOf.Contains(0.0));

    EXPECT_TRUE(allOf.AddChild(new CInterval<double>(0.0, 10.0, INTERVAL_CLOSED)));
    EXPECT_TRUE(allOf.AddChild(new CInterval<double>(5.0, 20.0, INTERVAL_OPEN)));
    EXPECT_TRUE(anyOf.AddChild(new CInterval<double>(0.0, 1.0, INTERVAL_OPEN_UPPER)));
    EXPECT_TRUE(anyOf.AddChild(new CInterval<double>(2.0, 3.0, INTERVAL_OPEN_LOWER)));
    EXPECT_FALSE(anyOf.AddChild(nullptr));
    EXPECT_EQ(anyOf.GetChildCount(), 2);

    const struct
    {
        double x;
        bool all;
        bool any;
    } cases[] = {
        {5.0, false, false}, {7.0, true, false},  {10.0, true, false}, {10.5, false, false},
        {0.0, false, true},  {1.0, false, false}, {2.0, false, false}, {3.0, false, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(allOf.Contains(c.x), c.all) << c.x;
        EXPECT_EQ(anyOf.Contains(c.x), c.any) << c.x;
    }

    // Nested: any of ([0, 1), (2, 3]) and all of ([0, 10], (5, 20)).
    CInterval<double> nested;
    nested.SetKind(INTERVAL_ANY_OF);
    nested.AddChild(new CInterval<double>(anyOf));
    nested.AddChild(new CInterval<double>(allOf));
    EXPECT_TRUE(nested.Contains(0.5));
    EXPECT_TRUE(nested.Contains(7.0));
    EXPECT_FALSE(nested.Contains(4.0));

    CInterval<double> unknownKind(0.0, 1.0, INTERVAL_CLOSED);
    unknownKind.SetKind(7);
    EXPECT_FALSE(unknownKind.Contains(0.5));
}

TEST(CIntervalTest, CopiesAreDeepAndClearEmpties)
{
    CInterval<double>* pSource = new CInterval<double>;
    pSource->SetKind(INTERVAL_ANY_OF);
    pSource->AddChild(new CInterval<double>(0.0, 1.0, INTERVAL_CLOSED));
    const CInterval<double> copy(*pSource);
    CInterval<double> assigned(5.0, 6.0, INTERVAL_CLOSED);
    assigned = *pSource;
    assigned = assigned;
    delete pSource;
    EXPECT_EQ(copy.GetKind(), INTERVAL_ANY_OF);
    EXPECT_TRUE(copy.Contains(0.5));
    EXPECT_TRUE(assigned.Contains(0.5));
    EXPECT_FALSE(assigned.Contains(5.5));

    CInterval<double> range(0.0, 1.0, INTERVAL_CLOSED);
    range.Clear();
    EXPECT_FALSE(range.Contains(0.5));
    assigned.Clear();
    EXPECT_EQ(assigned.GetChildCount(), 0);
    EXPECT_FALSE(assigned.Contains(0.5));
}
