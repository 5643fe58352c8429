#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int BLOCK_HEADER_BYTES = 264;
// Offsets of the fields within a block.
constexpr int COLUMNS_AT = 6;
constexpr int ROWS_AT = 8;
constexpr int X_RANGE_AT = 22;
constexpr int Y_RANGE_AT = 26;
constexpr int Z_RANGE_AT = 30;
constexpr int SIGNAL_AT = 34;
constexpr int HEAD_AT = 36;
constexpr int GAIN_AT = 40;
constexpr int BIAS_AT = 56;
constexpr int NSOM_MULTIPLIER_AT = 86;
constexpr int UNIT_AT = 132;
constexpr int UNIT_BYTES = 8;
constexpr int COMMENT_AT = 162;
constexpr int COMMENT_BYTES = 100;
constexpr short STM_HEAD = 8;

template <class T> T Field(const unsigned char* pBlock, int offset)
{
    T value;
    std::memcpy(&value, pBlock + offset, sizeof(T));
    return value;
}

// A zero-terminated text of at most its field's bytes.
CString FieldText(const unsigned char* pBlock, int offset, int bytes)
{
    const char* pText = reinterpret_cast<const char*>(pBlock + offset);
    const void* pEnd = std::memchr(pText, '\0', static_cast<std::size_t>(bytes));
    return CString(pText, pEnd ? static_cast<int>(static_cast<const char*>(pEnd) - pText) : bytes);
}

// The channels and Z amplitude a signal type gives, from the range R, the gain G and the NSOM
// multiplier D.
enum _eQuartzScale
{
    SCALE_NANOAMPERES,
    SCALE_ANGSTROMS,
    SCALE_NSOM,
    SCALE_AUXILIARY,
    SCALE_VOLTS
};
struct QuartzSignal_t
{
    int iType;
    const char* pChannel;
    const char* pPrimaryChannel;
    _eQuartzScale eScale;
};
constexpr QuartzSignal_t SIGNALS[] = {
    {0, "Current", "Channel 1", SCALE_NANOAMPERES},
    {1, "Topography", "Topography", SCALE_ANGSTROMS},
    {2, "Force", "Channel 1", SCALE_NANOAMPERES},
    {3, "Friction", "Channel 2", SCALE_NANOAMPERES},
    {101, "NSOM", "NSOM", SCALE_NSOM},
    {103, "Aux.", "Aux.", SCALE_AUXILIARY},
    {4098, "Amplitude", "Channel 15", SCALE_VOLTS},
    {4099, "Phase", "Channel 16", SCALE_VOLTS},
};
constexpr QuartzSignal_t OTHER_SIGNAL = {-1, "Topography", "Topography", SCALE_ANGSTROMS};

const QuartzSignal_t& FindSignal(int iType)
{
    for (const QuartzSignal_t& signal : SIGNALS)
        if (signal.iType == iType)
            return signal;
    return OTHER_SIGNAL;
}

CMeasure ZAmplitude(const QuartzSignal_t& signal, const unsigned char* pBlock)
{
    const double lfRange = Field<std::uint32_t>(pBlock, Z_RANGE_AT);
    // A gain or multiplier of 0 counts as 1, so that no amplitude is a division by zero.
    const short iGain = Field<std::int16_t>(pBlock, GAIN_AT);
    const double lfGain = iGain == 0 ? 1.0 : iGain;
    const short iMultiplier = Field<std::int16_t>(pBlock, NSOM_MULTIPLIER_AT);
    const double lfMultiplier = iMultiplier == 0 ? 1.0 : iMultiplier;
    switch (signal.eScale)
    {
    case SCALE_NANOAMPERES:
        return CMeasure(lfRange / (1000.0 * lfGain), "nA");
    case SCALE_NSOM:
        return CMeasure(lfRange * 10.0 / 65535.0 * lfMultiplier, "KHz");
    case SCALE_AUXILIARY:
        return CMeasure(1000.0 * iGain * lfRange, FieldText(pBlock, UNIT_AT, UNIT_BYTES));
    case SCALE_VOLTS:
        return CMeasure(lfRange / (1000.0 * lfGain), "V");
    case SCALE_ANGSTROMS:
        break;
    }
    return CMeasure(lfRange / lfGain, "\xC5");
}
} // namespace

int CGraphReader::ReadQuartzFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    int nRead = 0;
    unsigned char block[BLOCK_HEADER_BYTES];
    while (pStream->GetPosition() < llLength)
    {
        // The walk ends at a block that is not whole or holds no image, with the images before it.
        const LONGLONG llBlock = pStream->GetPosition();
        if (!pStream->ReadExactly(block, sizeof(block)))
        {
            LogMessage("[CGraphReader::ReadQuartzFile] %s: the block at %lld ends in its header",
                       name.GetString(), static_cast<long long>(llBlock));
            break;
        }
        const int columns = Field<std::int16_t>(block, COLUMNS_AT);
        const int rows = Field<std::int16_t>(block, ROWS_AT);
        if (columns <= 0 || rows <= 0 || LONGLONG{columns} * rows * 2 > llLength - pStream->GetPosition())
        {
            LogMessage(
                "[CGraphReader::ReadQuartzFile] %s: the block at %lld of %d x %d codes does not fit in "
                "the file",
                name.GetString(), static_cast<long long>(llBlock), columns, rows);
            break;
        }
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            break;
        std::vector<unsigned short> codes(static_cast<std::size_t>(columns));
        bool bWhole = true;
        for (int r = 0; r < rows && bWhole; ++r)
        {
            bWhole = pStream->ReadExactly(codes.data(), codes.size() * sizeof(unsigned short));
            // Each row stands from its last column to its first.
            double* pRow = pImage->m_mxData[r];
            for (int c = 0; c < columns && bWhole; ++c)
                pRow[columns - 1 - c] = codes[static_cast<std::size_t>(c)];
        }
        if (!bWhole)
            break;
        pImage->UpdateLimits();
        const QuartzSignal_t& signal = FindSignal(Field<std::int16_t>(block, SIGNAL_AT));
        pImage->SetXAmplitude(CMeasure(Field<std::uint32_t>(block, X_RANGE_AT), "\xC5"));
        pImage->SetYAmplitude(CMeasure(Field<std::uint32_t>(block, Y_RANGE_AT), "\xC5"));
        pImage->SetAcquisitionChannel(signal.pChannel);
        pImage->SetAcquisitionPrimaryChannel(signal.pPrimaryChannel);
        pImage->SetZAmplitude(ZAmplitude(signal, block));
        pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                        CMeasure(Field<float>(block, BIAS_AT), "mV"));
        pImage->SetHeadType(Field<std::int16_t>(block, HEAD_AT) == STM_HEAD ? "STM" : "AFM");
        SetForeignCalibrations(pImage.get());
        pImage->SetZGain(Field<std::int16_t>(block, GAIN_AT));
        pImage->UpdateDACRange();
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments(FieldText(block, COMMENT_AT, COMMENT_BYTES) + "Converted from Quartz files");
        ++nRead;
        if (!AddGraph(pImage.release(), pGraphs, pContext))
            break;
    }
    if (nRead == 0)
        return RefuseForeignFile("ReadQuartzFile", name, "it holds no whole image");
    return GRAPH_READ_OK;
}
