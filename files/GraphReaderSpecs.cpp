#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/Rounding.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG BLOCK_BYTES = 128;
// Offsets within an image's block.
constexpr int ROWS_AT = 4;
constexpr int COLUMNS_AT = 6;
constexpr int X_SIZE_AT = 22;
constexpr int Y_SIZE_AT = 24;
constexpr int X_OFFSET_AT = 26;
constexpr int Y_OFFSET_AT = 28;
constexpr int Z_GAIN_AT = 30;
constexpr int BIAS_AT = 36;
constexpr int CURRENT_AT = 38;
constexpr int TEXT_1_AT = 40;
constexpr int TEXT_2_AT = 61;
constexpr int TEXT_BYTES = 20;
constexpr int REVISION_AT = 94;
constexpr int X_SLOPE_AT = 110;
constexpr int Y_SLOPE_AT = 112;
// The last revisions that store the bias in mV and the current in thousandths of nA.
constexpr int LAST_MILLIVOLT_REVISION = 12;
constexpr int LAST_PICOAMPERE_REVISION = 6;

struct SpecsRecord_t
{
    std::int16_t iNumber;
    std::int32_t iBlock;
};

// The directory's records, in the order of their numbers: it ends before the first whose number
// falls, or at the end of the file.
std::vector<SpecsRecord_t> ReadDirectory(CZoltStream* pStream)
{
    std::vector<SpecsRecord_t> records;
    pStream->SeekToBegin();
    int iPrevious = -1;
    SpecsRecord_t record{};
    while (pStream->ReadInt16(&record.iNumber, false) && pStream->ReadInt32(&record.iBlock, false) &&
           record.iNumber >= iPrevious)
    {
        iPrevious = record.iNumber;
        records.push_back(record);
    }
    return records;
}

std::int16_t Field16(const unsigned char* pBlock, int offset)
{
    std::int16_t value;
    std::memcpy(&value, pBlock + offset, sizeof(value));
    return value;
}

// A text of its length byte and at most its field's bytes.
CString FieldText(const unsigned char* pBlock, int offset)
{
    const int length = pBlock[offset] < TEXT_BYTES ? pBlock[offset] : TEXT_BYTES;
    return CString(reinterpret_cast<const char*>(pBlock + offset + 1), length);
}

constexpr const char* READER = "ReadSpecsFile";
} // namespace

int CGraphReader::ReadSpecsFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    // The directory is read once; image k is in the block of the first record numbered k or more.
    const std::vector<SpecsRecord_t> records = ReadDirectory(pStream);
    const int nImages = static_cast<int>(records.size());
    LONGLONG llPreviousBlock = -1;
    std::size_t next = 0;
    for (int k = 1; k <= nImages; ++k)
    {
        while (next < records.size() && records[next].iNumber < k)
            ++next;
        if (next == records.size())
            break;
        const LONGLONG llBlock = LONGLONG{records[next].iBlock} * BLOCK_BYTES;
        if (llBlock < 0 || llBlock >= llLength)
            return RefuseForeignFile(READER, name, "an image's block lies beyond the file");
        // Each image stands after the one before: a block taken again ends the read.
        if (llBlock <= llPreviousBlock)
            break;
        llPreviousBlock = llBlock;
        unsigned char block[BLOCK_BYTES];
        if (pStream->Seek(llBlock, 0) != llBlock || !pStream->ReadExactly(block, sizeof(block)))
            return RefuseForeignFile(READER, name, "an image's block ends in its header");
        const int rows = Field16(block, ROWS_AT);
        const int columns = Field16(block, COLUMNS_AT);
        if (rows <= 0 || columns <= 0 || LONGLONG{rows} * columns * 2 > llLength - pStream->GetPosition())
            return RefuseForeignFile(READER, name, "an image's samples do not fit in the file");
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its image");
        // The stored line slope comes off each sample, in hundredths of a unit a column and a
        // row; then the sign is turned. Each row runs from its last column to its first.
        const LONGLONG llXSlope = Field16(block, X_SLOPE_AT);
        const LONGLONG llYSlope = Field16(block, Y_SLOPE_AT);
        std::vector<std::int16_t> samples(static_cast<std::size_t>(columns));
        for (int r = 0; r < rows; ++r)
        {
            if (!pStream->ReadExactly(samples.data(), samples.size() * sizeof(std::int16_t)))
                return RefuseForeignFile(READER, name, "an image's samples end early");
            double* pRow = pImage->m_mxData[r];
            for (int u = 0; u < columns; ++u)
            {
                const int c = columns - 1 - u;
                const int w = RoundToNearestInt(static_cast<double>(c * llXSlope + r * llYSlope) * 0.01);
                const auto difference = static_cast<std::int16_t>(static_cast<std::uint16_t>(
                    static_cast<std::uint16_t>(samples[static_cast<std::size_t>(u)]) -
                    static_cast<std::uint16_t>(w)));
                pRow[c] = -static_cast<double>(difference);
            }
        }
        pImage->UpdateLimits();
        const int iRevision = Field16(block, REVISION_AT);
        const double lfBias = Field16(block, BIAS_AT);
        const double lfCurrent = Field16(block, CURRENT_AT);
        pImage->SetXAmplitude(CMeasure(Field16(block, X_SIZE_AT), "\xC5"));
        pImage->SetYAmplitude(CMeasure(Field16(block, Y_SIZE_AT), "\xC5"));
        const double lfRange = pImage->GetMaximum() - pImage->GetMinimum();
        pImage->SetZAmplitude(CMeasure(
            (lfRange < 0 ? -lfRange : lfRange) * Field16(block, Z_GAIN_AT) * 12.8 / 32768.0, "\xC5"));
        pImage->UpdateDACRange();
        pImage->SetXOffset(CMeasure(Field16(block, X_OFFSET_AT), "\xC5"));
        pImage->SetYOffset(CMeasure(Field16(block, Y_OFFSET_AT), "\xC5"));
        pImage->GetHeader()->SetMeasure(
            CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
            CMeasure(iRevision <= LAST_MILLIVOLT_REVISION ? -lfBias : -lfBias * 10000.0 / 32768.0, "mV"));
        pImage->SetSetPoint(
            CMeasure(iRevision <= LAST_PICOAMPERE_REVISION ? lfCurrent / 1000.0 : lfCurrent / 100.0, "nA"));
        pImage->SetXCalibration(CMeasure(1.0, "nm/V"));
        pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
        pImage->SetXYGain(1.0);
        pImage->SetZGain(1.0);
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
        pImage->SetVersion("1.0 (April 2000)");
        CString comments;
        comments.Format("Converted from SPECS files\n%s\n%s", FieldText(block, TEXT_1_AT).GetString(),
                        FieldText(block, TEXT_2_AT).GetString());
        pImage->SetComments(comments);
        if (!AddGraph(pImage.release(), pGraphs, pContext))
            break;
    }
    return GRAPH_READ_OK;
}
