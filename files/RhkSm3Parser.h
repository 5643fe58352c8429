#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CGraph;
class CGraphReaderContext;

// The values of one SM3 page header that its builder needs, and its three labels.
struct CRhkPageRecord
{
    int nFirstSize = 0;
    int nSecondSize = 0;
    int nValue = 0;
    int iPageType = 0;
    // Whether the page's values are floats follows from this.
    int iLineType = 0;
    // The header's nine floats: the first six as doubles, the last three as they are.
    double alfValues[6] = {};
    float afValues[3] = {};
    LONGLONG llDataSize = 0;
    CString labels[3];
};

// The separate RHK reader's builders of SM3 pages, registered when it exists. Each builds the
// page's graph from the record and the data at llDataStart (32-bit floats when bFloats, else
// 32-bit integers), or answers null.
class CRhkSm3Parser
{
public:
    virtual ~CRhkSm3Parser() = default;

    virtual CGraph* BuildRhkSm3ImagePage(CCommonStreamInterface* pStream, const CRhkPageRecord& record,
                                         LONGLONG llDataStart, bool bFloats, int iPage) = 0;
    virtual CGraph* BuildRhkSm3LinePage(CCommonStreamInterface* pStream, const CRhkPageRecord& record,
                                        LONGLONG llDataStart, bool bFloats, int iPage,
                                        CGraphReaderContext* pContext) = 0;
};

// Whether a page of the line type holds floats.
bool IsRhkFloatLineType(int iLineType);
// The pages of an SM3 file of version 3 ("STiMage 004.001") or 4 ("STiMage 004.002") that lie
// whole within the stream, up to the first page of another header size; the stream rewound.
int CountRhk4Pages(CCommonStreamInterface* pStream, int iVersion);

// Null while no RHK reader is registered; the registration is not owned.
CRhkSm3Parser* GetRhkSm3Parser();
void SetRhkSm3Parser(CRhkSm3Parser* pParser);
