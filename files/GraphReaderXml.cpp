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

// The selections are taken from the document element.
constexpr const char* DIRECTIONS = "./direction/vector";
constexpr const char* CHANNELS = "./channel/vector";
} // namespace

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
    int iResult = GRAPH_READ_OK;
    bool bStop = false;
    for (const CXmlNode& direction : document.GetRoot().Select(DIRECTIONS))
    {
        const CString name = pParser->GetScanXmlDirectionName(direction);
        for (const CXmlNode& channel : direction.Select(CHANNELS))
        {
            if (!channel.HasChildren())
                continue;
            CGraph* pGraph = pParser->BuildScanXmlGraph(document, name, pContext);
            if (!pGraph)
                iResult = GRAPH_READ_UNREADABLE;
            bStop = !pGraph || !AddGraph(pGraph, pGraphs, pContext);
            if (bStop)
                break;
        }
        if (bStop)
            break;
    }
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
    int iResult = GRAPH_READ_OK;
    bool bStop = false;
    for (const CXmlNode& item : pParser->GetChannelXmlItems(document))
    {
        const CString name = pParser->GetChannelXmlItemName(item);
        for (const CXmlNode& channel : item.Select(CHANNELS))
        {
            if (!channel.HasChildren())
                continue;
            CGraph* pGraph = pParser->BuildChannelXmlGraph(document, name);
            if (!pGraph)
                iResult = GRAPH_READ_UNREADABLE;
            bStop = !pGraph || !AddGraph(pGraph, pGraphs, pContext);
            if (bStop)
                break;
        }
        if (bStop)
            break;
    }
    pContext->SetKeepTitles(true);
    return iResult;
}
