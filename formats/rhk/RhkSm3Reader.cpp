#include "formats/rhk/RhkSm3Reader.h"

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "formats/rhk/RhkPages.h"

CGraph* CRhkSm3Reader::BuildRhkSm3ImagePage(CCommonStreamInterface* pStream, const CRhkPageRecord& record,
                                            LONGLONG llDataStart, bool bFloats, int)
{
    return ReadRhk4ImagePage(pStream, RhkPageParametersOf(record), record.iPageType, bFloats, llDataStart);
}

CGraph* CRhkSm3Reader::BuildRhkSm3LinePage(CCommonStreamInterface* pStream, const CRhkPageRecord& record,
                                           LONGLONG llDataStart, bool bFloats, int iPage,
                                           CGraphReaderContext* pContext)
{
    return ReadRhk4SpectrumPage(pStream, RhkPageParametersOf(record), llDataStart, bFloats, iPage, pContext);
}
