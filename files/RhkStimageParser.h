#pragma once

#include "platform/win/Types.h"

class CCommonStreamInterface;
class CGraph;
class CGraphReaderContext;

// The separate RHK parser of STiMage files (pages of images or spectra) and of text-header files
// (one image or one I-V curve).
class CRhkStimageParser
{
public:
    virtual ~CRhkStimageParser() = default;

    virtual int CountRhkPages(CCommonStreamInterface* pStream) = 0;
    // The graph of the page at llOffset, a new graph or null.
    virtual CGraph* BuildRhkImagePage(CCommonStreamInterface* pStream, int iPage, LONGLONG llOffset,
                                      CGraphReaderContext* pContext) = 0;
    virtual CGraph* BuildRhkCurvePage(CCommonStreamInterface* pStream, int iPage, LONGLONG llOffset) = 0;
    // The graph of a text-header file: its image or its I-V curve, a new graph or null.
    virtual CGraph* BuildRhkTextFile(CCommonStreamInterface* pStream) = 0;
};
