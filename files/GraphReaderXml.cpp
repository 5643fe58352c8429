#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "data/Graph.h"
#include "files/ChannelXmlParser.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/ParserRegistration.h"
#include "files/ScanXmlParser.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"
#include "platform/kits/XmlDocument.h"

namespace
{
constexpr unsigned READ_CHUNK = 1 << 20;

// Every channel of every direction, in document order, built into a graph and handed on until the
// hand-over refuses; 3 for a document without contents or a channel not built.
template <class TName, class TBuild, class TAdd>
int WalkXmlScanChannels(const CXmlDocument& document, TName nameOf, TBuild build, TAdd add)
{
    const CXmlNode contents = GetXmlScanContents(document);
    if (contents.IsNull())
        return GRAPH_READ_UNREADABLE;
    for (const CXmlNode& direction : GetXmlScanDirections(contents))
    {
        const CString name = nameOf(direction);
        for (const CXmlNode& channel : GetXmlScanChannels(direction))
        {
            CGraph* pGraph = build(channel, name);
            if (!pGraph)
                return GRAPH_READ_UNREADABLE;
            if (!add(pGraph))
                return GRAPH_READ_OK;
        }
    }
    return GRAPH_READ_OK;
}
} // namespace

CXmlNode GetXmlScanContents(const CXmlDocument& document)
{
    const std::vector<CXmlNode> contents = document.GetRoot().Select("/scan/vector[1]/contents[1]");
    return contents.empty() ? CXmlNode() : contents.front();
}

std::vector<CXmlNode> GetXmlScanDirections(const CXmlNode& contents)
{
    return contents.Select("./direction[1]/vector[1]/*");
}

std::vector<CXmlNode> GetXmlScanChannels(const CXmlNode& direction)
{
    std::vector<CXmlNode> channels = direction.Select("./channel[1]/vector[1]/*");
    std::erase_if(channels, [](const CXmlNode& channel) { return channel.Select("./*").empty(); });
    return channels;
}

// The whole stream from its beginning, parsed as XML; the stream back at its beginning.
bool CGraphReader::LoadXmlDocument(CZoltStream* pStream, CXmlDocument* pDocument)
{
    if (!pStream || !pDocument)
        return false;
    const LONGLONG llLength = pStream->GetLength();
    std::vector<char> bytes;
    bool bRead = true;
    try
    {
        bytes.resize(static_cast<std::size_t>(std::max<LONGLONG>(llLength, 0)));
        pStream->SeekToBegin();
        for (std::size_t done = 0; bRead && done < bytes.size();)
        {
            const unsigned count =
                static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, READ_CHUNK));
            bRead = pStream->Read(bytes.data() + done, count) == count;
            done += count;
        }
    }
    catch (const std::bad_alloc&)
    {
        bRead = false;
    }
    pStream->SeekToBegin();
    return bRead && pDocument->Load(bytes.data(), bytes.size());
}

int CGraphReader::ReadScanXmlFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CScanXmlParser> pParser = CParserRegistration<CScanXmlParser>::Make();
    if (!pParser)
    {
        LogImportNotAvailable("ReadScanXmlFile", pContext);
        return GRAPH_READ_IMPORT_DISABLED;
    }
    CXmlDocument document;
    if (!LoadXmlDocument(pStream, &document))
        return GRAPH_READ_UNREADABLE;
    const int iResult = WalkXmlScanChannels(
        document,
        [&pParser](const CXmlNode& direction) { return pParser->GetScanXmlDirectionName(direction); },
        [&](const CXmlNode& channel, const CString& name)
        { return pParser->BuildScanXmlGraph(document, channel, name, pContext); },
        [&](CGraph* pGraph) { return AddGraph(pGraph, pGraphs, pContext); });
    // The parser titles its graphs.
    pContext->SetKeepTitles(true);
    return iResult;
}

int CGraphReader::ReadChannelXmlFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CChannelXmlParser> pParser = CParserRegistration<CChannelXmlParser>::Make();
    if (!pParser)
    {
        LogImportNotAvailable("ReadChannelXmlFile", pContext);
        return GRAPH_READ_IMPORT_DISABLED;
    }
    CXmlDocument document;
    if (!LoadXmlDocument(pStream, &document))
        return GRAPH_READ_UNREADABLE;
    const int iResult = WalkXmlScanChannels(
        document, [&pParser](const CXmlNode& direction) { return pParser->GetChannelXmlItemName(direction); },
        [&](const CXmlNode& channel, const CString& name)
        { return pParser->BuildChannelXmlGraph(document, channel, name, pContext); },
        [&](CGraph* pGraph) { return AddGraph(pGraph, pGraphs, pContext); });
    pContext->SetKeepTitles(true);
    return iResult;
}
