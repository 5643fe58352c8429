#include <gtest/gtest.h>

#include "foundation/MeasurePair.h"
#include "foundation/UnitAlgebra.h"
#include "shell/ZoltView.h"

namespace
{
struct Recalibration_t
{
    double lfOldStart;
    double lfOldEnd;
    double lfMin;
    double lfMax;
    bool bFlag;
    double lfFirst;
    double lfSecond;
};

TEST(ZoltViewRecalibration, TheOldRangeMapsOntoTheDestinationOrAnEmptyRangeTakesItsValues)
{
    const Recalibration_t cases[] = {
        {0.0, 10.0, 5.0, 25.0, false, 2.0, 5.0},
        // The old start goes to the minimum however the axis runs.
        {10.0, 0.0, 5.0, 25.0, false, -2.0, 25.0},
        {-4.0, 4.0, 0.0, 1.0, false, 0.125, 0.5},
        {3.0, 3.0, 5.0, 25.0, true, 5.0, 25.0},
    };
    for (const Recalibration_t& c : cases)
    {
        MeasurePair_t pair;
        CZoltView::ComputeRecalibration(&pair, c.lfOldStart, c.lfOldEnd, "nm", c.lfMin, c.lfMax, "\xB5m");
        SCOPED_TRACE(testing::Message() << c.lfOldStart << " .. " << c.lfOldEnd);
        EXPECT_EQ(pair.GetFlag(), c.bFlag);
        EXPECT_DOUBLE_EQ(pair.GetFirst().GetValue(""), c.lfFirst);
        EXPECT_DOUBLE_EQ(pair.GetSecond().GetValue(""), c.lfSecond);
        EXPECT_EQ(pair.GetFirst().GetUnit(), c.bFlag ? CString("\xB5m") : DivideUnits("\xB5m", "nm"));
        EXPECT_EQ(pair.GetSecond().GetUnit(), "\xB5m");
        if (!c.bFlag)
        {
            EXPECT_DOUBLE_EQ(c.lfOldEnd * c.lfFirst + c.lfSecond, c.lfMax);
        }
    }
    CZoltView::ComputeRecalibration(nullptr, 0.0, 1.0, "nm", 0.0, 1.0, "nm");
}
} // namespace
