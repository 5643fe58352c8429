#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

// Calculated 2D grids: after the signature line, blocks of data lines parted by empty lines, each
// block a column of the image, the last number of each line its value.
namespace
{
bool IsBlankLine(const CString& line)
{
    return line.IsEmpty() || line == " ";
}
} // namespace

int CGraphReader::ReadCalculatedGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    CString previous;
    pStream->ReadString(previous);
    // Every value stands on a line of its own, so the values never outnumber the file's bytes.
    std::vector<std::vector<double>> columns;
    std::vector<double> block;
    std::size_t rows = 0;
    CString line;
    for (;;)
    {
        // The end of the stream reads as empty lines.
        if (!pStream->ReadString(line))
            line.Empty();
        // Two blank lines in a row end the file, a single blank line counting as empty.
        if ((IsBlankLine(previous) && IsBlankLine(line)) || line.Left(1) == "S")
            break;
        if (!IsBlankLine(line))
        {
            if (line.Left(1) != "#")
            {
                // A block longer than the first keeps only its first rows.
                if (columns.empty() || block.size() < rows)
                    block.push_back(GetNumberFromString(line, -1));
                if (columns.empty())
                    ++rows;
            }
        }
        else
        {
            if (block.size() < rows)
            {
                LogMessage("[CGraphReader::ReadCalculatedGridFile] %s is refused: column %d holds %d of "
                           "its %d values",
                           name.GetString(), static_cast<int>(columns.size()) + 1,
                           static_cast<int>(block.size()), static_cast<int>(rows));
                return GRAPH_READ_UNREADABLE;
            }
            columns.push_back(std::move(block));
            block.clear();
        }
        previous = line;
    }
    if (rows == 0 || columns.empty())
        return RefuseForeignFile("ReadCalculatedGridFile", name, "it holds no whole block of values");
    const int iRows = static_cast<int>(rows);
    const int iColumns = static_cast<int>(columns.size());
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
        return RefuseForeignFile("ReadCalculatedGridFile", name, "no memory for its image");
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
            pImage->m_mxData[r][c] = columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(1.0, "\xC5"));
    pImage->SetYAmplitude(CMeasure(1.0, "\xC5"));
    pImage->SetAcquisitionChannel("Calculated");
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Calculated files");
    pImage->SetHeadType("STM");
    pImage->SetZGain(1.0);
    pImage->SetXCalibration(CMeasure(1.0, "\xC5/V"));
    pImage->SetZCalibration(CMeasure(1.0, "\xC5/V"));
    pImage->SetSignalGain(100.0);
    pImage->SetPreampGain(CMeasure(1.0, "mV/nA"));
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), "a.u."));
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
