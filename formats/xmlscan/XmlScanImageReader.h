#pragma once

#include <memory>

#include "files/ScanXmlParser.h"

// XML scan documents of an area ("./area" in the contents and no "./axis"): every channel of
// every direction one image, its lines of fast-axis values as Base64 of little-endian floats.
class CXmlScanImageReader : public CScanXmlParser
{
public:
    int CountScanXmlGraphs(const CXmlDocument& document) override;
    CString GetScanXmlDirectionName(const CXmlNode& direction) override;
    CGraph* BuildScanXmlGraph(const CXmlDocument& document, const CXmlNode& channel, const CString& direction,
                              CGraphReaderContext* pContext) override;

    static std::unique_ptr<CScanXmlParser> Make();
};

// The channels of a document's directions that have elements of their own, over all directions.
int CountXmlScanChannels(const CXmlNode& contents);
