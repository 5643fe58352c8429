#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/QuellbrandtHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"
#include "platform/kits/ZlibBuffer.h"

namespace
{
constexpr const char* INTEGER_SECTION = "[Parameter]";
constexpr const char* FLOAT_SECTION = "[Paramet32]";
constexpr const char* COMPRESSED_SECTION = "[Paramco32]";
constexpr const char* DATA_MARKER = "DATA";
// The compressed floats stand from here to the end of the file.
constexpr LONGLONG COMPRESSED_DATA_OFFSET = 16384;
// The decompression buffer's room beyond the channels' floats, whose first 4 bytes are skipped.
constexpr long long COMPRESSED_EXTRA_BYTES = 33280;
constexpr std::size_t COMPRESSED_SKIPPED_BYTES = 4;
// zlib's largest ratio of decompressed to compressed bytes.
constexpr long long ZLIB_MAXIMUM_RATIO = 1032;
constexpr std::size_t MARKER_BLOCK_BYTES = 1 << 16;

enum HeaderValue_e
{
    COLUMNS,
    ROWS,
    X_STEP,
    X_GAIN,
    X_FACTOR,
    Z_GAIN,
    Z_FACTOR,
    BIAS,
    VALUE_COUNT
};

// The keys of both forms of the header; the second form's converter factors are in Angstroms.
struct HeaderKey_t
{
    const char* pszKey;
    HeaderValue_e eValue;
    double lfScale;
};
constexpr HeaderKey_t HEADER_KEYS[] = {
    {"Num.X=", COLUMNS, 1.0},     {"Num.X / Num.X=", COLUMNS, 1.0},
    {"Num.Y=", ROWS, 1.0},        {"Num.Y / Num.Y=", ROWS, 1.0},
    {"Delta X=", X_STEP, 1.0},    {"Delta X / Delta X [Dac]=", X_STEP, 1.0},
    {"GainX=", X_GAIN, 1.0},      {"GainX / GainX=", X_GAIN, 1.0},
    {"Dactonmx=", X_FACTOR, 1.0}, {"Dacto[A]xy=", X_FACTOR, 0.1},
    {"GainZ=", Z_GAIN, 1.0},      {"GainZ / GainZ=", Z_GAIN, 1.0},
    {"Dactonmz=", Z_FACTOR, 1.0}, {"Dacto[A]z=", Z_FACTOR, 0.1},
    {"BiasVoltage=", BIAS, 1.0},  {"BiasVoltage / BiasVolt.[mV]=", BIAS, 1.0},
};

struct QuellbrandtHeader_t
{
    double values[VALUE_COUNT] = {0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0};
    double lfChannels = 0.0;
};

void ParseHeaderLine(const CString& line, QuellbrandtHeader_t* pHeader)
{
    if (StartsWith(line, "Channels=") || StartsWith(line, "Channels / Channels="))
    {
        pHeader->lfChannels = StringToDouble(line);
        return;
    }
    for (const HeaderKey_t& key : HEADER_KEYS)
    {
        CString rest;
        if (StartsWith(line, key.pszKey, true, &rest))
        {
            pHeader->values[key.eValue] = StringToDouble(rest) * key.lfScale;
            return;
        }
    }
}

bool ToCount(double lfValue, long long* pCount)
{
    if (!std::isfinite(lfValue) || lfValue < 0.0 || lfValue > std::numeric_limits<int>::max())
        return false;
    *pCount = static_cast<long long>(lfValue);
    return true;
}

// Moves the stream just behind the next "DATA"; false when the stream ends before one.
bool SkipToMarker(CZoltStream* pStream)
{
    const std::size_t markerLength = std::strlen(DATA_MARKER);
    std::vector<char> block(MARKER_BLOCK_BYTES + markerLength);
    std::size_t kept = 0;
    for (;;)
    {
        const LONGLONG llBlockStart = pStream->GetPosition() - static_cast<LONGLONG>(kept);
        // A read beyond the end delivers nothing: the block takes at most what is left.
        const LONGLONG llLeft = std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
        const unsigned wanted = static_cast<unsigned>(std::min<LONGLONG>(llLeft, MARKER_BLOCK_BYTES));
        const unsigned read = wanted > 0 ? pStream->Read(block.data() + kept, wanted) : 0;
        const std::size_t filled = kept + read;
        const auto found = std::search(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(filled),
                                       DATA_MARKER, DATA_MARKER + markerLength);
        if (found != block.begin() + static_cast<std::ptrdiff_t>(filled))
        {
            const LONGLONG llBehind =
                llBlockStart + (found - block.begin()) + static_cast<LONGLONG>(markerLength);
            return pStream->Seek(llBehind, 0) == llBehind;
        }
        if (read == 0)
            return false;
        // A marker cut by the block's end is found with the next block.
        kept = std::min(filled, markerLength - 1);
        std::memmove(block.data(), block.data() + filled - kept, kept);
    }
}

constexpr const char* READER = "ReadParamcoFile";

// Stored line k is row rows - 1 - k, its value j column columns - 1 - j.
template <typename Next>
void FillReversed(CImageSTM* pImage, int rows, int columns, Next next, double* plfMaximum, double* plfMinimum)
{
    double lfMaximum = std::numeric_limits<double>::lowest();
    double lfMinimum = std::numeric_limits<double>::max();
    for (int k = 0; k < rows; ++k)
    {
        double* pRow = pImage->m_mxData[rows - 1 - k];
        for (int j = 0; j < columns; ++j)
        {
            const double value = next();
            pRow[columns - 1 - j] = value;
            lfMaximum = std::max(lfMaximum, value);
            lfMinimum = std::min(lfMinimum, value);
        }
    }
    *plfMaximum = lfMaximum;
    *plfMinimum = lfMinimum;
}
} // namespace

int CGraphReader::ReadParamcoFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    CString section;
    if (!pStream->ReadString(section))
        return RefuseForeignFile(READER, name, "it has no section line");
    QuellbrandtHeader_t header;
    CString line;
    while (pStream->ReadString(line) && !line.IsEmpty())
        ParseHeaderLine(line, &header);
    long long columns = 0;
    long long rows = 0;
    long long channels = 0;
    if (!ToCount(header.values[COLUMNS], &columns) || !ToCount(header.values[ROWS], &rows) ||
        !ToCount(header.lfChannels, &channels))
        return RefuseForeignFile(READER, name, "its counts are no counts");
    if (columns == 0 || rows == 0)
        return RefuseForeignFile(READER, name, "it has no columns or no rows");
    const bool bCompressed = section == COMPRESSED_SECTION;
    const bool bFloats = bCompressed || section == FLOAT_SECTION;
    if (!bCompressed && !SkipToMarker(pStream))
        return RefuseForeignFile(READER, name, "it has no data marker");
    const long long valueBytes = bFloats ? 4 : 2;
    const long long pixels = rows * columns;

    std::vector<unsigned char> inflated;
    std::size_t nextInflated = COMPRESSED_SKIPPED_BYTES;
    if (bCompressed)
    {
        const LONGLONG llLength = pStream->GetLength();
        if (llLength <= COMPRESSED_DATA_OFFSET)
            return RefuseForeignFile(READER, name, "it is too short to hold compressed data");
        const long long compressedBytes = llLength - COMPRESSED_DATA_OFFSET;
        // The channels' floats cannot exceed what zlib can make of the compressed bytes.
        if (channels > 0 && pixels > ZLIB_MAXIMUM_RATIO * compressedBytes / channels / valueBytes)
            return RefuseForeignFile(READER, name, "its channels exceed what its compressed data can hold");
        try
        {
            std::vector<unsigned char> compressed(static_cast<std::size_t>(compressedBytes));
            if (pStream->Seek(COMPRESSED_DATA_OFFSET, 0) != COMPRESSED_DATA_OFFSET ||
                !pStream->ReadExactly(compressed.data(), compressed.size()))
                return RefuseForeignFile(READER, name, "its compressed data cannot be read");
            inflated.assign(static_cast<std::size_t>(channels * pixels * valueBytes + COMPRESSED_EXTRA_BYTES),
                            0);
            std::size_t inflatedLength = inflated.size();
            if (!UncompressZlibBuffer(inflated.data(), &inflatedLength, compressed.data(), compressed.size()))
                return RefuseForeignFile(READER, name, "its compressed data do not decompress");
        }
        catch (const std::bad_alloc&)
        {
            return RefuseForeignFile(READER, name, "no memory for its data");
        }
    }
    else
    {
        const LONGLONG llSkip = bFloats ? 4 : 2;
        pStream->Seek(llSkip, 1);
        const long long bytesLeft = std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
        if (channels > 0 && pixels > bytesLeft / valueBytes / channels)
            return RefuseForeignFile(READER, name, "its channels lie beyond its end");
    }

    const CMeasure xAmplitude(header.values[X_GAIN] * header.values[X_STEP] * header.values[X_FACTOR] *
                                  static_cast<double>(columns),
                              "nm");
    std::vector<unsigned char> stored;
    for (long long c = 0; c < channels; ++c)
    {
        try
        {
            auto pImage = std::make_unique<CImageSTM>();
            pImage->SetSize(static_cast<int>(rows), static_cast<int>(columns));
            if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
                return RefuseForeignFile(READER, name, "no memory for its image");
            const unsigned char* pValues = nullptr;
            if (bCompressed)
            {
                pValues = inflated.data() + nextInflated;
                nextInflated += static_cast<std::size_t>(pixels * valueBytes);
            }
            else
            {
                stored.resize(static_cast<std::size_t>(pixels * valueBytes));
                if (!pStream->ReadExactly(stored.data(), stored.size()))
                    return RefuseForeignFile(READER, name, "a channel's values end early");
                pValues = stored.data();
            }
            double lfMaximum = 0.0;
            double lfMinimum = 0.0;
            std::size_t k = 0;
            if (bFloats)
                FillReversed(
                    pImage.get(), static_cast<int>(rows), static_cast<int>(columns),
                    [&]
                    {
                        float value = 0.0f;
                        std::memcpy(&value, pValues + 4 * k++, sizeof(value));
                        return static_cast<double>(value);
                    },
                    &lfMaximum, &lfMinimum);
            else
                FillReversed(
                    pImage.get(), static_cast<int>(rows), static_cast<int>(columns),
                    [&]
                    {
                        short value = 0;
                        std::memcpy(&value, pValues + 2 * k++, sizeof(value));
                        return static_cast<double>(value);
                    },
                    &lfMaximum, &lfMinimum);
            pImage->SetMaximum(lfMaximum);
            pImage->SetMinimum(lfMinimum);
            FillQuellbrandtHeader(pImage.get(), header.values[Z_GAIN], header.values[BIAS], xAmplitude,
                                  header.values[Z_FACTOR]);
            if (!AddGraph(pImage.release(), pGraphs, pContext))
                break;
        }
        catch (const std::bad_alloc&)
        {
            return RefuseForeignFile(READER, name, "no memory for its image");
        }
    }
    return GRAPH_READ_OK;
}
