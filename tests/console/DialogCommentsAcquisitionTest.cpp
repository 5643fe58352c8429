#include <gtest/gtest.h>

#include "acquisition/Comments.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "common/ProgramFolderTest.h"
#include "console/DialogCommentsAcquisition.h"
#include "console/MainDAFrame.h"
#include "foundation/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"

namespace
{
// The program on the simulated hardware with an acquisition running and its comments bar.
class DialogCommentsAcquisitionTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        ASSERT_TRUE(StartProgram("CommentsBar"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(Start());
    }
    bool Start()
    {
        if (!m_pFrame->StartAcquisition(TRUE, ""))
            return false;
        m_pBar = dynamic_cast<CDialogCommentsAcquisition*>(m_pFrame->m_pDialogComments);
        return m_pBar && m_pBar->GetEditor() && GetDADoc() && GetDADoc()->GetComments();
    }
    void Type(const char* pszText)
    {
        m_pBar->GetEditor()->SetSel(0, -1);
        m_pBar->GetEditor()->ReplaceSel(pszText);
    }
    CString EditorText() const
    {
        CString strText;
        m_pBar->GetEditor()->GetWindowText(strText);
        return strText;
    }
    static CComments& Comments() { return *GetDADoc()->GetComments(); }

    CMainDAFrame* m_pFrame = nullptr;
    CDialogCommentsAcquisition* m_pBar = nullptr;
};

TEST_F(DialogCommentsAcquisitionTest, WithoutKeepTheFirstImageTakesTheCommentAndTheBarEmpties)
{
    // Reached from View > Comments.
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->SendMessage(WM_COMMAND, ID_ACQUISITION_COMMENTS, 0);
    EXPECT_TRUE(m_pBar->IsWindowVisible());
    EXPECT_EQ(m_pBar->GetEditor()->GetBackgroundColor(), RGB(255, 255, 200));

    Type("Gold terraces");
    EXPECT_EQ(Comments().GetText(), "Gold terraces");
    EXPECT_EQ(Comments().Consume(), "Gold terraces");
    EXPECT_TRUE(PumpMessagesUntil([&] { return EditorText().IsEmpty(); }, 10000));
    // The bar's clearing is not the user's typing: the next image carries one blank.
    EXPECT_EQ(Comments().Consume(), " ");

    // Kept: every image carries it and the bar keeps it.
    m_pBar->GetKeepBox()->SetCheck(1);
    m_pBar->SendMessage(WM_COMMAND, IDC_CHECK_KEEP_COMMENTS, 0);
    Type("Step edge");
    EXPECT_EQ(Comments().Consume(), "Step edge");
    EXPECT_EQ(Comments().Consume(), "Step edge");
    PumpPendingMessages();
    EXPECT_EQ(EditorText(), "Step edge");
}

TEST_F(DialogCommentsAcquisitionTest, TheKeepChoiceSurvivesTheNextStartAndHeadersNeedNoBar)
{
    m_pBar->GetKeepBox()->SetCheck(1);
    m_pBar->SendMessage(WM_COMMAND, IDC_CHECK_KEEP_COMMENTS, 0);
    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    EXPECT_EQ(
        GetIniFile()->GetNumber(CDialogCommentsAcquisition::SECTION, CDialogCommentsAcquisition::KEY_KEEP),
        1.0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_pBar->GetKeepBox()->GetCheck(), 1);
    EXPECT_TRUE(Comments().IsKept());
    EXPECT_EQ(Comments().GetText(), "");

    // A comments object without a bar: the text is consumed all the same.
    CComments comments;
    comments.SetText("Alone");
    EXPECT_EQ(comments.Consume(), "Alone");
    EXPECT_EQ(comments.GetText(), " ");
    ASSERT_TRUE(m_pFrame->FinishAcquisition());
}
} // namespace
