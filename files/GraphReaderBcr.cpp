#include <cstdint>
#include <cstring>
#include <memory>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int HEADER_BYTES = 2048;

struct BcrHeader_t
{
    int iWidth = 0;
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfXLength = 0.0;
    double lfYLength = 0.0;
    double lfXOffset = 0.0;
    double lfYOffset = 0.0;
    double lfBias = 0.0;
    double lfScale = 1.0;
    CString strXUnit = "nm";
    CString strYUnit = "nm";
    CString strZUnit = "nm";
    bool bLittleEndian = true;
};

bool BeginsWith(const CString& line, const char* key)
{
    return std::strncmp(line.GetString(), key, std::strlen(key)) == 0;
}

double LastNumber(const CString& line)
{
    return GetNumberFromString(line, -1);
}

CString UnitAfterEquals(const CString& line)
{
    const int equals = line.Find('=');
    CString unit = equals < 0 ? CString() : line.Mid(equals + 1);
    unit.Trim();
    return unit;
}

void TakeLine(CString line, BcrHeader_t* pHeader)
{
    line.Trim();
    if (line == "fileformat = bcrf")
        pHeader->iWidth = 4;
    else if (line == "fileformat = bcrfstm")
        pHeader->iWidth = 2;
    else if (BeginsWith(line, "xpixels"))
        pHeader->lfColumns = LastNumber(line);
    else if (BeginsWith(line, "ypixels"))
        pHeader->lfRows = LastNumber(line);
    else if (BeginsWith(line, "xlength"))
        pHeader->lfXLength = LastNumber(line);
    else if (BeginsWith(line, "ylength"))
        pHeader->lfYLength = LastNumber(line);
    else if (BeginsWith(line, "xoffset"))
        pHeader->lfXOffset = LastNumber(line);
    else if (BeginsWith(line, "yoffset"))
        pHeader->lfYOffset = LastNumber(line);
    else if (BeginsWith(line, "bias"))
        pHeader->lfBias = LastNumber(line);
    else if (BeginsWith(line, "bit2nm"))
        pHeader->lfScale = LastNumber(line);
    else if (BeginsWith(line, "xunit"))
        pHeader->strXUnit = UnitAfterEquals(line);
    else if (BeginsWith(line, "yunit"))
        pHeader->strYUnit = UnitAfterEquals(line);
    else if (BeginsWith(line, "zunit"))
        pHeader->strZUnit = UnitAfterEquals(line);
    else if (BeginsWith(line, "intelmode"))
        pHeader->bLittleEndian = LastNumber(line) == 1.0;
}

long long WholeCount(double lfValue)
{
    return lfValue >= 1.0 && lfValue < 2147483648.0 ? static_cast<long long>(lfValue) : 0;
}

constexpr const char* READER = "ReadBcrFile";
} // namespace

int CGraphReader::ReadBcrFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    char text[HEADER_BYTES + 1] = {};
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(text, HEADER_BYTES))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    BcrHeader_t header;
    // The header text ends at its first zero byte; its lines end at line feeds.
    const CString header_text(text);
    int start = 0;
    while (start < header_text.GetLength())
    {
        int end = header_text.Find('\n', start);
        if (end < 0)
            end = header_text.GetLength();
        const CString line = header_text.Mid(start, end - start);
        if (line.IsEmpty())
            break;
        TakeLine(line, &header);
        start = end + 1;
    }
    if (header.iWidth == 0)
        return RefuseForeignFile(READER, name, "it holds neither format line exactly");
    const long long llColumns = WholeCount(header.lfColumns);
    const long long llRows = WholeCount(header.lfRows);
    const LONGLONG llLength = pStream->GetLength();
    if (llColumns <= 0 || llRows <= 0 || llColumns * llRows > llLength / header.iWidth)
    {
        LogMessage("[CGraphReader::ReadBcrFile] %s is refused: %g x %g values do not fit in its %lld bytes",
                   name.GetString(), header.lfColumns, header.lfRows, static_cast<long long>(llLength));
        return GRAPH_READ_UNREADABLE;
    }
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    // The values are the file's last bytes.
    const LONGLONG llData = llLength - llColumns * llRows * header.iWidth;
    if (pStream->Seek(llData, 0) != llData)
        return RefuseForeignFile(READER, name, "its data cannot be reached");
    // Each row from its last column to its first.
    const bool bStored =
        header.iWidth == 4
            ? ReadScaledRowsReversed<float>(pStream, !header.bLittleEndian, header.lfScale, 0.0, pImage.get())
            : ReadScaledRowsReversed<std::int16_t>(pStream, !header.bLittleEndian, header.lfScale, 0.0,
                                                   pImage.get());
    if (!bStored)
        return RefuseForeignFile(READER, name, "its data end early");
    pImage->SetXAmplitude(CMeasure(header.lfXLength, header.strXUnit));
    pImage->SetYAmplitude(CMeasure(header.lfYLength, header.strYUnit));
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), header.strZUnit));
    pImage->SetXOffset(CMeasure(header.lfXOffset, header.strXUnit));
    pImage->SetYOffset(CMeasure(header.lfYOffset, header.strYUnit));
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                    CMeasure(header.lfBias, "V"));
    SetForeignCalibrations(pImage.get());
    pImage->UpdateDACRange();
    pImage->SetXFrequency(CMeasure(1.0, "Hz"));
    pImage->SetComments("Converted from BCR files");
    pImage->SetHeadType("AFM");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
