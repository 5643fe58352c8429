#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/RawBytes.h"
#include "foundation/ZoltStream.h"

namespace
{
// The fields of the header, by their offsets from the start of the file.
constexpr LONGLONG DATA_OFFSET_FIELD = 10;
constexpr LONGLONG COLUMNS_FIELD = 306;
constexpr LONGLONG BIAS_FIELD = 376;
constexpr LONGLONG HEIGHT_SCALE_FIELD = 3291;
constexpr int REAL6_BYTES = 6;
// The header reaches to the end of the height scale.
constexpr LONGLONG HEADER_LENGTH = HEIGHT_SCALE_FIELD + REAL6_BYTES;
constexpr int GAIN_CODE_MASK = 0x0F;
constexpr const char* ANGSTROM = "\xC5";

bool ReadReal6(CZoltStream* pStream, double* plfValue)
{
    unsigned char bytes[REAL6_BYTES] = {};
    if (pStream->Read(bytes, REAL6_BYTES) != REAL6_BYTES)
        return false;
    *plfValue = Real48ToDouble(bytes);
    return true;
}

// The header's fields; false when one cannot be read.
struct DmeHeader_t
{
    short iDataOffset = 0;
    int iColumns = 0;
    int iRows = 0;
    double lfXSize = 0.0;
    double lfYSize = 0.0;
    double lfBias = 0.0;
    double lfHeightScale = 0.0;
};

bool ReadHeader(CZoltStream* pStream, DmeHeader_t* pHeader)
{
    return pStream->Seek(DATA_OFFSET_FIELD, 0) == DATA_OFFSET_FIELD &&
           pStream->ReadInt16(&pHeader->iDataOffset, false) &&
           pStream->Seek(COLUMNS_FIELD, 0) == COLUMNS_FIELD &&
           pStream->ReadInt32(&pHeader->iColumns, false) && pStream->ReadInt32(&pHeader->iRows, false) &&
           ReadReal6(pStream, &pHeader->lfXSize) && ReadReal6(pStream, &pHeader->lfYSize) &&
           pStream->Seek(BIAS_FIELD, 0) == BIAS_FIELD && ReadReal6(pStream, &pHeader->lfBias) &&
           pStream->Seek(HEIGHT_SCALE_FIELD, 0) == HEIGHT_SCALE_FIELD &&
           ReadReal6(pStream, &pHeader->lfHeightScale);
}

// The header's counts and offset against the file's length, in 64 bits: the pixels and the gain
// codes must lie inside the file.
bool FitsInFile(const DmeHeader_t& header, LONGLONG llLength)
{
    if (header.iRows <= 0 || header.iColumns <= 0 || header.iDataOffset < 0)
        return false;
    const LONGLONG llRows = header.iRows;
    const LONGLONG llEnd = header.iDataOffset + llRows * header.iColumns * 2 + llRows * 2;
    return llEnd <= llLength;
}

constexpr const char* READER = "ReadDmeFile";
} // namespace

int CGraphReader::ReadDmeFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    DmeHeader_t header;
    if (llLength < HEADER_LENGTH || !ReadHeader(pStream, &header))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    if (!FitsInFile(header, llLength))
    {
        LogMessage(
            "[CGraphReader::ReadDmeFile] %s is refused: %d rows of %d columns from offset %d do not fit "
            "in its %lld bytes",
            name.GetString(), header.iRows, header.iColumns, static_cast<int>(header.iDataOffset),
            static_cast<long long>(llLength));
        return GRAPH_READ_UNREADABLE;
    }
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetXAmplitude(CMeasure(header.lfXSize, ANGSTROM));
    pImage->SetYAmplitude(CMeasure(header.lfYSize, ANGSTROM));
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(header.lfBias, "V"));
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetAcquisitionPrimaryChannel("Topography");
    const int rows = header.iRows;
    const int columns = header.iColumns;
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");

    // The pixels and the gain codes in one read, into memory that nothing fills before it.
    const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    const auto pValues = std::make_unique_for_overwrite<short[]>(pixels + static_cast<std::size_t>(rows));
    if (pStream->Seek(header.iDataOffset, 0) != header.iDataOffset)
        return RefuseForeignFile(READER, name, "its data cannot be reached");
    if (!pStream->ReadExactly(pValues.get(), (pixels + static_cast<std::size_t>(rows)) * sizeof(short)))
        return RefuseForeignFile(READER, name, "its data end early");
    const short* pGains = pValues.get() + pixels;

    // The extremes, each with the row of its first occurrence: the order within a row does not
    // matter for that.
    const std::size_t rowLength = static_cast<std::size_t>(columns);
    const ImageExtremes_t<short> extremes = FindImageExtremes(pValues.get(), rows, columns);
    const int iMaxRow = extremes.iMaxRow;
    const int iMinRow = extremes.iMinRow;
    const double lfMax = extremes.values.max;
    const double lfMin = extremes.values.min;
    pImage->SetMaximum(lfMax);
    pImage->SetMinimum(lfMin);
    const auto Gain = [pGains](int r) { return static_cast<double>(1 << (pGains[r] & GAIN_CODE_MASK)); };
    pImage->SetZAmplitude(
        CMeasure(header.lfHeightScale * (Gain(iMaxRow) * lfMax - Gain(iMinRow) * lfMin), ANGSTROM));
    SetForeignCalibrations(pImage.get());
    // The raw values become heights whose range is the Z amplitude as they are stored, each row
    // from the last column to the first.
    const double lfFactor = pImage->RecordDACRange();
    for (int r = 0; r < rows; ++r)
        StoreRowReversed(pValues.get() + static_cast<std::size_t>(r) * rowLength, columns, lfFactor,
                         pImage->m_mxData[r]);
    pImage->ScaleLimits(lfFactor);
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from DME files");
    pImage->SetHeadType("AFM");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
