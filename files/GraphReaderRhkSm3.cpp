#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/Graph.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RhkSm3Parser.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"
#include "platform/win/CodePage.h"

namespace
{
std::atomic<CRhkSm3Parser*> g_pRhkSm3Parser{nullptr};

constexpr int HEADER_SIZE_VERSION_3 = 158;
constexpr int HEADER_SIZE_VERSION_4 = 170;
constexpr int SKIPPED_TEXTS_BEFORE = 7;
constexpr int LABEL_TEXTS = 3;
// Offsets in the page header, from the page start.
constexpr int AT_TEXT_COUNT = 38;
constexpr int AT_PAGE_TYPE = 44;
constexpr int AT_SCAN_KIND = 52;
constexpr int AT_FIRST_SIZE = 64;
constexpr int AT_SECOND_SIZE = 68;
constexpr int AT_VALUE = 80;
constexpr int AT_DATA_SIZE = 88;
constexpr int FLOAT_OFFSETS[] = {100, 104, 108, 116, 120, 124, 128, 132, 140};

bool IsLinePage(int iType)
{
    for (int type : {7, 8, 9, 10, 16, 18, 24})
        if (iType == type)
            return true;
    return false;
}

bool SetsPreviousKind(int iKind)
{
    for (int kind : {1, 6, 9, 10, 11, 13, 18, 19, 21, 22})
        if (iKind == kind)
            return true;
    return false;
}

template <typename T> T At(const std::vector<unsigned char>& page, int offset)
{
    T value;
    std::memcpy(&value, page.data() + offset, sizeof(T));
    return value;
}

LONGLONG BytesLeft(CCommonStreamInterface* pStream)
{
    return std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
}

// A signed 16-bit count of UTF-16 characters and the characters; false for a negative count or
// one beyond the stream. Skipped texts are not converted.
bool ReadRhkText(CCommonStreamInterface* pStream, CString* pText)
{
    std::int16_t count = 0;
    if (pStream->Read(&count, sizeof(count)) != sizeof(count) || count < 0 ||
        static_cast<LONGLONG>(count) * 2 > BytesLeft(pStream))
        return false;
    if (!pText)
    {
        pStream->Seek(static_cast<LONGLONG>(count) * 2, 1);
        return true;
    }
    std::u16string text(static_cast<std::size_t>(count), u'\0');
    const unsigned bytes = static_cast<unsigned>(count) * 2;
    if (pStream->Read(text.data(), bytes) != bytes)
        return false;
    *pText = Utf16ToAnsi(text);
    return true;
}

bool SkipRhkTexts(CCommonStreamInterface* pStream, int count)
{
    for (int i = 0; i < count; ++i)
        if (!ReadRhkText(pStream, nullptr))
            return false;
    return true;
}
} // namespace

CRhkSm3Parser* GetRhkSm3Parser()
{
    return g_pRhkSm3Parser.load();
}

void SetRhkSm3Parser(CRhkSm3Parser* pParser)
{
    g_pRhkSm3Parser.store(pParser);
}

int CGraphReader::ReadRhkSm3Pages(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                                  int iVersion) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    CRhkSm3Parser* pParser = GetRhkSm3Parser();
    if (!pParser)
    {
        LogMessage("[CGraphReader::ReadRhkSm3Pages] Import of this format is not available: %s",
                   pContext->m_strFileName.GetString());
        return GRAPH_READ_IMPORT_DISABLED;
    }
    const int headerSize = iVersion == 4 ? HEADER_SIZE_VERSION_4 : HEADER_SIZE_VERSION_3;
    bool bPreviousKind = false;
    int iPage = 0;
    std::vector<unsigned char> page(static_cast<std::size_t>(headerSize) + 2);
    for (;;)
    {
        const LONGLONG llPage = pStream->GetPosition();
        std::uint16_t size = 0;
        if (pStream->Read(&size, sizeof(size)) != sizeof(size) || size != headerSize)
            break;
        std::memcpy(page.data(), &size, sizeof(size));
        if (pStream->Read(page.data() + 2, static_cast<unsigned>(headerSize)) !=
            static_cast<unsigned>(headerSize))
            return GRAPH_READ_UNREADABLE;
        CRhkPageRecord record;
        const int nTexts = At<std::int16_t>(page, AT_TEXT_COUNT);
        record.iPageType = At<std::int32_t>(page, AT_PAGE_TYPE);
        const int iScanKind = At<std::int32_t>(page, AT_SCAN_KIND);
        record.nFirstSize = At<std::int32_t>(page, AT_FIRST_SIZE);
        record.nSecondSize = At<std::int32_t>(page, AT_SECOND_SIZE);
        record.nValue = At<std::int32_t>(page, AT_VALUE);
        record.llDataSize = At<std::int32_t>(page, AT_DATA_SIZE);
        for (int i = 0; i < 6; ++i)
            record.alfValues[i] = At<float>(page, FLOAT_OFFSETS[i]);
        for (int i = 0; i < 3; ++i)
            record.afValues[i] = At<float>(page, FLOAT_OFFSETS[6 + i]);
        // A negative count or size would walk back.
        if (nTexts < 0 || record.llDataSize < 0)
        {
            LogMessage("[CGraphReader::ReadRhkSm3Pages] Page %d at %lld: %d texts, %lld data bytes", iPage,
                       static_cast<long long>(llPage), nTexts, static_cast<long long>(record.llDataSize));
            return GRAPH_READ_UNREADABLE;
        }
        bool bTexts = SkipRhkTexts(pStream, SKIPPED_TEXTS_BEFORE);
        for (int i = 0; bTexts && i < LABEL_TEXTS; ++i)
            bTexts = ReadRhkText(pStream, &record.labels[i]);
        bTexts = bTexts && SkipRhkTexts(pStream, std::max(nTexts - SKIPPED_TEXTS_BEFORE - LABEL_TEXTS, 0));
        const LONGLONG llDataStart = pStream->GetPosition();
        if (!bTexts || record.llDataSize > BytesLeft(pStream))
        {
            LogMessage("[CGraphReader::ReadRhkSm3Pages] Page %d at %lld reaches beyond the file", iPage,
                       static_cast<long long>(llPage));
            return GRAPH_READ_UNREADABLE;
        }
        const bool bLine = IsLinePage(record.iPageType);
        CGraph* pGraph =
            bLine ? pParser->BuildRhkSm3LinePage(pStream, record, llDataStart, bPreviousKind, iPage, pContext)
                  : pParser->BuildRhkSm3ImagePage(pStream, record, llDataStart, bPreviousKind, iPage);
        if (SetsPreviousKind(iScanKind))
            bPreviousKind = true;
        pStream->Seek(llDataStart + record.llDataSize, 0);
        if (!bLine)
        {
            std::int16_t trailer = 0;
            if (pStream->Read(&trailer, sizeof(trailer)) == sizeof(trailer) && trailer > 0)
                pStream->Seek(trailer, 1);
        }
        if (!pGraph)
            return GRAPH_READ_UNREADABLE;
        if (!AddGraph(pGraph, pGraphs, pContext))
            break;
        ++iPage;
    }
    return GRAPH_READ_OK;
}

int CGraphReader::ReadRhkSm3Version3File(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    return ReadRhkSm3Pages(pStream, pGraphs, pContext, 3);
}

int CGraphReader::ReadRhkSm3Version4File(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    return ReadRhkSm3Pages(pStream, pGraphs, pContext, 4);
}
