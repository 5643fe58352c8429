#pragma once

#include <memory>

#include "files/ChannelXmlParser.h"

// XML scan documents of one or two swept axes ("./axis/vector" of one or two elements): every
// channel of every direction one curve of slow-axis lines of fast-axis points along the first axis.
class CXmlScanCurveReader : public CChannelXmlParser
{
public:
    int CountChannelXmlGraphs(const CXmlDocument& document) override;
    CString GetChannelXmlItemName(const CXmlNode& item) override;
    CGraph* BuildChannelXmlGraph(const CXmlDocument& document, const CXmlNode& channel, const CString& item,
                                 CGraphReaderContext* pContext) override;

    static std::unique_ptr<CChannelXmlParser> Make();
};
