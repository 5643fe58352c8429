#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "data/ImageSTM.h"

// A value of a result image at a matrix row and column, worked out by hand.
struct ExpectedHeight_t
{
    int r;
    int c;
    double lfValue;
};

// Each value of the image against the one worked out, naming its row and column.
inline void ExpectHeights(const CImageSTM& image, const std::vector<ExpectedHeight_t>& arrCases,
                          double lfTolerance)
{
    for (const ExpectedHeight_t& e : arrCases)
    {
        ASSERT_LT(e.r, image.GetRows());
        ASSERT_LT(e.c, image.GetColumns());
        EXPECT_NEAR(image.m_mxData[e.r][e.c], e.lfValue, lfTolerance) << "row " << e.r << ", column " << e.c;
    }
}
