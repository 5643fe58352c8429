#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG ROWS_FIELD = 6;
constexpr LONGLONG CHANNELS_FIELD = 12;
constexpr LONGLONG X_SIZE_TEXT = 88;
constexpr LONGLONG Y_SIZE_TEXT = 106;
constexpr int SIZE_TEXT_BYTES = 50;
constexpr LONGLONG DATA_OFFSET = 1024;
constexpr const char* MICROMETRES = "\xB5m";

constexpr const char* READER = "ReadLollypopFile";

// A decimal number of up to 50 bytes ending at a zero byte; 0 when the text cannot be read.
double ReadSizeText(CZoltStream* pStream, LONGLONG llOffset)
{
    char text[SIZE_TEXT_BYTES + 1] = {};
    if (pStream->Seek(llOffset, 0) != llOffset)
        return 0.0;
    const UINT read = pStream->Read(text, SIZE_TEXT_BYTES);
    text[read] = '\0';
    return StringToDouble(CString(text));
}
} // namespace

int CGraphReader::ReadLollypopFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    short iRows = 0;
    short iColumns = 0;
    short iChannels = 0;
    if (pStream->Seek(ROWS_FIELD, 0) != ROWS_FIELD || !pStream->ReadInt16(&iRows, false) ||
        !pStream->ReadInt16(&iColumns, false) || pStream->Seek(CHANNELS_FIELD, 0) != CHANNELS_FIELD ||
        !pStream->ReadInt16(&iChannels, false))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    if (iRows < 1 || iColumns < 1 || iChannels < 1)
        return RefuseForeignFile(READER, name, "it has no rows, columns or channels");
    const int rows = iRows;
    const int columns = iColumns;
    const int channels = iChannels;
    const LONGLONG llValues = static_cast<LONGLONG>(rows) * columns * channels;
    if (llValues * 2 > llLength - DATA_OFFSET)
        return RefuseForeignFile(READER, name, "its channels lie beyond its end");
    const double lfXSize = ReadSizeText(pStream, X_SIZE_TEXT);
    const double lfYSize = ReadSizeText(pStream, Y_SIZE_TEXT);
    try
    {
        std::vector<short> values(static_cast<std::size_t>(llValues));
        if (pStream->Seek(DATA_OFFSET, 0) != DATA_OFFSET ||
            !pStream->ReadExactly(values.data(), values.size() * sizeof(short)))
            return RefuseForeignFile(READER, name, "its channels cannot be read");
        for (int channel = 0; channel < channels; ++channel)
        {
            auto pImage = std::make_unique<CImageSTM>();
            pImage->SetSize(rows, columns);
            if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
                return RefuseForeignFile(READER, name, "no memory for its images");
            // The channels are interleaved point by point; each row is stored from its last column.
            const short* pValue = values.data() + channel;
            for (int r = 0; r < rows; ++r)
                for (int i = 0; i < columns; ++i, pValue += channels)
                    pImage->m_mxData[r][columns - 1 - i] = *pValue;
            pImage->UpdateLimits();
            pImage->SetXAmplitude(CMeasure(lfXSize, MICROMETRES));
            pImage->SetYAmplitude(CMeasure(lfYSize, MICROMETRES));
            pImage->SetZAmplitude(CMeasure(1.0, "nm"));
            SetForeignCalibrations(pImage.get());
            pImage->UpdateDACRange();
            pImage->SetVersion("1.0 (April 2000)");
            pImage->SetComments("Converted from Lollypop files");
            pImage->SetHeadType("STM");
            if (!AddGraph(pImage.release(), pGraphs, pContext))
                break;
        }
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its images");
    }
}
