#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
constexpr const char* SIGNATURE = "Schul-STM-Datenfile, (c) Arbeitsgruppe Prof. Vemko, Universitaet Muenster";

// The text lines of a teaching-microscope file of the size; its floats follow.
std::string SchulStmHead(const std::string& size, const std::string& scanSize)
{
    return std::string(SIGNATURE) + "\r\n" + size + "\r\n" + scanSize +
           "\r\nLabel: tip 3: gold\r\n1,5\r\n2\r\n3\r\n4\r\n" + "skipped\r\n";
}

class SchulStmReaderTest : public ZoltAppTest
{
protected:
    int Read(const std::string& bytes, CGraphArray* pGraphs)
    {
        CZoltStream stream;
        if (!stream.Open(CString(m_folder.WriteFile("scan.stm1", bytes).c_str())))
            return -1;
        return GetGraphReader()->ReadAllGraphs(&stream, pGraphs, false, GRAPH_FILE_TYPE_NONE);
    }

    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(SchulStmReaderTest, TheFirstValueIsTheLastRowsLastColumnAndTheScanSizeWholeNanometres)
{
    std::string bytes = SchulStmHead("2", "0,5");
    for (int v = 1; v <= 4; ++v)
        bytes += LeFloat(static_cast<float>(v));
    CGraphArray graphs;
    ASSERT_EQ(Read(bytes, &graphs), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 1);
    std::unique_ptr<CGraph> pGraph(graphs[0]);
    auto* pImage = dynamic_cast<CImageSTM*>(pGraph.get());
    ASSERT_TRUE(pImage);
    EXPECT_EQ(pImage->m_mxData[1][1], 1.0);
    EXPECT_EQ(pImage->m_mxData[1][0], 2.0);
    EXPECT_EQ(pImage->m_mxData[0][1], 3.0);
    EXPECT_EQ(pImage->m_mxData[0][0], 4.0);
    EXPECT_EQ(pImage->GetXAmplitude().GetValue("nm"), 0.0);
    EXPECT_EQ(pImage->GetComments(), " tip 3: gold");
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue(""), 3.0);

    graphs.RemoveAll();
    ASSERT_EQ(Read(SchulStmHead("1", "12,9") + LeFloat(7.0f), &graphs), GRAPH_READ_OK);
    std::unique_ptr<CGraph> pSecond(graphs[0]);
    EXPECT_EQ(dynamic_cast<CImageSTM*>(pSecond.get())->GetXAmplitude().GetValue("nm"), 12.0);
}

TEST_F(SchulStmReaderTest, DamagedFilesAreRefusedWithoutAPartialImage)
{
    const std::string pixels = LeFloat(1.0f) + LeFloat(2.0f) + LeFloat(3.0f) + LeFloat(4.0f);
    struct Case
    {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"a short read inside the pixels", SchulStmHead("2", "5") + pixels.substr(0, 14)},
        {"no pixels", SchulStmHead("2", "5")},
        {"size 0", SchulStmHead("0", "5") + pixels},
        {"a negative size", SchulStmHead("-2", "5") + pixels},
        {"size 2^31 - 1", SchulStmHead("2147483647", "5") + pixels},
        {"size 65536, beyond the file", SchulStmHead("65536", "5") + pixels},
        {"garbage for the size", SchulStmHead("many", "5") + pixels},
        {"the text lines cut short", std::string(SIGNATURE) + "\r\n2\r\n5\r\n"},
    };
    for (const Case& c : cases)
    {
        CGraphArray graphs;
        EXPECT_EQ(Read(c.bytes, &graphs), GRAPH_READ_UNREADABLE) << c.label;
        EXPECT_EQ(graphs.GetSize(), 0) << c.label;
    }
}
