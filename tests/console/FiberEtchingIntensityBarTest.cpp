#include <gtest/gtest.h>

#include "acquisition/OpticalFiberEtchingData.h"
#include "console/DialogOpticalFiberEtching.h"

TEST(FiberEtchingIntensityBar, TheOpenSetFillsUpToTheLightAndTheCloseSetFromTheThreshold)
{
    using Levels = CDialogOpticalFiberEtching::BarLevels_t;
    // Levels of 0, 16383.5 and 32767 DAC units are -1, 0 and 1 of the bar.
    const struct
    {
        const char* pszCase;
        int iSet;
        int iLevel;
        int iThreshold;
        Levels expected;
    } CASES[] = {
        {"open, dark: filled to the light, marked up to the threshold",
         ETCHING_SET_OPEN,
         0,
         24575,
         {-1.0f, -1.0f, true, -1.0f, 0.5f}},
        {"open, light past the threshold: no mark",
         ETCHING_SET_OPEN,
         32767,
         24575,
         {-1.0f, 1.0f, false, -1.0f, -1.0f}},
        {"open, at the threshold", ETCHING_SET_OPEN, 24575, 24575, {-1.0f, 0.5f, false, -1.0f, -1.0f}},
        {"close, light above the threshold: filled from it",
         ETCHING_SET_CLOSE,
         32767,
         8192,
         {-0.5f, 1.0f, true, -1.0f, -0.5f}},
        {"close, light below the threshold: only the mark",
         ETCHING_SET_CLOSE,
         0,
         8192,
         {-1.0f, -1.0f, true, -1.0f, -0.5f}},
    };
    for (const auto& c : CASES)
    {
        const Levels levels = CDialogOpticalFiberEtching::ComputeBarLevels(c.iSet, c.iLevel, c.iThreshold);
        EXPECT_NEAR(levels.fFillLower, c.expected.fFillLower, 1e-3) << c.pszCase;
        EXPECT_NEAR(levels.fFillUpper, c.expected.fFillUpper, 1e-3) << c.pszCase;
        EXPECT_EQ(levels.bMark, c.expected.bMark) << c.pszCase;
        if (c.expected.bMark)
        {
            EXPECT_NEAR(levels.fMarkLower, c.expected.fMarkLower, 1e-3) << c.pszCase;
            EXPECT_NEAR(levels.fMarkUpper, c.expected.fMarkUpper, 1e-3) << c.pszCase;
        }
    }
}
