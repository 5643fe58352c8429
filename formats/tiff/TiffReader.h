#pragma once

#include <memory>

#include "files/TiffParser.h"

// The TIFF rows: little-endian files give one image a directory; big-endian files of several
// directories are read from their second directory on with the maker's channels, one of a single
// directory from it without them.
class CTiffReader : public CTiffParser
{
public:
    static std::unique_ptr<CTiffParser> Make();

    int ReadTiffFile(const CGraphReader* pReader, CCommonStreamInterface* pStream, bool bBigEndian,
                     CGraphArray* pGraphs, CGraphReaderContext* pContext) override;
};
