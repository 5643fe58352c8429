#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

// A foreign file written into a folder of its own and read through the format table's
// ReadGraphs, its graphs kept until the next read.
class GraphsReadFixture : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
    }
    void TearDown() override
    {
        Clear();
        ZoltAppTest::TearDown();
    }
    void Clear()
    {
        for (int i = 0; i < m_graphs.GetSize(); ++i)
            delete m_graphs[i];
        m_graphs.RemoveAll();
    }
    // The file of that name holding the bytes, read; the reader's answer.
    int ReadFile(const std::string& name, const std::string& bytes)
    {
        Clear();
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(CString(m_folder.WriteFile(name, bytes).c_str())));
        CGraphReaderContext context;
        return GetGraphReader()->ReadGraphs(&stream, &m_graphs, &context);
    }
    // The one image read; null when the read gave anything else.
    const CImageSTM* Image() const
    {
        return m_graphs.GetSize() == 1 ? dynamic_cast<const CImageSTM*>(m_graphs[0]) : nullptr;
    }

    CTemporaryFolder m_folder;
    CGraphArray m_graphs;
};
