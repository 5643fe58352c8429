#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"

namespace
{
// A window that counts the WM_DESTROYCLIPBOARD it is posted.
class COwnerWnd : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROYCLIPBOARD)
            ++m_nDestroyed;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int m_nDestroyed = 0;
};

// A packed 3 x 2 DIB: rows bottom-up, each padded from 9 to 12 bytes.
HGLOBAL MakeDib(std::vector<BYTE>* pBytes)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = 3;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = 24;
    pBytes->assign(sizeof(header) + 24, 0);
    std::memcpy(pBytes->data(), &header, sizeof(header));
    BYTE* pBits = pBytes->data() + sizeof(header);
    // Bottom row: blue, green, red pixels (bytes in blue, green, red order); top row white.
    const BYTE bottom[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    std::memcpy(pBits, bottom, sizeof(bottom));
    std::memset(pBits + 12, 255, 9);
    HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE, pBytes->size());
    std::memcpy(GlobalLock(hMemory), pBytes->data(), pBytes->size());
    GlobalUnlock(hMemory);
    return hMemory;
}

HGLOBAL MakeText(const char* pszText)
{
    HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::strlen(pszText) + 1);
    std::memcpy(GlobalLock(hMemory), pszText, std::strlen(pszText));
    GlobalUnlock(hMemory);
    return hMemory;
}

HENHMETAFILE RecordSquare(const char* pszDescription)
{
    CMetaFileDC dc;
    if (!dc.CreateEnhanced(nullptr, nullptr, nullptr, pszDescription))
        return nullptr;
    dc.FillSolidRect(0, 0, 20, 10, RGB(0, 0, 255));
    return dc.CloseEnhanced();
}

class ClipboardPicturesTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_owner.Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
    }
    void TearDown() override
    {
        m_owner.DestroyWindow();
        GuiTest::TearDown();
    }
    COwnerWnd m_owner;
};
} // namespace

TEST_F(ClipboardPicturesTest, FormatsSetWhileOpenAddUpAndTheDibComesBackAsItWasGiven)
{
    std::vector<BYTE> dib;
    ASSERT_TRUE(OpenClipboard(m_owner.m_hWnd));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_NE(SetClipboardData(CF_TEXT, MakeText("graph")), nullptr);
    ASSERT_NE(SetClipboardData(CF_DIB, MakeDib(&dib)), nullptr);
    HGLOBAL hPicture = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* pPicture = static_cast<METAFILEPICT*>(GlobalLock(hPicture));
    *pPicture = {MM_HIMETRIC, 2000, 1000, RecordSquare("ZOLT")};
    GlobalUnlock(hPicture);
    ASSERT_NE(SetClipboardData(CF_METAFILEPICT, hPicture), nullptr);
    EXPECT_TRUE(CloseClipboard());

    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->text(), "graph");
    EXPECT_TRUE(pData->hasImage());
    EXPECT_TRUE(pData->data("image/svg+xml").contains("<title>ZOLT</title>"));
    EXPECT_TRUE(pData->hasFormat("image/png"));

    ASSERT_TRUE(OpenClipboard(m_owner.m_hWnd));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    HANDLE hDib = GetClipboardData(CF_DIB);
    ASSERT_NE(hDib, nullptr);
    ASSERT_EQ(GlobalSize(hDib), dib.size());
    EXPECT_EQ(std::memcmp(GlobalLock(hDib), dib.data(), dib.size()), 0);
    GlobalUnlock(hDib);
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardPicturesTest, ADesktopPictureIsReadAsAPackedDib)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(0, 1, qRgb(200, 100, 50));
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(OpenClipboard(m_owner.m_hWnd));
    HANDLE hDib = GetClipboardData(CF_DIB);
    ASSERT_NE(hDib, nullptr);
    const auto* pBytes = static_cast<const BYTE*>(GlobalLock(hDib));
    BITMAPINFOHEADER header = {};
    std::memcpy(&header, pBytes, sizeof(header));
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(GlobalSize(hDib), sizeof(header) + 2 * 12);
    // The bottom-left pixel comes first, blue byte first.
    EXPECT_EQ(pBytes[sizeof(header)], 50);
    EXPECT_EQ(pBytes[sizeof(header) + 2], 200);
    GlobalUnlock(hDib);
    CloseClipboard();
}

TEST_F(ClipboardPicturesTest, TheOwnerHearsWhenTheClipboardChangesHands)
{
    ASSERT_TRUE(OpenClipboard(m_owner.m_hWnd));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_NE(SetClipboardData(CF_TEXT, MakeText("mine")), nullptr);
    ASSERT_TRUE(CloseClipboard());
    PumpPendingMessages();
    EXPECT_EQ(m_owner.m_nDestroyed, 0) << "its own data leave the owner alone";

    // Another program takes the clipboard.
    QGuiApplication::clipboard()->setText("theirs");
    PumpPendingMessages();
    EXPECT_EQ(m_owner.m_nDestroyed, 1);
    QGuiApplication::clipboard()->setText("again");
    PumpPendingMessages();
    EXPECT_EQ(m_owner.m_nDestroyed, 1) << "only the owner is told, once";

    // A second window of the program that empties the clipboard takes it from the first.
    ASSERT_TRUE(OpenClipboard(m_owner.m_hWnd));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
    COwnerWnd other;
    ASSERT_TRUE(other.Create(nullptr, "Other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    ASSERT_TRUE(OpenClipboard(other.m_hWnd));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(m_owner.m_nDestroyed, 2) << "told before the new owner puts its data";
    PumpPendingMessages();
    EXPECT_EQ(m_owner.m_nDestroyed, 2);
    EXPECT_EQ(other.m_nDestroyed, 0);
    other.DestroyWindow();
}

TEST_F(ClipboardPicturesTest, ARecordingPlaysScaledIntoARectangleAndCopiesStandAlone)
{
    HENHMETAFILE hRecording = RecordSquare("square");
    ASSERT_NE(hRecording, nullptr);
    SIZE frame = {};
    ASSERT_TRUE(GetEnhMetaFileFrame(hRecording, &frame));
    EXPECT_EQ(frame.cx, 20);
    EXPECT_EQ(frame.cy, 10);
    HENHMETAFILE hCopy = CopyEnhMetaFile(hRecording, nullptr);
    ASSERT_NE(hCopy, nullptr);
    ASSERT_TRUE(DeleteEnhMetaFile(hRecording));

    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 80, 60));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 80, 60, RGB(255, 255, 255));
    const RECT target = {10, 10, 50, 30};
    ASSERT_TRUE(PlayEnhMetaFile(dc.GetSafeHdc(), hCopy, &target));
    EXPECT_EQ(dc.GetPixel(12, 12), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(48, 28), RGB(0, 0, 255)) << "the frame fills the rectangle";
    EXPECT_EQ(dc.GetPixel(52, 20), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255));
    dc.SelectObject(pOld);
    EXPECT_FALSE(PlayEnhMetaFile(dc.GetSafeHdc(), hRecording, &target))
        << "a deleted recording plays nothing";
    EXPECT_TRUE(DeleteEnhMetaFile(hCopy));
}
