#include "controls/WindowSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// After the C library's headers: libjpeg's header needs FILE and size_t declared.
#include <jpeglib.h>

#include "common/GuiTest.h"
#include "foundation/Base64.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"

namespace
{
constexpr COLORREF RED = RGB(220, 20, 30);

struct Jpeg_t
{
    int iWidth = 0;
    int iHeight = 0;
    // Red, green, blue of each pixel, the top row first.
    std::vector<BYTE> pixels;
};

// Decodes with libjpeg itself, for a check that owes nothing to the encoder.
Jpeg_t DecodeJpeg(const std::vector<BYTE>& bytes)
{
    Jpeg_t picture;
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK)
    {
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        picture.iWidth = static_cast<int>(info.output_width);
        picture.iHeight = static_cast<int>(info.output_height);
        picture.pixels.resize(static_cast<std::size_t>(picture.iWidth) * picture.iHeight * 3);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row =
                picture.pixels.data() + static_cast<std::size_t>(info.output_scanline) * picture.iWidth * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return picture;
}

std::vector<BYTE> FromBase64(const CString& text)
{
    int count = 0;
    std::unique_ptr<BYTE[]> pBytes(Base64Decode(text, text.GetLength(), &count));
    return pBytes ? std::vector<BYTE>(pBytes.get(), pBytes.get() + count) : std::vector<BYTE>();
}

// A window of 101 x 40 pixels painted red, in a frame.
class WindowSnapshotTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(
            m_frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(
            m_window.Create(nullptr, "Picture", WS_CHILD | WS_VISIBLE, CRect(5, 5, 106, 45), &m_frame, 1));
        CClientDC dc(&m_window);
        dc.FillSolidRect(0, 0, 101, 40, RED);
    }
    void TearDown() override
    {
        m_frame.DestroyWindow();
        GuiTest::TearDown();
    }

    CWnd m_frame;
    CWnd m_window;
};

TEST_F(WindowSnapshotTest, TheSnapshotIsAJpegOfTheQualityAskedForInBase64)
{
    const std::vector<BYTE> best = FromBase64(CaptureWindowAsJpegBase64(150.7, &m_window));
    ASSERT_GT(best.size(), 4u);
    EXPECT_EQ(best[0], 0xFF);
    EXPECT_EQ(best[1], 0xD8);
    const Jpeg_t picture = DecodeJpeg(best);
    ASSERT_EQ(picture.iWidth, 104);
    ASSERT_EQ(picture.iHeight, 40);
    const BYTE* pMiddle = picture.pixels.data() + (20 * 104 + 52) * 3;
    EXPECT_NEAR(pMiddle[0], 220, 6);
    EXPECT_NEAR(pMiddle[1], 20, 6);
    EXPECT_NEAR(pMiddle[2], 30, 6);

    // Quality 150 is taken as 100, and a lower quality gives fewer bytes.
    EXPECT_EQ(FromBase64(CaptureWindowAsJpegBase64(100, &m_window)), best);
    const std::vector<BYTE> poor = FromBase64(CaptureWindowAsJpegBase64(5.9, &m_window));
    EXPECT_EQ(DecodeJpeg(poor).iWidth, 104);
    EXPECT_LT(poor.size(), best.size());
    EXPECT_FALSE(CaptureWindowAsJpegBase64(std::nan(""), &m_window).IsEmpty());

    // Without a window the representation frame is taken; a test's application has none.
    EXPECT_EQ(CaptureWindowAsJpegBase64(80, nullptr), "");
}
} // namespace
