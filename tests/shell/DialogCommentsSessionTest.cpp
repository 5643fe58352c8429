#include <gtest/gtest.h>

#include <QTextEdit>

#include <functional>

#include "common/ZoltAppTest.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"
#include "shell/DialogCommentsSession.h"

namespace
{
INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog*)>& action)
{
    SetDialogTestHook(action);
    const INT_PTR result = dialog.DoModal();
    SetDialogTestHook({});
    return result;
}

CRichEditCtrl* Comments(CDialog* pDialog)
{
    return dynamic_cast<CRichEditCtrl*>(pDialog->GetDlgItem(IDC_RICHEDIT_COMMENTS));
}

class DialogCommentsSessionTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
    }
};
} // namespace

TEST_F(DialogCommentsSessionTest, OkWritesTheEditedCommentsBackAndCancelLeavesThemAlone)
{
    CString strComments = "Au(111), 4 K";
    CDialogCommentsSession accepted(&strComments, true);
    CString strShown;
    bool bReadOnly = true;
    EXPECT_EQ(RunModal(accepted,
                       [&](CDialog* pDialog)
                       {
                           CRichEditCtrl* pEdit = Comments(pDialog);
                           ASSERT_NE(pEdit, nullptr);
                           pEdit->GetWindowText(strShown);
                           bReadOnly = static_cast<QTextEdit*>(pEdit->GetWidget())->isReadOnly();
                           pEdit->SetWindowText("Au(111), 4 K, new tip");
                           pDialog->SendMessage(WM_COMMAND, IDOK);
                       }),
              IDOK);
    EXPECT_EQ(strShown, "Au(111), 4 K");
    EXPECT_FALSE(bReadOnly);
    EXPECT_EQ(strComments, "Au(111), 4 K, new tip");

    CDialogCommentsSession cancelled(&strComments, true);
    EXPECT_EQ(RunModal(cancelled,
                       [](CDialog* pDialog)
                       {
                           Comments(pDialog)->SetWindowText("dropped");
                           pDialog->SendMessage(WM_COMMAND, IDCANCEL);
                       }),
              IDCANCEL);
    EXPECT_EQ(strComments, "Au(111), 4 K, new tip");
}

TEST_F(DialogCommentsSessionTest, APreviewShowsTheStoredCommentsReadOnlyOnPaleYellow)
{
    CString strComments = "Stored with the session";
    CDialogCommentsSession preview(&strComments, false);
    CString strCaption;
    bool bReadOnly = false;
    COLORREF crBackground = 0;
    RunModal(preview,
             [&](CDialog* pDialog)
             {
                 pDialog->GetWindowText(strCaption);
                 CRichEditCtrl* pEdit = Comments(pDialog);
                 ASSERT_NE(pEdit, nullptr);
                 bReadOnly = static_cast<QTextEdit*>(pEdit->GetWidget())->isReadOnly();
                 crBackground = pEdit->GetBackgroundColor();
                 pDialog->SendMessage(WM_COMMAND, IDOK);
             });
    EXPECT_EQ(strCaption, "Comments");
    EXPECT_TRUE(bReadOnly);
    EXPECT_EQ(crBackground, CDialogCommentsSession::COMMENTS_BACKGROUND);
    EXPECT_EQ(crBackground, RGB(255, 255, 200));
    EXPECT_EQ(strComments, "Stored with the session");

    // Without the caller's text the dialog still opens and OK writes nothing.
    CDialogCommentsSession orphan(nullptr, true);
    EXPECT_EQ(RunModal(orphan, [](CDialog* pDialog) { pDialog->SendMessage(WM_COMMAND, IDOK); }), IDOK);
}
