#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/FileSizeLimit.h"
#include "common/MovieFiles.h"
#include "common/NativeFileTest.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/File.h"

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int StatedHeaderSize(const std::string& bytes)
{
    const std::string key = "\r\nImage header size: ";
    const std::size_t at = bytes.find(key);
    return at == std::string::npos ? -1 : std::stoi(bytes.substr(at + key.size()));
}

// Every frame of the movie that takes part, loaded, in the file's order.
std::vector<std::vector<double>> EnabledFrames(CImageMovie& movie)
{
    std::vector<std::vector<double>> frames;
    for (int f = 0; f < movie.GetNumberOfFrames(true); ++f)
        if (movie.IsFrameEnabled(f) && f >= movie.GetFirstFrame(true))
        {
            EXPECT_TRUE(movie.LoadFrame(f)) << f;
            frames.push_back(LoadedFrame(movie));
        }
    return frames;
}

// One row of two 16-bit counts a frame, -100 and 100 in the first, over a range of 20 nm.
MovieFile_t CountsMovie(std::vector<std::vector<double>> frames)
{
    MovieFile_t file;
    file.iRows = 1;
    file.iColumns = 2;
    file.strDataType = "short";
    file.frames = std::move(frames);
    file.strGeneralLines = "    Z Amplitude: 20 nm\r\n";
    file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 100\r\n    Minimum: -100\r\n";
    return file;
}

class NativeMovieFileTest : public NativeFileTest
{
protected:
    std::string Write(const std::string& name, const MovieFile_t& movie) const
    {
        return m_folder.WriteFile(name, MovieBytes(movie));
    }
};
} // namespace

TEST_F(NativeMovieFileTest, AFrameLoadsWithItsRowsMirroredAndIsSavedBackInTheFilesOrder)
{
    MovieFile_t file;
    file.iRows = 2;
    file.iColumns = 3;
    file.frames = {{1, 2, 3, 4, 5, 6}};
    auto pMovie = ReadMovieFile(Write("rows.mpp", file));
    ASSERT_TRUE(pMovie);
    EXPECT_EQ(pMovie->GetFrameRows(), 0) << "the reader reads nothing but the header";
    ASSERT_TRUE(pMovie->LoadFrame(0));
    ASSERT_EQ(pMovie->GetFrameColumns(), 3);
    EXPECT_EQ(pMovie->GetFrameValue(0, 0), 3);
    EXPECT_EQ(pMovie->GetFrameValue(1, 0), 2);
    EXPECT_EQ(pMovie->GetFrameValue(2, 0), 1);
    EXPECT_EQ(pMovie->GetFrameValue(0, 1), 6);

    const std::string saved = PathOf("saved.mpp");
    ASSERT_TRUE(pMovie->SaveToFile(saved.c_str()));
    const std::string bytes = ReadBytes(saved);
    const int iHeader = StatedHeaderSize(bytes);
    ASSERT_GT(iHeader, 0);
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(iHeader)), ValueBlock(file.frames[0]));
}

TEST_F(NativeMovieFileTest, RowsOfAnyWidthLoadMirrored)
{
    // Rows are mirrored in place several values at a time from both ends, the middle one by one.
    for (int iColumns : {1, 2, 3, 4, 5, 7, 8, 9, 12, 16, 19})
    {
        MovieFile_t file;
        file.iRows = 2;
        file.iColumns = iColumns;
        file.frames = {CountingFrame(2, iColumns, 1)};
        auto pMovie = ReadMovieFile(Write("wide.mpp", file));
        ASSERT_TRUE(pMovie);
        ASSERT_TRUE(pMovie->LoadFrame(0));
        EXPECT_EQ(LoadedFrame(*pMovie), file.frames[0]) << iColumns;
        EXPECT_EQ(pMovie->GetFrameValue(0, 1), 2.0 * iColumns) << iColumns;
    }
}

TEST_F(NativeMovieFileTest, SavingWritesOnlyTheEnabledFramesInOrderAndReadsBackEqual)
{
    MovieFile_t file;
    file.iRows = 3;
    file.iColumns = 4;
    for (int f = 0; f < 10; ++f)
        file.frames.push_back(CountingFrame(3, 4, 100.0 * f));
    file.strGeneralLines = "    Total Time: 9 s\r\n";
    auto pMovie = ReadMovieFile(Write("ten.mpp", file));
    ASSERT_TRUE(pMovie);
    pMovie->EnableFrame(3, false);
    pMovie->EnableFrame(7, false);
    const std::vector<std::vector<double>> expected = EnabledFrames(*pMovie);
    ASSERT_EQ(expected.size(), 8u);

    const std::string saved = PathOf("eight.mpp");
    ASSERT_TRUE(pMovie->SaveToFile(saved.c_str()));
    const std::string bytes = ReadBytes(saved);
    const int iHeader = StatedHeaderSize(bytes);
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(iHeader) + 8 * 96);
    EXPECT_NE(bytes.find("    Number of Frames: 8\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("    Image Data Type: double\r\n"), std::string::npos);

    auto pBack = ReadMovieFile(saved);
    ASSERT_TRUE(pBack);
    EXPECT_EQ(pBack->GetNumberOfFrames(true), 8);
    EXPECT_EQ(EnabledFrames(*pBack), expected);
}

TEST_F(NativeMovieFileTest, SavedOverItsOwnFileTheMovieReadsWhatItWrote)
{
    MovieFile_t file;
    file.iRows = 2;
    file.iColumns = 2;
    for (int f = 0; f < 5; ++f)
        file.frames.push_back(CountingFrame(2, 2, 10.0 * f));
    const std::string path = Write("own.mpp", file);
    auto pMovie = ReadMovieFile(path);
    ASSERT_TRUE(pMovie);
    pMovie->EnableFrame(0, false);
    pMovie->EnableFrame(2, false);
    pMovie->SetCurrentFrame(3, TRUE);
    ASSERT_TRUE(pMovie->SaveToFile(path.c_str()));

    EXPECT_EQ(pMovie->GetNumberOfFrames(true), 3);
    EXPECT_EQ(pMovie->GetNumberOfFrames(false), 3);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 1) << "frame 3 is now the second of the file";
    const std::vector<std::vector<double>> expected = {CountingFrame(2, 2, 10), CountingFrame(2, 2, 30),
                                                       CountingFrame(2, 2, 40)};
    EXPECT_EQ(EnabledFrames(*pMovie), expected);
}

TEST_F(NativeMovieFileTest, EachFramesOffsetAndListedValuesFollowItIntoItsNumberInTheSavedFile)
{
    MovieFile_t file;
    for (int f = 0; f < 6; ++f)
        file.frames.push_back({static_cast<double>(f)});
    file.strOtherSections =
        "\r\n[Control]\r\n\r\n    X Amplitude: 6 nm\r\n    Y Amplitude: 1 nm\r\n\r\n[Offsets List]\r\n\r\n";
    for (int f = 0; f < 6; ++f)
        file.strOtherSections +=
            "    Frame 00" + std::to_string(f) + " offset: (" + std::to_string(f) + " nm, 0 nm)\r\n";
    file.strOtherSections += "    Drift note: kept\r\n\r\n[Flooding - Area list]\r\n\r\n"
                             "    Frame 002: 20 \xC5\xB2\r\n    Frame 004: 40 \xC5\xB2\r\n"
                             "\r\n[Z Rate List]\r\n\r\n    Frame 001 rate (nm/s): 0.5\r\n";
    auto pMovie = ReadMovieFile(Write("drifted.mpp", file));
    ASSERT_TRUE(pMovie);
    // Frames 2, 4 and 5 stay: the file numbers them 0, 1 and 2.
    pMovie->SetFirstFrame(2);
    pMovie->EnableFrame(3, false);
    const std::string saved = PathOf("kept.mpp");
    ASSERT_TRUE(pMovie->SaveToFile(saved.c_str()));

    auto pBack = ReadMovieFile(saved);
    ASSERT_TRUE(pBack);
    ASSERT_EQ(pBack->GetNumberOfFrames(true), 3);
    CImageHeader* pHeader = pBack->GetHeader();
    const std::pair<const char*, const char*> offsets[] = {{"Frame 000 offset", "(2 nm, 0 nm)"},
                                                           {"Frame 001 offset", "(4 nm, 0 nm)"},
                                                           {"Frame 002 offset", "(5 nm, 0 nm)"},
                                                           {"Frame 003 offset", ""},
                                                           {"Frame 005 offset", ""},
                                                           {"Drift note", "kept"}};
    for (const auto& [pszKey, pszText] : offsets)
        EXPECT_EQ(pHeader->GetString("Offsets List", pszKey), pszText) << pszKey;
    EXPECT_EQ(pHeader->GetString("Flooding - Area list", "Frame 000"), "20 \xC5\xB2");
    EXPECT_EQ(pHeader->GetString("Flooding - Area list", "Frame 001"), "40 \xC5\xB2");
    EXPECT_FALSE(pHeader->HasKey("Flooding - Area list", "Frame 002"));
    EXPECT_FALSE(pHeader->HasKey("Flooding - Area list", "Frame 004"));
    // Counted from the first frame taking part already, the height drift keeps its keys.
    EXPECT_EQ(pHeader->GetString("Z Rate List", "Frame 001 rate (nm/s)"), "0.5");

    const std::unique_ptr<CCurve> pCurve(pBack->CreateOffsetsCurve());
    ASSERT_NE(pCurve, nullptr);
    const double lfExpected[] = {2.0, 4.0, 5.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, i), lfExpected[i]) << i;
}

TEST_F(NativeMovieFileTest, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    MovieFile_t file;
    file.iRows = 1;
    file.iColumns = 2;
    file.frames = {{1, 2}, {3, 4}};
    const std::string path = Write("kept.mpp", file);
    const std::string before = ReadBytes(path);
    auto pMovie = ReadMovieFile(path);
    ASSERT_TRUE(pMovie);
    BOOL bSaved = TRUE;
    {
        // As on a full disk: the new file cannot grow past its first bytes.
        CFileSizeLimit limit(64);
        ASSERT_TRUE(limit.IsSet());
        bSaved = pMovie->SaveToFile(path.c_str());
    }
    EXPECT_FALSE(bSaved);
    EXPECT_TRUE(pMovie->IsSaveFailed());
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(LogContains("[CImageMovie::SaveToFile] Could not save"));
    // The GUI thread, when this program has one, also says it in a box.
    ASSERT_LE(m_arrBoxes.size(), 1u);
    if (!m_arrBoxes.empty())
    {
        EXPECT_NE(m_arrBoxes[0].find("Could not save the file"), std::string::npos);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1)
        << "no temporary file is left";
    EXPECT_TRUE(pMovie->LoadFrame(1)) << "the movie goes on reading its file";
    EXPECT_EQ(LoadedFrame(*pMovie), (std::vector<double>{3, 4}));
}

TEST_F(NativeMovieFileTest, AnOldHeaderBeyond512BytesHidesTheFramesItOverwrote)
{
    // Written before the size line existed: the frames were placed from byte 512, and a header of
    // 1100 bytes covers the first five 128-byte frames.
    std::string sections = "[General Info]\r\n\r\n    Image Data Type: double\r\n    Number of Frames: 12\r\n"
                           "    Number of columns: 4\r\n    Number of rows: 4\r\n\r\n[Miscellaneous]\r\n\r\n";
    const std::string head = "Zolt file copyright ZQK\r\nMovie Image file\r\n";
    const std::string end = "\r\n[Header end]\r\n";
    const std::size_t fill =
        1100 - head.size() - sections.size() - end.size() - std::string("    Comments: \r\n").size();
    sections += "    Comments: " + std::string(fill, 'x') + "\r\n";
    const std::string bytes = head + sections + end;
    ASSERT_EQ(bytes.size(), 1100u);
    std::vector<double> frames;
    for (int f = 0; f < 12; ++f)
        for (int i = 0; i < 16; ++i)
            frames.push_back(f);
    // The frames from byte 1100 on survive the header; the file ends with frame 11 at byte 2048.
    const std::string block = ValueBlock(frames);
    auto pMovie = ReadMovieFile(m_folder.WriteFile("old.mpp", bytes + block.substr(1100 - 512)));
    ASSERT_TRUE(pMovie);
    EXPECT_EQ(pMovie->GetFirstFrame(true), 5);
    EXPECT_EQ(pMovie->GetNumberOfFrames(false), 7);
    ASSERT_TRUE(pMovie->LoadFrame(5));
    EXPECT_EQ(pMovie->GetFrameValue(0, 0), 5);
    EXPECT_FALSE(pMovie->LoadFrame(4));
}

TEST_F(NativeMovieFileTest, SixteenBitFramesGetTheScaleFromCountsAsTheirFirstFilter)
{
    auto pMovie = ReadMovieFile(Write("short.mpp", CountsMovie({{-100, 100}})));
    ASSERT_TRUE(pMovie);
    ASSERT_EQ(pMovie->GetNumberOfFilters(), 1);
    EXPECT_EQ(pMovie->GetFilters()[0]->GetType(), CMovFilter::KIND_SCALE);
    EXPECT_DOUBLE_EQ(pMovie->GetFilters()[0]->GetScaleFactor(), 0.1);
    EXPECT_DOUBLE_EQ(pMovie->GetMaximumDAC(), 100);
    EXPECT_DOUBLE_EQ(pMovie->GetMaximum(), 10);
    ASSERT_TRUE(pMovie->LoadFrame(0));
    EXPECT_DOUBLE_EQ(pMovie->GetFrameValue(1, 0), -10);
    EXPECT_DOUBLE_EQ(pMovie->GetFrameValue(0, 0), 10);
}

TEST_F(NativeMovieFileTest, SixteenBitFramesOfManyRowsWidenInPlaceMirrored)
{
    // The counts land behind the doubles they become: every row, the last one too, must come out whole.
    MovieFile_t file;
    file.iRows = 3;
    file.iColumns = 4;
    file.strDataType = "short";
    file.frames = {CountingFrame(3, 4, -6), CountingFrame(3, 4, 100)};
    file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 1\r\n    Minimum: 1\r\n";
    auto pMovie = ReadMovieFile(Write("rows16.mpp", file));
    ASSERT_TRUE(pMovie);
    for (int f = 1; f >= 0; --f)
    {
        ASSERT_TRUE(pMovie->LoadFrame(f));
        EXPECT_EQ(LoadedFrame(*pMovie), file.frames[static_cast<std::size_t>(f)]) << f;
    }
}

TEST_F(NativeMovieFileTest, TheFiltersFileListsTheFiltersAndRebuildsThemOnTheSameFile)
{
    const std::string moviePath = Write("counts.mpp", CountsMovie({{-100, 100}, {1, 2}, {3, 4}}));
    auto pMovie = ReadMovieFile(moviePath);
    ASSERT_TRUE(pMovie);
    pMovie->SetTitle("counts.mpp :Copy");
    pMovie->SetViewType(true);
    CFile filtersFile;
    const std::string filtersPath = PathOf("filters");
    ASSERT_TRUE(
        filtersFile.Open(filtersPath.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
    ASSERT_TRUE(pMovie->WriteFilters(&filtersFile));
    filtersFile.Close();

    const std::string text = ReadBytes(filtersPath);
    EXPECT_EQ(
        text.rfind("Zolt file copyright ZQK\r\nFilters of the Movie Image file\r\nImage header size: ", 0),
        0u);
    EXPECT_EQ(StatedHeaderSize(text), static_cast<int>(text.size())) << "a header and nothing else";
    for (const char* pszLine : {"[Movie Filters]", "    Title of the Movie with Filters: counts.mpp :Copy",
                                "    Number of Frames: 3", "    Number of Filters: 1", "[Movie Filters 000]",
                                "    Movie filter type: 12", "    View type: Yes"})
        EXPECT_NE(text.find(std::string(pszLine) + "\r\n"), std::string::npos) << pszLine;
    EXPECT_EQ(text.find("[Movie Filters 001]"), std::string::npos);

    // The movie opened again from its file takes its scale back as its first filter, once.
    auto pPasted = ReadMovieFile(moviePath);
    ASSERT_TRUE(pPasted);
    pPasted->ReadFilters(filtersPath.c_str());
    EXPECT_EQ(pPasted->GetTitle(), "counts.mpp :Copy");
    EXPECT_TRUE(pPasted->GetViewType());
    ASSERT_EQ(pPasted->GetNumberOfFilters(), 1);
    ASSERT_EQ(pPasted->GetFilters().GetSize(), 1);
    ASSERT_TRUE(pPasted->LoadFrame(0));
    EXPECT_EQ(LoadedFrame(*pPasted), (std::vector<double>{-10, 10}));

    // A file that is no filters file, or none at all, leaves the movie as it was.
    pPasted->ReadFilters(moviePath.c_str());
    pPasted->ReadFilters(PathOf("missing").c_str());
    EXPECT_EQ(pPasted->GetTitle(), "counts.mpp :Copy");
    EXPECT_EQ(pPasted->GetNumberOfFilters(), 1);
    EXPECT_TRUE(LogContains("[CImageMovie::ReadFilters]"));
}

TEST_F(NativeMovieFileTest, AFiltersFileWithoutTheReadersScaleDropsIt)
{
    auto pMovie = ReadMovieFile(Write("counts.mpp", CountsMovie({{-100, 100}})));
    ASSERT_TRUE(pMovie);
    // A derivative first, then an absurd count: the scale is not taken back and the loop stays
    // bounded; the derivative leaves frames of two columns as they are.
    const std::string filters = NativeFileBytes(
        "Filters of the Movie Image file",
        "[Movie Filters]\r\n\r\n    Number of Filters: 2147483647\r\n    Number of Frames: 1\r\n"
        "    Title of the Movie with Filters: t\r\n\r\n[Movie Filters 000]\r\n\r\n    Movie filter type: "
        "3\r\n",
        "");
    pMovie->ReadFilters(m_folder.WriteFile("filters", filters).c_str());
    ASSERT_EQ(pMovie->GetNumberOfFilters(), 1);
    EXPECT_EQ(pMovie->GetFilters().GetSize(), 1);
    EXPECT_EQ(pMovie->GetFilters()[0]->GetType(), CMovFilter::KIND_DERIVATIVE);
    ASSERT_TRUE(pMovie->LoadFrame(0));
    EXPECT_EQ(LoadedFrame(*pMovie), (std::vector<double>{-100, 100})) << "no scale any more";
}

TEST_F(NativeMovieFileTest, OffsetsUnderTheirOldKeyTakeThePaddedOne)
{
    MovieFile_t file;
    for (int f = 0; f < 10; ++f)
        file.frames.push_back({static_cast<double>(f)});
    file.strOtherSections = "\r\n[Offsets List]\r\n\r\n    Frame 7 offset: (1 nm, 2 nm)\r\n";
    auto pMovie = ReadMovieFile(Write("offsets.mpp", file));
    ASSERT_TRUE(pMovie);
    CImageHeader* pHeader = pMovie->GetHeader();
    EXPECT_FALSE(pHeader->HasKey("Offsets List", "Frame 7 offset"));
    EXPECT_EQ(pHeader->GetString("Offsets List", "Frame 007 offset"), "(1 nm, 2 nm)");
}

TEST_F(NativeMovieFileTest, DamagedFilesAreRefusedOrOpenWithTheirCompleteFrames)
{
    MovieFile_t good;
    good.iRows = 2;
    good.iColumns = 2;
    for (int f = 0; f < 4; ++f)
        good.frames.push_back(CountingFrame(2, 2, f));
    const std::string whole = MovieBytes(good);
    const std::size_t header = static_cast<std::size_t>(StatedHeaderSize(whole));
    auto withCounts = [&](const std::string& rows, const std::string& columns, const std::string& frames)
    {
        return NativeFileBytes(
            "Movie Image file",
            "[General Info]\r\n\r\n    Image Data Type: double\r\n    Number of Frames: " + frames +
                "\r\n    Number of columns: " + columns + "\r\n    Number of rows: " + rows + "\r\n",
            MovieBlock(good));
    };
    std::mt19937 random(31);
    std::string noise(3000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const struct
    {
        const char* label;
        std::string bytes;
        int iFrames;
    } cases[] = {
        {"header cut", whole.substr(0, header - 20), -1},
        {"no data", whole.substr(0, header), -1},
        {"half a frame", whole.substr(0, header + 16), -1},
        {"two and a half frames", whole.substr(0, header + 80), 2},
        {"rows 0", withCounts("0", "2", "4"), -1},
        {"columns negative", withCounts("2", "-2", "4"), -1},
        {"frames 0", withCounts("2", "2", "0"), -1},
        {"frames negative", withCounts("2", "2", "-3"), -1},
        {"frames 2^31 - 1", withCounts("2", "2", "2147483647"), 4},
        {"rows and columns 2^31 - 1", withCounts("2147483647", "2147483647", "4"), -1},
        {"columns beyond the file", withCounts("2", "65536", "1"), -1},
        {"random bytes", "Zolt file copyright ZQK\r\nMovie Image file\r\n" + noise, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(m_folder.WriteFile("damaged.mpp", c.bytes).c_str()));
        CGraphReader reader;
        CGraphArray graphs;
        CGraphReaderContext context;
        CAllocationWatch watch;
        const int iResult = reader.ReadNativeFile(&stream, &graphs, &context);
        watch.Stop();
        std::unique_ptr<CImageMovie> pMovie(graphs.GetSize() == 1 ? static_cast<CImageMovie*>(graphs[0])
                                                                  : nullptr);
        if (c.iFrames < 0)
        {
            EXPECT_FALSE(pMovie);
            EXPECT_EQ(iResult, GRAPH_READ_UNREADABLE);
            // Nothing but the movie object itself, whatever the sizes claim.
            EXPECT_LE(watch.GetLargest(), std::max(c.bytes.size(), sizeof(CImageMovie)));
            continue;
        }
        ASSERT_TRUE(pMovie);
        // The movie keeps a read stream of its own on the file, with the stream's buffer.
        EXPECT_LE(watch.GetLargest(), static_cast<std::size_t>(CZoltStream::BUFFER_SIZE));
        EXPECT_EQ(pMovie->GetNumberOfFrames(true), c.iFrames);
        EXPECT_TRUE(LogContains("complete frames"));
        for (int f = 0; f < c.iFrames; ++f)
            EXPECT_TRUE(pMovie->LoadFrame(f));
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << "readers show no box";
}

TEST_F(NativeMovieFileTest, AShortReadKeepsTheFrameAndAnswersFalse)
{
    MovieFile_t file;
    file.iRows = 1;
    file.iColumns = 2;
    file.frames = {{1, 2}, {3, 4}};
    const std::string path = Write("shrinks.mpp", file);
    auto pMovie = ReadMovieFile(path);
    ASSERT_TRUE(pMovie);
    ASSERT_TRUE(pMovie->LoadFrame(0));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 8);
    // The stream was opened on the whole file; the file is shorter now.
    pMovie->OpenFileStream(path.c_str());
    EXPECT_FALSE(pMovie->LoadFrame(1));
    EXPECT_EQ(LoadedFrame(*pMovie), (std::vector<double>{1, 2}));
    EXPECT_TRUE(LogContains("[CImageMovie::LoadFrame]"));
}

TEST_F(NativeMovieFileTest, AppendingStopsAtTheMoviesCapacity)
{
    // A file of 4998 frames of one value: appending a movie of five frames writes two.
    MovieFile_t target;
    target.llStatedFrames = 4998;
    target.frames.assign(4998, {7.0});
    const std::string path = Write("full.mpp", target);
    MovieFile_t source;
    for (int f = 0; f < 5; ++f)
        source.frames.push_back({100.0 + f});
    auto pSource = ReadMovieFile(Write("source.mpp", source));
    ASSERT_TRUE(pSource);
    auto pTarget = ReadMovieFile(path);
    ASSERT_TRUE(pTarget);
    CImageHeader* pHeader = pTarget->GetHeader();
    EXPECT_EQ(
        CImageMovie::AppendFramesToMovieFile(path.c_str(), pHeader, pSource.get(), 4998, FALSE, nullptr), 2);
    EXPECT_EQ(CImageMovie::GetNumberOfFramesInHeader(pHeader), 5000);
    const std::string bytes = ReadBytes(path);
    const std::size_t header = static_cast<std::size_t>(StatedHeaderSize(bytes));
    EXPECT_EQ(bytes.size(), header + 5000 * 8);
    EXPECT_EQ(bytes.substr(header + 4998 * 8), ValueBlock(std::vector<double>{100, 101}));

    // An image at index 4999 goes in; at 5000 it is refused and the header stays.
    CImageSTM image;
    image.SetSize(1, 1);
    image.m_mxData[0][0] = 5;
    CImageMovie::SetNumberOfFramesInHeader(4999, pHeader);
    EXPECT_EQ(CImageMovie::AppendFramesToMovieFile(path.c_str(), pHeader, &image, 4999, TRUE, nullptr), 1);
    EXPECT_EQ(CImageMovie::GetNumberOfFramesInHeader(pHeader), 5000);
    EXPECT_EQ(CImageMovie::AppendFramesToMovieFile(path.c_str(), pHeader, &image, 5000, TRUE, nullptr), 2);
    EXPECT_EQ(CImageMovie::GetNumberOfFramesInHeader(pHeader), 5000);
    EXPECT_EQ(ReadBytes(path).substr(header + 4999 * 8), ValueBlock(std::vector<double>{5}));
}
