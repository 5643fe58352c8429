#include <memory>
#include <new>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG FIELDS_OFFSET = 211;
constexpr int FIELD_COUNT = 16;
enum WaField_t
{
    FIELD_YEAR,
    FIELD_MONTH,
    FIELD_DAY,
    FIELD_HOUR,
    FIELD_MINUTE,
    FIELD_SECOND,
    FIELD_UNUSED,
    FIELD_X_SIZE,
    FIELD_Y_SIZE,
    FIELD_Z_RANGE,
    FIELD_COLUMNS,
    FIELD_ROWS,
    FIELD_SET_POINT,
    FIELD_BIAS,
    FIELD_X_OFFSET,
    FIELD_Y_OFFSET,
};
constexpr const char* ANGSTROM = "\xC5";

constexpr const char* READER = "ReadWaTechnologyFile";

// A field's 4 bytes, each blank read as a zero byte, as a little-endian integer.
int FieldValue(const unsigned char* pBytes)
{
    unsigned value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | (pBytes[i] == 0x20 ? 0u : pBytes[i]);
    return static_cast<int>(value);
}
} // namespace

int CGraphReader::ReadWaTechnologyFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    unsigned char bytes[FIELD_COUNT * 4];
    if (pStream->Seek(FIELDS_OFFSET, 0) != FIELDS_OFFSET || !pStream->ReadExactly(bytes, sizeof bytes))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    int fields[FIELD_COUNT];
    for (int i = 0; i < FIELD_COUNT; ++i)
        fields[i] = FieldValue(bytes + 4 * i);
    const int rows = fields[FIELD_ROWS];
    const int columns = fields[FIELD_COLUMNS];
    if (rows <= 0 || columns <= 0)
        return RefuseForeignFile(READER, name, "it has no rows or no columns");
    // The pixels are the file's last bytes, behind its header.
    if (!ValuesFit(rows, columns, 2, llLength - (FIELDS_OFFSET + static_cast<LONGLONG>(sizeof bytes))))
        return RefuseForeignFile(READER, name, "its image is longer than it");
    const LONGLONG llPixels = static_cast<LONGLONG>(rows) * columns;
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetXAmplitude(CMeasure(fields[FIELD_X_SIZE] / 100.0, ANGSTROM));
        pImage->SetYAmplitude(CMeasure(fields[FIELD_Y_SIZE] / 100.0, ANGSTROM));
        pImage->SetSetPoint(CMeasure(fields[FIELD_SET_POINT] / 1000000.0, "nA"));
        pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                        CMeasure(fields[FIELD_BIAS] / 1000.0, "mV"));
        pImage->SetXOffset(CMeasure(fields[FIELD_X_OFFSET] / 100.0, ANGSTROM));
        pImage->SetYOffset(CMeasure(fields[FIELD_Y_OFFSET] / 100.0, ANGSTROM));
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its image");
        const auto pValues = std::make_unique_for_overwrite<short[]>(static_cast<std::size_t>(llPixels));
        const LONGLONG llData = llLength - llPixels * 2;
        if (pStream->Seek(llData, 0) != llData ||
            !pStream->ReadExactly(pValues.get(), static_cast<std::size_t>(llPixels) * sizeof(short)))
            return RefuseForeignFile(READER, name, "its image cannot be read");
        const ImageExtremes_t<short> extremes = FindImageExtremes(pValues.get(), rows, columns);
        pImage->SetMaximum(extremes.values.max);
        pImage->SetMinimum(extremes.values.min);
        pImage->SetZAmplitude(CMeasure(fields[FIELD_Z_RANGE] / 100.0, ANGSTROM));
        SetForeignCalibrations(pImage.get());
        const double lfFactor = pImage->RecordDACRange();
        for (int r = 0; r < rows; ++r)
            StoreRowReversed(pValues.get() + static_cast<std::size_t>(r) * columns, columns, lfFactor,
                             pImage->m_mxData[r]);
        pImage->ScaleLimits(lfFactor);
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments("Converted from W.A. Technology files");
        pImage->SetHeadType("STM");
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
        SYSTEMTIME time{};
        // Years up to 1970 become 1971; the other fields are taken as they are, cut to their width.
        time.wYear = static_cast<WORD>(fields[FIELD_YEAR] <= 1970 ? 1971 : fields[FIELD_YEAR]);
        time.wMonth = static_cast<WORD>(fields[FIELD_MONTH]);
        time.wDay = static_cast<WORD>(fields[FIELD_DAY]);
        time.wHour = static_cast<WORD>(fields[FIELD_HOUR]);
        time.wMinute = static_cast<WORD>(fields[FIELD_MINUTE]);
        time.wSecond = static_cast<WORD>(fields[FIELD_SECOND]);
        pImage->SetAcquisitionTime(CDateTime(time));
        AddGraph(pImage.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its image");
    }
}
