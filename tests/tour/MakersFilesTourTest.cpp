#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FormatTableReaderSeeds.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/win/Types.h"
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
        for (const FuzzSeed_t& seed : FormatTableReaderSeeds())
            if (seed.strName == pszSeed)
            {
                const fs::path path = DataFolder() / FileName(pszSeed).GetString();
                std::ofstream file(path, std::ios::binary);
                file.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
                return file ? path.string() : std::string();
            }
        return std::string();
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

TEST_F(MakersFilesTour, FilesOfSeveralImagesOpenFromTheBrowserEachImageInAWindow)
{
    for (const MakerFile_t& file : SEVERAL_GRAPH_FILES)
        ASSERT_FALSE(WriteSeed(file.pszSeed).empty()) << file.pszSeed;
    ASSERT_TRUE(Start());
    for (const MakerFile_t& file : SEVERAL_GRAPH_FILES)
    {
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        OnBox("This file contains multiple data. What do you want?", IDNO);
        ASSERT_TRUE(OpenListedFile(FileName(file.pszSeed)));
        EXPECT_EQ(WindowsTitled(Name(file.pszSeed)), file.nWindows)
            << file.pszSeed << "; there are " << WindowTitles();
    }
}
