#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

// A foreign file written into a folder of its own and read through the format table, its graphs
// kept until the next read.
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
    // The file of that name holding the bytes, read whole as File Open reads it.
    int ReadAll(const std::string& name, const std::string& bytes, int* pCount = nullptr)
    {
        m_strPath = m_folder.WriteFile(name, bytes);
        return ReadPath(m_strPath, pCount);
    }
    // The count of graphs the format table's detector gives the file of that name holding the
    // bytes; the graphs read stay.
    int Count(const std::string& name, const std::string& bytes)
    {
        CZoltStream stream;
        if (!stream.Open(m_folder.WriteFile(name, bytes).c_str()))
            return -1;
        CGraph* pGraph = nullptr;
        int iCount = -1;
        GetGraphReader()->ReadSingleGraph(&stream, &pGraph, &iCount, -1);
        delete pGraph;
        return iCount;
    }
    // The file read whole; with pCount, first the count of its graphs the format table gives.
    int ReadPath(const std::string& path, int* pCount = nullptr)
    {
        Clear();
        CZoltStream stream;
        if (!stream.Open(path.c_str()))
            return -1;
        if (pCount)
        {
            CGraph* pGraph = nullptr;
            GetGraphReader()->ReadSingleGraph(&stream, &pGraph, pCount, -1);
            delete pGraph;
            stream.SeekToBegin();
        }
        return GetGraphReader()->ReadAllGraphs(&stream, &m_graphs, false, -1);
    }
    CImageSTM* Image(int i) const { return dynamic_cast<CImageSTM*>(m_graphs[i]); }
    CCurve* Curve(int i) const { return dynamic_cast<CCurve*>(m_graphs[i]); }
    // The one image read; null when the read gave anything else.
    CImageSTM* Image() const
    {
        return m_graphs.GetSize() == 1 ? dynamic_cast<CImageSTM*>(m_graphs[0]) : nullptr;
    }

    CTemporaryFolder m_folder;
    // The file ReadAll read last.
    std::string m_strPath;
    CGraphArray m_graphs;
};
