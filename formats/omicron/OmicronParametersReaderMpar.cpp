#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "formats/ForeignReading.h"
#include "formats/omicron/OmicronParametersReader.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr std::size_t HEADER_SIZE = 382;
constexpr int IMAGE_SLOTS = 3;
constexpr int SPECTROSCOPY_SLOT = 3;

class CHeaderBytes
{
public:
    CHeaderBytes(const std::uint8_t* pBytes, bool bBigEndian) : m_pBytes(pBytes), m_bBigEndian(bBigEndian) {}

    std::uint32_t Word(std::size_t at) const
    {
        const std::uint8_t* p = m_pBytes + at;
        return m_bBigEndian
                   ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]
                   : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    float Float(std::size_t at) const
    {
        const std::uint32_t word = Word(at);
        float value = 0;
        std::memcpy(&value, &word, sizeof(value));
        return value;
    }
    std::int32_t Integer(std::size_t at) const { return static_cast<std::int32_t>(Word(at)); }
    // The text of the field up to its first zero byte.
    CString Text(std::size_t at, std::size_t size) const
    {
        const auto* p = reinterpret_cast<const char*>(m_pBytes + at);
        return CString(p, static_cast<int>(strnlen(p, size)));
    }

private:
    const std::uint8_t* m_pBytes;
    bool m_bBigEndian;
};

struct ChannelCode_t
{
    const char* pszChannel;
    const char* pszPrimaryChannel;
    const char* pszUnit;
};

ChannelCode_t ChannelOfCode(int iCode)
{
    static const ChannelCode_t CODES[] = {
        {"Topography", "Topography", "\xC5"},
        {"Channel 1", "Channel 1", "nA"},
        {"I-I0", nullptr, "nA"},
        {"ext1", nullptr, "V"},
        {"ext2", nullptr, "V"},
        {"U0", nullptr, "V"},
        {"I0", nullptr, "nA"},
    };
    if (iCode >= 1 && iCode <= static_cast<int>(std::size(CODES)))
        return CODES[iCode - 1];
    return {nullptr, nullptr, ""};
}

CString SpectroscopyUnitOfCode(int iCode)
{
    if (iCode == 1 || iCode == 2)
        return "nA";
    return iCode >= 3 && iCode <= 5 ? "V" : "";
}

// "day.month.year  hour:minute"; a year below 100 counts from 1900.
bool ReadMparDate(const CString& strDate, CDateTime* pTime)
{
    int nDay = 0;
    int nMonth = 0;
    int nYear = 0;
    int nHour = 0;
    int nMinute = 0;
    if (std::sscanf(strDate.GetString(), "%d.%d.%d  %d:%d", &nDay, &nMonth, &nYear, &nHour, &nMinute) != 5)
        return false;
    if (nYear >= 0 && nYear < 100)
        nYear += 1900;
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(std::clamp(nYear, 0, 65535));
    time.wMonth = static_cast<WORD>(std::clamp(nMonth, 0, 65535));
    time.wDay = static_cast<WORD>(std::clamp(nDay, 0, 65535));
    time.wHour = static_cast<WORD>(std::clamp(nHour, 0, 65535));
    time.wMinute = static_cast<WORD>(std::clamp(nMinute, 0, 65535));
    *pTime = CDateTime(time);
    return true;
}

// The unsigned 16-bit values of the byte order; false when the stream ends before the first.
bool ReadWords(CCommonStreamInterface* pData, std::vector<std::uint16_t>* pWords, bool bBigEndian,
               std::size_t* pRead)
{
    const auto nBytes = static_cast<std::size_t>(
        std::min<LONGLONG>(BytesLeft(pData), static_cast<LONGLONG>(pWords->size() * 2)));
    std::fill(pWords->begin(), pWords->end(), 0);
    *pRead = 0;
    if (nBytes < 2 || !pData->ReadExactly(pWords->data(), nBytes))
        return false;
    *pRead = nBytes / 2;
    if (bBigEndian)
        for (std::size_t i = 0; i < *pRead; ++i)
            (*pWords)[i] = static_cast<std::uint16_t>((*pWords)[i] << 8 | (*pWords)[i] >> 8);
    return true;
}
} // namespace

int MparHeader_t::CountChannels() const
{
    return static_cast<int>(std::count_if(std::begin(m_arrCodes), std::end(m_arrCodes),
                                          [](std::uint8_t code) { return code != 0; }));
}

bool ReadMparHeader(CCommonStreamInterface* pStream, MparHeader_t* pHeader)
{
    if (!pStream || !pStream->IsOpen())
        return false;
    std::uint8_t bytes[HEADER_SIZE] = {};
    pStream->SeekToBegin();
    const bool bRead =
        BytesLeft(pStream) >= static_cast<LONGLONG>(HEADER_SIZE) && pStream->ReadExactly(bytes, HEADER_SIZE);
    pStream->SeekToBegin();
    const CString strSignature(reinterpret_cast<const char*>(bytes), 4);
    if (!bRead || (strSignature != "MPAR" && strSignature != "MPPC"))
        return false;
    MparHeader_t header;
    header.m_bBigEndian = strSignature == "MPAR";
    const CHeaderBytes at(bytes, header.m_bBigEndian);
    header.m_fXOffset = at.Float(4);
    header.m_fYOffset = at.Float(8);
    header.m_fXAmplitude = at.Float(12);
    header.m_fYAmplitude = at.Float(16);
    header.m_iColumns = at.Integer(28);
    header.m_iRows = at.Integer(32);
    header.m_fZScale = at.Float(48);
    std::copy(bytes + 65, bytes + 69, header.m_arrCodes);
    header.m_fGapVoltage = at.Float(112);
    header.m_fSetPoint = at.Float(132);
    header.m_fSpectroscopyStart = at.Float(152);
    header.m_fSpectroscopyEnd = at.Float(156);
    header.m_fSpectroscopyStep = at.Float(160);
    header.m_nPointsPerCurve = at.Integer(164);
    header.m_strDate = at.Text(312, 20);
    header.m_strComment = at.Text(332, 50);
    *pHeader = header;
    return true;
}

CString MparDataFileName(const CString& strParameterFileName, int iSlot)
{
    static const char* const PREFIXES[] = {"ta", "tb", "tc", "ts"};
    CString strName = GetFileNameWithExtension(strParameterFileName);
    strName.MakeLower();
    const int iP = strName.ReverseFind('p');
    if (iP < 0 || iSlot < 0 || iSlot > SPECTROSCOPY_SLOT)
        return CString();
    return CString(PREFIXES[iSlot]) + strName.Mid(iSlot == SPECTROSCOPY_SLOT ? iP + 1 : iP);
}

int COmicronParametersReader::CountMparItems(CCommonStreamInterface* pStream)
{
    if (!ReadMparHeader(pStream, &m_mpar))
    {
        LogMessage("[COmicronParametersReader] The MPAR header of %s is cut short",
                   m_strFileName.GetString());
        return 0;
    }
    return m_mpar.CountChannels();
}

CImageSTM* COmicronParametersReader::ReadMparSlotImage(int iSlot) const
{
    const MparHeader_t& h = m_mpar;
    const CString strName = MparDataFileName(m_strFileName, iSlot);
    CZoltStream data;
    if (strName.IsEmpty() || !data.Open(AppendPathName(GetFolderOfPath(m_strFileName), strName)))
    {
        LogMessage("[COmicronParametersReader] No data file %s beside %s", strName.GetString(),
                   m_strFileName.GetString());
        return nullptr;
    }
    if (h.m_iRows <= 0 || h.m_iColumns <= 0 ||
        !FitsFillAllocation(h.m_iRows, h.m_iColumns, 1, 2, data.GetLength()))
    {
        LogMessage("[COmicronParametersReader] An image of %d x %d does not fit the %lld bytes of %s",
                   h.m_iColumns, h.m_iRows, static_cast<long long>(data.GetLength()), strName.GetString());
        return nullptr;
    }
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(h.m_iRows, h.m_iColumns);
    if (pImage->GetRows() != h.m_iRows || pImage->GetColumns() != h.m_iColumns)
        return nullptr;
    pImage->ZeroData();
    std::vector<std::uint16_t> row(static_cast<std::size_t>(h.m_iColumns));
    std::size_t nRead = 0;
    // Every row starts at its last column.
    for (int r = 0; r < h.m_iRows && ReadWords(&data, &row, h.m_bBigEndian, &nRead); ++r)
        for (std::size_t c = 0; c < nRead; ++c)
            pImage->m_mxData[r][h.m_iColumns - 1 - static_cast<int>(c)] = row[c];
    pImage->UpdateLimits();
    return pImage.release();
}

CImageSTM* COmicronParametersReader::BuildMparItem(int iItem, bool, int* pStatus)
{
    const MparHeader_t& h = m_mpar;
    if (pStatus)
        *pStatus = KIND_NONE;
    const int nChannels = h.CountChannels();
    if (iItem < 0 || iItem >= nChannels)
        return nullptr;
    const bool bMap = h.m_arrCodes[SPECTROSCOPY_SLOT] != 0 && iItem == nChannels - 1;
    if (pStatus)
        *pStatus = bMap ? STATUS_SPECTROSCOPY_GRID : KIND_IMAGE;
    // A map stands over the image of the channel before it.
    int iImage = bMap && iItem > 0 ? iItem - 1 : iItem;
    int iSlot = 0;
    for (; iSlot < IMAGE_SLOTS; ++iSlot)
        if (h.m_arrCodes[iSlot] != 0 && iImage-- == 0)
            break;
    m_pMparTopography.reset();
    if (iSlot == IMAGE_SLOTS)
    {
        LogMessage("[COmicronParametersReader] No image channel for item %d of %s", iItem,
                   m_strFileName.GetString());
        return nullptr;
    }
    std::unique_ptr<CImageSTM> pImage(ReadMparSlotImage(iSlot));
    if (!pImage)
        return nullptr;
    pImage->SetTitle(GetFileNameWithExtension(m_strFileName));
    pImage->SetXOffset(CMeasure(h.m_fXOffset, "\xC5"));
    pImage->SetYOffset(CMeasure(h.m_fYOffset, "\xC5"));
    pImage->SetXAmplitude(CMeasure(h.m_fXAmplitude, "\xC5"));
    pImage->SetYAmplitude(CMeasure(h.m_fYAmplitude, "\xC5"));
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, "Topography Bias",
                                    CMeasure(h.m_fGapVoltage, "V"));
    pImage->SetSetPoint(CMeasure(h.m_fSetPoint, "nA"));
    CDateTime time;
    if (ReadMparDate(h.m_strDate, &time))
        pImage->SetAcquisitionTime(time);
    const ChannelCode_t channel = ChannelOfCode(h.m_arrCodes[iSlot]);
    if (channel.pszChannel)
        pImage->SetAcquisitionChannel(channel.pszChannel);
    if (channel.pszPrimaryChannel)
        pImage->SetAcquisitionPrimaryChannel(channel.pszPrimaryChannel);
    pImage->SetZAmplitude(CMeasure(
        (pImage->GetMaximum() - pImage->GetMinimum()) * static_cast<double>(h.m_fZScale), channel.pszUnit));
    pImage->SetHeadType("STM");
    // The calibration of a height stands on the raw counts, before they are scaled.
    if (pImage->IsTopography())
        SetZCalibrationFromAmplitude(pImage.get());
    else
    {
        pImage->SetSignalGain(100.0);
        pImage->SetPreampGain(CMeasure(1.0, "mV/nA"));
        pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
    }
    pImage->UpdateDACRange();
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetZGain(1.0);
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments(h.m_strComment + "\nConverted from Omicron files");
    if (bMap)
        m_pMparTopography = std::make_unique<CImageSTM>(*pImage);
    return pImage.release();
}

CGraph* COmicronParametersReader::ConvertMparGrid(int iItem, int iVariant)
{
    const MparHeader_t& h = m_mpar;
    const std::unique_ptr<CImageSTM> pBuilt(std::move(m_pMparTopography));
    if (!pBuilt || (iVariant != 2 && iVariant != 3))
        return nullptr;
    const bool bBigEndian = iVariant == 2;
    const int iRows = pBuilt->GetRows();
    const int iColumns = pBuilt->GetColumns();
    const int nPoints = h.m_nPointsPerCurve;
    const CString strName = MparDataFileName(m_strFileName, SPECTROSCOPY_SLOT);
    CZoltStream data;
    if (strName.IsEmpty() || !data.Open(AppendPathName(GetFolderOfPath(m_strFileName), strName)))
    {
        LogMessage("[COmicronParametersReader] No map file %s beside %s", strName.GetString(),
                   m_strFileName.GetString());
        return nullptr;
    }
    if (nPoints <= 0 || nPoints > CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP ||
        !FitsFillAllocation(nPoints, iRows, iColumns, 2, data.GetLength()))
    {
        LogMessage("[COmicronParametersReader] A map of %d x %d x %d does not fit the %lld bytes of %s",
                   iColumns, iRows, nPoints, static_cast<long long>(data.GetLength()), strName.GetString());
        return nullptr;
    }
    auto pDataSet = std::unique_ptr<CImageSpectroscopyImaging>(new (std::nothrow) CImageSpectroscopyImaging);
    std::unique_ptr<CImageSTM> pFlat(pBuilt->PlaneFlatten(nullptr, nullptr, nullptr));
    if (!pDataSet || !pFlat || !pDataSet->SetNumberOfPointsPerRamp(nPoints))
        return nullptr;
    pFlat->UpdateLimits();
    pDataSet->SetSize(iRows, iColumns);
    pDataSet->SetTopographyImage(pFlat.get());
    pDataSet->SetZAmplitude(pFlat->GetZAmplitude());
    pDataSet->ResizeDataMatrices();
    pDataSet->AllocateBitmaps();
    if (pDataSet->GetNumberOfRows() != iRows || pDataSet->GetNumberOfColumns() != iColumns)
        return nullptr;

    const int iCode = h.m_arrCodes[SPECTROSCOPY_SLOT];
    const CString strUnit = SpectroscopyUnitOfCode(iCode);
    for (int k = 0; k < nPoints; ++k)
        pDataSet->SetRampValue(
            k, CMeasure(h.m_fSpectroscopyStart + k * static_cast<double>(h.m_fSpectroscopyStep), strUnit));
    std::vector<double> largest(static_cast<std::size_t>(nPoints), 0.0);
    std::vector<double> smallest(static_cast<std::size_t>(nPoints), 0.0);
    std::vector<bool> seen(static_cast<std::size_t>(nPoints), false);
    std::vector<std::uint16_t> curve(static_cast<std::size_t>(nPoints));
    std::size_t nRead = 0;
    bool bMore = true;
    // Every row runs from its last column to its first; a file cut short leaves the rest 0.
    for (int r = 0; r < iRows && bMore; ++r)
        for (int c = iColumns - 1; c >= 0 && bMore; --c)
        {
            bMore = ReadWords(&data, &curve, bBigEndian, &nRead);
            for (std::size_t k = 0; k < nRead; ++k)
            {
                const double lfValue = curve[k];
                pDataSet->SetDataValue(c, r, static_cast<int>(k), lfValue, true);
                largest[k] = seen[k] ? std::max(largest[k], lfValue) : lfValue;
                smallest[k] = seen[k] ? std::min(smallest[k], lfValue) : lfValue;
                seen[k] = true;
            }
        }
    double lfLargest = 0;
    double lfSmallest = 0;
    for (int k = 0; k < nPoints; ++k)
    {
        pDataSet->SetImageMaxMin(k, largest[static_cast<std::size_t>(k)],
                                 smallest[static_cast<std::size_t>(k)]);
        lfLargest = k == 0 ? largest[0] : std::max(lfLargest, largest[static_cast<std::size_t>(k)]);
        lfSmallest = k == 0 ? smallest[0] : std::min(lfSmallest, smallest[static_cast<std::size_t>(k)]);
    }
    pDataSet->SetScanningMode(CImageSpectroscopyImaging::SCANNING_MODE_CITS);
    pDataSet->SetCitsOrCitm(true);
    pDataSet->SetSpectroscopyAmplitude(CMeasure(lfLargest - lfSmallest, ""));
    pDataSet->GetHeader()->SetMeasure(
        CZoltImage::SECTION_GENERAL_INFO, "Current Amplitude",
        CMeasure(static_cast<double>(h.m_fSpectroscopyEnd) - h.m_fSpectroscopyStart, strUnit));
    pDataSet->SetXAmplitude(pBuilt->GetXAmplitude());
    pDataSet->SetYAmplitude(pBuilt->GetYAmplitude());
    pDataSet->SetXOffset(pBuilt->GetXOffset());
    pDataSet->SetYOffset(pBuilt->GetYOffset());
    pDataSet->GetHeader()->SetMeasure(
        CZoltImage::SECTION_CONTROL, "Topography Bias",
        pBuilt->GetHeader()->GetMeasure(CZoltImage::SECTION_CONTROL, "Topography Bias"));
    pDataSet->SetSetPoint(pBuilt->GetSetPoint());
    pDataSet->SetXCalibration(CMeasure(100.0, "nm/V"));
    pDataSet->SetZCalibration(pBuilt->GetZCalibration());
    pDataSet->SetZGain(1.0);
    pDataSet->SetSignalGain(100.0);
    pDataSet->SetPreampGain(CMeasure(1.0, "mV/nA"));
    pDataSet->ResetShownImages();
    pDataSet->SetVersion("1.0 (April 2000)");
    pDataSet->SetComments(pBuilt->GetComments() + "\nConverted from Omicron files");
    CString strTitle;
    strTitle.Format("%s Image %d", GetFileNameWithExtension(m_strFileName).GetString(), iItem + 1);
    pDataSet->SetTitle(strTitle);
    if (CImageSTM* pOwn = pDataSet->GetTopography())
    {
        pOwn->SetPalette(pDataSet->GetPalette());
        pDataSet->SetSecondImage(pOwn);
    }
    return pDataSet.release();
}
