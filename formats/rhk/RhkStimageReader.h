#pragma once

#include <memory>

#include "files/RhkStimageParser.h"
#include "formats/rhk/RhkPages.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CCurve;
class CImageSTM;

// The pages of an "STiMage" file (version 3): each a 512-byte text header and its data; the pages
// whose data size lies within the file, up to the first that does not. The stream rewound.
int CountRhk3Pages(CCommonStreamInterface* pStream);
// The image of the page at llPage: rows x columns 16-bit values, the first row of the file the last
// of the image; null when the values do not fit the page's data.
CImageSTM* ReadRhk3ImagePage(CCommonStreamInterface* pStream, LONGLONG llPage);
// The curve of a spectrum page at llPage, of the kind its label names; null when the spectra do
// not fit the page's data.
CCurve* ReadRhk3SpectrumPage(CCommonStreamInterface* pStream, LONGLONG llPage);

// What the header of a text-header file ("Ss*") gives beside the page parameters.
struct RhkTextHeader_t
{
    RhkPageParameters_t m_parameters;
    int m_iGainSelector = 0;
    int m_iImageChannel = 0;
    double m_lfS20 = 1;
    double m_lfSCV = 1;
    double m_lfMAD = 1;
    double m_lfA3V = 1;
    double m_lfSG3 = 1;
    CString m_strLabel;
    // Whether the "Mat" line ended the header.
    bool m_bComplete = false;

    // 2 to the power of the image channel's nibble of the gain selector; 1 for a channel above 3.
    int Gain() const;
    // (SCV x S20) / (A3V x MAD x SG3 x gain); 0 when the denominator is 0.
    double ZFactor() const;
};

// The header lines up to the one of the key "Mat".
RhkTextHeader_t ReadRhkTextHeader(CCommonStreamInterface* pStream);
// The image of a text-header file or, for the label "Tunnel Current", its curve; null when the
// header has no "Mat" line or the data do not fit the file.
CGraph* ReadRhkTextFile(CCommonStreamInterface* pStream);
// The rows x columns big-endian values at the end of the file, mirrored in both directions.
CImageSTM* ReadRhkTextImage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                            double lfZFactor, const CString& strLabel);
// The forward sweep (its points numbered from the last) and the backward sweep at 4096.
CCurve* ReadRhkTextCurve(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters);

class CRhkStimageReader : public CRhkStimageParser
{
public:
    int CountRhkPages(CCommonStreamInterface* pStream) override { return CountRhk3Pages(pStream); }
    CGraph* BuildRhkImagePage(CCommonStreamInterface* pStream, int iPage, LONGLONG llOffset,
                              CGraphReaderContext* pContext) override;
    CGraph* BuildRhkCurvePage(CCommonStreamInterface* pStream, int iPage, LONGLONG llOffset) override;
    CGraph* BuildRhkTextFile(CCommonStreamInterface* pStream) override { return ReadRhkTextFile(pStream); }

    static std::unique_ptr<CRhkStimageParser> Make();
};
