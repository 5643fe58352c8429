#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CCurve;
class CGraphReaderContext;
class CImageSTM;
class CImageSpectroscopyImaging;

// One page of an RHK object file ("STiMage 005.004") as the page loop reads it from the page index
// and the page header.
struct RHKPageHeader
{
    static constexpr int DATA_TYPE_SEQUENTIAL = 6;

    int iDataType = 0;
    int iLineType = 0;
    int iColumns = 0;
    int iRows = 0;
    int iScanDirection = 0;
    LONGLONG llDataSize = 0;
    int iZMin = 0;
    int iZMax = 0;
    // The header's floats: X, Y and Z scale, X, Y and Z offset, period, bias and angle.
    float afValues[9] = {};
    int iGridColumns = 0;
    int iGridRows = 0;
    // Where the page's data lie, where its strings end (an image's values start there) and its
    // position table (-1 when it has none).
    LONGLONG llDataOffset = 0;
    LONGLONG llAfterStrings = 0;
    LONGLONG llPositionTable = -1;
    CString strLabel;
    // The X, Y and Z units: arbitrary ones where the page's strings end before them.
    CString astrUnits[3] = {"a.u.", "a.u.", "a.u."};
};

// The separate RHK reader's builders of object-file pages, registered when it exists.
class CRhk5Parser
{
public:
    virtual ~CRhk5Parser() = default;

    // The image of image page iPage of nPages, llDataSize bytes of values behind its strings; null
    // when it cannot be built.
    virtual CImageSTM* BuildRHKSM4ImagePage(CCommonStreamInterface* pStream, const RHKPageHeader& record,
                                            LONGLONG llDataSize, int nPages, int iPage,
                                            const CString& strLabel, CGraphReaderContext* pContext) = 0;
    // The curve of a line page whose data lie at llData; null when it cannot be built.
    virtual CCurve* BuildRHKSM4LinePage(CCommonStreamInterface* pStream, const RHKPageHeader& record,
                                        LONGLONG llData, int iLineType, const CString& strLabel,
                                        CGraphReaderContext* pContext) = 0;
    // The spectroscopy-imaging set of a grid page over the curve the page gave (which stays the
    // caller's), its positions in the table at llPositions; null when it cannot be built.
    virtual CImageSpectroscopyImaging* BuildRHKSM4GridImaging(CCommonStreamInterface* pStream,
                                                              const RHKPageHeader& record,
                                                              const CCurve* pCurve, LONGLONG llPositions,
                                                              int nPages, const CString& strLabel,
                                                              CGraphReaderContext* pContext) = 0;
};

// An object at the stream's position (a 32-bit identifier, offset and size): the offset it gives,
// -1 when the object does not lie within the stream.
LONGLONG ReadRHKObject(CCommonStreamInterface* pStream);
// Line types 5 to 8 are line pages; every other line type is an image page.
bool IsRhk5LinePage(int iLineType);
// Whether the page is a line page of a grid with at least one spectrum per grid point: it gives a
// spectroscopy-imaging set beside its curve.
bool HasRhk5Map(const RHKPageHeader& record);
// The page count of the file header, and in *pllIndex the page-index array of that many 80-byte
// entries; -1 when the header or the array does not lie within the stream.
int ReadRhk5PageIndex(CCommonStreamInterface* pStream, LONGLONG* pllIndex);
// Page iPage's index entry, header and strings; false when they do not lie within the stream.
bool ReadRhk5PageRecord(CCommonStreamInterface* pStream, LONGLONG llIndex, int iPage, RHKPageHeader* pRecord);
// The graphs of the file: one per page and one more per page with a map; 0 when a page cannot be
// read or holds sequential data. The stream rewound.
int CountRHKSM4Graphs(CCommonStreamInterface* pStream);
