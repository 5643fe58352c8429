#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "foundation/IniFile.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
class Stm100ReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadFile("scan.stm", bytes); }
    const CImageSTM* Image(int i) const { return dynamic_cast<const CImageSTM*>(m_graphs[i]); }
};

// The header lines padded to 512 bytes, then the images' blocks, the last image first.
std::string Stm100(const std::vector<std::string>& lines, const std::vector<std::vector<int>>& blocks)
{
    std::string file = "STM100 V1.0\r\n";
    for (const std::string& line : lines)
        file += line + "\r\n";
    file.resize(512, ' ');
    file += "\r\n";
    for (const std::vector<int>& block : blocks)
        for (const int value : block)
            file += Le16(static_cast<unsigned>(value) & 0xFFFF);
    return file;
}

const std::vector<std::string> HEADER = {"Imagen: 2",   "OffX OffY: 10 -20",       "AmpX AmpY: 100 50",
                                         "Gain: 4 9",   "Bias Setpoint: -0.5 0.2", "Px Py: 3 2",
                                         "ms/scan: 250"};

std::string Calibration(double lfX)
{
    return "UHV calibration\r\nline two\r\n2\r\n3\r\nunused\r\n" + std::to_string(lfX) + "\r\n20\r\n30\r\n";
}
} // namespace

TEST_F(Stm100ReaderTest, ImagesAreTheLastBlocksScaledByTheHighestCalibrationFile)
{
    m_folder.WriteFile("Uhv03.cfg", Calibration(5));
    m_folder.WriteFile("Uhv12.cfg", Calibration(10));
    // The second image's block comes first: image 0 is the file's last block.
    ASSERT_EQ(Read(Stm100(HEADER, {{7, 7, 7, 7, 7, 8}, {1, 2, 3, 4, 5, 6}})), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSTM* pImage = Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 5.0;
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0] / lfScale, 1.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][2] / lfScale, 6.0);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 10 * 100);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xC5"), 20 * 50);
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("nm"), 2 * 10);
    EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("nm"), 3 * -20);
    EXPECT_DOUBLE_EQ(pImage->GetZGain(), 4.0);
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue("V"), -0.5);
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue("nA"), 0.2);
    EXPECT_DOUBLE_EQ(pImage->GetXFrequency().GetValue("Hz"), 4.0);
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("\xC5"), 5.0 / 65536 * 8 * 4 * 30, 1e-5);
    EXPECT_EQ(pImage->GetComments(), "Converted from LASZQK files\nCalibration file 'Uhv12.cfg' used");
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    const CImageSTM* pSecond = Image(1);
    EXPECT_DOUBLE_EQ(pSecond->m_mxData[1][2] / ((pSecond->GetMaximum() - pSecond->GetMinimum()) / 1.0), 8.0);
}

TEST_F(Stm100ReaderTest, WithoutCalibrationFilesTheRawNumbersStand)
{
    // The INI folder is this test's own: the same test runs at once in the other locale's program.
    const std::filesystem::path iniFolder = m_folder.Path() / "ini";
    ASSERT_TRUE(std::filesystem::create_directories(iniFolder));
    struct IniFolder_t
    {
        explicit IniFolder_t(const std::filesystem::path& folder)
        {
            CIniFile::SetIniFolder(folder.string().c_str());
        }
        ~IniFolder_t() { CIniFile::SetIniFolder(""); }
    } iniFolderOfTheTest(iniFolder);
    ASSERT_EQ(Read(Stm100({"Imagen 1", "AmpX: 100 50", "Px: 2 1"}, {{1, 3}})), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_DOUBLE_EQ(Image(0)->GetXAmplitude().GetValue("\xC5"), 100);
    EXPECT_DOUBLE_EQ(Image(0)->GetZCalibrationInUnit("\xC5/V"), 1);
    EXPECT_EQ(Image(0)->GetComments(), "Converted from LASZQK files\nCalibration file not found");

    // A calibration file in the INI folder serves when none stands beside the file.
    const CString iniFile = AppendPathName(CIniFile::GetIniFolder(), "Uhv07.cfg");
    {
        FILE* pFile = std::fopen(iniFile.GetString(), "wb");
        ASSERT_NE(pFile, nullptr);
        const std::string text = Calibration(3);
        std::fwrite(text.data(), 1, text.size(), pFile);
        std::fclose(pFile);
    }
    ASSERT_EQ(Read(Stm100({"Imagen 1", "AmpX: 100 50", "Px: 2 1"}, {{1, 3}})), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->GetXAmplitude().GetValue("\xC5"), 300);
    EXPECT_EQ(Image(0)->GetComments(), "Converted from LASZQK files\nCalibration file 'Uhv07.cfg' used");
    std::remove(iniFile.GetString());
}

TEST_F(Stm100ReaderTest, DamagedFilesAreRefused)
{
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"no images", Stm100({"Px: 2 1"}, {{1, 3}})},
        {"no rows", Stm100({"Imagen 1", "Px: 2"}, {{1, 3}})},
        {"a pair of one number", Stm100({"Imagen 1", "Px: 2 1", "Bias: 1"}, {{1, 3}})},
        {"images beyond the end", Stm100({"Imagen 1000", "Px: 200 100"}, {{1, 3}})},
        {"counts of 2^31 - 1", Stm100({"Imagen 2147483647", "Px: 2147483647 2147483647"}, {{1, 3}})},
    };
    for (const auto& c : cases)
    {
        EXPECT_NE(Read(c.file), GRAPH_READ_OK) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}
