#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GraphDocumentsTest.h"
#include "common/FileSizeLimit.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/DialogSaveImage.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Printing.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class STMViewOutputTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetPrintDialogTestHook({});
        SetFileDialogRunTestHook({});
        GraphDocumentsTest::TearDown();
    }
    CSTMView* OpenValues(int rows, int columns, const std::function<double(int, int)>& value)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                pImage->m_mxData[r][c] = value(r, c);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(100.0, "nm"));
        pImage->SetYAmplitude(CMeasure(100.0, "nm"));
        pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), "nm"));
        pImage->SetTitle("scan");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        CSTMView* pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
        PumpPendingMessages();
        if (pView)
            pView->UpdateWindow();
        return pView;
    }
    CSTMView* OpenRamp()
    {
        return OpenValues(32, 32, [](int r, int c) { return r + 0.5 * c; });
    }
};
} // namespace

TEST_F(STMViewOutputTest, CopyInTheTopViewGivesGraphDibAndDrawingAndIn3DNoDrawing)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    pView->OnEditCopy();
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(pData->hasFormat(CLIPBOARD_DIB_MIME_TYPE));
    EXPECT_TRUE(pData->hasImage());
    EXPECT_TRUE(pData->data("image/svg+xml").contains("<title>ZOLT</title>"));
    EXPECT_TRUE(pData->formats().size() >= 4) << "the graph's own format as well";

    pView->OnDisplay3D();
    PumpPendingMessages();
    pView->OnEditCopy();
    pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(pData->hasFormat(CLIPBOARD_DIB_MIME_TYPE));
    EXPECT_FALSE(pData->hasFormat("image/svg+xml"));
}

TEST_F(STMViewOutputTest, CopyDataMatrixOfTwoByTwoGivesExactlyItsText)
{
    CSTMView* pView = OpenValues(2, 2, [](int r, int c) { return r * 2 + c + 0.5; });
    ASSERT_NE(pView, nullptr);
    pView->GetImage()->m_bRelativeZ = false;
    pView->OnEditCopyDataMatrix();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "3.5\t2.5\r\n1.5\t0.5\r\n");
}

TEST_F(STMViewOutputTest, CopyWithScalePutsTheMaximumAboveAndTheMinimumBelowTheBar)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    pView->OnEditCopyWithScale();
    const QByteArray svg = QGuiApplication::clipboard()->mimeData()->data("image/svg+xml");
    ASSERT_TRUE(svg.contains("<title>ZOLT Image with scale</title>"));
    CRect rcClient;
    pView->GetClientRect(&rcClient);
    const int labelHeight = static_cast<int>((1.15 * rcClient.Height() - rcClient.Height()) / 2);
    const auto yOf = [&svg](const char* pszText)
    {
        const int at = svg.indexOf(pszText);
        const int start = svg.lastIndexOf("<text", at);
        const int y = svg.indexOf(" y=\"", start);
        return at > 0 && y > 0 && y < at ? svg.mid(y + 4, svg.indexOf('"', y + 4) - y - 4).toDouble() : -1.0;
    };
    // The ramp spans 0 to 46.5 nm.
    const double maxY = yOf("46.5 nm");
    const double minY = yOf(">0 nm<");
    ASSERT_GE(maxY, 0.0) << svg.constData();
    ASSERT_GE(minY, 0.0) << svg.mid(svg.indexOf("46.5 nm") - 200, 600).constData();
    EXPECT_LE(maxY, labelHeight + 1.0);
    EXPECT_GT(minY, labelHeight + 1.0 + rcClient.Height());
}

TEST_F(STMViewOutputTest, SaveAsExportsLeaveTheDocumentAndNativeSavesRenameIt)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    CSTMDoc* pDoc = pView->GetSTMDocument();
    pDoc->SetModifiedFlag(TRUE);
    const CString title = pDoc->GetTitle();
    const std::filesystem::path base = m_folder.Path() / "export";
    ASSERT_TRUE(pView->SaveImageAs(base.string().c_str(), 3, 64, 64, 90));
    EXPECT_EQ(ReadAll(base.string() + ".bmp").substr(0, 2), "BM");
    ASSERT_TRUE(pView->SaveImageAs((base.string() + ".bmp").c_str(), 3, 64, 64, 90));
    EXPECT_FALSE(std::filesystem::exists(base.string() + ".bmp.bmp"));
    EXPECT_EQ(pDoc->GetTitle(), title);
    EXPECT_TRUE(pDoc->IsModified());
    ASSERT_TRUE(pView->SaveImageAs((base.string() + ".txt").c_str(), 5, 0, 0, 0));
    EXPECT_NE(ReadAll(base.string() + ".txt").find("Zolt ASCII Matrix file"), std::string::npos);
    EXPECT_TRUE(pDoc->IsModified());

    const std::filesystem::path native = m_folder.Path() / "renamed.stp";
    ASSERT_TRUE(pView->SaveImageAs(native.string().c_str(), 1, 0, 0, 0));
    EXPECT_TRUE(std::filesystem::exists(native));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_NE(pDoc->GetTitle(), title);

    // A folder that does not exist: the message names the path, the document stays as it was.
    pDoc->SetModifiedFlag(TRUE);
    m_arrBoxes.clear();
    const std::filesystem::path missing = m_folder.Path() / "none" / "x.stp";
    EXPECT_FALSE(pView->SaveImageAs(missing.string().c_str(), 2, 0, 0, 0));
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CString("Cannot save ") + missing.string().c_str());
    EXPECT_TRUE(pDoc->IsModified());
}

// An export drawn at another size than the window's picture leaves the mouse mapped onto the
// window's picture: the picture's far corner still reads the image's last column and top row.
TEST_F(STMViewOutputTest, AnExportAtAnotherSizeLeavesTheMouseMappedOntoTheWindowsPicture)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    const SIZE shown = pImage->m_sizeDrawn;
    ASSERT_GT(shown.cx, 64);
    const std::filesystem::path base = m_folder.Path() / "small";
    for (const int iFilter : {3, 4})
    {
        ASSERT_TRUE(pView->SaveImageAs(base.string().c_str(), iFilter, 64, 64, 90));
        EXPECT_EQ(pImage->m_sizeDrawn.cx, shown.cx) << "filter " << iFilter;
        EXPECT_EQ(pImage->m_sizeDrawn.cy, shown.cy) << "filter " << iFilter;
        int column = -1;
        int row = -1;
        pImage->BitmapToMatrix(shown.cx - 1, 0, &column, &row, true);
        EXPECT_EQ(column, 31) << "filter " << iFilter;
        EXPECT_EQ(row, 31) << "filter " << iFilter;
    }
}

TEST_F(STMViewOutputTest, SaveAsRunsTheImageDialogInTheLastFolderAndWritesTheChoice)
{
    CSTMView* pView = OpenValues(16, 32, [](int r, int c) { return r + 0.5 * c; });
    ASSERT_NE(pView, nullptr);
    CSTMDoc* pDoc = pView->GetSTMDocument();
    pDoc->SetModifiedFlag(TRUE);
    const CString title = pDoc->GetTitle();
    const CString folder = m_folder.Path().string().c_str();
    m_pApp->SetSaveAsPath(folder);
    struct Seen_t
    {
        CString strInitialDir;
        CString strName;
        int iQuality = 0;
        double lfRatio = 0;
        bool bQualityShown = false;
    } seen;
    const auto choose = [&](int iFilter, const CString& strName)
    {
        SetFileDialogRunTestHook(
            [&seen, iFilter, strName](CFileDialog* pDialog)
            {
                auto* pSave = dynamic_cast<CDialogSaveImage*>(pDialog);
                ASSERT_NE(pSave, nullptr);
                seen.strInitialDir = pSave->m_strInitialDir;
                pSave->GetFileDialogWindow()->GetDlgItemText(FILE_DIALOG_NAME_BOX, seen.strName);
                seen.iQuality = pSave->GetQuality();
                seen.lfRatio = pSave->GetRatio();
                pDialog->SelectFileType(iFilter);
                CWnd* pQuality = pDialog->GetDlgItem(IDC_SLIDER_QUALITY);
                seen.bQualityShown = pQuality && pQuality->IsWindowVisible();
                pSave->GetFileDialogWindow()->SetDlgItemText(FILE_DIALOG_NAME_BOX, strName);
                pDialog->EndFileDialog(!strName.IsEmpty());
            });
        pView->OnFileSaveAs();
    };

    // JPEG: an export in the last folder, the filter's extension added, the document left alone.
    choose(4, "picture");
    EXPECT_EQ(seen.strInitialDir, folder);
    EXPECT_EQ(seen.strName, "scan");
    EXPECT_EQ(seen.iQuality, 90);
    EXPECT_DOUBLE_EQ(seen.lfRatio, 0.5);
    EXPECT_TRUE(seen.bQualityShown);
    EXPECT_EQ(ReadAll(m_folder.Path() / "picture.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(pDoc->GetTitle(), title);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(m_pApp->GetSaveAsPath(), folder + "/");

    // The ASCII XYZ export gets ".txt", not the native extension.
    choose(7, "points");
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "points.txt"));
    EXPECT_FALSE(seen.bQualityShown);

    // Cancel writes nothing.
    choose(2, "");
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "scan.stp"));

    // A native save renames the document and clears its modified flag.
    choose(2, "native");
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "native.stp"));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_NE(pDoc->GetTitle(), title);
}

TEST_F(STMViewOutputTest, ATopViewPrintsOnePageToThePdf)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    const std::filesystem::path path = m_folder.Path() / "printed.pdf";
    SetPrintDialogTestHook([&](bool) { return CString(path.string().c_str()); });
    pView->m_rectMargins = {0, 0, 0, 0};
    pView->OnFilePrintCommand();
    const std::string pdf = ReadAll(path);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Type /Page\n"), std::string::npos);
}

TEST_F(STMViewOutputTest, JpegQualityIsAtMostAHundredAndAFailedSaveKeepsTheOldFile)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    const std::filesystem::path high = m_folder.Path() / "high.jpg";
    const std::filesystem::path best = m_folder.Path() / "best.jpg";
    ASSERT_TRUE(pView->SaveImageAs(high.string().c_str(), 4, 64, 64, 150));
    ASSERT_TRUE(pView->SaveImageAs(best.string().c_str(), 4, 64, 64, 100));
    const std::string bytes = ReadAll(high);
    EXPECT_EQ(bytes, ReadAll(best));
    CxImage decoded;
    ASSERT_TRUE(decoded.Decode(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                               CXIMAGE_FORMAT_JPG));
    EXPECT_EQ(decoded.GetWidth(), 64u);
    EXPECT_EQ(decoded.GetHeight(), 64u);

    // A disk that takes no more than 64 bytes: the old file stays whole and the document modified.
    const std::filesystem::path native = m_folder.Path() / "kept.stp";
    std::ofstream(native, std::ios::binary) << "old file";
    CSTMDoc* pDoc = pView->GetSTMDocument();
    pDoc->SetModifiedFlag(TRUE);
    m_arrBoxes.clear();
    {
        CFileSizeLimit limit(64);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(pView->SaveImageAs(native.string().c_str(), 2, 0, 0, 0));
    }
    EXPECT_EQ(ReadAll(native), "old file");
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), CString("Cannot save ") + native.string().c_str());
    EXPECT_TRUE(pDoc->IsModified());
}

TEST_F(STMViewOutputTest, LosingTheClipboardEmptiesTheClipboardFolder)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    const std::filesystem::path folder = CGraph::GetClipboardFolder().GetString();
    pView->OnEditCopy();
    // A graph too large for the clipboard's memory waits in the folder for a paste.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "large.stp") << "graph";

    // Another window of the program takes the clipboard: the view's files go.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, nullptr, 0, CRect(0, 0, 1, 1), nullptr, 0));
    ASSERT_TRUE(OpenClipboard(other.GetSafeHwnd()));
    EmptyClipboard();
    CloseClipboard();
    PumpPendingMessages();
    EXPECT_FALSE(std::filesystem::exists(folder / "large.stp"));

    // A view that never copied leaves the folder alone when it is told.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "someone.stp") << "x";
    CSTMView* pOther = OpenRamp();
    ASSERT_NE(pOther, nullptr);
    pOther->SendMessage(WM_DESTROYCLIPBOARD);
    EXPECT_TRUE(std::filesystem::exists(folder / "someone.stp"));
    std::filesystem::remove_all(folder);
    other.DestroyWindow();
}
