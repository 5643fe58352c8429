#include <gtest/gtest.h>

#include "files/ForeignReadFixture.h"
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
