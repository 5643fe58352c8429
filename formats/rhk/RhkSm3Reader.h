#pragma once

#include "files/RhkSm3Parser.h"

// The page readers the SM3 page walk calls: image pages become images, spectrum pages curves.
// It keeps nothing between pages, so one registered reader serves every thread.
class CRhkSm3Reader : public CRhkSm3Parser
{
public:
    CGraph* BuildRhkSm3ImagePage(CCommonStreamInterface* pStream, const CRhkPageRecord& record,
                                 LONGLONG llDataStart, bool bFloats, int iPage) override;
    CGraph* BuildRhkSm3LinePage(CCommonStreamInterface* pStream, const CRhkPageRecord& record,
                                LONGLONG llDataStart, bool bFloats, int iPage,
                                CGraphReaderContext* pContext) override;
};
