#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "common/GuiTest.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/ui/Pen.h"

namespace
{
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);

// A recording of a blue square, a red line, a text and a small picture, 120 x 80 in all.
HENHMETAFILE RecordDrawing()
{
    CMetaFileDC dc;
    if (!dc.CreateEnhanced(nullptr, nullptr, nullptr, "ZOLT"))
        return nullptr;
    dc.FillSolidRect(10, 10, 30, 30, BLUE);
    CPen pen(PS_SOLID, 1, RED);
    CPen* pOld = dc.SelectObject(&pen);
    dc.MoveTo(0, 60);
    dc.LineTo(100, 60);
    dc.SelectObject(pOld);
    dc.TextOut(50, 10, "Z < 1 & 2");
    CDC source;
    CBitmap picture;
    source.CreateCompatibleDC(nullptr);
    picture.CreateCompatibleBitmap(&source, 20, 20);
    CBitmap* pOldPicture = source.SelectObject(&picture);
    source.FillSolidRect(0, 0, 20, 20, RGB(0, 128, 0));
    dc.BitBlt(100, 60, 20, 20, &source, 0, 0, SRCCOPY);
    source.SelectObject(pOldPicture);
    return dc.CloseEnhanced();
}

QRgb Rgb(COLORREF color)
{
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

using MetaFileDCTest = GuiTest;
} // namespace

TEST_F(MetaFileDCTest, ARecordingPlaysBackAsAPictureOfWhatWasDrawn)
{
    const HENHMETAFILE hRecording = RecordDrawing();
    ASSERT_NE(hRecording, nullptr);
    CString strDescription;
    ASSERT_TRUE(GetEnhMetaFileDescription(hRecording, &strDescription));
    EXPECT_EQ(strDescription, "ZOLT");
    QImage image;
    ASSERT_TRUE(RenderEnhMetaFile(hRecording, &image, nullptr));
    // From (0, 0) to the corner of the picture drawn last.
    EXPECT_EQ(image.size(), QSize(120, 80));
    EXPECT_EQ(image.pixel(25, 25), Rgb(BLUE));
    EXPECT_EQ(image.pixel(50, 60), Rgb(RED));
    EXPECT_EQ(image.pixel(110, 70), qRgb(0, 128, 0));
    EXPECT_EQ(image.pixel(5, 40), qRgb(255, 255, 255));
    EXPECT_TRUE(DeleteEnhMetaFile(hRecording));
    EXPECT_FALSE(DeleteEnhMetaFile(hRecording));
    EXPECT_FALSE(RenderEnhMetaFile(hRecording, &image, nullptr));
}

TEST_F(MetaFileDCTest, TheSvgFormHoldsTheShapesTheTextAndThePicture)
{
    const HENHMETAFILE hRecording = RecordDrawing();
    ASSERT_NE(hRecording, nullptr);
    QByteArray svg;
    ASSERT_TRUE(RenderEnhMetaFile(hRecording, nullptr, &svg));
    DeleteEnhMetaFile(hRecording);
    EXPECT_TRUE(svg.startsWith("<?xml"));
    EXPECT_TRUE(svg.contains("width=\"120\" height=\"80\""));
    EXPECT_TRUE(svg.contains("fill=\"#0000ff\""));
    EXPECT_TRUE(svg.contains("stroke=\"#ff0000\""));
    // The text is escaped.
    EXPECT_TRUE(svg.contains(">Z &lt; 1 &amp; 2</text>"));
    EXPECT_TRUE(svg.contains("xlink:href=\"data:image/png;base64,"));
    EXPECT_TRUE(svg.trimmed().endsWith("</svg>"));
}

TEST_F(MetaFileDCTest, AnEmptyRecordingIsOnePixelAndASecondStartIsRefused)
{
    CMetaFileDC dc;
    ASSERT_TRUE(dc.CreateEnhanced(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(dc.CreateEnhanced(nullptr, nullptr, nullptr, "again"));
    const HENHMETAFILE hRecording = dc.CloseEnhanced();
    EXPECT_EQ(dc.CloseEnhanced(), nullptr);
    QImage image;
    ASSERT_TRUE(RenderEnhMetaFile(hRecording, &image, nullptr));
    EXPECT_EQ(image.size(), QSize(1, 1));
    DeleteEnhMetaFile(hRecording);
}

TEST_F(MetaFileDCTest, TheClipboardOffersARecordingAsPngAndSvgAndOwnsIt)
{
    const HENHMETAFILE hRecording = RecordDrawing();
    ASSERT_NE(hRecording, nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_ENHMETAFILE, hRecording), hRecording);
    CloseClipboard();
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(pData->hasImage());
    EXPECT_TRUE(pData->data("image/svg+xml").contains("<svg"));
    QImage png;
    ASSERT_TRUE(png.loadFromData(pData->data("image/png"), "PNG"));
    EXPECT_EQ(png.size(), QSize(120, 80));
    EXPECT_EQ(png.pixel(25, 25), Rgb(BLUE));

    // Emptying the clipboard frees the recording it owned.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(DeleteEnhMetaFile(hRecording));

    // A closed clipboard takes nothing and leaves the recording with the caller.
    const HENHMETAFILE hSecond = RecordDrawing();
    EXPECT_EQ(SetClipboardData(CF_ENHMETAFILE, hSecond), nullptr);
    EXPECT_TRUE(DeleteEnhMetaFile(hSecond));
}
