#include <gtest/gtest.h>

#include <vector>

#include "common/GuiTest.h"
#include "common/ProcessLogTest.h"
#include "platform/ui/FontFaces.h"

namespace
{
class FontFacesTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
    }
};
} // namespace

TEST_F(FontFacesTest, EachMissingFamilyIsLoggedOnceWithAFaceItStandsFor)
{
    EXPECT_EQ(
        LogMissingFontFamilies({"liberation serif", "Liberation Sans", "Liberation Mono", "DejaVu Sans"}), 0);
    EXPECT_EQ(LogLines().GetSize(), 0);

    EXPECT_EQ(LogMissingFontFamilies({"DejaVu Sans"}), 3);
    const CArray<CString> lines = LogLines();
    ASSERT_EQ(lines.GetSize(), 3);
    EXPECT_GE(lines[0].Find("\"Liberation Serif\" is not installed: texts in \"Times New Roman\""), 0);
    EXPECT_GE(lines[1].Find("\"Liberation Sans\" is not installed: texts in \"Arial\""), 0);
    EXPECT_GE(lines[2].Find("\"Liberation Mono\" is not installed: texts in \"Courier New\""), 0);
}

// scripts/setup installs every family the faces map to.
TEST_F(FontFacesTest, TheMappedFamiliesAreInstalled)
{
    EXPECT_EQ(LogMissingFontFamilies(), 0);
    for (const CString& line : LogLines())
        ADD_FAILURE() << line.GetString();
}
