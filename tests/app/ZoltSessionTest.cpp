#include <gtest/gtest.h>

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
#include "files/ZoltSessionFile.h"
#include "foundation/IniFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"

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
        OpenCurve<CCurveFZ>("nm", "nA")->SetTitle("approach");
        for (CSTMDoc* pDoc : Documents())
            pDoc->UpdateTitleFromGraph();
        PumpPendingMessages();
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
    // The curve comes back as far as the program reads FZ curves; a file it cannot read is named.
    for (const CString& strBox : m_arrBoxes)
        EXPECT_TRUE(strBox == "Could not open the file" || strBox == "Can not open the file approach.fz.cur")
            << strBox.GetString();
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
    EXPECT_EQ(ResolveSessionFolder("/x/y/", "/data"), "/x/y");
    EXPECT_EQ(ResolveSessionFolder("D:\\x\\", "/data"), "");

    struct Case_t
    {
        const char* text;
        int iCode;
        size_t nEntries;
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
    };
    for (const Case_t& c : cases)
    {
        CZoltSessionFile session("/s.zolt");
        EXPECT_EQ(session.ReadFromSessionText(c.text), c.iCode) << c.text;
        EXPECT_EQ(session.GetEntries().size(), c.nEntries) << c.text;
    }
    CZoltSessionFile placed("/s.zolt");
    ASSERT_EQ(placed.ReadFromSessionText(cases[1].text), 0);
    EXPECT_EQ(placed.GetEntries()[1].iIndex, 5);
    EXPECT_FALSE(placed.GetEntries()[1].bPlacement);
    CZoltSessionFile missing("/nowhere/s.zolt");
    EXPECT_EQ(missing.ReadFromSessionFile("/nowhere/s.zolt"), 3);
}
