#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "data/ImageIsoSurface.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/IsoSurfaceBuilder.h"
#include "foundation/ZoltStream.h"
#include "platform/win/File.h"
#include "view3d/IsoSurfaceDataSetBuilder.h"

using namespace foreign_bytes;

namespace
{
class IsoSurfaceDataSetTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        m_settings.Open("");
        SetIsoSurfaceBuilderMaker(&CIsoSurfaceDataSetBuilder::Make);
    }
    void TearDown() override
    {
        SetIsoSurfaceBuilderMaker(nullptr);
        ZoltAppTest::TearDown();
    }

    std::string Path(const std::string& name) const { return (m_folder.Path() / name).generic_string(); }

    // The bytes the surface writes as its native file.
    std::string Written(CImageIsoSurface& surface, const std::string& name)
    {
        const std::string path = Path(name);
        {
            CFile file;
            EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
            EXPECT_TRUE(surface.Serialize(&file));
        }
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The file read through the format table; the only graph it gives, as a surface.
    std::unique_ptr<CImageIsoSurface> Read(const std::string& path, int* pResult = nullptr)
    {
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(CString(path.c_str())));
        CGraphArray graphs;
        const int iResult = GetGraphReader()->ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
        if (pResult)
            *pResult = iResult;
        std::unique_ptr<CImageIsoSurface> pSurface;
        for (CGraph* pGraph : graphs)
            if (!pSurface && pGraph->IsIsoSurface())
                pSurface.reset(static_cast<CImageIsoSurface*>(pGraph));
            else
                delete pGraph;
        return pSurface;
    }

    // A cubic cell of the side (Bohr) with a grid of n x n x n, each value its index.
    static void FillCube(CImageIsoSurface& surface, double lfSide, int n)
    {
        surface.m_lfV1[0] = surface.m_lfV2[1] = surface.m_lfV3[2] = lfSide;
        surface.ConvertVectorsToAngstrom();
        surface.m_iNx = surface.m_iNy = surface.m_iNz = n;
        ASSERT_TRUE(surface.AllocateData());
        for (int i = 0; i < n * n * n; ++i)
            surface.SetValue(i % n, i / n % n, i / (n * n), static_cast<float>(i));
    }

    CUserSettingsFile m_settings;
    CTemporaryFolder m_folder;
};

TEST_F(IsoSurfaceDataSetTest, TheGridFileFramesTheCellTheMeshAndRecordsOf32Values)
{
    CImageIsoSurface surface;
    const double cell[9] = {10.0, 0.5, 0.0, -1.0, 12.0, 0.0, 0.25, 0.0, 20.0};
    std::memcpy(surface.m_lfV1, cell, sizeof(surface.m_lfV1));
    std::memcpy(surface.m_lfV2, cell + 3, sizeof(surface.m_lfV2));
    std::memcpy(surface.m_lfV3, cell + 6, sizeof(surface.m_lfV3));
    surface.m_iNx = 11;
    surface.m_iNy = 3;
    surface.m_iNz = 1;
    ASSERT_TRUE(surface.AllocateData());
    for (int i = 0; i < 33; ++i)
        surface.SetValue(i % 11, i / 11, 0, 0.5F * i);

    std::string expected = "\x4B\x48";
    for (double value : cell)
        expected += LeDouble(value);
    expected += std::string("\x48\x10", 2) + Le32(11) + Le32(3) + Le32(1) + Le32(1) + "\x10\x80";
    for (int i = 0; i < 32; ++i)
        expected += LeFloat(0.5F * i);
    expected += "\x80\x04" + LeFloat(16.0F) + "\x04\x82";
    EXPECT_EQ(Written(surface, "33.ldos"), expected);

    // A whole number of records leaves no short one before the end byte.
    surface.m_iNx = 32;
    surface.m_iNy = 2;
    ASSERT_TRUE(surface.AllocateData());
    const std::string full = Written(surface, "64.ldos");
    ASSERT_EQ(full.size(), 1 + (1 + 72 + 1) + (1 + 16 + 1) + 2 * (1 + 128 + 1) + 1);
    EXPECT_EQ(full[full.size() - 131], '\x80');
    EXPECT_EQ(full.substr(full.size() - 2), "\x80\x82");
}

TEST_F(IsoSurfaceDataSetTest, AWrittenGridReadsBackWithItsSurfaceAndTheAtomsBesideIt)
{
    CImageIsoSurface surface;
    FillCube(surface, 8.0, 4);
    const std::string path = Path("scan.ldos");
    Written(surface, "scan.ldos");

    int iResult = -1;
    std::unique_ptr<CImageIsoSurface> pRead = Read(path, &iResult);
    ASSERT_EQ(iResult, GRAPH_READ_OK);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->m_lfV1[0], 8.0);
    EXPECT_EQ(pRead->m_lfV3[2], 8.0);
    EXPECT_FLOAT_EQ(pRead->m_fV2[1], static_cast<float>(8.0 * 0.529177));
    EXPECT_EQ(pRead->m_iNx, 4);
    EXPECT_EQ(pRead->m_iNz, 4);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(pRead->GetValue(i % 4, i / 4 % 4, i / 16), static_cast<float>(i)) << i;
    EXPECT_FALSE(pRead->m_bAtoms);
    // The surface of the initial iso value of the settings (0.5) is there at once.
    EXPECT_DOUBLE_EQ(pRead->m_lfIsoValue, 0.5);
    EXPECT_GT(pRead->m_iTriangles, 0);
    ASSERT_TRUE(pRead->m_pfVertices && pRead->m_pfNormals);

    // An ".XV" beside it brings its atoms: the one at a fraction of -1.5 ends at -0.5.
    std::ofstream(Path("scan.XV")) << "8 0 0\n0 8 0\n0 0 8\n  2  \n1 1 4.0 4.0 4.0\n2 79 -12.0 4.0 4.0\n";
    pRead = Read(path);
    ASSERT_TRUE(pRead);
    ASSERT_TRUE(pRead->m_bAtoms);
    ASSERT_EQ(pRead->m_iAtoms, 2);
    EXPECT_EQ(pRead->m_piAtomicNumbers[1], 79);
    EXPECT_DOUBLE_EQ(pRead->m_plfAtomPositions[3], -4.0);
    EXPECT_EQ(pRead->m_pAtomColors[0], 0xFFFFFFu);
    EXPECT_EQ(pRead->m_plfAtomRadii[0], 0.6991989447765115);
    EXPECT_EQ(pRead->m_pAtomColors[1], 0x20A5DAu);
    EXPECT_EQ(pRead->m_pbAtomVisible[1], 1);

    // The copy carries grid, surface and atoms.
    const CImageIsoSurface copy(*pRead);
    EXPECT_EQ(copy.GetValue(3, 3, 3), 63.0F);
    EXPECT_EQ(copy.m_iTriangles, pRead->m_iTriangles);
    EXPECT_EQ(std::memcmp(copy.m_pfVertices.get(), pRead->m_pfVertices.get(),
                          sizeof(float) * 9 * static_cast<std::size_t>(copy.m_iTriangles)),
              0);
    ASSERT_EQ(copy.m_iAtoms, 2);
    EXPECT_EQ(copy.m_piBondCount[0], pRead->m_piBondCount[0]);
    EXPECT_EQ(copy.m_piAtomicNumbers[1], 79);
}

TEST_F(IsoSurfaceDataSetTest, AGridOfSeveralMegabytesIsWrittenWholeAndReadsBack)
{
    CImageIsoSurface surface;
    surface.m_lfV1[0] = surface.m_lfV2[1] = surface.m_lfV3[2] = 10.0;
    surface.m_iNx = 101;
    surface.m_iNy = 67;
    surface.m_iNz = 89;
    ASSERT_TRUE(surface.AllocateData());
    const int nValues = 101 * 67 * 89;
    for (int i = 0; i < nValues; ++i)
        surface.m_pfData[i] = static_cast<float>(i % 1000) * 0.001F;
    const std::string bytes = Written(surface, "large.ldos");
    const std::size_t nRecords = (nValues + 31) / 32;
    EXPECT_EQ(bytes.size(), 1 + 74 + 18 + nRecords * 2 + nValues * 4U + 1);

    std::unique_ptr<CImageIsoSurface> pRead = Read(Path("large.ldos"));
    ASSERT_TRUE(pRead);
    ASSERT_EQ(pRead->m_iNz, 89);
    EXPECT_EQ(std::memcmp(pRead->m_pfData.get(), surface.m_pfData.get(), sizeof(float) * nValues), 0);
}

TEST_F(IsoSurfaceDataSetTest, TheAtomFileIsTheGridsNameWithXVInItsOwnFolder)
{
    const struct
    {
        const char* grid;
        const char* atoms;
    } cases[] = {
        {"/data/run.3/scan.ldos", "/data/run.3/scan.XV"},
        {"/data/run.3/scan", "/data/run.3/scan.XV"},
        {"C:\\run.3\\scan", "C:\\run.3\\scan.XV"},
        {"/data/a.b.LDOS", "/data/a.b.XV"},
        {"scan", "scan.XV"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CImageIsoSurface::GetXVPath(c.grid), CString(c.atoms)) << c.grid;
}

TEST_F(IsoSurfaceDataSetTest, AtomFilesThatHoldNoAtomsOrTooManyGiveNone)
{
    const struct
    {
        const char* label;
        std::string count;
        bool bAtomsFlag;
    } cases[] = {
        {"a count of 0", "0", true},
        {"a count line of two numbers", "2 3", true},
        {"a count far beyond the file", "2147483647", false},
        {"a negative count", "-4", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::ofstream(Path("atoms.XV")) << "8 0 0\n0 8 0\n0 0 8\n" << c.count << "\n1 1 1.0 1.0 1.0\n";
        CImageIsoSurface surface;
        FillCube(surface, 8.0, 2);
        surface.ReadXVFile(CString(Path("atoms.ldos").c_str()));
        EXPECT_EQ(surface.m_bAtoms, c.bAtomsFlag ? TRUE : FALSE);
        EXPECT_EQ(surface.m_iAtoms, 0);
    }
    EXPECT_TRUE(LogContains("2.14748e+09 atoms do not fit"));

    // A file that ends before its count keeps the atoms it gave.
    std::ofstream(Path("short.XV")) << "8 0 0\n0 8 0\n0 0 8\n3\n1 6 1.0 1.0 1.0\n1 6 1.0 1.0 2.0\n";
    CImageIsoSurface surface;
    FillCube(surface, 8.0, 2);
    surface.ReadXVFile(CString(Path("short").c_str()));
    EXPECT_TRUE(surface.m_bAtoms);
    EXPECT_EQ(surface.m_iAtoms, 2);
    EXPECT_TRUE(LogContains("2 of 3 atoms read"));
}

TEST_F(IsoSurfaceDataSetTest, ANewSurfaceTakesItsCellCountsAndIsoValueFromTheSettings)
{
    {
        const CImageIsoSurface shipped;
        EXPECT_EQ(shipped.m_iCellsV1, 1);
        EXPECT_EQ(shipped.m_iCellsV3, 1);
        EXPECT_DOUBLE_EQ(shipped.m_lfIsoValue, 0.5);
        EXPECT_EQ(shipped.m_iSphereQuality, 18);
    }
    m_settings.Open("[3D Iso Surface Representation Params]\n    Number of cells v2: 3.7\n"
                    "[Representation Settings]\n    Initial IsoValue for IsoSurfaces: 0\n");
    const CImageIsoSurface surface;
    EXPECT_EQ(surface.m_iCellsV2, 3);
    // A surface at exactly 0 would cut an LDOS everywhere it vanishes.
    EXPECT_EQ(surface.m_lfIsoValue, 1e-6);
}

TEST_F(IsoSurfaceDataSetTest, AtomsGetTheColourAndRadiusOfTheirNumber)
{
    const struct
    {
        int z;
        COLORREF color;
        double radius;
    } cases[] = {
        {1, 0xFFFFFF, 0.6991989447765115},
        {14, 0x20A5DA, 2.0975968343295346},
        {25, 0x908080, 2.3054667908847133},
        {82, 0x9314FF, 2.7778985103283023},
        {4, 0x9314FF, 2.0},
        {10, 0x9314FF, 2.0},
        {0, 0x9314FF, 2.0},
        {-1, 0x9314FF, 2.0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CImageIsoSurface::GetAutoAtomColor(c.z), c.color) << c.z;
        EXPECT_EQ(CImageIsoSurface::GetAutoAtomRadius(c.z), c.radius) << c.z;
    }
}

TEST_F(IsoSurfaceDataSetTest, BondsReachThePeriodicNeighboursButNeverTheAtomItself)
{
    CImageIsoSurface surface;
    FillCube(surface, 5.0, 2);
    surface.m_iAtoms = 3;
    ASSERT_TRUE(surface.AllocateAtoms());
    // One atom alone in the middle; two others on one spot.
    const double positions[9] = {2.5, 2.5, 2.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    std::memcpy(surface.m_plfAtomPositions.get(), positions, sizeof(positions));
    surface.ComputeBonds();
    // The pair at distance 0 is each other's nearest: nothing is nearer than 1.3 x 0.
    EXPECT_EQ(surface.m_piBondCount[1], 0);
    EXPECT_EQ(surface.m_piBondCount[2], 0);

    surface.m_iAtoms = 1;
    surface.ComputeBonds();
    // Its six copies one cell away, in the images left, right, below, above, in front, behind.
    ASSERT_EQ(surface.m_piBondCount[0], 6);
    const int expected[6] = {4, 10, 12, 14, 16, 22};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(surface.m_piBonds[i], expected[i]);
}

TEST_F(IsoSurfaceDataSetTest, OutsideTheGridValuesReadAsZeroAndAreNotSet)
{
    CImageIsoSurface surface;
    FillCube(surface, 5.0, 3);
    for (int index : {-1, 3})
    {
        EXPECT_EQ(surface.GetValue(index, 0, 0), 0.0F);
        EXPECT_EQ(surface.GetValue(0, index, 0), 0.0F);
        EXPECT_EQ(surface.GetValue(0, 0, index), 0.0F);
        surface.SetValue(0, index, 0, 99.0F);
        surface.SetValue(index, 0, 0, 99.0F);
        surface.SetValue(0, 0, index, 99.0F);
    }
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(surface.m_pfData[i], static_cast<float>(i));
    // An iso value above every value gives no triangle.
    surface.ExtractIsoSurface(100.0, false);
    EXPECT_EQ(surface.m_iTriangles, 0);
    EXPECT_FALSE(surface.m_pfVertices);
}

TEST_F(IsoSurfaceDataSetTest, ACubeFileOpensAsASurfaceWithItsAtoms)
{
    // Two comment lines, atoms and origin, three axes in Bohr, one carbon atom, 2 x 2 x 2 values.
    std::ofstream(Path("density.cube")) << "Gaussian Cube\ncomment\n"
                                        << "1 0.0 0.0 0.0\n2 2.0 0.0 0.0\n2 0.0 2.0 0.0\n2 0.0 0.0 2.0\n"
                                        << "6 6.0 3.0 3.0 1.0\n"
                                        << "0.1 0.9 0.1 0.9\n0.1 0.9 0.1 0.9\n"
                                        << std::string(200, ' ') << "\n";
    int iResult = -1;
    std::unique_ptr<CImageIsoSurface> pSurface = Read(Path("density.cube"), &iResult);
    ASSERT_EQ(iResult, GRAPH_READ_OK);
    ASSERT_TRUE(pSurface);
    EXPECT_EQ(pSurface->m_iNx, 2);
    EXPECT_EQ(pSurface->GetValue(0, 0, 1), 0.9F);
    // Two steps of 2 Bohr: a cell of 4 Bohr, drawn 4 x 0.529177 Angstrom wide like any grid's.
    EXPECT_DOUBLE_EQ(pSurface->m_lfV1[0], 4.0);
    EXPECT_FLOAT_EQ(pSurface->m_fV3[2], static_cast<float>(4.0 * CImageIsoSurface::ANGSTROMS_PER_BOHR));
    ASSERT_TRUE(pSurface->m_bAtoms);
    ASSERT_EQ(pSurface->m_iAtoms, 1);
    EXPECT_EQ(pSurface->m_piAtomicNumbers[0], 6);
    EXPECT_EQ(pSurface->m_pAtomColors[0], 0xA0A0A0u);
    // The atom at 3 Bohr lies inside that cell and stays; a cell taken as 4 Angstrom (2.1 Bohr)
    // wrapped it to 0.9.
    EXPECT_DOUBLE_EQ(pSurface->m_plfAtomPositions[0], 3.0);
    EXPECT_GT(pSurface->m_iTriangles, 0);
}
} // namespace
