#include "formats/nanonis/NanonisSpectrumReader.h"

#include <algorithm>

#include "data/Curve.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr char DATA_LINE[] = "[DATA]";
constexpr char BACKWARD_MARK[] = "[bwd]";
constexpr char UNKNOWN_NAME[] = "Unknown";

// The fields between tabs, empty ones kept.
std::vector<CString> SplitAtTabs(const CString& strLine)
{
    std::vector<CString> fields;
    int iStart = 0;
    for (int i = 0; i <= strLine.GetLength(); ++i)
        if (i == strLine.GetLength() || strLine[i] == '\t')
        {
            fields.push_back(strLine.Mid(iStart, i - iStart));
            iStart = i + 1;
        }
    return fields;
}

// Reads up to the "[DATA]" line; false when the stream ends first.
bool SkipToData(CCommonStreamInterface* pStream)
{
    CString strLine;
    while (pStream->ReadString(strLine))
        if (strLine == DATA_LINE)
            return true;
    return false;
}

// The display unit of a value's normalised measure and the factor into it.
CString DisplayUnit(double lfValue, const CString& strUnit, double* pFactor)
{
    const CString strDisplay = CMeasure(lfValue, strUnit).GetNormalized().GetUnit(true);
    const double lfFactor = ConvertUnitFactor(strUnit, strDisplay);
    *pFactor = lfFactor == -1.0 ? 1.0 : lfFactor;
    return lfFactor == -1.0 ? strUnit : strDisplay;
}
} // namespace

std::unique_ptr<CNanonisSpectroscopyParser> CNanonisSpectrumReader::Make()
{
    return std::make_unique<CNanonisSpectrumReader>();
}

void CNanonisSpectrumReader::ParseNanonisColumnName(const CString& strTitle, CString* pName, CString* pUnit,
                                                    bool* pbForward)
{
    const bool bForward = strTitle.Find(BACKWARD_MARK) < 0;
    const int iLast = strTitle.GetLength() - 1;
    const int iUnitOpen = strTitle.ReverseFind('(');
    CString strUnit;
    if (iUnitOpen < 0)
        strUnit = strTitle.Left(std::max(iLast, 0));
    else
        strUnit = strTitle.Mid(iUnitOpen + 1, std::max(iLast - iUnitOpen - 1, 0));
    const int iNameEnd = strTitle.Find(bForward ? '(' : '[');
    CString strName = UNKNOWN_NAME;
    if (iNameEnd > 1)
    {
        strName = strTitle.Left(iNameEnd - 1);
        strName.Trim();
    }
    *pName = strName;
    *pUnit = strUnit;
    *pbForward = bForward;
}

bool CNanonisSpectrumReader::ParseNanonisSpectrumColumns(const CString& strLine,
                                                         NanonisSpectrumHeader_t* pHeader)
{
    *pHeader = NanonisSpectrumHeader_t();
    const std::vector<CString> columns = SplitAtTabs(strLine);
    if (strLine.IsEmpty() || columns.empty())
        return false;
    bool bForward = true;
    ParseNanonisColumnName(columns[0], &pHeader->m_strXName, &pHeader->m_strXUnit, &bForward);
    for (int k = 1; k < static_cast<int>(columns.size()); ++k)
    {
        CString strName;
        CString strUnit;
        ParseNanonisColumnName(columns[static_cast<std::size_t>(k)], &strName, &strUnit, &bForward);
        auto found = std::find(pHeader->m_arrNames.begin(), pHeader->m_arrNames.end(), strName);
        if (found == pHeader->m_arrNames.end())
        {
            pHeader->m_arrNames.push_back(strName);
            pHeader->m_arrUnits.push_back(strUnit);
            pHeader->m_arrForwardColumns.push_back(-1);
            pHeader->m_arrBackwardColumns.push_back(-1);
            found = pHeader->m_arrNames.end() - 1;
        }
        const auto entry = static_cast<std::size_t>(found - pHeader->m_arrNames.begin());
        (bForward ? pHeader->m_arrForwardColumns : pHeader->m_arrBackwardColumns)[entry] = k;
        pHeader->m_arrUnits[entry] = strUnit;
    }
    return true;
}

int CNanonisSpectrumReader::CountNanonisCurves(CCommonStreamInterface* pStream)
{
    if (!pStream)
        return 0;
    CString strLine;
    NanonisSpectrumHeader_t header;
    const bool bColumns =
        SkipToData(pStream) && pStream->ReadString(strLine) && ParseNanonisSpectrumColumns(strLine, &header);
    pStream->SeekToBegin();
    return bColumns ? static_cast<int>(header.m_arrNames.size()) : 0;
}

bool CNanonisSpectrumReader::ReadNanonisSpectroscopyHeader(CCommonStreamInterface* pStream)
{
    m_header = NanonisSpectrumHeader_t();
    CString strLine;
    if (!pStream || !SkipToData(pStream) || !pStream->ReadString(strLine) ||
        !ParseNanonisSpectrumColumns(strLine, &m_header))
    {
        LogMessage("[CNanonisSpectrumReader::ReadNanonisSpectroscopyHeader] No column line after \"[DATA]\"");
        return false;
    }
    return true;
}

CGraph* CNanonisSpectrumReader::BuildNanonisCurve(int iItem, CCommonStreamInterface* pStream)
{
    if (!pStream || iItem < 0 || iItem >= static_cast<int>(m_header.m_arrNames.size()))
        return nullptr;
    const auto entry = static_cast<std::size_t>(iItem);
    const int f = m_header.m_arrForwardColumns[entry];
    const int b = m_header.m_arrBackwardColumns[entry];
    const bool bBackward = b != -1;
    if (f < 0)
    {
        LogMessage("[CNanonisSpectrumReader::BuildNanonisCurve] Signal %d has no forward column", iItem);
        return nullptr;
    }
    const std::size_t need = static_cast<std::size_t>(std::max(f, b)) + 1;
    std::vector<double> arrX;
    std::vector<double> arrForward;
    std::vector<double> arrBackward;
    CString strLine;
    while (pStream->ReadString(strLine))
    {
        const std::vector<CString> tokens = SplitAtTabs(strLine);
        if (tokens.size() < need)
        {
            LogMessage("[CNanonisSpectrumReader::BuildNanonisCurve] A data line is too short for signal %d",
                       iItem);
            return nullptr;
        }
        arrX.push_back(GetNumberFromString(tokens[0], 0));
        arrForward.push_back(GetNumberFromString(tokens[static_cast<std::size_t>(f)], 0));
        if (bBackward)
            arrBackward.push_back(GetNumberFromString(tokens[static_cast<std::size_t>(b)], 0));
    }
    if (arrX.empty())
        return nullptr;
    double lfXFactor = 1.0;
    double lfYFactor = 1.0;
    const CString strXUnit = DisplayUnit(arrX[0], m_header.m_strXUnit, &lfXFactor);
    const CString strYUnit = DisplayUnit(arrForward[0], m_header.m_arrUnits[entry], &lfYFactor);
    auto pCurve = std::make_unique<CCurve>(strXUnit, strYUnit, 0);
    const int nPoints = static_cast<int>(arrX.size());
    if (!pCurve->SetSize(bBackward ? 2 : 1, nPoints, true))
        return nullptr;
    pCurve->SetXAxisText(CFormattedString(m_header.m_strXName + " [#x]", true));
    pCurve->SetYAxisText(CFormattedString(m_header.m_arrNames[entry] + " [#y]", true));
    for (int p = 0; p < nPoints; ++p)
    {
        const auto i = static_cast<std::size_t>(p);
        pCurve->SetPoint(0, p, arrX[i] * lfXFactor, arrForward[i] * lfYFactor);
        if (bBackward)
            pCurve->SetPoint(1, p, arrX[i] * lfXFactor, arrBackward[i] * lfYFactor);
    }
    pCurve->UpdateLimits(false);
    pCurve->SetComments("Converted from Nanonis files");
    const auto* pFile = dynamic_cast<const CZoltStream*>(pStream);
    CString strTitle;
    strTitle.Format("%s (%s)", pFile ? pFile->GetStreamName().GetString() : "",
                    m_header.m_arrNames[entry].GetString());
    pCurve->SetTitle(strTitle);
    return pCurve.release();
}
