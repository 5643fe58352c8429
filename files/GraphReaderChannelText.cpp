#include <memory>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

namespace
{
// The longest unit word a description line holds.
constexpr int UNIT_WORD_MAX = 99;

// The text behind the line's first colon, the UTF-8 lead byte 0xC2 taken out so that "µ" and
// "°" become the program's own single bytes, its leading blanks skipped. False without a colon.
bool TextAfterColon(const CString& line, CString* pText)
{
    const int colon = line.Find(':');
    if (colon < 0)
        return false;
    *pText = line.Mid(colon + 1);
    pText->Remove('\xC2');
    pText->TrimLeft(" \t");
    return true;
}

// The word at the start of the text: up to the next blank, at most UNIT_WORD_MAX bytes.
bool LeadingWord(const CString& text, CString* pWord)
{
    const CString word = text.SpanExcluding(" \t\r");
    if (word.IsEmpty() || word.GetLength() > UNIT_WORD_MAX)
        return false;
    *pWord = word;
    return true;
}

// A number and a unit word behind the first colon; the measure untouched when they do not parse.
bool ParseMeasureAfterColon(const CString& line, CMeasure* pMeasure)
{
    CString text;
    if (!TextAfterColon(line, &text))
        return false;
    const CString number = text.SpanIncluding("+-0123456789.eE");
    CString rest = text.Mid(number.GetLength());
    rest.TrimLeft(" \t");
    CString unit;
    if (ExtractNumbers(number.GetString(), number.GetLength(), nullptr, 2) != 1 || !LeadingWord(rest, &unit))
        return false;
    *pMeasure = CMeasure(StringToDouble(number), unit);
    return true;
}

// One word behind the first colon; the text untouched when there is none.
bool ParseWordAfterColon(const CString& line, CString* pText)
{
    CString text;
    return TextAfterColon(line, &text) && LeadingWord(text, pText);
}
} // namespace

int CGraphReader::ReadChannelTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    CString lines[4];
    for (CString& line : lines)
        if (!pStream->ReadString(line))
            return RefuseForeignFile("ReadChannelTextFile", name, "it ends in its description");
    CMeasure xSize;
    CMeasure ySize;
    CString zUnit;
    if (!ParseMeasureAfterColon(lines[1], &xSize) || !ParseMeasureAfterColon(lines[2], &ySize) ||
        !ParseWordAfterColon(lines[3], &zUnit))
        return RefuseForeignFile("ReadChannelTextFile", name, "its size or unit lines do not parse");
    std::unique_ptr<CImageSTM> pImage(ReadTextMatrixImage(pStream, xSize.GetValue(""), ySize.GetValue(""),
                                                          false, false, xSize.GetUnit(), ySize.GetUnit(),
                                                          zUnit));
    if (!pImage)
        return RefuseForeignFile("ReadChannelTextFile", name, "its matrix gives no image");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
