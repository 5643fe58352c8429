#pragma once

#include <vector>

#include "platform/kits/XmlDocument.h"
#include "platform/win/String.h"

class CGraph;
class CGraphReaderContext;

// The separate reader of XML scan documents of an area, one image per channel and direction: the
// walk over their directions and channels is the format table's; the parser counts, names and
// builds.
class CScanXmlParser
{
public:
    virtual ~CScanXmlParser() = default;

    // The graphs of a scan document; 0 or less: not one.
    virtual int CountScanXmlGraphs(const CXmlDocument& document) = 0;
    virtual CString GetScanXmlDirectionName(const CXmlNode& direction) = 0;
    // The graph of the channel element of the named direction, titled by the parser: a new graph
    // or null.
    virtual CGraph* BuildScanXmlGraph(const CXmlDocument& document, const CXmlNode& channel,
                                      const CString& direction, CGraphReaderContext* pContext) = 0;
};

// The parts of a scan document, each step of their paths the first element of its name: its
// contents ("/scan/vector/contents", a null node when missing), the elements of the contents'
// direction list ("./direction/vector"), and the elements of a direction's channel list
// ("./channel/vector") that have elements of their own, all in document order.
CXmlNode GetXmlScanContents(const CXmlDocument& document);
std::vector<CXmlNode> GetXmlScanDirections(const CXmlNode& contents);
std::vector<CXmlNode> GetXmlScanChannels(const CXmlNode& direction);
