#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/SeedTitles.h"
#include "foundation/ZoltStream.h"
#include "fuzz/FormatTableReaderSeeds.h"
#include "fuzz/InstrumentFileSeeds.h"
#include "process/ImageProcessRegistry.h"

namespace
{
class FormatTableSeedsTest : public ZoltAppTest
{
};
} // namespace

// The fuzzer starts from these seeds: each must be a whole file of its row, or the fuzzer spends
// its time on the detectors.
TEST_F(FormatTableSeedsTest, EverySeedOpens)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    instrument_seeds::WriteSiblings(folder.Path());
    RegisterImageProcesses();
    for (const FuzzSeed_t& seed : FormatTableReaderSeeds())
    {
        CZoltStream stream;
        // The fuzzer's own file name, which the WSF seed begins with.
        ASSERT_TRUE(stream.Open(CString(folder.WriteFile("input", seed.bytes).c_str())));
        CGraphArray graphs;
        CGraphReaderContext context;
        EXPECT_EQ(GetGraphReader()->ReadGraphs(&stream, &graphs, &context), GRAPH_READ_OK) << seed.strName;
        EXPECT_GT(graphs.GetSize(), 0) << seed.strName;
        for (CGraph* pGraph : graphs)
            delete pGraph;
    }
    UnregisterImageProcesses();
}

// Opened as the program opens them, the graphs of a file are named by the file and their scan
// size; several are numbered, and the rows that name their own graphs keep those names.
TEST_F(FormatTableSeedsTest, EachRowsGraphsAreTitledByTheFileTheirSizeAndTheirOwnNames)
{
    constexpr const char* UM = "\xB5m";
    constexpr const char* A = "\xC5";
    const auto size = seed_titles::ScanSize;
    const std::map<std::string, std::vector<std::string>> titles = {
        {"quellbrandt-integers", {"input " + size(2, "nm", 2, "nm")}},
        {"quellbrandt-floats", {"input " + size(2, "nm", 2, "nm")}},
        {"quellbrandt-compressed", {"input " + size(2, "nm", 2, "nm")}},
        {"molecular-imaging",
         {"input Image 1. " + size(0, "pm", 0, "pm"), "input Image 2. " + size(0, "pm", 0, "pm")}},
        {"quesant", {"input " + size(5, UM, 5, UM)}},
        {"burleigh-bitmap", {"input " + size(0, "pm", 0, "pm")}},
        {"burleigh-float", {"input " + size(100, "nm", 100, "nm")}},
        {"trenholm", {"input " + size(10, "nm", 10, "nm")}},
        {"wa-technology", {"input " + size(10, "nm", 10, "nm")}},
        {"feedback-points",
         {"input Image [Q]. " + size(1, "a.u.", 1, "a.u."), "input Image [F]. " + size(1, "a.u.", 1, "a.u."),
          "input Image [Z]. " + size(1, "a.u.", 1, "a.u.")}},
        // The file's own unit text, and no Y range.
        {"key-value", {"input " + size(1, "um", 0, "")}},
        {"lollypop", {"input Image 1. " + size(2.5, UM, 3, UM), "input Image 2. " + size(2.5, UM, 3, UM)}},
        {"benyuan-cspm", {"input " + size(100, "nm", 100, "nm")}},
        {"stm-data-mill", {"input " + size(1, A, 0, "pm")}},
        {"stm-data-mill-packed", {"input " + size(1, A, 0, "pm")}},
        {"drimsel", {"input " + size(1, A, 1, A)}},
        {"drimsel-low-temperature", {"input " + size(0, "a.u.", 0, "a.u.")}},
        {"picoview-image", {"input " + size(1, UM, 1, UM) + " - Topography trace"}},
        {"picoview-spectroscopy", {"input"}},
        {"park-tagged", {"input " + size(0, "pm", 0, "pm")}},
        {"park-list", {"input " + size(1, UM, 500, "nm")}},
        {"stm100", {"input " + size(0, "pm", 0, "pm")}},
        {"frame-view-snapshot", {"input " + size(10, "nm", 0, "")}},
        {"wsf", {"input " + size(3, UM, 1, UM)}},
        {"ruled-curve", {"input"}},
        {"mfp3d-wave",
         {"input Image 1. " + size(0, "pm", 0, "pm"), "input Image 2. " + size(0, "pm", 0, "pm")}},
    };
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    instrument_seeds::WriteSiblings(folder.Path());
    RegisterImageProcesses();
    for (const FuzzSeed_t& seed : FormatTableReaderSeeds())
    {
        const auto expected = titles.find(seed.strName);
        if (expected == titles.end())
            continue;
        const std::string path = folder.WriteFile("input", seed.bytes);
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(CString(path.c_str())));
        CGraphArray graphs;
        CGraphReaderContext context;
        EXPECT_EQ(GetGraphReader()->ReadGraphs(&stream, &graphs, &context), GRAPH_READ_OK) << seed.strName;
        std::vector<std::string> read;
        for (CGraph* pGraph : graphs)
        {
            // Each graph also carries the mark of a converted file.
            read.push_back(pGraph->GetTitle().GetString());
            delete pGraph;
        }
        EXPECT_EQ(read, seed_titles::ConvertedTitles(path, "input", expected->second)) << seed.strName;
    }
    UnregisterImageProcesses();
}
