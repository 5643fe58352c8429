#pragma once

#include "platform/kits/XmlDocument.h"
#include "platform/win/String.h"

class CGraph;
class CGraphReaderContext;

// The separate reader of XML scan documents of one or two swept axes, one curve per channel and
// direction: the walk over their directions and channels is the format table's; the parser
// counts, names and builds.
class CChannelXmlParser
{
public:
    virtual ~CChannelXmlParser() = default;

    // The graphs of such a document; 0 or less: not one.
    virtual int CountChannelXmlGraphs(const CXmlDocument& document) = 0;
    virtual CString GetChannelXmlItemName(const CXmlNode& item) = 0;
    // The graph of the channel element of the named direction, titled by the parser: a new graph
    // or null.
    virtual CGraph* BuildChannelXmlGraph(const CXmlDocument& document, const CXmlNode& channel,
                                         const CString& item, CGraphReaderContext* pContext) = 0;
};
