#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "data/CurveFZ.h"
#include "data/ImageSTM.h"
#include "files/BlockLineReader.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/FormattedString.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
// Keys are padded so that their values start at this column.
constexpr int VALUE_COLUMN = 14;
constexpr std::size_t TEXT_BLOCK_BYTES = 1 << 16;

enum PicoViewMode_t
{
    MODE_NONE,
    MODE_ASCII,
    MODE_BINARY,
    MODE_BINARY_32,
};

struct PicoViewBuffer_t
{
    CString label;
    bool bTrace = false;
    CString unit;
    double lfRange = 0.0;
};

struct PicoViewImageHeader_t
{
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfXOffset = 0.0;
    double lfYOffset = 0.0;
    double lfXLength = 0.0;
    double lfYLength = 0.0;
    std::vector<CString> labels;
    std::vector<CString> traces;
    std::vector<CString> units;
    std::vector<double> ranges;
    PicoViewMode_t mode = MODE_NONE;
};

constexpr const char* IMAGE_READER = "ReadPicoViewImageFile";

CString TextValue(const CString& line)
{
    return line.GetLength() > VALUE_COLUMN ? line.Mid(VALUE_COLUMN) : CString();
}

PicoViewMode_t ModeOf(const CString& line)
{
    if (EndsWith(line, "BINARY_32", false))
        return MODE_BINARY_32;
    if (EndsWith(line, "BINARY", false))
        return MODE_BINARY;
    if (EndsWith(line, "ASCII", false))
        return MODE_ASCII;
    return MODE_NONE;
}

// The header to its "data" line; false when the stream ends first.
bool ReadImageHeader(CZoltStream* pStream, PicoViewImageHeader_t* pHeader)
{
    struct NumberKey_t
    {
        const char* pszKey;
        double PicoViewImageHeader_t::*pValue;
    };
    static constexpr NumberKey_t NUMBER_KEYS[] = {
        {"xPixels", &PicoViewImageHeader_t::lfColumns}, {"yPixels", &PicoViewImageHeader_t::lfRows},
        {"xOffset", &PicoViewImageHeader_t::lfXOffset}, {"yOffset", &PicoViewImageHeader_t::lfYOffset},
        {"xLength", &PicoViewImageHeader_t::lfXLength}, {"yLength", &PicoViewImageHeader_t::lfYLength},
    };
    CString line;
    while (pStream->ReadString(line))
    {
        if (StartsWith(line, "data"))
        {
            pHeader->mode = ModeOf(line);
            return true;
        }
        bool bTaken = false;
        for (const NumberKey_t& key : NUMBER_KEYS)
            if (!bTaken && StartsWith(line, key.pszKey))
            {
                pHeader->*key.pValue = StringToDouble(line);
                bTaken = true;
            }
        if (bTaken || StartsWith(line, "scanAngle"))
            continue;
        if (StartsWith(line, "bufferLabel"))
            pHeader->labels.push_back(TextValue(line));
        else if (StartsWith(line, "trace"))
            pHeader->traces.push_back(TextValue(line));
        else if (StartsWith(line, "bufferUnit"))
        {
            CString unit = TextValue(line);
            pHeader->units.push_back(unit == "um" ? CString("\xB5m") : unit);
        }
        else if (StartsWith(line, "bufferRange"))
            pHeader->ranges.push_back(StringToDouble(line));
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

int CGraphReader::ReadPicoViewImageFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    PicoViewImageHeader_t header;
    if (!ReadImageHeader(pStream, &header))
        return RefuseForeignFile(IMAGE_READER, name, "its header has no data line");
    const std::size_t buffers = header.labels.size();
    if (buffers == 0 || header.traces.size() != buffers || header.units.size() != buffers ||
        header.ranges.size() != buffers)
        return RefuseForeignFile(IMAGE_READER, name, "its buffers are not described alike");
    if (header.mode == MODE_NONE)
        return RefuseForeignFile(IMAGE_READER, name, "its data mode is not known");
    int columns = 0;
    int rows = 0;
    if (!ToCount(header.lfColumns, &columns) || !ToCount(header.lfRows, &rows))
        return RefuseForeignFile(IMAGE_READER, name, "it has no columns or no rows");
    // A text value takes a digit and its line's end at least.
    const long long valueBytes = header.mode == MODE_BINARY_32 ? 4 : 2;
    const LONGLONG llLeft = pStream->GetLength() - pStream->GetPosition();
    if (!ValuesFit(rows, columns, valueBytes * static_cast<long long>(buffers), llLeft))
        return RefuseForeignFile(IMAGE_READER, name, "its buffers lie beyond its end");
    pContext->SetKeepTitles(true);
    const CString title = pContext->m_strFileName.IsEmpty() ? name : pContext->m_strFileName;
    try
    {
        std::unique_ptr<CBlockLineReader> pLines;
        if (header.mode == MODE_ASCII)
            pLines = std::make_unique<CBlockLineReader>(pStream, TEXT_BLOCK_BYTES, false);
        const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
        std::vector<std::int16_t> words;
        std::vector<std::int32_t> longs;
        for (std::size_t g = 0; g < buffers; ++g)
        {
            auto pImage = std::make_unique<CImageSTM>();
            pImage->SetSize(rows, columns);
            if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
                return RefuseForeignFile(IMAGE_READER, name, "no memory for its image");
            const double lfFactor =
                header.ranges[g] / (header.mode == MODE_BINARY_32 ? 2147483648.0 : 32768.0);
            if (header.mode == MODE_ASCII)
            {
                // One number a line; rows from the last, each from its first column.
                for (int r = rows - 1; r >= 0; --r)
                    for (int c = 0; c < columns; ++c)
                    {
                        const char* pLine = nullptr;
                        int length = 0;
                        if (!pLines->Next(&pLine, &length))
                            return g > 0 ? GRAPH_READ_OK
                                         : RefuseForeignFile(IMAGE_READER, name, "its values end early");
                        double value = 0.0;
                        ExtractNumbers(pLine, length, &value, 1);
                        pImage->m_mxData[r][c] = value * lfFactor;
                    }
            }
            else if (header.mode == MODE_BINARY)
            {
                words.resize(pixels);
                if (!pStream->ReadExactly(words.data(), pixels * sizeof(std::int16_t)))
                    return g > 0 ? GRAPH_READ_OK
                                 : RefuseForeignFile(IMAGE_READER, name, "its values end early");
                for (int r = 0; r < rows; ++r)
                    StoreRowReversed(words.data() + static_cast<std::size_t>(r) * columns, columns, lfFactor,
                                     pImage->m_mxData[r]);
            }
            else
            {
                longs.resize(pixels);
                if (!pStream->ReadExactly(longs.data(), pixels * sizeof(std::int32_t)))
                    return g > 0 ? GRAPH_READ_OK
                                 : RefuseForeignFile(IMAGE_READER, name, "its values end early");
                for (int r = 0; r < rows; ++r)
                    StoreRowReversed(longs.data() + static_cast<std::size_t>(r) * columns, columns, lfFactor,
                                     pImage->m_mxData[r]);
            }
            pImage->UpdateLimits();
            pImage->SetXOffset(CMeasure(header.lfXOffset, "m").GetNormalized());
            pImage->SetYOffset(CMeasure(header.lfYOffset, "m").GetNormalized());
            pImage->SetXAmplitude(CMeasure(header.lfXLength, "m").GetNormalized());
            pImage->SetYAmplitude(CMeasure(header.lfYLength, "m").GetNormalized());
            pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), header.units[g]));
            pImage->SetComments("Converted from PicoView Image files");
            pImage->m_strTitle = title;
            const bool bTrace = header.traces[g].Left(4) == "TRUE";
            pImage->BuildTitle(-1, header.labels[g] + (bTrace ? " trace" : " retrace"));
            if (!AddGraph(pImage.release(), pGraphs, pContext))
                break;
        }
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(IMAGE_READER, name, "no memory for its images");
    }
}

namespace
{
// A chunk line: the curve it belongs to, its point count and the X of its first point.
struct PicoViewChunk_t
{
    int iCurve;
    int points;
    double lfFirstX;
};

struct PicoViewSpectroscopyHeader_t
{
    std::vector<CString> labels;
    std::vector<CString> units;
    std::vector<CString> chunks;
    PicoViewMode_t mode = MODE_NONE;
};

constexpr const char* SPECTROSCOPY_READER = "ReadPicoViewSpectroscopyFile";

bool ReadSpectroscopyHeader(CZoltStream* pStream, PicoViewSpectroscopyHeader_t* pHeader)
{
    CString line;
    while (pStream->ReadString(line))
    {
        if (StartsWith(line, "data"))
        {
            const PicoViewMode_t mode = ModeOf(line);
            pHeader->mode = mode == MODE_BINARY_32 ? MODE_NONE : mode;
            return true;
        }
        if (StartsWith(line, "bufferLabel"))
            pHeader->labels.push_back(TextValue(line));
        else if (StartsWith(line, "bufferUnit"))
        {
            const CString unit = TextValue(line);
            pHeader->units.push_back(unit == "um" ? CString("\xB5m") : unit);
        }
        else if (StartsWith(line, "chunk"))
            pHeader->chunks.push_back(line);
    }
    return false;
}

// The chunk's numbers; false with fewer than five, or counts that are none.
bool ParseChunk(const CString& line, PicoViewChunk_t* pChunk)
{
    double numbers[5];
    if (ExtractNumbers(line.GetString(), line.GetLength(), numbers, 5) < 5)
        return false;
    if (!std::isfinite(numbers[0]) || std::fabs(numbers[0]) > INT_MAX || !std::isfinite(numbers[1]) ||
        numbers[1] < 1.0 || numbers[1] > INT_MAX)
        return false;
    *pChunk = {static_cast<int>(numbers[0]), static_cast<int>(numbers[1]), numbers[4]};
    return true;
}
} // namespace

int CGraphReader::ReadPicoViewSpectroscopyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                               CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    PicoViewSpectroscopyHeader_t header;
    if (!ReadSpectroscopyHeader(pStream, &header))
        return RefuseForeignFile(SPECTROSCOPY_READER, name, "its header has no data line");
    const int curves = static_cast<int>(header.labels.size()) - 1;
    if (curves < 1)
        return RefuseForeignFile(SPECTROSCOPY_READER, name, "it has no Y channel");
    if (header.mode == MODE_NONE)
        return RefuseForeignFile(SPECTROSCOPY_READER, name, "its data mode is not known");
    const auto Unit = [&header](std::size_t i)
    { return i < header.units.size() ? header.units[i] : CString(); };
    try
    {
        std::vector<PicoViewChunk_t> chunks;
        for (const CString& line : header.chunks)
        {
            PicoViewChunk_t chunk{};
            // A chunk line of fewer numbers ends the list.
            if (!ParseChunk(line, &chunk))
                break;
            chunks.push_back(chunk);
        }
        // The text reader reads ahead: the data's bytes are counted before it starts.
        const LONGLONG llDataBytes = pStream->GetLength() - pStream->GetPosition();
        std::unique_ptr<CBlockLineReader> pLines;
        if (header.mode == MODE_ASCII)
            pLines = std::make_unique<CBlockLineReader>(pStream, TEXT_BLOCK_BYTES, false);
        int handed = 0;
        for (int c = 0; c < curves; ++c)
        {
            // The chunks of this curve, taken from the list in file order.
            std::vector<PicoViewChunk_t> segments;
            for (auto it = chunks.begin(); it != chunks.end();)
                if (it->iCurve == c)
                {
                    segments.push_back(*it);
                    it = chunks.erase(it);
                }
                else
                    ++it;
            // A curve without segments ends the file's curves.
            if (segments.empty())
                break;
            long long total = 0;
            int longest = 0;
            for (const PicoViewChunk_t& segment : segments)
            {
                total += segment.points;
                longest = std::max(longest, segment.points);
            }
            // A text point takes a line of three numbers, a binary point a double; the curve's lines
            // all hold the longest's room, at most a point a byte of the file.
            if (total > llDataBytes / (header.mode == MODE_ASCII ? 6 : 8) ||
                !ValuesFit(static_cast<long long>(segments.size()), longest, 1, pStream->GetLength()))
                return handed > 0
                           ? GRAPH_READ_OK
                           : RefuseForeignFile(SPECTROSCOPY_READER, name, "its points lie beyond its end");
            auto pCurve = std::make_unique<CCurveFZ>(Unit(0), Unit(static_cast<std::size_t>(c) + 1), 0);
            const int lines = static_cast<int>(segments.size());
            if (!pCurve->SetSize(lines, longest, true))
                return RefuseForeignFile(SPECTROSCOPY_READER, name, "no memory for its curve");
            for (int l = 0; l < lines; ++l)
                pCurve->SetNumberOfPoints(l, segments[static_cast<std::size_t>(l)].points);
            pCurve->SetXAxisText(CFormattedString(header.labels[0] + " [#x]", true));
            pCurve->SetYAxisText(
                CFormattedString(header.labels[static_cast<std::size_t>(c) + 1] + " [#y]", true));
            bool bComplete = true;
            if (header.mode == MODE_ASCII)
            {
                const char* pLine = nullptr;
                int length = 0;
                // A line before the curve's points is skipped.
                bComplete = pLines->Next(&pLine, &length);
                for (int l = 0; bComplete && l < lines; ++l)
                    for (int k = 0; bComplete && k < segments[static_cast<std::size_t>(l)].points; ++k)
                    {
                        double numbers[3];
                        bComplete =
                            pLines->Next(&pLine, &length) && ExtractNumbers(pLine, length, numbers, 3) == 3;
                        if (bComplete)
                            pCurve->SetPoint(l, k, numbers[1], numbers[2]);
                    }
            }
            else
            {
                // Every segment runs over the X of the curve's first one, as the lines of a
                // force-distance curve share its axis.
                const double lfFirstX = segments.front().lfFirstX;
                const double lfStep = (segments.back().lfFirstX - lfFirstX) / longest;
                std::vector<double> values;
                for (int l = 0; bComplete && l < lines; ++l)
                {
                    const PicoViewChunk_t& segment = segments[static_cast<std::size_t>(l)];
                    values.resize(static_cast<std::size_t>(segment.points));
                    bComplete = pStream->ReadExactly(values.data(), values.size() * sizeof(double));
                    for (int k = 0; bComplete && k < segment.points; ++k)
                        pCurve->SetPoint(l, k, lfFirstX + k * lfStep, values[static_cast<std::size_t>(k)]);
                }
            }
            if (!bComplete)
                return handed > 0 ? GRAPH_READ_OK
                                  : RefuseForeignFile(SPECTROSCOPY_READER, name, "its points end early");
            pCurve->UpdateLimits(false);
            pCurve->SetComments("Converted from PicoView Spectroscopy files");
            ++handed;
            if (!AddGraph(pCurve.release(), pGraphs, pContext))
                break;
        }
        return handed > 0 ? GRAPH_READ_OK
                          : RefuseForeignFile(SPECTROSCOPY_READER, name, "it has no chunk lines");
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(SPECTROSCOPY_READER, name, "no memory for its curves");
    }
}
