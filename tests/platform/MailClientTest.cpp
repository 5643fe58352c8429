#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/MailClient.h"

namespace
{
CArray<CString> g_arrLaunched;
int g_iLaunches = 0;

BOOL RecordLaunch(const CArray<CString>& arguments)
{
    g_arrLaunched = arguments;
    ++g_iLaunches;
    return TRUE;
}

class MailClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_arrLaunched.RemoveAll();
        g_iLaunches = 0;
        SetMailLauncherHook(&RecordLaunch);
    }
    void TearDown() override { SetMailLauncherHook(nullptr); }
};

std::vector<std::string> Texts(const CArray<CString>& arguments)
{
    std::vector<std::string> texts;
    for (const CString& argument : arguments)
        texts.emplace_back(argument.GetString());
    return texts;
}
} // namespace

TEST_F(MailClientTest, EveryTextIsAnArgumentOfItsOwn)
{
    ASSERT_TRUE(OpenMailComposer("support@zolt.example", "Zolt Dump File", "Dump information; see 'it'.",
                                 "/home/u/.cache/zolt/1700000000.dump"));
    EXPECT_EQ(Texts(g_arrLaunched),
              (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Zolt Dump File", "--body",
                                        "Dump information; see 'it'.", "--attach",
                                        "/home/u/.cache/zolt/1700000000.dump", "support@zolt.example"}));
}

TEST_F(MailClientTest, EmptyTextsAreLeftOut)
{
    ASSERT_TRUE(OpenMailComposer("", "", "", "/tmp/x.dump"));
    EXPECT_EQ(Texts(g_arrLaunched),
              (std::vector<std::string>{"xdg-email", "--utf8", "--attach", "/tmp/x.dump"}));
}

TEST_F(MailClientTest, RecipientThatReadsAsAnOptionIsRefused)
{
    EXPECT_FALSE(OpenMailComposer("--attach=/etc/passwd", "s", "b", "/tmp/x.dump"));
    EXPECT_EQ(g_iLaunches, 0);
}
