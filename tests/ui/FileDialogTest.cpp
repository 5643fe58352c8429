#include <gtest/gtest.h>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

namespace
{
class FileDialogTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetFileDialogTestHook({});
        SetFileDialogSelectionTestHook({});
        GuiTest::TearDown();
    }

    static std::vector<CString> Walk(const CFileDialog& dialog)
    {
        std::vector<CString> arrPaths;
        for (POSITION pos = dialog.GetStartPosition(); pos;)
            arrPaths.push_back(dialog.GetNextPathName(pos));
        return arrPaths;
    }
};
} // namespace

TEST_F(FileDialogTest, EveryChosenFileComesBackWhateverTheirNumberAndLength)
{
    std::vector<CString> arrChosen;
    for (int i = 0; i < 300; ++i)
    {
        CString strPath;
        strPath.Format("/data/%s/image%03d.stp", CString('x', 250).GetString(), i);
        arrChosen.push_back(strPath);
    }
    DWORD dwFlagsSeen = 0;
    SetFileDialogSelectionTestHook(
        [&](const CFileDialog& dialog)
        {
            dwFlagsSeen = dialog.GetFlags();
            return arrChosen;
        });
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dwFlagsSeen & OFN_ALLOWMULTISELECT);
    EXPECT_EQ(Walk(dialog), arrChosen);
    EXPECT_EQ(dialog.GetPathName(), arrChosen.front());
}

TEST_F(FileDialogTest, OneChosenFileAndCancel)
{
    SetFileDialogTestHook([](const CFileDialog&) { return CString("/data/a.stp"); });
    CFileDialog dialog(TRUE);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Walk(dialog), std::vector<CString>{"/data/a.stp"});

    // The choice of several files comes first; an empty one is Cancel and leaves nothing behind.
    SetFileDialogSelectionTestHook([](const CFileDialog&) { return std::vector<CString>(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetStartPosition(), nullptr);
    EXPECT_TRUE(dialog.GetPathName().IsEmpty());
    POSITION pos = nullptr;
    EXPECT_TRUE(dialog.GetNextPathName(pos).IsEmpty());
    EXPECT_EQ(pos, nullptr);
}
