#include <cstdint>
#include <memory>

#include "data/Curve.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

// Asylum Research wave files: force files (version 5 waves ending in " Force") hold columns of
// which the first is the X of every other; profile waves (version 2, "SectionWave") hold one
// column plotted against its index.
namespace
{
constexpr char FORCE_TAIL[] = " Force";
constexpr int COMPLEX_WAVE_TYPE = 1;

struct WaveLayout_t
{
    bool bForce = false;
    std::int32_t recordSize = 0;
    std::int16_t type = 0;
    std::int32_t points = 0;
    std::int32_t columns = 1;
};

template <class T> bool ReadAt(CZoltStream* pStream, LONGLONG llAt, T* pValue)
{
    return pStream->Seek(llAt, 0) == llAt && pStream->ReadExactly(pValue, sizeof(*pValue));
}

bool ReadLayout(CZoltStream* pStream, WaveLayout_t* pLayout)
{
    pLayout->bForce = StreamEndsWith(pStream, FORCE_TAIL);
    if (pLayout->bForce)
        return ReadAt(pStream, 4, &pLayout->recordSize) && ReadAt(pStream, 80, &pLayout->type) &&
               ReadAt(pStream, 132, &pLayout->points) && ReadAt(pStream, 136, &pLayout->columns);
    return ReadAt(pStream, 2, &pLayout->recordSize) && ReadAt(pStream, 16, &pLayout->type) &&
           ReadAt(pStream, 58, &pLayout->points);
}

int ValueWidth(int iType)
{
    switch (iType)
    {
    case TYPED_VALUE_FLOAT32:
    case TYPED_VALUE_INT32:
    case TYPED_VALUE_UINT32:
        return 4;
    case TYPED_VALUE_FLOAT64:
        return 8;
    case TYPED_VALUE_INT8:
        return 1;
    case TYPED_VALUE_INT16:
        return 2;
    default:
        return 0;
    }
}

void ReadColumn(CZoltStream* pStream, int width, int iType, double* pValues, int points)
{
    for (int k = 0; k < points; ++k)
        pValues[k] = ReadTypedValue(pStream, width, iType);
}
} // namespace

int CGraphReader::ReadAsylumFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadAsylumFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    WaveLayout_t layout;
    if (!ReadLayout(pStream, &layout))
        return RefuseForeignFile(READER, name, "it ends in its wave header");
    if (layout.type == COMPLEX_WAVE_TYPE)
    {
        LogMessage("[CGraphReader::%s] %s holds complex values, which are not read", READER,
                   name.GetString());
        return GRAPH_READ_UNKNOWN_FORMAT;
    }
    const int width = ValueWidth(layout.type);
    if (width == 0)
        return RefuseForeignFile(READER, name, "its data type is not one of the wave types read");
    if (layout.points <= 0 || layout.columns < 0)
        return RefuseForeignFile(READER, name, "its point or column count is not positive");
    // Every count in 64 bits, and the values inside the file, before anything is allocated: a
    // column must fit in the file before the columns are multiplied by it.
    const LONGLONG llLength = pStream->GetLength();
    const LONGLONG llColumnBytes = LONGLONG{layout.points} * width;
    if (llColumnBytes > llLength || layout.columns > llLength / llColumnBytes)
        return RefuseForeignFile(READER, name, "its values lie outside the file");
    const LONGLONG llBytes = layout.columns * llColumnBytes;
    const LONGLONG llFirst =
        layout.bForce ? LONGLONG{layout.recordSize} - llBytes + 64 : LONGLONG{layout.recordSize} - llBytes;
    if (llFirst < 0 || llFirst + llBytes > llLength)
        return RefuseForeignFile(READER, name, "its values lie outside the file");
    const int nCurves = layout.bForce ? layout.columns - 1 : 1;
    for (int i = 0; i < nCurves; ++i)
    {
        auto pCurve = std::make_unique<CCurve>("a.u.", "a.u.", 0);
        if (!pCurve->SetSize(1, layout.points, true))
            return RefuseForeignFile(READER, name, "no memory for its curves");
        double* pX = pCurve->GetXLine(0);
        double* pY = pCurve->GetYLine(0);
        pStream->Seek(llFirst, 0);
        if (layout.bForce)
        {
            ReadColumn(pStream, width, layout.type, pX, layout.points);
            const LONGLONG llColumn = llFirst + LONGLONG{i + 1} * layout.points * width;
            pStream->Seek(llColumn, 0);
        }
        else
            for (int k = 0; k < layout.points; ++k)
                pX[k] = k;
        ReadColumn(pStream, width, layout.type, pY, layout.points);
        pCurve->SetXAxisText(CFormattedString("X[#x]", true));
        pCurve->SetYAxisText(CFormattedString("Y[#y]", true));
        pCurve->UpdateLimits(false);
        pCurve->SetComments("Converted from Asylum files");
        if (!AddGraph(pCurve.release(), pGraphs, pContext))
            break;
    }
    return GRAPH_READ_OK;
}
