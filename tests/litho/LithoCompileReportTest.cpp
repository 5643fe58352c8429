#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "LithoFaceTest.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/RichEditBarCompilingLithography.h"
#include "platform/ui/Font.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF HEADING_BLUE = RGB(0, 70, 255);
constexpr COLORREF SUCCESS_GREEN = RGB(0, 128, 0);
constexpr COLORREF ERROR_RED = RGB(252, 40, 40);

// The report's lines, with the colour and boldness of each line's first character.
struct ReportLine_t
{
    CString strText;
    COLORREF crColor;
    bool bBold;
};

class LithoCompileReportTest : public LithoFaceTest
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(LithoFolder());
        WriteLithoFile("a_start.conf", "begin\nend\n");
        WriteLithoFile("a_finish.conf", "begin\nend\n");
        LithoFaceTest::SetUp();
        Manager()->SetLithoDrawingConfig("a", 0);
    }
    CRichEditBarCompilingLithography* Bar() const { return CodeView()->GetCompileBar(); }
    std::vector<ReportLine_t> Report() const
    {
        CRichEditCtrl& edit = Bar()->GetEditCtrl();
        CString text;
        edit.GetWindowText(text);
        std::vector<ReportLine_t> lines;
        int start = 0;
        while (start < text.GetLength())
        {
            int end = text.Find('\n', start);
            if (end < 0)
                end = text.GetLength();
            CHARFORMAT2 cf;
            edit.SetSel(start, start + 1);
            edit.GetSelectionCharFormat(cf);
            lines.push_back({text.Mid(start, end - start), cf.crTextColor, (cf.dwEffects & CFE_BOLD) != 0});
            start = end + 1;
        }
        return lines;
    }
    static std::vector<CString> Texts(const std::vector<ReportLine_t>& lines)
    {
        std::vector<CString> texts;
        for (const ReportLine_t& line : lines)
            texts.push_back(line.strText);
        return texts;
    }
};
} // namespace

TEST_F(LithoCompileReportTest, ACleanCompileReportsSevenLinesInTheirColours)
{
    ASSERT_NE(Manager()->GetCurrentDrawingConfig(), nullptr);
    ASSERT_TRUE(Apply("begin\n  Point(Point = (1, 2))\nend\n"));
    const std::vector<ReportLine_t> lines = Report();
    ASSERT_EQ(lines.size(), 10u) << Texts(lines).size();
    // The time, then each section after an empty line.
    EXPECT_EQ(lines[0].strText.GetLength(), 8);
    EXPECT_EQ(lines[0].strText[2], ':');
    const std::vector<CString> expected = {"",
                                           "Main code:",
                                           "\tCompilation was done succesfully.",
                                           "",
                                           "Start drawing configuration:",
                                           "\tCompilation was done succesfully.",
                                           "",
                                           "Finish drawing configuration:",
                                           "\tCompilation was done succesfully."};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i + 1].strText, expected[i]) << i + 1;
    for (const std::size_t i : {2u, 5u, 8u})
    {
        EXPECT_EQ(lines[i].crColor, HEADING_BLUE) << i;
        EXPECT_TRUE(lines[i].bBold) << i;
    }
    for (const std::size_t i : {3u, 6u, 9u})
    {
        EXPECT_EQ(lines[i].crColor, SUCCESS_GREEN) << i;
        EXPECT_FALSE(lines[i].bBold) << i;
    }
    EXPECT_EQ(lines[0].crColor, RGB(0, 0, 0));
}

TEST_F(LithoCompileReportTest, ErrorsAreCountedWithTheirPlural)
{
    struct Case_t
    {
        const char* pszText;
        const char* pszHeading;
    };
    for (const Case_t c :
         {Case_t{"begin\n  Nonsense(Point = (1, 2))\nend\n", "\tFound 1 error: "},
          Case_t{"begin\n  foo\n  Sleep(Milliseconds = 1)\n  bar\nend\n", "\tFound 2 errors: "}})
    {
        EXPECT_FALSE(Apply(c.pszText)) << c.pszText;
        const std::vector<ReportLine_t> lines = Report();
        ASSERT_GE(lines.size(), 5u) << c.pszText;
        EXPECT_EQ(lines[2].strText, "Main code:");
        EXPECT_EQ(lines[3].strText, c.pszHeading) << c.pszText;
        EXPECT_EQ(lines[3].crColor, ERROR_RED);
        EXPECT_EQ(lines[4].strText.Left(6), "\tLine ") << c.pszText;
        EXPECT_EQ(lines[4].crColor, RGB(0, 0, 0));
        // A compile that fails reports no configuration sections.
        EXPECT_EQ(Texts(lines).back().Find("drawing configuration"), -1);
    }
}

TEST_F(LithoCompileReportTest, RuntimeMessagesAreReportedAsErrorsAndShowTheBar)
{
    Bar()->ShowBar(SW_HIDE);
    ASSERT_FALSE(m_pFrame->IsCompilationResultsVisible());
    EXPECT_FALSE(Apply("begin\n  SetDrawingConfig(Name = \"nowhere\")\nend\n"));
    const std::vector<ReportLine_t> lines = Report();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3].strText, "\tFound 1 error: ");
    EXPECT_EQ(lines[3].crColor, ERROR_RED);
    EXPECT_EQ(lines[4].strText, "\tInvalid drawing configuration: nowhere");
    EXPECT_EQ(Manager()->GetErrorCount(), 0);
    EXPECT_TRUE(Bar()->IsWindowVisible() || m_pFrame->IsCompilationResultsVisible());
    // A compile that succeeds leaves the bar as it is.
    EXPECT_TRUE(Apply("begin\nend\n"));
    EXPECT_TRUE(Bar()->IsWindowVisible());
}

TEST_F(LithoCompileReportTest, UnsavedTextIsSavedFirstAndACancelWritesNoReport)
{
    ASSERT_TRUE(Apply("begin\nend\n"));
    CString before;
    Bar()->GetEditCtrl().GetWindowText(before);
    CodeView()->SetSourceText("begin\n  Point(Point = (1, 2))\nend\n");
    m_strDialogPath = "";
    m_iDialogs = 0;
    m_arrBoxes.clear();
    EXPECT_FALSE(CodeView()->Compile(true, true));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Main source code has changed. You must save it to disk before continuing.");
    EXPECT_EQ(m_iDialogs, 1);
    CString after;
    Bar()->GetEditCtrl().GetWindowText(after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(CodeView()->HasPendingChanges());
    // Saved, it compiles and the report says so.
    m_strDialogPath = (m_folder.Path() / "saved.litho").string().c_str();
    EXPECT_TRUE(CodeView()->Compile(true, true));
    const std::vector<ReportLine_t> lines = Report();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3].strText, "\tThe code has been saved to disk.");
    EXPECT_FALSE(CodeView()->HasPendingChanges());
}

TEST_F(LithoCompileReportTest, TheBarIsReadOnlyAndAPlainRangeClearsBoldAndItalics)
{
    CRichEditCtrl& edit = Bar()->GetEditCtrl();
    EXPECT_NE(edit.GetStyle() & ES_READONLY, 0u);
    Bar()->SetText("heading\nbody");
    const std::vector<CRichEditFormat> bold = {{0, 12, RGB(1, 2, 3), true, true}};
    Bar()->ApplyFormats(&bold);
    const std::vector<CRichEditFormat> plain = {{0, 7, RGB(4, 5, 6), false, false}};
    Bar()->ApplyFormats(&plain);
    Bar()->ApplyFormats(nullptr);
    for (const auto& [iAt, crColor, dwEffects] :
         {std::tuple{0, RGB(4, 5, 6), DWORD{0}}, std::tuple{9, RGB(1, 2, 3), DWORD{CFE_BOLD | CFE_ITALIC}}})
    {
        CHARFORMAT2 cf;
        edit.SetSel(iAt, iAt + 1);
        edit.GetSelectionCharFormat(cf);
        EXPECT_EQ(cf.crTextColor, crColor) << iAt;
        EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC), dwEffects) << iAt;
    }
    // Any command but SW_SHOW hides the bar.
    Bar()->ShowBar(SW_SHOW);
    EXPECT_TRUE(Bar()->IsWindowVisible());
    Bar()->ShowBar(0);
    EXPECT_FALSE(Bar()->IsWindowVisible());
    Bar()->ShowBar(SW_SHOW);
    EXPECT_TRUE(Bar()->IsWindowVisible());
}

TEST_F(LithoCompileReportTest, TheBarWritesInTheFramesFontWhenTheFrameHasOne)
{
    // The frame of the face has none: the bar keeps the font it was made with.
    ASSERT_EQ(m_pFrame->GetFont(), nullptr);
    const CFont* pMadeWith = Bar()->GetEditCtrl().GetFont();
    ASSERT_NE(pMadeWith, nullptr);
    CFont frameFont;
    ASSERT_TRUE(frameFont.CreatePointFont(140, "Courier New"));
    ASSERT_NE(frameFont.m_hObject, pMadeWith->m_hObject);
    m_pFrame->SetFont(&frameFont, FALSE);
    CRichEditBarCompilingLithography bar(IDC_RICH_EDIT_BAR_COMPILING_LITHO + 1, "Second results");
    ASSERT_TRUE(bar.CreateInFrame(m_pFrame));
    const CFont* pTaken = bar.GetEditCtrl().GetFont();
    ASSERT_NE(pTaken, nullptr);
    EXPECT_EQ(pTaken->m_hObject, frameFont.m_hObject);
    bar.DestroyWindow();
    m_pFrame->SetFont(nullptr, FALSE);
}
