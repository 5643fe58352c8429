#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG WAVE_SIZE_FIELD = 4;
constexpr LONGLONG TYPE_FIELD = 80;
constexpr LONGLONG DIMENSIONS_FIELD = 132;
constexpr LONGLONG UNITS_FIELD = 216;
constexpr LONGLONG NOTE_BASE = 64;
constexpr LONGLONG DATA_OFFSET = 384;
constexpr int UNIT_BYTES = 4;
// The texts behind a note key that hold its value.
constexpr std::size_t NOTE_VALUE_BYTES = 20;
// The channel list's length stands in 4 characters 10 bytes before the end.
constexpr LONGLONG LIST_LENGTH_FROM_END = 10;
constexpr int LIST_LENGTH_DIGITS = 4;
constexpr int WAVE_COMPLEX = 1;

struct WaveType_t
{
    int iWaveType;
    int iRawType;
    bool bUnsigned;
    int nBytes;
};
constexpr WaveType_t WAVE_TYPES[] = {
    {2, RAW_DATA_FLOAT32, false, 4}, {4, RAW_DATA_FLOAT64, false, 8}, {8, RAW_DATA_INT8, false, 1},
    {16, RAW_DATA_INT16, false, 2},  {32, RAW_DATA_INT32, false, 4},  {64, RAW_DATA_INT32, true, 4},
};

struct ChannelUnit_t
{
    const char* pszChannel;
    const char* pszUnit;
};
constexpr ChannelUnit_t CHANNEL_UNITS[] = {
    {"Height", "m"},    {"Deflection", "m"}, {"Amplitude", "m"}, {"ZSensor", "m"},
    {"Phase", "Deg"},   {"UserCalc", "Deg"}, {"UserIn0", "V"},   {"UserIn1", "V"},
    {"UserIn2", "V"},   {"Inputi", "V"},     {"Inputq", "V"},    {"Lateral", "V"},
    {"Potencial", "V"}, {"Frequency", "Hz"}, {"Current", "A"},   {"Current2", "A"},
};

constexpr const char* READER = "ReadAsylumResearchFile";

// The 20 bytes behind the first key of the note, cut at a carriage return; false without the key.
bool NoteValue(std::string_view note, const std::string& key, CString* pValue)
{
    const std::size_t at = note.find(key);
    if (at == std::string_view::npos)
        return false;
    std::string_view value = note.substr(at + key.size(), NOTE_VALUE_BYTES);
    value = value.substr(0, value.find('\r'));
    *pValue = CString(value);
    return true;
}

bool EndsWithNoCase(const std::string& text, const char* pszEnd)
{
    const std::size_t length = std::strlen(pszEnd);
    return text.size() >= length &&
           CString(text.substr(text.size() - length).c_str()).CompareNoCase(pszEnd) == 0;
}

// The channel names of the list, in layer order.
std::vector<std::string> ChannelNames(std::string_view list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size())
    {
        const std::size_t end = std::min(list.find(';', start), list.size());
        const std::string token(list.substr(start, end - start));
        start = end + 1;
        const std::size_t colon = token.find(':');
        if (colon == std::string::npos)
            break;
        const std::string key = token.substr(0, colon);
        if (!EndsWithNoCase(key, "TraceFileStart"))
            continue;
        const std::size_t ending = EndsWithNoCase(key, "RetraceFileStart") ? 16 : 14;
        names.push_back(key.substr(0, key.size() - ending));
    }
    return names;
}

CString ZUnitOf(std::string_view note, const std::string& channel)
{
    CString unit;
    if (NoteValue(note, channel + "Unit:", &unit))
        return unit.TrimLeft(" ");
    for (const ChannelUnit_t& entry : CHANNEL_UNITS)
        if (channel == entry.pszChannel)
            return entry.pszUnit;
    return "a.u.";
}
} // namespace

int CGraphReader::ReadAsylumResearchFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    int iWaveSize = 0;
    short iType = 0;
    int dimensions[3] = {};
    char units[2][UNIT_BYTES + 1] = {};
    if (llLength < DATA_OFFSET || pStream->Seek(WAVE_SIZE_FIELD, 0) != WAVE_SIZE_FIELD ||
        !pStream->ReadInt32(&iWaveSize, false) || pStream->Seek(TYPE_FIELD, 0) != TYPE_FIELD ||
        !pStream->ReadInt16(&iType, false) || pStream->Seek(DIMENSIONS_FIELD, 0) != DIMENSIONS_FIELD ||
        !pStream->ReadInt32(&dimensions[0], false) || !pStream->ReadInt32(&dimensions[1], false) ||
        !pStream->ReadInt32(&dimensions[2], false) || pStream->Seek(UNITS_FIELD, 0) != UNITS_FIELD ||
        pStream->Read(units[0], UNIT_BYTES) != UNIT_BYTES ||
        pStream->Read(units[1], UNIT_BYTES) != UNIT_BYTES)
        return RefuseForeignFile(READER, name, "it is shorter than its wave header");
    if (iType == WAVE_COMPLEX)
    {
        LogMessage("[CGraphReader::ReadAsylumResearchFile] %s holds a complex wave", name.GetString());
        return GRAPH_READ_UNKNOWN_FORMAT;
    }
    const auto type = std::find_if(std::begin(WAVE_TYPES), std::end(WAVE_TYPES),
                                   [iType](const WaveType_t& entry) { return entry.iWaveType == iType; });
    const int columns = dimensions[0];
    const int rows = dimensions[1];
    const int layers = dimensions[2];
    if (type == std::end(WAVE_TYPES) || columns <= 0 || rows <= 0 || layers == 0)
        return RefuseForeignFile(READER, name, "its type or sizes make no image");
    if (layers < 0)
        return GRAPH_READ_OK;
    // Every layer lies in the file before anything is allocated.
    if (!ValuesFit(columns, rows, static_cast<long long>(type->nBytes) * layers, llLength - DATA_OFFSET))
        return RefuseForeignFile(READER, name, "its layers lie beyond its end");
    const long long layerBytes = static_cast<long long>(columns) * rows * type->nBytes;

    std::string tail;
    std::string list;
    try
    {
        const LONGLONG llNote = NOTE_BASE + static_cast<LONGLONG>(iWaveSize);
        if (iWaveSize >= 0 && llNote < llLength && pStream->Seek(llNote, 0) == llNote)
        {
            tail.resize(static_cast<std::size_t>(llLength - llNote));
            if (!pStream->ReadExactly(tail.data(), tail.size()))
                tail.clear();
        }
        char digits[LIST_LENGTH_DIGITS + 1] = {};
        if (pStream->Seek(llLength - LIST_LENGTH_FROM_END, 0) == llLength - LIST_LENGTH_FROM_END &&
            pStream->Read(digits, LIST_LENGTH_DIGITS) == LIST_LENGTH_DIGITS)
        {
            const double lfListLength = StringToDouble(digits);
            // A list shorter than its own length field, or longer than the file, is none.
            if (lfListLength >= LIST_LENGTH_FROM_END && lfListLength <= static_cast<double>(llLength))
            {
                const LONGLONG llList = static_cast<LONGLONG>(lfListLength);
                list.resize(static_cast<std::size_t>(llList - LIST_LENGTH_FROM_END));
                if (pStream->Seek(llLength - llList, 0) != llLength - llList ||
                    !pStream->ReadExactly(list.data(), list.size()))
                    list.clear();
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its note");
    }
    CString text;
    const double lfXSize = NoteValue(tail, "FastScanSize:", &text) ? StringToDouble(text) : 1.0;
    const double lfYSize = NoteValue(tail, "SlowScanSize:", &text) ? StringToDouble(text) : 1.0;
    const std::vector<std::string> channels = ChannelNames(list);

    std::vector<unsigned char> bytes;
    for (int m = 0; m < layers; ++m)
    {
        const std::string channel = m < static_cast<int>(channels.size()) ? channels[m] : std::string();
        const CString zUnit = ZUnitOf(tail, channel);
        try
        {
            auto pImage = std::make_unique<CImageSTM>();
            pImage->SetSize(rows, columns);
            if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
                return RefuseForeignFile(READER, name, "no memory for its image");
            bytes.resize(static_cast<std::size_t>(layerBytes));
            const LONGLONG llLayer = DATA_OFFSET + m * layerBytes;
            if (pStream->Seek(llLayer, 0) != llLayer || !pStream->ReadExactly(bytes.data(), bytes.size()))
                return RefuseForeignFile(READER, name, "a layer ends early");
            const unsigned char* pValue = bytes.data();
            // Each row is stored mirrored.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c, pValue += type->nBytes)
                    pImage->m_mxData[r][columns - 1 - c] =
                        DecodeRawValue(pValue, type->iRawType, type->bUnsigned, false);
            pImage->UpdateLimits();
            pImage->SetXAmplitude(CMeasure(lfXSize, units[0]).GetNormalized());
            pImage->SetYAmplitude(CMeasure(lfYSize, units[1]).GetNormalized());
            pImage->SetZAmplitude(
                CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), zUnit).GetNormalized());
            pImage->SetRelativeZValue(ConvertUnitFactor(zUnit, "m") != -1.0);
            pImage->UpdateDACRange();
            pImage->SetAcquisitionChannel("Topography");
            pImage->SetAcquisitionPrimaryChannel("Topography");
            pImage->SetVersion("1.0 (April 2000)");
            pImage->SetComments("Converted from Asylum Research files");
            pImage->SetHeadType("AFM");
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
