#pragma once

class CCommonStreamInterface;
class CGraph;

// The separate Nanonis grid parser; it keeps its working record for one read.
class CNanonisGridParser
{
public:
    virtual ~CNanonisGridParser() = default;

    virtual int CountNanonisGridItems(CCommonStreamInterface* pStream) = 0;
    // False when the header cannot be read; the stream then stands after it.
    virtual bool ReadNanonisGridHeader(CCommonStreamInterface* pStream) = 0;
    // The spectroscopy-imaging data set of item iItem of nItems: a new graph or null.
    virtual CGraph* BuildNanonisGridItem(int iItem, CCommonStreamInterface* pStream, int nItems) = 0;
};
