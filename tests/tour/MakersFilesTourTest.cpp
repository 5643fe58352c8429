#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/MDIChildWnd.h"
#include "platform/win/Types.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// A file of another maker's instrument, as the fuzzer's seed of its row holds it, and the
// windows it opens in.
struct MakerFile_t
{
    const char* pszSeed;
    int nWindows;
};

// Images and curves of single graphs, then files of several, which ask what to do with them.
const MakerFile_t SINGLE_GRAPH_FILES[] = {
    {"quellbrandt-integers", 1},
    {"quellbrandt-floats", 1},
    {"quellbrandt-compressed", 1},
    {"quesant", 1},
    {"burleigh-bitmap", 1},
    {"burleigh-float", 1},
    {"trenholm", 1},
    {"wa-technology", 1},
    {"key-value", 1},
    {"benyuan-cspm", 1},
    {"stm-data-mill", 1},
    {"stm-data-mill-packed", 1},
    {"drimsel", 1},
    {"drimsel-low-temperature", 1},
    {"picoview-image", 1},
    {"park-tagged", 1},
    {"stm100", 1},
    {"frame-view-snapshot", 1},
    {"ruled-curve", 1},
    {"picoview-spectroscopy", 1},
};
const MakerFile_t SEVERAL_GRAPH_FILES[] = {
    {"molecular-imaging", 2},
    {"lollypop", 2},
    {"mfp3d-wave", 2},
    {"feedback-points", 3},
};

// Files of the second group of instruments and programs, each in a window of the file's name for
// each of its images, stacks and curves; a file announced as several asks what to do first.
struct InstrumentFile_t
{
    const char* pszSeed;
    int nWindows;
    bool bAsks;
};
const InstrumentFile_t INSTRUMENT_FILES[] = {
    {"shimadzu", 1, false},
    {"quartz", 2, true},
    {"nanonics", 2, true},
    {"ape-research", 2, true},
    {"spiz", 1, false},
    {"specs", 2, true},
    {"data-dump", 1, false},
    {"hsize-text", 1, false},
    {"topometrix", 1, false},
    {"spmlab", 1, false},
    {"bcr", 1, false},
    {"channel-text", 1, false},
    {"fixed-header", 1, false},
    {"image-sxm", 2, true},
    {"grey-bitmap", 1, false},
    {"calculated-grid", 1, false},
    {"oxford-image", 1, false},
    {"oxford-curve", 1, false},
    // A binary Nanoscope file announces as many images as its length could hold.
    {"di-binary", 1, true},
    {"mov-img", 1, false},
    {"aist-curve", 1, false},
    {"asylum-profile", 1, false},
};
// Files that other tours open from the command line only.
const InstrumentFile_t COMMAND_LINE_FILES[] = {
    {"ntmdt-ascii", 1, false},
    {"stm-img", 1, false},
    {"jeol", 1, false},
    {"asylum-force", 1, false},
};

// Files of other makers' instruments damaged as files get damaged: cut by their last byte, so that
// the header promises more data than the file holds, or with a count of the header made huge or
// negative. Each is refused with the program's message and opens no window.
struct DamagedMakerFile_t
{
    const char* pszSeed;
    // The count of the header and what it becomes; none where the file is cut.
    const char* pszCount;
    const char* pszDamagedCount;
    // A file that still announces several images asks what to do before it is read.
    bool bAsks;
};
const DamagedMakerFile_t DAMAGED_MAKER_FILES[] = {
    {"quellbrandt-integers", nullptr, nullptr, false},
    {"quellbrandt-compressed", nullptr, nullptr, false},
    {"quesant", nullptr, nullptr, false},
    {"burleigh-float", nullptr, nullptr, false},
    {"wa-technology", nullptr, nullptr, false},
    {"key-value", nullptr, nullptr, false},
    {"lollypop", nullptr, nullptr, true},
    {"stm-data-mill-packed", nullptr, nullptr, false},
    {"drimsel", nullptr, nullptr, false},
    {"picoview-image", nullptr, nullptr, false},
    {"picoview-spectroscopy", nullptr, nullptr, false},
    {"key-value", "ResolutionX=2", "ResolutionX=2147483647", false},
    {"drimsel-low-temperature", "LINES= 2", "LINES= -2", false},
    {"picoview-image", "xPixels       2", "xPixels       99999999999999999999", false},
    {"frame-view-snapshot", "x-pixels: 2", "x-pixels: 2147483647", false},
};

class MakersFilesTour : public TourTest
{
protected:
    // The name of the seed's file, which the windows' titles hold: no name is part of another, as
    // "drimsel" is of "drimsel-low-temperature".
    static CString Name(const char* pszSeed) { return CString(pszSeed) + " scan"; }
    // The browser lists files of the pattern "*.*".
    static CString FileName(const char* pszSeed) { return Name(pszSeed) + ".bin"; }
    // The seed's file in the data folder; empty when it cannot be written.
    std::string WriteSeed(const char* pszSeed)
    {
        const fs::path path = DataFolder() / FileName(pszSeed).GetString();
        return tour_files::WriteMakerSeed(path, pszSeed) ? path.string() : std::string();
    }
    // The seed damaged as the entry says, under a name of its own; empty when it cannot be written.
    std::string WriteDamagedSeed(const DamagedMakerFile_t& file, const std::string& strName)
    {
        const fs::path path = DataFolder() / strName;
        if (!tour_files::WriteMakerSeed(path, file.pszSeed))
            return std::string();
        std::string bytes = tour_files::ReadBytes(path);
        if (!file.pszCount)
            bytes.pop_back();
        else if (const std::size_t at = bytes.find(file.pszCount); at != std::string::npos)
            bytes.replace(at, std::string(file.pszCount).size(), file.pszDamagedCount);
        else
            return std::string();
        return tour_files::WriteBytes(path, bytes) ? path.string() : std::string();
    }
    static int WindowsTitled(const CString& strTitlePart)
    {
        int nFound = 0;
        for (CMDIChildWnd* pWindow : Windows())
            if (Title(pWindow).Find(strTitlePart) >= 0)
                ++nFound;
        return nFound;
    }
};
} // namespace

TEST_F(MakersFilesTour, FilesOfOtherMakersInstrumentsOpenFromTheCommandLineEachInWindowsOfItsName)
{
    std::vector<std::string> arrPaths;
    for (const MakerFile_t& file : SINGLE_GRAPH_FILES)
    {
        arrPaths.push_back(WriteSeed(file.pszSeed));
        ASSERT_FALSE(arrPaths.back().empty()) << file.pszSeed;
    }
    ASSERT_TRUE(Start(arrPaths));
    for (const MakerFile_t& file : SINGLE_GRAPH_FILES)
        EXPECT_EQ(WindowsTitled(Name(file.pszSeed)), file.nWindows)
            << file.pszSeed << "; there are " << WindowTitles();
}

// File/Open... shows the browser, where a double click opens a file of any of these rows; a file
// of several images asks first.
TEST_F(MakersFilesTour, FilesOfOtherMakersInstrumentsOpenFromFileOpenEachImageInAWindow)
{
    for (const MakerFile_t& file : SINGLE_GRAPH_FILES)
        ASSERT_FALSE(WriteSeed(file.pszSeed).empty()) << file.pszSeed;
    for (const MakerFile_t& file : SEVERAL_GRAPH_FILES)
        ASSERT_FALSE(WriteSeed(file.pszSeed).empty()) << file.pszSeed;
    ASSERT_TRUE(Start());
    for (const MakerFile_t& file : SINGLE_GRAPH_FILES)
    {
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        ASSERT_TRUE(OpenListedFile(FileName(file.pszSeed)));
        EXPECT_EQ(WindowsTitled(Name(file.pszSeed)), file.nWindows)
            << file.pszSeed << "; there are " << WindowTitles();
    }
    for (const MakerFile_t& file : SEVERAL_GRAPH_FILES)
    {
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        OnBox("This file contains multiple data. What do you want?", IDNO);
        ASSERT_TRUE(OpenListedFile(FileName(file.pszSeed)));
        EXPECT_EQ(WindowsTitled(Name(file.pszSeed)), file.nWindows)
            << file.pszSeed << "; there are " << WindowTitles();
    }
}

TEST_F(MakersFilesTour, FilesOfTheOtherInstrumentsAndProgramsOpenFromTheCommandLineEachInWindowsOfItsName)
{
    std::vector<std::string> arrPaths;
    for (const InstrumentFile_t& file : INSTRUMENT_FILES)
    {
        arrPaths.push_back(WriteSeed(file.pszSeed));
        ASSERT_FALSE(arrPaths.back().empty()) << file.pszSeed;
    }
    // The files that ask do so in the order of the command line, and each loads all it holds.
    for (const InstrumentFile_t& file : INSTRUMENT_FILES)
        if (file.bAsks)
            OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(Start(arrPaths));
    for (const InstrumentFile_t& file : INSTRUMENT_FILES)
        EXPECT_EQ(WindowsTitled(Name(file.pszSeed)), file.nWindows)
            << file.pszSeed << "; there are " << WindowTitles();
}

// File > Open's browser lists them all, making their thumbnails off the window's thread, and a
// double click opens each as the command line does.
TEST_F(MakersFilesTour, FilesOfTheOtherInstrumentsAndProgramsOpenFromTheBrowserEachInWindowsOfItsName)
{
    std::vector<InstrumentFile_t> files(std::begin(INSTRUMENT_FILES), std::end(INSTRUMENT_FILES));
    files.insert(files.end(), std::begin(COMMAND_LINE_FILES), std::end(COMMAND_LINE_FILES));
    for (const InstrumentFile_t& file : files)
        ASSERT_FALSE(WriteSeed(file.pszSeed).empty()) << file.pszSeed;
    ASSERT_TRUE(Start());
    for (const InstrumentFile_t& file : files)
    {
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        if (file.bAsks)
            OnBox("This file contains multiple data. What do you want?", IDNO);
        ASSERT_TRUE(OpenListedFile(FileName(file.pszSeed))) << file.pszSeed;
        EXPECT_EQ(WindowsTitled(Name(file.pszSeed)), file.nWindows)
            << file.pszSeed << "; there are " << WindowTitles();
    }
}

// File > Open's browser refuses each damaged file with "Could not open the file", opens no window
// for it, and a whole file of the same maker opens after them all.
TEST_F(MakersFilesTour, DamagedFilesOfOtherMakersInstrumentsAreRefusedFromFileOpenAndTheProgramGoesOn)
{
    std::vector<std::string> arrNames;
    for (const DamagedMakerFile_t& file : DAMAGED_MAKER_FILES)
    {
        arrNames.push_back("damaged " + std::to_string(arrNames.size()) + " " + file.pszSeed + ".bin");
        ASSERT_FALSE(WriteDamagedSeed(file, arrNames.back()).empty()) << file.pszSeed;
    }
    ASSERT_FALSE(WriteSeed("quesant").empty());
    ASSERT_TRUE(Start());
    for (std::size_t i = 0; i < arrNames.size(); ++i)
    {
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        if (DAMAGED_MAKER_FILES[i].bAsks)
            OnBox("This file contains multiple data. What do you want?", IDNO);
        OnBox("Could not open the file", IDOK);
        ASSERT_TRUE(OpenListedFile(arrNames[i].c_str())) << arrNames[i];
        EXPECT_EQ(WindowsTitled("damaged"), 0) << arrNames[i] << "; there are " << WindowTitles();
    }
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile(FileName("quesant")));
    EXPECT_EQ(WindowsTitled(Name("quesant")), 1) << WindowTitles();
}
