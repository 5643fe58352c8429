#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr std::size_t FIRST_RECORD = 2054;
constexpr std::size_t MARK_BYTES = 8;
constexpr std::size_t NAME_FIELD = 72;
constexpr int NAME_BYTES = 32;
constexpr std::size_t COLUMNS_FIELD = 397;
constexpr std::size_t X_SIZE_FIELD = 401;
constexpr std::size_t Z_LOW_FIELD = 585;
constexpr std::size_t Z_FACTOR_FIELD = 595;
constexpr std::size_t RECORD_END = 711;
constexpr int BIAS = 32768;
constexpr const char* MICROMETRES = "\xB5m";

struct ParkRecord_t
{
    CString path;
    int columns;
    int rows;
    double lfXSize;
    double lfYSize;
    double lfZRange;
};

std::uint16_t Word(const unsigned char* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

double BigDouble(const unsigned char* p)
{
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = p[7 - i];
    double value = 0.0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The top 16 bits of the value truncated to a 64-bit integer, saturated at its ends; none for NaN.
int TopBits(double value)
{
    if (std::isnan(value))
        return -1;
    const double limit = 9223372036854775807.0;
    const std::int64_t truncated = value >= limit    ? INT64_MAX
                                   : value <= -limit ? INT64_MIN
                                                     : static_cast<std::int64_t>(value);
    return static_cast<int>(static_cast<std::uint64_t>(truncated) >> 48);
}

// A name read from a file names a file beside the list only: no folder, no way up.
bool IsPlainName(const CString& name)
{
    return !name.IsEmpty() && name.Find('/') < 0 && name.Find('\\') < 0 && name.Find("..") < 0;
}
} // namespace

int CGraphReader::ReadParkInstrumentsTiffFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                              CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const CString folder = GetFolderOfPath(name);
    try
    {
        // The list is read whole: its records are found by scanning it byte by byte.
        std::vector<unsigned char> list(
            static_cast<std::size_t>(std::max<LONGLONG>(pStream->GetLength(), 0)));
        if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(list.data(), list.size()))
            return GRAPH_READ_UNREADABLE;
        std::vector<ParkRecord_t> records;
        bool bRefused = false;
        if (list.size() >= FIRST_RECORD + MARK_BYTES)
        {
            const int markTop = TopBits(BigDouble(&list[FIRST_RECORD]));
            std::size_t at = FIRST_RECORD;
            while (at + RECORD_END <= list.size())
            {
                const unsigned char* pRecord = &list[at];
                const char* pName = reinterpret_cast<const char*>(pRecord + NAME_FIELD);
                const CString fileName(pName, static_cast<int>(strnlen(pName, NAME_BYTES)));
                const int columns = Word(pRecord + COLUMNS_FIELD) - BIAS;
                const int rows = Word(pRecord + COLUMNS_FIELD + 2) - BIAS;
                const double lfZRange =
                    -BigDouble(pRecord + Z_FACTOR_FIELD) *
                    ((Word(pRecord + Z_LOW_FIELD + 2) - BIAS) - (Word(pRecord + Z_LOW_FIELD) - BIAS));
                if (!IsPlainName(fileName))
                    LogMessage("[CGraphReader::ReadParkInstrumentsTiffFile] %s: the record's name \"%s\" is "
                               "left out",
                               name.GetString(), fileName.GetString());
                else if (columns <= 0 || rows <= 0)
                {
                    LogMessage("[CGraphReader::ReadParkInstrumentsTiffFile] %s: %s has no pixels",
                               name.GetString(), fileName.GetString());
                    bRefused = true;
                }
                else
                {
                    const CString path = AppendPathName(folder, fileName);
                    CZoltStream data;
                    if (data.Open(path))
                        records.push_back({path, columns, rows, -BigDouble(pRecord + X_SIZE_FIELD),
                                           -BigDouble(pRecord + X_SIZE_FIELD + 8), lfZRange});
                }
                // The next record begins with a mark of the first's magnitude.
                std::size_t next = at + RECORD_END;
                while (next + MARK_BYTES <= list.size() && TopBits(BigDouble(&list[next])) != markTop)
                    ++next;
                if (next + MARK_BYTES > list.size())
                    break;
                at = next;
            }
        }
        int handed = 0;
        for (const ParkRecord_t& record : records)
        {
            CZoltStream data;
            if (!data.Open(record.path) || !ValuesFit(record.rows, record.columns, 2, data.GetLength()))
            {
                LogMessage("[CGraphReader::ReadParkInstrumentsTiffFile] %s is shorter than its image",
                           record.path.GetString());
                bRefused = true;
                continue;
            }
            const std::size_t pixels =
                static_cast<std::size_t>(record.rows) * static_cast<std::size_t>(record.columns);
            std::vector<unsigned char> bytes(pixels * 2);
            if (!data.ReadExactly(bytes.data(), bytes.size()))
            {
                bRefused = true;
                continue;
            }
            auto pImage = std::make_unique<CImageSTM>();
            pImage->SetAcquisitionChannel("Topography");
            pImage->SetAcquisitionPrimaryChannel("Topography");
            pImage->SetSize(record.rows, record.columns);
            if (pImage->GetRows() != record.rows || pImage->GetColumns() != record.columns)
                return handed > 0 ? GRAPH_READ_OK : GRAPH_READ_UNREADABLE;
            pImage->SetXAmplitude(CMeasure(record.lfXSize, MICROMETRES));
            pImage->SetYAmplitude(CMeasure(record.lfYSize, MICROMETRES));
            const unsigned char* pValue = bytes.data();
            for (int r = 0; r < record.rows; ++r)
                for (int c = 0; c < record.columns; ++c, pValue += 2)
                    pImage->m_mxData[r][c] = static_cast<std::int16_t>(Word(pValue));
            // The limits rewrite the Z amplitude: the record's comes after them.
            pImage->UpdateLimits();
            pImage->SetZAmplitude(CMeasure(record.lfZRange, "\xC5"));
            // The calibrations from the stored counts, before the converter range scales them.
            SetForeignCalibrations(pImage.get());
            pImage->UpdateDACRange();
            pImage->SetVersion("1.0 (April 2000)");
            pImage->SetComments("Converted from Park Instruments files");
            pImage->SetHeadType("STM");
            ++handed;
            if (!AddGraph(pImage.release(), pGraphs, pContext))
                break;
        }
        return handed == 0 && bRefused ? GRAPH_READ_UNREADABLE : GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadParkInstrumentsTiffFile] No memory for %s", name.GetString());
        return GRAPH_READ_UNREADABLE;
    }
}
