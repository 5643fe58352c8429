#include <gtest/gtest.h>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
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
