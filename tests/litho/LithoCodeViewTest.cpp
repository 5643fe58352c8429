#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QUrl>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "LithoFaceTest.h"
#include "common/FileSizeLimit.h"
#include "common/LogLines.h"
#include "common/TestChild.h"
#include "foundation/ZoltMessages.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/FontDialog.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* PENDING_CHILD_VARIABLE = "ZOLT_LITHO_PENDING_CHILD";
constexpr COLORREF EXECUTED = RGB(252, 40, 40);
constexpr const char* TWO_POINTS = "begin\n  Point(Point = (1, 2))\n  Point(Point = (3, 4))\nend\n";

class LithoCodeViewTest : public LithoFaceTest
{
protected:
    void Type(const CString& text)
    {
        CodeView()->SetSourceText(text);
        PumpPendingMessages();
    }
    bool IsModified() const { return CodeView()->GetCodeDocument()->IsModified() != FALSE; }
};
} // namespace

TEST_F(LithoCodeViewTest, EditsMarkTheTitleAndHighlightsLeaveTheMarkAlone)
{
    EXPECT_EQ(CodeTitle(), "Source code");
    EXPECT_FALSE(IsModified());
    // On a clean document the highlight adds no mark.
    CodeView()->HighlightRange(0, 4);
    CodeView()->ClearHighlight();
    EXPECT_EQ(CodeTitle(), "Source code");
    Type("begin\nend\nx");
    EXPECT_EQ(CodeTitle(), "Source code*");
    CodeView()->HighlightRange(6, 8);
    EXPECT_EQ(CodeView()->GetCharColor(6), EXECUTED);
    EXPECT_EQ(CodeView()->GetCharColor(8), EXECUTED);
    EXPECT_NE(CodeView()->GetCharColor(5), EXECUTED);
    EXPECT_NE(CodeView()->GetCharColor(9), EXECUTED);
    EXPECT_EQ(CodeTitle(), "Source code*");
    CodeView()->ClearHighlight();
    EXPECT_NE(CodeView()->GetCharColor(6), EXECUTED);
    EXPECT_EQ(CodeTitle(), "Source code*");
    EXPECT_TRUE(IsModified());
    // The run's messages mark the same way.
    CodeView()->SendMessage(WM_LITHO_MARK_RANGE, 0, 4);
    EXPECT_EQ(CodeView()->GetCharColor(0), EXECUTED);
    CodeView()->SendMessage(WM_LITHO_CLEAR_MARK);
    EXPECT_NE(CodeView()->GetCharColor(0), EXECUTED);
}

TEST_F(LithoCodeViewTest, AClearUnmarksEveryStepSinceTheLastAndMarksAnEditMoved)
{
    // 'a' at 8, 'b' at 12, 'c' at 16.
    Type("begin\n  a\n  b\n  c\nend\n");
    CodeView()->ClearHighlight();
    CodeView()->HighlightRange(16, 16);
    CodeView()->HighlightRange(8, 8);
    CodeView()->ClearHighlight();
    EXPECT_NE(CodeView()->GetCharColor(8), EXECUTED);
    EXPECT_NE(CodeView()->GetCharColor(16), EXECUTED);
    // Two characters typed before a mark move it to 14.
    CodeView()->HighlightRange(12, 12);
    auto* pEdit = qobject_cast<QPlainTextEdit*>(CodeView()->GetWidget());
    ASSERT_NE(pEdit, nullptr);
    QTextCursor(pEdit->document()).insertText("xx");
    PumpPendingMessages();
    ASSERT_EQ(CodeView()->GetCharColor(14), EXECUTED);
    CodeView()->ClearHighlight();
    EXPECT_NE(CodeView()->GetCharColor(14), EXECUTED);
}

TEST_F(LithoCodeViewTest, TheStatusLineShowsTheLineOfTheSelection)
{
    Type("l1\nl2\nl3\nl4\nl5\nl6\n");
    struct Case_t
    {
        long nStart;
        long nEnd;
        const char* pszLine;
    };
    // Line 3 starts at 6, line 5 at 12: a selection ending at a line's start counts the line above.
    for (const Case_t c : {Case_t{6, 12, "Line 4"}, Case_t{12, 12, "Line 5"}, Case_t{0, 0, "Line 1"}})
    {
        CodeView()->SetSel(c.nStart, c.nEnd);
        CodeView()->RefreshStatusLine();
        EXPECT_EQ(m_pFrame->GetStatusText(1), c.pszLine) << c.nStart << "-" << c.nEnd;
        EXPECT_EQ(m_pFrame->GetStatusText(0), "Editing lithography code.");
    }
}

TEST_F(LithoCodeViewTest, OnlyLithographySourceIsLoaded)
{
    struct Case_t
    {
        const char* pszName;
        const char* pszText;
        bool bLoaded;
    };
    const Case_t cases[] = {
        {"capitals.litho", "   BEGIN\nend\n", true},
        {"comment.litho", "\t// a pattern\nbegin\nend\n", true},
        {"block.litho", "/* a pattern */ begin end", true},
        {"assignment.litho", "a = 1;\nbegin\nend\n", false},
        {"PICTURE.BMP", "BM\x36\x00\x00\x00", false},
    };
    for (const Case_t& c : cases)
    {
        m_arrBoxes.clear();
        CodeView()->OnLithoFileNew();
        const std::string path = WriteDataFile(c.pszName, c.pszText);
        EXPECT_EQ(CodeView()->LoadFile(path.c_str(), m_folder.Path().string().c_str()) != FALSE, c.bLoaded)
            << c.pszName;
        if (c.bLoaded)
        {
            EXPECT_EQ(CodeView()->GetSourceText(), c.pszText) << c.pszName;
            EXPECT_EQ(CodeTitle(), CString("Source code - ") + path.c_str()) << c.pszName;
            EXPECT_TRUE(CodeView()->HasPendingChanges()) << c.pszName;
            EXPECT_TRUE(m_arrBoxes.empty()) << c.pszName;
        }
        else
        {
            EXPECT_EQ(CodeView()->GetSourceText(), "begin\nend\n") << c.pszName;
            ASSERT_EQ(m_arrBoxes.size(), 1u) << c.pszName;
            EXPECT_EQ(m_arrBoxes[0], CString("Error. Could not open ") + path.c_str());
        }
    }
    m_arrBoxes.clear();
    EXPECT_FALSE(CodeView()->LoadFile((m_folder.Path() / "missing.litho").string().c_str(), ""));
    EXPECT_EQ(m_arrBoxes.size(), 1u);
}

TEST_F(LithoCodeViewTest, ADroppedBitmapIsRefusedAndDroppedSourceLoads)
{
    const std::string bitmap = WriteDataFile("dropped.litho", "BM begin\nend\n");
    CodeView()->SendMessage(WM_DROPFILES,
                            reinterpret_cast<WPARAM>(CreateDrop({bitmap.c_str()}, POINT{5, 5})));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "It's not posible drag and drop a bitmap file in the source code window.");
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\nend\n");
    const std::string source = WriteDataFile("dropped2.litho", TWO_POINTS);
    CodeView()->SendMessage(WM_DROPFILES,
                            reinterpret_cast<WPARAM>(CreateDrop({source.c_str()}, POINT{5, 5})));
    EXPECT_EQ(CodeView()->GetSourceText(), TWO_POINTS);
    EXPECT_EQ(m_arrBoxes.size(), 1u);
}

TEST_F(LithoCodeViewTest, FilesDraggedOntoTheTextAreDropsWhoseBitmapsAreRefused)
{
    auto* pEdit = qobject_cast<QPlainTextEdit*>(CodeView()->GetWidget());
    ASSERT_NE(pEdit, nullptr);
    // Qt delivers drags over the text to the editor's viewport; a file manager offers the file's
    // name as text beside its URL.
    const auto Drag = [&](const std::string& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        data.setText(QString::fromStdString(path));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pEdit->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted()) << path;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pEdit->viewport(), &drop);
        PumpPendingMessages();
    };
    // A bitmap by its content, whatever its name says.
    Drag(WriteDataFile("picture.litho", std::string("BM\x36\x00\x00\x00", 6) + "begin\nend\n"));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "It's not posible drag and drop a bitmap file in the source code window.");
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\nend\n");
    const std::string source = WriteDataFile("dragged.litho", TWO_POINTS);
    Drag(source);
    EXPECT_EQ(CodeView()->GetSourceText(), TWO_POINTS);
    EXPECT_EQ(CodeTitle(), CString("Source code - ") + source.c_str());
    EXPECT_EQ(m_arrBoxes.size(), 1u);
}

TEST_F(LithoCodeViewTest, UnappliedEditsAreAppliedDroppedOrKept)
{
    ASSERT_TRUE(Apply(TWO_POINTS));
    const CString edited = "begin\n  Point(Point = (5, 6))\nend\n";
    struct Case_t
    {
        int iAnswer;
        bool bResult;
        const char* pszText;
        int iChildren;
    };
    for (const Case_t c : {Case_t{IDCANCEL, false, edited, 2}, Case_t{IDNO, true, TWO_POINTS, 2},
                           Case_t{IDYES, true, edited, 1}})
    {
        ASSERT_TRUE(Apply(TWO_POINTS));
        Type(edited);
        // A save that Yes asks for goes to a file of its own.
        m_strDialogPath = (m_folder.Path() / "applied.litho").string().c_str();
        m_iAnswer = c.iAnswer;
        m_arrBoxes.clear();
        EXPECT_EQ(CodeView()->ConfirmPendingChanges(), c.bResult) << c.iAnswer;
        EXPECT_NE(m_arrBoxes.front().Find("Last changes in the source code are about to be lost."), -1);
        EXPECT_EQ(CodeView()->GetSourceText(), c.pszText) << c.iAnswer;
        EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), c.iChildren) << c.iAnswer;
    }
    EXPECT_FALSE(CodeView()->HasPendingChanges());
    // Without unapplied edits nothing is asked.
    m_arrBoxes.clear();
    EXPECT_TRUE(CodeView()->ConfirmPendingChanges());
    EXPECT_TRUE(m_arrBoxes.empty());
}

// The question's "do not ask again" holds for the rest of the run, so it is tried in a program
// run of its own.
TEST_F(LithoCodeViewTest, NoWithDoNotAskAgainDropsLaterEditsSilently)
{
    if (!std::getenv(PENDING_CHILD_VARIABLE))
    {
        CTestChild child(PENDING_CHILD_VARIABLE,
                         "LithoCodeViewTest.NoWithDoNotAskAgainDropsLaterEditsSilently", "1");
        ASSERT_TRUE(child.Started());
        // The child's own test report goes to the shared output; its exit code tells the result.
        const ChildEnd_t end = child.End();
        EXPECT_TRUE(end.bExited);
        EXPECT_EQ(end.iExitCode, 0);
        return;
    }
    ASSERT_TRUE(Apply(TWO_POINTS));
    Type("begin\nend\n");
    m_iAnswer = IDNO | MB_CHECKBOXCHECKED;
    EXPECT_TRUE(CodeView()->ConfirmPendingChanges());
    EXPECT_EQ(m_arrBoxes.size(), 1u);
    Type("begin\n  Point(Point = (7, 8))\nend\n");
    m_iAnswer = IDYES;
    EXPECT_TRUE(CodeView()->ConfirmPendingChanges());
    EXPECT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(CodeView()->GetSourceText(), TWO_POINTS);
    EXPECT_TRUE(LogContains("discarded without asking"));
}

TEST_F(LithoCodeViewTest, AFailedSaveKeepsTheOldFileAndTheMark)
{
    const std::string path = WriteDataFile("kept.litho", "begin\nend\n");
    ASSERT_TRUE(CodeView()->LoadFile(path.c_str(), m_folder.Path().string().c_str()));
    Type("begin\n  Point(Point = (1, 2))\nend\n");
    ASSERT_EQ(CodeTitle(), CString("Source code - ") + path.c_str() + "*");
    {
        CFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(CodeView()->SaveSource());
    }
    EXPECT_EQ(ReadFile(path), "begin\nend\n");
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_NE(m_arrBoxes[0].Find(CString("Error saving ") + path.c_str()), -1);
    EXPECT_EQ(CodeTitle(), CString("Source code - ") + path.c_str() + "*");
    // The unsaved text is not compiled: the save is asked for again and fails again.
    m_arrBoxes.clear();
    {
        CFileSizeLimit limit(8);
        EXPECT_FALSE(CodeView()->Compile(false, true));
    }
    EXPECT_EQ(m_arrBoxes.size(), 1u);
    // Saved, the mark goes.
    EXPECT_TRUE(CodeView()->SaveSource());
    EXPECT_EQ(ReadFile(path), "begin\n  Point(Point = (1, 2))\nend\n");
    EXPECT_EQ(CodeTitle(), CString("Source code - ") + path.c_str());
    // A name without a folder goes into the editor's folder, named with either separator.
    for (const char* pszFolder : {"/", "\\"})
    {
        const CString folder = CString(m_folder.Path().string().c_str()) + pszFolder;
        CodeView()->SetLoadedText("bare.litho", TWO_POINTS, folder);
        Type(TWO_POINTS);
        EXPECT_TRUE(CodeView()->SaveSource()) << pszFolder;
        EXPECT_EQ(ReadFile((m_folder.Path() / "bare.litho").string()), TWO_POINTS) << pszFolder;
        std::filesystem::remove(m_folder.Path() / "bare.litho");
    }
}

TEST_F(LithoCodeViewTest, SaveAsTakesTheChosenFileAndACancelChangesNothing)
{
    Type(TWO_POINTS);
    m_strDialogPath = "";
    EXPECT_FALSE(CodeView()->SaveSourceAs());
    EXPECT_EQ(CodeTitle(), "Source code*");
    const std::string path = (m_folder.Path() / "chosen.litho").string();
    m_strDialogPath = path.c_str();
    EXPECT_TRUE(CodeView()->SaveSourceAs());
    EXPECT_EQ(ReadFile(path), TWO_POINTS);
    EXPECT_EQ(CodeTitle(), CString("Source code - ") + path.c_str());
    EXPECT_TRUE(CodeView()->NeedsCompile());
}

TEST_F(LithoCodeViewTest, TheFontDialogChangesTheEditorsFontInPoints)
{
    EXPECT_EQ(CodeView()->GetEditorFont().lfHeight, -10);
    EXPECT_STREQ(CodeView()->GetEditorFont().lfFaceName, "Courier New");
    LONG lShownHeight = 0;
    SetFontDialogTestHook(
        [&lShownHeight](LOGFONT& font, COLORREF&)
        {
            lShownHeight = font.lfHeight;
            font.lfHeight = lShownHeight * 2;
            std::strcpy(font.lfFaceName, "Arial");
            return TRUE;
        });
    CodeView()->SendMessage(WM_COMMAND, ID_FONT);
    SetFontDialogTestHook({});
    // The dialog shows the height in pixels; the editor keeps it in points.
    EXPECT_LT(lShownHeight, 0);
    EXPECT_EQ(CodeView()->GetEditorFont().lfHeight, -20);
    EXPECT_STREQ(CodeView()->GetEditorFont().lfFaceName, "Arial");
    SetFontDialogTestHook([](LOGFONT&, COLORREF&) { return FALSE; });
    CodeView()->SendMessage(WM_COMMAND, ID_FONT);
    SetFontDialogTestHook({});
    EXPECT_EQ(CodeView()->GetEditorFont().lfHeight, -20);
}
