#include "files/DataSectionHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <set>

#include "files/BlockLineReader.h"
#include "files/GraphReader.h"
#include "files/RowValues.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"

namespace
{
// Text lines are read in blocks of at most this many bytes.
constexpr std::size_t TEXT_BLOCK_BYTES = 1 << 20;
// Distinct x or y values lie at least this share of their range apart.
constexpr double DISTINCT_SHARE = 0.00001;
// Thinned grids keep about this many points a cell.
constexpr long long POINTS_PER_CELL = 10;
constexpr WORD BMP_SIGNATURE = 19778;
constexpr unsigned BMP_FILE_HEADER_BYTES = 14;
constexpr int MAX_PALETTE_BITS = 8;

LONGLONG BytesLeft(CCommonStreamInterface* pStream)
{
    return std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
}

template <typename T> T FromBytes(const unsigned char* pBytes)
{
    T value;
    std::memcpy(&value, pBytes, sizeof(T));
    return value;
}

// Raw blocks are read in pieces of whole rows at least this large, which a buffered stream hands
// over without copying them through its own window.
constexpr std::size_t RAW_BLOCK_PIECE_BYTES = 1 << 20;

template <typename T>
void DecodeNativeRow(const unsigned char* pBytes, int columns, bool bFlipColumns, double* pRow)
{
    for (int j = 0; j < columns; ++j, pBytes += sizeof(T))
        pRow[bFlipColumns ? columns - 1 - j : j] = FromBytes<T>(pBytes);
}

// One row of raw values; values stored as they are read in one typed loop.
void DecodeRawRow(const unsigned char* pBytes, int columns, int iDataType, bool bUnsigned, bool bReverseBytes,
                  bool bFlipColumns, double* pRow)
{
    if (!bUnsigned && !bReverseBytes)
        switch (iDataType)
        {
        case RAW_DATA_INT8:
            return DecodeNativeRow<std::int8_t>(pBytes, columns, bFlipColumns, pRow);
        case RAW_DATA_INT32:
            return DecodeNativeRow<std::int32_t>(pBytes, columns, bFlipColumns, pRow);
        case RAW_DATA_FLOAT32:
            return DecodeNativeRow<float>(pBytes, columns, bFlipColumns, pRow);
        case RAW_DATA_FLOAT64:
            return DecodeNativeRow<double>(pBytes, columns, bFlipColumns, pRow);
        default:
            return DecodeNativeRow<std::int16_t>(pBytes, columns, bFlipColumns, pRow);
        }
    const int bytes = RawValueBytes(iDataType);
    for (int j = 0; j < columns; ++j, pBytes += bytes)
        pRow[bFlipColumns ? columns - 1 - j : j] =
            DecodeRawValue(pBytes, iDataType, bUnsigned, bReverseBytes);
}

// The text of every non-empty line, its numbers handed to the sink; false when the stream fails.
template <typename Sink> bool ForEachNumberLine(CCommonStreamInterface* pStream, Sink sink)
{
    const std::size_t block = static_cast<std::size_t>(
        std::clamp<LONGLONG>(BytesLeft(pStream), 1, static_cast<LONGLONG>(TEXT_BLOCK_BYTES)));
    CBlockLineReader reader(pStream, block, false);
    std::vector<double> numbers;
    const char* pLine = nullptr;
    int length = 0;
    while (reader.Next(&pLine, &length))
    {
        while (length > 0 && (pLine[length - 1] == ' ' || pLine[length - 1] == '\t'))
            --length;
        const char* p = pLine;
        while (length > 0 && (*p == ' ' || *p == '\t'))
        {
            ++p;
            --length;
        }
        if (length == 0)
            continue;
        // A number takes a character and a separator.
        numbers.resize(static_cast<std::size_t>(length) / 2 + 1);
        const int count = ExtractNumbers(p, length, numbers.data(), static_cast<int>(numbers.size()));
        sink(numbers.data(), count);
    }
    return !reader.IsFailed();
}

// Counts the values of one axis that lie apart from every value kept before them.
int CountDistinct(const std::vector<CImageSTM::CScatteredPoint>& points,
                  double CImageSTM::CScatteredPoint::*pAxis, double lfRange)
{
    const double lfTolerance = DISTINCT_SHARE * lfRange;
    std::set<double> kept;
    for (const CImageSTM::CScatteredPoint& point : points)
    {
        const double value = point.*pAxis;
        const auto next = kept.upper_bound(value - lfTolerance);
        if (next == kept.end() || *next >= value + lfTolerance)
            kept.insert(value);
    }
    return static_cast<int>(kept.size());
}
} // namespace

int RawValueBytes(int iDataType)
{
    switch (iDataType)
    {
    case RAW_DATA_INT8:
        return 1;
    case RAW_DATA_INT32:
    case RAW_DATA_FLOAT32:
        return 4;
    case RAW_DATA_FLOAT64:
        return 8;
    default:
        return 2;
    }
}

long long RawBlockBytes(int iDataType, int nValues, int nLines)
{
    const long long lineBytes = static_cast<long long>(RawValueBytes(iDataType)) * nValues;
    if (nLines > 0 && lineBytes > std::numeric_limits<long long>::max() / nLines)
        return -1;
    return lineBytes * nLines;
}

int GetDataTypeSize(int iDataType)
{
    return iDataType >= RAW_DATA_INT8 && iDataType <= RAW_DATA_FLOAT64 ? RawValueBytes(iDataType) : -1;
}

bool ReadValueOfType(CCommonStreamInterface* pStream, bool bBigEndian, int iDataType, double* plfResult)
{
    if (!pStream || !plfResult)
        return false;
    switch (iDataType)
    {
    case RAW_DATA_INT8:
    {
        char value = 0;
        if (!pStream->ReadByte(&value))
            return false;
        *plfResult = static_cast<std::int8_t>(value);
        return true;
    }
    case RAW_DATA_INT16:
    {
        short value = 0;
        if (!pStream->ReadInt16(&value, bBigEndian))
            return false;
        *plfResult = value;
        return true;
    }
    case RAW_DATA_INT32:
    {
        int value = 0;
        if (!pStream->ReadInt32(&value, bBigEndian))
            return false;
        *plfResult = value;
        return true;
    }
    case RAW_DATA_FLOAT32:
    {
        float value = 0.0f;
        if (!pStream->ReadInt32(&value, bBigEndian))
            return false;
        *plfResult = value;
        return true;
    }
    case RAW_DATA_FLOAT64:
    {
        double value = 0.0;
        if (!pStream->ReadDouble(&value, bBigEndian))
            return false;
        *plfResult = value;
        return true;
    }
    default:
        return false;
    }
}

void SetForeignCalibrations(CImageSTM* pImage)
{
    constexpr const char* ANGSTROM = "\xC5";
    // The acquisition's 16-bit range over its +-3 V.
    constexpr double VOLTS_PER_RAW_UNIT = 3.0 / 32768.0;
    const double lfRange = pImage->GetMaximum() - pImage->GetMinimum();
    // A flat image spans no counts, and a unit that is no length no Angstroms.
    if (ConvertUnitFactor(pImage->GetZUnit(), "nm") != -1.0 && lfRange > 0.0 && std::isfinite(lfRange))
        pImage->SetZCalibration(
            CMeasure(pImage->GetZAmplitude().GetValue(ANGSTROM) / (lfRange * VOLTS_PER_RAW_UNIT), "\xC5/V"));
    else
        pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetZGain(1.0);
}

double DecodeRawValue(const unsigned char* pBytes, int iDataType, bool bUnsigned, bool bReverseBytes)
{
    const int bytes = RawValueBytes(iDataType);
    unsigned char value[8];
    std::memcpy(value, pBytes, static_cast<std::size_t>(bytes));
    if (bReverseBytes)
        std::reverse(value, value + bytes);
    if (bUnsigned)
    {
        if (iDataType == RAW_DATA_INT8)
            return value[0];
        if (iDataType == RAW_DATA_INT32)
            return FromBytes<std::uint32_t>(value);
        return FromBytes<std::uint16_t>(value);
    }
    switch (iDataType)
    {
    case RAW_DATA_INT8:
        return FromBytes<std::int8_t>(value);
    case RAW_DATA_INT32:
        return FromBytes<std::int32_t>(value);
    case RAW_DATA_FLOAT32:
        return FromBytes<float>(value);
    case RAW_DATA_FLOAT64:
        return FromBytes<double>(value);
    default:
        return FromBytes<std::int16_t>(value);
    }
}

CImageSTM* ReadRawImageBlock(CCommonStreamInterface* pStream, int columns, int rows, bool bReverseBytes,
                             bool bUnsigned, int iDataType, bool bFlipColumns, bool bFlipRows, double lfXSize,
                             double lfYSize, double lfZSize, bool bUseZSize, int iFrame, const CString& xUnit,
                             const CString& yUnit, const CString& zUnit)
{
    if (!pStream || columns <= 0 || rows <= 0 || iFrame < 0)
        return nullptr;
    const long long bytes = RawValueBytes(iDataType);
    const long long frameBytes = RawBlockBytes(iDataType, columns, rows);
    // The frame and every one before it lie in the stream.
    if (frameBytes < 0 || frameBytes > BytesLeft(pStream) / (static_cast<long long>(iFrame) + 1))
    {
        LogMessage("[ReadRawImageBlock] Frame %d of %d x %d values lies beyond the %lld bytes left", iFrame,
                   columns, rows, static_cast<long long>(BytesLeft(pStream)));
        return nullptr;
    }
    try
    {
        pStream->Seek(frameBytes * iFrame, 1);
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return nullptr;
        const std::size_t rowBytes = static_cast<std::size_t>(bytes * columns);
        const int piece = static_cast<int>(std::min<std::size_t>(
            static_cast<std::size_t>(rows), (RAW_BLOCK_PIECE_BYTES + rowBytes - 1) / rowBytes));
        std::vector<unsigned char> buffer(rowBytes * static_cast<std::size_t>(piece));
        for (int first = 0; first < rows; first += piece)
        {
            const int count = std::min(piece, rows - first);
            const unsigned pieceBytes = static_cast<unsigned>(rowBytes * static_cast<std::size_t>(count));
            if (pStream->Read(buffer.data(), pieceBytes) != pieceBytes)
                return nullptr;
            for (int k = 0; k < count; ++k)
            {
                const int i = first + k;
                DecodeRawRow(buffer.data() + rowBytes * static_cast<std::size_t>(k), columns, iDataType,
                             bUnsigned, bReverseBytes, bFlipColumns,
                             pImage->m_mxData[bFlipRows ? rows - 1 - i : i]);
            }
        }
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(lfXSize, xUnit));
        pImage->SetYAmplitude(CMeasure(lfYSize, yUnit));
        pImage->SetZAmplitude(
            CMeasure(bUseZSize ? lfZSize : pImage->GetMaximum() - pImage->GetMinimum(), zUnit));
        pImage->UpdateDACRange();
        return pImage.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadRawImageBlock] Out of memory for %d x %d values", columns, rows);
        return nullptr;
    }
}

template <class T>
bool ReadScaledRowsReversed(CCommonStreamInterface* pStream, bool bReverseBytes, double lfScale,
                            double lfOffset, CImageSTM* pImage)
{
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    if (!pStream || rows <= 0 || columns <= 0)
        return false;
    const std::size_t rowValues = static_cast<std::size_t>(columns);
    const int piece = static_cast<int>(std::clamp<std::size_t>(
        RAW_BLOCK_PIECE_BYTES / (rowValues * sizeof(T)), 1, static_cast<std::size_t>(rows)));
    const auto pValues = std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(piece) * rowValues);
    RunningLimits_t running = StartLimits();
    for (int first = 0; first < rows; first += piece)
    {
        const int count = std::min(piece, rows - first);
        const std::size_t values = static_cast<std::size_t>(count) * rowValues;
        if (!pStream->ReadExactly(pValues.get(), values * sizeof(T)))
            return false;
        if (bReverseBytes)
        {
            auto* pBytes = reinterpret_cast<unsigned char*>(pValues.get());
            for (std::size_t i = 0; i < values; ++i)
                std::reverse(pBytes + i * sizeof(T), pBytes + (i + 1) * sizeof(T));
        }
        for (int k = 0; k < count; ++k)
            StoreScaledRowReversed(pValues.get() + static_cast<std::size_t>(k) * rowValues, columns, lfScale,
                                   lfOffset, pImage->m_mxData[first + k], &running);
    }
    const RowExtremes_t<double> limits = FinishLimits(running);
    pImage->SetMaximum(limits.max);
    pImage->SetMinimum(limits.min);
    return true;
}

template bool ReadScaledRowsReversed<std::int8_t>(CCommonStreamInterface*, bool, double, double, CImageSTM*);
template bool ReadScaledRowsReversed<std::uint8_t>(CCommonStreamInterface*, bool, double, double, CImageSTM*);
template bool ReadScaledRowsReversed<std::int16_t>(CCommonStreamInterface*, bool, double, double, CImageSTM*);
template bool ReadScaledRowsReversed<std::uint16_t>(CCommonStreamInterface*, bool, double, double,
                                                    CImageSTM*);
template bool ReadScaledRowsReversed<std::int32_t>(CCommonStreamInterface*, bool, double, double, CImageSTM*);
template bool ReadScaledRowsReversed<std::uint32_t>(CCommonStreamInterface*, bool, double, double,
                                                    CImageSTM*);
template bool ReadScaledRowsReversed<std::int64_t>(CCommonStreamInterface*, bool, double, double, CImageSTM*);
template bool ReadScaledRowsReversed<float>(CCommonStreamInterface*, bool, double, double, CImageSTM*);
template bool ReadScaledRowsReversed<double>(CCommonStreamInterface*, bool, double, double, CImageSTM*);

CImageSTM* ReadTextMatrixImage(CCommonStreamInterface* pStream, double lfXSize, double lfYSize,
                               bool bFlipColumns, bool bFlipRows, const CString& xUnit, const CString& yUnit,
                               const CString& zUnit)
{
    if (!pStream)
        return nullptr;
    try
    {
        std::vector<double> values;
        int rows = 0;
        if (!ForEachNumberLine(pStream,
                               [&](const double* pNumbers, int count)
                               {
                                   values.insert(values.end(), pNumbers, pNumbers + count);
                                   if (rows < std::numeric_limits<int>::max())
                                       ++rows;
                               }))
            return nullptr;
        const long long columnsWide = rows > 0 ? static_cast<long long>(values.size()) / rows : 0;
        if ((rows <= 1 && columnsWide <= 1) || columnsWide < 1 ||
            columnsWide > std::numeric_limits<int>::max())
            return nullptr;
        const int columns = static_cast<int>(columnsWide);
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return nullptr;
        std::size_t k = 0;
        for (int i = 0; i < rows; ++i)
        {
            double* pRow = pImage->m_mxData[bFlipRows ? rows - 1 - i : i];
            for (int j = 0; j < columns; ++j)
                pRow[bFlipColumns ? columns - 1 - j : j] = values[k++];
        }
        pImage->SetXAmplitude(CMeasure(lfXSize, xUnit));
        pImage->SetYAmplitude(CMeasure(lfYSize, yUnit));
        pImage->SetZAmplitude(CMeasure(0.0, zUnit));
        pImage->UpdateZAmplitude();
        return pImage.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadTextMatrixImage] Out of memory");
        return nullptr;
    }
}

bool CountXyzGrid(const std::vector<CImageSTM::CScatteredPoint>& points, int* pColumns, int* pRows)
{
    if (points.empty() || !pColumns || !pRows)
        return false;
    double xMinimum = points[0].m_lfX, xMaximum = xMinimum;
    double yMinimum = points[0].m_lfY, yMaximum = yMinimum;
    for (const CImageSTM::CScatteredPoint& point : points)
    {
        xMinimum = std::min(xMinimum, point.m_lfX);
        xMaximum = std::max(xMaximum, point.m_lfX);
        yMinimum = std::min(yMinimum, point.m_lfY);
        yMaximum = std::max(yMaximum, point.m_lfY);
    }
    const double xRange = xMaximum - xMinimum;
    const double yRange = yMaximum - yMinimum;
    if (!(xRange > 0.0) || !(yRange > 0.0) || !std::isfinite(xRange) || !std::isfinite(yRange))
        return false;
    int columns = CountDistinct(points, &CImageSTM::CScatteredPoint::m_lfX, xRange);
    int rows = CountDistinct(points, &CImageSTM::CScatteredPoint::m_lfY, yRange);
    const long long cells = static_cast<long long>(columns) * rows;
    const long long wanted = static_cast<long long>(points.size()) * POINTS_PER_CELL;
    if (wanted < cells)
    {
        const float f = std::sqrt(static_cast<float>(wanted) / static_cast<float>(cells));
        columns = std::max(1, static_cast<int>(static_cast<float>(columns) * f));
        rows = std::max(1, static_cast<int>(static_cast<float>(rows) * f));
    }
    *pColumns = columns;
    *pRows = rows;
    return true;
}

CImageSTM* ReadXyzTextImage(CCommonStreamInterface* pStream, const CString& xUnit, const CString& yUnit,
                            const CString& zUnit, bool bReverseColumns, bool bReverseRows)
{
    if (!pStream)
        return nullptr;
    try
    {
        std::vector<CImageSTM::CScatteredPoint> points;
        if (!ForEachNumberLine(pStream,
                               [&](const double* pNumbers, int count)
                               {
                                   points.emplace_back(count > 0 ? pNumbers[0] : 0.0,
                                                       count > 1 ? pNumbers[1] : 0.0,
                                                       count > 2 ? pNumbers[2] : 0.0);
                               }))
            return nullptr;
        if (points.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return nullptr;
        int columns = 0;
        int rows = 0;
        if (!CountXyzGrid(points, &columns, &rows))
        {
            LogMessage("[ReadXyzTextImage] %zu points span no x or y range", points.size());
            return nullptr;
        }
        CArray<CImageSTM::CScatteredPoint*> pointers;
        pointers.SetSize(static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            pointers[static_cast<int>(i)] = &points[i];
        auto pImage = std::make_unique<CImageSTM>();
        if (!pImage->InterpolateScattered(pointers, xUnit, yUnit, zUnit, false, bReverseColumns, bReverseRows,
                                          columns, rows))
            return nullptr;
        pImage->UpdateZAmplitude();
        return pImage.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadXyzTextImage] Out of memory");
        return nullptr;
    }
}

double ReadTypedValue(CCommonStreamInterface* pStream, int byteCount, int iTypeCode)
{
    unsigned char buffer[8] = {};
    if (!pStream)
        return 0.0;
    pStream->Read(buffer, static_cast<unsigned>(std::clamp(byteCount, 0, 8)));
    switch (iTypeCode)
    {
    case TYPED_VALUE_FLOAT32:
        return FromBytes<float>(buffer);
    case TYPED_VALUE_FLOAT64:
        return FromBytes<double>(buffer);
    case TYPED_VALUE_INT8:
        return FromBytes<std::int8_t>(buffer);
    case TYPED_VALUE_INT16:
        return FromBytes<std::int16_t>(buffer);
    case TYPED_VALUE_INT32:
        return FromBytes<std::int32_t>(buffer);
    case TYPED_VALUE_UINT32:
        return FromBytes<std::uint32_t>(buffer);
    default:
        return 0.0;
    }
}

bool ReadDeltaCodedImage(CCommonStreamInterface* pStream, CImageSTM* pImage)
{
    if (!pStream || !pImage)
        return false;
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    // Each pixel takes a byte at least.
    if (static_cast<long long>(rows) * columns > BytesLeft(pStream))
        return false;
    for (int r = rows - 1; r >= 0; --r)
    {
        if (columns == 0)
            break;
        std::int16_t running = 0;
        if (pStream->Read(&running, sizeof(running)) != sizeof(running))
            return false;
        double* pRow = pImage->m_mxData[r];
        pRow[columns - 1] = running;
        for (int c = columns - 2; c >= 0; --c)
        {
            std::int8_t delta = 0;
            if (pStream->Read(&delta, 1) != 1)
                return false;
            if (delta != std::numeric_limits<std::int8_t>::min())
                running = static_cast<std::int16_t>(running + delta);
            else if (pStream->Read(&running, sizeof(running)) != sizeof(running))
                return false;
            pRow[c] = running;
        }
    }
    return true;
}

bool ReadBmpFileData(CBmpFileData* pData, CCommonStreamInterface* pStream)
{
    if (!pData)
        return false;
    FreeBmpFileData(pData);
    *pData = CBmpFileData();
    if (!pStream)
        return false;
    pStream->SeekToBegin();
    unsigned char fileHeader[BMP_FILE_HEADER_BYTES] = {};
    if (pStream->Read(fileHeader, BMP_FILE_HEADER_BYTES) != BMP_FILE_HEADER_BYTES ||
        pStream->Read(&pData->info, sizeof(pData->info)) != sizeof(pData->info))
        return false;
    pData->wType = FromBytes<WORD>(fileHeader);
    pData->dwFileSize = FromBytes<DWORD>(fileHeader + 2);
    pData->dwPixelOffset = FromBytes<DWORD>(fileHeader + 10);
    const WORD bits = pData->info.biBitCount;
    if (pData->wType != BMP_SIGNATURE ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    {
        LogMessage("[ReadBmpFileData] Not a bitmap of a known depth (%u bits)", static_cast<unsigned>(bits));
        return false;
    }
    try
    {
        if (bits <= MAX_PALETTE_BITS)
        {
            const DWORD used = pData->info.biClrUsed;
            const DWORD entries = used != 0 ? used : (DWORD{1} << bits);
            if (entries > (DWORD{1} << bits) || entries > MAX_BMP_PALETTE_ENTRIES ||
                static_cast<LONGLONG>(entries) * 4 > BytesLeft(pStream))
            {
                LogMessage("[ReadBmpFileData] A colour table of %u entries for %u bits",
                           static_cast<unsigned>(entries), static_cast<unsigned>(bits));
                return false;
            }
            pData->nPaletteEntries = static_cast<int>(entries);
            pData->pPalette = new RGBQUAD[entries];
            const unsigned paletteBytes = static_cast<unsigned>(entries * sizeof(RGBQUAD));
            if (pStream->Read(pData->pPalette, paletteBytes) != paletteBytes)
            {
                FreeBmpFileData(pData);
                return false;
            }
        }
        const LONGLONG llLength = pStream->GetLength();
        const LONGLONG llOffset = pData->dwPixelOffset;
        const LONGLONG llSize = pData->info.biSizeImage != 0 ? pData->info.biSizeImage : llLength - llOffset;
        if (llOffset > llLength || llSize <= 0 || llSize > llLength - llOffset)
        {
            LogMessage("[ReadBmpFileData] %lld bytes of pixels at %lld lie beyond the file",
                       static_cast<long long>(llSize), static_cast<long long>(llOffset));
            FreeBmpFileData(pData);
            return false;
        }
        pData->dwPixelBytes = static_cast<DWORD>(llSize);
        pData->pPixels = new BYTE[pData->dwPixelBytes];
        pStream->Seek(llOffset, 0);
        if (pStream->Read(pData->pPixels, pData->dwPixelBytes) != pData->dwPixelBytes)
        {
            FreeBmpFileData(pData);
            return false;
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadBmpFileData] Out of memory");
        FreeBmpFileData(pData);
        return false;
    }
}

void FreeBmpFileData(CBmpFileData* pData)
{
    if (!pData)
        return;
    delete[] pData->pPalette;
    pData->pPalette = nullptr;
    pData->nPaletteEntries = 0;
    delete[] pData->pPixels;
    pData->pPixels = nullptr;
    pData->dwPixelBytes = 0;
}

bool StreamEndsWith(CCommonStreamInterface* pStream, const char* pszText)
{
    const LONGLONG llBytes = static_cast<LONGLONG>(std::strlen(pszText));
    const LONGLONG llFrom = pStream->GetLength() - llBytes;
    std::vector<char> tail(static_cast<std::size_t>(llBytes));
    return llFrom >= 0 && pStream->Seek(llFrom, 0) == llFrom &&
           pStream->ReadExactly(tail.data(), tail.size()) &&
           std::memcmp(tail.data(), pszText, tail.size()) == 0;
}

int RefuseForeignFile(const char* pszReader, const CString& fileName, const char* pszWhy)
{
    LogMessage("[CGraphReader::%s] %s is refused: %s", pszReader, fileName.GetString(), pszWhy);
    return GRAPH_READ_UNREADABLE;
}
