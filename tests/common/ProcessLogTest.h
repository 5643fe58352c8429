#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/LogLines.h"
#include "foundation/Logger.h"
#include "foundation/ThreadManager.h"

// A test with the process's log and thread registry of its own, made fresh for each test without
// an application object.
class ProcessLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pLogger = std::make_unique<CLogger>();
        m_pThreadManager = std::make_unique<CThreadManager>();
        ASSERT_EQ(GetLogger(), m_pLogger.get());
        ASSERT_EQ(GetThreadManager(), m_pThreadManager.get());
    }
    void TearDown() override
    {
        m_pThreadManager.reset();
        m_pLogger.reset();
    }

    std::unique_ptr<CLogger> m_pLogger;
    std::unique_ptr<CThreadManager> m_pThreadManager;
};
