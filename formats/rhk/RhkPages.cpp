#include "formats/rhk/RhkPages.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/GraphReaderContext.h"
#include "files/RhkSm3Parser.h"
#include "formats/ForeignReading.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"

namespace
{
constexpr int VALUE_BYTES = 4;

struct RhkChannel_t
{
    int iPageType;
    const char* pszChannel;
    const char* pszPrimaryChannel;
};

constexpr RhkChannel_t CHANNELS[] = {
    {1, "Topography", "Topography"}, {2, "Current", "Channel 1"}, {3, "Aux", "Channel 4"},
    {4, "Force", "Channel 1"},       {5, "Signal", "Channel 3"},
};

const RhkChannel_t& ChannelOf(int iPageType)
{
    static constexpr RhkChannel_t UNKNOWN = {0, "Unknown", "Unknown"};
    for (const RhkChannel_t& channel : CHANNELS)
        if (channel.iPageType == iPageType)
            return channel;
    return UNKNOWN;
}

// Rows x columns values of 4 bytes fit the page's data; counts below 0 never do.
bool FitsPage(const RhkPageParameters_t& parameters, const char* pszReader)
{
    if (parameters.m_iRows > 0 && parameters.m_iColumns > 0 &&
        FitsInBytes(parameters.m_iRows, parameters.m_iColumns, 1, VALUE_BYTES, parameters.m_llDataSize))
        return true;
    LogMessage("[%s] %d x %d values do not fit the page's %lld data bytes", pszReader, parameters.m_iRows,
               parameters.m_iColumns, static_cast<long long>(parameters.m_llDataSize));
    return false;
}

// One row of little-endian 32-bit values, as floats or as signed integers.
bool ReadRow(CCommonStreamInterface* pStream, bool bFloats, std::vector<std::uint32_t>* pRow, double* pValues)
{
    if (!pStream->ReadExactly(pRow->data(), pRow->size() * VALUE_BYTES))
        return false;
    for (std::size_t c = 0; c < pRow->size(); ++c)
    {
        const std::uint32_t raw = (*pRow)[c];
        if (bFloats)
        {
            float value = 0;
            std::memcpy(&value, &raw, sizeof(value));
            pValues[c] = value;
        }
        else
            pValues[c] = static_cast<std::int32_t>(raw);
    }
    return true;
}
} // namespace

void InitRhkPageParameters(RhkPageParameters_t* pParameters)
{
    if (pParameters)
        *pParameters = RhkPageParameters_t();
}

RhkPageParameters_t RhkPageParametersOf(const CRhkPageRecord& record)
{
    RhkPageParameters_t parameters;
    parameters.m_iColumns = record.nFirstSize;
    parameters.m_iRows = record.nSecondSize;
    parameters.m_iScanDirection = record.nValue;
    parameters.m_lfXScale = record.alfValues[0];
    parameters.m_lfYScale = record.alfValues[1];
    parameters.m_lfZScale = record.alfValues[2];
    parameters.m_lfXOffset = record.alfValues[3];
    parameters.m_lfYOffset = record.alfValues[4];
    parameters.m_lfZOffset = record.alfValues[5];
    parameters.m_fPeriod = record.afValues[0];
    parameters.m_fBias = record.afValues[1];
    parameters.m_fAngle = record.afValues[2];
    parameters.m_strXUnit = record.labels[0];
    parameters.m_strYUnit = record.labels[1];
    parameters.m_strZUnit = record.labels[2];
    parameters.m_llDataSize = record.llDataSize;
    return parameters;
}

CImageSTM* ReadRhk4ImagePage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                             int iPageType, bool bFloats, LONGLONG llData)
{
    if (!pStream || !FitsPage(parameters, "ReadRhk4ImagePage") || pStream->Seek(llData, 0) != llData)
        return nullptr;
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    const int iRows = parameters.m_iRows;
    const int iColumns = parameters.m_iColumns;
    pImage->SetSize(iRows, iColumns);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(iColumns));
    for (int r = 0; r < iRows; ++r)
        if (!ReadRow(pStream, bFloats, &row, pImage->m_mxData[iRows - 1 - r]))
        {
            LogMessage("[ReadRhk4ImagePage] The page's data end in row %d", r);
            return nullptr;
        }
    pImage->UpdateZAmplitude();
    const RhkChannel_t& channel = ChannelOf(iPageType);
    pImage->SetAcquisitionChannel(channel.pszChannel);
    pImage->SetAcquisitionPrimaryChannel(channel.pszPrimaryChannel);
    pImage->SetXScanDirection(parameters.m_iScanDirection == 1 ? -1 : 1);
    // No time per point, no frequency.
    if (parameters.m_fPeriod != 0)
        pImage->SetXFrequency(CMeasure(1.0 / (2.0 * parameters.m_fPeriod * iColumns), "Hz"));
    // In the prefix that suits each value, so that a file in metres shows nanometres.
    pImage->SetXAmplitude(
        CMeasure(std::fabs(iColumns * parameters.m_lfXScale), parameters.m_strXUnit).GetNormalized());
    pImage->SetXOffset(CMeasure(parameters.m_lfXOffset, parameters.m_strXUnit).GetNormalized());
    pImage->SetYAmplitude(
        CMeasure(std::fabs(iRows * parameters.m_lfYScale), parameters.m_strYUnit).GetNormalized());
    pImage->SetYOffset(CMeasure(parameters.m_lfYOffset, parameters.m_strYUnit).GetNormalized());
    // A negative scale turns the heights over, not the range.
    pImage->SetZAmplitude(
        CMeasure(std::fabs((pImage->GetMaximum() - pImage->GetMinimum()) * parameters.m_lfZScale),
                 parameters.m_strZUnit)
            .GetNormalized());
    pImage->SetZOffset(CMeasure(parameters.m_lfZOffset, parameters.m_strZUnit).GetNormalized());
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, "Topography Bias",
                                    CMeasure(parameters.m_fBias, "V"));
    pImage->SetAngle(std::trunc(parameters.m_fAngle));
    CompleteRhkHeader(pImage.get(), "Converted from RHK files\n");
    return pImage.release();
}

CCurve* ReadRhk4SpectrumPage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                             LONGLONG llData, bool bFloats, int iPage, const CGraphReaderContext* pContext)
{
    if (!pStream || !pContext || !FitsPage(parameters, "ReadRhk4SpectrumPage") ||
        pStream->Seek(llData, 0) != llData)
        return nullptr;
    auto pCurve =
        std::unique_ptr<CCurve>(new (std::nothrow) CCurve(parameters.m_strXUnit, parameters.m_strZUnit, 0));
    const int iLines = parameters.m_iRows;
    const int iPoints = parameters.m_iColumns;
    if (!pCurve || !pCurve->SetSize(iLines, iPoints, true))
        return nullptr;
    // The points span the whole extent; a single point stands at the offset.
    const double lfStep = iPoints > 1 ? iPoints * parameters.m_lfXScale / (iPoints - 1) : 0.0;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(iPoints));
    std::vector<double> values(static_cast<std::size_t>(iPoints));
    for (int s = 0; s < iLines; ++s)
    {
        if (!ReadRow(pStream, bFloats, &row, values.data()))
        {
            LogMessage("[ReadRhk4SpectrumPage] The page's data end in spectrum %d", s);
            return nullptr;
        }
        for (int i = 0; i < iPoints; ++i)
            pCurve->SetPoint(s, i, i * lfStep + parameters.m_lfXOffset,
                             values[static_cast<std::size_t>(i)] * parameters.m_lfZScale +
                                 parameters.m_lfZOffset);
    }
    pCurve->UpdateLimits(false);
    pCurve->SetComments("Converted from RHK files");
    CString strTitle;
    strTitle.Format("%s Curve %d", pContext->m_strFileName.GetString(), iPage);
    pCurve->SetTitle(strTitle);
    return pCurve.release();
}

void CompleteRhkHeader(CImageSTM* pImage, const CString& strComments, bool bDacRange)
{
    if (!pImage)
        return;
    SetZCalibrationFromAmplitude(pImage);
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetZGain(1.0);
    if (bDacRange)
        pImage->UpdateDACRange();
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments(strComments);
    pImage->SetHeadType("AFM");
}
