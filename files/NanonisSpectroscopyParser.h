#pragma once

class CCommonStreamInterface;
class CGraph;

// The separate Nanonis spectroscopy parser; it keeps its working record for one read.
class CNanonisSpectroscopyParser
{
public:
    virtual ~CNanonisSpectroscopyParser() = default;

    virtual int CountNanonisCurves(CCommonStreamInterface* pStream) = 0;
    // False when the header cannot be read; the stream then stands after it.
    virtual bool ReadNanonisSpectroscopyHeader(CCommonStreamInterface* pStream) = 0;
    // Curve iItem, titled by the parser: a new graph or null.
    virtual CGraph* BuildNanonisCurve(int iItem, CCommonStreamInterface* pStream) = 0;
};
