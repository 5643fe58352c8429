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
// A point line holds X, Y and the values of the three sets.
constexpr int POINT_NUMBERS = 5;
constexpr int SET_COUNT = 3;
constexpr const char* SET_TITLES[SET_COUNT] = {"[Q]", "[F]", "[Z]"};
constexpr int Z_SET = 2;
} // namespace

int CGraphReader::ReadFeedbackTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    try
    {
        // The three sets share their positions: one point a line, its three values side by side.
        std::vector<double> lines;
        CString line;
        while (pStream->ReadString(line))
        {
            double numbers[POINT_NUMBERS + 1];
            // A sixth number makes the line no point.
            if (ExtractNumbers(line.GetString(), line.GetLength(), numbers, POINT_NUMBERS + 1) ==
                POINT_NUMBERS)
                lines.insert(lines.end(), numbers, numbers + POINT_NUMBERS);
        }
        const std::size_t points = lines.size() / POINT_NUMBERS;
        if (points == 0)
        {
            LogMessage("[CGraphReader::ReadFeedbackTextFile] %s holds no point", name.GetString());
            return GRAPH_READ_UNREADABLE;
        }
        pContext->SetKeepTitles(true);
        const CString title = pContext->m_strFileName.IsEmpty() ? name : pContext->m_strFileName;
        int handed = 0;
        for (int set = 0; set < SET_COUNT; ++set)
        {
            std::vector<CImageSTM::CScatteredPoint> values;
            values.reserve(points);
            for (std::size_t i = 0; i < points; ++i)
            {
                const double* pLine = lines.data() + i * POINT_NUMBERS;
                values.emplace_back(pLine[0], pLine[1], pLine[2 + set]);
            }
            CArray<CImageSTM::CScatteredPoint*> pointers;
            pointers.SetSize(static_cast<int>(points));
            for (std::size_t i = 0; i < points; ++i)
                pointers[static_cast<int>(i)] = &values[i];
            auto pImage = std::make_unique<CImageSTM>();
            if (!pImage->InterpolateScattered(pointers, "a.u.", "a.u.", "a.u.", false, true, false, -1, -1))
            {
                LogMessage("[CGraphReader::ReadFeedbackTextFile] The points of %s give no image %s",
                           name.GetString(), SET_TITLES[set]);
                return handed > 0 ? GRAPH_READ_OK : GRAPH_READ_UNREADABLE;
            }
            pImage->UpdateLimits();
            pImage->UpdateZAmplitude();
            if (set == Z_SET)
                pImage->SetRelativeZValue(true);
            pImage->m_strTitle = title;
            pImage->BuildTitle(set, SET_TITLES[set]);
            ++handed;
            if (!AddGraph(pImage.release(), pGraphs, pContext))
                break;
        }
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadFeedbackTextFile] No memory for the points of %s", name.GetString());
        return GRAPH_READ_UNREADABLE;
    }
}
