#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"

namespace
{
struct KeyValueHeader_t
{
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfDataOffset = 0.0;
    double lfRotation = 0.0;
    CString channel;
    CMeasure xRange;
    CMeasure yRange;
    CMeasure xOffset;
    CMeasure yOffset;
    CMeasure rate;
    CMeasure zTransfer;
    CMeasure setPoint;
};

constexpr const char* READER = "ReadDataVersionTextFile";

// The number the text begins with, after blanks; 0 when it begins with none. The rest behind the
// number goes to pRest.
double LeadingNumber(CString text, CString* pRest = nullptr)
{
    text.TrimLeft(" \t");
    const CString word = text.SpanExcluding(" \t");
    double value = 0.0;
    const char first = word.IsEmpty() ? '\0' : word[0];
    const bool bNumber = (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
    if (bNumber)
        ExtractNumbers(word.GetString(), word.GetLength(), &value, 1);
    if (pRest)
        *pRest = text.Mid(word.GetLength());
    return value;
}

// A number, blanks and a unit word: empty when no word follows.
CMeasure ReadMeasure(const CString& text)
{
    CString rest;
    const double value = LeadingNumber(text, &rest);
    rest.TrimLeft(" \t");
    return CMeasure(value, rest.SpanExcluding(" \t"));
}

// The header up to the line that begins "[Data]"; false when the stream ends first.
bool ReadHeader(CZoltStream* pStream, KeyValueHeader_t* pHeader)
{
    struct NumberKey_t
    {
        const char* pszKey;
        double KeyValueHeader_t::*pValue;
    };
    static constexpr NumberKey_t NUMBER_KEYS[] = {
        {"ResolutionX=", &KeyValueHeader_t::lfColumns},
        {"ResolutionY=", &KeyValueHeader_t::lfRows},
        {"DataOffset=", &KeyValueHeader_t::lfDataOffset},
        {"Rotation=", &KeyValueHeader_t::lfRotation},
    };
    struct MeasureKey_t
    {
        const char* pszKey;
        CMeasure KeyValueHeader_t::*pValue;
    };
    static constexpr MeasureKey_t MEASURE_KEYS[] = {
        {"ScanRangeX=", &KeyValueHeader_t::xRange}, {"ScanRangeY=", &KeyValueHeader_t::yRange},
        {"OffsetX=", &KeyValueHeader_t::xOffset},   {"OffsetY=", &KeyValueHeader_t::yOffset},
        {"ScanningRate=", &KeyValueHeader_t::rate}, {"ZTransferCoefficient=", &KeyValueHeader_t::zTransfer},
        {"SetPoint=", &KeyValueHeader_t::setPoint},
    };
    CString line;
    while (pStream->ReadString(line))
    {
        if (StartsWith(line, "[Data]"))
            return true;
        CString rest;
        bool bTaken = false;
        for (const NumberKey_t& key : NUMBER_KEYS)
            if (!bTaken && StartsWith(line, key.pszKey, true, &rest))
            {
                pHeader->*key.pValue = std::trunc(LeadingNumber(rest));
                bTaken = true;
            }
        if (!bTaken && StartsWith(line, "DataName=", true, &rest))
        {
            pHeader->channel = rest;
            bTaken = true;
        }
        for (const MeasureKey_t& key : MEASURE_KEYS)
            if (!bTaken && StartsWith(line, key.pszKey, true, &rest))
            {
                pHeader->*key.pValue = ReadMeasure(rest);
                bTaken = true;
            }
    }
    return false;
}

bool ToCount(double lfValue, int* pCount)
{
    if (!std::isfinite(lfValue) || lfValue < 1.0 || lfValue > INT_MAX)
        return false;
    *pCount = static_cast<int>(lfValue);
    return true;
}
} // namespace

int CGraphReader::ReadDataVersionTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                          CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    KeyValueHeader_t header;
    const bool bDataLine = ReadHeader(pStream, &header);
    int columns = 0;
    int rows = 0;
    if (!ToCount(header.lfColumns, &columns) || !ToCount(header.lfRows, &rows))
        return RefuseForeignFile(READER, name, "a resolution is missing or out of range");
    if (!std::isfinite(header.lfDataOffset) || header.lfDataOffset < 0.0 ||
        header.lfDataOffset > static_cast<double>(llLength))
        return RefuseForeignFile(READER, name, "its data offset lies outside it");
    // Without an offset the data follow the "[Data]" line.
    LONGLONG llData = static_cast<LONGLONG>(header.lfDataOffset);
    if (llData == 0)
    {
        if (!bDataLine)
            return RefuseForeignFile(READER, name, "it has no data line");
        llData = pStream->GetPosition();
    }
    if (!ValuesFit(rows, columns, 4, llLength - llData))
        return RefuseForeignFile(READER, name, "its values lie beyond its end");
    const LONGLONG llPixels = static_cast<LONGLONG>(rows) * columns;
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its image");
        std::vector<float> values(static_cast<std::size_t>(llPixels));
        if (pStream->Seek(llData, 0) != llData ||
            !pStream->ReadExactly(values.data(), values.size() * sizeof(float)))
            return RefuseForeignFile(READER, name, "its values cannot be read");
        const double lfTransfer = header.zTransfer.GetValue("");
        double lfLargest = -FLT_MAX;
        double lfSmallest = FLT_MAX;
        const float* pValue = values.data();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c, ++pValue)
            {
                lfLargest = std::max(lfLargest, static_cast<double>(*pValue));
                lfSmallest = std::min(lfSmallest, static_cast<double>(*pValue));
                pImage->m_mxData[r][columns - 1 - c] = *pValue * lfTransfer;
            }
        // A negative coefficient turns the largest value into the lowest height.
        pImage->SetMaximum(std::max(lfLargest * lfTransfer, lfSmallest * lfTransfer));
        pImage->SetMinimum(std::min(lfLargest * lfTransfer, lfSmallest * lfTransfer));
        const CMeasure span(pImage->GetMaximum() - pImage->GetMinimum(), header.zTransfer.GetUnit());
        pImage->SetZAmplitude(span * CMeasure(1.0, "V"));
        pImage->SetComments("");
        pImage->SetXOffset(header.xOffset);
        pImage->SetYOffset(header.yOffset);
        pImage->SetXAmplitude(header.xRange);
        pImage->SetYAmplitude(header.yRange);
        pImage->SetSetPoint(header.setPoint);
        pImage->SetAngle(header.lfRotation);
        pImage->SetAcquisitionChannel(header.channel);
        // A scan of no range has no line frequency to speak of.
        // The rate is taken in the range's length per second, so that a rate in um/s over a range
        // in nm is not read a thousand times too slow.
        const double lfRange = header.xRange.GetValue("");
        const double lfRate =
            header.rate.GetValue("") *
            ConvertUnitFactorOrOne(header.rate.GetUnit(), (header.xRange.GetUnit() + "/s").GetString());
        pImage->SetXFrequency(CMeasure(lfRange != 0.0 ? lfRate / (2.0 * lfRange) : 0.0, "Hz"));
        AddGraph(pImage.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its image");
    }
}
