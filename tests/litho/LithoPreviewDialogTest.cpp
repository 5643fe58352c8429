#include <gtest/gtest.h>

#include <string>

#include "LithoFaceTest.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoPreviewDialog.h"
#include "platform/ui/Dialog.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* ONE_LINE = "begin\n    Line (Begin = (-10, 0), End = (30, 5))\nend\n";

class LithoPreviewDialogTest : public LithoFaceTest
{
protected:
    LithoPreviewDialogTest() { m_bShowFace = false; }
    void TearDown() override
    {
        SetDialogTestHook({});
        LithoFaceTest::TearDown();
    }
    // The preview of the file, answered by pressing the buttons in turn; the texts it showed.
    INT_PTR Preview(const std::string& path, std::vector<UINT> arrPresses)
    {
        SetDialogTestHook(
            [this, arrPresses](CDialog* pDialog)
            {
                auto* pPreview = dynamic_cast<CLithoPreviewDialog*>(pDialog);
                ASSERT_NE(pPreview, nullptr);
                m_strHeight = pPreview->GetHeightText();
                m_strWidth = pPreview->GetWidthText();
                pDialog->GetWindowText(m_strTitle);
                pDialog->GetDlgItemText(IDC_LITHO_PREVIEW_CODE, m_strCode);
                for (const UINT nID : arrPresses)
                    if (pDialog->IsWindowVisible())
                        pDialog->SendMessage(WM_COMMAND, nID);
            });
        return PreviewLithographyPattern(path.c_str(), m_pFrame);
    }
    CString m_strHeight;
    CString m_strWidth;
    CString m_strTitle;
    CString m_strCode;
};
} // namespace

TEST_F(LithoPreviewDialogTest, APatternShowsItsExtentAndLoadsOnlyInTheLithographyFace)
{
    const std::string path = WriteLithoFile("line.litho", ONE_LINE);
    // Outside the lithography face Load says so and the dialog stays until Cancel.
    EXPECT_EQ(Preview(path, {IDOK, IDCANCEL}), IDCANCEL);
    EXPECT_EQ(m_strHeight, "Height amplitude: 10.0 nm.");
    EXPECT_EQ(m_strWidth, "Width amplitude: 60.0 nm.");
    EXPECT_EQ(m_strTitle, CString("Info: ") + path.c_str());
    EXPECT_EQ(m_strCode, "begin\r\n    Line (Begin = (-10, 0), End = (30, 5))\r\nend\r\n");
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Zolt must be in Lithography to open a lithography pattern");

    ShowFace();
    EXPECT_EQ(Preview(path, {IDOK}), IDOK);
    EXPECT_EQ(CodeView()->GetSourceText(), ONE_LINE);
    EXPECT_EQ(CodeView()->GetFilePath(), path.c_str());
    EXPECT_FALSE(CodeView()->GetCodeDocument()->IsModified());
}

TEST_F(LithoPreviewDialogTest, WithoutACompiledPatternTheTextsStayEmptyAndAMissingFileIsReported)
{
    const std::string path = WriteLithoFile("broken.litho", "begin\n    Nonsense(\nend\n");
    EXPECT_EQ(Preview(path, {IDCANCEL}), IDCANCEL);
    EXPECT_EQ(m_strHeight, "");
    EXPECT_EQ(m_strWidth, "");
    m_arrBoxes.clear();
    EXPECT_EQ(PreviewLithographyPattern((LithoFolder() / "missing.litho").string().c_str(), m_pFrame),
              IDCANCEL);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_NE(m_arrBoxes[0].Find("Error. Could not open"), -1);
}

// The preview compiles the pattern beside the face's program: the program's variables stay in
// the face's symbol table, and the pattern's own names never join it.
TEST_F(LithoPreviewDialogTest, APreviewLeavesTheProgramsVariablesAsTheyWere)
{
    ShowFace();
    ASSERT_TRUE(Apply("begin\n    float x\n    x = 100;\n    Point (point = (10, 0))\nend\n"));
    CompilerSymbolTable_t* pSymbols = Manager()->GetSymbolTable();
    ASSERT_GE(SymbolTableFind(pSymbols, "x"), 0);
    const std::string path = WriteLithoFile("other.litho", "begin\n    integer other\n    other = 2;\nend\n");
    EXPECT_EQ(Preview(path, {IDCANCEL}), IDCANCEL);
    EXPECT_GE(SymbolTableFind(pSymbols, "x"), 0);
    EXPECT_LT(SymbolTableFind(pSymbols, "other"), 0);
}
