#pragma once

#include "platform/kits/XmlDocument.h"
#include "platform/win/String.h"

class CGraph;
class CGraphReaderContext;

// The separate reader of XML scan documents: the walk over their directions and channels is the
// format table's; the parser counts, names and builds.
class CScanXmlParser
{
public:
    virtual ~CScanXmlParser() = default;

    // The graphs of a scan document; 0 or less: not one.
    virtual int CountScanXmlGraphs(const CXmlDocument& document) = 0;
    virtual CString GetScanXmlDirectionName(const CXmlNode& direction) = 0;
    // The graph of the direction, titled by the parser: a new graph or null.
    virtual CGraph* BuildScanXmlGraph(const CXmlDocument& document, const CString& direction,
                                      CGraphReaderContext* pContext) = 0;
};
