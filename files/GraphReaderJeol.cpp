#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/CurveIV.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

// JEOL curve files: the signature 500, a 16-bit point count at 82 and, from 6090, the currents
// of every point followed by their voltages, as 32-bit floats.
namespace
{
constexpr LONGLONG JEOL_POINTS_AT = 82;
constexpr LONGLONG JEOL_VALUES_AT = 6090;
// A curve sized from a file holds at most this many points a byte of it: a short file repeats
// its last value, but never grows a curve out of nothing.
constexpr LONGLONG JEOL_POINTS_PER_FILE_BYTE = 2;
} // namespace

int CGraphReader::ReadJeolFile(CZoltStream* pStream, CGraphArray* pGraphs,
                               CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadJeolFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    std::int16_t points = 0;
    if (pStream->Seek(JEOL_POINTS_AT, 0) != JEOL_POINTS_AT || !pStream->ReadExactly(&points, sizeof(points)))
        return RefuseForeignFile(READER, name, "it ends before its point count");
    const LONGLONG llLength = pStream->GetLength();
    if (points <= 0)
        return RefuseForeignFile(READER, name, "its point count is not positive");
    if (LONGLONG{points} > JEOL_POINTS_PER_FILE_BYTE * llLength)
        return RefuseForeignFile(READER, name, "its point count exceeds what the file can hold");
    const std::size_t nValues = 2 * static_cast<std::size_t>(points);
    // Only the bytes the file holds are asked for: a short read would deliver nothing.
    const LONGLONG llLeft = std::max<LONGLONG>(llLength - JEOL_VALUES_AT, 0);
    const std::size_t nHeld = static_cast<std::size_t>(
        std::min<LONGLONG>(llLeft / static_cast<LONGLONG>(sizeof(float)), static_cast<LONGLONG>(nValues)));
    std::vector<float> values(nValues, 0.0f);
    if (nHeld > 0 && (pStream->Seek(JEOL_VALUES_AT, 0) != JEOL_VALUES_AT ||
                      !pStream->ReadExactly(values.data(), nHeld * sizeof(float))))
        return RefuseForeignFile(READER, name, "its values cannot be read");
    // A value the file does not hold repeats the last one it held (0 before the first).
    const float lastHeld = nHeld > 0 ? values[nHeld - 1] : 0.0f;
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(nHeld), values.end(), lastHeld);
    auto pCurve = std::make_unique<CCurveIV>("V", "nA", 0);
    if (!pCurve->SetSize(1, points, true))
        return RefuseForeignFile(READER, name, "no memory for its curve");
    double* pX = pCurve->GetXLine(0);
    double* pY = pCurve->GetYLine(0);
    for (int i = 0; i < points; ++i)
    {
        pY[i] = values[static_cast<std::size_t>(i)];
        pX[i] = values[static_cast<std::size_t>(points + i)];
    }
    pCurve->UpdateLimits(false);
    pCurve->SetComments("Converted from JEOL files");
    AddGraph(pCurve.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
