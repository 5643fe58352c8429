#pragma once

#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/ScriptedDsp.h"

// Settings of the acquisition read from a user file of the test's own, over a scripted board and
// its mailbox registered where the program's code finds them.
class BoardSettingsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
        SetDPRam(&m_dpram);
    }
    void TearDown() override
    {
        SetDPRam(nullptr);
        SetDsp(nullptr);
        ZoltAppTest::TearDown();
    }

    CUserSettingsFile m_settings;
    CScriptedDsp m_board;
    CDPRam m_dpram;
};
