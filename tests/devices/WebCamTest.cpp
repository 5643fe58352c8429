#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/TestVideoCapture.h"
#include "devices/DirectXPreviewHelper.h"
#include "devices/WebCamCaptureGraph.h"
#include "devices/WebCamDx.h"
#include "platform/kits/xImage.h"

namespace
{
std::vector<BYTE> ReadFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

DWORD Word(const std::vector<BYTE>& arrBytes, size_t offset)
{
    DWORD dwValue = 0;
    std::memcpy(&dwValue, &arrBytes[offset], sizeof(dwValue));
    return dwValue;
}

// The frame as the preview keeps it: bottom-up rows of blue, green and red, padded to 4 bytes.
std::vector<BYTE> Converted(int iCounter)
{
    const std::vector<BYTE> arrYuyv = CTestVideoCapture::Frame(iCounter);
    VideoFrame_t frame;
    frame.pData = arrYuyv.data();
    frame.dwSize = static_cast<DWORD>(arrYuyv.size());
    frame.iWidth = CTestVideoCapture::WIDTH;
    frame.iHeight = CTestVideoCapture::HEIGHT;
    frame.dwFormat = VIDEO_FORMAT_YUYV;
    std::vector<BYTE> arrBits(CDirectXPreviewHelper::GetRowBytes(frame.iWidth) *
                              static_cast<size_t>(frame.iHeight));
    EXPECT_TRUE(CDirectXPreviewHelper::ConvertFrame(frame, arrBits.data()));
    return arrBits;
}

int CountChunks(const std::vector<BYTE>& arrBytes, const char* pszTag)
{
    int iCount = 0;
    for (size_t i = 0; i + 4 <= arrBytes.size(); ++i)
        if (std::memcmp(&arrBytes[i], pszTag, 4) == 0)
            ++iCount;
    return iCount;
}
} // namespace

TEST(WebCamPreviewTest, ASnapshotIsTheLastFrameAndNeedsOne)
{
    CTestVideoCapture camera({"Microscope camera"});
    CTemporaryFolder folder;
    const CString strPath = (folder.Path() / "snap.bmp").string().c_str();
    CDirectXPreviewHelper preview(nullptr);
    ASSERT_EQ(preview.Initialize(0, 0, 0, 15.0), 0);
    EXPECT_EQ(camera.GetLastFrameTime(), 666666);
    EXPECT_FALSE(preview.SaveSnapshot(strPath));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "snap.bmp"));

    // A frame shorter than its size is dropped, not read past its end.
    ASSERT_TRUE(camera.PushShortFrame());
    EXPECT_FALSE(preview.HasFrame());

    ASSERT_TRUE(camera.PushFrame(1));
    ASSERT_TRUE(camera.PushFrame(2));
    int iWidth = 0;
    EXPECT_TRUE(preview.GetVideoSize(&iWidth, nullptr));
    EXPECT_EQ(iWidth, CTestVideoCapture::WIDTH);
    ASSERT_TRUE(preview.SaveSnapshot(strPath));
    const std::vector<BYTE> arrFile = ReadFile(folder.Path() / "snap.bmp");
    CxImage image;
    ASSERT_TRUE(image.Decode(arrFile.data(), static_cast<DWORD>(arrFile.size()), CXIMAGE_FORMAT_BMP));
    ASSERT_EQ(image.GetWidth(), static_cast<DWORD>(CTestVideoCapture::WIDTH));
    ASSERT_EQ(image.GetHeight(), static_cast<DWORD>(CTestVideoCapture::HEIGHT));
    const std::vector<BYTE> arrExpected = Converted(2);
    EXPECT_EQ(std::memcmp(image.GetBits(0), arrExpected.data(), arrExpected.size()), 0);
    EXPECT_NE(arrExpected, Converted(1));
}

TEST(WebCamPreviewTest, FrameTimesAndConversionsFollowTheirRules)
{
    EXPECT_EQ(CDirectXPreviewHelper::FrameTime(15.0), 666666);
    EXPECT_EQ(CDirectXPreviewHelper::FrameTime(30.0), 333333);
    EXPECT_EQ(CDirectXPreviewHelper::FrameTime(0), 0);
    // Grey YUYV gives grey pixels; a 24-bit RGB frame is turned to blue first and flipped.
    const BYTE grey[] = {126, 128, 126, 128};
    VideoFrame_t frame{grey, sizeof(grey), 2, 1, 4, VIDEO_FORMAT_YUYV};
    BYTE bits[8] = {};
    ASSERT_TRUE(CDirectXPreviewHelper::ConvertFrame(frame, bits));
    EXPECT_EQ(bits[0], bits[1]);
    EXPECT_EQ(bits[1], bits[2]);
    EXPECT_EQ(bits[0], bits[3]);
    const BYTE rgb[] = {1, 2, 3, 0, 0, 0, 4, 5, 6, 0, 0, 0};
    frame = VideoFrame_t{rgb, sizeof(rgb), 1, 2, 6, VIDEO_FORMAT_RGB24};
    ASSERT_TRUE(CDirectXPreviewHelper::ConvertFrame(frame, bits));
    EXPECT_EQ(bits[0], 6);
    EXPECT_EQ(bits[2], 4);
    EXPECT_EQ(bits[4], 3);
    EXPECT_EQ(bits[6], 1);
    frame.dwSize = 8;
    EXPECT_FALSE(CDirectXPreviewHelper::ConvertFrame(frame, bits));
    frame.dwFormat = 0x12345678;
    frame.dwSize = sizeof(rgb);
    EXPECT_FALSE(CDirectXPreviewHelper::ConvertFrame(frame, bits));
}

TEST(WebCamPreviewTest, EveryYuyvPixelGetsItsStudioRangeColourWhereverItLiesInTheRow)
{
    // BT.601 studio range in 8-bit fixed point, clamped: the colour of one pixel.
    const auto Reference = [](int y, int u, int v, BYTE* pPixel)
    {
        const int c = 298 * (y - 16) + 128;
        const int d = u - 128;
        const int e = v - 128;
        pPixel[0] = static_cast<BYTE>(std::clamp((c + 516 * d) >> 8, 0, 255));
        pPixel[1] = static_cast<BYTE>(std::clamp((c - 100 * d - 208 * e) >> 8, 0, 255));
        pPixel[2] = static_cast<BYTE>(std::clamp((c + 409 * e) >> 8, 0, 255));
    };
    // Widths around the blocks the rows are converted in, and values over the whole byte range,
    // the extremes included; the rows' padding keeps what it held.
    constexpr BYTE PADDING = 0xA5;
    for (const int iWidth : {1, 2, 15, 16, 17, 18, 19, 33, 34, 35, 50, 641})
    {
        SCOPED_TRACE(iWidth);
        constexpr int HEIGHT = 3;
        const int iStride = (iWidth + 1) / 2 * 4;
        std::vector<BYTE> arrYuyv(static_cast<size_t>(iStride) * HEIGHT);
        for (size_t i = 0; i < arrYuyv.size(); ++i)
            arrYuyv[i] = i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : static_cast<BYTE>(i * 37 + i / 3);
        const DWORD dwRowBytes = CDirectXPreviewHelper::GetRowBytes(iWidth);
        std::vector<BYTE> arrBits(static_cast<size_t>(dwRowBytes) * HEIGHT, PADDING);
        const VideoFrame_t frame{
            arrYuyv.data(), static_cast<DWORD>(arrYuyv.size()), iWidth, HEIGHT, iStride, VIDEO_FORMAT_YUYV};
        ASSERT_TRUE(CDirectXPreviewHelper::ConvertFrame(frame, arrBits.data()));
        std::vector<BYTE> arrExpected(arrBits.size(), PADDING);
        for (int iRow = 0; iRow < HEIGHT; ++iRow)
            for (int x = 0; x < iWidth; ++x)
            {
                const BYTE* pPair = &arrYuyv[static_cast<size_t>(iRow * iStride + x / 2 * 4)];
                // A last pixel without a pair of its own is grey.
                const bool bAlone = x + 1 == iWidth && iWidth % 2;
                Reference(pPair[x % 2 * 2], bAlone ? 128 : pPair[1], bAlone ? 128 : pPair[3],
                          &arrExpected[(HEIGHT - 1 - iRow) * dwRowBytes + static_cast<size_t>(x) * 3]);
            }
        EXPECT_EQ(arrBits, arrExpected);
    }
}

TEST(WebCamPreviewTest, ACameraOfJpegPicturesGivesTheirBitmapsAndAPictureOfAnotherSizeIsDropped)
{
    CxImage source;
    ASSERT_TRUE(source.Create(20, 10));
    source.Clear(200);
    BYTE* pJpeg = nullptr;
    long size = 0;
    ASSERT_TRUE(source.Encode(pJpeg, size, CXIMAGE_FORMAT_JPG));
    const std::vector<BYTE> arrJpeg(pJpeg, pJpeg + size);
    CxImage::FreeMemory(pJpeg);
    std::vector<BYTE> arrBits(CDirectXPreviewHelper::GetRowBytes(20) * 10u, 0);
    VideoFrame_t frame{arrJpeg.data(), static_cast<DWORD>(arrJpeg.size()), 20, 10, 0, VIDEO_FORMAT_MJPEG};
    ASSERT_TRUE(CDirectXPreviewHelper::ConvertFrame(frame, arrBits.data()));
    EXPECT_NEAR(arrBits[0], 200, 3);
    EXPECT_NEAR(arrBits[arrBits.size() / 2], 200, 3);
    frame.iWidth = 21;
    EXPECT_FALSE(CDirectXPreviewHelper::ConvertFrame(frame, arrBits.data()));
    frame.iWidth = 20;
    frame.dwSize = 10;
    EXPECT_FALSE(CDirectXPreviewHelper::ConvertFrame(frame, arrBits.data()));
}

TEST(WebCamDxTest, TheDeviceListSkipsUnnamedDevicesAndOpensTheOneChosen)
{
    CTestVideoCapture camera({"Cam A", "", "Cam C"});
    CWebCamDx webcam;
    CStringsArray arrNames;
    ASSERT_TRUE(webcam.GetDeviceNames(&arrNames));
    ASSERT_EQ(arrNames.GetSize(), 2);
    EXPECT_EQ(arrNames[1], "Cam C");
    EXPECT_EQ(webcam.FindDevice("Cam C"), 1);
    EXPECT_EQ(webcam.FindDevice("cam c"), -1);
    EXPECT_EQ(webcam.GetDeviceName(5), "");
    EXPECT_EQ(webcam.GetCompressors()[0], "No compression");
    EXPECT_FALSE(webcam.GetDeviceNames(nullptr));

    EXPECT_FALSE(webcam.Connect(-1));
    EXPECT_FALSE(webcam.IsConnected());
    ASSERT_TRUE(webcam.Connect(1));
    EXPECT_TRUE(webcam.StartPreview());
    ASSERT_EQ(camera.GetOpened().size(), 1u);
    EXPECT_EQ(camera.GetOpened()[0], 2);
    webcam.PausePreview();
    EXPECT_EQ(webcam.GetMode(), CWebCamDx::MODE_CONNECTED);
    EXPECT_FALSE(camera.IsStreaming());

    // A place beyond the list connects, but does not preview.
    ASSERT_TRUE(webcam.Connect(7));
    EXPECT_FALSE(webcam.StartPreview());
    EXPECT_EQ(webcam.GetMode(), CWebCamDx::MODE_CONNECTED);
}

TEST(WebCamDxTest, WithoutDevicesNothingIsFound)
{
    CTestVideoCapture camera({});
    CWebCamDx webcam;
    CStringsArray arrNames;
    webcam.GetDeviceNames(&arrNames);
    EXPECT_EQ(arrNames.GetSize(), 0);
    EXPECT_EQ(webcam.FindDevice("Cam A"), -1);
    EXPECT_EQ(webcam.GetDeviceName(0), "");
    EXPECT_TRUE(webcam.HasCompression());
}

TEST(WebCamDxTest, AMovieHoldsEveryFrameRecordedAtFifteenFramesASecond)
{
    CTestVideoCapture camera({"Cam A"});
    CTemporaryFolder folder;
    const std::filesystem::path movie = folder.Path() / "movie.avi";
    CWebCamDx webcam;
    ASSERT_TRUE(webcam.Connect(0));
    ASSERT_TRUE(webcam.StartPreview());
    ASSERT_TRUE(camera.PushFrame(0));
    ASSERT_TRUE(webcam.SetRecordingFile(movie.string().c_str()));
    ASSERT_TRUE(webcam.StartRecording());
    EXPECT_EQ(camera.GetLastFrameTime(), 666666);
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(camera.PushFrame(i));
    ASSERT_TRUE(webcam.StopRecording());
    EXPECT_TRUE(webcam.IsPreviewing());
    // The preview goes on, and its frames stay out of the movie.
    ASSERT_TRUE(camera.PushFrame(9));

    const std::vector<BYTE> arrFile = ReadFile(movie);
    ASSERT_GT(arrFile.size(), 64u);
    EXPECT_EQ(std::memcmp(arrFile.data() + 8, "AVI ", 4), 0);
    // avih: 66666 microseconds a frame, five frames.
    EXPECT_EQ(Word(arrFile, 32), 66666u);
    EXPECT_EQ(Word(arrFile, 48), 5u);
    EXPECT_EQ(CountChunks(arrFile, "00db"), 5 + 5); // the chunks and their index entries
    const std::vector<BYTE> arrLast = Converted(5);
    EXPECT_NE(std::search(arrFile.begin(), arrFile.end(), arrLast.begin(), arrLast.end()), arrFile.end());
}

TEST(WebCamDxTest, ACameraThatGoesAwayEndsTheMovieWithWhatItHolds)
{
    CTestVideoCapture camera({"Cam A"});
    CTemporaryFolder folder;
    const std::filesystem::path movie = folder.Path() / "movie.avi";
    CWebCamDx webcam;
    ASSERT_TRUE(webcam.Connect(0));
    ASSERT_TRUE(webcam.SetRecordingFile(movie.string().c_str()));
    ASSERT_TRUE(webcam.StartRecording());
    ASSERT_TRUE(camera.PushFrame(1));
    ASSERT_TRUE(camera.PushFrame(2));
    ASSERT_TRUE(camera.Unplug());
    webcam.HandleGraphNotify();
    EXPECT_TRUE(webcam.IsRecording());
    EXPECT_EQ(Word(ReadFile(movie), 48), 2u);
    EXPECT_FALSE(webcam.SaveSnapshot((folder.Path() / "x.bmp").string().c_str()));

    // While previewing, the camera is left connected and idle.
    webcam.StopRecording();
    ASSERT_TRUE(webcam.Connect(0));
    ASSERT_TRUE(webcam.StartPreview());
    ASSERT_TRUE(camera.Unplug());
    webcam.HandleGraphNotify();
    EXPECT_EQ(webcam.GetMode(), CWebCamDx::MODE_CONNECTED);
}
