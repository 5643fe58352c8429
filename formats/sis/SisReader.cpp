#include "formats/sis/SisReader.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "formats/ForeignReading.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"

namespace
{
constexpr unsigned char TEXT_END = 0x1A;
constexpr int TEXT_FIELD = 99;
constexpr LONGLONG BLOCK_HEADER = 22;
constexpr LONGLONG IMAGE_HEADER = 32;
constexpr double SAMPLE_RANGE = 65535.0;

const char* const CHANNEL_NAMES[] = {
    "Topography", "Field contrast", "Error",     "Extern",   "LOC", "Phase", "Capacity",
    "Amplitude",  "Frequency",      "Potential", "Friction", "FMM", "User"};

bool Skip(CCommonStreamInterface* pStream, LONGLONG llBytes)
{
    return llBytes >= 0 && llBytes <= BytesLeft(pStream) && pStream->Seek(llBytes, 1) >= 0;
}

bool ReadShort(CCommonStreamInterface* pStream, std::int16_t* pValue)
{
    return ReadForeignValue(pStream, pValue, false);
}

// Just past the first TEXT_END byte; false when the stream ends first.
bool SkipText(CCommonStreamInterface* pStream)
{
    std::vector<unsigned char> chunk(4096);
    pStream->SeekToBegin();
    for (;;)
    {
        const auto nWanted = static_cast<unsigned>(std::min<LONGLONG>(BytesLeft(pStream), chunk.size()));
        const unsigned nRead = nWanted == 0 ? 0 : pStream->Read(chunk.data(), nWanted);
        if (nRead == 0)
            return false;
        for (unsigned i = 0; i < nRead; ++i)
            if (chunk[i] == TEXT_END)
                return pStream->Seek(static_cast<LONGLONG>(i) - nRead + 1, 1) >= 0;
    }
}

// The parameter records and the extra block after them.
bool ReadParameters(CCommonStreamInterface* pStream, int nParameters, SisHeader_t* pHeader, CImageSTM* pImage)
{
    for (int i = 0; i < nParameters; ++i)
    {
        std::int16_t type = 0;
        std::int16_t length = 0;
        if (!ReadShort(pStream, &type) || !ReadShort(pStream, &length) ||
            !CSisReader::ReadSisParameter(pStream, type, length, pHeader, pImage))
        {
            LogMessage("[CSisReader] Parameter record %d of %d does not lie within the file", i, nParameters);
            return false;
        }
    }
    std::int32_t extra = 0;
    if (!Skip(pStream, 2) || !ReadForeignValue(pStream, &extra, false) || !Skip(pStream, extra))
    {
        LogMessage("[CSisReader] The extra block of %d bytes does not lie within the file", extra);
        return false;
    }
    return true;
}

// Columns and rows of an image record, the stream then at its samples.
bool ReadImageSize(CCommonStreamInterface* pStream, std::int16_t* pColumns, std::int16_t* pRows)
{
    return Skip(pStream, 22) && ReadShort(pStream, pColumns) && ReadShort(pStream, pRows) &&
           Skip(pStream, 6) && *pColumns >= 0 && *pRows >= 0 &&
           FitsInBytes(*pColumns, *pRows, 1, 2, BytesLeft(pStream));
}
} // namespace

std::unique_ptr<CSisParser> CSisReader::Make()
{
    return std::make_unique<CSisReader>();
}

CString CSisReader::GetSisChannelName(int iCode)
{
    return iCode >= 1 && iCode <= static_cast<int>(std::size(CHANNEL_NAMES)) ? CHANNEL_NAMES[iCode - 1]
                                                                             : "Elasticity";
}

bool CSisReader::ReadSisParameter(CCommonStreamInterface* pStream, int iType, int iLength,
                                  SisHeader_t* pHeader, CImageSTM* pImage)
{
    struct Measure_t
    {
        int iType;
        CMeasure SisHeader_t::*pField;
        void (CZoltImage::*pSetter)(const CMeasure&);
    };
    static const Measure_t MEASURES[] = {
        {2, &SisHeader_t::m_mXSize, &CZoltImage::SetXAmplitude},
        {3, &SisHeader_t::m_mYSize, &CZoltImage::SetYAmplitude},
        {4, &SisHeader_t::m_mZRange, nullptr},
        {5, &SisHeader_t::m_mZOffset, &CZoltImage::SetZOffset},
        {9, &SisHeader_t::m_mScanFrequency, &CZoltImage::SetXFrequency},
        {13, &SisHeader_t::m_mValue13, nullptr},
        {14, &SisHeader_t::m_mForceSetPoint, nullptr},
        {24, &SisHeader_t::m_mAmplitude, nullptr},
    };
    if (!pStream || !pHeader)
        return false;
    if (iType == 0 || iType == 1)
    {
        if (iLength < 0 || iLength > BytesLeft(pStream))
            return false;
        std::vector<char> text(static_cast<std::size_t>(iLength));
        if (iLength > 0 && !pStream->ReadExactly(text.data(), text.size()))
            return false;
        // The field holds 99 characters; the stream goes past the whole record.
        CString strText(text.data(), std::min(iLength, TEXT_FIELD));
        (iType == 0 ? pHeader->m_strFirstText : pHeader->m_strSecondText) = CString(strText.GetString());
        return true;
    }
    for (const Measure_t& measure : MEASURES)
        if (measure.iType == iType)
        {
            double lfValue = 0;
            if (!ReadForeignValue(pStream, &lfValue, false))
                return false;
            CMeasure& field = pHeader->*measure.pField;
            field = CMeasure(lfValue, field.GetUnit());
            if (pImage && iType == 4)
                pImage->SetZAmplitude(field);
            else if (pImage && measure.pSetter)
                (pImage->*measure.pSetter)(field);
            return true;
        }
    if (iType == 6)
        return ReadShort(pStream, &pHeader->m_sFeedbackMode);
    if (iType == 12 || iType == 25)
        return ReadForeignValue(
            pStream, iType == 12 ? &pHeader->m_lfValue12 : &pHeader->m_lfAmplitudeReduction, false);
    return Skip(pStream, iLength);
}

int CSisReader::CountSisImages(CCommonStreamInterface* pStream)
{
    if (!pStream || !SkipText(pStream))
    {
        if (pStream)
            pStream->SeekToBegin();
        return -1;
    }
    SisHeader_t header;
    std::int16_t nParameters = 0;
    std::int16_t nBlocks = 0;
    int nImages = 0;
    if (Skip(pStream, 10) && ReadShort(pStream, &nParameters) && ReadShort(pStream, &nBlocks) &&
        nParameters >= 0 && nBlocks >= 0 && ReadParameters(pStream, nParameters, &header, nullptr))
        for (int b = 0; b < nBlocks; ++b)
        {
            std::int16_t nBlockImages = 0;
            if (!Skip(pStream, 12) || !ReadShort(pStream, &nBlockImages) || !Skip(pStream, 8) ||
                nBlockImages < 0)
                break;
            int k = 0;
            for (std::int16_t w = 0, h = 0; k < nBlockImages && ReadImageSize(pStream, &w, &h) &&
                                            Skip(pStream, 2 * static_cast<LONGLONG>(w) * h);
                 ++k)
                ++nImages;
            if (k < nBlockImages)
                break;
        }
    pStream->SeekToBegin();
    return nImages;
}

CImageSTM* CSisReader::BuildSisTemplate(CCommonStreamInterface* pStream, int nParameters)
{
    m_header = SisHeader_t();
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pStream || !pImage || nParameters < 0 ||
        !ReadParameters(pStream, nParameters, &m_header, pImage.get()))
        return nullptr;
    pImage->SetComments(m_header.m_strFirstText + "\n" + m_header.m_strSecondText);
    if (m_header.m_sFeedbackMode == 1)
        pImage->SetSetPoint(m_header.m_mForceSetPoint);
    else if (m_header.m_sFeedbackMode == 2)
        pImage->SetSetPoint(
            CMeasure(m_header.m_mAmplitude.GetValue(m_header.m_mAmplitude.GetUnit().GetString()) *
                         (100.0 - m_header.m_lfAmplitudeReduction) / 100.0,
                     m_header.m_mAmplitude.GetUnit()));
    return pImage.release();
}

int CSisReader::ReadSisBlockHeader(CCommonStreamInterface* pStream)
{
    std::int16_t code = 0;
    std::int16_t direction = 0;
    std::int16_t nImages = 0;
    if (!pStream || BytesLeft(pStream) < BLOCK_HEADER || !Skip(pStream, 6) || !ReadShort(pStream, &code) ||
        !Skip(pStream, 2) || !ReadShort(pStream, &direction) || !ReadShort(pStream, &nImages) ||
        !Skip(pStream, 8) || nImages < 0)
    {
        LogMessage("[CSisReader::ReadSisBlockHeader] A channel block does not lie within the file");
        return 0;
    }
    m_strChannel = GetSisChannelName(code);
    m_bForward = direction == 1;
    return nImages;
}

bool CSisReader::ReadSisImage(CCommonStreamInterface* pStream, CImageSTM* pImage)
{
    std::int16_t columns = 0;
    std::int16_t rows = 0;
    if (!pStream || !pImage || BytesLeft(pStream) < IMAGE_HEADER ||
        !ReadImageSize(pStream, &columns, &rows) || rows == 0 || columns == 0)
    {
        LogMessage("[CSisReader::ReadSisImage] An image does not lie within the file");
        return false;
    }
    pImage->SetAcquisitionChannel(m_strChannel);
    pImage->GetHeader()->SetString(CZoltImage::SECTION_GENERAL_INFO, "X scanning direction",
                                   m_bForward ? "Forward" : "Backward");
    pImage->SetSize(rows, columns);
    std::vector<std::int16_t> row(static_cast<std::size_t>(columns));
    const double lfFactor =
        m_header.m_mZRange.GetValue(m_header.m_mZRange.GetUnit().GetString()) / SAMPLE_RANGE;
    for (int i = 0; i < rows; ++i)
    {
        if (!pStream->ReadExactly(row.data(), row.size() * sizeof(std::int16_t)))
            return false;
        double* pRow = pImage->m_mxData[rows - 1 - i];
        for (int c = 0; c < columns; ++c)
            pRow[columns - 1 - c] = lfFactor * row[static_cast<std::size_t>(c)];
    }
    pImage->UpdateZAmplitude();
    return true;
}
