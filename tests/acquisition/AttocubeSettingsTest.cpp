#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "acquisition/AttocubeSettings.h"
#include "common/UserSettingsFile.h"

// What the main settings file holds for an axis, and the positioner axis the microscope's X gets.
TEST(AttocubeSettingsTest, EachStoredAxisIsTakenAsAWholeNumberAndAMissingOneKeepsItsDefault)
{
    const struct
    {
        const char* pszStored;
        int iXAxis;
    } arrCases[] = {
        {nullptr, 1},
        {"0", 0},
        {"2.9", 2},
        {"-4", -4},
        // Hand-edited beyond the int range or not a number: defined, never undefined behaviour.
        {"1e20", INT_MAX},
        {"-1e20", INT_MIN},
        {"nan", 0},
    };
    for (const auto& test : arrCases)
    {
        SCOPED_TRACE(test.pszStored ? test.pszStored : "missing");
        CUserSettingsFile settings;
        ASSERT_TRUE(settings.IsValid());
        std::string strContent = "[Attocube Settings]\n\n    Z Axis: 5\n";
        if (test.pszStored)
            strContent += std::string("    X Axis: ") + test.pszStored + "\n";
        CIniFile& ini = settings.Open(strContent);
        {
            CAttocubeSettings axes;
            EXPECT_EQ(axes.GetXAxis(), test.iXAxis);
            EXPECT_EQ(axes.GetYAxis(), 2);
            EXPECT_EQ(axes.GetZAxis(), 5);
            axes.SetYAxis(0);
        }
        // What the user chose goes back to the file when the settings go.
        EXPECT_EQ(ini.GetNumber(CAttocubeSettings::SECTION, "Y Axis"), 0.0);
        EXPECT_EQ(ini.GetNumber(CAttocubeSettings::SECTION, "Z Axis"), 5.0);
    }
}
