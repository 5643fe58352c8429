#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "browser/BrowserFilters.h"
#include "browser/DialogGroupExport.h"
#include "browser/DialogGroupInfo.h"
#include "browser/GraphGroup.h"
#include "browser/GraphGroupDoc.h"
#include "browser/GraphGroupView.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/IniFile.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StandardCommands.h"
#include "resources/Resource.h"
#include "shell/ZoltMultiDocTemplate.h"
#include "shell/ZoltToolBar.h"
#include "view/STMDoc.h"
#include "view3d/Dialog3DSettings.h"

namespace fs = std::filesystem;

namespace
{
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CString Formatted(const char* pszFormat, int iValue)
{
    CString text;
    text.Format(pszFormat, iValue);
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
} // namespace

// Groups of native files written by the test, in the running program (whose format table reads
// them).
class GraphGroupTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(StartProgram("GraphGroup"));
        m_data = m_folder.Path() / "data";
        fs::create_directories(m_data);
    }
    void TearDown() override
    {
        SetFileDialogTestHook(nullptr);
        SetFileDialogSelectionTestHook(nullptr);
        ProgramFolderTest::TearDown();
    }
    // A 4 x 4 image whose values rise along both axes, titled by its file.
    CString WriteImage(const std::string& strName, double lfOffset = 0)
    {
        CImageSTM image;
        image.SetSize(4, 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                image.m_mxData[r][c] = lfOffset + r + 2 * c;
        image.UpdateLimits();
        image.SetZAmplitude(CMeasure(9.0, "nm"));
        const CString strPath = (m_data / strName).string().c_str();
        EXPECT_TRUE(image.SaveToFile(strPath));
        return strPath;
    }
    CString WriteCurve(const std::string& strName)
    {
        CCurve curve("nm", "nA", 0);
        curve.SetSize(1, 3, true);
        for (int i = 0; i < 3; ++i)
            curve.SetPoint(0, i, i, i * i);
        curve.UpdateLimits(true);
        const CString strPath = (m_data / strName).string().c_str();
        EXPECT_TRUE(curve.SaveToFile(strPath));
        return strPath;
    }
    void WriteText(const fs::path& path, const std::string& strText)
    {
        std::ofstream(path, std::ios::binary) << strText;
    }
    CZoltMultiDocTemplate* Template() const { return m_pApp->m_pDocTemplateGraphGroup; }
    // The documents of the group template, newest last.
    std::vector<CGraphGroupDoc*> Groups() const
    {
        std::vector<CGraphGroupDoc*> groups;
        for (CDocument* pDoc : Template()->GetDocuments())
            groups.push_back(dynamic_cast<CGraphGroupDoc*>(pDoc));
        return groups;
    }
    CGraphGroupDoc* NewGroupOf(const std::vector<CString>& arrFiles)
    {
        CStringArray files;
        for (const CString& strFile : arrFiles)
            files.Add(strFile);
        EXPECT_TRUE(m_pApp->OpenFilesAsGraphGroup(&files));
        PumpPendingMessages();
        return Groups().empty() ? nullptr : Groups().back();
    }
    struct State_t
    {
        int iEnabled;
        int iChecked;
    };
    State_t Update(CGraphGroupView* pView, UINT nID) const
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return {state.m_iEnabled, state.m_iChecked};
    }

    fs::path m_data;
};

TEST_F(GraphGroupTest, GroupFileHoldsTheTitleLinesTheCountAndOneKeyPerFileWrittenAnew)
{
    CGraphGroup group;
    group.AddFiles({WriteImage("a.stp"), WriteImage("b.stp"), WriteImage("c.stp"), WriteImage("d.stp"),
                    WriteImage("e.stp")});
    const fs::path path = m_data / "set.zq";
    ASSERT_TRUE(group.SaveToFile(path.string().c_str()));
    // The same file saved again for a shorter list keeps no key of the longer one.
    ASSERT_TRUE(group.RemoveFile(4));
    ASSERT_TRUE(group.RemoveFile(3));
    ASSERT_TRUE(group.SaveToFile(path.string().c_str()));
    const std::string text = ReadText(path);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Zolt file copyright ZQK");
    EXPECT_EQ(lines[1], "Zolt Group File");
    for (const char* pszKey : {"File 0000", "File 0001", "File 0002"})
        EXPECT_NE(text.find(pszKey), std::string::npos) << pszKey;
    EXPECT_EQ(text.find("File 0003"), std::string::npos);
    EXPECT_NE(text.find("Number of files"), std::string::npos);
    EXPECT_NE(text.find("Saved with version"), std::string::npos);
    EXPECT_NE(text.find("Dimension"), std::string::npos);

    CGraphGroup read;
    ASSERT_TRUE(read.ReadFromFile(path.string().c_str()));
    ASSERT_EQ(read.GetNumberOfFiles(), 3);
    EXPECT_EQ(read.GetFileName(2), group.GetFileName(2));
    EXPECT_EQ(read.GetDimension(), CGraphGroup::DIMENSION_DEFAULT);
    ASSERT_NE(read.GetGraph(), nullptr);
    EXPECT_TRUE(read.GetGraph()->IsImageSTM());
}

TEST_F(GraphGroupTest, GroupFilesAreReadByTheirTitleLinesKeysAndDimension)
{
    const CString strA = WriteImage("a.stp");
    const CString strC = WriteImage("c.stp");
    struct Case_t
    {
        const char* pszName;
        std::string strText;
        bool bRead;
        std::vector<CString> arrFiles;
        int iDimension;
    };
    const std::string strEnd = "[Header end]\r\n";
    const std::vector<Case_t> cases = {
        // An older maker's first line; four announced, the keys of 0 and 2 only.
        {"korvane.zq",
         "Zolt file copyright Korvane\r\nZolt Group File\r\n[General]\r\n    Number of files: 4\r\n[File "
         "list]\r\n"
         "    File 0000: " +
             std::string(strA.GetString()) + "\r\n    File 0002: " + strC.GetString() +
             "\r\n[Display Settings]\r\n    Dimension: 3D\r\n" + strEnd,
         true,
         {strA, strC},
         CGraphGroup::DIMENSION_3D},
        // The dimension's name is compared exactly; a relative member lies beside the group file.
        {"lower.zq",
         "Zolt file copyright ZQK\r\nZolt Group File\r\n[General]\r\n    Number of files: 1\r\n[File "
         "list]\r\n"
         "    File 0000: c.stp\r\n[Display Settings]\r\n    Dimension: 3d\r\n" +
             strEnd,
         true,
         {strC},
         CGraphGroup::DIMENSION_DEFAULT},
        // A count far beyond the keys the file holds ends with them.
        {"huge.zq",
         "Zolt file copyright Zolt solutions\r\nZolt Group File\r\n[General]\r\n    Number of files: "
         "2000000000\r\n"
         "[File list]\r\n    File 0000: a.stp\r\n[Display Settings]\r\n    Dimension: 2D\r\n" +
             strEnd,
         true,
         {strA},
         CGraphGroup::DIMENSION_2D},
        {"other.zq", "Zolt file copyright Someone\r\nZolt Group File\r\n" + strEnd, false, {}, -1},
        {"second.zq", "Zolt file copyright ZQK\r\nZolt Image File\r\n" + strEnd, false, {}, -1},
        {"empty.zq", "", false, {}, -1},
    };
    for (const Case_t& item : cases)
    {
        SCOPED_TRACE(item.pszName);
        WriteText(m_data / item.pszName, item.strText);
        CGraphGroup group;
        group.AddFiles({strC});
        EXPECT_EQ(group.ReadFromFile((m_data / item.pszName).string().c_str()), item.bRead);
        if (!item.bRead)
        {
            // Unchanged.
            ASSERT_EQ(group.GetNumberOfFiles(), 1);
            EXPECT_EQ(group.GetFileName(0), strC);
            continue;
        }
        ASSERT_EQ(group.GetNumberOfFiles(), static_cast<int>(item.arrFiles.size()));
        for (int i = 0; i < group.GetNumberOfFiles(); ++i)
            EXPECT_EQ(group.GetFileName(i), item.arrFiles[i]);
        EXPECT_EQ(group.GetDimension(), item.iDimension);
        EXPECT_NE(group.GetGraph(), nullptr);
    }
}

TEST_F(GraphGroupTest, TheRepresentativeFileMovesToTheFrontAndRemovingItReadsTheNext)
{
    CGraphGroup group;
    std::vector<CString> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(WriteImage("m" + std::to_string(i) + ".stp", 100.0 * i));
    group.AddFiles(files);
    ASSERT_NE(group.GetGraph(), nullptr);
    EXPECT_FALSE(group.SetRepresentativeFile(0));
    EXPECT_FALSE(group.SetRepresentativeFile(5));
    EXPECT_FALSE(group.RemoveFile(-1));
    EXPECT_FALSE(group.RemoveFile(5));
    EXPECT_EQ(group.GetFileName(5), CString());
    ASSERT_TRUE(group.SetRepresentativeFile(2));
    EXPECT_EQ(group.GetFileName(0), files[2]);
    EXPECT_EQ(group.GetFileName(1), files[0]);
    EXPECT_EQ(group.GetFileName(2), files[1]);
    ASSERT_NE(group.GetGraph(), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<CImageSTM*>(group.GetGraph())->GetMinimum(), 200.0);
    ASSERT_TRUE(group.RemoveFile(0));
    ASSERT_NE(group.GetGraph(), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<CImageSTM*>(group.GetGraph())->GetMinimum(), 0.0);
    // A copy has the list and the settings but no graph of its own.
    group.SetDimension(CGraphGroup::DIMENSION_3D);
    const CGraphGroup copy(group);
    EXPECT_EQ(copy.GetNumberOfFiles(), 4);
    EXPECT_EQ(copy.GetDimension(), CGraphGroup::DIMENSION_3D);
    EXPECT_EQ(copy.GetGraph(), nullptr);
}

TEST_F(GraphGroupTest, NewGroupsAreNumberedAndSaveAsNamesTheWindowAfterItsFile)
{
    const CString strImage = WriteImage("a.stp");
    // Three new groups in a row; the third still has no file.
    CGraphGroupDoc* pFirst = NewGroupOf({strImage});
    ASSERT_NE(pFirst, nullptr);
    const int iFirst = pFirst->GetNumber();
    EXPECT_EQ(pFirst->GetTitle(), Formatted("Group %d (1 files)", iFirst));
    ASSERT_NE(NewGroupOf({strImage}), nullptr);
    CDocument* pThird = Template()->OpenDocumentFile(nullptr);
    PumpPendingMessages();
    auto* pThirdGroup = dynamic_cast<CGraphGroupDoc*>(pThird);
    ASSERT_NE(pThirdGroup, nullptr);
    EXPECT_EQ(pThirdGroup->GetTitle(), Formatted("Group %d (0 files)", iFirst + 2));

    CGraphGroupDoc* pFive = NewGroupOf({strImage, strImage, strImage, strImage, strImage});
    ASSERT_NE(pFive, nullptr);
    const fs::path saved = m_folder.Path() / "set.zq";
    SetFileDialogTestHook([&saved](const CFileDialog&) { return CString(saved.string().c_str()); });
    pFive->GetGroupView()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    PumpPendingMessages();
    EXPECT_EQ(pFive->GetTitle(), "set.zq (5 files)");
    EXPECT_FALSE(pFive->IsModified());
    EXPECT_TRUE(fs::exists(saved));

    // The saved file opens in a group window of its own, named the same.
    CDocument* pOpened = m_pApp->OpenGraphGroupFile(saved.string().c_str());
    PumpPendingMessages();
    ASSERT_NE(pOpened, nullptr);
    EXPECT_EQ(pOpened->GetTitle(), "set.zq (5 files)");
}

TEST_F(GraphGroupTest, OpenImagesAsGroupFromTheMenuShowsTheFirstImageWithTheBrowserFilters)
{
    const CString strA = WriteImage("a.stp");
    const CString strB = WriteImage("b.stp", 50);
    SetFileDialogSelectionTestHook([&](const CFileDialog&) { return std::vector<CString>{strA, strB}; });
    CBrowserFilters* pFilters = m_pApp->GetBrowserFilters();
    ASSERT_NE(pFilters, nullptr);
    pFilters->SetReverse(true);
    m_pApp->GetMainFrame()->SendMessage(WM_COMMAND, ID_NEW_IMAGE_GROUP, 0);
    PumpPendingMessages();
    pFilters->SetReverse(false);
    ASSERT_EQ(Groups().size(), 1u);
    CGraphGroupDoc* pDoc = Groups().front();
    EXPECT_EQ(pDoc->GetTitle(), Formatted("Group %d (2 files)", pDoc->GetNumber()));
    CGraphGroupView* pView = pDoc->GetGroupView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->IsShownImage());
    // Reverse of the first image, 0 .. 9: its largest value is now 0.
    ASSERT_EQ(pView->GetProcesses()->GetSize(), 1);
    EXPECT_DOUBLE_EQ(static_cast<CImageSTM*>(pView->GetShownGraph())->GetMaximum(), 0.0);

    // The frame shows the group's toolbars, the general one with the window's own commands.
    std::vector<UINT> arrBars;
    CZoltToolBar* pGeneral = nullptr;
    for (CZoltToolBar* pBar : m_pApp->GetMainFrame()->GetToolBars())
    {
        arrBars.push_back(pBar->GetResourceID());
        if (pBar->GetResourceID() == IDR_GRAPH_GROUP_GENERAL)
            pGeneral = pBar;
    }
    EXPECT_EQ(arrBars, (std::vector<UINT>{IDR_MAINFRAME_DEFAULT, IDR_GRAPH_GROUP_PROCESSES_IMAGE,
                                          IDR_GRAPH_GROUP_DIMENSION_IMAGE, IDR_GRAPH_GROUP_GENERAL}));
    ASSERT_NE(pGeneral, nullptr);
    std::vector<UINT> arrCommands;
    for (int i = 0; i < pGeneral->GetCount(); ++i)
        arrCommands.push_back(pGeneral->GetItemID(i));
    EXPECT_EQ(arrCommands, (std::vector<UINT>{ID_GROUP_INFO, ID_GROUP_EXPORT, 0, ID_FILE_SAVE_AS}));
}

TEST_F(GraphGroupTest, ProcessCommandsServeImagesOnlyAndGrowTheChain)
{
    CGraphGroupDoc* pImages = NewGroupOf({WriteImage("a.stp")});
    CGraphGroupDoc* pCurves = NewGroupOf({WriteCurve("c.cur")});
    ASSERT_NE(pImages, nullptr);
    ASSERT_NE(pCurves, nullptr);
    CGraphGroupView* pImageView = pImages->GetGroupView();
    CGraphGroupView* pCurveView = pCurves->GetGroupView();
    ASSERT_TRUE(pCurveView->IsShownCurve());
    for (UINT nID : {ID_FILTER_PLANE, ID_FILTER_REVERSE, ID_FILTER_SMOOTH, ID_FILTER_ROTATE90,
                     ID_FILTER_HORIZONTAL_MIRROR, ID_GROUP_DISPLAY_3D, ID_GROUP_DISPLAY_3DSETTINGS})
    {
        SCOPED_TRACE(nID);
        EXPECT_EQ(Update(pImageView, nID).iEnabled, 1);
        EXPECT_EQ(Update(pCurveView, nID).iEnabled, 0);
    }
    EXPECT_EQ(Update(pImageView, ID_GROUP_DISPLAY_DEFAULT_2D_3D).iChecked, 1);
    pImageView->SendMessage(WM_COMMAND, ID_GROUP_DISPLAY_2D, 0);
    EXPECT_EQ(Update(pImageView, ID_GROUP_DISPLAY_2D).iChecked, 1);
    EXPECT_EQ(Update(pImageView, ID_GROUP_DISPLAY_DEFAULT_2D_3D).iChecked, 0);
    EXPECT_EQ(pImages->GetGroup()->GetDimension(), CGraphGroup::DIMENSION_2D);
    // Calibrate has no effect in a group window and stays disabled.
    EXPECT_EQ(Update(pCurveView, ID_CURVE_CALIBRATE).iEnabled, 0);

    pImageView->SendMessage(WM_COMMAND, ID_FILTER_ROTATE90, 0);
    pImageView->SendMessage(WM_COMMAND, ID_FILTER_REVERSE, 0);
    ASSERT_EQ(pImageView->GetProcesses()->GetSize(), 2);
    // The shown graph is the group's graph through the chain; the group's own stays as read.
    EXPECT_DOUBLE_EQ(static_cast<CImageSTM*>(pImageView->GetShownGraph())->GetMaximum(), 0.0);
    EXPECT_DOUBLE_EQ(static_cast<CImageSTM*>(pImages->GetGroup()->GetGraph())->GetMaximum(), 9.0);
    EXPECT_EQ(pImageView->ReapplyProcesses(), 0);
    EXPECT_DOUBLE_EQ(static_cast<CImageSTM*>(pImageView->GetShownGraph())->GetMaximum(), 0.0);
}

TEST_F(GraphGroupTest, ClosingAGroupWithProcessesAsksFirst)
{
    CGraphGroupDoc* pDoc = NewGroupOf({WriteImage("a.stp")});
    ASSERT_NE(pDoc, nullptr);
    std::vector<CString> questions;
    int iAnswer = IDNO;
    RecordMessageBoxes(&questions, &iAnswer);
    // Without processes it closes at once.
    EXPECT_FALSE(pDoc->VetoClose());
    EXPECT_TRUE(questions.empty());
    pDoc->GetGroupView()->SendMessage(WM_COMMAND, ID_FILTER_PLANE, 0);
    ASSERT_TRUE(pDoc->GetGroupView()->HasProcesses());
    CFrameWnd* pFrame = pDoc->GetGroupView()->GetParentFrame();
    pFrame->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], CGraphGroupDoc::CLOSE_QUESTION);
    ASSERT_EQ(Groups().size(), 1u);
    iAnswer = IDYES;
    pFrame->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    EXPECT_TRUE(Groups().empty());
}

TEST_F(GraphGroupTest, AFileThatIsNoGroupFileClosesItsWindowAndSaysSo)
{
    WriteText(m_data / "bad.zq", "not a group\r\n");
    std::vector<CString> boxes;
    RecordMessageBoxes(&boxes);
    const CString strPath = (m_data / "bad.zq").string().c_str();
    EXPECT_EQ(m_pApp->OpenGraphGroupFile(strPath), nullptr);
    PumpPendingMessages();
    EXPECT_TRUE(Groups().empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Wrong file type\n(" + strPath + ")");
}

// A window of five images (each 100 higher than the one before) with the Reverse process, and the
// information dialog opened from its Display menu; the hook acts in the dialog.
class GroupInfoTest : public GraphGroupTest
{
protected:
    void SetUp() override
    {
        GraphGroupTest::SetUp();
        for (int i = 0; i < 5; ++i)
            m_arrFiles.push_back(WriteImage("m" + std::to_string(i) + ".stp", 100.0 * i));
        m_pDoc = NewGroupOf(m_arrFiles);
        ASSERT_NE(m_pDoc, nullptr);
        m_pView = m_pDoc->GetGroupView();
        m_pView->SendMessage(WM_COMMAND, ID_FILTER_REVERSE, 0);
        ASSERT_EQ(m_pView->GetProcesses()->GetSize(), 1);
        m_strTitle = m_pDoc->GetTitle();
    }
    void TearDown() override
    {
        SetDialogTestHook(nullptr);
        SetTrackPopupMenuTestHook(nullptr);
        GraphGroupTest::TearDown();
    }
    // The dialog from the menu command, or from a double click in the window.
    void RunInfo(const std::function<void(CDialogGroupInfo&)>& act, bool bDoubleClick = false)
    {
        bool bShown = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pInfo = dynamic_cast<CDialogGroupInfo*>(pDialog);
                ASSERT_NE(pInfo, nullptr);
                bShown = true;
                act(*pInfo);
                if (pInfo->GetSafeHwnd() && pInfo->IsWindowVisible())
                    pInfo->EndDialog(IDCANCEL);
            });
        if (bDoubleClick)
            m_pView->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
        else
            m_pView->SendMessage(WM_COMMAND, ID_GROUP_INFO, 0);
        SetDialogTestHook(nullptr);
        EXPECT_TRUE(bShown);
    }
    static void Select(CDialogGroupInfo& dialog, int iRow)
    {
        auto* pList = static_cast<CListCtrl*>(dialog.GetDlgItem(IDC_LIST_FILES_IN_GROUP));
        ASSERT_NE(pList, nullptr);
        pList->SetItemState(iRow, LVIS_SELECTED, LVIS_SELECTED);
    }
    static bool IsEnabled(CDialogGroupInfo& dialog, UINT nID)
    {
        dialog.UpdateControls();
        return dialog.GetDlgItem(nID) && dialog.GetDlgItem(nID)->IsWindowEnabled();
    }

    std::vector<CString> m_arrFiles;
    CGraphGroupDoc* m_pDoc = nullptr;
    CGraphGroupView* m_pView = nullptr;
    CString m_strTitle;
};

TEST_F(GroupInfoTest, EditsOfTheFilesAndTheChainStayInTheDialogUntilOk)
{
    RunInfo(
        [this](CDialogGroupInfo& dialog)
        {
            // The window's first file offers neither removal nor another choice of it.
            std::vector<UINT> states;
            SetTrackPopupMenuTestHook(
                [&states](CMenu* pMenu)
                {
                    for (UINT nID :
                         {ID_GROUP_SET_REPRESENTATIVE_FILE, ID_GROUP_ADD_FILE, ID_GROUP_REMOVE_FILE})
                        states.push_back(pMenu->GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED);
                    return 0u;
                });
            Select(dialog, 0);
            dialog.ShowFileListMenu(CPoint(0, 0));
            EXPECT_EQ(states, (std::vector<UINT>{MF_GRAYED, 0, MF_GRAYED}));

            Select(dialog, 2);
            dialog.OnSetRepresentativeFile();
            const CGraphGroup* pCopy = dialog.GetGroupCopy();
            EXPECT_EQ(pCopy->GetFileName(0), m_arrFiles[2]);
            EXPECT_EQ(pCopy->GetFileName(1), m_arrFiles[0]);
            Select(dialog, 4);
            dialog.OnRemoveFile();
            EXPECT_EQ(pCopy->GetNumberOfFiles(), 4);
            const CString strAdded = WriteImage("added.stp");
            SetFileDialogSelectionTestHook([&](const CFileDialog&)
                                           { return std::vector<CString>{strAdded}; });
            dialog.OnAddFiles();
            ASSERT_EQ(pCopy->GetNumberOfFiles(), 5);
            EXPECT_EQ(pCopy->GetFileName(4), strAdded);

            EXPECT_TRUE(IsEnabled(dialog, IDC_BUTTON_REMOVE_LAST_PROCESS));
            dialog.OnRemoveLastProcess();
            EXPECT_EQ(dialog.GetChainCopy()->GetSize(), 0);
            EXPECT_FALSE(IsEnabled(dialog, IDC_BUTTON_REMOVE_LAST_PROCESS));
        });
    // Cancelled: the window is as it was.
    EXPECT_EQ(m_pDoc->GetGroup()->GetFileName(0), m_arrFiles[0]);
    EXPECT_EQ(m_pDoc->GetGroup()->GetNumberOfFiles(), 5);
    EXPECT_EQ(m_pView->GetProcesses()->GetSize(), 1);
    EXPECT_EQ(m_pDoc->GetTitle(), m_strTitle);
    EXPECT_FALSE(m_pDoc->IsModified());

    // The same edits with Ok, from a double click.
    RunInfo(
        [](CDialogGroupInfo& dialog)
        {
            Select(dialog, 2);
            dialog.OnSetRepresentativeFile();
            dialog.OnRemoveLastProcess();
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        },
        true);
    EXPECT_EQ(m_pDoc->GetGroup()->GetFileName(0), m_arrFiles[2]);
    EXPECT_EQ(m_pView->GetProcesses()->GetSize(), 0);
    // The third image, 200 .. 209, shown unprocessed.
    ASSERT_TRUE(m_pView->IsShownImage());
    EXPECT_DOUBLE_EQ(static_cast<CImageSTM*>(m_pView->GetShownGraph())->GetMaximum(), 209.0);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(GroupInfoTest, AChangedGroupIsSavedToItsFileWhenTheProgramEndsAndANewOneIsNamedInItsOwnDialog)
{
    const fs::path saved = m_folder.Path() / "set.zq";
    std::vector<CString> dialogs;
    fs::path chosen = saved;
    SetFileDialogTestHook(
        [&](const CFileDialog& dialog)
        {
            dialogs.push_back(dialog.GetDefaultExtension());
            return CString(chosen.string().c_str());
        });
    m_pView->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS, 0);
    ASSERT_TRUE(fs::exists(saved));
    const auto RemoveLastFile = [this]
    {
        RunInfo(
            [this](CDialogGroupInfo& dialog)
            {
                Select(dialog, m_pDoc->GetGroup()->GetNumberOfFiles() - 1);
                dialog.OnRemoveFile();
                dialog.SendMessage(WM_COMMAND, IDOK, 0);
            });
        ASSERT_TRUE(m_pDoc->IsModified());
    };
    const auto FilesIn = [](const fs::path& path)
    {
        CGraphGroup group;
        return group.ReadFromFile(path.string().c_str()) ? group.GetNumberOfFiles() : -1;
    };
    RemoveLastFile();

    std::vector<CString> boxes;
    RecordMessageBoxes(&boxes, IDYES);
    // Yes at the end writes the group to its file; the window goes.
    boxes.clear();
    EXPECT_TRUE(m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_GO_ON, FALSE));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Find("not saved"), -1) << boxes[0].GetString();
    EXPECT_TRUE(Groups().empty());
    EXPECT_EQ(FilesIn(saved), 4) << "the group file was not written whole";
    EXPECT_EQ(dialogs.size(), 1u) << "a group with a file is saved to it without a question";

    // A new group has no file yet: the group's own Save As dialog names it.
    m_pDoc = NewGroupOf(m_arrFiles);
    ASSERT_NE(m_pDoc, nullptr);
    m_pView = m_pDoc->GetGroupView();
    RemoveLastFile();
    // A name in a folder that is not there: said, and the window stays with its changes.
    chosen = m_folder.Path() / "gone" / "new.zq";
    boxes.clear();
    EXPECT_FALSE(m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_GO_ON, FALSE));
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1], CGraphGroup::FILE_EXTENSION);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], CString("Cannot save ") + chosen.string().c_str());
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_TRUE(m_pDoc->IsModified());
    chosen = m_folder.Path() / "new.zq";
    EXPECT_TRUE(m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_GO_ON, FALSE));
    EXPECT_TRUE(Groups().empty());
    EXPECT_EQ(FilesIn(chosen), 4);
    SetMessageBoxTestHook({});
}

TEST_F(GroupInfoTest, APreviewRunsTheDialogsChainOnTheChosenFile)
{
    RunInfo(
        [this](CDialogGroupInfo& dialog)
        {
            Select(dialog, 1);
            dialog.OnPreview();
            ASSERT_TRUE(PumpMessagesUntil([&dialog] { return !dialog.IsPreviewRunning(); }, 20000));
            ASSERT_NE(dialog.GetPreviewGraph(), nullptr);
            // Reversed: the second image's 100 .. 109 become -109 .. -100.
            EXPECT_DOUBLE_EQ(static_cast<CImageSTM*>(dialog.GetPreviewGraph())->GetMaximum(), -100.0);
            // Without the chain's last process the preview is the file as it is.
            dialog.OnRemoveLastProcess();
            dialog.OnPreview();
            EXPECT_FALSE(IsEnabled(dialog, IDOK)) << "Ok waits for the preview";
            ASSERT_TRUE(PumpMessagesUntil([&dialog] { return !dialog.IsPreviewRunning(); }, 20000));
            ASSERT_NE(dialog.GetPreviewGraph(), nullptr);
            EXPECT_DOUBLE_EQ(static_cast<CImageSTM*>(dialog.GetPreviewGraph())->GetMaximum(), 109.0);
            EXPECT_TRUE(IsEnabled(dialog, IDOK));
            // A preview stopped at once leaves no picture and the dialog free again.
            dialog.OnPreview();
            dialog.OnPreview();
            EXPECT_FALSE(dialog.IsPreviewRunning());
            EXPECT_EQ(dialog.GetPreviewGraph(), nullptr);
        });
    EXPECT_EQ(m_pView->GetProcesses()->GetSize(), 1);
}

// The export dialog of a group window, driven by a hook inside its modal loop.
class GroupExportTest : public GraphGroupTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook(nullptr);
        GraphGroupTest::TearDown();
    }
    // A scan of one channel both ways, 2 x 2 points: two images in one file.
    CString WriteTwoImageScan(const std::string& strName)
    {
        std::string scan =
            ":NANONIS_VERSION:\n2\n:SCAN_PIXELS:\n2 2\n:SCAN_RANGE:\n1E-8 1E-8\n:SCAN_DIR:\nup\n"
            ":DATA_INFO:\n\tChannel\tName\tUnit\tDirection\n\t1\tZ\tm\tboth\n\n:SCANIT_END:\n\n\n";
        scan += std::string(":\x80\0\0@\0\0\0@@\0\0@\x80\0\0:\x80\0\0@\0\0\0@@\0\0@\x80\0\0", 32);
        WriteText(m_data / strName, scan);
        return (m_data / strName).string().c_str();
    }
    // Export with the action and format into the folder; the hook may act while it runs.
    void Export(CGraphGroupView* pView, int iAction, int iFormat, const fs::path& folder,
                const std::function<void(CDialogGroupExport&)>& whileRunning = nullptr)
    {
        bool bShown = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pExport = dynamic_cast<CDialogGroupExport*>(pDialog);
                ASSERT_NE(pExport, nullptr);
                bShown = true;
                pExport->SetAction(iAction);
                pExport->SetFormat(iFormat);
                pExport->SetFolder(folder.string().c_str());
                pExport->OnStartStop();
                EXPECT_TRUE(pExport->IsRunning());
                if (whileRunning)
                    whileRunning(*pExport);
                EXPECT_TRUE(PumpMessagesUntil([pExport] { return !pExport->IsRunning(); }, 20000));
                pExport->EndDialog(IDCANCEL);
            });
        pView->SendMessage(WM_COMMAND, ID_GROUP_EXPORT, 0);
        SetDialogTestHook(nullptr);
        EXPECT_TRUE(bShown);
    }
    static std::vector<std::string> Names(const fs::path& folder)
    {
        std::vector<std::string> names;
        if (fs::exists(folder))
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(GroupExportTest, ResultsAreNamedByTheirTitleAndTheChainAndSavedInTheChosenFormat)
{
    CGraphGroupDoc* pDoc = NewGroupOf({WriteImage("scan.stp"), WriteImage("A:B?.stp")});
    ASSERT_NE(pDoc, nullptr);
    CGraphGroupView* pView = pDoc->GetGroupView();
    const fs::path native = m_folder.Path() / "native" / "new";
    Export(pView, CDialogGroupExport::ACTION_SAVE, CDialogGroupExport::FORMAT_NATIVE, native);
    EXPECT_EQ(Names(native), (std::vector<std::string>{"A_B_.stp.stp", "scan.stp.stp"}));

    pView->SendMessage(WM_COMMAND, ID_FILTER_PLANE, 0);
    pView->SendMessage(WM_COMMAND, ID_FILTER_REVERSE, 0);
    const fs::path bitmaps = m_folder.Path() / "bitmaps";
    Export(pView, CDialogGroupExport::ACTION_SAVE, CDialogGroupExport::FORMAT_BMP, bitmaps);
    EXPECT_EQ(Names(bitmaps),
              (std::vector<std::string>{"A_B_.stp _Plane _Reverse.bmp", "scan.stp _Plane _Reverse.bmp"}));
    EXPECT_EQ(ReadText(bitmaps / "scan.stp _Plane _Reverse.bmp").substr(0, 2), "BM");

    // Two results of one title keep both files.
    CGraphGroupDoc* pTwice = NewGroupOf({WriteImage("same.stp"), (m_data / "same.stp").string().c_str()});
    const fs::path twice = m_folder.Path() / "twice";
    Export(pTwice->GetGroupView(), CDialogGroupExport::ACTION_SAVE, CDialogGroupExport::FORMAT_JPEG, twice);
    EXPECT_EQ(Names(twice), (std::vector<std::string>{"same.stp.jpg", "same.stp_2.jpg"}));

    // A processed native file reads back through the format table with the chain applied: the
    // tilted image levelled by the plane.
    const fs::path processed = m_folder.Path() / "processed";
    Export(pView, CDialogGroupExport::ACTION_SAVE, CDialogGroupExport::FORMAT_NATIVE_WITHOUT_SETTINGS,
           processed);
    CZoltStream stream;
    ASSERT_TRUE(stream.Open((processed / "scan.stp _Plane _Reverse.stp").string().c_str()));
    CGraph* pGraph = nullptr;
    int iCount = 0;
    ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, &iCount, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_OK);
    std::unique_ptr<CGraph> pRead(pGraph);
    ASSERT_TRUE(pRead->IsImageSTM());
    EXPECT_NEAR(static_cast<CImageSTM*>(pRead.get())->GetMaximum(), 0.0, 1e-6);
}

TEST_F(GroupExportTest,
       AGroupWhoseFirstMembersAreGoneOrDamagedOpensEmptyAndShowsTheNextReadableOneOnceTheyAreRemoved)
{
    WriteText(m_data / "damaged.stp", "not an image");
    const CString strGood = WriteImage("good.stp");
    const std::string strMembers[] = {(m_data / "gone.stp").string(), (m_data / "damaged.stp").string(),
                                      strGood.GetString()};
    std::string strText = "Zolt file copyright ZQK\r\nZolt Group File\r\n[General]\r\n"
                          "    Number of files: 3\r\n[File list]\r\n";
    for (int i = 0; i < 3; ++i)
        strText += "    File 000" + std::to_string(i) + ": " + strMembers[i] + "\r\n";
    WriteText(m_data / "hurt.zq", strText + "[Header end]\r\n");
    std::vector<CString> boxes;
    RecordMessageBoxes(&boxes);
    CDocument* pOpened = m_pApp->OpenGraphGroupFile((m_data / "hurt.zq").string().c_str());
    PumpPendingMessages();
    ASSERT_NE(pOpened, nullptr);
    ASSERT_EQ(Groups().size(), 1u);
    CGraphGroupDoc* pDoc = Groups().back();
    EXPECT_EQ(pDoc->GetTitle(), "hurt.zq (3 files)");
    CGraphGroupView* pView = pDoc->GetGroupView();
    EXPECT_EQ(pView->GetShownGraph(), nullptr) << "the representative cannot be read: nothing is drawn";
    EXPECT_EQ(Update(pView, ID_FILTER_REVERSE).iEnabled, 0) << "no image to process";
    pView->SendMessage(WM_COMMAND, ID_FILTER_REVERSE, 0);
    EXPECT_FALSE(pView->HasProcesses());
    pView->RedrawWindow();
    PumpPendingMessages();

    // Export needs a shown image or curve to size its results: without one it opens nothing, and
    // says why, naming the first file.
    EXPECT_TRUE(boxes.empty()) << "a member that cannot be read asks nothing";
    bool bShown = false;
    SetDialogTestHook([&bShown](CDialog*) { bShown = true; });
    pView->SendMessage(WM_COMMAND, ID_GROUP_EXPORT, 0);
    SetDialogTestHook(nullptr);
    EXPECT_FALSE(bShown);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Find("gives no image or curve:\n" + CString(strMembers[0].c_str())), -1)
        << boxes[0].GetString();
    boxes.clear();

    // Taking the unreadable ones out makes the readable member the group's picture.
    ASSERT_TRUE(pDoc->GetGroup()->RemoveFile(0));
    EXPECT_EQ(pDoc->GetGroup()->GetGraph(), nullptr);
    ASSERT_TRUE(pDoc->GetGroup()->RemoveFile(0));
    ASSERT_NE(pDoc->GetGroup()->GetGraph(), nullptr);
    EXPECT_EQ(pDoc->GetGroup()->GetFileName(0), strGood);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GroupExportTest, TwoFilesOfTwoImagesMakeOneMovieOfFourFramesAndStopLeavesNone)
{
    CGraphGroupDoc* pDoc = NewGroupOf({WriteTwoImageScan("one.sxm"), WriteTwoImageScan("two.sxm")});
    ASSERT_NE(pDoc, nullptr);
    const fs::path movies = m_folder.Path() / "movies";
    Export(pDoc->GetGroupView(), CDialogGroupExport::ACTION_SAVE, CDialogGroupExport::FORMAT_MOVIE, movies);
    const std::vector<std::string> names = Names(movies);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(fs::path(names[0]).extension(), ".mpp");
    CZoltStream stream;
    ASSERT_TRUE(stream.Open((movies / names[0]).string().c_str()));
    CGraph* pGraph = nullptr;
    int iCount = 0;
    ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, &iCount, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_OK);
    std::unique_ptr<CGraph> pMovie(pGraph);
    ASSERT_TRUE(pMovie->IsMovie());
    EXPECT_EQ(static_cast<CImageMovie*>(pMovie.get())->GetNumberOfFrames(true), 4);

    const fs::path stopped = m_folder.Path() / "stopped";
    Export(pDoc->GetGroupView(), CDialogGroupExport::ACTION_SAVE, CDialogGroupExport::FORMAT_MOVIE, stopped,
           [](CDialogGroupExport& dialog) { dialog.OnStartStop(); });
    EXPECT_TRUE(Names(stopped).empty());
}

TEST_F(GroupExportTest, OpenFilesSavesNothingAndOpensOneExportedWindowPerResult)
{
    CGraphGroupDoc* pDoc = NewGroupOf({WriteImage("a.stp"), WriteImage("b.stp")});
    ASSERT_NE(pDoc, nullptr);
    const fs::path folder = m_folder.Path() / "opened";
    fs::create_directories(folder);
    const std::size_t nImages = m_pApp->m_pDocTemplateSTM->GetDocuments().size();
    Export(pDoc->GetGroupView(), CDialogGroupExport::ACTION_OPEN, CDialogGroupExport::FORMAT_NATIVE, folder);
    EXPECT_TRUE(Names(folder).empty());
    const std::vector<CDocument*> images = m_pApp->m_pDocTemplateSTM->GetDocuments();
    ASSERT_EQ(images.size(), nImages + 2);
    EXPECT_EQ(images.back()->GetTitle().Find(CDialogGroupExport::EXPORTED_TITLE), 0)
        << images.back()->GetTitle().GetString();
}

TEST_F(GroupExportTest, AFolderThatCannotBeMadeIsRefusedAndTheFolderIsRemembered)
{
    CGraphGroupDoc* pDoc = NewGroupOf({WriteImage("a.stp")});
    ASSERT_NE(pDoc, nullptr);
    // A file where the folder should be.
    WriteText(m_folder.Path() / "taken", "x");
    std::vector<CString> boxes;
    RecordMessageBoxes(&boxes);
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pExport = dynamic_cast<CDialogGroupExport*>(pDialog);
            ASSERT_NE(pExport, nullptr);
            pExport->SetFolder((m_folder.Path() / "taken" / "sub").string().c_str());
            pExport->OnStartStop();
            EXPECT_FALSE(pExport->IsRunning());
            pExport->SetFolder((m_folder.Path() / "kept").string().c_str());
            pExport->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    pDoc->GetGroupView()->SendMessage(WM_COMMAND, ID_GROUP_EXPORT, 0);
    SetDialogTestHook(nullptr);
    EXPECT_EQ(boxes, std::vector<CString>{CDialogGroupExport::INVALID_FOLDER});
    EXPECT_EQ(
        m_pApp->GetIniFile()->GetString(CDialogGroupExport::SECTION_SETTINGS, CDialogGroupExport::KEY_FOLDER),
        CString((m_folder.Path() / "kept").string().c_str()));
}

TEST_F(GraphGroupTest, TheThreeDSettingsDialogEditsTheGroupsParametersNotTheImages)
{
    CGraphGroupDoc* pDoc = NewGroupOf({WriteImage("a.stp")});
    ASSERT_NE(pDoc, nullptr);
    CGraphGroupView* pView = pDoc->GetGroupView();
    CGraphGroup* pGroup = pDoc->GetGroup();
    C3DParam groupParameters = pGroup->Get3DParam();
    groupParameters.m_fOffsetZ = 7.0f;
    pGroup->Set3DParam(groupParameters);
    const C3DParam imageParameters = static_cast<CImageSTM*>(pView->GetShownGraph())->Get3DParam();
    for (const int nEnd : {IDCANCEL, IDC_BUTTON_3DSETTINGS_OK})
    {
        SCOPED_TRACE(nEnd);
        bool bShown = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pSettings = dynamic_cast<CDialog3DSettings*>(pDialog);
                ASSERT_NE(pSettings, nullptr);
                bShown = true;
                CString shown;
                pDialog->GetDlgItemText(IDC_EDIT_ZOFFSET, shown);
                EXPECT_EQ(StringToDouble(shown), 7.0);
                pDialog->SetDlgItemText(IDC_EDIT_ZOFFSET, "-4");
                pDialog->SendMessage(WM_COMMAND, nEnd, 0);
            });
        pView->SendMessage(WM_COMMAND, ID_GROUP_DISPLAY_3DSETTINGS, 0);
        SetDialogTestHook({});
        EXPECT_TRUE(bShown);
        EXPECT_FLOAT_EQ(pGroup->Get3DParam().m_fOffsetZ, nEnd == IDCANCEL ? 7.0f : -4.0f);
        // OK turns a group shown as its files say to 3D; Cancel leaves its look.
        EXPECT_EQ(pGroup->GetDimension(),
                  nEnd == IDCANCEL ? CGraphGroup::DIMENSION_DEFAULT : CGraphGroup::DIMENSION_3D);
        EXPECT_EQ(Update(pView, ID_GROUP_DISPLAY_3D).iChecked, nEnd == IDCANCEL ? 0 : 1);
    }
    EXPECT_TRUE(static_cast<CImageSTM*>(pView->GetShownGraph())->Get3DParam() == imageParameters);
}

TEST_F(GraphGroupTest, CopyPutsTheWindowsPictureAndTheProcessedImageOnTheClipboard)
{
    CGraphGroupDoc* pDoc = NewGroupOf({WriteImage("a.stp")});
    ASSERT_NE(pDoc, nullptr);
    CGraphGroupView* pView = pDoc->GetGroupView();
    pView->SendMessage(WM_COMMAND, ID_FILTER_REVERSE, 0);
    // In 3D the scene is rendered on its own bitmap in the middle of the drawing of the copy's.
    pView->SendMessage(WM_COMMAND, ID_GROUP_DISPLAY_3D, 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    pView->SendMessage(WM_COMMAND, ID_EDIT_COPYTOCLIPBOARD, 0);
    CRect rcClient;
    pView->GetClientRect(&rcClient);
    ASSERT_GT(rcClient.Width(), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE hDib = GetClipboardData(CF_DIB);
    ASSERT_NE(hDib, nullptr);
    const auto* pInfo = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hDib));
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->biWidth, rcClient.Width());
    EXPECT_EQ(pInfo->biHeight, rcClient.Height());
    EXPECT_EQ(pInfo->biBitCount, 24);
    // The picture is the drawn scene, not a white sheet.
    const auto* pBits = reinterpret_cast<const BYTE*>(pInfo + 1);
    const std::size_t nStride = (static_cast<std::size_t>(pInfo->biWidth) * 3 + 3) & ~std::size_t{3};
    int nNotWhite = 0;
    for (LONG y = 0; y < pInfo->biHeight; ++y)
        for (LONG x = 0; x < pInfo->biWidth * 3; ++x)
            nNotWhite += pBits[static_cast<std::size_t>(y) * nStride + static_cast<std::size_t>(x)] != 255;
    EXPECT_GT(nNotWhite, 0);
    GlobalUnlock(hDib);
    // Beside it the processed image in the program's own format, which a paste opens.
    const CString strPasted = CGraph::PasteFromClipboard();
    CloseClipboard();
    ASSERT_FALSE(strPasted.IsEmpty());
    PumpPendingMessages();
    const std::vector<CDocument*> images = m_pApp->m_pDocTemplateSTM->GetDocuments();
    ASSERT_FALSE(images.empty());
    const auto* pPastedDoc = dynamic_cast<CSTMDoc*>(images.back());
    ASSERT_NE(pPastedDoc, nullptr);
    ASSERT_TRUE(pPastedDoc->GetGraph() && pPastedDoc->GetGraph()->IsImageSTM());
    const auto* pPasted = static_cast<const CImageSTM*>(pPastedDoc->GetGraph());
    const auto* pShown = static_cast<CImageSTM*>(pView->GetShownGraph());
    EXPECT_DOUBLE_EQ(pPasted->m_mxData[0][0], pShown->m_mxData[0][0]);
    EXPECT_DOUBLE_EQ(pPasted->m_mxData[3][3], pShown->m_mxData[3][3]);
    EXPECT_NE(pShown->m_mxData[3][3], static_cast<CImageSTM*>(pDoc->GetGroup()->GetGraph())->m_mxData[3][3]);
}

TEST_F(GroupExportTest, AGroupShownIn3DExportsPicturesOfItsScene)
{
    CGraphGroupDoc* pDoc = NewGroupOf({WriteImage("scan.stp")});
    ASSERT_NE(pDoc, nullptr);
    CGraphGroupView* pView = pDoc->GetGroupView();
    pView->SendMessage(WM_COMMAND, ID_GROUP_DISPLAY_3D, 0);
    const fs::path bitmaps = m_folder.Path() / "scenes";
    Export(pView, CDialogGroupExport::ACTION_SAVE, CDialogGroupExport::FORMAT_BMP, bitmaps);
    ASSERT_EQ(Names(bitmaps), (std::vector<std::string>{"scan.stp.bmp"}));
    const std::string bytes = ReadText(bitmaps / "scan.stp.bmp");
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The rendered scene, not the white sheet it is drawn on.
    const auto nNotWhite = std::count_if(bytes.begin() + 54, bytes.end(), [](char c) { return c != '\xFF'; });
    EXPECT_GT(nNotWhite, static_cast<long>(bytes.size() / 10));
}
