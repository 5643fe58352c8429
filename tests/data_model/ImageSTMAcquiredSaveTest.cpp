#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/FileSizeLimit.h"
#include "common/LogLines.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/ImageHeader.h"
#include "foundation/ProgramVersion.h"
#include "platform/ui/MessageBox.h"

namespace
{
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 2 x 3 image of counts that need both bytes and the sign, and no box that may show.
class ImageSTMAcquiredSaveTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_image.SetSize(2, 3);
        const short values[2][3] = {{1, -2, 0x1234}, {32767, -32768, 0}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                m_image.m_mxData[r][c] = values[r][c];
        m_image.GetHeader()->AddTitleLine("An old title");
        m_image.GetHeader()->SetString("General Info", "Image Data Type", "double");
        RecordMessageBoxes(&m_arrBoxes);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        ZoltAppTest::TearDown();
    }
    CString PathOf(const char* pszName) const { return (m_folder.Path() / pszName).string().c_str(); }

    CTemporaryFolder m_folder;
    CImageSTMAcquired m_image{TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY};
    std::vector<CString> m_arrBoxes;
};

TEST_F(ImageSTMAcquiredSaveTest, TheHeaderThenLittleEndianCountsRowByRow)
{
    ASSERT_TRUE(m_image.SaveToFile(PathOf("image.top")));
    const std::string bytes = ReadBytes(m_folder.Path() / "image.top");
    // The header as it now stands is exactly what precedes the counts.
    CImageHeader* pHeader = m_image.GetHeader();
    const std::string header = static_cast<const char*>(pHeader->BuildHeaderText());
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ(header.rfind("Zolt file copyright ZQK\r\nZlt Image file\r\nImage header size: ", 0), 0u);
    EXPECT_EQ(header.find("An old title"), std::string::npos);
    EXPECT_NE(header.find("Image Data Type: short\r\n"), std::string::npos);
    EXPECT_EQ(pHeader->GetString("Miscellaneous", "Saved with version"), GetProgramVersion());
    EXPECT_EQ(header.substr(header.size() - 14), "[Header end]\r\n");
    const std::string block("\x01\x00\xFE\xFF\x34\x12\xFF\x7F\x00\x80\x00\x00", 12);
    EXPECT_EQ(bytes.substr(header.size()), block);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

TEST_F(ImageSTMAcquiredSaveTest, FailuresKeepTheOldFileAndShowNothing)
{
    std::ofstream(m_folder.Path() / "old.top", std::ios::binary) << "old file";
    struct
    {
        const char* pszCase;
        CString strPath;
        bool bEmpty;
        bool bFull;
    } const cases[] = {
        {"empty image", PathOf("old.top"), true, false},
        {"missing folder", PathOf("no/such.top"), false, false},
        {"full disk", PathOf("old.top"), false, true},
    };
    for (const auto& test : cases)
    {
        CImageSTMAcquired empty;
        CImageSTMAcquired& image = test.bEmpty ? empty : m_image;
        BOOL bSaved = TRUE;
        if (test.bFull)
        {
            // The header alone is longer.
            CFileSizeLimit limit(64);
            ASSERT_TRUE(limit.IsSet());
            bSaved = image.SaveToFile(test.strPath);
        }
        else
            bSaved = image.SaveToFile(test.strPath);
        EXPECT_FALSE(bSaved) << test.pszCase;
        EXPECT_EQ(ReadBytes(m_folder.Path() / "old.top"), "old file") << test.pszCase;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1) << test.pszCase;
        EXPECT_TRUE(LogContains("[CImageSTMAcquired::SaveToFile]")) << test.pszCase;
    }
    EXPECT_TRUE(m_arrBoxes.empty());
}
} // namespace
