#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/Curve.h"
#include "data/CurveIV.h"
#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"

// Oxford Instruments files: a binary header, 16-bit samples from 1292 plus the length at 1288 on,
// then records of a 32-bit length and that many bytes of text, each known by how it begins.
namespace
{
constexpr LONGLONG ROWS_AT = 1048;
constexpr LONGLONG COLUMNS_AT = 1052;
constexpr LONGLONG POINTS_AT = 1084;
constexpr LONGLONG SKIP_AT = 1288;
constexpr LONGLONG DATA_BASE = 1292;
// A record's text keeps at most this many bytes.
constexpr int RECORD_TEXT_BYTES = 99;

bool BeginsWith(const CString& text, const char* prefix)
{
    return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0;
}

bool ReadInt32At(CZoltStream* pStream, LONGLONG llAt, std::int32_t* pValue)
{
    return pStream->Seek(llAt, 0) == llAt && pStream->ReadExactly(pValue, sizeof(*pValue));
}

// Where the samples begin: 1292 plus the length at 1288; -1 when it cannot be read or lies
// beyond the file.
LONGLONG DataStart(CZoltStream* pStream)
{
    std::int32_t skip = 0;
    if (!ReadInt32At(pStream, SKIP_AT, &skip) || skip < 0 || DATA_BASE + skip > pStream->GetLength())
        return -1;
    return DATA_BASE + skip;
}

// Hands each record's text, from the offset to the end of the file, to the visitor; a record
// whose length is negative or whose length field is cut short ends the walk.
template <class TVisit> void WalkRecords(CZoltStream* pStream, LONGLONG llAt, TVisit visit)
{
    const LONGLONG llLength = pStream->GetLength();
    char text[RECORD_TEXT_BYTES];
    while (llAt + 4 <= llLength)
    {
        std::int32_t length = 0;
        if (!ReadInt32At(pStream, llAt, &length) || length < 0)
            return;
        const LONGLONG llLeft = llLength - llAt - 4;
        LONGLONG llTake = length < RECORD_TEXT_BYTES ? length : RECORD_TEXT_BYTES;
        llTake = llTake < llLeft ? llTake : llLeft;
        if (!pStream->ReadExactly(text, static_cast<std::size_t>(llTake)))
            return;
        visit(CString(text, static_cast<int>(llTake)));
        llAt += 4 + LONGLONG{length};
    }
}

// The text after the record's last digit, trimmed; empty when it holds no digit.
CString TailUnit(const CString& record)
{
    const char* p = record.GetString();
    int last = -1;
    for (int i = 0; p[i]; ++i)
        if (std::isdigit(static_cast<unsigned char>(p[i])))
            last = i;
    CString unit = last < 0 ? CString() : record.Mid(last + 1);
    unit.Trim();
    return unit;
}

bool HasDigit(const CString& text)
{
    for (const char* p = text.GetString(); *p; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p)))
            return true;
    return false;
}

CString AfterComma(const CString& text)
{
    const int comma = text.Find(',');
    return comma < 0 ? text : text.Mid(comma + 1);
}

// The factor from the unit to the other; 1 when they do not convert.
double UnitFactor(const CString& from, const CString& to)
{
    const double factor = ConvertUnitFactor(from.GetString(), to.GetString());
    return factor == -1.0 ? 1.0 : factor;
}

const char* ChannelOfUnit(const CString& unit)
{
    if (unit == "\xC5" || unit == "nm" || unit == "mV")
        return "Topography";
    if (unit == "nA")
        return "Channel 1";
    if (unit == "V")
        return "Channel 4";
    return nullptr;
}

struct ImageRecords_t
{
    long long llRows = 0;
    long long llColumns = 0;
    double lfXSize = 0.0;
    double lfYSize = 0.0;
    CString xUnit;
    CString yUnit;
    double lfSetPoint = 0.0;
    CString setPointUnit = "nA";
    double lfBias = 0.0;
    CString biasUnit = "mV";
    double lfZMinimum = 0.0;
    double lfZMaximum = 0.0;
    CString zUnit;
    const char* pChannel = nullptr;
    long long llAdcMinimum = 0;
    long long llAdcMaximum = 0;
    // The first record that cannot be read, or null.
    const char* pszFault = nullptr;
};

long long Cut(double lfValue)
{
    return lfValue > -9.2e18 && lfValue < 9.2e18 ? static_cast<long long>(lfValue) : 0;
}

void TakeImageRecord(const CString& record, ImageRecords_t* pRecords)
{
    ImageRecords_t& r = *pRecords;
    if (BeginsWith(record, "No. Lines:") || BeginsWith(record, "Num Lines:"))
        r.llRows = Cut(GetNumberFromString(record, -1));
    else if (BeginsWith(record, "No. Points/Line:") || BeginsWith(record, "Num Points/Line:"))
        r.llColumns = Cut(GetNumberFromString(record, -1));
    else if (BeginsWith(record, "Scan Area:"))
    {
        // The X unit stands after the last digit before the last "x", up to two characters before it.
        const int x = record.ReverseFind('x');
        int lastDigit = -1;
        for (int i = 0; i < x; ++i)
            if (std::isdigit(static_cast<unsigned char>(record.GetString()[i])))
                lastDigit = i;
        if (x < 0 || lastDigit < 0)
        {
            r.pszFault = "its scan area holds no size before an x";
            return;
        }
        r.lfXSize = StringToDouble(record);
        r.lfYSize = GetNumberFromString(record, -1);
        r.yUnit = TailUnit(record);
        r.xUnit = lastDigit + 1 <= x - 2 ? record.Mid(lastDigit + 1, x - 2 - lastDigit) : CString();
        r.xUnit.Trim();
    }
    else if (BeginsWith(record, "Tunnel Current") || BeginsWith(record, "Tip Bias"))
    {
        if (!HasDigit(record))
        {
            r.pszFault = "its set point or bias holds no number";
            return;
        }
        const bool bCurrent = BeginsWith(record, "Tunnel Current");
        const CString unit = TailUnit(record);
        (bCurrent ? r.lfSetPoint : r.lfBias) = StringToDouble(record);
        if (!unit.IsEmpty())
            (bCurrent ? r.setPointUnit : r.biasUnit) = unit;
    }
    else if (BeginsWith(record, "Z Min Value") || BeginsWith(record, "Data Minimum:"))
    {
        r.lfZMinimum = StringToDouble(record);
        r.zUnit = GetTextBetween(record, "(", ")");
        if (const char* pChannel = ChannelOfUnit(r.zUnit))
            r.pChannel = pChannel;
        if (BeginsWith(record, "Z Min Value"))
        {
            const CString maximum = AfterComma(record);
            r.lfZMaximum = StringToDouble(maximum) * UnitFactor(GetTextBetween(maximum, "(", ")"), r.zUnit);
        }
    }
    else if (BeginsWith(record, "Data Maximum:"))
    {
        const CString maximum = AfterComma(record);
        r.lfZMaximum = StringToDouble(maximum) * UnitFactor(GetTextBetween(maximum, "(", ")"), r.zUnit);
    }
    else if (BeginsWith(record, "ADC (Z) Min:"))
    {
        r.llAdcMinimum = Cut(StringToDouble(record));
        r.llAdcMaximum = Cut(GetNumberFromString(record, -1));
    }
    else if (BeginsWith(record, "ADC Minimum:"))
        r.llAdcMinimum = Cut(GetNumberFromString(record, -1));
    else if (BeginsWith(record, "ADC Maximum:"))
        r.llAdcMaximum = Cut(StringToDouble(record));
}
} // namespace

int CGraphReader::ReadOxfordInstrumentsImageFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                                 CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadOxfordInstrumentsImageFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    std::int32_t rows0 = 0;
    std::int32_t columns0 = 0;
    if (!ReadInt32At(pStream, ROWS_AT, &rows0) || !ReadInt32At(pStream, COLUMNS_AT, &columns0))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    const LONGLONG llData = DataStart(pStream);
    if (llData < 0)
        return RefuseForeignFile(READER, name, "its data begin beyond its end");
    if (rows0 <= 0 || columns0 <= 0 || LONGLONG{rows0} * columns0 * 2 > pStream->GetLength() - llData)
        return RefuseForeignFile(READER, name, "its rows and columns do not fit in its samples");
    ImageRecords_t records;
    WalkRecords(pStream, llData + LONGLONG{rows0} * columns0 * 2 + 4,
                [&records](const CString& record)
                {
                    if (!records.pszFault)
                        TakeImageRecord(record, &records);
                });
    if (records.pszFault)
        return RefuseForeignFile(READER, name, records.pszFault);
    if (records.llRows != rows0 || records.llColumns != columns0)
        return RefuseForeignFile(READER, name,
                                 "the rows and columns of its records are not those of its header");
    const int rows = rows0;
    const int columns = columns0;
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    pImage->SetXAmplitude(CMeasure(records.lfXSize, records.xUnit));
    pImage->SetYAmplitude(CMeasure(records.lfYSize, records.yUnit));
    pImage->SetSetPoint(CMeasure(records.lfSetPoint, records.setPointUnit));
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(records.lfBias, records.biasUnit));
    if (records.pChannel)
    {
        pImage->SetAcquisitionChannel(records.pChannel);
        pImage->SetAcquisitionPrimaryChannel(records.pChannel);
    }
    // Without an ADC range the samples stay as they are.
    double lfSlope = 1.0;
    double lfOffset = 0.0;
    if (records.llAdcMaximum != records.llAdcMinimum)
    {
        lfSlope = (records.lfZMaximum - records.lfZMinimum) /
                  static_cast<double>(records.llAdcMaximum - records.llAdcMinimum);
        lfOffset = records.lfZMinimum - lfSlope * static_cast<double>(records.llAdcMinimum);
    }
    else
        LogMessage("[CGraphReader::%s] %s has no ADC range: its samples are kept raw", READER,
                   name.GetString());
    pStream->Seek(llData, 0);
    std::vector<std::int16_t> row(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows; ++r)
    {
        if (!pStream->ReadExactly(row.data(), row.size() * sizeof(std::int16_t)))
            return RefuseForeignFile(READER, name, "its samples end early");
        double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pRow[columns - 1 - c] = row[static_cast<std::size_t>(c)] * lfSlope + lfOffset;
    }
    pImage->UpdateLimits();
    // The range of the converted values, so that the DAC range keeps them as they stand.
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), records.zUnit));
    SetForeignCalibrations(pImage.get());
    pImage->UpdateDACRange();
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Oxford Instruments files");
    pImage->SetHeadType("STM");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}

namespace
{
struct CurveRecords_t
{
    bool bCurrentVoltage = false;
    long long llPoints = -1;
    double lfYMinimum = 0.0;
    double lfYMaximum = 0.0;
    double lfVStart = 0.0;
    double lfVEnd = 0.0;
    long long llAdcMinimum = 0;
    long long llAdcMaximum = 0;
};

void TakeCurveRecord(const CString& record, CurveRecords_t* pRecords)
{
    CurveRecords_t& r = *pRecords;
    if (BeginsWith(record, "Capture Type:"))
    {
        CString capture = record.Mid(static_cast<int>(std::strlen("Capture Type:")));
        capture.Trim();
        r.bCurrentVoltage = capture == "Spectroscopy Current-Voltage";
    }
    else if (BeginsWith(record, "No. Points:"))
        r.llPoints = Cut(GetNumberFromString(record, -1));
    else if (BeginsWith(record, "Y Min Value:"))
    {
        r.lfYMinimum = StringToDouble(record);
        r.lfYMaximum = GetNumberFromString(record, -1);
    }
    else if (BeginsWith(record, "Voltage Start:"))
    {
        r.lfVStart = StringToDouble(record);
        r.lfVEnd = GetNumberFromString(record, -1);
    }
    else if (BeginsWith(record, "ADC (Y) Min:"))
    {
        r.llAdcMinimum = Cut(StringToDouble(record));
        r.llAdcMaximum = Cut(GetNumberFromString(record, -1));
    }
}
} // namespace

int CGraphReader::ReadOxfordFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadOxfordFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    std::int32_t points0 = 0;
    if (!ReadInt32At(pStream, POINTS_AT, &points0))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    const LONGLONG llData = DataStart(pStream);
    if (llData < 0)
        return RefuseForeignFile(READER, name, "its data begin beyond its end");
    if (points0 <= 0 || LONGLONG{points0} * 2 > pStream->GetLength() - llData)
        return RefuseForeignFile(READER, name, "its points do not fit in its samples");
    CurveRecords_t records;
    WalkRecords(pStream, llData + LONGLONG{points0} * 2 + 4,
                [&records](const CString& record) { TakeCurveRecord(record, &records); });
    if (records.llPoints != points0)
        return RefuseForeignFile(READER, name, "the points of its records are not those of its header");
    const int points = points0;
    std::unique_ptr<CCurve> pCurve;
    if (records.bCurrentVoltage)
        pCurve = std::make_unique<CCurveIV>("mV", "mA", 0);
    else
        pCurve = std::make_unique<CCurve>("mV", "mA", 0);
    if (!pCurve->SetSize(1, points, true))
        return RefuseForeignFile(READER, name, "no memory for its curve");
    const double lfStep = (records.lfVEnd - records.lfVStart) / points;
    double lfSlope = 1.0;
    double lfOffset = 0.0;
    if (records.llAdcMaximum != records.llAdcMinimum)
    {
        lfSlope = (records.lfYMaximum - records.lfYMinimum) /
                  static_cast<double>(records.llAdcMaximum - records.llAdcMinimum);
        lfOffset = records.lfYMinimum - lfSlope * static_cast<double>(records.llAdcMinimum);
    }
    else
        LogMessage("[CGraphReader::%s] %s has no ADC range: its samples are kept raw", READER,
                   name.GetString());
    std::vector<std::int16_t> samples(static_cast<std::size_t>(points));
    if (pStream->Seek(llData, 0) != llData ||
        !pStream->ReadExactly(samples.data(), samples.size() * sizeof(std::int16_t)))
        return RefuseForeignFile(READER, name, "its samples end early");
    double* pX = pCurve->GetXLine(0);
    double* pY = pCurve->GetYLine(0);
    for (int i = 0; i < points; ++i)
    {
        pX[i] = records.lfVStart + i * lfStep;
        pY[i] = samples[static_cast<std::size_t>(i)] * lfSlope + lfOffset;
    }
    pCurve->UpdateLimits(false);
    pCurve->SetComments("Converted from Oxford files");
    AddGraph(pCurve.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
