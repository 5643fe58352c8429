#include <gtest/gtest.h>

#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/ZoltAppTest.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "devices/OmicronLaserPower.h"

namespace
{
class OmicronLaserPowerTest : public ZoltAppTest
{
protected:
    void TearDown() override
    {
        SetHeadSettings(nullptr);
        SetElectronics(nullptr);
        ZoltAppTest::TearDown();
    }
};

struct Case_t
{
    const char* pszApproach;
    // The lock-in board the control unit has, -1 for none.
    int iLockIn;
    bool bLaserPowerControl;
    bool bNCAFMWithLockIn;
    bool bExpected;
};

TEST_F(OmicronLaserPowerTest, OnlyAnOmicronNCAFMHeadWithLockIn0HasTheLaserControl)
{
    const Case_t arrCases[] = {
        {"Omicron NC-AFM", 0, true, true, true},   {"Omicron NC-AFM", 0, false, true, false},
        {"Omicron NC-AFM", 1, true, false, false}, {"Omicron NC-AFM", -1, true, false, false},
        {"Omicron", 0, true, false, false},        {"NC-AFM Interface", 0, true, false, false},
        {"omicron nc-afm", 0, true, false, false}, {"Omicron NC-AFM ", 0, true, false, false},
    };
    auto pFrame = std::make_unique<CMainDAFrame>();
    ASSERT_EQ(GetMainDAFrame(), pFrame.get());
    for (const Case_t& test : arrCases)
    {
        CHeadSettings head;
        head.m_strApproach = test.pszApproach;
        head.m_bLaserPowerControl = test.bLaserPowerControl;
        SetHeadSettings(&head);
        CElectronics unit;
        if (test.iLockIn >= 0)
        {
            ASSERT_TRUE(unit.AddLockIn(test.iLockIn, std::make_unique<CLockIn>(test.iLockIn)));
        }
        SetElectronics(&unit);
        EXPECT_EQ(pFrame->IsOmicronNCAFMWithLockIn(), test.bNCAFMWithLockIn)
            << test.pszApproach << " " << test.iLockIn;
        EXPECT_EQ(HasOmicronLaserPowerControl(), test.bExpected) << test.pszApproach << " " << test.iLockIn;
        SetElectronics(nullptr);
        SetHeadSettings(nullptr);
    }
}

TEST_F(OmicronLaserPowerTest, NoFrameOrNoHeadGivesNoLaserControl)
{
    CHeadSettings head;
    head.m_strApproach = "Omicron NC-AFM";
    head.m_bLaserPowerControl = true;
    CElectronics unit;
    ASSERT_TRUE(unit.AddLockIn(0, std::make_unique<CLockIn>(0)));
    SetElectronics(&unit);
    SetHeadSettings(&head);
    ASSERT_EQ(GetMainDAFrame(), nullptr);
    EXPECT_FALSE(HasOmicronLaserPowerControl());

    auto pFrame = std::make_unique<CMainDAFrame>();
    EXPECT_TRUE(HasOmicronLaserPowerControl());
    SetHeadSettings(nullptr);
    EXPECT_FALSE(pFrame->IsOmicronNCAFMWithLockIn());
    EXPECT_FALSE(HasOmicronLaserPowerControl());
    // The frame forgets itself when it goes.
    pFrame.reset();
    EXPECT_EQ(GetMainDAFrame(), nullptr);
}
} // namespace
