#include <gtest/gtest.h>

#include <memory>

#include "LithoFaceTest.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstPoint.h"

namespace
{
constexpr const char* TWO_POINTS = "begin\n    Point (point = (1, 2))\n    Point (point = (3, 4))\nend\n";

// A figure whose text is two lines of ten characters with CR LF ends.
class CTwoLineFigure : public CLithoInstPoint
{
public:
    CString GetSourceCode(int, bool) const override { return "abcdefghij\r\nklmnopqrst"; }
};

class LithoSourceSyncTest : public LithoFaceTest
{
protected:
    CLithoInstBlock* Program() const { return Manager()->GetProgram(); }
    int EndPosition() const { return CodeView()->GetProgramEndPosition(); }
    CLithoInstruction* Child(int i) const { return Program()->GetChild(i); }
    int FirstPosition(const CLithoInstruction* pInstruction) const
    {
        int start = -1;
        pInstruction->GetTextRange(&start, nullptr);
        return start;
    }
};
} // namespace

TEST_F(LithoSourceSyncTest, TextAccessorsAnswerEmptyOutsideTheText)
{
    CodeView()->SetSourceText("begin\r\nend\r\n");
    EXPECT_EQ(CodeView()->GetTextFrom(6), "end\n");
    EXPECT_EQ(CodeView()->GetTextFrom(-1), "");
    EXPECT_EQ(CodeView()->GetTextRange(0, 4), "begin");
    EXPECT_EQ(CodeView()->GetTextRange(-1, 4), "");
    EXPECT_EQ(CodeView()->GetTextRange(6, 10), "");
    EXPECT_EQ(CodeView()->GetTextRange(6, 9), "end\n");
}

TEST_F(LithoSourceSyncTest, APointGoesBeforeTheFinalEndIndented)
{
    ASSERT_TRUE(Apply("begin\nend\n"));
    int line = -1;
    ASSERT_EQ(CodeView()->GetProgramEndPosition(&line), 6);
    EXPECT_EQ(line, 2);
    auto pPoint = std::make_unique<CLithoInstPoint>();
    pPoint->SetPosition(10, 20);
    const CString generated = pPoint->GetSourceCode(1, true) + "\n";
    ASSERT_TRUE(CodeView()->InsertInstructionText(pPoint.get()));
    CLithoInstruction* pInserted = pPoint.release();
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\n" + generated + "end\n");
    EXPECT_EQ(generated, "    Point (point = (10, 20))\n");
    EXPECT_EQ(EndPosition(), 6 + generated.GetLength());
    ASSERT_EQ(Program()->GetChildCount(), 1);
    EXPECT_EQ(Child(0), pInserted);
    EXPECT_EQ(FirstPosition(pInserted), 10);
    EXPECT_EQ(pInserted->GetToken(0).GetLineNumber(), 2);
    // The insertion is applied text: nothing is pending.
    EXPECT_FALSE(CodeView()->HasPendingChanges());
}

TEST_F(LithoSourceSyncTest, CarriageReturnsAreNotCountedInTheShift)
{
    ASSERT_TRUE(Apply("begin\nend\n"));
    auto pFigure = std::make_unique<CTwoLineFigure>();
    ASSERT_TRUE(CodeView()->InsertInstructionText(pFigure.get()));
    pFigure.release();
    EXPECT_EQ(EndPosition(), 6 + 22);
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\nabcdefghij\nklmnopqrst\nend\n");
    EXPECT_EQ(CodeView()->GetTextFrom(EndPosition()), "end\n");
}

TEST_F(LithoSourceSyncTest, InsertingFailsWhenTheFinalTokenIsNotInsideTheText)
{
    ASSERT_TRUE(Apply("begin\nend\n"));
    // The text shrank behind the program's back: its final token now stands at the text's end.
    CodeView()->SetSourceText("begin\n");
    CLithoInstPoint point;
    point.SetPosition(1, 1);
    EXPECT_FALSE(CodeView()->InsertInstructionText(&point));
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\n");
    EXPECT_EQ(Program()->GetChildCount(), 0);
    EXPECT_EQ(EndPosition(), 6);
    // Without a program nothing is inserted either.
    Manager()->ClearProgram();
    EXPECT_EQ(EndPosition(), -1);
    EXPECT_FALSE(CodeView()->InsertInstructionText(&point));
}

TEST_F(LithoSourceSyncTest, ALongerReplacementMovesEveryLaterToken)
{
    ASSERT_TRUE(Apply(TWO_POINTS));
    ASSERT_EQ(Program()->GetChildCount(), 2);
    auto* pFirst = dynamic_cast<CLithoInstPoint*>(Child(0));
    ASSERT_NE(pFirst, nullptr);
    const int secondBefore = FirstPosition(Child(1));
    const int endBefore = EndPosition();
    // "1" becomes "1000": three characters more.
    pFirst->SetPosition(1000, 2);
    ASSERT_EQ(CodeView()->ReplaceInstructionText(pFirst), 0);
    EXPECT_EQ(CodeView()->GetSourceText(),
              "begin\n    Point (point = (1000, 2))\n    Point (point = (3, 4))\nend\n");
    EXPECT_EQ(FirstPosition(Child(1)), secondBefore + 3);
    EXPECT_EQ(EndPosition(), endBefore + 3);
    EXPECT_EQ(FirstPosition(pFirst), 10);
    EXPECT_EQ(CodeView()->GetTextFrom(EndPosition()), "end\n");
    // An instruction without tokens has no stretch to replace.
    CLithoInstPoint loose;
    EXPECT_EQ(CodeView()->ReplaceInstructionText(&loose), -1);
}

TEST_F(LithoSourceSyncTest, ManyFiguresAreReplacedInOnePassWhateverTheirOrderInTheSelection)
{
    ASSERT_TRUE(Apply("begin\n    Point (point = (1, 2))\n    Point (point = (3, 4))\n"
                      "    Point (point = (55, 6))\nend\n"));
    ASSERT_EQ(Program()->GetChildCount(), 3);
    auto* pFirst = dynamic_cast<CLithoInstPoint*>(Child(0));
    auto* pThird = dynamic_cast<CLithoInstPoint*>(Child(2));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pThird, nullptr);
    // The first grows by three characters and the third shrinks by one, listed last to first;
    // a loose figure without tokens has no stretch and is passed over.
    pFirst->SetPosition(1000, 2);
    pThird->SetPosition(7, 6);
    CLithoInstPoint loose;
    CString source = CodeView()->GetSourceText();
    EXPECT_EQ(CodeView()->ReplaceInstructionTexts({pThird, &loose, pFirst}, &source), 2);
    const CString expected = "begin\n    Point (point = (1000, 2))\n    Point (point = (3, 4))\n"
                             "    Point (point = (7, 6))\nend\n";
    EXPECT_EQ(source, expected);
    // Each figure's tokens stand on its new text, the later one moved by what the first grew.
    EXPECT_EQ(FirstPosition(pFirst), 10);
    EXPECT_EQ(FirstPosition(pThird), expected.Find("Point (point = (7"));
    int start = -1;
    int end = -1;
    pThird->GetTextRange(&start, &end);
    EXPECT_EQ(source.Mid(start, end - start + 1), "Point (point = (7, 6))");
    EXPECT_EQ(pThird->GetToken(0).GetLineNumber(), 4);
    // The editor is not touched; the text set and compiled gives the same figures.
    EXPECT_NE(CodeView()->GetSourceText(), expected);
    ASSERT_TRUE(Apply(source));
    EXPECT_EQ(CodeView()->GetSourceText(), expected);
    EXPECT_EQ(CodeView()->ReplaceInstructionTexts({}, nullptr), 0);
}

TEST_F(LithoSourceSyncTest, RemovingLeavesTheIndentationAndTheLineEnd)
{
    ASSERT_TRUE(Apply(TWO_POINTS));
    const int secondBefore = FirstPosition(Child(1));
    const CString firstText = "Point (point = (1, 2))";
    ASSERT_TRUE(CodeView()->RemoveInstructionText(Child(0)));
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\n    \n    Point (point = (3, 4))\nend\n");
    EXPECT_EQ(FirstPosition(Child(1)), secondBefore - firstText.GetLength());
    EXPECT_EQ(CodeView()->GetTextFrom(EndPosition()), "end\n");
    CLithoInstPoint loose;
    EXPECT_FALSE(CodeView()->RemoveInstructionText(&loose));
}
