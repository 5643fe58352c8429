#include <gtest/gtest.h>

#include <functional>

#include "common/GuiTest.h"
#include "data/DialogCommentsRepresentation.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"

namespace
{
class DialogCommentsRepresentationTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        GuiTest::TearDown();
    }

    // Runs the dialog; the step sees the text shown and may type another, then presses nCommand.
    INT_PTR Run(BOOL bEditable, const std::function<void(CDialog*, const CString&)>& step, UINT nCommand)
    {
        SetDialogTestHook(
            [step, nCommand](CDialog* pDialog)
            {
                CString strShown;
                pDialog->GetDlgItemText(IDC_RICHEDIT_COMMENTS, strShown);
                step(pDialog, strShown);
                pDialog->SendMessage(WM_COMMAND, nCommand, 0);
            });
        CDialogCommentsRepresentation dialog(&m_pHeader, "Miscellaneous", "Comments", bEditable);
        return dialog.DoModal();
    }

    CParametersFile m_header;
    CParametersFile* m_pHeader = &m_header;
};
} // namespace

TEST_F(DialogCommentsRepresentationTest, OkCreatesTheMissingKeyWithTheTextAsTyped)
{
    CString strShown = "unset";
    EXPECT_EQ(Run(
                  TRUE,
                  [&](CDialog* pDialog, const CString& strText)
                  {
                      strShown = strText;
                      pDialog->SetDlgItemText(IDC_RICHEDIT_COMMENTS, "tip changed\nafter line 12");
                  },
                  IDOK),
              IDOK);
    EXPECT_EQ(strShown, "");
    EXPECT_TRUE(m_header.HasKey("Miscellaneous", "Comments"));
    EXPECT_EQ(m_header.GetString("Miscellaneous", "Comments"), "tip changed\nafter line 12");
}

TEST_F(DialogCommentsRepresentationTest, CancelWritesNothingAndReadOnlyOkRewritesTheSameText)
{
    m_header.SetString("Miscellaneous", "Comments", "kept");
    EXPECT_EQ(Run(
                  TRUE,
                  [](CDialog* pDialog, const CString&)
                  { pDialog->SetDlgItemText(IDC_RICHEDIT_COMMENTS, "thrown away"); },
                  IDCANCEL),
              IDCANCEL);
    EXPECT_EQ(m_header.GetString("Miscellaneous", "Comments"), "kept");

    bool bReadOnly = false;
    EXPECT_EQ(Run(
                  FALSE,
                  [&](CDialog* pDialog, const CString& strText)
                  {
                      EXPECT_EQ(strText, "kept");
                      auto* pEdit = dynamic_cast<CRichEditCtrl*>(pDialog->GetDlgItem(IDC_RICHEDIT_COMMENTS));
                      ASSERT_NE(pEdit, nullptr);
                      bReadOnly = (pEdit->GetStyle() & ES_READONLY) != 0;
                  },
                  IDOK),
              IDOK);
    EXPECT_TRUE(bReadOnly);
    EXPECT_EQ(m_header.GetString("Miscellaneous", "Comments"), "kept");

    // The header is looked up through the caller's pointer: without one nothing is written.
    m_pHeader = nullptr;
    EXPECT_EQ(Run(
                  TRUE,
                  [](CDialog* pDialog, const CString& strText)
                  {
                      EXPECT_EQ(strText, "");
                      pDialog->SetDlgItemText(IDC_RICHEDIT_COMMENTS, "nowhere");
                  },
                  IDOK),
              IDOK);
    EXPECT_EQ(m_header.GetString("Miscellaneous", "Comments"), "kept");
}
