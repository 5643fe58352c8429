#include <climits>
#include <cmath>
#include <cstdint>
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
#include "foundation/ZoltStream.h"

namespace
{
constexpr const char* ANGSTROM = "\xC5";
constexpr int END_LINE_LONGEST = 4;

struct LowTemperatureHeader_t
{
    double lfRows = 0.0;
    double lfColumns = 0.0;
    bool bXSize = false;
    bool bYSize = false;
    bool bZSize = false;
    double lfXSize = 0.0;
    double lfYSize = 0.0;
    double lfZSize = 0.0;
    double lfCurrentCode = 0.0;
    double lfBias = 0.0;
    double lfXOffset = 0.0;
    double lfYOffset = 0.0;
    int iScanMode = -1;
};

constexpr const char* READER = "ReadDrimselLowTemperatureFile";

// The number the text begins with, 0 when it begins with none; integers lose their fraction.
double LeadingValue(const CString& text, bool bInteger)
{
    const CString number = text.SpanIncluding("+-0123456789.eE");
    double value = 0.0;
    if (!number.IsEmpty() && number[0] != 'e' && number[0] != 'E')
        ExtractNumbers(number.GetString(), number.GetLength(), &value, 1);
    return bInteger && std::isfinite(value) ? std::trunc(value) : value;
}

void ParseLine(const CString& line, LowTemperatureHeader_t* pHeader)
{
    // The value starts two characters behind the first "="; a line without one loses its first
    // character.
    const CString value = line.Mid(line.Find('=') + 2);
    if (StartsWith(line, " LINES"))
        pHeader->lfRows = LeadingValue(value, true);
    else if (StartsWith(line, " LINE_SAMPLES"))
        pHeader->lfColumns = LeadingValue(value, true);
    else if (StartsWith(line, "IMAGE_X_SIZE"))
    {
        pHeader->lfXSize = LeadingValue(value, false);
        pHeader->bXSize = true;
    }
    else if (StartsWith(line, "IMAGE_Y_SIZE"))
    {
        pHeader->lfYSize = LeadingValue(value, false);
        pHeader->bYSize = true;
    }
    else if (StartsWith(line, "IMAGE_Z_SIZE"))
    {
        pHeader->lfZSize = LeadingValue(value, false);
        pHeader->bZSize = true;
    }
    else if (StartsWith(line, "TUNNEL_CURRENT"))
        pHeader->lfCurrentCode = LeadingValue(value, false);
    else if (StartsWith(line, "TUNNEL_VOLTAGE"))
        pHeader->lfBias = LeadingValue(value, false);
    else if (StartsWith(line, "SCAN_X_OFFSET"))
        pHeader->lfXOffset = LeadingValue(value, true);
    else if (StartsWith(line, "SCAN_Y_OFFSET"))
        pHeader->lfYOffset = LeadingValue(value, true);
    else if (StartsWith(line, "SCAN_MODE"))
    {
        const double lfMode = LeadingValue(value, true);
        pHeader->iScanMode = lfMode == 0.0 ? 0 : lfMode == 1.0 ? 1 : -1;
    }
}

bool IsEndLine(const CString& line)
{
    return StartsWith(line, "END") && line.GetLength() <= END_LINE_LONGEST;
}

bool ToCount(double lfValue, int* pCount)
{
    if (!std::isfinite(lfValue) || lfValue < 1.0 || lfValue > INT_MAX)
        return false;
    *pCount = static_cast<int>(lfValue);
    return true;
}
} // namespace

int CGraphReader::ReadDrimselLowTemperatureFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                                CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    LowTemperatureHeader_t header;
    CString line;
    if (!pStream->ReadString(line))
        return RefuseForeignFile(READER, name, "it holds no line");
    for (;;)
    {
        if (!pStream->ReadString(line))
            return RefuseForeignFile(READER, name, "its header has no end line");
        if (IsEndLine(line))
            break;
        ParseLine(line, &header);
    }
    // An image without pixels is no content to show.
    int rows = 0;
    int columns = 0;
    if (!ToCount(header.lfRows, &rows) || !ToCount(header.lfColumns, &columns))
        return RefuseForeignFile(READER, name, "it has no lines or no samples");
    if (!ValuesFit(rows, columns, 2, llLength - pStream->GetPosition()))
        return RefuseForeignFile(READER, name, "its samples are longer than the rest of it");
    const LONGLONG llPixels = static_cast<LONGLONG>(rows) * columns;
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its image");
        std::vector<std::int16_t> values(static_cast<std::size_t>(llPixels));
        const LONGLONG llData = llLength - llPixels * 2;
        if (pStream->Seek(llData, 0) != llData || !pStream->ReadExactly(values.data(), values.size() * 2))
            return RefuseForeignFile(READER, name, "its samples cannot be read");
        double lfMax = -3276700.0;
        double lfMin = 3276700.0;
        // The file's scan lines and samples are turned by 180 degrees.
        const std::int16_t* pValue = values.data();
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j, ++pValue)
            {
                const double value = *pValue;
                lfMax = std::max(lfMax, value);
                lfMin = std::min(lfMin, value);
                pImage->m_mxData[rows - 1 - i][columns - 1 - j] = value;
            }
        pImage->SetMaximum(lfMax);
        pImage->SetMinimum(lfMin);
        if (header.bZSize)
            pImage->SetZAmplitude(CMeasure(header.lfZSize, ANGSTROM));
        pImage->UpdateDACRange();
        if (header.bXSize)
            pImage->SetXAmplitude(CMeasure(header.lfXSize, ANGSTROM));
        if (header.bYSize)
            pImage->SetYAmplitude(CMeasure(header.lfYSize, ANGSTROM));
        if (header.iScanMode >= 0)
        {
            const CString channel = header.iScanMode == 0 ? "Topography" : "Channel 1";
            pImage->SetAcquisitionChannel(channel);
            pImage->SetAcquisitionPrimaryChannel(channel);
        }
        pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                        CMeasure(header.lfBias, "mV"));
        pImage->SetXOffset(CMeasure(header.lfXOffset, ANGSTROM));
        pImage->SetYOffset(CMeasure(header.lfYOffset, ANGSTROM));
        // 500 codes a decade: 1000 is 100 nA, 0 is 1 nA.
        const double lfPerCode = (std::log(100.0) - std::log(0.1)) / 1500.0;
        pImage->SetSetPoint(CMeasure(100.0 * std::exp(lfPerCode * (header.lfCurrentCode - 1000.0)), "nA"));
        pImage->SetZGain(1.0);
        pImage->SetXCalibration(CMeasure(1.0, "\xC5/V"));
        pImage->SetZCalibration(CMeasure(1.0, "\xC5/V"));
        pImage->SetHeadType("STM");
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments("Converted from Drimsel Low Temperature files");
        AddGraph(pImage.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its image");
    }
}
