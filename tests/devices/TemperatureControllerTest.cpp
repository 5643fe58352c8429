#include <gtest/gtest.h>

#include <memory>

#include "devices/SerialTestBench.h"
#include "devices/TemperatureController.h"
#include "foundation/IniFile.h"

namespace
{
class TemperatureControllerTest : public SerialTestBench
{
};
} // namespace

TEST_F(TemperatureControllerTest, TheUpdatePeriodIsWholeSecondsWithSixHundredWhenMissingAndGoesBackAtTheEnd)
{
    struct
    {
        const char* pszStored;
        double lfPeriod;
        const char* pszWrittenBack;
    } const arrCases[] = {
        {nullptr, 600.0, "600"},
        {"2.7", 2.0, "2"},
        {"0", 0.0, "0"},
        {"-3.9", -3.0, "-3"},
    };
    for (const auto& test : arrCases)
    {
        m_pIni->RemoveKey("Environment", "Update period");
        if (test.pszStored)
            m_pIni->SetString("Environment", "Update period", test.pszStored);
        auto pSource = std::make_unique<CTemperatureController>("Test");
        EXPECT_DOUBLE_EQ(pSource->GetUpdatePeriod(), test.lfPeriod)
            << (test.pszStored ? test.pszStored : "none");
        pSource.reset();
        EXPECT_EQ(m_pIni->GetString("Environment", "Update period"), test.pszWrittenBack);
    }
}
