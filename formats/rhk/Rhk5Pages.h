#pragma once

#include <memory>

#include "files/Rhk5Parser.h"
#include "formats/rhk/RhkPages.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCurve;
class CGraphReaderContext;
class CImageSpectroscopyImaging;
class CImageSTM;

// The parameters of a page of an object file.
RhkPageParameters_t RhkPageParametersOf(const RHKPageHeader& record);

// The image of page iPage of nPages: rows of columns 32-bit integers at llData, each times the Z
// scale, placed by the signs of the X and Y scales; null when the page index is out of range or the
// data size does not give 4 bytes a value. The image is titled by the file name, and when the file
// has several pages by its page and label too.
CImageSTM* ReadRhk5ImagePage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                             LONGLONG llData, int nPages, int iPage, const CString& strLabel,
                             const CString& strFileName);
// The curve of a line page: rows lines of columns points at llData over the page's X extent, of the
// kind of its line type; null without a context or when the values do not fit the data.
CCurve* ReadRhk5CurvePage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                          LONGLONG llData, int iLineType, const CString& strLabel,
                          const CGraphReaderContext* pContext);
// The spectroscopy-imaging set of a grid page: per grid point the mean of its spectra of the
// curve, placed at the positions of the table at llPositions; null when the grid holds fewer
// spectra than points or the table does not lie within the stream.
CImageSpectroscopyImaging* BuildRhk5SpectroscopyMap(CCommonStreamInterface* pStream,
                                                    const RhkPageParameters_t& parameters,
                                                    const CCurve* pCurve, LONGLONG llPositions,
                                                    const CString& strLabel,
                                                    const CGraphReaderContext* pContext);

class CRhk5Reader : public CRhk5Parser
{
public:
    CImageSTM* BuildRHKSM4ImagePage(CCommonStreamInterface* pStream, const RHKPageHeader& record,
                                    LONGLONG llDataSize, int nPages, int iPage, const CString& strLabel,
                                    CGraphReaderContext* pContext) override;
    CCurve* BuildRHKSM4LinePage(CCommonStreamInterface* pStream, const RHKPageHeader& record, LONGLONG llData,
                                int iLineType, const CString& strLabel,
                                CGraphReaderContext* pContext) override;
    CImageSpectroscopyImaging* BuildRHKSM4GridImaging(CCommonStreamInterface* pStream,
                                                      const RHKPageHeader& record, const CCurve* pCurve,
                                                      LONGLONG llPositions, int nPages,
                                                      const CString& strLabel,
                                                      CGraphReaderContext* pContext) override;

    static std::unique_ptr<CRhk5Parser> Make();
};
