#pragma once

#include <vector>

#include "platform/kits/XmlDocument.h"
#include "platform/win/String.h"

class CGraph;

// The separate reader of XML channel documents: the walk over their items and channels is the
// format table's; the parser counts, lists, names and builds.
class CChannelXmlParser
{
public:
    virtual ~CChannelXmlParser() = default;

    // The graphs of such a document; 0 or less: not one.
    virtual int CountChannelXmlGraphs(const CXmlDocument& document) = 0;
    virtual std::vector<CXmlNode> GetChannelXmlItems(const CXmlDocument& document) = 0;
    virtual CString GetChannelXmlItemName(const CXmlNode& item) = 0;
    // The graph of the named item, titled by the parser: a new graph or null.
    virtual CGraph* BuildChannelXmlGraph(const CXmlDocument& document, const CString& item) = 0;
};
