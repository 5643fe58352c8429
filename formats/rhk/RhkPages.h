#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CCurve;
class CGraphReaderContext;
class CImageSTM;
struct CRhkPageRecord;

// One page of an RHK file as its page readers take it, whichever generation of the file filled it.
struct RhkPageParameters_t
{
    int m_iColumns = 0;
    int m_iRows = 0;
    double m_lfXScale = 0;
    double m_lfYScale = 0;
    // Extent factors of the text-header files.
    double m_lfXFactor = 1.0;
    double m_lfYFactor = 1.0;
    double m_lfZScale = 0;
    double m_lfSetPointValue = 0;
    double m_lfZMax = 0;
    double m_lfZMin = 0;
    double m_lfXOffset = 0;
    double m_lfYOffset = 0;
    double m_lfZOffset = 0;
    CString m_strXUnit;
    CString m_strYUnit;
    CString m_strZUnit;
    float m_fBias = 0;
    float m_fAngle = 0;
    // Seconds per point.
    float m_fPeriod = 0;
    int m_iScanDirection = 0;
    int m_iGridColumns = 0;
    int m_iGridRows = 0;
    // The bytes the page's data take.
    LONGLONG m_llDataSize = 0;
};

void InitRhkPageParameters(RhkPageParameters_t* pParameters);
// The parameters of a page header of the SM3 page walk.
RhkPageParameters_t RhkPageParametersOf(const CRhkPageRecord& record);

// The image of a page of rows x columns 32-bit values at llData, the first row of the file the
// last of the image, each value as read; null when the values do not fit the page's data size.
CImageSTM* ReadRhk4ImagePage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                             int iPageType, bool bFloats, LONGLONG llData);
// The curve of a page of rows spectra of columns points at llData, titled after the read's file
// and the page index; null without a context or when the values do not fit the data size.
CCurve* ReadRhk4SpectrumPage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                             LONGLONG llData, bool bFloats, int iPage, const CGraphReaderContext* pContext);
// What every RHK image gets last: its Z calibration from the Z amplitude, the lateral calibration,
// the count range (unless bDacRange is false), version, comments and head type.
void CompleteRhkHeader(CImageSTM* pImage, const CString& strComments, bool bDacRange = true);
