#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

// TopoMetrix images and their successors' SPMLab images: one header of fixed fields each, then
// unsigned 16-bit samples.
namespace
{
constexpr const char* MICROMETRE = "\xB5m";

// TopoMetrix fields.
constexpr LONGLONG TOPOMETRIX_OFFSET_LINE_AT = 4;
constexpr LONGLONG TOPOMETRIX_SIZES_AT = 406;
constexpr int TOPOMETRIX_FIELDS_BYTES = 76;
// SPMLab fields.
constexpr LONGLONG SPMLAB_SIZES_AT = 604;
constexpr LONGLONG SPMLAB_EXTENTS_AT = 616;
constexpr LONGLONG SPMLAB_UNIT_AT = 672;
constexpr LONGLONG SPMLAB_SET_POINT_AT = 1848;
constexpr LONGLONG SPMLAB_DATA_AT = 3144;
constexpr int UNIT_BYTES = 10;

template <class T> T Field(const unsigned char* pBytes, int offset)
{
    T value;
    std::memcpy(&value, pBytes + offset, sizeof(T));
    return value;
}

CString UnitText(const unsigned char* pBytes, int offset)
{
    const char* pText = reinterpret_cast<const char*>(pBytes + offset);
    const void* pEnd = std::memchr(pText, '\0', UNIT_BYTES);
    return CString(pText, pEnd ? static_cast<int>(static_cast<const char*>(pEnd) - pText) : UNIT_BYTES);
}

CString TopoMetrixUnit(const CString& text)
{
    return text == MICROMETRE || text == "nm" || text == "nA" ? text : CString("nm");
}

// Rows and columns that the file can fill: both positive and at most two pixels a byte of it.
bool FitsTheFile(int rows, int columns, LONGLONG llLength)
{
    return rows > 0 && columns > 0 && LONGLONG{rows} * columns <= 2 * llLength;
}

// The samples from the current position as they are stored, the first being the last row's last
// column, in one read into memory that nothing fills first; the image takes their limits. A file
// that ends early repeats the last sample it held for the rest.
std::unique_ptr<std::uint16_t[]> ReadSamples(CZoltStream* pStream, CImageSTM* pImage)
{
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    auto pSamples = std::make_unique_for_overwrite<std::uint16_t[]>(pixels);
    // A short read delivers nothing: ask only for what the file still holds.
    const LONGLONG llLeft = std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
    const std::size_t bytes = static_cast<std::size_t>(
        std::min<LONGLONG>(static_cast<LONGLONG>(pixels * sizeof(std::uint16_t)), llLeft & ~LONGLONG{1}));
    const std::size_t got = bytes > 0 && pStream->ReadExactly(pSamples.get(), bytes) ? bytes / 2 : 0;
    std::fill(pSamples.get() + got, pSamples.get() + pixels, got > 0 ? pSamples[got - 1] : std::uint16_t{0});
    const ImageExtremes_t<std::uint16_t> extremes = FindImageExtremes(pSamples.get(), rows, columns);
    pImage->SetMaximum(extremes.values.max);
    pImage->SetMinimum(extremes.values.min);
    return pSamples;
}

// The samples into the image, reversed, scaled as UpdateDACRange scales an image's values so that
// their range is its Z amplitude.
void StoreSamples(const std::uint16_t* pSamples, CImageSTM* pImage)
{
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    const double lfFactor = pImage->RecordDACRange();
    for (int r = 0; r < rows; ++r)
        StoreRowReversed(pSamples + static_cast<std::size_t>(rows - 1 - r) * columns, columns, lfFactor,
                         pImage->m_mxData[r]);
    pImage->ScaleLimits(lfFactor);
}

void FinishTopography(CImageSTM* pImage, const char* pszMaker)
{
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetAcquisitionPrimaryChannel("Topography");
    pImage->SetHeadType("AFM");
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments(CString("Converted from ") + pszMaker + " files");
}

} // namespace

int CGraphReader::ReadTopoMetrixFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadTopoMetrixFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    CString line;
    if (pStream->Seek(TOPOMETRIX_OFFSET_LINE_AT, 0) != TOPOMETRIX_OFFSET_LINE_AT ||
        !pStream->ReadString(line))
        return RefuseForeignFile(READER, name, "it ends before its data offset");
    const double lfDataAt = StringToDouble(line);
    unsigned char fields[TOPOMETRIX_FIELDS_BYTES];
    if (pStream->Seek(TOPOMETRIX_SIZES_AT, 0) != TOPOMETRIX_SIZES_AT ||
        !pStream->ReadExactly(fields, sizeof(fields)))
        return RefuseForeignFile(READER, name, "it ends in its header");
    const int rows = Field<std::int32_t>(fields, 0);
    const int columns = Field<std::int32_t>(fields, 4);
    if (!FitsTheFile(rows, columns, pStream->GetLength()))
        return RefuseForeignFile(READER, name,
                                 "its rows and columns are not positive or exceed what the file holds");
    if (!(lfDataAt >= 0.0 && lfDataAt < static_cast<double>(pStream->GetLength())))
        return RefuseForeignFile(READER, name, "its data offset lies outside the file");
    const double lfRawA = Field<std::int16_t>(fields, 8);
    const double lfRawB = Field<std::int16_t>(fields, 10);
    const double lfXSize = Field<float>(fields, 16) - Field<float>(fields, 12);
    const double lfYSize = Field<float>(fields, 24) - Field<float>(fields, 20);
    const double lfScale = Field<float>(fields, 28);
    const double lfOffset = Field<float>(fields, 32);
    const CString zUnit = TopoMetrixUnit(UnitText(fields, 44));
    const CString xyUnit = TopoMetrixUnit(UnitText(fields, 54));

    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    pStream->Seek(static_cast<LONGLONG>(lfDataAt), 0);
    const std::unique_ptr<std::uint16_t[]> pSamples = ReadSamples(pStream, pImage.get());
    pImage->SetXAmplitude(CMeasure(lfXSize, xyUnit));
    pImage->SetYAmplitude(CMeasure(lfYSize, xyUnit));
    pImage->SetZAmplitude(CMeasure((lfRawA - lfRawB) * lfScale + lfOffset, zUnit));
    // The calibration of the raw range before the counts become heights; a flat image takes 1.
    const double lfRange = pImage->GetMaximum() - pImage->GetMinimum();
    const CMeasure calibration =
        lfRange > 0.0 ? CMeasure(pImage->GetZAmplitude().GetValue("\xC5") * 65536.0 / 6.0 / lfRange, "\xC5/V")
                      : CMeasure(1.0, "nm/V");
    StoreSamples(pSamples.get(), pImage.get());
    pImage->SetZGain(1.0);
    pImage->SetZCalibration(calibration);
    FinishTopography(pImage.get(), "TopoMetrix");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}

int CGraphReader::ReadSpmLabFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadSpmLabFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    int rows = 0;
    int columns = 0;
    double extents[5] = {};
    unsigned char unit[UNIT_BYTES] = {};
    double lfSetPoint = 0.0;
    if (pStream->Seek(SPMLAB_SIZES_AT, 0) != SPMLAB_SIZES_AT || !pStream->ReadInt32(&rows, false) ||
        !pStream->ReadInt32(&columns, false) || pStream->Seek(SPMLAB_EXTENTS_AT, 0) != SPMLAB_EXTENTS_AT ||
        !pStream->ReadExactly(extents, sizeof(extents)) ||
        pStream->Seek(SPMLAB_UNIT_AT, 0) != SPMLAB_UNIT_AT || !pStream->ReadExactly(unit, sizeof(unit)) ||
        pStream->Seek(SPMLAB_SET_POINT_AT, 0) != SPMLAB_SET_POINT_AT ||
        !pStream->ReadDouble(&lfSetPoint, false))
        return RefuseForeignFile(READER, name, "it ends in its header");
    if (!FitsTheFile(rows, columns, pStream->GetLength()))
        return RefuseForeignFile(READER, name,
                                 "its rows and columns are not positive or exceed what the file holds");
    const CString text = UnitText(unit, 0);
    CString zUnit = text;
    CString xyUnit = text;
    if (text.Left(2) == "nm" || text.Left(2) == MICROMETRE)
        zUnit = xyUnit = text.Left(2);
    else if (text.IsEmpty())
    {
        zUnit = "\xC5";
        xyUnit = "nm";
    }
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSetPoint(CMeasure(lfSetPoint, "nA"));
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    pStream->Seek(SPMLAB_DATA_AT, 0);
    const std::unique_ptr<std::uint16_t[]> pSamples = ReadSamples(pStream, pImage.get());
    pImage->SetZAmplitude(CMeasure((pImage->GetMaximum() - pImage->GetMinimum()) * extents[4], zUnit));
    pImage->SetXAmplitude(CMeasure(extents[1] - extents[0], xyUnit));
    pImage->SetYAmplitude(CMeasure(extents[3] - extents[2], xyUnit));
    SetForeignCalibrations(pImage.get());
    StoreSamples(pSamples.get(), pImage.get());
    FinishTopography(pImage.get(), "SPMLab");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
