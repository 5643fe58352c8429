#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/BlockLineReader.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "platform/win/CRuntime.h"

namespace
{
// Data lines are read in blocks of at most this many bytes.
constexpr std::size_t BLOCK_BYTES = 1 << 20;
// Longer unit words are cut.
constexpr int MAX_UNIT_LENGTH = 19;
constexpr int AMPLITUDE_LINES = 3;

constexpr const char* ASCII_VERSION = "1.0 (April 2000)";
constexpr const char* ASCII_HEAD_TYPE = "AFM";
constexpr const char* ASCII_CHANNEL = "Topography";

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// The line without its leading and trailing blanks.
void TrimBlanks(const char** ppLine, int* pLength)
{
    const char* p = *ppLine;
    int n = *pLength;
    while (n > 0 && IsBlank(*p))
    {
        ++p;
        --n;
    }
    while (n > 0 && IsBlank(p[n - 1]))
        --n;
    *ppLine = p;
    *pLength = n;
}

LONGLONG BytesLeft(CCommonStreamInterface* pStream)
{
    return std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
}

std::size_t BlockBytes(CCommonStreamInterface* pStream)
{
    return static_cast<std::size_t>(std::clamp<LONGLONG>(BytesLeft(pStream), 1, BLOCK_BYTES));
}

// "X Amplitude: 250 nm": the number and the unit word after the first ':' replace what they
// give of the measure; a line without them leaves it.
void ParseAmplitudeLine(const CString& line, CMeasure* pAmplitude)
{
    const int colon = line.Find(':');
    if (colon < 0)
        return;
    double value = 0.0;
    char unit[MAX_UNIT_LENGTH + 1] = {};
    const int fields = SscanfC(line.GetString() + colon, ": %lf %19s", &value, unit);
    if (fields >= 1 && std::isfinite(value))
        pAmplitude->SetValue(value);
    if (fields == 2)
        pAmplitude->SetUnit(unit);
}

// The fixed values of an image that comes without a header.
void SetCalibrationDefaults(CImageSTM* pImage)
{
    SetForeignCalibrations(pImage);
    pImage->SetVersion(ASCII_VERSION);
    pImage->SetHeadType(ASCII_HEAD_TYPE);
    pImage->SetAcquisitionChannel(ASCII_CHANNEL);
    pImage->SetAcquisitionPrimaryChannel(ASCII_CHANNEL);
}

// The units of a title line: the bracketed texts in order, X, Y and Z, as long as both brackets
// come.
void ParseUnitLine(const char* pLine, int length, CString* pUnits, int count)
{
    const char* p = pLine;
    const char* const end = pLine + length;
    for (int i = 0; i < count; ++i)
    {
        const char* open = std::find(p, end, '[');
        if (open == end)
            return;
        const char* close = std::find(open + 1, end, ']');
        if (close == end)
            return;
        pUnits[i] =
            CString(open + 1, static_cast<int>(std::min<std::ptrdiff_t>(close - open - 1, MAX_UNIT_LENGTH)));
        p = close + 1;
    }
}

bool IsPointLine(const char* pLine, int length)
{
    return length > 0 && ((pLine[0] >= '0' && pLine[0] <= '9') || pLine[0] == '.' || pLine[0] == '-');
}

// The numbers after the first blank of a point line, into the scratch; their count.
int ReadPointRest(const char* pLine, int length, std::vector<double>* pScratch)
{
    const char* blank = std::find_if(pLine, pLine + length, IsBlank);
    const int rest = static_cast<int>(pLine + length - blank);
    pScratch->resize(static_cast<std::size_t>(rest / 2 + 1));
    return ExtractNumbers(blank, rest, pScratch->data(), static_cast<int>(pScratch->size()));
}
} // namespace

CImageSTM* CGraphReader::ReadAsciiMatrix(CCommonStreamInterface* pStream, bool bLabelled) const
{
    if (!pStream)
        return nullptr;
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        CMeasure amplitudes[AMPLITUDE_LINES] = {pImage->GetXAmplitude(), pImage->GetYAmplitude(),
                                                pImage->GetZAmplitude()};
        CString line;
        for (CMeasure& amplitude : amplitudes)
            if (pStream->ReadString(line))
                ParseAmplitudeLine(line, &amplitude);
        if (bLabelled)
            pStream->ReadString(line);

        // The rows are counted first, so that the matrix is the one allocation of the data.
        const LONGLONG llDataStart = pStream->GetPosition();
        const LONGLONG llDataBytes = BytesLeft(pStream);
        const int labels = bLabelled ? 1 : 0;
        int rows = 0;
        int columns = 0;
        {
            CBlockLineReader reader(pStream, BlockBytes(pStream), false);
            const char* pLine = nullptr;
            int length = 0;
            while (reader.Next(&pLine, &length))
            {
                TrimBlanks(&pLine, &length);
                if (length == 0)
                    continue;
                if (rows == 0)
                    columns =
                        ExtractNumbers(pLine, length, nullptr, std::numeric_limits<int>::max()) - labels;
                if (rows == std::numeric_limits<int>::max())
                    break;
                ++rows;
            }
            if (reader.IsFailed())
                return nullptr;
        }
        // Each number of a row takes a character and a separator.
        if (rows == 0 || columns <= 0 ||
            static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(columns + labels) >
                static_cast<unsigned long long>(llDataBytes) / 2 + 1)
        {
            LogMessage("[CGraphReader::ReadAsciiMatrix] %d rows of %d values do not fit in %lld bytes", rows,
                       std::max(columns, 0), static_cast<long long>(llDataBytes));
            return nullptr;
        }
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        {
            LogMessage("[CGraphReader::ReadAsciiMatrix] No memory for %d x %d values", rows, columns);
            return nullptr;
        }

        pStream->Seek(llDataStart, 0);
        CBlockLineReader reader(pStream, BlockBytes(pStream), false);
        std::vector<double> labelled(bLabelled ? static_cast<std::size_t>(columns) + 1 : 0);
        const char* pLine = nullptr;
        int length = 0;
        for (int r = 0; r < rows;)
        {
            if (!reader.Next(&pLine, &length))
            {
                LogMessage("[CGraphReader::ReadAsciiMatrix] The data end after %d of %d rows", r, rows);
                return nullptr;
            }
            TrimBlanks(&pLine, &length);
            if (length == 0)
                continue;
            // Numbers beyond the first row's are dropped.
            double* pTarget = bLabelled ? labelled.data() : pImage->m_mxData[r];
            if (ExtractNumbers(pLine, length, pTarget, columns + labels) < columns + labels)
            {
                LogMessage("[CGraphReader::ReadAsciiMatrix] Row %d holds fewer than %d values", r, columns);
                return nullptr;
            }
            if (bLabelled)
                std::copy(labelled.begin() + 1, labelled.end(), pImage->m_mxData[r]);
            ++r;
        }
        reader.Finish();

        pImage->SetXAmplitude(amplitudes[0]);
        pImage->SetYAmplitude(amplitudes[1]);
        pImage->SetZAmplitude(amplitudes[2]);
        pImage->UpdateZAmplitude();
        SetCalibrationDefaults(pImage.get());
        return pImage.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadAsciiMatrix] Out of memory");
        return nullptr;
    }
}

CImageSTM* CGraphReader::ReadAsciiXYZ(CCommonStreamInterface* pStream) const
{
    if (!pStream)
        return nullptr;
    try
    {
        // The point lines are counted first (the units read on the way), so that the points take
        // exactly what they need.
        const LONGLONG llDataStart = pStream->GetPosition();
        CString units[3];
        std::size_t points = 0;
        {
            CBlockLineReader reader(pStream, BlockBytes(pStream), false);
            const char* pLine = nullptr;
            int length = 0;
            while (reader.Next(&pLine, &length))
            {
                TrimBlanks(&pLine, &length);
                if (IsPointLine(pLine, length))
                    ++points;
                else if (length > 0)
                    ParseUnitLine(pLine, length, units, 3);
            }
            if (reader.IsFailed())
                return nullptr;
        }
        if (points == 0 || points > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        {
            LogMessage("[CGraphReader::ReadAsciiXYZ] %zu points make no image", points);
            return nullptr;
        }

        std::vector<CImageSTM::CScatteredPoint> values;
        values.reserve(points);
        pStream->Seek(llDataStart, 0);
        CBlockLineReader reader(pStream, BlockBytes(pStream), false);
        std::vector<double> rest;
        int firstCount = 0;
        const char* pLine = nullptr;
        int length = 0;
        while (values.size() < points && reader.Next(&pLine, &length))
        {
            TrimBlanks(&pLine, &length);
            if (!IsPointLine(pLine, length))
                continue;
            double x = 0.0;
            ExtractNumbers(pLine, length, &x, 1);
            const int count = ReadPointRest(pLine, length, &rest);
            if (values.empty())
                firstCount = count;
            // x, y and z at least, and never fewer numbers than the first point.
            if (count < 2 || count < firstCount)
            {
                LogMessage("[CGraphReader::ReadAsciiXYZ] Point %zu holds %d numbers after x, not %d",
                           values.size(), count, std::max(firstCount, 2));
                return nullptr;
            }
            values.emplace_back(x, rest[0], rest[static_cast<std::size_t>(count) - 1]);
        }
        reader.Finish();
        if (values.size() < points)
        {
            LogMessage("[CGraphReader::ReadAsciiXYZ] The data end after %zu of %zu points", values.size(),
                       points);
            return nullptr;
        }

        CArray<CImageSTM::CScatteredPoint*> pointers;
        pointers.SetSize(static_cast<int>(points));
        for (std::size_t i = 0; i < points; ++i)
            pointers[static_cast<int>(i)] = &values[i];
        auto pImage = std::make_unique<CImageSTM>();
        // The export writes each row from its last column at x = 0.
        if (!pImage->InterpolateScattered(pointers, units[0], units[1], units[2], false, true, false, -1, -1))
        {
            LogMessage("[CGraphReader::ReadAsciiXYZ] The %zu points give no image", points);
            return nullptr;
        }
        SetCalibrationDefaults(pImage.get());
        return pImage.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadAsciiXYZ] Out of memory");
        return nullptr;
    }
}

CImageSpectroscopyImaging* CGraphReader::ReadAsciiXYZF(CCommonStreamInterface* pStream) const
{
    if (!pStream)
        return nullptr;
    try
    {
        constexpr int VALUES_PER_POINT = 4;
        CString units[VALUES_PER_POINT];
        std::vector<double> points;
        CBlockLineReader reader(pStream, BlockBytes(pStream), false);
        const char* pLine = nullptr;
        int length = 0;
        while (reader.Next(&pLine, &length))
        {
            TrimBlanks(&pLine, &length);
            if (!IsPointLine(pLine, length))
            {
                if (length > 0 && points.empty())
                    ParseUnitLine(pLine, length, units, VALUES_PER_POINT);
                continue;
            }
            double values[VALUES_PER_POINT] = {};
            if (ExtractNumbers(pLine, length, values, VALUES_PER_POINT) < VALUES_PER_POINT)
            {
                LogMessage("[CGraphReader::ReadAsciiXYZF] Point %zu holds fewer than four numbers",
                           points.size() / VALUES_PER_POINT);
                return nullptr;
            }
            points.insert(points.end(), std::begin(values), std::end(values));
        }
        reader.Finish();
        const std::size_t count = points.size() / VALUES_PER_POINT;
        if (reader.IsFailed() || count == 0 ||
            count > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        {
            LogMessage("[CGraphReader::ReadAsciiXYZF] %zu points make no data set", count);
            return nullptr;
        }
        auto pDataSet = std::make_unique<CImageSpectroscopyImaging>();
        if (!pDataSet->BuildFromPoints(points.data(), static_cast<int>(count), units[0], units[1], units[2],
                                       units[3], true, false, false, true))
        {
            LogMessage("[CGraphReader::ReadAsciiXYZF] The %zu points lie on no raster", count);
            return nullptr;
        }
        pDataSet->SetSecondImage(pDataSet->GetTopography());
        return pDataSet.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadAsciiXYZF] Out of memory");
        return nullptr;
    }
}
