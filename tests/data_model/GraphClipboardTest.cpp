#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/MovieFiles.h"
#include "common/TemporaryFolder.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/PathHelpers.h"
#include "foundation/StringHelpers.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Wnd.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"
#include "platform/win/GlobalMemory.h"

namespace
{
// Stands in for the application's document opening: it reads the file while it is there.
class CRecordingOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString& path, int iExpectedFileType) override
    {
        m_strPath = path;
        m_iFileType = iExpectedFileType;
        ReadFileToString(path, &m_strContent);
        return true;
    }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    // Keeps every graph it takes, as a document would.
    CWnd* OpenGraphInNewDocument(CGraph* pGraph, bool bModified) override
    {
        if (m_bRefuse)
            return nullptr;
        m_graphs.emplace_back(pGraph);
        m_modified.push_back(bModified);
        return &m_view;
    }

    CString m_strPath;
    CString m_strContent;
    int m_iFileType = -1;
    bool m_bRefuse = false;
    std::vector<std::unique_ptr<CGraph>> m_graphs;
    std::vector<bool> m_modified;
    CWnd m_view;
};

class GraphClipboardTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RecordMessageBoxes(&m_messages);
        SetGraphDocumentOpener(&m_opener);
    }
    void TearDown() override
    {
        SetGraphDocumentOpener(nullptr);
        GuiTest::TearDown();
    }

    // Puts a block of the graph format holding the header and the data on the clipboard.
    bool PutBlock(const _sClipboardGraph_t& header, const CString& data, std::size_t headerBytes = 536)
    {
        const UINT format = RegisterClipboardFormatA(CLIPBOARD_FORMAT_GRAPH);
        HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, headerBytes + data.GetLength());
        BYTE* pBytes = static_cast<BYTE*>(GlobalLock(hBlock));
        std::memcpy(pBytes, &header, std::min<std::size_t>(headerBytes, sizeof(header)));
        std::memcpy(pBytes + headerBytes, data.GetString(), data.GetLength());
        GlobalUnlock(hBlock);
        if (!OpenClipboard(nullptr))
            return false;
        const bool bSet = EmptyClipboard() && SetClipboardData(format, hBlock);
        if (!bSet)
            GlobalFree(hBlock);
        CloseClipboard();
        return bSet;
    }

    bool PutText(const CString& text)
    {
        HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, text.GetLength() + 1);
        char* pText = static_cast<char*>(GlobalLock(hBlock));
        std::memcpy(pText, text.GetString(), text.GetLength() + 1);
        GlobalUnlock(hBlock);
        if (!OpenClipboard(nullptr))
            return false;
        const bool bSet = EmptyClipboard() && SetClipboardData(CF_TEXT, hBlock);
        if (!bSet)
            GlobalFree(hBlock);
        CloseClipboard();
        return bSet;
    }

    CString Paste()
    {
        if (!OpenClipboard(nullptr))
            return "<not opened>";
        const CString path = CGraph::PasteFromClipboard();
        CloseClipboard();
        return path;
    }

    static bool IsFolderEmpty(const CString& folder)
    {
        WIN32_FIND_DATAA data;
        const HANDLE search = FindFirstFileA(AppendPathName(folder, "*.*"), &data);
        if (search == INVALID_HANDLE_VALUE)
            return true;
        bool bEmpty = true;
        do
        {
            const CString name = data.cFileName;
            if (name != "." && name != "..")
                bEmpty = false;
        } while (FindNextFileA(search, &data));
        FindClose(search);
        return bEmpty;
    }

    CRecordingOpener m_opener;
    std::vector<CString> m_messages;
};
} // namespace

TEST(GraphClipboardHeaderTest, FileNameComesFromTheTitle)
{
    CGraph graph;
    graph.SetTitle("scan.stp :Flatten");
    _sClipboardGraph_t header;
    CGraph::BuildClipboardHeader(&graph, false, &header);
    EXPECT_STREQ(header.szFileName, "scan");
    EXPECT_STREQ(header.szMoviePath, "");
    EXPECT_EQ(header.bMovie, 0);
    EXPECT_EQ(header.bDataIncluded, 0);
    EXPECT_EQ(header.ullDataLength, 0u);

    graph.SetTitle("a*b?c|d<e>\"f\".stp");
    CGraph::BuildClipboardHeader(&graph, true, &header);
    EXPECT_STREQ(header.szFileName, "a_b_c_d_e__f_");
    EXPECT_EQ(header.bMovie, 1);

    graph.SetTitle(CString('x', 400));
    CGraph::BuildClipboardHeader(&graph, false, &header);
    EXPECT_EQ(std::strlen(header.szFileName), 259u);
}

TEST(GraphClipboardHeaderTest, CurveText)
{
    const struct
    {
        const char* pszText;
        bool bCurve;
        int iColumns;
        int iLines;
    } cases[] = {
        {"1\t2\r\n3\t4\r\n", true, 2, 2},
        {"1\t2\r\n3\t4", true, 2, 2},
        {"1 2 3\r\n4 5 6\r\n", true, 3, 2},
        {"1 2\r\n3\r\n", false, 0, 0},
        {"1 2\r\n", false, 0, 0},
        {"x\r\n1 2\r\n", false, 0, 0},
        {"a\r\nb\r\n", false, 0, 0},
        {"1\r\n2\r\n", false, 0, 0},
        {"-1.5e3 2\r\n+3 .5\r\n", true, 2, 2},
        {"1 2\r\n\r\n3 4\r\n", false, 0, 0},
        // Tables copied from other systems end their lines with "\n" or a lone "\r".
        {"1\t2\n3\t4\n", true, 2, 2},
        {"1\t2\r3\t4\r", true, 2, 2},
        {"1\t2\n3\t4\r\n5\t6\r", true, 2, 3},
        {"1 2\n\n3 4\n", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& test : cases)
    {
        CArray<double> values;
        int columns = 0;
        int lines = 0;
        EXPECT_EQ(CGraph::ParseCurveText(test.pszText, &values, &columns, &lines), test.bCurve)
            << test.pszText;
        if (!test.bCurve)
            continue;
        EXPECT_EQ(columns, test.iColumns) << test.pszText;
        EXPECT_EQ(lines, test.iLines) << test.pszText;
        EXPECT_EQ(values.GetSize(), columns * lines) << test.pszText;
    }
    CArray<double> values;
    int columns = 0;
    int lines = 0;
    ASSERT_TRUE(CGraph::ParseCurveText("-1.5e3 2\r\n+3 .5\r\n", &values, &columns, &lines));
    EXPECT_EQ(values[0], -1500.0);
    EXPECT_EQ(values[3], 0.5);
}

TEST_F(GraphClipboardTest, AnImageTravelsAsItsNativeFile)
{
    CImageSTM image;
    image.SetSize(2, 2);
    image.ZeroData();
    image.m_mxData[1][1] = 3.0;
    image.UpdateLimits();
    image.SetTitle("scan.stp :Flatten");

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CGraph::CopyToClipboard(&image, false));
    CloseClipboard();
    EXPECT_TRUE(m_messages.empty());
    const CString folder = CGraph::GetClipboardFolder();
    EXPECT_TRUE(IsFolderEmpty(folder));

    const CString path = Paste();
    EXPECT_EQ(path, AppendPathName(folder, "scan"));
    EXPECT_EQ(m_opener.m_strPath, path);
    EXPECT_EQ(m_opener.m_iFileType, GRAPH_FILE_TYPE_NONE);
    EXPECT_TRUE(StartsWith(m_opener.m_strContent, "Zolt file copyright ZQK\r\nZlt Image file\r\n"));
    // The data block of the four doubles ends the file.
    ASSERT_GT(m_opener.m_strContent.GetLength(), 32);
    double last = 0.0;
    std::memcpy(&last, m_opener.m_strContent.GetString() + m_opener.m_strContent.GetLength() - 8, 8);
    EXPECT_EQ(last, 3.0);
    EXPECT_TRUE(IsFolderEmpty(folder));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(GraphClipboardTest, AHeaderWithoutDataOpensTheFileLeftInTheFolder)
{
    const CString folder = CGraph::GetClipboardFolder();
    ASSERT_TRUE(PrepareHiddenFolder(folder));
    CFile file;
    ASSERT_TRUE(file.Open(AppendPathName(folder, "left"), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(file.Write("kept", 4));
    file.Close();

    _sClipboardGraph_t header = {};
    std::strcpy(header.szFileName, "left");
    ASSERT_TRUE(PutBlock(header, ""));
    EXPECT_EQ(Paste(), AppendPathName(folder, "left"));
    EXPECT_EQ(m_opener.m_strContent, "kept");
    EXPECT_TRUE(FileExists(AppendPathName(folder, "left")));
}

TEST_F(GraphClipboardTest, ANameFromTheClipboardStaysInTheFolder)
{
    _sClipboardGraph_t header = {};
    std::strcpy(header.szFileName, "../../escaped");
    header.bDataIncluded = 1;
    header.ullDataLength = 3;
    ASSERT_TRUE(PutBlock(header, "abc"));
    const CString folder = CGraph::GetClipboardFolder();
    EXPECT_EQ(Paste(), AppendPathName(folder, "escaped"));
    EXPECT_EQ(m_opener.m_strContent, "abc");
    EXPECT_FALSE(FileExists(AppendPathName(GetFolderOfPath(folder), "escaped")));
}

TEST_F(GraphClipboardTest, DamagedBlocksAreRefused)
{
    _sClipboardGraph_t header = {};
    std::strcpy(header.szFileName, "short");
    header.bDataIncluded = 1;
    header.ullDataLength = 100;
    ASSERT_TRUE(PutBlock(header, "only a few"));
    EXPECT_EQ(Paste(), "");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], " The document couldn't be pasted.");

    ASSERT_TRUE(PutBlock(header, "", 100));
    EXPECT_EQ(Paste(), "");
    // A name without its zero ends with the field.
    std::memset(header.szFileName, 'n', sizeof(header.szFileName));
    header.bDataIncluded = 0;
    header.ullDataLength = 0;
    ASSERT_TRUE(PutBlock(header, ""));
    EXPECT_EQ(Paste(), AppendPathName(CGraph::GetClipboardFolder(), CString('n', 260)));
    EXPECT_EQ(m_opener.m_strPath, AppendPathName(CGraph::GetClipboardFolder(), CString('n', 260)));
    EXPECT_EQ(m_messages.size(), 2u);
}

TEST_F(GraphClipboardTest, PasteWithoutGraphOrCurveTextFails)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    CloseClipboard();
    EXPECT_EQ(Paste(), "");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], " The document couldn't be pasted.");
    EXPECT_EQ(m_opener.m_strPath, "");
}

TEST_F(GraphClipboardTest, AGraphWithoutAFileIsNotCopied)
{
    CGraph graph;
    graph.SetTitle("plain");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(CGraph::CopyToClipboard(&graph, false));
    CloseClipboard();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], " The document couldn't be copied.");
    EXPECT_TRUE(IsFolderEmpty(CGraph::GetClipboardFolder()));
}

TEST_F(GraphClipboardTest, AMovieTravelsAsItsFiltersFileBesideThePathOfItsMovieFile)
{
    CTemporaryFolder folder;
    MovieFile_t file;
    file.iRows = 2;
    file.iColumns = 2;
    file.frames = {{1, 2, 3, 4}};
    const std::string moviePath = folder.WriteFile("walk.mpp", MovieBytes(file));
    auto pMovie = ReadMovieFile(moviePath);
    ASSERT_TRUE(pMovie);
    pMovie->SetTitle("walk.mpp");

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CGraph::CopyToClipboard(pMovie.get(), true));
    CloseClipboard();
    EXPECT_TRUE(m_messages.empty());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(RegisterClipboardFormatA(CLIPBOARD_FORMAT_GRAPH)), nullptr);
    HANDLE hBlock = GetClipboardData(RegisterClipboardFormatA(CLIPBOARD_FORMAT_MOVIE));
    ASSERT_NE(hBlock, nullptr);
    const BYTE* pBytes = static_cast<const BYTE*>(GlobalLock(hBlock));
    _sClipboardGraph_t header;
    std::memcpy(&header, pBytes, sizeof(header));
    const CString data(reinterpret_cast<const char*>(pBytes) + sizeof(header),
                       static_cast<int>(header.ullDataLength));
    GlobalUnlock(hBlock);
    CloseClipboard();
    EXPECT_STREQ(header.szFileName, "walk");
    EXPECT_STREQ(header.szMoviePath, moviePath.c_str());
    EXPECT_EQ(header.bMovie, 1);
    EXPECT_EQ(header.bDataIncluded, 1);
    EXPECT_TRUE(StartsWith(data, "Zolt file copyright ZQK\r\nFilters of the Movie Image file\r\n"));
    EXPECT_NE(data.Find("Number of Filters: 0\r\n"), -1);
    EXPECT_TRUE(IsFolderEmpty(CGraph::GetClipboardFolder()));
}

TEST_F(GraphClipboardTest, AMoviePathLongerThanTheBlockHoldsIsNotCopied)
{
    CImageMovie movie;
    movie.SetTitle("long");
    movie.OpenFileStream("/" + CString('d', 300) + "/walk.mpp");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(CGraph::CopyToClipboard(&movie, true));
    CloseClipboard();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], " The document couldn't be copied.");
}

TEST_F(GraphClipboardTest, CurveTextBecomesACurveInANewDocument)
{
    // Two curve lines of three points: X and Y of line i in columns 2i and 2i + 1.
    ASSERT_TRUE(CGraph::CurveFromText("0\t1\t10\t-1\r\n1\t4\t20\t-2\r\n2\t9\t30\t-3\r\n"));
    ASSERT_EQ(m_opener.m_graphs.size(), 1u);
    EXPECT_TRUE(m_opener.m_modified[0]);
    auto* pCurve = dynamic_cast<CCurve*>(m_opener.m_graphs[0].get());
    ASSERT_NE(pCurve, nullptr);
    EXPECT_STREQ(pCurve->GetRuntimeClassName(), "CCurve");
    EXPECT_EQ(pCurve->GetTitle(), "Unnamed");
    EXPECT_EQ(pCurve->GetXUnit(), "");
    EXPECT_EQ(pCurve->GetYUnit(), "");
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    ASSERT_EQ(pCurve->GetNumberOfPoints(-1), 3);
    EXPECT_EQ(pCurve->GetNumberOfPoints(1), 3);
    EXPECT_EQ(pCurve->GetPoint(0, 2), CRealPoint(2.0, 9.0));
    EXPECT_EQ(pCurve->GetPoint(1, 0), CRealPoint(10.0, -1.0));
    EXPECT_EQ(pCurve->GetPoint(1, 2), CRealPoint(30.0, -3.0));
    // The limits are those of the points.
    EXPECT_EQ(pCurve->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 30.0);
    EXPECT_EQ(pCurve->GetMinY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), -3.0);

    // An odd last column is left out; a text that makes no curve opens nothing.
    ASSERT_TRUE(CGraph::CurveFromText("1 2 3\r\n4 5 6\r\n"));
    ASSERT_EQ(m_opener.m_graphs.size(), 2u);
    EXPECT_EQ(static_cast<CCurve*>(m_opener.m_graphs[1].get())->GetNumberOfLines(), 1);
    EXPECT_FALSE(CGraph::CurveFromText("1 2\r\n"));
    EXPECT_EQ(m_opener.m_graphs.size(), 2u);

    // A curve that no document takes is not kept: the sanitizer reports a leak otherwise.
    m_opener.m_bRefuse = true;
    EXPECT_FALSE(CGraph::CurveFromText("1 2\r\n3 4\r\n"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(GraphClipboardTest, PastedCurveTextOpensACurve)
{
    ASSERT_TRUE(PutText("1\t2\r\n3\t4\r\n"));
    EXPECT_EQ(Paste(), "");
    EXPECT_TRUE(m_messages.empty());
    ASSERT_EQ(m_opener.m_graphs.size(), 1u);
    auto* pCurve = dynamic_cast<CCurve*>(m_opener.m_graphs[0].get());
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetPoint(0, 1), CRealPoint(3.0, 4.0));

    m_opener.m_bRefuse = true;
    ASSERT_TRUE(PutText("1\t2\r\n3\t4\r\n"));
    EXPECT_EQ(Paste(), "");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], " The document couldn't be pasted.");
}
