#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/MovieFiles.h"
#include "common/NativeFileTest.h"
#include "data/Graph.h"
#include "data/ImageMovie.h"
#include "data/TypedImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/win/File.h"

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<short> ShortsAt(const std::string& bytes, size_t uOffset, size_t n)
{
    std::vector<short> values(n);
    if (uOffset + n * sizeof(short) <= bytes.size())
        std::memcpy(values.data(), bytes.data() + uOffset, n * sizeof(short));
    return values;
}

class MovieFileOnDiskTest : public NativeFileTest
{
protected:
    void TearDown() override
    {
        CImageMovie::SetHeaderSwapHookForTests({});
        NativeFileTest::TearDown();
    }
    // A movie file of 16-bit frames of 2 x 2 as the acquisition writes it: its header, then the
    // frames, frame f holding 10 f + 1 .. 10 f + 4.
    std::string WriteAcquiredMovie(const char* name, int nFrames, bool bFiller, CImageHeader* pHeader)
    {
        CImageMovie movie;
        CImageHeader& header = *movie.GetHeader();
        header.SetString("General Info", "Image Data Type", "short");
        header.SetInt("General Info", "Number of Frames", nFrames);
        header.SetInt("General Info", "Number of columns", 2);
        header.SetInt("General Info", "Number of rows", 2);
        if (bFiller)
            movie.ReserveHeaderSpace();
        header.AddTitleLine(NATIVE_FILE_OWNER_LINE);
        header.AddTitleLine(CImageMovie::KIND_LINE);
        const std::string path = PathOf(name);
        CFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_GT(header.Write(&file, true), 0);
        for (int f = 0; f < nFrames; ++f)
        {
            const short frame[4] = {static_cast<short>(10 * f + 1), static_cast<short>(10 * f + 2),
                                    static_cast<short>(10 * f + 3), static_cast<short>(10 * f + 4)};
            EXPECT_TRUE(file.Write(frame, sizeof(frame)));
        }
        file.Close();
        if (pHeader)
            pHeader->Copy(header);
        return path;
    }
    static std::string Frames(const std::string& bytes, size_t uHeaderSize)
    {
        return bytes.substr(std::min(uHeaderSize, bytes.size()));
    }
};

TEST_F(MovieFileOnDiskTest, AFrameIsWrittenInItsPlaceLastRowFirst)
{
    CImageHeader header;
    const std::string path = WriteAcquiredMovie("frames.mpp", 2, false, &header);
    CTypedImageSTM<short> image;
    image.SetSize(2, 2);
    image.m_mxData[0][0] = 1;
    image.m_mxData[0][1] = 2;
    image.m_mxData[1][0] = 3;
    image.m_mxData[1][1] = 4;
    const size_t uFrame1 = static_cast<size_t>(header.GetHeaderSize()) + 4 * sizeof(short);
    ASSERT_TRUE(CImageMovie::WriteFrameToFile(path.c_str(), image, 1, TRUE));
    EXPECT_EQ(ShortsAt(ReadBytes(path), uFrame1, 4), (std::vector<short>{3, 4, 1, 2}));
    ASSERT_TRUE(CImageMovie::WriteFrameToFile(path.c_str(), image, 1, FALSE));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(ShortsAt(bytes, uFrame1, 4), (std::vector<short>{4, 3, 2, 1}));
    EXPECT_EQ(ShortsAt(bytes, uFrame1 - 8, 4), (std::vector<short>{1, 2, 3, 4})) << "frame 0 stays";
    EXPECT_FALSE(CImageMovie::WriteFrameToFile(PathOf("none.mpp").c_str(), image, 0, TRUE));
    EXPECT_FALSE(CImageMovie::WriteFrameToFile(path.c_str(), image, -1, TRUE));
}

TEST_F(MovieFileOnDiskTest, TheHeaderIsRewrittenInPlaceWhileTheFillerAbsorbsItsGrowth)
{
    CImageHeader header;
    const std::string path = WriteAcquiredMovie("growing.mpp", 9, true, &header);
    const std::string before = ReadBytes(path);
    const size_t uSize = static_cast<size_t>(header.GetHeaderSize());
    header.SetInt("General Info", "Number of Frames", 10);
    header.SetString("General Info", "Comment", "a comment the filler makes room for");
    ASSERT_TRUE(CImageMovie::UpdateFileHeader(path.c_str(), header));
    const std::string after = ReadBytes(path);
    ASSERT_EQ(after.size(), before.size()) << "nothing moved";
    EXPECT_EQ(Frames(after, uSize), Frames(before, uSize));
    auto pMovie = ReadMovieFile(path);
    ASSERT_TRUE(pMovie);
    EXPECT_EQ(CImageMovie::GetNumberOfFramesInHeader(pMovie->GetHeader()), 9) << "nine whole frames";
    EXPECT_EQ(pMovie->GetHeader()->GetString("General Info", "Comment"),
              "a comment the filler makes room for");
    EXPECT_EQ(pMovie->GetHeader()->GetStoredHeaderSize(), static_cast<int>(uSize));
}

TEST_F(MovieFileOnDiskTest, AHeaderOfAnotherSizeGoesThroughANewFileAndTheFramesFollowIt)
{
    for (const bool bFiller : {false, true})
    {
        CImageHeader header;
        const std::string path =
            WriteAcquiredMovie(bFiller ? "filler.mpp" : "plain.mpp", 3, bFiller, &header);
        const std::string before = ReadBytes(path);
        const size_t uOldSize = static_cast<size_t>(header.GetHeaderSize());
        // Beyond any filler.
        header.SetString("General Info", "Comment", CString('c', CImageMovie::FILLER_LENGTH + 100));
        ASSERT_TRUE(CImageMovie::UpdateFileHeader(path.c_str(), header)) << bFiller;
        const std::string after = ReadBytes(path);
        const size_t uNewSize = static_cast<size_t>(header.GetHeaderSize());
        ASSERT_NE(uNewSize, uOldSize);
        EXPECT_EQ(Frames(after, uNewSize), Frames(before, uOldSize)) << bFiller;
        auto pMovie = ReadMovieFile(path);
        ASSERT_TRUE(pMovie) << bFiller;
        ASSERT_TRUE(pMovie->LoadFrame(2));
        EXPECT_DOUBLE_EQ(pMovie->ReadValueFromFile(2, 1, 1), 24.0) << "no DAC range: the raw count";
    }
}

TEST_F(MovieFileOnDiskTest, ARewriteStoppedBeforeItsRenameLeavesTheMovieAsItWas)
{
    CImageHeader header;
    const std::string path = WriteAcquiredMovie("kept.mpp", 2, false, &header);
    const std::string before = ReadBytes(path);
    header.SetString("General Info", "Comment", "longer than before");
    bool bAsked = false;
    CImageMovie::SetHeaderSwapHookForTests(
        [&]
        {
            bAsked = true;
            return false;
        });
    EXPECT_FALSE(CImageMovie::UpdateFileHeader(path.c_str(), header));
    EXPECT_TRUE(bAsked);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no file is left beside the movie";
    EXPECT_FALSE(CImageMovie::UpdateFileHeader(PathOf("none.mpp").c_str(), header));
}

TEST_F(MovieFileOnDiskTest, FittingAHeaderMatchesTheOldSizeOrGivesUp)
{
    CImageMovie movie;
    CImageHeader& old = *movie.GetHeader();
    old.SetInt("General Info", "Number of Frames", 9);
    movie.ReserveHeaderSpace();
    old.m_iStoredHeaderSize = old.GetHeaderSize();
    CImageHeader grown(old);
    grown.SetInt("General Info", "Number of Frames", 10);
    std::unique_ptr<CImageHeader> pFitted = CImageMovie::FitHeaderToSize(old, grown);
    ASSERT_TRUE(pFitted);
    EXPECT_EQ(pFitted->GetHeaderSize(), old.GetStoredHeaderSize());
    EXPECT_EQ(pFitted->GetString(CImageMovie::FILLER_SECTION, CImageMovie::FILLER_KEY).GetLength(),
              CImageMovie::FILLER_LENGTH - 1)
        << "one digit more, one letter less";
    CImageHeader huge(old);
    huge.SetString("General Info", "Comment", CString('c', CImageMovie::FILLER_LENGTH + 1));
    EXPECT_FALSE(CImageMovie::FitHeaderToSize(old, huge));
    CImageHeader bare;
    bare.SetInt("General Info", "Number of Frames", 9);
    EXPECT_FALSE(CImageMovie::FitHeaderToSize(bare, grown)) << "no filler to fit with";
}

TEST_F(MovieFileOnDiskTest, AValueIsReadStraightFromTheFile)
{
    MovieFile_t file;
    file.iRows = 2;
    file.iColumns = 3;
    file.strDataType = "short";
    file.frames = {{1, 2, 3, 4, 5, 6}, {32767, 8, 9, 10, 11, -32767}};
    file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 10\r\n    Maximum DAC: 32767\r\n";
    auto pMovie = ReadMovieFile(m_folder.WriteFile("counts.mpp", MovieBytes(file)));
    ASSERT_TRUE(pMovie);
    pMovie->GetHeader()->SetNumber("Miscellaneous", "Maximum", 10.0);
    pMovie->SetMaximumDAC(32767.0);
    EXPECT_DOUBLE_EQ(pMovie->ReadValueFromFile(1, 0, 0), 10.0);
    EXPECT_DOUBLE_EQ(pMovie->ReadValueFromFile(1, 1, 2), -10.0);
    EXPECT_DOUBLE_EQ(pMovie->ReadValueFromFile(0, 1, 1), 5.0 * 10.0 / 32767.0);
    for (const auto& [f, r, c] : {std::tuple{2, 0, 0}, std::tuple{-1, 0, 0}, std::tuple{0, 2, 0},
                                  std::tuple{0, 0, 3}, std::tuple{0, -1, 0}})
        EXPECT_EQ(pMovie->ReadValueFromFile(f, r, c), 0.0) << f << " " << r << " " << c;
    pMovie->CloseFileStream();
    EXPECT_EQ(pMovie->ReadValueFromFile(0, 0, 0), 0.0) << "no stream";
}
} // namespace
