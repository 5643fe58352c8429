#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/DocumentHelpers.h"
#include "app/GraphDocumentsTest.h"
#include "app/MainFrame.h"
#include "app/ZoltSession.h"
#include "browser/DialogSessionPreview.h"
#include "common/TemporaryFolder.h"
#include "common/VolumeDataSets.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageIsoSurface.h"
#include "files/ZoltSessionFile.h"
#include "foundation/Base64.h"
#include "foundation/IniFile.h"
#include "foundation/ZoltStream.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "view3d/IsoSurfaceView.h"

namespace
{
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

class ZoltSessionTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook(nullptr);
        SetFileDialogRunTestHook({});
        GraphDocumentsTest::TearDown();
    }
    std::vector<CSTMDoc*> Documents()
    {
        std::unique_ptr<CArray<CDocument*>> pDocuments(GetAllDocuments());
        std::vector<CSTMDoc*> arrDocs;
        for (int i = 0; pDocuments && i < pDocuments->GetSize(); ++i)
            if (auto* pDoc = dynamic_cast<CSTMDoc*>(pDocuments->GetAt(i)))
                arrDocs.push_back(pDoc);
        return arrDocs;
    }
    // Two images titled "scan" and an FZ curve, the first window moved to a known place.
    void OpenScans()
    {
        OpenImage(16, 1)->SetTitle("scan");
        OpenImage(8, 2)->SetTitle("scan");
        CCurveFZ* pCurve = OpenCurve<CCurveFZ>("nm", "nA");
        pCurve->SetTitle("approach");
        pCurve->SetSize(2, 3, true);
        for (int i = 0; i < 3; ++i)
        {
            pCurve->SetPoint(0, i, 10.0 * i, 0.5 * i);
            pCurve->SetPoint(1, i, 10.0 * i, -0.25 * i);
        }
        for (CSTMDoc* pDoc : Documents())
            pDoc->UpdateTitleFromGraph();
        PumpPendingMessages();
    }
    // A profile layer appended to the image view of the document, in the group; its index.
    static int AddProfileLayer(CSTMDoc* pDoc, int iGroup)
    {
        auto* pView = dynamic_cast<CSTMView*>(pDoc->GetFirstView());
        auto* pLayer = new CGraphicLayerProfiles;
        pLayer->SetGroupNumber(iGroup);
        pView->AddLayer(pLayer);
        return pView->GetLayerCount() - 1;
    }
    // The group numbers of the profile layers of each image document, in document order.
    std::vector<std::vector<int>> ProfileGroups()
    {
        std::vector<std::vector<int>> groups;
        for (CSTMDoc* pDoc : Documents())
            if (auto* pView = dynamic_cast<CSTMView*>(pDoc->GetFirstView()))
            {
                std::vector<int> numbers;
                for (int k = 0; k < pView->GetLayerCount(); ++k)
                    if (auto* pLayer = dynamic_cast<CGraphicLayerProfiles*>(pView->GetLayer(k)))
                        numbers.push_back(pLayer->GetGroupNumber());
                groups.push_back(numbers);
            }
        std::sort(groups.begin(), groups.end());
        return groups;
    }
    fs::path SessionPath() const { return m_folder.Path() / "run.zolt"; }
    BOOL Save(std::vector<CString>* pFailed = nullptr)
    {
        std::vector<CString> arrFailed;
        const BOOL bSaved = m_session.OnSaveDocument(SessionPath().string().c_str(), 80, arrFailed);
        if (pFailed)
            *pFailed = arrFailed;
        return bSaved;
    }
    std::vector<std::string> FilesIn(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    CZoltSession m_session;
};
} // namespace

TEST_F(ZoltSessionTest, TwoScansAndACurveAreSavedAndReopenedWithTheirPlacesAndComments)
{
    OpenScans();
    CFrameWnd* pFrame = Documents()[0]->GetFirstView()->GetParentFrame();
    ASSERT_NE(pFrame, nullptr);
    pFrame->MoveWindow(12, 34, 150, 140);
    WINDOWPLACEMENT saved = {};
    saved.length = sizeof(saved);
    ASSERT_TRUE(pFrame->GetWindowPlacement(&saved));
    m_session.SetComments("tip changed\r\nat noon");
    m_pApp->GetIniFile()->SetString("Representation Settings", "Interpolate method", "Bilinear");
    std::vector<CString> arrFailed;
    ASSERT_TRUE(Save(&arrFailed));
    EXPECT_TRUE(arrFailed.empty());
    const fs::path folder = m_folder.Path() / "run_files";
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"approach.fz.cur", "scan.stp", "scan1.stp"}));
    const std::string text = ReadAll(SessionPath());
    EXPECT_NE(text.find("Directory for files: run_files\\\\"), std::string::npos) << text;
    EXPECT_NE(text.find("View 0 name: scan.stp"), std::string::npos);
    EXPECT_NE(text.find("View 1 name: scan1.stp"), std::string::npos);
    // The documents now refer to their files in the folder.
    EXPECT_EQ(Documents()[1]->GetPathName(), CString((folder / "scan1.stp").string().c_str()));

    EXPECT_NE(text.find("Interpolate method: Bilinear"), std::string::npos);
    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    ASSERT_TRUE(Documents().empty());
    // Opening puts the session's representation settings back into the user's.
    m_pApp->GetIniFile()->SetString("Representation Settings", "Interpolate method", "None");
    CZoltSession reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(SessionPath().string().c_str()));
    PumpPendingMessages();
    EXPECT_EQ(reopened.GetComments(), "tip changed\r\nat noon");
    EXPECT_EQ(m_pApp->GetIniFile()->GetString("Representation Settings", "Interpolate method"), "Bilinear");
    const std::vector<CSTMDoc*> arrDocs = Documents();
    int iImages = 0;
    int iRows16 = 0;
    for (CSTMDoc* pDoc : arrDocs)
        if (auto* pImage = dynamic_cast<CImageSTM*>(pDoc->GetGraph()))
        {
            ++iImages;
            iRows16 += pImage->GetRows() == 16;
        }
    EXPECT_EQ(iImages, 2);
    EXPECT_EQ(iRows16, 1);
    // The curve comes back with its two lines of points.
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
    const CCurveFZ* pCurve = nullptr;
    for (CSTMDoc* pDoc : arrDocs)
        if (auto* pFZ = dynamic_cast<CCurveFZ*>(pDoc->GetGraph()))
            pCurve = pFZ;
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, i).x, 10.0 * i);
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, i).y, 0.5 * i);
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(1, i).y, -0.25 * i);
    }
    // The first image's window is back where it was.
    bool bPlaced = false;
    for (CSTMDoc* pDoc : arrDocs)
    {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        pDoc->GetFirstView()->GetParentFrame()->GetWindowPlacement(&placement);
        bPlaced |= placement.rcNormalPosition.left == saved.rcNormalPosition.left &&
                   placement.rcNormalPosition.top == saved.rcNormalPosition.top;
    }
    EXPECT_TRUE(bPlaced);
}

// A curve read from a file keeps no path of its own and shows its source's whole path as its title:
// the session's copy is named after the file alone.
TEST_F(ZoltSessionTest, ADocumentTitledWithItsSourcesPathIsSavedUnderTheFileNameAlone)
{
    CCurveIV* pCurve = OpenCurve<CCurveIV>("V", "nA");
    pCurve->SetSize(1, 2, false);
    for (CSTMDoc* pDoc : Documents())
    {
        ASSERT_TRUE(pDoc->GetPathName().IsEmpty());
        pDoc->SetTitle("/home/user/day one/curve.iv.cur");
    }
    ASSERT_TRUE(Save());
    EXPECT_EQ(FilesIn(m_folder.Path() / "run_files"), (std::vector<std::string>{"curve.iv.cur"}));
}

TEST_F(ZoltSessionTest, ASecondSaveKeepsTheNamesAndLeavesNoOldFilesBehind)
{
    OpenScans();
    ASSERT_TRUE(Save());
    const fs::path folder = m_folder.Path() / "run_files";
    const std::vector<std::string> first = FilesIn(folder);
    ASSERT_TRUE(Save());
    EXPECT_EQ(FilesIn(folder), first);
    EXPECT_NE(ReadAll(SessionPath()).find("View 1 name: scan1.stp"), std::string::npos);

    // A document closed since: its file goes once the new session is written.
    Documents()[2]->OnCloseDocument();
    PumpPendingMessages();
    ASSERT_TRUE(Save());
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"scan.stp", "scan1.stp"}));
}

TEST_F(ZoltSessionTest, AHostileSessionFileTouchesNothingOutsideItsFolder)
{
    const fs::path outside = m_folder.Path() / "outside";
    fs::create_directories(outside);
    WriteAll(outside / "victim.stp", "keep me");
    WriteAll(m_folder.Path() / "victim.stp", "keep me too");
    const std::string placement = "44, 0, 1, -1, -1, -1, -1, 0, 0, 100, 100";
    WriteAll(SessionPath(), "[General]\r\nDirectory for files: ..\\outside\\\r\n[Images]\r\n"
                            "View 0 name: ../victim.stp\r\nView 0 placement: " +
                                placement +
                                "\r\n"
                                "View 1 name: " +
                                (outside / "victim.stp").string() + "\r\nView 1 placement: " + placement +
                                "\r\nView 2 name: ..\\victim.stp\r\nView 2 placement: " + placement + "\r\n");
    // Opening: the names that leave the folder are listed missing, never opened.
    ASSERT_TRUE(m_session.OnOpenDocument(SessionPath().string().c_str()));
    PumpPendingMessages();
    EXPECT_TRUE(Documents().empty());
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].Left(34), "Couldn't find the following files:");
    EXPECT_NE(m_arrBoxes[0].Find("../victim.stp\n"), -1);

    // Saving over it: the old names and the old folder are neither reused nor deleted.
    OpenScans();
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadAll(outside / "victim.stp"), "keep me");
    EXPECT_EQ(ReadAll(m_folder.Path() / "victim.stp"), "keep me too");
    EXPECT_EQ(FilesIn(outside), std::vector<std::string>{"victim.stp"});
    EXPECT_TRUE(fs::exists(m_folder.Path() / "run_files" / "scan1.stp"));
}

TEST_F(ZoltSessionTest, ASaveThatCannotWriteItsFileFailsAndDeletesNothing)
{
    OpenScans();
    ASSERT_TRUE(Save());
    const fs::path folder = m_folder.Path() / "run_files";
    const std::vector<std::string> first = FilesIn(folder);
    // A path without the session extension gives no folder: nothing is written.
    std::vector<CString> arrFailed;
    EXPECT_FALSE(m_session.OnSaveDocument((m_folder.Path() / "run.ZOLT").string().c_str(), 80, arrFailed));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "run_files.ZOLT"));
    // The session file cannot be replaced (a folder with content stands at its name): FALSE.
    const fs::path blocked = m_folder.Path() / "blocked.zolt";
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(m_session.OnSaveDocument(blocked.string().c_str(), 80, arrFailed));
    // The first session is whole and opens again.
    EXPECT_EQ(FilesIn(folder), first);
    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    ASSERT_TRUE(m_session.OnOpenDocument(SessionPath().string().c_str()));
    PumpPendingMessages();
    EXPECT_GE(Documents().size(), 2u);
}

TEST_F(ZoltSessionTest, TheFramesCommandSavesTheSessionChosenInItsDialog)
{
    OpenScans();
    CMainFrame* pFrame = m_pApp->GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    const CString strPath = SessionPath().string().c_str();
    SetFileDialogRunTestHook(
        [&strPath](CFileDialog* pDialog)
        {
            pDialog->GetFileDialogWindow()->SetDlgItemText(FILE_DIALOG_NAME_BOX, strPath);
            pDialog->EndFileDialog(TRUE);
        });
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_SESSION, 0);
    EXPECT_FALSE(m_pApp->IsSavingSession());
    EXPECT_NE(ReadAll(SessionPath()).find("View 1 name: scan1.stp"), std::string::npos);
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(ZoltSessionTest, ProfileGroupsAreWrittenAndComeBackOnTheirLayers)
{
    OpenScans();
    std::vector<CSTMDoc*> arrDocs = Documents();
    // Layers 3 of both images are linked (group 5); layer 4 of the first is alone in group 2;
    // a layer in no group is not written.
    EXPECT_EQ(AddProfileLayer(arrDocs[0], 5), 3);
    EXPECT_EQ(AddProfileLayer(arrDocs[0], 2), 4);
    EXPECT_EQ(AddProfileLayer(arrDocs[1], 5), 3);
    AddProfileLayer(arrDocs[1], -1);
    ASSERT_TRUE(Save());
    const std::string text = ReadAll(SessionPath());
    EXPECT_NE(text.find("[Multiple profiles]"), std::string::npos) << text;
    EXPECT_NE(text.find("Number of groups: 2"), std::string::npos) << text;
    // Groups in the order of their numbers, renumbered from 0.
    EXPECT_NE(text.find("Group 0: File 0 : scan.stp; Layer 0 : 4;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Group 1: File 0 : scan.stp; Layer 0 : 3; File 1 : scan1.stp; Layer 1 : 3;\r\n"),
              std::string::npos)
        << text;

    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    CZoltSession reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(SessionPath().string().c_str()));
    PumpPendingMessages();
    // The layers are back at their places, in their groups; the ungrouped one in none.
    EXPECT_EQ(ProfileGroups(), (std::vector<std::vector<int>>{{1, -1}, {1, 0}}));
    // So a second save writes the same groups.
    ASSERT_TRUE(Save());
    const std::string again = ReadAll(SessionPath());
    EXPECT_NE(again.find("Group 1: File 0 : scan.stp; Layer 0 : 3; File 1 : scan1.stp; Layer 1 : 3;\r\n"),
              std::string::npos)
        << again;

    // Without grouped layers the section is not written.
    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    OpenScans();
    ASSERT_TRUE(Save());
    EXPECT_EQ(ReadAll(SessionPath()).find("Multiple profiles"), std::string::npos);
}

TEST_F(ZoltSessionTest, ThePreviewIsAJpegOfTheFrameReadBackFromTheSession)
{
    OpenScans();
    ASSERT_TRUE(Save());
    const std::string text = ReadAll(SessionPath());
    EXPECT_NE(text.find("Preview data format: base64/jpg"), std::string::npos);
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(SessionPath().string().c_str()));
    const std::unique_ptr<CxImage> pPreview(CZoltSession::LoadPreview(&stream));
    ASSERT_NE(pPreview, nullptr);
    CWnd* pFrame = m_pApp->GetRepresentationFrame();
    ASSERT_NE(pFrame, nullptr);
    CRect rect;
    pFrame->GetWindowRect(&rect);
    // The capture's width is rounded up to a multiple of 4.
    EXPECT_EQ(pPreview->GetWidth(), static_cast<DWORD>((rect.Width() + 3) / 4 * 4));
    EXPECT_EQ(pPreview->GetHeight(), static_cast<DWORD>(rect.Height()));
    EXPECT_EQ(CZoltSession::LoadPreview(nullptr), nullptr);
}

TEST_F(ZoltSessionTest, TheFramesCommandOpensASessionWhileTheApplicationSaysSo)
{
    OpenScans();
    CMainFrame* pFrame = m_pApp->GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    const CString strPath = SessionPath().string().c_str();
    SetFileDialogRunTestHook(
        [&strPath](CFileDialog* pDialog)
        {
            pDialog->GetFileDialogWindow()->SetDlgItemText(FILE_DIALOG_NAME_BOX, strPath);
            pDialog->EndFileDialog(TRUE);
        });
    // Saved by the command, the files keep their windows' titles.
    pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_SESSION, 0);
    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    CString strFilter;
    // The dialog starts in the application's save-as folder.
    m_pApp->SetSaveAsPath(m_folder.Path().string().c_str());
    SetFileDialogRunTestHook(
        [&strFilter](CFileDialog* pDialog)
        {
            strFilter = pDialog->GetFilter();
            pDialog->GetFileDialogWindow()->SetDlgItemText(FILE_DIALOG_NAME_BOX, "run.zolt");
            pDialog->EndFileDialog(TRUE);
        });
    pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN_SESSION, 0);
    PumpPendingMessages();
    EXPECT_FALSE(m_pApp->IsLoadingSession());
    EXPECT_TRUE(m_pApp->CanApplyBrowserFilters());
    EXPECT_EQ(strFilter, "Zolt session files (*.zolt)|*.zolt|All Files (*.*)|*.*||");
    // While loading, the stored titles are applied: scan1.stp is titled "scan" again.
    int iScans = 0;
    for (CSTMDoc* pDoc : Documents())
        iScans += pDoc->GetGraph()->GetTitle() == "scan";
    EXPECT_EQ(Documents().size(), 3u) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
    EXPECT_EQ(iScans, 2);

    // The application's own opening of a session file goes the same way; a damaged one is named.
    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    EXPECT_NE(m_pApp->OpenDocumentFile(strPath), nullptr);
    PumpPendingMessages();
    EXPECT_EQ(Documents().size(), 3u);
    EXPECT_FALSE(m_pApp->IsLoadingSession());
    const fs::path damaged = m_folder.Path() / "damaged.zolt";
    WriteAll(damaged, "[Images]\r\nView x name: a.stp\r\n");
    m_arrBoxes.clear();
    EXPECT_EQ(m_pApp->OpenDocumentFile(damaged.string().c_str()), nullptr);
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{"Could not open the file"});

    // Cancel opens nothing.
    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    SetFileDialogRunTestHook([](CFileDialog* pDialog) { pDialog->EndFileDialog(FALSE); });
    pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN_SESSION, 0);
    EXPECT_TRUE(Documents().empty());
}

TEST(ZoltSessionFileTest, NamesFoldersAndDamagedText)
{
    EXPECT_EQ(GetSessionFilesFolder("/a/b.zolt", false), "/a/b_files");
    EXPECT_EQ(GetSessionFilesFolder("/a/b.zolt", true), "b_files");
    EXPECT_EQ(GetSessionFilesFolder("/a/b.ZOLT", false), "");
    EXPECT_EQ(GetSessionFilesFolder("/a/zolt", false), "");
    for (const char* name : {"../x.stp", "a/b.stp", "a\\b.stp", "..", ""})
        EXPECT_FALSE(IsPlainSessionName(name)) << name;
    EXPECT_TRUE(IsPlainSessionName("scan.stp"));

    const std::vector<CString> taken = {"image.stp", "scan3.stp", "curve.iv.cur", "curve1.iv.cur"};
    const auto exists = [&taken](const CString& strName)
    { return std::find(taken.begin(), taken.end(), strName) != taken.end(); };
    EXPECT_EQ(MakeSessionDocumentName("image", "stp", exists), "image1.stp");
    EXPECT_EQ(MakeSessionDocumentName("scan3", "stp", exists), "scan4.stp");
    EXPECT_EQ(MakeSessionDocumentName("curve", "iv.cur", exists), "curve2.iv.cur");
    EXPECT_EQ(MakeSessionDocumentName("a:b?c", "stp", exists), "a_b_c.stp");
    EXPECT_EQ(MakeSessionDocumentName("x", "stp", [](const CString&) { return true; }), "");

    EXPECT_EQ(ResolveSessionFolder("b_files\\", "/data"), "/data/b_files");
    EXPECT_EQ(ResolveSessionFolder("b_files\\", "/data/"), "/data/b_files");
    EXPECT_EQ(ResolveSessionFolder("/x/y/", "/data"), "/x/y");
    EXPECT_EQ(ResolveSessionFolder("D:\\x\\", "/data"), "");

    struct Case_t
    {
        const char* text;
        int iCode;
        size_t nEntries;
        bool bCutShort = false;
    };
    const Case_t cases[] = {
        {"[Images]\r\nView 0 name: a.stp\r\nView 0 placement: 44, 0, 1, 0, 0, 0, 0, 0, 0, 9, 9\r\n", 0, 1},
        // Views 0 and 5 only: two entries, nothing made for the numbers between.
        {"[Images]\r\nView 5 name: b.stp\r\nView 0 name: a.stp\r\n", 0, 2},
        {"[Images]\r\nView 0 name: a.stp\r\n", 0, 1},
        {"[Images]\r\nView 999999999 name: a.stp\r\n", 3, 0},
        {"[Images]\r\nView x name: a.stp\r\n", 3, 0},
        {"[Images]\r\nPicture: a.stp\r\n", 3, 0},
        {"[Images]\r\nView 1 name:\r\n", 0, 0},
        // Stopped inside a line: what came before is read, and the text says it was cut short.
        {"[Images]\r\nView 0 name: a.stp\r\nView 0 placement: 44, 0, 1", 0, 1, true},
        {"[Images]\r\nView 0 name: a.stp\n", 0, 1},
        {"no session at all", 0, 0},
        {"", 0, 0},
    };
    for (const Case_t& c : cases)
    {
        CZoltSessionFile session("/s.zolt");
        EXPECT_EQ(session.ReadFromSessionText(c.text), c.iCode) << c.text;
        EXPECT_EQ(session.GetEntries().size(), c.nEntries) << c.text;
        EXPECT_EQ(session.IsCutShort(), c.bCutShort) << c.text;
    }
    CZoltSessionFile placed("/s.zolt");
    ASSERT_EQ(placed.ReadFromSessionText(cases[1].text), 0);
    EXPECT_EQ(placed.GetEntries()[1].iIndex, 5);
    EXPECT_FALSE(placed.GetEntries()[1].bPlacement);
    CZoltSessionFile missing("/nowhere/s.zolt");
    EXPECT_EQ(missing.ReadFromSessionFile("/nowhere/s.zolt"), 3);
}

TEST(ZoltSessionFileTest, ProfileGroupsAsRead)
{
    const struct
    {
        const char* groups;
        std::vector<std::vector<std::pair<std::string, int>>> expected;
    } cases[] = {
        {"Number of groups: 2\r\nGroup 0: File 0 : a.stp; Layer 0 : 3; File 1 : b.stp; Layer 1 : 4; \r\n"
         "Group 1: File 0 : a.stp; Layer 0 : 5; \r\n",
         {{{"a.stp", 3}, {"b.stp", 4}}, {{"a.stp", 5}}}},
        // A member without its file name or a readable layer ends its group; an empty group goes.
        {"Number of groups: 3\r\nGroup 0: File 0 : a.stp; Layer 0 : 3; File 1 : ; Layer 1 : 4; \r\n"
         "Group 1: File 0 : a.stp; Layer 0 : x; \r\nGroup 2: File 0 : c.stp; Layer 0 : 7; File 1 : d.stp; "
         "\r\n",
         {{{"a.stp", 3}}, {{"c.stp", 7}}}},
        // A count beyond the keys the section holds reads what is there.
        {"Number of groups: 1000000000\r\nGroup 0: File 0 : a.stp; Layer 0 : 1; \r\n", {{{"a.stp", 1}}}},
        {"Number of groups: -4\r\nGroup 0: File 0 : a.stp; Layer 0 : 1; \r\n", {}},
        {"Group 0: File 0 : a.stp; Layer 0 : 1; \r\n", {}},
    };
    for (const auto& c : cases)
    {
        CZoltSessionFile session("/s.zolt");
        ASSERT_EQ(session.ReadFromSessionText(CString("[Multiple profiles]\r\n") + c.groups), 0) << c.groups;
        std::vector<std::vector<std::pair<std::string, int>>> groups;
        for (const _MultipleProfileInfo& group : session.GetProfileGroups())
        {
            groups.emplace_back();
            for (const _SimpleProfileInfo& member : group.arrMembers)
                groups.back().emplace_back(member.strFileName.GetString(), member.iLayer);
        }
        EXPECT_EQ(groups, c.expected) << c.groups;
    }
}

TEST(ZoltSessionFileTest, PreviewsOfEveryFormAndDamagedOnes)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CxImage picture;
    ASSERT_TRUE(picture.Create(8, 4));
    for (long x = 0; x < 8; ++x)
        for (long y = 0; y < 4; ++y)
            picture.SetPixelColor(x, y, x < 4 ? RGB(200, 20, 20) : RGB(20, 20, 200));
    const auto encoded = [&picture](DWORD imageType)
    {
        BYTE* pBytes = nullptr;
        long size = 0;
        EXPECT_TRUE(picture.Encode(pBytes, size, imageType));
        std::string bytes(reinterpret_cast<const char*>(pBytes), static_cast<size_t>(size));
        CxImage::FreeMemory(pBytes);
        return bytes;
    };
    const std::string jpeg = encoded(CXIMAGE_FORMAT_JPG);
    const std::string bmp = encoded(CXIMAGE_FORMAT_BMP);
    const auto base64 = [](const std::string& bytes)
    {
        return std::string(
            Base64Encode(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()))
                .GetString());
    };
    fs::create_directories(folder.Path() / "s_files");
    WriteAll(folder.Path() / "s_files" / "old.bmp", bmp);
    WriteAll(folder.Path() / "elsewhere.bmp", bmp);
    const struct
    {
        const char* what;
        std::string preview;
        bool bPicture;
    } cases[] = {
        {"JPEG", "Preview data format: base64/jpg\r\nPreview data: " + base64(jpeg), true},
        {"BMP", "Preview data format: base64/bmp\r\nPreview data: " + base64(bmp), true},
        {"an older session's picture file", "Preview image: old.bmp", true},
        {"another form", "Preview data format: base64/png\r\nPreview data: " + base64(jpeg), false},
        {"JPEG data called BMP", "Preview data format: base64/bmp\r\nPreview data: " + base64(jpeg), false},
        {"cut JPEG data", "Preview data format: base64/jpg\r\nPreview data: " + base64(jpeg.substr(0, 30)),
         false},
        {"empty data", "Preview data format: base64/jpg\r\nPreview data: ", false},
        {"a picture outside the folder", "Preview image: ../elsewhere.bmp", false},
        {"a missing picture", "Preview image: gone.bmp", false},
        {"no preview", "", false},
    };
    const fs::path path = folder.Path() / "s.zolt";
    for (const auto& c : cases)
    {
        WriteAll(path, "[General]\r\nVersion: 1.0\r\n[Preview]\r\n" + c.preview + "\r\n");
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(path.string().c_str()));
        const std::unique_ptr<CxImage> pPreview(CZoltSession::LoadPreview(&stream));
        ASSERT_EQ(pPreview != nullptr, c.bPicture) << c.what;
        if (!pPreview)
            continue;
        EXPECT_EQ(pPreview->GetWidth(), 8u) << c.what;
        EXPECT_EQ(pPreview->GetHeight(), 4u) << c.what;
        EXPECT_LT(std::abs(GetRValue(pPreview->GetPixelColor(1, 1)) - 200), 12) << c.what;
        EXPECT_LT(std::abs(GetBValue(pPreview->GetPixelColor(6, 2)) - 200), 12) << c.what;
    }
}

TEST_F(ZoltSessionTest, TheSessionInfoShowsTheStoredPictureAndItsLoadKeepsTheOpenWindowsOnlyWhenAsked)
{
    OpenScans();
    m_session.SetComments("tip changed after the second scan");
    ASSERT_TRUE(Save());
    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    const fs::path damaged = m_folder.Path() / "damaged.zolt";
    WriteAll(damaged, "not a session");

    // Each run: one window already open, then the dialog on a session, keep box as given, Load.
    struct Seen_t
    {
        CString strCaption;
        bool bPicture = false;
        CString strComments;
    };
    const auto Run = [this](const fs::path& path, bool bKeep, bool bComments)
    {
        OpenImage(4, 3);
        PumpPendingMessages();
        Seen_t seen;
        SetDialogTestHook(
            [&seen, bKeep, bComments](CDialog* pDialog)
            {
                auto* pInfo = dynamic_cast<CDialogSessionPreview*>(pDialog);
                if (!pInfo)
                {
                    // The comments dialog over the info: shown, then closed.
                    pDialog->EndDialog(IDCANCEL);
                    return;
                }
                pInfo->GetWindowText(seen.strCaption);
                seen.bPicture = pInfo->HasPicture();
                if (bComments)
                {
                    pInfo->OnComments();
                    seen.strComments = pInfo->GetComments();
                }
                pInfo->CheckDlgButton(IDC_CHECK_SESSION_KEEP_WINDOWS_OPENED,
                                      bKeep ? BST_CHECKED : BST_UNCHECKED);
                pInfo->SendMessage(WM_COMMAND, IDOK, 0);
            });
        CDialogSessionPreview dialog(path.filename().string().c_str());
        dialog.SetFolder(path.parent_path().string().c_str());
        EXPECT_EQ(dialog.DoModal(), IDOK);
        SetDialogTestHook(nullptr);
        PumpPendingMessages();
        return seen;
    };
    const Seen_t kept = Run(SessionPath(), true, true);
    EXPECT_EQ(kept.strCaption, "Info : run.zolt");
    EXPECT_TRUE(kept.bPicture);
    EXPECT_EQ(kept.strComments, "tip changed after the second scan");
    EXPECT_EQ(Documents().size(), 4u);

    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    Run(SessionPath(), false, false);
    EXPECT_EQ(Documents().size(), 3u) << "the window open before is closed";

    // A file that is no session shows no picture and no comments.
    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    m_arrBoxes.clear();
    const Seen_t none = Run(damaged, true, true);
    EXPECT_FALSE(none.bPicture);
    EXPECT_TRUE(none.strComments.IsEmpty());
}

TEST_F(ZoltSessionTest, AVolumeImageIsSavedAsAnLdosGridAndComesBackInItsWindow)
{
    std::unique_ptr<CImageIsoSurface> pBall = MakeBallVolume(8, 10.0);
    pBall->SetTitle("ball");
    pBall->ExtractIsoSurface(0.5, false);
    const int nTriangles = pBall->m_iTriangles;
    ASSERT_NE(m_pApp->OpenGraphInNewDocument(pBall.release(), false), nullptr);
    PumpPendingMessages();
    std::vector<CString> arrFailed;
    ASSERT_TRUE(Save(&arrFailed));
    EXPECT_TRUE(arrFailed.empty());
    EXPECT_EQ(FilesIn(m_folder.Path() / "run_files"), (std::vector<std::string>{"ball.ldos"}));
    m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
    PumpPendingMessages();
    ASSERT_TRUE(Documents().empty());

    CZoltSession reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(SessionPath().string().c_str()));
    PumpPendingMessages();
    const std::vector<CSTMDoc*> arrDocs = Documents();
    ASSERT_EQ(arrDocs.size(), 1U);
    auto* pSurface = dynamic_cast<CImageIsoSurface*>(arrDocs[0]->GetGraph());
    ASSERT_NE(pSurface, nullptr);
    EXPECT_EQ(pSurface->m_iNx, 8);
    EXPECT_EQ(pSurface->m_iTriangles > 0, nTriangles > 0);
    EXPECT_NE(dynamic_cast<CIsoSurfaceView*>(arrDocs[0]->GetFirstView()), nullptr);
}
