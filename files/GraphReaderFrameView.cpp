#include <climits>
#include <cmath>
#include <memory>

#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/HeuristicLayout.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr const char* DATA_START = "# Start of Data:";
// Rotation kind of the rotate process: 180 degrees.
constexpr int ROTATE_180 = 1;

struct FrameViewHeader_t
{
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfXLength = 0.0;
    double lfYLength = 0.0;
    double lfXOffset = 0.0;
    double lfYOffset = 0.0;
    CString units[3];
};

// The first blank-delimited word of the text.
CString FirstWord(CString text)
{
    text.TrimLeft(" \t");
    return text.SpanExcluding(" \t");
}

void ParseLine(const CString& line, FrameViewHeader_t* pHeader)
{
    struct NumberKey_t
    {
        const char* pszKey;
        double FrameViewHeader_t::*pValue;
    };
    static constexpr NumberKey_t NUMBER_KEYS[] = {
        {"# x-pixels:", &FrameViewHeader_t::lfColumns}, {"# y-pixels:", &FrameViewHeader_t::lfRows},
        {"# x-length:", &FrameViewHeader_t::lfXLength}, {"# y-length:", &FrameViewHeader_t::lfYLength},
        {"# x-offset:", &FrameViewHeader_t::lfXOffset}, {"# y-offset:", &FrameViewHeader_t::lfYOffset},
    };
    static constexpr const char* UNIT_KEYS[] = {"# x-unit:", "# y-unit:", "# z-unit:"};
    CString rest;
    for (const NumberKey_t& key : NUMBER_KEYS)
        if (StartsWith(line, key.pszKey, true, &rest))
        {
            // The last number of the line.
            pHeader->*key.pValue = GetNumberFromString(rest, INT_MAX);
            return;
        }
    for (int i = 0; i < 3; ++i)
        if (StartsWith(line, UNIT_KEYS[i], true, &rest))
        {
            pHeader->units[i] = FirstWord(rest);
            return;
        }
}

bool ToSize(double lfValue, int* pSize)
{
    if (!std::isfinite(lfValue) || lfValue < 1.0 || lfValue > INT_MAX)
        return false;
    *pSize = static_cast<int>(lfValue);
    return true;
}
} // namespace

int CGraphReader::ReadDaisySnapshotFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    FrameViewHeader_t header;
    CString line;
    while (pStream->ReadString(line) && !StartsWith(line, DATA_START))
        ParseLine(line, &header);
    int columns = 0;
    int rows = 0;
    // An image without pixels is no content the program can show.
    if (!ToSize(header.lfColumns, &columns) || !ToSize(header.lfRows, &rows))
    {
        LogMessage("[CGraphReader::ReadDaisySnapshotFile] %g x %g pixels make no image", header.lfColumns,
                   header.lfRows);
        return GRAPH_READ_UNREADABLE;
    }
    std::unique_ptr<CImageSTM> pImage(BuildRawTextImage(pStream, columns, rows, header.lfXLength,
                                                        header.lfYLength, false, false, header.units[0],
                                                        header.units[1], header.units[2]));
    if (!pImage)
        return GRAPH_READ_UNREADABLE;
    pImage->SetComments("");
    pImage->SetXOffset(CMeasure(header.lfXOffset, header.units[0]));
    pImage->SetYOffset(CMeasure(header.lfYOffset, header.units[1]));
    ImageProcessArguments_t arguments;
    arguments.iFirst = ROTATE_180;
    CGraph* pRotated = RunImageProcess(IMAGE_PROCESS_ROTATE, pImage.get(), arguments, false);
    if (!pRotated)
        return GRAPH_READ_INTERNAL_FAILURE;
    AddGraph(pRotated, pGraphs, pContext);
    return GRAPH_READ_OK;
}
