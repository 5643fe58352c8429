#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr char END_OF_HEADER = '\x1B';
constexpr LONGLONG SIGNATURE_BYTES = 17;
constexpr const char* MICROMETRE = "\xB5m";

bool EndsWith(const CString& line, const char* suffix)
{
    const int length = static_cast<int>(std::strlen(suffix));
    return line.GetLength() >= length && line.Right(length) == suffix;
}

// Lateral sizes and every offset: "nm" when the line says so, else micrometres.
CString LateralUnit(const CString& line, bool bNeedsLongLine)
{
    return EndsWith(line, "nm") && (!bNeedsLongLine || line.GetLength() > 2) ? CString("nm")
                                                                             : CString(MICROMETRE);
}

CString HeightUnit(const CString& line)
{
    if (EndsWith(line, "V"))
        return "V";
    for (const char* unit : {"nm", "nA", "nN"})
        if (EndsWith(line, unit) && line.GetLength() > 2)
            return unit;
    return MICROMETRE;
}

struct ShimadzuHeader_t
{
    CMeasure xSize{0.0, MICROMETRE};
    CMeasure ySize{0.0, MICROMETRE};
    CMeasure zSize{0.0, MICROMETRE};
    CMeasure xOffset{0.0, MICROMETRE};
    CMeasure yOffset{0.0, MICROMETRE};
    CMeasure zOffset{0.0, MICROMETRE};
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfLevels = 1.0;
};

// The keys in the order they are tried, each over its own length.
enum _eShimadzuKey
{
    KEY_SIZE_X,
    KEY_SIZE_Y,
    KEY_SIZE_Z,
    KEY_OFFSET_X,
    KEY_OFFSET_Y,
    KEY_OFFSET_Z,
    KEY_PIXELS_X,
    KEY_PIXELS_Y,
    KEY_PIXELS_Z
};
struct ShimadzuKey_t
{
    const char* pText;
    int iLength;
    _eShimadzuKey eKey;
};
constexpr ShimadzuKey_t KEYS[] = {
    {"SizeX:", 6, KEY_SIZE_X},     {"SizeY:", 6, KEY_SIZE_Y},     {"SizeZ:", 6, KEY_SIZE_Z},
    {"OffsetX:", 7, KEY_OFFSET_X}, {"OffsetY:", 7, KEY_OFFSET_Y}, {"OffsetZ:", 7, KEY_OFFSET_Z},
    {"PixelsX:", 8, KEY_PIXELS_X}, {"PixelsY:", 8, KEY_PIXELS_Y}, {"PixelsZ:", 8, KEY_PIXELS_Z},
};

void TakeLine(const CString& line, ShimadzuHeader_t* pHeader)
{
    for (const ShimadzuKey_t& key : KEYS)
    {
        if (std::strncmp(line.GetString(), key.pText, static_cast<std::size_t>(key.iLength)) != 0)
            continue;
        const double lfValue = StringToDouble(line);
        switch (key.eKey)
        {
        case KEY_SIZE_X:
            pHeader->xSize = CMeasure(lfValue, LateralUnit(line, true));
            break;
        case KEY_SIZE_Y:
            pHeader->ySize = CMeasure(lfValue, LateralUnit(line, true));
            break;
        case KEY_SIZE_Z:
            pHeader->zSize = CMeasure(lfValue, HeightUnit(line));
            break;
        case KEY_OFFSET_X:
            pHeader->xOffset = CMeasure(lfValue, LateralUnit(line, false));
            break;
        case KEY_OFFSET_Y:
            pHeader->yOffset = CMeasure(lfValue, LateralUnit(line, false));
            break;
        case KEY_OFFSET_Z:
            pHeader->zOffset = CMeasure(lfValue, LateralUnit(line, false));
            break;
        case KEY_PIXELS_X:
            pHeader->lfColumns = lfValue;
            break;
        case KEY_PIXELS_Y:
            pHeader->lfRows = lfValue;
            break;
        case KEY_PIXELS_Z:
            pHeader->lfLevels = lfValue;
            break;
        }
        return;
    }
}

long long WholeCount(double lfValue)
{
    return lfValue >= 1.0 && lfValue < 2147483648.0 ? static_cast<long long>(lfValue) : 0;
}

constexpr const char* READER = "ReadShimadzuFile";
} // namespace

int CGraphReader::ReadShimadzuFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    ShimadzuHeader_t header;
    CString line;
    bool bEnded = false;
    while (!bEnded && pStream->ReadString(line))
    {
        bEnded = line.GetLength() > 0 && line[0] == END_OF_HEADER;
        if (!bEnded)
            TakeLine(line, &header);
    }

    // The codes are the file's last bytes, after the header's end line or, without one, after the
    // signature.
    const long long llColumns = WholeCount(header.lfColumns);
    const long long llRows = WholeCount(header.lfRows);
    const LONGLONG llHeaderEnd = bEnded ? pStream->GetPosition() : SIGNATURE_BYTES;
    if (llColumns <= 0 || llRows <= 0 || llRows * llColumns > (pStream->GetLength() - llHeaderEnd) / 2)
    {
        LogMessage(
            "[CGraphReader::ReadShimadzuFile] %s is refused: %g x %g codes do not fit in its %lld bytes "
            "after the header",
            name.GetString(), header.lfColumns, header.lfRows,
            static_cast<long long>(pStream->GetLength() - llHeaderEnd));
        return GRAPH_READ_UNREADABLE;
    }
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    const LONGLONG llData = pStream->GetLength() - llRows * llColumns * 2;
    if (pStream->Seek(llData, 0) != llData)
        return RefuseForeignFile(READER, name, "its data cannot be reached");
    std::vector<unsigned short> codes(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows; ++r)
    {
        if (!pStream->ReadExactly(codes.data(), codes.size() * sizeof(unsigned short)))
            return RefuseForeignFile(READER, name, "its data end early");
        // Each row stands from its last column to its first.
        double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pRow[columns - 1 - c] = codes[static_cast<std::size_t>(c)];
    }
    pImage->UpdateLimits();
    // The levels are a whole number; none (or one beyond any count) counts as one.
    double lfLevels = header.lfLevels > -2147483648.0 && header.lfLevels < 2147483648.0
                          ? static_cast<double>(static_cast<long long>(header.lfLevels))
                          : 1.0;
    if (lfLevels == 0.0)
        lfLevels = 1.0;
    pImage->SetXAmplitude(header.xSize);
    pImage->SetYAmplitude(header.ySize);
    pImage->SetZAmplitude(
        CMeasure((pImage->GetMaximum() - pImage->GetMinimum()) * header.zSize.GetValue("") / lfLevels,
                 header.zSize.GetUnit()));
    pImage->SetXOffset(header.xOffset);
    pImage->SetYOffset(header.yOffset);
    pImage->SetZOffset(header.zOffset);
    SetForeignCalibrations(pImage.get());
    pImage->UpdateDACRange();
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Shimadzu files");
    pImage->SetHeadType("STM");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
