#include <gtest/gtest.h>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/win/Rect.h"

namespace
{
class CScrollRecorder : public CWnd
{
public:
    std::vector<std::pair<UINT, UINT>> m_arrScrolls;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL)
            m_arrScrolls.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SliderCtrlTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetFileDialogRunTestHook({});
        GuiTest::TearDown();
    }
};
} // namespace

TEST_F(SliderCtrlTest, ThePositionStaysInItsRangeAndOnlyAPersonsMoveTellsTheParent)
{
    CScrollRecorder parent;
    ASSERT_TRUE(parent.Create(nullptr, "p", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 50), nullptr, 0));
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, CRect(0, 0, 150, 20), &parent, 7));
    slider.SetRange(0, 100, TRUE);
    EXPECT_EQ(slider.GetRangeMin(), 0);
    EXPECT_EQ(slider.GetRangeMax(), 100);
    slider.SetPos(80);
    EXPECT_EQ(slider.GetPos(), 80);
    slider.SetPos(250);
    EXPECT_EQ(slider.GetPos(), 100);
    EXPECT_TRUE(parent.m_arrScrolls.empty());
    slider.MoveTo(35);
    EXPECT_EQ(slider.GetPos(), 35);
    ASSERT_EQ(parent.m_arrScrolls.size(), 1U);
    EXPECT_EQ(parent.m_arrScrolls[0], std::make_pair(TB_THUMBTRACK, 35U));
    CSliderCtrl unmade;
    EXPECT_EQ(unmade.GetPos(), 0);
}

TEST_F(SliderCtrlTest, QtsOwnDialogGivesTheChosenFilterAndTheNameWithTheDefaultExtension)
{
    int iShownAtStart = 0;
    SetFileDialogRunTestHook(
        [&](CFileDialog* pDialog)
        {
            iShownAtStart = pDialog->GetFilterIndex();
            ASSERT_NE(pDialog->GetFileDialogWindow(), nullptr);
            CWnd* pName = pDialog->GetFileDialogWindow()->GetDlgItem(FILE_DIALOG_NAME_BOX);
            ASSERT_NE(pName, nullptr);
            CString strName;
            pName->GetWindowText(strName);
            EXPECT_EQ(strName, "first");
            pDialog->SelectFileType(3);
            pName->SetWindowText("chosen");
            pDialog->EndFileDialog(TRUE);
        });
    CFileDialog dialog(FALSE, "txt", "first", OFN_OVERWRITEPROMPT, "A|*.a|B|*.b|C|*.c||");
    dialog.m_strInitialDir = "/tmp";
    dialog.SetFilterIndex(2);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(iShownAtStart, 2);
    EXPECT_EQ(dialog.GetFilterIndex(), 3);
    EXPECT_EQ(dialog.GetPathName(), "/tmp/chosen.txt");
    EXPECT_EQ(dialog.GetFileDialogWindow(), nullptr);

    SetFileDialogRunTestHook([](CFileDialog* pDialog) { pDialog->EndFileDialog(FALSE); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());
}
