#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"

// A foreign file written into a folder of its own, with any siblings it names, and read through
// the format table as File Open reads it.
class ForeignReadFixture : public ZoltAppTest
{
protected:
    struct Read_t
    {
        int iResult = -1;
        std::vector<std::unique_ptr<CGraph>> arrGraphs;
        // The largest single allocation of the read, when it was watched.
        std::size_t nLargest = 0;

        CImageSTM* Image(std::size_t i) const
        {
            return i < arrGraphs.size() ? dynamic_cast<CImageSTM*>(arrGraphs[i].get()) : nullptr;
        }
    };

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        return m_folder.WriteFile(name, bytes);
    }

    Read_t Read(const std::string& name, const std::string& bytes, bool bWatch = false) const
    {
        return ReadPath(Write(name, bytes), bWatch);
    }

    Read_t ReadPath(const std::string& path, bool bWatch = false) const
    {
        Read_t read;
        CZoltStream stream;
        if (!stream.Open(CString(path.c_str())))
            return read;
        CGraphArray graphs;
        {
            std::unique_ptr<CAllocationWatch> pWatch(bWatch ? new CAllocationWatch : nullptr);
            read.iResult = GetGraphReader()->ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
            if (pWatch)
                read.nLargest = pWatch->GetLargest();
        }
        for (int i = 0; i < graphs.GetSize(); ++i)
            read.arrGraphs.emplace_back(graphs[i]);
        return read;
    }

    // Each damaged file is refused with 3, holds no graph and asked for no more memory than
    // the bound of its length.
    struct Damaged_t
    {
        const char* pszName;
        std::string bytes;
    };
    void ExpectRefused(const std::string& name, const std::vector<Damaged_t>& cases,
                       std::size_t nBytesPerFileByte = 2) const
    {
        for (const Damaged_t& c : cases)
        {
            const Read_t read = Read(name, c.bytes, true);
            EXPECT_EQ(read.iResult, GRAPH_READ_UNREADABLE) << c.pszName;
            EXPECT_TRUE(read.arrGraphs.empty()) << c.pszName;
            // A sibling's stream takes its buffer; beyond it, what the file's pixels can take.
            const std::size_t nBound = std::max<std::size_t>(
                CZoltStream::BUFFER_SIZE, nBytesPerFileByte * sizeof(double) * c.bytes.size());
            EXPECT_LE(read.nLargest, nBound) << c.pszName;
        }
    }

    CTemporaryFolder m_folder;
};
