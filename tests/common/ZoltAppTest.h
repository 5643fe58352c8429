#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/ZoltApp.h"
#include "foundation/Logger.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Threads.h"

// A test with an application object of its own, and so a fresh log and thread registry.
class ZoltAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pApp = std::make_unique<CZoltApp>();
        ASSERT_EQ(GetZoltApp(), m_pApp.get());
    }
    void TearDown() override { m_pApp.reset(); }

    static CArray<CString> LogLines()
    {
        CArray<CString> lines;
        if (CLogger* pLogger = GetLogger())
            pLogger->CopyLines(&lines);
        return lines;
    }
    static bool LogContains(const char* text)
    {
        for (const CString& line : LogLines())
            if (line.Find(text) >= 0)
                return true;
        return false;
    }

    std::unique_ptr<CZoltApp> m_pApp;
};

// Same-named mutexes are shared by every process of the user, parallel test runs included.
inline CString UniqueName(const char* base)
{
    CString name;
    name.Format("%s %u", base, static_cast<unsigned>(GetCurrentProcessId()));
    return name;
}
