#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "common/GuiTest.h"
#include "common/ProcessLogTest.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Threads.h"

namespace
{
// Boxes answered by a test hook that notes what each box was asked to show.
class MessageBoxesTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_asked.push_back(params);
                m_dwHookThread = GetCurrentThreadId();
                return m_iAnswer.load();
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        ProcessLogTest::TearDown();
    }

    // The text of the last log line, without the logger's number and time.
    static CString LastLogText()
    {
        const CArray<CString> lines = LogLines();
        if (lines.GetSize() == 0)
            return "<empty log>";
        const CString& line = lines[lines.GetSize() - 1];
        const int start = line.Find(")]&nbsp;") + 8;
        return line.Mid(start, line.Find("</li>") - start);
    }

    const MessageBoxParams_t& LastAsked() const { return m_asked.back(); }

    std::vector<MessageBoxParams_t> m_asked;
    std::atomic<int> m_iAnswer{IDOK};
    std::atomic<DWORD> m_dwHookThread{0};
};
} // namespace

TEST_F(MessageBoxesTest, HelpersChooseCaptionAndIconAndLogTheAnswer)
{
    const struct
    {
        std::function<int()> show;
        const char* caption;
        UINT type;
        int answer;
        const char* logged;
    } cases[] = {
        {[] { return ShowMessage("Scan finished"); }, "Zolt", MB_OK | MB_ICONWARNING, IDOK,
         "Scan finished -> OK"},
        {[] { return ShowMessageBox("Low signal", MB_ICONWARNING | MB_OK); }, "Warning",
         MB_OK | MB_ICONWARNING, IDOK, "Low signal -> OK"},
        {[] { return ShowMessageBox("No board", MB_ICONERROR); }, "Error", MB_OK | MB_ICONERROR, IDOK,
         "No board -> OK"},
        {[] { return ShowMessageBox("Stop?", MB_ICONQUESTION | MB_YESNO); }, "Zolt",
         MB_YESNO | MB_ICONQUESTION, IDNO, "Stop? -> No"},
        {[] { return ShowMessageBox("Saved", MB_ICONINFORMATION); }, "Zolt", MB_OK | MB_ICONINFORMATION, IDOK,
         "Saved -> OK"},
        {[] { return ShowMessageBox("Keep?", MB_YESNO); }, "Zolt", MB_YESNO | MB_ICONQUESTION, IDYES,
         "Keep? -> Yes"},
        {[] { return ShowMessageBox("Save changes?", MB_YESNOCANCEL); }, "Zolt",
         MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL, "Save changes? -> Cancel"},
        {[] { return ShowMessageBox("Continue?", MB_OKCANCEL); }, "Zolt", MB_OKCANCEL | MB_ICONWARNING, IDOK,
         "Continue? -> OK"},
        {[] { return ShowMessageBox("Port busy", MB_ABORTRETRYIGNORE); }, "Zolt", MB_ABORTRETRYIGNORE,
         IDRETRY, "Port busy -> Retry"},
        {[] { return ShowMessageBox("Again?", MB_RETRYCANCEL); }, "Zolt", MB_RETRYCANCEL, IDRETRY,
         "Again? -> Retry"},
        {[] { return ShowMessageBoxCaption("Tip", MB_OK, "Hint"); }, "Hint", MB_OK | MB_ICONWARNING, IDOK,
         "Tip -> OK"},
        {[] { return ShowMessageBoxCaption("Broken", MB_ICONHAND, ""); }, "Error", MB_OK | MB_ICONHAND, IDOK,
         "Broken -> OK"},
        {[] { return ShowInfoMessage("Done", "", 0); }, "Zolt", MB_OK | MB_ICONINFORMATION, IDOK,
         "Done -> OK"},
        {[] { return ShowInfoMessage("Done", "Movie", 0); }, "Movie", MB_OK | MB_ICONINFORMATION, IDOK,
         "Done -> OK"},
        {[]
         {
             bool bDontShowAgain = false;
             return ShowMessageOwned("Later", &bDontShowAgain);
         },
         "Zolt", MB_OK | MB_ICONINFORMATION | MB_CHECKBOX | MB_CHECKBOXUNDERBUTTONS, IDOK, "Later -> OK"},
        {[] { return ShowMessageOwned("Later", nullptr); }, "Zolt", MB_OK | MB_ICONINFORMATION, IDOK,
         "Later -> OK"},
    };
    for (const auto& testCase : cases)
    {
        m_iAnswer = testCase.answer;
        EXPECT_EQ(testCase.show(), testCase.answer) << testCase.logged;
        ASSERT_FALSE(m_asked.empty());
        EXPECT_EQ(LastAsked().strCaption, testCase.caption) << testCase.logged;
        // Every helper asks for the built-in English button texts.
        EXPECT_EQ(LastAsked().uType, testCase.type | MB_NORESOURCE) << testCase.logged;
        EXPECT_EQ(LastAsked().iTimeoutSeconds, 0) << testCase.logged;
        EXPECT_EQ(LastLogText(), CString("[WM_MESSAGE_BOX] ") + testCase.logged);
    }
}

TEST_F(MessageBoxesTest, PreparedTypeKeepsItsOwnIconAndCaption)
{
    const struct
    {
        UINT type;
        const char* caption;
        UINT prepared;
        const char* preparedCaption;
    } cases[] = {
        {MB_OK, "", MB_OK | MB_ICONWARNING, "Zolt"},
        {MB_ICONERROR | MB_YESNO, "", MB_ICONERROR | MB_YESNO, "Error"},
        {MB_USERICON | MB_OK, "", MB_USERICON | MB_OK, "Zolt"},
        {MB_CANCELTRYCONTINUE, "Own", MB_CANCELTRYCONTINUE, "Own"},
        // The caption follows the type as given, before an icon is added.
        {MB_YESNO | MB_DEFBUTTON2, "", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, "Zolt"},
    };
    for (const auto& testCase : cases)
    {
        UINT type = testCase.type;
        CString caption = testCase.caption;
        PrepareMessageBoxType(type, caption);
        EXPECT_EQ(type, testCase.prepared | MB_NORESOURCE) << testCase.type;
        EXPECT_EQ(caption, testCase.preparedCaption) << testCase.type;
    }
}

TEST_F(MessageBoxesTest, TimeOutIsCountedInWholeSeconds)
{
    const struct
    {
        int timeoutMs;
        int seconds;
    } cases[] = {{2500, 2}, {500, 0}, {1000, 1}, {0, 0}, {-1, 0}};
    for (const auto& testCase : cases)
    {
        ShowMessageBoxTimeout("Closing soon", MB_OK, testCase.timeoutMs);
        EXPECT_EQ(LastAsked().iTimeoutSeconds, testCase.seconds) << testCase.timeoutMs;
        ShowInfoMessage("Closing soon", "", testCase.timeoutMs);
        EXPECT_EQ(LastAsked().iTimeoutSeconds, testCase.seconds) << testCase.timeoutMs;
    }
}

TEST_F(MessageBoxesTest, LoggedTextIsOneLineAndButtonTextsLoseTheirMarks)
{
    ShowMessage("First line\nsecond line");
    EXPECT_EQ(LastAsked().strText, "First line\nsecond line");
    EXPECT_EQ(LastLogText(), "[WM_MESSAGE_BOX] First line second line -> OK");

    const MessageBoxButtonTexts_t texts = {{IDYES, "&Keep"}, {IDNO, "Dis&card"}};
    m_iAnswer = IDNO;
    EXPECT_EQ(ShowMessageBoxParent("Changes?", MB_YESNO, nullptr, 0, &texts), IDNO);
    EXPECT_EQ(LastAsked().buttonTexts, texts);
    EXPECT_EQ(LastLogText(), "[WM_MESSAGE_BOX] Changes? -> Discard");

    m_iAnswer = IDOK;
    ZoltMessageBox("Secret 1234\nvalue", "Zolt", MB_OK, nullptr, 0, 0, nullptr, "Zolt", nullptr, -1, 0,
                   "Password\nbox");
    EXPECT_EQ(LastLogText(), "[WM_MESSAGE_BOX] Password box -> OK");
}

TEST_F(MessageBoxesTest, DoNotShowAgainIsSetOnlyWhenTickedAndStored)
{
    bool bDontShowAgain = false;
    m_iAnswer = IDYES;
    EXPECT_EQ(ShowMessageBoxEx("Overwrite?", MB_YESNO, "", &bDontShowAgain, MB_DISABLE_NO), IDYES);
    EXPECT_EQ(LastAsked().uType & (MB_CHECKBOX | MB_CHECKBOXUNDERBUTTONS),
              MB_CHECKBOX | MB_CHECKBOXUNDERBUTTONS);
    EXPECT_EQ(LastAsked().uDisabledButtons, MB_DISABLE_NO);
    EXPECT_FALSE(bDontShowAgain);

    m_iAnswer = IDYES | static_cast<int>(MB_CHECKBOXCHECKED);
    EXPECT_EQ(ShowMessageBoxEx("Overwrite?", MB_YESNO, "", &bDontShowAgain, 0), IDYES);
    EXPECT_TRUE(bDontShowAgain);

    // Untouched, a flag keeps what it held.
    m_iAnswer = IDNO;
    EXPECT_EQ(ShowMessageBoxParent("Overwrite?", MB_YESNO, &bDontShowAgain, 0, nullptr), IDNO);
    EXPECT_TRUE(bDontShowAgain);

    // Without a store name the answer is not kept.
    bool bNotStored = false;
    m_iAnswer = IDOK | static_cast<int>(MB_CHECKBOXCHECKED);
    ZoltMessageBox("Note", "Zolt", MB_OK, &bNotStored, 0, 0, nullptr, "", nullptr, -1, 0, "");
    EXPECT_FALSE(bNotStored);

    // A box that starts ticked gives the tick back in its answer.
    m_iAnswer = IDOK | static_cast<int>(MB_CHECKBOXCHECKED);
    EXPECT_EQ(ShowMessageBoxEx("Note", MB_OK | MB_CHECKBOXCHECKED, "", &bNotStored, 0),
              IDOK | static_cast<int>(MB_CHECKBOXCHECKED));
    EXPECT_TRUE(bNotStored);
}

TEST_F(MessageBoxesTest, WorkerAskingAQuestionGetsTheAnswerGivenOnTheGuiThread)
{
    m_iAnswer = IDNO;
    const DWORD dwAnswer = RunOnWorkerWithEvents(
        [] { return static_cast<DWORD>(ShowMessageBox("Stop the approach?", MB_YESNO)); });
    EXPECT_EQ(dwAnswer, static_cast<DWORD>(IDNO));
    EXPECT_EQ(m_dwHookThread.load(), GetCurrentThreadId());
    EXPECT_EQ(LastLogText(), "[WM_MESSAGE_BOX] Stop the approach? -> No");
}

TEST_F(MessageBoxesTest, BoxWithoutAnAnswerIsLoggedSo)
{
    m_iAnswer = 0;
    EXPECT_EQ(ShowMessage("Nobody there"), 0);
    EXPECT_EQ(LastLogText(), "[ZoltMessageBox] No answer to: Nobody there");
}
