#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/GuiTest.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/LithographyBitmapImporter.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
// The lithography face's importer as the tests script it: every question it would ask counts.
class CScriptedImporter : public CLithographyBitmapImporter
{
public:
    bool ImportLithographyBitmap(const CString& fileName, bool* pbFlagged) override
    {
        ++m_nAsked;
        m_fileName = fileName;
        *pbFlagged = m_bFlag;
        return m_bAccept;
    }
    CGraph* CopyImportedBlock() override { return m_bAccept ? new CGraph : nullptr; }

    bool m_bAccept = true;
    bool m_bFlag = false;
    int m_nAsked = 0;
    CString m_fileName;
};

// A bitmap of width x height at the depth with its full colour table.
std::string Bitmap(int bits, int width, int height)
{
    const unsigned entries = bits <= 8 ? 1u << bits : 0u;
    const unsigned offset = 54 + entries * 4;
    const unsigned rowBytes = static_cast<unsigned>((width * bits + 31) / 32 * 4);
    const unsigned pixelBytes = rowBytes * static_cast<unsigned>(height);
    std::string bytes = "BM" + Le32(offset + pixelBytes) + Le32(0) + Le32(offset) + Le32(40) +
                        Le32(static_cast<std::uint32_t>(width)) + Le32(static_cast<std::uint32_t>(height)) +
                        Le16(1) + Le16(static_cast<unsigned>(bits)) + Le32(0) + Le32(0) + Le32(2952) +
                        Le32(2952) + Le32(0) + Le32(0);
    for (unsigned i = 0; i < entries; ++i)
        bytes += std::string{static_cast<char>(i), static_cast<char>(i), static_cast<char>(i), '\0'};
    return bytes + std::string(pixelBytes, '\x55');
}

class LithographyBitmapReaderTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CZoltApp>();
        ASSERT_TRUE(m_folder.IsValid());
        SetLithographyBitmapImporter(&m_importer);
    }
    void TearDown() override
    {
        SetLithographyBitmapImporter(nullptr);
        m_pApp.reset();
        GuiTest::TearDown();
    }

    int Read(const std::string& bytes, int iMode, CGraphArray* pGraphs)
    {
        m_path = m_folder.WriteFile("design.bmp", bytes);
        CZoltStream stream;
        if (!stream.Open(CString(m_path.c_str())))
            return -1;
        CGraphReaderContext context;
        context.SetMode(iMode);
        context.SetFileName(CString(m_path.c_str()));
        return m_reader.ReadBitmapLithographyFile(&stream, pGraphs, &context);
    }

    std::unique_ptr<CZoltApp> m_pApp;
    const CGraphReader m_reader;
    CScriptedImporter m_importer;
    CTemporaryFolder m_folder;
    std::string m_path;
};

void DeleteGraphs(CGraphArray* pGraphs)
{
    for (CGraph* pGraph : *pGraphs)
        delete pGraph;
    pGraphs->RemoveAll();
}

TEST_F(LithographyBitmapReaderTest, OpeningAllOnTheGuiThreadAsksTheImporterForEachDepth)
{
    for (int bits : {1, 4, 8, 24})
    {
        SCOPED_TRACE(bits);
        m_importer.m_nAsked = 0;
        CGraphArray graphs;
        EXPECT_EQ(Read(Bitmap(bits, 5, 3), CGraphReaderContext::MODE_ALL, &graphs), GRAPH_READ_OK);
        EXPECT_EQ(graphs.GetSize(), 1);
        DeleteGraphs(&graphs);
        EXPECT_EQ(m_importer.m_nAsked, 1);
        EXPECT_EQ(m_importer.m_fileName, CString(m_path.c_str()));
    }
}

TEST_F(LithographyBitmapReaderTest, TheImportersRefusalGives8WhenItToldTheUserAnd3Otherwise)
{
    for (bool bFlag : {true, false})
    {
        m_importer.m_bAccept = false;
        m_importer.m_bFlag = bFlag;
        CGraphArray graphs;
        EXPECT_EQ(Read(Bitmap(8, 2, 2), CGraphReaderContext::MODE_ALL, &graphs),
                  bFlag ? GRAPH_READ_LITHOGRAPHY_BITMAP_REFUSED : GRAPH_READ_UNREADABLE);
        EXPECT_TRUE(graphs.IsEmpty());
    }
}

TEST_F(LithographyBitmapReaderTest, FirstGraphReadsAndOtherThreadsGet8WithoutAQuestion)
{
    CGraphArray graphs;
    EXPECT_EQ(Read(Bitmap(8, 2, 2), CGraphReaderContext::MODE_FIRST, &graphs),
              GRAPH_READ_LITHOGRAPHY_BITMAP_REFUSED);
    const DWORD dwWorker = RunOnWorkerWithEvents(
        [this]
        {
            CGraphArray workerGraphs;
            return static_cast<DWORD>(Read(Bitmap(8, 2, 2), CGraphReaderContext::MODE_ALL, &workerGraphs));
        });
    EXPECT_EQ(dwWorker, DWORD(GRAPH_READ_LITHOGRAPHY_BITMAP_REFUSED));
    EXPECT_EQ(m_importer.m_nAsked, 0);
    // Counting never runs the reader: the detector's count is the answer.
    m_path = m_folder.WriteFile("counted.bmp", Bitmap(8, 2, 2));
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(m_path.c_str())));
    int nGraphs = 0;
    m_reader.ReadSingleGraph(&stream, nullptr, &nGraphs, GRAPH_FILE_TYPE_NONE);
    EXPECT_EQ(m_importer.m_nAsked, 0);
}

TEST_F(LithographyBitmapReaderTest, DamagedBitmapsAreRefusedWith3BeforeAnyQuestion)
{
    const std::string good = Bitmap(8, 4, 2);
    const struct
    {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"no BM", "XY" + good.substr(2)},
        {"3 bits per pixel", Bitmap(8, 4, 2).replace(28, 2, Le16(3))},
        {"48 bits per pixel", Bitmap(24, 4, 2).replace(28, 2, Le16(48))},
        {"257 colours", Bitmap(8, 4, 2).replace(46, 4, Le32(257))},
        {"2^31 - 1 colours", Bitmap(8, 4, 2).replace(46, 4, Le32(0x7FFFFFFF))},
        {"pixels beyond the file", Bitmap(24, 4, 2).replace(34, 4, Le32(0x7FFFFFFF))},
        {"a pixel offset beyond the file", Bitmap(24, 4, 2).replace(10, 4, Le32(0xFFFFFFF0))},
        {"truncated header", good.substr(0, 40)},
        {"truncated palette", good.substr(0, 300)},
        {"garbage", std::string(400, '\xA5')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        CGraphArray graphs;
        EXPECT_EQ(Read(c.bytes, CGraphReaderContext::MODE_ALL, &graphs), GRAPH_READ_UNREADABLE);
        EXPECT_TRUE(graphs.IsEmpty());
    }
    EXPECT_EQ(m_importer.m_nAsked, 0);
}

TEST_F(LithographyBitmapReaderTest, WithoutTheLithographyFaceTheRowRefusesWith5)
{
    SetLithographyBitmapImporter(nullptr);
    CGraphArray graphs;
    EXPECT_EQ(Read(Bitmap(8, 2, 2), CGraphReaderContext::MODE_ALL, &graphs), GRAPH_READ_IMPORT_DISABLED);
    const std::string refusal =
        "[CGraphReader::ReadBitmapLithographyFile] Import of this format is not available: " + m_path;
    EXPECT_TRUE(LogContains(refusal.c_str())) << refusal;
}
} // namespace
