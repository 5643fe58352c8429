#include <gtest/gtest.h>

#include <vector>

#include "common/GuiTest.h"
#include "foundation/FileTypes.h"
#include "platform/ui/FileDialog.h"
#include "shell/ZoltFileDialog.h"

namespace
{
class ZoltFileDialogTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetFileDialogTestHook({});
        SetFileDialogSelectionTestHook({});
        GuiTest::TearDown();
    }
};

std::vector<CString> ToVector(const CStringArray& arrFiles)
{
    std::vector<CString> arrPaths;
    for (int i = 0; i < arrFiles.GetSize(); ++i)
        arrPaths.push_back(arrFiles[i]);
    return arrPaths;
}
} // namespace

TEST_F(ZoltFileDialogTest, ADialogForOneFileShowsItsNameAndAnswersOnePath)
{
    CString strShownName;
    SetFileDialogTestHook(
        [&](const CFileDialog& dialog)
        {
            strShownName = dialog.GetInitialFileName();
            return CString("/data/scans/topo.stp");
        });
    CZoltFileDialog dialog(TRUE, "stp", "first.stp", OFN_FILEMUSTEXIST, "Images|*.stp||", nullptr, 1);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(dialog.IsMultipleSelection());
    EXPECT_EQ(strShownName, "first.stp");
    EXPECT_EQ(dialog.GetChosenFileName(), "topo.stp");
    EXPECT_EQ(dialog.GetChosenFolder(), "/data/scans/");
    CStringArray arrFiles;
    arrFiles.Add("kept");
    dialog.GetChosenFiles(&arrFiles);
    EXPECT_EQ(ToVector(arrFiles), (std::vector<CString>{"kept", "/data/scans/topo.stp"}));
    dialog.GetChosenFiles(nullptr);
}

TEST_F(ZoltFileDialogTest, ADialogForManyFilesAnswersEveryOneBeyondItsMaximum)
{
    std::vector<CString> arrChosen;
    for (int i = 0; i < 150; ++i)
    {
        CString strPath;
        strPath.Format("/data/%s/curve%03d.curve", CString('d', 255).GetString(), i);
        arrChosen.push_back(strPath);
    }
    CString strShownName = "unset";
    SetFileDialogSelectionTestHook(
        [&](const CFileDialog& dialog)
        {
            strShownName = dialog.GetInitialFileName();
            return arrChosen;
        });
    CZoltFileDialog dialog(TRUE, nullptr, "first.curve", OFN_ALLOWMULTISELECT, "Curves|*.curve||", nullptr,
                           100);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.IsMultipleSelection());
    EXPECT_EQ(strShownName, "");
    CStringArray arrFiles;
    dialog.GetChosenFiles(&arrFiles);
    EXPECT_EQ(ToVector(arrFiles), arrChosen);
    EXPECT_EQ(dialog.GetChosenFileName(), "curve000.curve");

    SetFileDialogSelectionTestHook([](const CFileDialog&) { return std::vector<CString>(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    arrFiles.RemoveAll();
    dialog.GetChosenFiles(&arrFiles);
    EXPECT_EQ(arrFiles.GetSize(), 0);
}

TEST_F(ZoltFileDialogTest, FilesToOpenAreChosenUnderTheFiltersAskedFor)
{
    std::vector<CString> filters;
    std::vector<DWORD> flags;
    SetFileDialogSelectionTestHook(
        [&](const CFileDialog& dialog)
        {
            filters.push_back(dialog.GetFilter());
            flags.push_back(dialog.GetFlags());
            EXPECT_TRUE(dialog.IsOpenFileDialog());
            EXPECT_EQ(dialog.GetDefaultExtension(), "");
            return std::vector<CString>{"/data/a.stp", "/data/b.cur"};
        });
    CStringArray arrPaths;
    arrPaths.Add("kept");
    SelectFilesToOpen(true, false, &arrPaths, 50, nullptr);
    EXPECT_EQ(ToVector(arrPaths), (std::vector<CString>{"kept", "/data/a.stp", "/data/b.cur"}));
    SelectFilesToOpen(true, true, &arrPaths, 50, nullptr);
    EXPECT_EQ(arrPaths.GetSize(), 5);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0], GetOpenFilesFilter(true, false));
    EXPECT_EQ(filters[0].Find("Curve Files"), -1);
    EXPECT_EQ(filters[1], GetOpenFilesFilter(true, true));
    EXPECT_TRUE(flags[0] & OFN_ALLOWMULTISELECT);

    // Cancel, and a call without an array, leave everything as it was.
    SetFileDialogSelectionTestHook([](const CFileDialog&) { return std::vector<CString>(); });
    SelectFilesToOpen(false, true, &arrPaths, 50, nullptr);
    EXPECT_EQ(arrPaths.GetSize(), 5);
    SetFileDialogSelectionTestHook(
        [](const CFileDialog&)
        {
            ADD_FAILURE() << "no dialog without an array";
            return std::vector<CString>();
        });
    SelectFilesToOpen(true, true, nullptr, 50, nullptr);
}
