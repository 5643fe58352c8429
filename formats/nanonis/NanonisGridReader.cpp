#include "formats/nanonis/NanonisGridReader.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "formats/ForeignReading.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/Units.h"

namespace
{
constexpr int VALUE_BYTES = 4;

int CountSemicolons(const CString& strText)
{
    return CountChar(strText, ';');
}

CArray<double> NumbersOf(const CString& strLine)
{
    CArray<double> numbers;
    ExtractNumbers(strLine, false, &numbers);
    return numbers;
}

// Name before "(" and unit between "(" and ")" of a title such as "Current (A)".
void SplitTitle(const CString& strTitle, CString* pName, CString* pUnit)
{
    const int iOpen = strTitle.Find('(');
    *pName = iOpen < 0 ? strTitle : strTitle.Left(iOpen);
    pName->Trim();
    *pUnit = GetTextBetween(strTitle, "(", ")");
}

// The big-endian float at a place of a point record.
double ValueAt(const std::vector<std::uint32_t>& record, std::size_t place)
{
    const std::uint32_t raw = record[place];
    const std::uint32_t bits = raw >> 24 | (raw >> 8 & 0xFF00u) | (raw << 8 & 0xFF0000u) | raw << 24;
    return std::bit_cast<float>(bits);
}

// The unit of the normalised measure of the value and the factor into it.
CString DisplayUnit(double lfValue, const CString& strUnit, double* pFactor)
{
    const CString strDisplay = CMeasure(lfValue, strUnit).GetNormalized().GetUnit(true);
    const double lfFactor = ConvertUnitFactor(strUnit, strDisplay);
    *pFactor = lfFactor == -1.0 ? 1.0 : lfFactor;
    return lfFactor == -1.0 ? strUnit : strDisplay;
}
} // namespace

std::unique_ptr<CNanonisGridParser> CNanonisGridReader::Make()
{
    return std::make_unique<CNanonisGridReader>();
}

int CNanonisGridReader::CountNanonisGridItems(CCommonStreamInterface* pStream)
{
    if (!pStream)
        return 0;
    int nChannels = 0;
    CString strLine;
    while (pStream->ReadString(strLine))
    {
        CString strRest;
        if (StartsWith(strLine, ":HEADER_END"))
            break;
        if (StartsWith(strLine, "Channels=", true, &strRest))
        {
            strRest.Trim('"');
            nChannels = 1 + CountSemicolons(strRest);
            break;
        }
    }
    pStream->SeekToBegin();
    return nChannels;
}

bool CNanonisGridReader::ParseNanonisGridExperimentParameters(const CString& strLine, int* pXPlaces,
                                                              CString* pXUnit, CString* pYUnit,
                                                              CString* pZUnit)
{
    const int iX = strLine.Find("X (");
    if (iX < 0)
        return false;
    *pXPlaces = CountSemicolons(strLine.Mid(std::max(iX - 1, 0)));
    const int iXEnd = strLine.Find(')', iX);
    const int iY = iXEnd < 0 ? -1 : strLine.Find("Y (", iXEnd);
    const int iYEnd = iY < 0 ? -1 : strLine.Find(')', iY);
    const int iZ = iYEnd < 0 ? -1 : strLine.Find("Z (", iYEnd);
    const int iZEnd = iZ < 0 ? -1 : strLine.Find(')', iZ);
    if (iZEnd < 0)
        return false;
    *pXUnit = strLine.Mid(iX + 3, iXEnd - iX - 3).Trim();
    *pYUnit = strLine.Mid(iY + 3, iYEnd - iY - 3).Trim();
    *pZUnit = strLine.Mid(iZ + 3, iZEnd - iZ - 3).Trim();
    return true;
}

bool CNanonisGridReader::ParseLine(const CString& strLine, int* pFixedAfter, int* pExperimentCount,
                                   int* pXPlaces)
{
    if (StartsWith(strLine, "Grid dim="))
    {
        const CArray<double> numbers = NumbersOf(strLine);
        if (numbers.GetSize() != 2 || numbers[0] < 0 || numbers[1] < 0 || numbers[0] > INT_MAX ||
            numbers[1] > INT_MAX)
            return false;
        m_header.m_iColumns = static_cast<int>(numbers[0]);
        m_header.m_iRows = static_cast<int>(numbers[1]);
    }
    else if (StartsWith(strLine, "Grid settings="))
    {
        const CArray<double> numbers = NumbersOf(strLine);
        if (numbers.GetSize() < 5)
            return false;
        m_header.m_mCenterX = CMeasure(numbers[0], "m");
        m_header.m_mCenterY = CMeasure(numbers[1], "m");
        m_header.m_iAngle = static_cast<int>(std::clamp(numbers[4], -360.0, 360.0));
    }
    else if (StartsWith(strLine, "Points"))
    {
        const double lfPoints = GetNumberFromString(strLine, 0);
        if (lfPoints < 1 || lfPoints > CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP)
            return false;
        m_header.m_iPoints = static_cast<int>(lfPoints);
    }
    else if (StartsWith(strLine, "# Parameters (4 byte)="))
    {
        const double lfParameters = GetNumberFromString(strLine, 2);
        if (lfParameters < 0 || lfParameters > INT_MAX)
            return false;
        m_header.m_iParameters = static_cast<int>(lfParameters);
    }
    else if (StartsWith(strLine, "Experiment="))
    {
    }
    else if (StartsWith(strLine, "Channels="))
    {
        m_header.m_arrChannels.clear();
        CStringArray channels;
        SplitString(GetTextBetween(strLine, "Channels=\"", "\""), ";", &channels);
        for (int i = 0; i < channels.GetSize(); ++i)
            m_header.m_arrChannels.push_back(channels[i]);
    }
    else if (StartsWith(strLine, "Fixed parameters="))
    {
        const int iStart = strLine.Find("Sweep Start");
        if (iStart < 0)
            return false;
        *pFixedAfter = CountSemicolons(strLine.Mid(std::max(iStart - 1, 0)));
    }
    else if (StartsWith(strLine, "Experiment parameters="))
    {
        *pExperimentCount = CountSemicolons(strLine) + 1;
        if (!ParseNanonisGridExperimentParameters(strLine, pXPlaces, &m_header.m_strXUnit,
                                                  &m_header.m_strYUnit, &m_header.m_strZUnit))
            return false;
    }
    else if (StartsWith(strLine, "Bias>Bias ("))
        m_header.m_mBias = CMeasure(GetNumberFromString(strLine, 0), GetTextBetween(strLine, "(", ")"));
    else if (StartsWith(strLine, "Sweep Signal"))
    {
        m_header.m_strSweepName = GetTextBetween(strLine, "Sweep Signal=\"", "(");
        m_header.m_strSweepUnit = GetTextBetween(strLine, "(", ")");
    }
    return true;
}

bool CNanonisGridReader::ReadNanonisGridHeader(CCommonStreamInterface* pStream)
{
    m_header = NanonisGridHeader_t();
    if (!pStream)
        return false;
    pStream->SeekToBegin();
    int iFixedAfter = 0;
    int iExperimentCount = 0;
    int iXPlaces = 0;
    CString strLine;
    while (pStream->ReadString(strLine) && !StartsWith(strLine, ":HEADER_END"))
        if (!ParseLine(strLine, &iFixedAfter, &iExperimentCount, &iXPlaces))
        {
            LogMessage("[CNanonisGridReader::ReadNanonisGridHeader] A bad header line: %.80s",
                       strLine.GetString());
            return false;
        }
    m_header.m_iXIndex = m_header.m_iParameters - iXPlaces;
    m_header.m_iSweepStartIndex = m_header.m_iParameters - iFixedAfter - iExperimentCount;
    return CheckDataSize(pStream);
}

bool CNanonisGridReader::CheckDataSize(const CCommonStreamInterface* pStream) const
{
    const NanonisGridHeader_t& h = m_header;
    // Every place read lies in the point record: the sweep start and end, then X, Y and Z.
    const bool bPlaces = h.m_iSweepStartIndex >= 1 && h.m_iXIndex >= h.m_iSweepStartIndex + 2 &&
                         h.m_iXIndex + 2 <= h.m_iParameters;
    const LONGLONG llRecord = h.m_iParameters + static_cast<LONGLONG>(h.m_arrChannels.size()) * h.m_iPoints;
    if (bPlaces && h.m_iRows > 0 && h.m_iColumns > 0 && h.m_iPoints > 0 && !h.m_arrChannels.empty() &&
        FitsFillAllocation(h.m_iRows, h.m_iColumns, llRecord, VALUE_BYTES, pStream->GetLength()))
        return true;
    LogMessage(
        "[CNanonisGridReader::ReadNanonisGridHeader] A grid of %d x %d points of %lld values, sweep start "
        "at %d and X at %d of %d parameters, does not fit the file",
        h.m_iColumns, h.m_iRows, static_cast<long long>(llRecord), h.m_iSweepStartIndex, h.m_iXIndex,
        h.m_iParameters);
    return false;
}

CGraph* CNanonisGridReader::BuildNanonisGridItem(int iItem, CCommonStreamInterface* pStream, int nItems)
{
    const NanonisGridHeader_t& h = m_header;
    const int nChannels = static_cast<int>(h.m_arrChannels.size());
    if (!pStream || iItem < 0 || iItem >= nChannels || nItems > nChannels)
        return nullptr;
    CString strName;
    CString strUnit;
    SplitTitle(h.m_arrChannels[static_cast<std::size_t>(iItem)], &strName, &strUnit);
    auto pDataSet = std::unique_ptr<CImageSpectroscopyImaging>(new (std::nothrow) CImageSpectroscopyImaging);
    auto pTopography = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pDataSet || !pTopography || !pDataSet->SetNumberOfPointsPerRamp(h.m_iPoints))
        return nullptr;
    const int iRows = h.m_iRows;
    const int iColumns = h.m_iColumns;
    const int iPoints = h.m_iPoints;
    pDataSet->SetSize(iRows, iColumns);
    pTopography->SetSize(iRows, iColumns);
    pDataSet->ResizeDataMatrices();
    pDataSet->AllocateBitmaps();
    if (pDataSet->GetNumberOfRows() != iRows || pDataSet->GetNumberOfColumns() != iColumns ||
        pTopography->GetRows() != iRows || pTopography->GetColumns() != iColumns)
        return nullptr;

    // One point record at a time: the parameters, then every channel's sweep.
    const std::size_t recordValues = static_cast<std::size_t>(h.m_iParameters) +
                                     static_cast<std::size_t>(nChannels) * static_cast<std::size_t>(iPoints);
    const std::size_t channelAt = static_cast<std::size_t>(h.m_iParameters) +
                                  static_cast<std::size_t>(iItem) * static_cast<std::size_t>(iPoints);
    std::vector<std::uint32_t> record(recordValues);
    double lfSweepStart = 0;
    double lfSweepEnd = 0;
    double afMinimum[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double afMaximum[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    double lfValueMinimum = DBL_MAX;
    double lfValueMaximum = -DBL_MAX;
    bool bEnded = false;
    LONGLONG llFilledFrom = static_cast<LONGLONG>(iRows) * iColumns;
    for (int r = 0; r < iRows && !bEnded; ++r)
        for (int c = 0; c < iColumns && !bEnded; ++c)
        {
            const std::size_t wanted = record.size() * VALUE_BYTES;
            std::size_t got = static_cast<std::size_t>(
                std::min<LONGLONG>(BytesLeft(pStream), static_cast<LONGLONG>(wanted)));
            std::fill(record.begin(), record.end(), 0u);
            if (got > 0 && !pStream->ReadExactly(record.data(), got))
                got = 0;
            const std::size_t valuesRead = got / VALUE_BYTES;
            bEnded = valuesRead < record.size();
            const int iImageColumn = iColumns - 1 - c;
            // From a point whose parameters end early on, every point is filled.
            if (valuesRead < static_cast<std::size_t>(h.m_iParameters))
            {
                llFilledFrom = static_cast<LONGLONG>(r) * iColumns + c;
                break;
            }
            lfSweepStart = ValueAt(record, static_cast<std::size_t>(h.m_iSweepStartIndex - 1));
            lfSweepEnd = ValueAt(record, static_cast<std::size_t>(h.m_iSweepStartIndex));
            for (int k = 0; k < 3; ++k)
            {
                const double lfValue = ValueAt(record, static_cast<std::size_t>(h.m_iXIndex - 1 + k));
                afMinimum[k] = std::min(afMinimum[k], lfValue);
                afMaximum[k] = std::max(afMaximum[k], lfValue);
            }
            pTopography->m_mxData[r][iImageColumn] =
                ValueAt(record, static_cast<std::size_t>(h.m_iXIndex + 1));
            for (int p = 0; p < iPoints; ++p)
            {
                const std::size_t place = channelAt + static_cast<std::size_t>(p);
                const double lfValue = place < valuesRead ? ValueAt(record, place) : 0.0;
                if (place < valuesRead)
                {
                    lfValueMinimum = std::min(lfValueMinimum, lfValue);
                    lfValueMaximum = std::max(lfValueMaximum, lfValue);
                }
                pDataSet->SetDataValue(iImageColumn, r, p, lfValue, true);
            }
            if (bEnded)
                llFilledFrom = static_cast<LONGLONG>(r) * iColumns + c + 1;
        }
    if (llFilledFrom < static_cast<LONGLONG>(iRows) * iColumns)
        LogMessage(
            "[CNanonisGridReader::BuildNanonisGridItem] The data end at point %lld of %d x %d: the rest is "
            "filled",
            static_cast<long long>(llFilledFrom), iColumns, iRows);
    // Without any point read the heights are 0.
    const double lfFillZ = afMinimum[2] == DBL_MAX ? 0.0 : afMinimum[2];
    for (LONGLONG k = llFilledFrom; k < static_cast<LONGLONG>(iRows) * iColumns; ++k)
    {
        const int r = static_cast<int>(k / iColumns);
        const int iImageColumn = iColumns - 1 - static_cast<int>(k % iColumns);
        pTopography->m_mxData[r][iImageColumn] = lfFillZ;
        for (int p = 0; p < iPoints; ++p)
            pDataSet->SetDataValue(iImageColumn, r, p, 0.0, true);
    }
    for (int k = 0; k < 3; ++k)
        if (afMinimum[k] == DBL_MAX)
            afMinimum[k] = afMaximum[k] = 0.0;
    if (lfValueMinimum == DBL_MAX)
        lfValueMinimum = lfValueMaximum = 0.0;

    // The sweep of the last point read; a single point has no step.
    double lfSweepFactor = 1.0;
    const CString strSweepUnit = DisplayUnit(lfSweepStart, h.m_strSweepUnit, &lfSweepFactor);
    const double lfStep = iPoints > 1 ? (lfSweepEnd - lfSweepStart) / (iPoints - 1) : 0.0;
    for (int p = 0; p < iPoints; ++p)
        pDataSet->SetRampValue(p, CMeasure((lfSweepStart + p * lfStep) * lfSweepFactor, strSweepUnit));

    const CMeasure mSpectroscopy = CMeasure(lfValueMaximum - lfValueMinimum, strUnit).GetNormalized();
    if (mSpectroscopy.GetUnit(true) != strUnit)
    {
        const double lfFactor = ConvertUnitFactor(strUnit, mSpectroscopy.GetUnit(true));
        if (lfFactor != -1.0)
            for (int p = 0; p < iPoints; ++p)
                for (int r = 0; r < iRows; ++r)
                    for (int c = 0; c < iColumns; ++c)
                        pDataSet->SetDataValue(c, r, p, pDataSet->GetDataValue(c, r, p, true) * lfFactor,
                                               true);
    }

    pDataSet->SetXOffset(h.m_mCenterX);
    pDataSet->SetYOffset(h.m_mCenterY);
    pDataSet->SetAngle(h.m_iAngle);
    pDataSet->SetTopographyBias(h.m_mBias);
    pDataSet->SetXAmplitude(CMeasure(afMaximum[0] - afMinimum[0], h.m_strXUnit));
    pDataSet->SetYAmplitude(CMeasure(afMaximum[1] - afMinimum[1], h.m_strYUnit));
    pDataSet->SetSpectroscopyAmplitude(mSpectroscopy);
    pDataSet->SetZAmplitude(CMeasure(afMaximum[2] - afMinimum[2], h.m_strZUnit));
    pDataSet->SetAcquisitionChannel(strName);
    pDataSet->SetOutputChannel(h.m_strSweepName);

    pTopography->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, "Topography Bias", h.m_mBias);
    pTopography->SetAngle(h.m_iAngle);
    pTopography->SetXOffset(h.m_mCenterX);
    pTopography->SetYOffset(h.m_mCenterY);
    pTopography->SetXAmplitude(pDataSet->GetXAmplitude());
    pTopography->SetYAmplitude(pDataSet->GetYAmplitude());
    pTopography->SetZAmplitude(pDataSet->GetZAmplitude());
    pDataSet->ResetShownImages();
    pDataSet->SetTopographyImage(pTopography.get());
    if (CImageSTM* pOwn = pDataSet->GetTopography())
    {
        pOwn->UpdateZAmplitude();
        pOwn->SetPalette(pDataSet->GetPalette());
        pDataSet->SetSecondImage(pOwn);
    }
    return pDataSet.release();
}
