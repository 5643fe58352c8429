#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/Measure.h"
#include "foundation/ZoltStream.h"

// Older Nanoscope files: a binary header of "@" entries whose fixed values lie where the kind
// byte at 6 says, and the images as raw 16-bit samples at the very end of the file.
namespace
{
constexpr int KIND_AT = 6;
constexpr unsigned char KIND_H = 'H';
constexpr unsigned char KIND_TAB = '\t';
constexpr LONGLONG H_COLUMNS_AT = 191;
constexpr LONGLONG H_ROWS_AT = 197;
constexpr LONGLONG H_HEADER_END_AT = 1393;
constexpr LONGLONG H_SCAN_SIZE_AT = 6804;
constexpr LONGLONG H_IMAGES_FROM = 6808;
constexpr LONGLONG HEADER_END_AT = 110;
constexpr LONGLONG TAB_SCAN_SIZE_AT = 2552;
constexpr LONGLONG OTHER_SCAN_SIZE_AT = 4620;
constexpr int NAME_BYTES = 18;

constexpr const char* READER = "ReadDiFile";

template <class T> bool ReadAt(CZoltStream* pStream, LONGLONG llAt, T* pValue)
{
    return pStream->Seek(llAt, 0) == llAt && pStream->ReadExactly(pValue, sizeof(T));
}

struct ScaleEntry_t
{
    CMeasure value;
    const char* pChannel;
};

// The "@" entries of the header bytes: sensitivities, and the Z scales they multiply, in order.
std::vector<ScaleEntry_t> ReadScaleEntries(const std::vector<unsigned char>& header, std::size_t end)
{
    struct Entry_t
    {
        const char* pName;
        int skip;
        // The sensitivity it sets, or -1 for a scale entry.
        int sensitivity;
        // For a scale entry: the sensitivity it takes, its unit and its channel.
        int scaleOf;
        const char* pUnit;
        const char* pChannel;
    };
    constexpr Entry_t ENTRIES[] = {
        {"Sens. Zscan", 7, 0, -1, nullptr, nullptr},
        {"Sens. Deflection", 12, 1, -1, nullptr, nullptr},
        {"Sens. Friction", 10, 2, -1, nullptr, nullptr},
        {"Sens. Amplitude", 11, 3, -1, nullptr, nullptr},
        {"Sens. Phase", 7, 4, -1, nullptr, nullptr},
        {"Z scale Height", 31, -1, 0, "nm", "Topography"},
        {"Z scale Deflection", 40, -1, 1, "nm", "Deflection"},
        {"Z scale Friction", 36, -1, 2, "nm", "Friction"},
        {"Z scale Amplitude", 38, -1, 3, "V", "Amplitude"},
        {"Z scale Phase", 33, -1, 4, "V", "Phase"},
    };
    double sensitivities[5] = {1.0, 1.0, 1.0, 1.0, 1.0};
    std::vector<ScaleEntry_t> scales;
    std::size_t at = 0;
    while (at < end)
    {
        if (header[at++] != '@')
            continue;
        if (at + NAME_BYTES > header.size())
            break;
        const char* pName = reinterpret_cast<const char*>(header.data() + at);
        at += NAME_BYTES;
        for (const Entry_t& entry : ENTRIES)
        {
            if (std::strncmp(pName, entry.pName, std::strlen(entry.pName)) != 0)
                continue;
            // The value may lie past the header's end; beyond the bytes read the scan stops.
            if (at + entry.skip + sizeof(double) > header.size())
                return scales;
            double value = 0.0;
            std::memcpy(&value, header.data() + at + entry.skip, sizeof(value));
            at += entry.skip + sizeof(double);
            if (entry.sensitivity >= 0)
                sensitivities[entry.sensitivity] = value;
            else
                scales.push_back(
                    {CMeasure(value * sensitivities[entry.scaleOf], entry.pUnit), entry.pChannel});
            break;
        }
    }
    return scales;
}
} // namespace

int CGraphReader::ReadDiFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    unsigned char kind = 0;
    if (!ReadAt(pStream, KIND_AT, &kind))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    std::int32_t headerEnd = 0;
    float scanSize = 0.0F;
    LONGLONG llRows = 0;
    LONGLONG llColumns = 0;
    LONGLONG llCount = 0;
    if (kind == KIND_H)
    {
        std::int32_t rows = 0;
        std::int32_t columns = 0;
        if (!ReadAt(pStream, H_COLUMNS_AT, &columns) || !ReadAt(pStream, H_ROWS_AT, &rows) ||
            !ReadAt(pStream, H_HEADER_END_AT, &headerEnd) || !ReadAt(pStream, H_SCAN_SIZE_AT, &scanSize))
            return RefuseForeignFile(READER, name, "it is shorter than its header");
        llRows = rows;
        llColumns = columns;
        if (llRows <= 0 || llColumns <= 0)
            return RefuseForeignFile(READER, name, "its rows or columns are not positive");
        llCount = (llLength - H_IMAGES_FROM) / (llRows * llColumns * 2);
    }
    else
    {
        if (!ReadAt(pStream, HEADER_END_AT, &headerEnd) ||
            !ReadAt(pStream, kind == KIND_TAB ? TAB_SCAN_SIZE_AT : OTHER_SCAN_SIZE_AT, &scanSize))
            return RefuseForeignFile(READER, name, "it is shorter than its header");
        if (headerEnd < 0 || headerEnd > llLength)
            return RefuseForeignFile(READER, name, "its header ends beyond the file");
        // Two square images fill what follows the header.
        auto side = static_cast<LONGLONG>(std::sqrt(static_cast<double>((llLength - headerEnd) / 4)));
        while (side * side > (llLength - headerEnd) / 4)
            --side;
        llRows = llColumns = side;
        llCount = 2;
    }
    if (llCount <= 0 || llRows <= 0)
        return RefuseForeignFile(READER, name, "it holds no whole image");
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);
    const LONGLONG llImageBytes = llRows * llColumns * 2;
    // The detector announces more images, counted from another header end: the images read are
    // the file's count.
    pContext->SetGraphCount(static_cast<int>(llCount));

    // The header scan reads no further than the file, and the entries' values just past its end.
    constexpr LONGLONG VALUE_REACH = 48;
    const LONGLONG llScanEnd = headerEnd < 0 ? 0 : (headerEnd < llLength ? headerEnd : llLength);
    const LONGLONG llHeaderBytes = llScanEnd + VALUE_REACH < llLength ? llScanEnd + VALUE_REACH : llLength;
    std::vector<unsigned char> header(static_cast<std::size_t>(llHeaderBytes));
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header.data(), header.size()))
        return RefuseForeignFile(READER, name, "its header cannot be read");
    const std::vector<ScaleEntry_t> scales = ReadScaleEntries(header, static_cast<std::size_t>(llScanEnd));

    std::vector<std::int16_t> samples(static_cast<std::size_t>(columns));
    for (LONGLONG i = 0; i < llCount; ++i)
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its image");
        pImage->SetXAmplitude(CMeasure(scanSize, "nm"));
        pImage->SetYAmplitude(CMeasure(scanSize, "nm"));
        pImage->SetHeadType("AFM");
        const LONGLONG llAt = llLength - (llCount - i) * llImageBytes;
        if (pStream->Seek(llAt, 0) != llAt)
            return RefuseForeignFile(READER, name, "its images cannot be reached");
        for (int r = 0; r < rows; ++r)
        {
            if (!pStream->ReadExactly(samples.data(), samples.size() * sizeof(std::int16_t)))
                return RefuseForeignFile(READER, name, "its samples end early");
            double* pRow = pImage->m_mxData[r];
            for (int c = 0; c < columns; ++c)
                pRow[columns - 1 - c] = samples[static_cast<std::size_t>(c)];
        }
        pImage->UpdateLimits();
        const double lfMaximum = pImage->GetMaximum();
        const double lfMinimum = pImage->GetMinimum();
        if (static_cast<std::size_t>(i) < scales.size())
        {
            const ScaleEntry_t& scale = scales[static_cast<std::size_t>(i)];
            const double lfLargest = std::fmax(std::fabs(lfMaximum), std::fabs(lfMinimum));
            // An image of zeros has no height.
            const double lfAmplitude = lfLargest == 0.0
                                           ? 0.0
                                           : (lfMaximum - lfMinimum) *
                                                 scale.value.GetValue(scale.value.GetUnit().GetString()) /
                                                 65536.0 * 32767.0 / lfLargest;
            pImage->SetZAmplitude(CMeasure(lfAmplitude, scale.value.GetUnit()));
            pImage->SetAcquisitionChannel(scale.pChannel);
            pImage->SetAcquisitionPrimaryChannel(scale.pChannel);
        }
        else
        {
            pImage->SetZAmplitude(CMeasure(1.0, "a.u."));
            pImage->SetAcquisitionChannel("Not recognized");
        }
        SetForeignCalibrations(pImage.get());
        pImage->UpdateDACRange();
        pImage->SetVersion("1.0 (April 2000)");
        pImage->SetComments("Converted from di files");
        if (!AddGraph(pImage.release(), pGraphs, pContext))
            break;
    }
    return GRAPH_READ_OK;
}
