#pragma once

#include "files/GraphReader.h"

class CCommonStreamInterface;
class CGraphReaderContext;

// The separate TIFF reader of the two TIFF rows: the chain of image directories, one image a
// directory.
class CTiffParser
{
public:
    virtual ~CTiffParser() = default;

    // Hands the image of every directory to the reader's AddGraph until it answers no; a reading
    // result code (9 for a colour image).
    virtual int ReadTiffFile(const CGraphReader* pReader, CCommonStreamInterface* pStream, bool bBigEndian,
                             CGraphArray* pGraphs, CGraphReaderContext* pContext) = 0;
};
