#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "platform/ui/MessageBox.h"

// Files of the test's own folder read and written inside the application, with the text of every
// message box shown meanwhile.
class NativeFileTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText.GetString());
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        ZoltAppTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return (m_folder.Path() / name).string(); }

    CTemporaryFolder m_folder;
    std::vector<std::string> m_arrBoxes;
};
