#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/Rounding.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG DATA_OFFSET_AT = 24;
constexpr LONGLONG PIXEL_SIZES_AT = 152;

constexpr const char* READER = "ReadNanoscopeIIIaFile";
} // namespace

int CGraphReader::ReadNanoscopeIIIaFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    int iDataOffset = 0;
    if (pStream->Seek(DATA_OFFSET_AT, 0) != DATA_OFFSET_AT || !pStream->ReadInt32(&iDataOffset, false))
        return RefuseForeignFile(READER, name, "it ends before its data offset");
    if (iDataOffset < 0 || iDataOffset >= llLength)
        return RefuseForeignFile(READER, name, "its data offset lies outside the file");
    // The samples run from the offset to the end of the file.
    const LONGLONG llSamples = (llLength - iDataOffset) / 2;
    double sizes[3] = {1.0, 1.0, 1.0};
    if (pStream->Seek(PIXEL_SIZES_AT, 0) == PIXEL_SIZES_AT)
        for (double& size : sizes)
            if (!pStream->ReadDouble(&size, false))
                break;
    const double lfColumnPixel = sizes[0];
    const double lfRowPixel = sizes[1];
    const double lfHeight = sizes[2];
    // The scanned area is square: the rows follow from the samples and the two pixel sizes.
    const double lfRows = std::sqrt(static_cast<double>(llSamples) * lfColumnPixel / lfRowPixel);
    const LONGLONG llRows = std::isfinite(lfRows) ? RoundToNearestInt(lfRows) : 0;
    const LONGLONG llColumns = llRows > 0 ? llSamples / llRows : 0;
    if (llRows <= 0 || llColumns <= 0)
        return RefuseForeignFile(READER, name, "its samples and pixel sizes give no image");
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    if (pStream->Seek(iDataOffset, 0) != iDataOffset)
        return RefuseForeignFile(READER, name, "its data cannot be reached");
    // The whole sequence is stored reversed: the first sample is the last row's last column.
    std::vector<std::int16_t> row(static_cast<std::size_t>(columns));
    for (int r = rows - 1; r >= 0; --r)
    {
        if (!pStream->ReadExactly(row.data(), row.size() * sizeof(std::int16_t)))
            return RefuseForeignFile(READER, name, "its data end early");
        double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pRow[columns - 1 - c] = row[static_cast<std::size_t>(c)] * lfHeight;
    }
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(rows * lfRowPixel, "nm"));
    pImage->SetYAmplitude(CMeasure(columns * lfColumnPixel, "nm"));
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), "nm"));
    pImage->UpdateDACRange();
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetAcquisitionPrimaryChannel("Topography");
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Nanoscope IIIa files");
    pImage->SetHeadType("AFM");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
