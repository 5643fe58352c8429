#pragma once

#include "files/GraphReader.h"

class CCommonStreamInterface;
class CGraphReaderContext;
class CImageSTM;

// The separate Nanoscope parser: the section files of the "\*File list" row, the "Data_File_Type"
// row and the image count of the binary di row.
class CNanoscopeParser
{
public:
    virtual ~CNanoscopeParser() = default;

    // The graphs the header's sections give, 0 without a stream or a section; the stream rewound.
    virtual int CountNanoscopeGraphs(CCommonStreamInterface* pStream) = 0;
    // Reads the header and hands the graph of every data section to the reader's AddGraph, in file
    // order, until it answers no; a reading result code (3 for a header without a section).
    virtual int ReadNanoscopeFile(const CGraphReader* pReader, CCommonStreamInterface* pStream,
                                  CGraphArray* pGraphs, CGraphReaderContext* pContext) = 0;
    // The image of a "Data_File_Type" file, a new image or null.
    virtual CImageSTM* BuildDataFileImage(CCommonStreamInterface* pStream) = 0;
    // The images of a binary di file; the stream's position kept.
    virtual int CountBinaryImages(CCommonStreamInterface* pStream) = 0;
};
