#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "files/ForeignReadFixture.h"
#include "files/SeedTitles.h"
#include "fuzz/InstrumentFileSeeds.h"

namespace
{
class InstrumentFileSeedsTest : public ForeignReadFixture
{
};
} // namespace

// The fuzz target starts from these: each must reach its reader and be read whole, siblings
// included, or the fuzzer would begin outside the reader it is meant to exercise.
TEST_F(InstrumentFileSeedsTest, EverySeedIsReadWholeByItsRow)
{
    instrument_seeds::WriteSiblings(m_folder.Path());
    for (const FuzzSeed_t& seed : instrument_seeds::Seeds())
    {
        const Read_t read = Read("input", seed.bytes);
        // Without a 3D view or a spectroscopy imaging, a volume's or a grid's row is reached and
        // answers that its import is not there.
        if (instrument_seeds::NeedsIsoSurfaceBuilder(seed) || instrument_seeds::NeedsDataSetBuilder(seed))
        {
            EXPECT_EQ(read.iResult, GRAPH_READ_IMPORT_DISABLED) << seed.strName;
            continue;
        }
        EXPECT_EQ(read.iResult, GRAPH_READ_OK) << seed.strName;
        EXPECT_FALSE(read.arrGraphs.empty()) << seed.strName;
    }
}

// Opened through the format table, each row's graphs are named by the file and their scan size,
// numbered when there are several, and the rows that name their own graphs keep those names.
TEST_F(InstrumentFileSeedsTest, EachRowsGraphsAreTitledByTheFileTheirSizeAndTheirOwnNames)
{
    constexpr const char* UM = "\xB5m";
    constexpr const char* A = "\xC5";
    const auto size = seed_titles::ScanSize;
    const auto pair = [](const std::string& first, const std::string& second) {
        return std::vector<std::string>{"input Image 1. " + first, "input Image 2. " + second};
    };
    const std::map<std::string, std::vector<std::string>> titles = {
        // Without a y_data marker the Y amplitude has no unit.
        {"selvik", {"input " + size(10, "nm", 0, "")}},
        {"shimadzu", {"input " + size(1, "nm", 0, "pm")}},
        {"quartz", pair(size(0, "pm", 0, "pm"), size(0, "pm", 0, "pm"))},
        {"nanonics",
         {"input Image Z (nm). " + size(2, UM, 1, UM),
          "input Image Z (nm) - Retrace. " + size(2, UM, 1, UM)}},
        {"anfatec", pair(size(1, "nm", 0, ""), size(1, "nm", 0, ""))},
        {"ape-research", pair(size(0, "pm", 0, "pm"), size(0, "pm", 0, "pm"))},
        {"spiz", {"input " + size(2, "nm", 2, "nm")}},
        {"specs", pair(size(0, "pm", 0, "pm"), size(0, "pm", 0, "pm"))},
        // An X size of 1e-6 m is shown in micrometres; the Y size keeps its default of 1 m.
        {"data-dump", {"input " + size(1, UM, 1, "m")}},
        {"hsize-text", {"input " + size(5, "nm", 5, "nm")}},
        {"topometrix", {"input " + size(3, "nm", 3, "nm")}},
        {"spmlab", {"input " + size(2, "nm", 2, "nm")}},
        {"bcr", {"input " + size(0, "pm", 0, "pm")}},
        {"channel-text", {"input " + size(1, UM, 2, "nm")}},
        {"fixed-header", {"input " + size(0, "pm", 0, "pm")}},
        {"image-sxm", pair(size(10, "nm", 5, "nm"), size(10, "nm", 5, "nm"))},
        {"grey-bitmap", {"input " + size(1, UM, 1, UM)}},
        {"calculated-grid", {"input " + size(1, A, 1, A)}},
        // Only the X unit is given.
        {"ntmdt-ascii", {"input " + size(2, A, 2, "")}},
        {"stm-img", {"input " + size(0, "pm", 0, "pm")}},
        {"oxford-image", {"input " + size(5, "nm", 5, "nm")}},
        {"oxford-curve", {"input"}},
        {"lithography-text", {"input"}},
        {"di-binary", {"input " + size(250, "nm", 250, "nm")}},
        {"mov-img", {"input () " + size(0, "pm", 0, "pm")}},
        {"ntmdt", pair(size(4, UM, 3, "nm"), size(500, "nm", 0, "pm"))},
        {"jeol", {"input"}},
        {"aist-scan", {"input " + size(5, "nm", 4, "nm") + " - Image 1:Topography"}},
        {"aist-curve", {"input - c"}},
        {"asylum-force", {"input"}},
        {"asylum-profile", {"input"}},
    };
    instrument_seeds::WriteSiblings(m_folder.Path());
    int nChecked = 0;
    for (const FuzzSeed_t& seed : instrument_seeds::Seeds())
    {
        const auto expected = titles.find(seed.strName);
        if (expected == titles.end())
            continue;
        ++nChecked;
        const std::string path = Write("input", seed.bytes);
        const Read_t read = ReadPath(path);
        EXPECT_EQ(read.iResult, GRAPH_READ_OK) << seed.strName;
        std::vector<std::string> got;
        for (const auto& pGraph : read.arrGraphs)
            got.push_back(pGraph->GetTitle().GetString());
        EXPECT_EQ(got, seed_titles::ConvertedTitles(path, "input", expected->second)) << seed.strName;
    }
    EXPECT_EQ(nChecked, static_cast<int>(titles.size()));
}
