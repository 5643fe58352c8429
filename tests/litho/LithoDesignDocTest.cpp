#include <gtest/gtest.h>

#include <memory>

#include "litho/LithoDesignDoc.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"

namespace
{
// A program of two points, A and B, for the selection to point into.
class LithoDesignDocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pProgram.reset(
            m_compiler.CompileText("begin\n  Point(Point = (1, 1))\n  Point(Point = (2, 2))\nend\n"));
        ASSERT_NE(m_pProgram, nullptr);
        ASSERT_EQ(m_pProgram->GetChildCount(), 2);
        m_pA = m_pProgram->GetChild(0);
        m_pB = m_pProgram->GetChild(1);
    }

    CLithoCompiler m_compiler;
    std::unique_ptr<CLithoInstBlock> m_pProgram;
    CLithoInstruction* m_pA = nullptr;
    CLithoInstruction* m_pB = nullptr;
};
} // namespace

TEST_F(LithoDesignDocTest, ToggledPairsLeaveTheSelectionAndAThirdClickKeepsOne)
{
    CLithoDesignDoc doc;
    // Nothing to clear or mark before the list exists.
    doc.ClearSelection();
    doc.MarkSelectionSelected();
    doc.RemoveToggledPairs();
    EXPECT_EQ(doc.GetSelection(), nullptr);

    for (CLithoInstruction* pEntry : {m_pA, m_pB, m_pA})
        doc.AddToSelection(pEntry);
    m_pA->SetSelected(true);
    doc.RemoveToggledPairs();
    ASSERT_EQ(doc.GetSelection()->GetChildCount(), 1);
    EXPECT_EQ(doc.GetSelection()->GetChild(0), m_pB);
    EXPECT_FALSE(m_pA->IsSelected());

    doc.ClearSelection();
    EXPECT_FALSE(m_pB->IsSelected());
    for (int i = 0; i < 3; ++i)
        doc.AddToSelection(m_pA);
    doc.RemoveToggledPairs();
    doc.MarkSelectionSelected();
    ASSERT_EQ(doc.GetSelection()->GetChildCount(), 1);
    EXPECT_EQ(doc.GetSelection()->GetChild(0), m_pA);
    EXPECT_TRUE(m_pA->IsSelected());
}

TEST_F(LithoDesignDocTest, TheClipboardHandsOutCopiesAndTheDocumentLeavesTheProgramWhole)
{
    {
        CLithoDesignDoc doc;
        EXPECT_EQ(doc.GetClipboardCopy(0), nullptr);
        doc.AddCopyToClipboard(m_pA);
        doc.AddCopyToClipboard(m_pB);
        ASSERT_NE(doc.GetClipboard(), nullptr);
        ASSERT_EQ(doc.GetClipboard()->GetChildCount(), 2);
        EXPECT_EQ(doc.GetClipboardCopy(2), nullptr);
        EXPECT_EQ(doc.GetClipboardCopy(-1), nullptr);
        const std::unique_ptr<CLithoInstruction> pCopy(doc.GetClipboardCopy(1));
        ASSERT_NE(pCopy, nullptr);
        EXPECT_NE(pCopy.get(), m_pB);
        EXPECT_NE(pCopy.get(), doc.GetClipboard()->GetChild(1));
        EXPECT_EQ(pCopy->GetSourceCode(0, true), m_pB->GetSourceCode(0, true));
        doc.ClearClipboard();
        EXPECT_EQ(doc.GetClipboard(), nullptr);
        // The document goes with figures still selected.
        doc.AddToSelection(m_pA);
        doc.AddToSelection(m_pB);
    }
    ASSERT_EQ(m_pProgram->GetChildCount(), 2);
    // Under the address sanitizer a figure deleted through the selection fails here.
    EXPECT_NE(m_pA->GetSourceCode(0, true).Find("Point"), -1);
    EXPECT_NE(m_pB->GetSourceCode(0, true).Find("Point"), -1);
}
