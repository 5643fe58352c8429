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
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG FIRST_DIRECTORY = 4;
constexpr int ENTRY_BYTES = 12;
constexpr int TAG_DESCRIPTION = 102;
constexpr int TAG_SIZE = 701;
constexpr int TAG_DATA = 702;
constexpr int TAG_UNITS = 705;
// Only the first 32 bytes of a description matter: the words and their terminating zero.
constexpr int DESCRIPTION_BYTES = 32;
constexpr char BINARY_HEADER_DESCRIPTION[DESCRIPTION_BYTES + 1] = "PSI TAG for binary header block";
constexpr int UNIT_TEXT_BYTES = 64;
constexpr int BLOCK_BYTES = 118;
constexpr const char* MICROMETRES = "\xB5m";

std::uint16_t Word(const unsigned char* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t Long(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(Word(p)) << 16) | Word(p + 2);
}

float LittleFloat(const unsigned char* p)
{
    float value = 0.0f;
    std::memcpy(&value, p, sizeof value);
    return value;
}

struct ParkTagged_t
{
    int iBinaryTag = -1;
    int rows = 0;
    int columns = 0;
    bool bData = false;
    CString units[3] = {MICROMETRES, MICROMETRES, MICROMETRES};
    double lfXSize = 1.0;
    double lfYSize = 1.0;
    double lfXOffset = 0.0;
    double lfYOffset = 0.0;
    double lfZScale = 1.0;
    CString channel;
    CString head;
};

// Up to max bytes at the offset, fewer where the file ends; false when the offset lies outside.
bool ReadAt(CZoltStream* pStream, LONGLONG llOffset, std::vector<unsigned char>* pBytes, std::size_t max)
{
    const LONGLONG llLength = pStream->GetLength();
    if (llOffset < 0 || llOffset >= llLength || pStream->Seek(llOffset, 0) != llOffset)
        return false;
    pBytes->resize(
        static_cast<std::size_t>(std::min<LONGLONG>(static_cast<LONGLONG>(max), llLength - llOffset)));
    return pStream->ReadExactly(pBytes->data(), pBytes->size());
}

void ReadUnits(const std::vector<unsigned char>& bytes, ParkTagged_t* pFile)
{
    std::size_t at = 0;
    for (CString& unit : pFile->units)
    {
        std::size_t end = at;
        while (end < bytes.size() && bytes[end] != 0 && bytes[end] != '\n')
            ++end;
        if (at >= bytes.size())
            break;
        const CString text(reinterpret_cast<const char*>(bytes.data() + at), static_cast<int>(end - at));
        unit = text == "um" ? CString(MICROMETRES) : text;
        at = end + 1;
    }
}

CString BlockText(const unsigned char* p, int length)
{
    const char* pText = reinterpret_cast<const char*>(p);
    return CString(pText, static_cast<int>(strnlen(pText, static_cast<std::size_t>(length))));
}

constexpr const char* READER = "ReadParkInstrumentsFile";
} // namespace

int CGraphReader::ReadParkInstrumentsFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                          CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    ParkTagged_t file;
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        std::vector<unsigned char> bytes;
        // The directories follow one another forward; the walk ends with the file.
        LONGLONG llDirectory = FIRST_DIRECTORY;
        for (;;)
        {
            unsigned char head[6];
            if (pStream->Seek(llDirectory, 0) != llDirectory || !pStream->ReadExactly(head, sizeof head))
                break;
            const int entries = Word(head);
            const bool bMore = Long(head + 2) != 0;
            const LONGLONG llEntries = llDirectory + static_cast<LONGLONG>(sizeof head);
            if (static_cast<LONGLONG>(entries) * ENTRY_BYTES > llLength - llEntries)
                break;
            std::vector<unsigned char> table(static_cast<std::size_t>(entries) * ENTRY_BYTES);
            if (!pStream->ReadExactly(table.data(), table.size()))
                break;
            for (int e = 0; e < entries; ++e)
            {
                const unsigned char* pEntry = table.data() + static_cast<std::size_t>(e) * ENTRY_BYTES;
                const int tag = Word(pEntry);
                const int type = Word(pEntry + 2);
                const LONGLONG llOffset = Long(pEntry + 4);
                const std::uint32_t length = Long(pEntry + 8);
                if (tag == TAG_DESCRIPTION)
                {
                    if (!ReadAt(pStream, llOffset, &bytes,
                                std::min<std::uint32_t>(length, DESCRIPTION_BYTES)))
                        continue;
                    bytes.resize(DESCRIPTION_BYTES, 0);
                    if (std::memcmp(bytes.data(), BINARY_HEADER_DESCRIPTION, DESCRIPTION_BYTES) == 0)
                        file.iBinaryTag = type;
                }
                else if (tag == TAG_SIZE)
                {
                    if ((file.rows > 0 && file.columns > 0) || !ReadAt(pStream, llOffset, &bytes, 10) ||
                        bytes.size() < 10)
                        continue;
                    // Sizes beyond an int make no image.
                    const std::uint32_t rows = Long(bytes.data() + 2);
                    const std::uint32_t columns = Long(bytes.data() + 6);
                    file.rows = rows <= 0x7FFFFFFF ? static_cast<int>(rows) : 0;
                    file.columns = columns <= 0x7FFFFFFF ? static_cast<int>(columns) : 0;
                }
                else if (tag == TAG_DATA)
                {
                    // The data are read with the size known when their entry comes.
                    if (file.rows <= 0 || file.columns <= 0 ||
                        !ValuesFit(file.rows, file.columns, 2, llLength - llOffset))
                        continue;
                    pImage->SetSize(file.rows, file.columns);
                    if (pImage->GetRows() != file.rows || pImage->GetColumns() != file.columns)
                        return RefuseForeignFile(READER, name, "no memory for its image");
                    std::vector<std::int16_t> values(static_cast<std::size_t>(file.rows) * file.columns);
                    if (pStream->Seek(llOffset, 0) != llOffset ||
                        !pStream->ReadExactly(values.data(), values.size() * sizeof(std::int16_t)))
                        continue;
                    for (int r = 0; r < file.rows; ++r)
                        StoreRowReversed(values.data() + static_cast<std::size_t>(r) * file.columns,
                                         file.columns, 1.0, pImage->m_mxData[r]);
                    file.bData = true;
                }
                else if (tag == TAG_UNITS)
                {
                    if (ReadAt(pStream, llOffset, &bytes,
                               std::min<std::uint32_t>(length, 3 * UNIT_TEXT_BYTES)))
                        ReadUnits(bytes, &file);
                }
                else if (tag == file.iBinaryTag)
                {
                    if (!ReadAt(pStream, llOffset, &bytes, BLOCK_BYTES) || bytes.size() < BLOCK_BYTES)
                        continue;
                    file.channel = BlockText(bytes.data() + 4, 32);
                    file.head = BlockText(bytes.data() + 36, 8);
                    file.lfXSize = LittleFloat(bytes.data() + 66);
                    file.lfYSize = LittleFloat(bytes.data() + 70);
                    file.lfXOffset = LittleFloat(bytes.data() + 74);
                    file.lfYOffset = LittleFloat(bytes.data() + 78);
                    file.lfZScale = LittleFloat(bytes.data() + 114);
                }
            }
            if (!bMore)
                break;
            llDirectory = llEntries + static_cast<LONGLONG>(table.size());
        }
        // No image without pixels.
        if (!file.bData)
            return RefuseForeignFile(READER, name, "it has no image of a known size");
        pImage->UpdateLimits();
        pImage->SetZGain(1.0);
        pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
        const CMeasure zAmplitude((pImage->GetMaximum() - pImage->GetMinimum()) * std::fabs(file.lfZScale),
                                  file.units[0]);
        pImage->SetZAmplitude(zAmplitude);
        if (file.lfZScale < 0.0)
        {
            for (int r = 0; r < file.rows; ++r)
                for (int c = 0; c < file.columns; ++c)
                    pImage->m_mxData[r][c] = -pImage->m_mxData[r][c];
            // The limits rewrite the Z amplitude: the file's comes back after them.
            pImage->UpdateLimits();
            pImage->SetZAmplitude(zAmplitude);
        }
        pImage->SetXAmplitude(CMeasure(file.lfXSize, file.units[1]));
        pImage->SetYAmplitude(CMeasure(file.lfYSize, file.units[2]));
        pImage->SetXOffset(CMeasure(file.lfXOffset, file.units[1]));
        pImage->SetYOffset(CMeasure(file.lfYOffset, file.units[2]));
        if (file.channel == "Topography")
        {
            pImage->SetAcquisitionChannel("Topography");
            pImage->SetAcquisitionPrimaryChannel("Topography");
        }
        if (file.head == "AFM" || file.head == "STM")
            pImage->SetHeadType(file.head);
        pImage->UpdateDACRange();
        // The scale is in the Z unit per count: the calibration per volt is in that unit too, so a
        // file in nm is not read as a thousand times too steep.
        const CString zCalibrationUnit = IsLengthUnit(file.units[0]) ? file.units[0] + "/V" : "\xB5m/V";
        pImage->SetZCalibration(CMeasure(file.lfZScale * 32768.0 / 3.0, zCalibrationUnit));
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments("Converted from Park Instruments files");
        AddGraph(pImage.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its image");
    }
}
