#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/IsoSurfaceBuilder.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
// What the readers handed the data set, in the order of the calls.
struct BuiltIsoSurface
{
    double lattice[3][3] = {};
    bool bFloats = false;
    int size[3] = {-1, -1, -1};
    std::vector<float> grid;
    std::vector<std::string> calls;
    CString companion;
    int nAtoms = 0;
    std::vector<int> species;
    std::vector<double> positions;
};

BuiltIsoSurface* g_pBuilt = nullptr;

class RecordingIsoSurface : public CIsoSurfaceBuilder
{
public:
    void SetLatticeVectors(const double alfVectors[3][3]) override
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                g_pBuilt->lattice[i][j] = alfVectors[i][j];
    }
    void CopyLatticeToFloats() override { g_pBuilt->bFloats = true; }
    void SetGridSize(int nx, int ny, int nz) override
    {
        g_pBuilt->size[0] = nx;
        g_pBuilt->size[1] = ny;
        g_pBuilt->size[2] = nz;
    }
    bool AllocateGrid() override
    {
        g_pBuilt->grid.assign(
            static_cast<std::size_t>(g_pBuilt->size[0]) * g_pBuilt->size[1] * g_pBuilt->size[2], -1.0f);
        return true;
    }
    void SetGridValue(int x, int y, int z, float value) override
    {
        const int* n = g_pBuilt->size;
        ASSERT_TRUE(x >= 0 && x < n[0] && y >= 0 && y < n[1] && z >= 0 && z < n[2]);
        g_pBuilt->grid.at(static_cast<std::size_t>((z * n[1] + y) * n[0] + x)) = value;
    }
    void SetGridFlag() override { g_pBuilt->calls.push_back("grid"); }
    void Update() override { g_pBuilt->calls.push_back("update"); }
    void ReadCompanionAtoms(const CString& path) override
    {
        g_pBuilt->calls.push_back("companion");
        g_pBuilt->companion = path;
    }
    void SetAtomCount(int nAtoms) override { g_pBuilt->nAtoms = nAtoms; }
    bool AllocateAtoms() override { return true; }
    void SetAtom(int iAtom, int iSpecies, const double alfPosition[3]) override
    {
        ASSERT_EQ(static_cast<int>(g_pBuilt->species.size()), iAtom);
        g_pBuilt->species.push_back(iSpecies);
        g_pBuilt->positions.insert(g_pBuilt->positions.end(), alfPosition, alfPosition + 3);
    }
    void DeriveAtomColour(int) override {}
    void DeriveAtomRadius(int) override {}
    void SetAtomFlags(int) override {}
    void FindBonds() override { g_pBuilt->calls.push_back("bonds"); }
    void PrepareAtoms() override { g_pBuilt->calls.push_back("prepare"); }
    void SetAtomsFlag() override { g_pBuilt->calls.push_back("atoms"); }
    CGraph* ReleaseGraph() override { return new CGraph; }
};

std::unique_ptr<CIsoSurfaceBuilder> MakeRecordingIsoSurface()
{
    return std::make_unique<RecordingIsoSurface>();
}

constexpr double LATTICE[9] = {1.5, 0, 0, 0, 2.5, 0, 0, 0, -3.25};

// An unformatted grid in either byte order: framed lattice and size records, then one framed
// record per list of floats.
std::string UnformattedGrid(bool bBig, int nx, int ny, int nz, int nSpins,
                            const std::vector<std::vector<float>>& records)
{
    const auto word = [bBig](std::uint32_t value) { return bBig ? Be32(value) : Le32(value); };
    std::string bytes = word(72);
    for (double value : LATTICE)
        bytes += bBig ? BeDouble(value) : LeDouble(value);
    bytes += word(72) + word(16) + word(static_cast<std::uint32_t>(nx)) +
             word(static_cast<std::uint32_t>(ny)) + word(static_cast<std::uint32_t>(nz)) +
             word(static_cast<std::uint32_t>(nSpins)) + word(16);
    for (const auto& record : records)
    {
        bytes += word(static_cast<std::uint32_t>(record.size() * 4));
        for (float value : record)
            bytes += bBig ? BeFloat(value) : LeFloat(value);
        bytes += word(static_cast<std::uint32_t>(record.size() * 4));
    }
    return bytes;
}

// A grid of one-byte record lengths, without its closing byte 130.
std::string KhGrid(int nx, int ny, int nz, int nSpins, const std::vector<std::vector<float>>& records)
{
    std::string bytes = "KH";
    for (double value : LATTICE)
        bytes += LeDouble(value);
    bytes += std::string("\x48\x10", 2) + Le32(static_cast<std::uint32_t>(nx)) +
             Le32(static_cast<std::uint32_t>(ny)) + Le32(static_cast<std::uint32_t>(nz)) +
             Le32(static_cast<std::uint32_t>(nSpins)) + "\x10";
    for (const auto& record : records)
    {
        bytes += static_cast<char>(record.size() * 4);
        for (float value : record)
            bytes += LeFloat(value);
        bytes += static_cast<char>(record.size() * 4);
    }
    return bytes;
}

const std::string END_BYTE = "\x82";

class IsoSurfaceReadersTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        g_pBuilt = &m_built;
        SetIsoSurfaceBuilderMaker(&MakeRecordingIsoSurface);
    }
    void TearDown() override
    {
        SetIsoSurfaceBuilderMaker(nullptr);
        g_pBuilt = nullptr;
        ZoltAppTest::TearDown();
    }

    // The file read through the format table, or through the reader given.
    int Read(const std::string& name, const std::string& bytes, CGraphArray* pGraphs,
             GraphFileReader_t pReader = nullptr)
    {
        m_built = BuiltIsoSurface();
        m_path = m_folder.WriteFile(name, bytes);
        CZoltStream stream;
        if (!stream.Open(CString(m_path.c_str())))
            return -1;
        if (!pReader)
            return GetGraphReader()->ReadAllGraphs(&stream, pGraphs, false, GRAPH_FILE_TYPE_NONE);
        CGraphReaderContext context;
        context.SetFileName(CString(m_path.c_str()));
        return (GetGraphReader()->*pReader)(&stream, pGraphs, &context);
    }

    BuiltIsoSurface m_built;
    CTemporaryFolder m_folder;
    std::string m_path;
};

void DeleteGraphs(CGraphArray* pGraphs)
{
    for (CGraph* pGraph : *pGraphs)
        delete pGraph;
    pGraphs->RemoveAll();
}

TEST_F(IsoSurfaceReadersTest, GridsOfEveryVariantFillThePointsXFastest)
{
    // Two records of 3 and 1 values over a 2 x 1 x 2 grid.
    const std::vector<std::vector<float>> records = {{1.0f, 2.0f, 3.0f}, {4.0f}};
    struct Case
    {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"little-endian", UnformattedGrid(false, 2, 1, 2, 1, records)},
        {"big-endian, every word swapped", UnformattedGrid(true, 2, 1, 2, 1, records)},
        {"one-byte records ended by 130, bytes after it", KhGrid(2, 1, 2, 1, records) + END_BYTE + "junk"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CGraphArray graphs;
        ASSERT_EQ(Read("grid.bin", c.bytes, &graphs), GRAPH_READ_OK);
        EXPECT_EQ(graphs.GetSize(), 1);
        DeleteGraphs(&graphs);
        EXPECT_EQ(m_built.size[0], 2);
        EXPECT_EQ(m_built.size[1], 1);
        EXPECT_EQ(m_built.size[2], 2);
        EXPECT_EQ(m_built.grid, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
        EXPECT_EQ(m_built.lattice[0][0], 1.5);
        EXPECT_EQ(m_built.lattice[1][1], 2.5);
        EXPECT_EQ(m_built.lattice[2][2], -3.25);
        EXPECT_EQ(m_built.calls, (std::vector<std::string>{"grid", "update", "companion"}));
        EXPECT_EQ(m_built.companion, CString(m_path.c_str()));
    }
}

TEST_F(IsoSurfaceReadersTest, DamagedGridsAreRefusedWith3)
{
    const std::vector<std::vector<float>> records = {{1.0f, 2.0f, 3.0f, 4.0f}};
    const std::string little = UnformattedGrid(false, 2, 1, 2, 1, records);
    std::string closingDiffers = little;
    closingDiffers[closingDiffers.size() - 4] = 12;
    std::string badLatticeFrame = little;
    badLatticeFrame[76] = 71;
    std::string badKhFrame = KhGrid(2, 1, 2, 1, records) + END_BYTE;
    badKhFrame[74] = 15;
    struct Case
    {
        const char* label;
        std::string bytes;
        GraphFileReader_t pReader;
    } cases[] = {
        {"two spins", UnformattedGrid(false, 2, 1, 2, 2, records), &CGraphReader::ReadUnformattedGridFile},
        {"two spins, big-endian", UnformattedGrid(true, 2, 1, 2, 2, records),
         &CGraphReader::ReadUnformattedGridSwappedFile},
        {"two spins, one-byte records", KhGrid(2, 1, 2, 2, records) + END_BYTE,
         &CGraphReader::ReadKhGridFile},
        {"a little-endian file read as big-endian", little, &CGraphReader::ReadUnformattedGridSwappedFile},
        {"cut inside the data record", little.substr(0, little.size() - 6),
         &CGraphReader::ReadUnformattedGridFile},
        {"cut inside the header", little.substr(0, 90), &CGraphReader::ReadUnformattedGridFile},
        {"a closing length that differs", closingDiffers, &CGraphReader::ReadUnformattedGridFile},
        {"a lattice record closed by 71", badLatticeFrame, &CGraphReader::ReadUnformattedGridFile},
        {"more values than points", UnformattedGrid(false, 1, 1, 2, 1, records),
         &CGraphReader::ReadUnformattedGridFile},
        {"a negative size", UnformattedGrid(false, -2, 1, 2, 1, records),
         &CGraphReader::ReadUnformattedGridFile},
        {"a zero size", UnformattedGrid(false, 2, 0, 2, 1, records), &CGraphReader::ReadUnformattedGridFile},
        {"2^31 - 1 cubed points", UnformattedGrid(false, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 1, records),
         &CGraphReader::ReadUnformattedGridFile},
        {"more points than bytes", UnformattedGrid(false, 2, 1, 4, 1, records),
         &CGraphReader::ReadUnformattedGridFile},
        {"a record longer than the file", little.substr(0, 104) + Le32(4000) + LeFloat(1.0f),
         &CGraphReader::ReadUnformattedGridFile},
        {"one-byte records without their closing 130", KhGrid(2, 1, 2, 1, records),
         &CGraphReader::ReadKhGridFile},
        {"one-byte records with a size record opened by 15", badKhFrame, &CGraphReader::ReadKhGridFile},
        {"one-byte records of 2^31 - 1 points", KhGrid(0x7FFFFFFF, 1, 1, 1, records) + END_BYTE,
         &CGraphReader::ReadKhGridFile},
        {"garbage", std::string(200, '\xFF'), &CGraphReader::ReadUnformattedGridFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CGraphArray graphs;
        EXPECT_EQ(Read("grid.bin", c.bytes, &graphs, c.pReader), GRAPH_READ_UNREADABLE);
        EXPECT_TRUE(graphs.IsEmpty());
        DeleteGraphs(&graphs);
    }
}

// The points 0, 1, 2, ... of a grid larger than the readers' blocks, in records of 7 values (so
// that blocks end inside records), with one record of 20000 values where the layout allows it.
TEST_F(IsoSurfaceReadersTest, GridsOfManyMegabytesReadWholeAcrossTheirBlocks)
{
    constexpr int NX = 1000;
    constexpr int NY = 100;
    constexpr int NZ = 12;
    auto records = [](bool bLongRecord)
    {
        std::vector<std::vector<float>> list;
        for (int point = 0; point < NX * NY * NZ;)
        {
            const int count = std::min(bLongRecord && point == 700000 ? 20000 : 7, NX * NY * NZ - point);
            list.emplace_back();
            for (int i = 0; i < count; ++i)
                list.back().push_back(static_cast<float>(point++));
        }
        return list;
    };
    std::vector<float> expected(NX * NY * NZ);
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<float>(i);
    const std::string little = UnformattedGrid(false, NX, NY, NZ, 1, records(true));
    std::string closingDiffers = little;
    closingDiffers[closingDiffers.size() - 4] = 27;
    struct Case
    {
        const char* label;
        std::string bytes;
        GraphFileReader_t pReader;
        int iResult;
    } cases[] = {
        {"little-endian", little, &CGraphReader::ReadUnformattedGridFile, GRAPH_READ_OK},
        {"big-endian", UnformattedGrid(true, NX, NY, NZ, 1, records(true)),
         &CGraphReader::ReadUnformattedGridSwappedFile, GRAPH_READ_OK},
        {"one-byte records", KhGrid(NX, NY, NZ, 1, records(false)) + END_BYTE, &CGraphReader::ReadKhGridFile,
         GRAPH_READ_OK},
        {"the last record closed by another length", closingDiffers, &CGraphReader::ReadUnformattedGridFile,
         GRAPH_READ_UNREADABLE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        ASSERT_GT(c.bytes.size(), 4U * CZoltStream::BUFFER_SIZE);
        CGraphArray graphs;
        ASSERT_EQ(Read("grid.bin", c.bytes, &graphs, c.pReader), c.iResult);
        DeleteGraphs(&graphs);
        if (c.iResult == GRAPH_READ_OK)
        {
            EXPECT_TRUE(m_built.grid == expected);
        }
    }
}

TEST_F(IsoSurfaceReadersTest, GridSizesBeyondTheFileAllocateNoMoreThanItHolds)
{
    const std::vector<std::vector<float>> records = {std::vector<float>(64, 1.0f)};
    const std::string whole = UnformattedGrid(false, 4, 4, 4, 1, records);
    struct Case
    {
        const char* label;
        std::string bytes;
        GraphFileReader_t pReader;
    } cases[] = {
        {"4096 cubed", UnformattedGrid(false, 4096, 4096, 4096, 1, records),
         &CGraphReader::ReadUnformattedGridFile},
        {"2^31 - 1 cubed, big-endian", UnformattedGrid(true, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 1, records),
         &CGraphReader::ReadUnformattedGridSwappedFile},
        {"100000 x 3 x 1", UnformattedGrid(false, 100000, 3, 1, 1, records),
         &CGraphReader::ReadUnformattedGridFile},
        {"a record of 2^31 - 1 bytes", whole.substr(0, 104) + Le32(0x7FFFFFFF) + whole.substr(108),
         &CGraphReader::ReadUnformattedGridFile},
        {"one-byte records of 65536 x 65536 x 1", KhGrid(65536, 65536, 1, 1, records) + END_BYTE,
         &CGraphReader::ReadKhGridFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The stream's own buffer is made before the watch.
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(CString(m_folder.WriteFile("grid.bin", c.bytes).c_str())));
        ASSERT_EQ(stream.Seek(1, 0), 1);
        stream.SeekToBegin();
        CGraphReaderContext context;
        CGraphArray graphs;
        CAllocationWatch watch;
        EXPECT_EQ((GetGraphReader()->*c.pReader)(&stream, &graphs, &context), GRAPH_READ_UNREADABLE);
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.bytes.size());
        DeleteGraphs(&graphs);
    }
}

std::string AtomsText(const std::string& count, const std::string& atoms)
{
    return "1.5 0 0\r\n0 2.5 0\r\n0 0 3\r\n" + count + "\r\n" + atoms;
}

TEST_F(IsoSurfaceReadersTest, AnAtomsFileGivesItsLatticeAndAtoms)
{
    CGraphArray graphs;
    ASSERT_EQ(Read("cell.txt", AtomsText("2", "1 6 0.5 0.25 0\r\n2 8 -1 2 3.5\r\n"), &graphs), GRAPH_READ_OK);
    EXPECT_EQ(graphs.GetSize(), 1);
    DeleteGraphs(&graphs);
    EXPECT_EQ(m_built.lattice[0][0], 1.5);
    EXPECT_EQ(m_built.lattice[2][2], 3.0);
    EXPECT_TRUE(m_built.bFloats);
    EXPECT_EQ(m_built.nAtoms, 2);
    EXPECT_EQ(m_built.species, (std::vector<int>{6, 8}));
    EXPECT_EQ(m_built.positions, (std::vector<double>{0.5, 0.25, 0, -1, 2, 3.5}));
    EXPECT_EQ(m_built.size[0], 0);
    EXPECT_EQ(m_built.size[2], 0);
    EXPECT_EQ(m_built.calls, (std::vector<std::string>{"update", "bonds", "prepare", "atoms"}));
}

TEST_F(IsoSurfaceReadersTest, DamagedAtomsFilesAreRefusedWith3)
{
    const std::string atom = "1 6 0.5 0.25 0\r\n";
    struct Case
    {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"a line after the last atom", AtomsText("1", atom + "extra\r\n")},
        {"an empty line after the last atom", AtomsText("1", atom + "\r\n")},
        {"fewer atoms than counted", AtomsText("2", atom)},
        {"an atom of four numbers", AtomsText("1", "1 6 0.5 0.25\r\n")},
        {"no atoms", AtomsText("0", "")},
        {"10001 atoms", AtomsText("10001", atom)},
        {"a negative count", AtomsText("-1", atom)},
        {"2^31 - 1 atoms", AtomsText("2147483647", atom)},
        {"a lattice line of two numbers", "1 0\r\n0 1 0\r\n0 0 1\r\n1\r\n" + atom},
        {"garbage", std::string(64, '\x01')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CGraphArray graphs;
        EXPECT_EQ(Read("cell.txt", c.bytes, &graphs, &CGraphReader::ReadAtomsTextFile),
                  GRAPH_READ_UNREADABLE);
        EXPECT_TRUE(graphs.IsEmpty());
        DeleteGraphs(&graphs);
    }
}

TEST_F(IsoSurfaceReadersTest, WithoutA3DViewTheRowsRefuseWith5AndTheirLogLine)
{
    SetIsoSurfaceBuilderMaker(nullptr);
    const std::vector<std::vector<float>> records = {{1.0f}};
    struct Case
    {
        const char* label;
        std::string bytes;
        const char* readerName;
    } cases[] = {
        {"one-byte records", KhGrid(1, 1, 1, 1, records) + END_BYTE, "ReadKhGridFile"},
        {"little-endian", UnformattedGrid(false, 1, 1, 1, 1, records), "ReadUnformattedGridFile"},
        {"big-endian", UnformattedGrid(true, 1, 1, 1, 1, records), "ReadUnformattedGridSwappedFile"},
        {"atoms", AtomsText("1", "1 6 0.5 0.25 0\r\n"), "ReadAtomsTextFile"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CGraphArray graphs;
        EXPECT_EQ(Read("volume.bin", c.bytes, &graphs), GRAPH_READ_IMPORT_DISABLED);
        EXPECT_TRUE(graphs.IsEmpty());
        const std::string refusal = "[CGraphReader::" + std::string(c.readerName) +
                                    "] Import of this format is not available: " + m_path;
        const CArray<CString> lines = LogLines();
        ASSERT_FALSE(lines.IsEmpty());
        EXPECT_GE(lines[lines.GetUpperBound()].Find(refusal.c_str()), 0) << refusal;
    }
}
} // namespace

// Gaussian cube volumes.
namespace
{
// Two comment lines padded so that the file holds the 256 bytes the reader wants.
std::string Cube(const std::string& counts, const std::string& atoms, const std::string& values,
                 const std::string& first = "Gaussian Cube file")
{
    return first + std::string(200, ' ') + "\ncomment\n" + counts + atoms + values;
}

const std::string BOHR_COUNTS = "1 1.0 0.0 0.0\n2 0.2 0.0 0.0\n1 0.0 0.3 0.0\n3 0.0 0.0 0.5\n";
const std::string ONE_ATOM = "6 0.0 2.0 0.5 -1.0\n";
} // namespace

TEST_F(IsoSurfaceReadersTest, ACubeFileGivesItsBoxInBohrItsAtomsAndItsValuesAxisThreeFastest)
{
    CGraphArray graphs;
    ASSERT_EQ(Read("density.cube", Cube(BOHR_COUNTS, ONE_ATOM, "1 2 3\n4 5 x\n"), &graphs), GRAPH_READ_OK);
    for (CGraph* pGraph : graphs)
        delete pGraph;
    ASSERT_EQ(m_built.size[0], 2);
    ASSERT_EQ(m_built.size[2], 3);
    // Each axis spans its count x step in Bohr, the unit the grid and atom files give cells in.
    EXPECT_NEAR(m_built.lattice[0][0], 2 * 0.2, 1e-6);
    EXPECT_NEAR(m_built.lattice[1][1], 0.3, 1e-6);
    EXPECT_NEAR(m_built.lattice[2][2], 3 * 0.5, 1e-6);
    // Grid (i, j, k) stands at (k x 1 + j) x 2 + i; the piece that is no number repeats the 5.
    const auto At = [this](int i, int k) { return m_built.grid.at(static_cast<std::size_t>(k * 2 + i)); };
    EXPECT_EQ(At(0, 0), 1.0F);
    EXPECT_EQ(At(0, 2), 3.0F);
    EXPECT_EQ(At(1, 0), 4.0F);
    EXPECT_EQ(At(1, 2), 5.0F);
    ASSERT_EQ(m_built.species.size(), 1U);
    EXPECT_EQ(m_built.species[0], 6);
    // Relative to the origin, in Bohr.
    EXPECT_NEAR(m_built.positions[0], 1.0, 1e-9);
    EXPECT_NEAR(m_built.positions[2], -1.0, 1e-9);
}

TEST_F(IsoSurfaceReadersTest, CubeValuesBeyondSinglePrecisionKeepTheirSignAtTheLargestFloatAndTinyOnesAre0)
{
    CGraphArray graphs;
    ASSERT_EQ(Read("density.cube", Cube(BOHR_COUNTS, ONE_ATOM, "1e40 -1e40 1e-50\n+1e400 -1e400 -1e-400\n"),
                   &graphs),
              GRAPH_READ_OK);
    for (CGraph* pGraph : graphs)
        delete pGraph;
    ASSERT_EQ(m_built.grid.size(), 6U);
    const float expected[] = {FLT_MAX, -FLT_MAX, 0.0F};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m_built.grid.at(static_cast<std::size_t>(k * 2 + i)), expected[k]) << i << ", " << k;
}

TEST_F(IsoSurfaceReadersTest, NegativeCountsAlongTheFirstAxesMeanAngstroms)
{
    CGraphArray graphs;
    ASSERT_EQ(Read("density.cube",
                   Cube("-1 0.0 0.0 0.0\n-40 0.25 0.0 0.0\n1 0.0 1.0 0.0\n1 0.0 0.0 1.0\n", ONE_ATOM,
                        "7.5" + std::string(40, ' ') + "\n"),
                   &graphs),
              GRAPH_READ_OK);
    for (CGraph* pGraph : graphs)
        delete pGraph;
    EXPECT_EQ(m_built.size[0], 40);
    EXPECT_NEAR(m_built.lattice[0][0], 10.0 / 0.529177, 1e-6);
    EXPECT_NEAR(m_built.positions[0], 2.0 / 0.529177, 1e-9);
    // One value for forty points: the rest are left as the data set holds them.
    EXPECT_EQ(m_built.grid.at(0), 7.5F);
    EXPECT_EQ(m_built.grid.at(1), -1.0F);
}

TEST_F(IsoSurfaceReadersTest, DamagedCubeFilesAreRefused)
{
    const struct
    {
        const char* pszName;
        std::string bytes;
    } cases[] = {
        {"shorter than 256 bytes", "Gaussian Cube\n1 0 0 0\n"},
        {"more values than bytes", Cube("1 0 0 0\n200 1 0 0\n200 0 1 0\n200 0 0 1\n", ONE_ATOM, "1 2 3\n")},
        {"a count of -2^31", Cube("1 0 0 0\n-2147483648 1 0 0\n1 0 1 0\n1 0 0 1\n", ONE_ATOM, "1\n")},
        {"no points", Cube("1 0 0 0\n0 1 0 0\n1 0 1 0\n1 0 0 1\n", ONE_ATOM, "1\n")},
        {"2^31 - 1 atoms", Cube("2147483647 0 0 0\n1 1 0 0\n1 0 1 0\n1 0 0 1\n", ONE_ATOM, "1\n")},
        {"an axis line of three numbers", Cube("1 0 0 0\n1 1 0\n1 0 1 0\n1 0 0 1\n", ONE_ATOM, "1\n")},
        {"an atom line of four numbers", Cube(BOHR_COUNTS, "6 0.0 2.0 0.5\n", "1 2 3 4 5 6\n")},
    };
    for (const auto& c : cases)
    {
        CGraphArray graphs;
        EXPECT_EQ(Read("density.cube", c.bytes, &graphs), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(graphs.GetSize(), 0) << c.pszName;
    }
}

TEST_F(IsoSurfaceReadersTest, APlainCubeFileIsReadOnlyWhenItsTypeIsChosenAndItLooksLikeOne)
{
    const std::string plain = Cube(BOHR_COUNTS, ONE_ATOM, "1 2 3 4 5 6\n", "density of states");
    CGraphArray graphs;
    EXPECT_EQ(Read("density.cube", plain, &graphs), GRAPH_READ_UNKNOWN_FORMAT);
    const auto ReadAsCube = [this](const std::string& bytes)
    {
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(CString(m_folder.WriteFile("chosen.cube", bytes).c_str())));
        CGraphReaderContext context;
        context.SetExpectedType(17);
        CGraphArray read;
        const int iResult = GetGraphReader()->ReadGraphs(&stream, &read, &context);
        for (CGraph* pGraph : read)
            delete pGraph;
        return iResult;
    };
    EXPECT_EQ(ReadAsCube(plain), GRAPH_READ_OK);
    EXPECT_EQ(ReadAsCube(Cube("1 0 0\n1 1 0 0\n1 0 1 0\n1 0 0 1\n", ONE_ATOM, "1\n", "density")),
              GRAPH_READ_UNREADABLE);
}
