#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/DialogExtractToFolder.h"
#include "files/FileItem.h"
#include "files/GraphReader.h"
#include "foundation/MultipleDataExtraction.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"

namespace fs = std::filesystem;

namespace
{
CString Text(const fs::path& path)
{
    return path.string().c_str();
}

std::unique_ptr<CImageSTM> MakeImage(const char* pszTitle)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(3, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            pImage->m_mxData[r][c] = r * 4 + c;
    pImage->UpdateLimits();
    pImage->SetTitle(pszTitle);
    return pImage;
}

std::unique_ptr<CCurve> MakeCurve()
{
    auto pCurve = std::make_unique<CCurve>("nm", "nA", 1);
    pCurve->SetSize(1, 5, true);
    for (int i = 0; i < 5; ++i)
        pCurve->SetPoint(0, i, i, i * i);
    pCurve->UpdateLimits(false);
    pCurve->SetTitle("ramp");
    return pCurve;
}

// The names of the files and folders directly in the folder.
std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// The graph a native file holds, read back through the format table.
std::unique_ptr<CGraph> ReadBack(const fs::path& path)
{
    CZoltStream stream;
    if (!GetGraphReader() || !stream.Open(Text(path)))
        return nullptr;
    CGraphArray graphs;
    GetGraphReader()->ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
    std::unique_ptr<CGraph> pFirst(graphs.IsEmpty() ? nullptr : graphs[0]);
    for (int i = 1; i < graphs.GetSize(); ++i)
        delete graphs[i];
    return pFirst;
}

class CCountingView : public CView
{
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, void*) override { ++m_iUpdates; }
    int m_iUpdates = 0;
};

CListCtrl* FileList(CDialog* pDialog)
{
    return dynamic_cast<CListCtrl*>(pDialog->GetDlgItem(IDC_LIST_EXTRACT_FILES));
}

bool IsSelectAllEnabled(CDialog* pDialog)
{
    return pDialog->GetDlgItem(IDC_BUTTON_SELECT_ALL)->IsWindowEnabled() != FALSE;
}

class DialogExtractToFolderTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_source.IsValid());
        ASSERT_TRUE(m_target.IsValid());
        const fs::path image = m_source.Path() / "scan.stp";
        const fs::path curve = m_source.Path() / "line.cur";
        // A name that the other platform would read as a path leading out of the folder.
        const fs::path hostile = m_source.Path() / "..\\..\\outside.stp";
        ASSERT_TRUE(CGraph::SaveNativeFileThroughTemporaryFile(MakeImage("scan").get(), Text(image)));
        ASSERT_TRUE(CGraph::SaveNativeFileThroughTemporaryFile(MakeCurve().get(), Text(curve)));
        ASSERT_TRUE(CGraph::SaveNativeFileThroughTemporaryFile(MakeImage("outside").get(), Text(hostile)));
        std::ofstream(m_source.Path() / "noise.stp") << "no graph in here";
        AddItem(image, 1, MakeImage("preview"));
        AddItem(m_source.Path() / "noise.stp", 1, nullptr);
        AddItem(curve, 1, MakeCurve());
        AddItem(m_source.Path() / "gone.stp", 2, MakeImage("gone"));
        AddItem(hostile, 1, MakeImage("outside"));
        RecordMessageBoxes(&m_arrBoxes);
        SetFolderBrowserTestHook([this](const FolderBrowserState_t&) { return Text(m_target.Path()); });
    }
    void TearDown() override
    {
        SetFolderBrowserTestHook({});
        SetMessageBoxTestHook({});
        SetDialogTestHook({});
        ZoltAppTest::TearDown();
    }
    void AddItem(const fs::path& path, int iGraphs, std::unique_ptr<CGraph> pPreview)
    {
        m_arrOwned.push_back(std::make_unique<CFileItem>(Text(path), iGraphs, std::move(pPreview)));
        m_arrItems.push_back(m_arrOwned.back().get());
    }
    INT_PTR Run(CDialogExtractToFolder& dialog, const std::function<void(CDialog*)>& action)
    {
        SetDialogTestHook(action);
        const INT_PTR result = dialog.DoModal();
        SetDialogTestHook({});
        return result;
    }

    CTemporaryFolder m_source;
    CTemporaryFolder m_target;
    std::vector<std::unique_ptr<CFileItem>> m_arrOwned;
    std::vector<CFileItem*> m_arrItems;
    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST_F(DialogExtractToFolderTest, TheListShowsNamesAndCountsAndSelectAllFollowsTheSelection)
{
    CDialogExtractToFolder dialog(m_arrItems, nullptr);
    std::vector<CString> rows;
    std::vector<bool> selectAll;
    CString destination;
    EXPECT_EQ(Run(dialog,
                  [&](CDialog* pDialog)
                  {
                      CString caption;
                      pDialog->GetWindowText(caption);
                      EXPECT_EQ(caption, "Extract multiple images to folder");
                      pDialog->GetDlgItem(IDC_EDIT_EXTRACT_DESTINATION)->GetWindowText(destination);
                      CListCtrl* pList = FileList(pDialog);
                      ASSERT_NE(pList, nullptr);
                      EXPECT_EQ(pList->GetColumnHeading(0), "File Name");
                      EXPECT_EQ(pList->GetColumnHeading(1), "Images");
                      for (int row = 0; row < pList->GetItemCount(); ++row)
                          rows.push_back(pList->GetItemText(row, 0) + "|" + pList->GetItemText(row, 1));
                      EXPECT_EQ(pList->GetNextItem(-1, LVNI_SELECTED), 0);
                      selectAll.push_back(IsSelectAllEnabled(pDialog));
                      pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_SELECT_ALL);
                      EXPECT_EQ(pList->GetSelectedCount(), 5u);
                      selectAll.push_back(IsSelectAllEnabled(pDialog));
                      pList->SetItemState(2, 0, LVIS_SELECTED);
                      selectAll.push_back(IsSelectAllEnabled(pDialog));
                      pDialog->SendMessage(WM_COMMAND, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_EQ(rows, (std::vector<CString>{"scan.stp|1", "noise.stp|n", "line.cur|1", "gone.stp|2",
                                          "outside.stp|1"}));
    EXPECT_EQ(selectAll, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(destination, Text(fs::current_path()));
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(DialogExtractToFolderTest, SelectedFilesGoIntoOneFolderAndUnreadableOnesAreSkipped)
{
    CCountingView view;
    CDialogExtractToFolder dialog(m_arrItems, &view);
    CString shown;
    Run(dialog,
        [&](CDialog* pDialog)
        {
            // Nothing selected: the box, nothing written.
            FileList(pDialog)->SetItemState(0, 0, LVIS_SELECTED);
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_EXTRACT_SELECTED);
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_EXTRACT_BROWSE);
            pDialog->GetDlgItem(IDC_EDIT_EXTRACT_DESTINATION)->GetWindowText(shown);
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_SELECT_ALL);
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_EXTRACT_SELECTED);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    EXPECT_EQ(shown, Text(m_target.Path()));
    EXPECT_EQ(dialog.GetDestination(), Text(m_target.Path()));
    EXPECT_EQ(m_arrBoxes, (std::vector<CString>{CDialogExtractToFolder::NO_FILE_SELECTED_TEXT}));
    EXPECT_EQ(view.m_iUpdates, 5);

    const fs::path extracted = m_target.Path() / "Extracted Files";
    EXPECT_EQ(Names(m_target.Path()), (std::set<std::string>{"Extracted Files"}));
    EXPECT_EQ(Names(extracted), (std::set<std::string>{"scan_001.stp", "line_000.curve", "outside_001.stp"}));
    // The hostile name stayed inside, and nothing appeared beside the source folder.
    EXPECT_FALSE(fs::exists(m_source.Path().parent_path() / "outside_001.stp"));
    const std::unique_ptr<CGraph> pImage = ReadBack(extracted / "scan_001.stp");
    ASSERT_NE(pImage, nullptr);
    ASSERT_TRUE(pImage->IsImageSTM());
    EXPECT_EQ(static_cast<CImageSTM*>(pImage.get())->m_mxData[2][3], 11.0);
    const std::unique_ptr<CGraph> pCurve = ReadBack(extracted / "line_000.curve");
    ASSERT_NE(pCurve, nullptr);
    EXPECT_TRUE(pCurve->IsCurve());
}

TEST_F(DialogExtractToFolderTest, AFileThatCannotBeWrittenIsReportedAndWhatStoodThereStays)
{
    const fs::path extracted = m_target.Path() / "Extracted Files";
    fs::create_directories(extracted / "scan_001.stp");
    std::ofstream(extracted / "scan_001.stp" / "kept.txt") << "kept";
    std::ofstream(extracted / "line_000.curve") << "old curve";
    CDialogExtractToFolder dialog(m_arrItems, nullptr);
    Run(dialog,
        [&](CDialog* pDialog)
        {
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_EXTRACT_BROWSE);
            CListCtrl* pList = FileList(pDialog);
            pList->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_EXTRACT_SELECTED);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CString(CDialogExtractToFolder::NOT_EXTRACTED_TEXT) + "\nscan.stp");
    EXPECT_TRUE(fs::exists(extracted / "scan_001.stp" / "kept.txt"));
    // The other selected file was still extracted, over its old one.
    const std::unique_ptr<CGraph> pCurve = ReadBack(extracted / "line_000.curve");
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(Names(extracted), (std::set<std::string>{"scan_001.stp", "line_000.curve"}));
}

TEST_F(DialogExtractToFolderTest, WithoutAChosenFolderTheFilesGoBelowTheCurrentFolder)
{
    const fs::path previous = fs::current_path();
    fs::current_path(m_target.Path());
    CDialogExtractToFolder dialog(std::vector<CFileItem*>{m_arrItems[0]}, nullptr);
    Run(dialog,
        [&](CDialog* pDialog)
        {
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_EXTRACT_SELECTED);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    fs::current_path(previous);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_TRUE(fs::exists(m_target.Path() / "Extracted Files" / "scan_001.stp"));
}

TEST_F(DialogExtractToFolderTest, TheSharedRoutineShowsTheDialogForOneFileOfTheCurrentFolder)
{
    EXPECT_FALSE(ShowExtractToFolderDialog("scan.stp"));
    SetExtractToFolderDialogRunner(&CDialogExtractToFolder::RunForFile);
    const fs::path previous = fs::current_path();
    fs::current_path(m_source.Path());
    std::vector<CString> rows;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CListCtrl* pList = FileList(pDialog);
            for (int row = 0; row < pList->GetItemCount(); ++row)
                rows.push_back(pList->GetItemText(row, 0) + "|" + pList->GetItemText(row, 1));
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_EXTRACT_SELECTED);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    EXPECT_TRUE(ShowExtractToFolderDialog("scan.stp"));
    SetDialogTestHook({});
    SetExtractToFolderDialogRunner(nullptr);
    fs::current_path(previous);
    EXPECT_EQ(rows, (std::vector<CString>{"scan.stp|1"}));
    EXPECT_TRUE(fs::exists(m_source.Path() / "Extracted Files" / "scan_001.stp"));
}
