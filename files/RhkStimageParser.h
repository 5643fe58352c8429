#pragma once

#include "platform/win/Types.h"

class CCommonStreamInterface;
class CCurve;
class CGraph;
class CGraphReaderContext;

// The separate RHK parser of STiMage files: pages of images or spectra, and single I-V curves.
class CRhkStimageParser
{
public:
    virtual ~CRhkStimageParser() = default;

    virtual int CountRhkPages(CCommonStreamInterface* pStream) = 0;
    // The graph of the page at llOffset, a new graph or null.
    virtual CGraph* BuildRhkImagePage(CCommonStreamInterface* pStream, int iPage, LONGLONG llOffset,
                                      CGraphReaderContext* pContext) = 0;
    virtual CGraph* BuildRhkCurvePage(CCommonStreamInterface* pStream, int iPage, LONGLONG llOffset) = 0;
    // One I-V curve, a new curve or null.
    virtual CCurve* BuildRhkIvCurve(CCommonStreamInterface* pStream) = 0;
};
