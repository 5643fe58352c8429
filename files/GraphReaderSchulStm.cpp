#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

namespace
{
// The lines after the label that hold numbers nobody uses, then one skipped line.
constexpr int UNUSED_NUMBER_LINES = 4;
constexpr int SKIPPED_LINES = 1;

// The single number of a line, written with a decimal point or comma; false at the end.
bool ReadNumberLine(CZoltStream* pStream, double* pValue)
{
    CString line;
    if (!pStream->ReadString(line))
        return false;
    line.Replace(',', '.');
    *pValue = StringToDouble(line);
    return true;
}
} // namespace

int CGraphReader::ReadSchulStmFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    CString line;
    double lfSize = 0.0;
    double lfScanSize = 0.0;
    if (!pStream->ReadString(line) || !ReadNumberLine(pStream, &lfSize) ||
        !ReadNumberLine(pStream, &lfScanSize) || !pStream->ReadString(line))
        return GRAPH_READ_UNREADABLE;
    const int colon = line.Find(':');
    const CString comments = colon >= 0 ? line.Mid(colon + 1) : CString();
    double lfUnused = 0.0;
    for (int i = 0; i < UNUSED_NUMBER_LINES; ++i)
        if (!ReadNumberLine(pStream, &lfUnused))
            return GRAPH_READ_UNREADABLE;
    CString skipped;
    for (int i = 0; i < SKIPPED_LINES; ++i)
        if (!pStream->ReadString(skipped))
            return GRAPH_READ_UNREADABLE;

    // The image is n x n floats, all of them in the file.
    const long long n = lfSize >= 1.0 && lfSize < 2147483647.0 ? static_cast<long long>(lfSize) : 0;
    const long long llLeft = pStream->GetLength() - pStream->GetPosition();
    if (n == 0 || n * n > llLeft / static_cast<long long>(sizeof(float)))
    {
        LogMessage(
            "[CGraphReader::ReadSchulStmFile] An image of %lld x %lld floats does not fit in %lld bytes", n,
            n, static_cast<long long>(llLeft));
        return GRAPH_READ_UNREADABLE;
    }
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        // The scan size is a whole number of nanometres.
        const double lfScan = static_cast<double>(static_cast<long long>(lfScanSize));
        pImage->SetXAmplitude(CMeasure(lfScan, "nm"));
        pImage->SetYAmplitude(CMeasure(lfScan, "nm"));
        pImage->SetComments(comments);
        const int size = static_cast<int>(n);
        pImage->SetSize(size, size);
        if (pImage->GetRows() != size || pImage->GetColumns() != size)
            return GRAPH_READ_UNREADABLE;
        // The file's first value is the last row's last column. Rows are read in pieces that a
        // buffered stream hands over without copying them through its window.
        const std::size_t rowFloats = static_cast<std::size_t>(size);
        const int piece = static_cast<int>(std::min<std::size_t>(
            rowFloats, (static_cast<std::size_t>(CZoltStream::BUFFER_SIZE) / sizeof(float) + rowFloats - 1) /
                           rowFloats));
        std::vector<float> values(rowFloats * static_cast<std::size_t>(piece));
        for (int first = 0; first < size; first += piece)
        {
            const int count = std::min(piece, size - first);
            const unsigned bytes =
                static_cast<unsigned>(rowFloats * static_cast<std::size_t>(count) * sizeof(float));
            if (pStream->Read(values.data(), bytes) != bytes)
            {
                LogMessage("[CGraphReader::ReadSchulStmFile] The data end in rows %d to %d of %d", first,
                           first + count - 1, size);
                return GRAPH_READ_UNREADABLE;
            }
            for (int k = 0; k < count; ++k)
            {
                const float* pValues = values.data() + rowFloats * static_cast<std::size_t>(k);
                double* pRow = pImage->m_mxData[size - 1 - (first + k)];
                for (int j = 0; j < size; ++j)
                    pRow[size - 1 - j] = pValues[j];
            }
        }
        pImage->UpdateZAmplitude();
        AddGraph(pImage.release(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadSchulStmFile] Out of memory for %lld x %lld values", n, n);
        return GRAPH_READ_UNREADABLE;
    }
}
