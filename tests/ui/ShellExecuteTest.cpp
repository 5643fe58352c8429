#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/TemporaryFolder.h"
#include "platform/ui/ShellExecute.h"

namespace
{
// Records what the desktop's opener would have been started with.
class ShellExecuteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetShellOpenerTestHook(
            [this](const CArray<CString>& arguments)
            {
                std::vector<CString> started;
                for (int i = 0; i < arguments.GetSize(); ++i)
                    started.push_back(arguments[i]);
                m_arrStarted.push_back(started);
                return m_bStarts ? TRUE : FALSE;
            });
    }
    void TearDown() override { SetShellOpenerTestHook({}); }

    std::vector<std::vector<CString>> m_arrStarted;
    bool m_bStarts = true;
};
} // namespace

TEST_F(ShellExecuteTest, OnlyWebAndMailLinksReachTheOpenerAsOneArgument)
{
    const struct
    {
        const char* verb;
        const char* target;
        INT_PTR result;
        const char* opened;
    } cases[] = {
        {"open", "https://example.org/zolt", 33, "https://example.org/zolt"},
        {nullptr, "http://example.org/a b;rm -rf ~", 33, "http://example.org/a b;rm -rf ~"},
        {"open", "  HTTPS://EXAMPLE.ORG  ", 33, "HTTPS://EXAMPLE.ORG"},
        {"open", "mailto: contact@example.org", 33, "mailto:contact@example.org"},
        {"open", "MAILTO:x@example.org", 33, "mailto:x@example.org"},
        {"open", "file:///etc/passwd", SE_ERR_NOASSOC, nullptr},
        {"open", "javascript:alert(1)", SE_ERR_NOASSOC, nullptr},
        {"open", "/usr/bin/xterm", SE_ERR_NOASSOC, nullptr},
        {"open", "-e https://example.org", SE_ERR_NOASSOC, nullptr},
        {"open", "httpx://example.org", SE_ERR_NOASSOC, nullptr},
        {"open", "", SE_ERR_NOASSOC, nullptr},
        {"open", nullptr, SE_ERR_NOASSOC, nullptr},
        {"print", "https://example.org", SE_ERR_NOASSOC, nullptr},
    };
    for (const auto& testCase : cases)
    {
        m_arrStarted.clear();
        const INT_PTR result = ShellExecuteResult(
            ShellExecute(nullptr, testCase.verb, testCase.target, nullptr, nullptr, SW_SHOW));
        const char* target = testCase.target ? testCase.target : "(null)";
        EXPECT_EQ(result, testCase.result) << target;
        if (!testCase.opened)
        {
            EXPECT_TRUE(m_arrStarted.empty()) << target;
            continue;
        }
        ASSERT_EQ(m_arrStarted.size(), 1u) << target;
        ASSERT_EQ(m_arrStarted[0].size(), 2u) << target;
        EXPECT_EQ(m_arrStarted[0][0], "xdg-open");
        EXPECT_EQ(m_arrStarted[0][1], testCase.opened);
    }
}

TEST_F(ShellExecuteTest, AnOpenerThatDoesNotStartIsAFileNotFound)
{
    m_bStarts = false;
    EXPECT_EQ(
        ShellExecuteResult(ShellExecute(nullptr, "open", "https://example.org", nullptr, nullptr, SW_SHOW)),
        SE_ERR_FNF);
    EXPECT_EQ(m_arrStarted.size(), 1u);
}

TEST_F(ShellExecuteTest, OnlyAnExistingFolderIsShown)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CString strFolder(folder.Path().string().c_str());
    EXPECT_TRUE(ShellOpenFolder(strFolder));
    ASSERT_EQ(m_arrStarted.size(), 1u);
    EXPECT_EQ(m_arrStarted[0][1], strFolder);

    m_arrStarted.clear();
    EXPECT_FALSE(ShellOpenFolder(strFolder + "/missing"));
    EXPECT_FALSE(ShellOpenFolder(""));
    const CString strFile(folder.WriteFile("plain.txt", "text").c_str());
    EXPECT_FALSE(ShellOpenFolder(strFile));
    EXPECT_TRUE(m_arrStarted.empty());

    m_bStarts = false;
    EXPECT_FALSE(ShellOpenFolder(strFolder));
}

TEST_F(ShellExecuteTest, OnlyAnExistingFileOfTheKindIsShown)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CString strVideo(folder.WriteFile("Help.AVI", "RIFF").c_str());
    const CString strText(folder.WriteFile("help.txt", "text").c_str());
    const CString strFolder(folder.Path().string().c_str());
    std::filesystem::create_directory(folder.Path() / "videos.avi");
    const struct
    {
        CString file;
        const char* extension;
        bool shown;
    } cases[] = {
        {strVideo, ".avi", true}, {strFolder + "/missing.avi", ".avi", false},
        {strText, ".avi", false}, {strFolder + "/videos.avi", ".avi", false},
        {strVideo, "", false},    {".avi", ".avi", false},
        {"", ".avi", false},
    };
    for (const auto& testCase : cases)
    {
        m_arrStarted.clear();
        EXPECT_EQ(ShellOpenFileOfKind(testCase.file, testCase.extension) != FALSE, testCase.shown)
            << testCase.file.GetString();
        ASSERT_EQ(m_arrStarted.size(), testCase.shown ? 1u : 0u) << testCase.file.GetString();
        if (testCase.shown)
        {
            EXPECT_EQ(m_arrStarted[0], (std::vector<CString>{"xdg-open", testCase.file}));
        }
    }
    m_bStarts = false;
    EXPECT_FALSE(ShellOpenFileOfKind(strVideo, ".avi"));
}
