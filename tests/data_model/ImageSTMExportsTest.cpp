#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "data/ImageSTM.h"
#include "platform/kits/xImage.h"

namespace
{
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// 2 rows x 3 columns in nm, 30 x 20 nm, values r * 10 + c + 1.
CImageSTM MakeImage(bool bRelative)
{
    CImageSTM image;
    image.SetSize(2, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            image.m_mxData[r][c] = r * 10 + c + 1;
    image.SetXAmplitude(CMeasure(30.0, "nm"));
    image.SetYAmplitude(CMeasure(20.0, "nm"));
    image.UpdateZAmplitude();
    image.SetZAmplitude(CMeasure(12.0, "nm"));
    image.m_bRelativeZ = bRelative;
    return image;
}

class ImageSTMExportsTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        GuiTest::TearDown();
    }
    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(ImageSTMExportsTest, TheMatrixTextRunsFromTheLastRowAndColumn)
{
    CImageSTM image;
    image.SetSize(2, 2);
    image.m_mxData[0][0] = 1.5;
    image.m_mxData[0][1] = 2;
    image.m_mxData[1][0] = 3;
    image.m_mxData[1][1] = 4.25;
    image.UpdateLimits();
    image.m_bRelativeZ = false;
    EXPECT_STREQ(image.GetMatrixText(), "4.25\t3\r\n2\t1.5\r\n");
    image.m_bRelativeZ = true;
    EXPECT_STREQ(image.GetMatrixText(), "2.75\t1.5\r\n0.5\t0\r\n");
    EXPECT_STREQ(CImageSTM().GetMatrixText(), "");
}

TEST_F(ImageSTMExportsTest, TheLabelledMatrixListsAbsolutePositionsAndTheXYZListStartsAtZero)
{
    CImageSTM image = MakeImage(true);
    image.SetFastScanOffset(CMeasure(100.0, "nm"));
    const std::filesystem::path matrix = m_folder.Path() / "m.txt";
    ASSERT_TRUE(image.ExportAsciiMatrix(matrix.string().c_str(), true));
    EXPECT_EQ(ReadAll(matrix), "Zolt file copyright ZQK\r\nZolt ASCII Matrix Labeled file\r\n"
                               "X Amplitude: 30 nm\r\nY Amplitude: 20 nm\r\nZ Amplitude: 12 nm\r\n"
                               "Y (nm)\\X (nm)\t130\t115\t100\r\n"
                               "0\t0\t1\t2\r\n20\t10\t11\t12\r\n");
    const std::filesystem::path xyz = m_folder.Path() / "xyz.txt";
    ASSERT_TRUE(image.ExportAsciiXYZ(xyz.string().c_str()));
    const std::string text = ReadAll(xyz);
    EXPECT_EQ(
        text.rfind("Zolt file copyright ZQK\r\nZolt ASCII XYZ file\r\nX[nm]\t\tY[nm]\t\tZ[nm]\r\n\r\n", 0),
        0u);
    EXPECT_NE(text.find("\r\n0.000000\t0.000000\t2\r\n15.000000\t0.000000\t1\r\n30.000000\t0.000000\t0\r\n"),
              std::string::npos);
    image.m_bRelativeZ = false;
    ASSERT_TRUE(image.ExportAsciiMatrix(matrix.string().c_str(), false));
    EXPECT_NE(ReadAll(matrix).find("Z Amplitude: 12 nm\r\n1\t2\t3\r\n11\t12\t13\r\n"), std::string::npos);
}

TEST_F(ImageSTMExportsTest, BitmapsAreSavedAsBmpOrJpegAndAFailedSaveKeepsTheOldFile)
{
    CxImage bitmap;
    ASSERT_TRUE(bitmap.Create(16, 8));
    bitmap.SetPixelColor(3, 3, RGB(200, 40, 40));
    const std::filesystem::path bmp = m_folder.Path() / "picture.bmp";
    ASSERT_TRUE(CImageSTM::SaveBitmap(&bitmap, bmp.string().c_str(), false, 90));
    EXPECT_EQ(ReadAll(bmp).substr(0, 2), "BM");

    const std::filesystem::path jpg = m_folder.Path() / "picture.jpg";
    ASSERT_TRUE(CImageSTM::SaveBitmap(&bitmap, jpg.string().c_str(), true, 150));
    EXPECT_EQ(bitmap.GetJpegQuality(), 100) << "quality is clamped to 100";
    const std::string jpeg = ReadAll(jpg);
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
    EXPECT_EQ(info.image_width, 16u);
    EXPECT_EQ(info.image_height, 8u);
    jpeg_destroy_decompress(&info);

    // A folder that takes no new file: the message names the path and the old file stays whole.
    const std::filesystem::path locked = m_folder.Path() / "locked";
    std::filesystem::create_directory(locked);
    const std::filesystem::path old = locked / "old.bmp";
    {
        std::ofstream(old, std::ios::binary) << "old bytes";
    }
    chmod(locked.c_str(), 0555);
    std::vector<CString> arrMessages;
    RecordMessageBoxes(&arrMessages);
    const bool bRoot = geteuid() == 0;
    const BOOL bSaved = CImageSTM::SaveBitmap(&bitmap, old.string().c_str(), false, 90);
    chmod(locked.c_str(), 0755);
    if (!bRoot)
    {
        EXPECT_FALSE(bSaved);
        ASSERT_EQ(arrMessages.size(), 1u);
        EXPECT_EQ(arrMessages[0], CString("Cannot save ") + old.string().c_str());
        EXPECT_EQ(ReadAll(old), "old bytes");
    }
    // A missing folder fails for every user.
    arrMessages.clear();
    const std::filesystem::path missing = m_folder.Path() / "no" / "such.bmp";
    EXPECT_FALSE(CImageSTM::SaveBitmap(&bitmap, missing.string().c_str(), false, 90));
    ASSERT_EQ(arrMessages.size(), 1u);
    EXPECT_EQ(arrMessages[0], CString("Cannot save ") + missing.string().c_str());
    EXPECT_FALSE(CImageSTM::SaveBitmap(nullptr, bmp.string().c_str(), false, 90));
    EXPECT_EQ(ReadAll(bmp).substr(0, 2), "BM");
}

TEST_F(ImageSTMExportsTest, MatrixValuesAreWrittenAsPrintfWritesThem)
{
    const double values[] = {1e-5, 123456789.0, -0.0001234567, 1e300,   0.1 + 0.2,
                             -0.0, 5e-324,      999999.5,      100000.0};
    CImageSTM image;
    image.SetSize(1, static_cast<int>(std::size(values)));
    std::string expected;
    for (std::size_t i = 0; i < std::size(values); ++i)
    {
        image.m_mxData[0][i] = values[i];
        // printf's "%g" in the C locale, whatever the user's locale: the files are read elsewhere.
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << values[i];
        expected += text.str();
        expected += i + 1 < std::size(values) ? "\t" : "\r\n";
    }
    image.UpdateLimits();
    image.m_bRelativeZ = false;
    const std::filesystem::path matrix = m_folder.Path() / "printf.txt";
    ASSERT_TRUE(image.ExportAsciiMatrix(matrix.string().c_str(), false));
    const std::string text = ReadAll(matrix);
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}
