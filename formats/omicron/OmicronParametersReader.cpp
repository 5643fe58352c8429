#include "formats/omicron/OmicronParametersReader.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "formats/ForeignReading.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr double RAW_RANGE = 65535.0;
constexpr int HEADER_PROBE = 512;

// An Omicron parameter file by its text: the controller's name, or the names SPIP writes.
bool IsOmicronParameterText(CCommonStreamInterface* pStream)
{
    char text[HEADER_PROBE + 1] = {};
    const auto nWanted = static_cast<unsigned>(std::min<LONGLONG>(BytesLeft(pStream), HEADER_PROBE));
    pStream->SeekToBegin();
    const unsigned nRead = nWanted == 0 ? 0 : pStream->Read(text, nWanted);
    pStream->SeekToBegin();
    const CString strText(text, static_cast<int>(nRead));
    return strText.Find("Omicron SPM Control") >= 0 ||
           (strText.Find("SPIP") >= 0 && strText.Find("Parameter file for SPM data") >= 0);
}

bool IsMparSignature(CCommonStreamInterface* pStream)
{
    char signature[4] = {};
    pStream->SeekToBegin();
    const bool bRead = BytesLeft(pStream) >= 4 && pStream->Read(signature, 4) == 4;
    pStream->SeekToBegin();
    return bRead && (CString(signature, 4) == "MPAR" || CString(signature, 4) == "MPPC");
}
} // namespace

std::unique_ptr<COmicronParametersParser> COmicronParametersReader::Make()
{
    return std::make_unique<COmicronParametersReader>();
}

int COmicronParametersReader::CountOmicronParameterItems(CCommonStreamInterface* pStream)
{
    if (!pStream || !pStream->IsOpen())
        return -1;
    m_strFileName = OmicronParameterFileName(pStream);
    if (IsMparSignature(pStream))
        return CountMparItems(pStream);
    if (!IsOmicronParameterText(pStream) || !ReadOmicronParameters(pStream, &m_parameters))
        return 0;
    return m_parameters.CountChannels();
}

CImageSTM* COmicronParametersReader::ReadChannelImage(int iChannel) const
{
    const OmicronParameters_t& p = m_parameters;
    const CString& strName = p.m_arrFileNames[static_cast<std::size_t>(iChannel)];
    const CString strPath = FindOmicronDataFile(m_strFileName, strName);
    CZoltStream data;
    if (strPath.IsEmpty() || !data.Open(strPath))
    {
        LogMessage("[COmicronParametersReader] No data file %s beside %s", strName.GetString(),
                   m_strFileName.GetString());
        return nullptr;
    }
    // A short file is filled, within what its length can stand for.
    if (p.m_iRows <= 0 || p.m_iColumns <= 0 ||
        !FitsFillAllocation(p.m_iRows, p.m_iColumns, 1, 2, data.GetLength()))
    {
        LogMessage("[COmicronParametersReader] An image of %d x %d does not fit the %lld bytes of %s",
                   p.m_iColumns, p.m_iRows, static_cast<long long>(data.GetLength()), strName.GetString());
        return nullptr;
    }
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(p.m_iRows, p.m_iColumns);
    if (pImage->GetRows() != p.m_iRows || pImage->GetColumns() != p.m_iColumns)
        return nullptr;
    pImage->ZeroData();
    std::vector<std::int16_t> row(static_cast<std::size_t>(p.m_iColumns));
    for (int r = 0; r < p.m_iRows; ++r)
    {
        const auto nBytes = static_cast<std::size_t>(std::min<LONGLONG>(BytesLeft(&data), row.size() * 2));
        std::fill(row.begin(), row.end(), 0);
        if (nBytes == 0 || !data.ReadExactly(row.data(), nBytes))
            break;
        // Big-endian, the first value of a row in its last column.
        for (std::size_t c = 0; c < nBytes / 2; ++c)
        {
            const auto raw = static_cast<std::uint16_t>(row[c]);
            const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw << 8 | raw >> 8));
            pImage->m_mxData[r][p.m_iColumns - 1 - static_cast<int>(c)] = value;
        }
    }
    pImage->UpdateLimits();
    return pImage.release();
}

CImageSTM* COmicronParametersReader::BuildOmicronItem(int iItem, int* pStatus)
{
    const OmicronParameters_t& p = m_parameters;
    if (pStatus)
        *pStatus = KIND_NONE;
    const int nChannels = p.CountChannels();
    int iChannel = iItem;
    if (iItem == TOPOGRAPHY_ITEM)
    {
        iChannel = 0;
        for (int i = 0; i < nChannels; ++i)
        {
            const CString& strLine = p.m_arrChannelLines[static_cast<std::size_t>(i)];
            if (strLine.Find("Topographic Channel") >= 0 && strLine.Find(": Z") >= 0)
            {
                iChannel = i;
                break;
            }
        }
    }
    if (iChannel < 0 || iChannel >= nChannels)
        return nullptr;
    const CString& strLine = p.m_arrChannelLines[static_cast<std::size_t>(iChannel)];
    const CString& strFile = p.m_arrFileNames[static_cast<std::size_t>(iChannel)];
    int iKind = KIND_IMAGE;
    if (strLine.Find("Spectroscopy Channel") == 0)
    {
        const bool bMap = strFile.Find(".sf") >= 0 || strFile.Find(".sb") >= 0;
        iKind = bMap ? STATUS_SPECTROSCOPY_GRID : STATUS_POINT_SPECTROSCOPY;
        // A map stands over the topography of channel 0; point spectroscopy is no image.
        if (pStatus)
            *pStatus = iKind;
        if (!bMap)
            return nullptr;
        iChannel = 0;
    }
    if (pStatus)
        *pStatus = iKind;
    std::unique_ptr<CImageSTM> pImage(ReadChannelImage(iChannel));
    if (!pImage)
        return nullptr;
    const CString strName = GetTextBetween(p.m_arrChannelLines[static_cast<std::size_t>(iChannel)], ":", ";");
    const CMeasure range = static_cast<std::size_t>(iChannel) < p.m_arrRanges.size()
                               ? p.m_arrRanges[static_cast<std::size_t>(iChannel)]
                               : CMeasure(0.0, "a.u.");
    p.WriteMeasurementParameters(pImage.get());
    pImage->SetHeadType("STM");
    pImage->SetAcquisitionChannel(strName);
    pImage->SetXAmplitude(p.m_mXSize);
    pImage->SetYAmplitude(p.m_mYSize);
    const double lfRawRange = pImage->GetMaximum() - pImage->GetMinimum();
    pImage->SetZAmplitude(
        CMeasure(range.GetValue(range.GetUnit().GetString()) * lfRawRange / RAW_RANGE, range.GetUnit()));
    // The calibration of a height stands on the raw counts.
    if (strName == "Z")
    {
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
        SetZCalibrationFromAmplitude(pImage.get());
    }
    else if (strName == "I" || strName == "V")
    {
        pImage->SetAcquisitionChannel(strName == "I" ? "Channel 1" : "Channel 4");
        pImage->SetAcquisitionPrimaryChannel(strName == "I" ? "Channel 1" : "Channel 4");
        pImage->SetSignalGain(100.0);
        pImage->SetPreampGain(CMeasure(1.0, "mV/nA"));
        pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
    }
    pImage->UpdateDACRange();
    pImage->SetXOffset(p.m_mXOffset);
    pImage->SetYOffset(p.m_mYOffset);
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetZGain(1.0);
    if (p.m_bFeedbackSet)
        pImage->SetSetPoint(p.m_mFeedbackSet);
    if (p.m_bGapVoltage)
        pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, "Topography Bias", p.m_mGapVoltage);
    if (p.m_bScanSpeed)
        pImage->SetScanSpeed(p.m_mScanSpeed);
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Omicron files");
    pImage->SetTitle(p.m_arrFileNames[static_cast<std::size_t>(iChannel)]);
    return pImage.release();
}
