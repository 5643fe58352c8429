#pragma once

#include <cstdint>
#include <memory>

#include "files/OmicronParametersParser.h"
#include "formats/omicron/OmicronParameters.h"
#include "platform/win/String.h"

class CCurve;
class CImageSpectroscopyImaging;

// The fixed header of an MPAR (big-endian) or MPPC (little-endian) parameter file.
struct MparHeader_t
{
    bool m_bBigEndian = true;
    float m_fXOffset = 0;
    float m_fYOffset = 0;
    float m_fXAmplitude = 0;
    float m_fYAmplitude = 0;
    std::int32_t m_iColumns = 0;
    std::int32_t m_iRows = 0;
    float m_fZScale = 0;
    // The channel codes of the image slots 0 to 2 and of the spectroscopy channel; 0 is none.
    std::uint8_t m_arrCodes[4] = {};
    float m_fGapVoltage = 0;
    float m_fSetPoint = 0;
    float m_fSpectroscopyStart = 0;
    float m_fSpectroscopyEnd = 0;
    float m_fSpectroscopyStep = 0;
    std::int32_t m_nPointsPerCurve = 0;
    CString m_strDate;
    CString m_strComment;

    // The channels of the file: the codes that are not 0.
    int CountChannels() const;
};

// The header of an MPAR or MPPC file from the stream's beginning; false when the stream is closed,
// holds neither signature or ends inside the header.
bool ReadMparHeader(CCommonStreamInterface* pStream, MparHeader_t* pHeader);
// The data file names of an MPAR parameter file: "ta", "tb" or "tc" and the name's text from its
// last "p" for image slot 0 to 2, "ts" and the text after that "p" for the spectroscopy channel (slot
// 3); all in lower case, and empty when the name holds no "p".
CString MparDataFileName(const CString& strParameterFileName, int iSlot);

// Omicron SPM Control parameter files and the data files their channel blocks name: topographic
// channels as images, point spectroscopy as curves, GSI maps as spectroscopy-imaging data sets.
// The parameter file is read once, when the format table counts its channels; the data files are
// opened only in the parameter file's folder. Its members stand in OmicronParametersReader.cpp
// (the parameter file and its images) and OmicronParametersReaderSpectroscopy.cpp (curves and
// maps), the MPAR and MPPC files in OmicronParametersReaderMpar.cpp.
class COmicronParametersReader : public COmicronParametersParser
{
public:
    static constexpr int KIND_NONE = -1;
    static constexpr int KIND_IMAGE = 102;

    int CountOmicronParameterItems(CCommonStreamInterface* pStream) override;
    CImageSTM* BuildOmicronItem(int iItem, int* pStatus) override;
    // No set of curves with their acquisition points is built: the program has no such graph.
    CGraph* BuildOmicronPointSpectroscopy(int iItem, const CImageSTM* pCompanion) override;
    CGraph* BuildOmicronSpectroscopy(int iItem) override;
    CGraph* ConvertOmicronGrid(int iItem, const CImageSTM* pBuilt) override;
    CImageSTM* BuildMparItem(int iItem, bool bMpar, int* pStatus) override;
    CGraph* ConvertMparGrid(int iItem, int iVariant) override;

    const OmicronParameters_t& GetParameters() const { return m_parameters; }
    static std::unique_ptr<COmicronParametersParser> Make();

private:
    // The graphs of an MPAR or MPPC header.
    int CountMparItems(CCommonStreamInterface* pStream);
    // The image of an MPAR image slot, its values as read; null without its data file.
    CImageSTM* ReadMparSlotImage(int iSlot) const;
    // The image of the channel's data file, its values as read.
    CImageSTM* ReadChannelImage(int iChannel) const;
    CCurve* ReadTextCurve(CCommonStreamInterface* pData, const OmicronChannel_t& channel,
                          CCurve* pCurve) const;
    CCurve* ReadBinaryCurve(CCommonStreamInterface* pData, const OmicronChannel_t& channel,
                            CCurve* pCurve) const;

    CString m_strFileName;
    OmicronParameters_t m_parameters;
    MparHeader_t m_mpar;
    // The image a spectroscopy map of an MPAR file stands over, kept for its conversion.
    std::unique_ptr<CImageSTM> m_pMparTopography;
};
