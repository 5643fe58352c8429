#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "data/Graph.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

// A watch that sees nothing, for reads whose allocations are not looked at.
struct NoAllocationWatch_t
{
    void Stop() {}
    std::size_t GetLargest() const { return 0; }
};

// The one graph of the kind the native reader makes of the file, or null; with the reader's code
// and the largest block allocated while it read (by the watch's count).
template <class T, class TWatch = NoAllocationWatch_t>
std::unique_ptr<T> ReadNativeGraph(const std::string& path, bool (CGraph::*pIsKind)() const,
                                   int* pResult = nullptr, std::size_t* pLargest = nullptr)
{
    CZoltStream stream;
    if (!stream.Open(path.c_str()))
        return nullptr;
    CGraphReader reader;
    CGraphArray graphs;
    CGraphReaderContext context;
    TWatch watch;
    const int iResult = reader.ReadNativeFile(&stream, &graphs, &context);
    watch.Stop();
    if (pLargest)
        *pLargest = watch.GetLargest();
    if (pResult)
        *pResult = iResult;
    if (graphs.GetSize() != 1 || !(graphs[0]->*pIsKind)())
    {
        for (CGraph* pGraph : graphs)
            delete pGraph;
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(graphs[0]));
}
