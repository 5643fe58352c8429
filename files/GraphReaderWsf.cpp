#include <climits>
#include <cmath>
#include <memory>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/HeuristicLayout.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
// Lines that start before this byte are the header.
constexpr LONGLONG HEADER_BYTES = 300;
constexpr const char* MICROMETRES = "\xB5m";
constexpr const char* DISPLAY_TYPE = "Display Type:";
// The display type's text starts at the line's 15th character.
constexpr int DISPLAY_TYPE_START = 14;

struct WsfHeader_t
{
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfXRange = 1.0;
    double lfYRange = 1.0;
    double lfXOffset = 0.0;
    double lfYOffset = 0.0;
    CString displayType;
};

constexpr const char* READER = "ReadWsfFile";
} // namespace

int CGraphReader::ReadWsfFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    struct NumberKey_t
    {
        const char* pszKey;
        double WsfHeader_t::*pValue;
        bool bCount;
    };
    static constexpr NumberKey_t KEYS[] = {
        {"Pixels in X:", &WsfHeader_t::lfColumns, true}, {"Lines in Y:", &WsfHeader_t::lfRows, true},
        {"X Range:", &WsfHeader_t::lfXRange, false},     {"Y Range:", &WsfHeader_t::lfYRange, false},
        {"X Offset:", &WsfHeader_t::lfXOffset, false},   {"Y Offset:", &WsfHeader_t::lfYOffset, false},
    };
    WsfHeader_t header;
    CString line;
    while (pStream->GetPosition() < HEADER_BYTES && pStream->ReadString(line))
    {
        if (StartsWith(line, DISPLAY_TYPE))
        {
            // A shorter line has no display type.
            header.displayType = line.GetLength() > DISPLAY_TYPE_START
                                     ? line.Mid(DISPLAY_TYPE_START).SpanExcluding("\t")
                                     : CString();
            continue;
        }
        for (const NumberKey_t& key : KEYS)
        {
            CString rest;
            if (!StartsWith(line, key.pszKey, true, &rest))
                continue;
            const double lfValue = StringToDouble(rest);
            if (key.bCount && !(lfValue >= 1.0 && lfValue <= INT_MAX))
                return RefuseForeignFile(READER, name, "it has no columns or no rows");
            header.*key.pValue = lfValue;
            break;
        }
    }
    const CString zUnit = StartsWith(header.displayType, "Z_DRIVE") ? "nm" : "V";
    std::unique_ptr<CImageSTM> pImage(
        BuildRawTextImage(pStream, static_cast<int>(header.lfColumns), static_cast<int>(header.lfRows),
                          header.lfXRange, header.lfYRange, true, true, MICROMETRES, MICROMETRES, zUnit));
    if (!pImage)
        return RefuseForeignFile(READER, name, "its values make no image");
    pImage->SetXOffset(CMeasure(header.lfXOffset, MICROMETRES));
    pImage->SetYOffset(CMeasure(header.lfYOffset, MICROMETRES));
    pImage->SetComments("Converted from WSF files");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
