#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "data/CommonSTMViewInterface.h"
#include "data/Curve.h"
#include "data/CurvePictureSource.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/View.h"

namespace
{
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Decoded_t
{
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgb;
    COLORREF At(unsigned x, unsigned y) const
    {
        const unsigned char* p = &rgb[(y * width + x) * 3];
        return RGB(p[0], p[1], p[2]);
    }
};

// The JPEG file decoded by libjpeg into RGB rows from the top.
Decoded_t DecodeJpeg(const std::string& bytes)
{
    Decoded_t decoded;
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK)
    {
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        decoded.width = info.output_width;
        decoded.height = info.output_height;
        decoded.rgb.resize(static_cast<std::size_t>(decoded.width) * decoded.height * 3);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = &decoded.rgb[static_cast<std::size_t>(info.output_scanline) * decoded.width * 3];
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return decoded;
}

bool Near(COLORREF a, COLORREF b)
{
    const auto close = [](int x, int y) { return x - y < 24 && y - x < 24; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}

// A curve window as the curve sees it: it fills the picture's rectangle in one colour and
// remembers being asked to redraw.
class CPaintingCurveView : public CView, public CCurvePictureSource
{
public:
    void OnDraw(CDC*) override {}
    void DrawPicture(CDC* pDC, const RECT& rect) override
    {
        m_rect = rect;
        pDC->FillSolidRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           RGB(200, 30, 30));
    }
    RECT m_rect{};
};

class CShowingOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString&, int) override { return false; }
    bool OpenMovieWithFilters(const CString&, const CString&) override { return false; }
    CView* FindViewOfGraph(const CGraph* pGraph) override { return pGraph == m_pShown ? m_pView : nullptr; }
    const CGraph* m_pShown = nullptr;
    CView* m_pView = nullptr;
};

class CLayerList : public CCommonSTMViewInterface
{
};

class PictureFilesTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        RecordMessageBoxes(&m_arrMessages);
    }
    void TearDown() override
    {
        SetGraphDocumentOpener(nullptr);
        GuiTest::TearDown();
    }
    CTemporaryFolder m_folder;
    std::vector<CString> m_arrMessages;
};
} // namespace

TEST_F(PictureFilesTest, ACurvePictureIsItsWindowDrawnOverWhiteReadBackAsJpeg)
{
    CCurve curve("nm", "nA", 0);
    CPaintingCurveView view;
    CShowingOpener opener;
    opener.m_pShown = &curve;
    opener.m_pView = &view;
    SetGraphDocumentOpener(&opener);

    const std::filesystem::path jpg = m_folder.Path() / "curve.jpg";
    ASSERT_TRUE(curve.SaveAsPicture(jpg.string().c_str(), 40, 30, true, 250));
    const Decoded_t shown = DecodeJpeg(ReadAll(jpg));
    ASSERT_EQ(shown.width, 40u);
    ASSERT_EQ(shown.height, 30u);
    EXPECT_TRUE(Near(shown.At(20, 15), RGB(200, 30, 30)));
    EXPECT_EQ(view.m_rect.right, 40);
    EXPECT_EQ(view.m_rect.bottom, 30);

    // A curve no window shows gives a white picture, written over the older file.
    SetGraphDocumentOpener(nullptr);
    ASSERT_TRUE(curve.SaveAsPicture(jpg.string().c_str(), 16, 8, true, -5));
    const Decoded_t white = DecodeJpeg(ReadAll(jpg));
    ASSERT_EQ(white.width, 16u);
    EXPECT_TRUE(Near(white.At(8, 4), RGB(255, 255, 255)));

    const std::filesystem::path bmp = m_folder.Path() / "curve.bmp";
    ASSERT_TRUE(curve.SaveAsPicture(bmp.string().c_str(), 16, 8, false, 90));
    EXPECT_EQ(ReadAll(bmp).substr(0, 2), "BM");
    EXPECT_TRUE(m_arrMessages.empty());
    // Only the pictures are left: each went through a temporary file that was renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 2);
}

TEST_F(PictureFilesTest, AFailedCurvePictureSaysSoAndKeepsTheOldFile)
{
    CCurve curve("nm", "nA", 0);
    const std::filesystem::path missing = m_folder.Path() / "no" / "curve.jpg";
    EXPECT_FALSE(curve.SaveAsPicture(missing.string().c_str(), 16, 8, true, 90));
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], CString("Cannot save ") + missing.string().c_str());

    const std::filesystem::path old = m_folder.Path() / "old.bmp";
    std::ofstream(old, std::ios::binary) << "old bytes";
    EXPECT_FALSE(curve.SaveAsPicture(old.string().c_str(), 0, 8, false, 90));
    EXPECT_EQ(ReadAll(old), "old bytes");
}

TEST_F(PictureFilesTest, TheLayersPictureIsTheImageThroughItsListOverWhite)
{
    CImageSTM image;
    image.SetSize(8, 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            image.m_mxData[r][c] = r * 8 + c;
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    image.UpdateZAmplitude();
    CLayerList layers;
    ASSERT_TRUE(layers.CreateDefaultLayers());

    bool bFirstDraw = true;
    const std::unique_ptr<CxImage> pLayers(
        image.RenderLayersToCodecImage(&layers, 64, 32, bFirstDraw, false));
    ASSERT_NE(pLayers, nullptr);
    EXPECT_FALSE(bFirstDraw);
    // The picture's own handle is gone again.
    EXPECT_EQ(image.m_hDrawDib, nullptr);
    EXPECT_EQ(pLayers->GetWidth(), 64u);
    EXPECT_EQ(pLayers->GetHeight(), 32u);
    // The image is fitted square at the left; the rest stays white.
    const std::unique_ptr<CxImage> pTop(image.RenderToCodecImage(64, 32));
    ASSERT_NE(pTop, nullptr);
    EXPECT_EQ(pLayers->GetPixelColor(63, 16), RGB(255, 255, 255));
    EXPECT_NE(pLayers->GetPixelColor(16, 16), RGB(255, 255, 255));
    EXPECT_EQ(pLayers->GetPixelColor(16, 16), pTop->GetPixelColor(16, 16));

    EXPECT_EQ(image.RenderLayersToCodecImage(nullptr, 64, 32, bFirstDraw, false), nullptr);
    EXPECT_EQ(image.RenderLayersToCodecImage(&layers, 0, 32, bFirstDraw, false), nullptr);
}
