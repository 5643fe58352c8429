#pragma once

#include <memory>

#include "files/SisParser.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"

// The parameters of a SIS file, as its parameter records give them.
struct SisHeader_t
{
    CMeasure m_mXSize{0.0, "nm"};
    CMeasure m_mYSize{0.0, "nm"};
    CMeasure m_mZRange{0.0, "nm"};
    CMeasure m_mZOffset{0.0, "nm"};
    CMeasure m_mScanFrequency{0.0, "Hz"};
    CMeasure m_mValue13{0.0, "\xB5m"};
    CMeasure m_mForceSetPoint{0.0, "nN"};
    CMeasure m_mAmplitude{0.0, "nm"};
    // At most 99 characters each.
    CString m_strFirstText;
    CString m_strSecondText;
    double m_lfAmplitudeReduction = 0;
    double m_lfValue12 = 0;
    short m_sFeedbackMode = 0;
};

// SIS files: "SIS&STB", a text ended by 0x1A, parameter records, an extra block, then channel
// blocks of 16-bit images. Every image is one graph, both its rows and its columns stored in reverse.
class CSisReader : public CSisParser
{
public:
    int CountSisImages(CCommonStreamInterface* pStream) override;
    CImageSTM* BuildSisTemplate(CCommonStreamInterface* pStream, int nParameters) override;
    int ReadSisBlockHeader(CCommonStreamInterface* pStream) override;
    bool ReadSisImage(CCommonStreamInterface* pStream, CImageSTM* pImage) override;

    // The payload of one parameter record into the header and, with an image, its entry; false
    // when the record does not lie within the stream.
    static bool ReadSisParameter(CCommonStreamInterface* pStream, int iType, int iLength,
                                 SisHeader_t* pHeader, CImageSTM* pImage);
    static CString GetSisChannelName(int iCode);
    static std::unique_ptr<CSisParser> Make();

private:
    SisHeader_t m_header;
    // Of the block being read.
    CString m_strChannel;
    bool m_bForward = true;
};
