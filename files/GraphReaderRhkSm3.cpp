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

// An unsigned 16-bit count of UTF-16 characters and the characters; false for a count beyond the
// stream. Skipped texts are not converted.
bool ReadRhkText(CCommonStreamInterface* pStream, CString* pText)
{
    std::uint16_t count = 0;
    if (pStream->Read(&count, sizeof(count)) != sizeof(count) ||
        static_cast<LONGLONG>(count) * 2 > BytesLeft(pStream))
        return false;
    if (!pText)
        return pStream->Seek(static_cast<LONGLONG>(count) * 2, 1) >= 0;
    std::u16string text(count, u'\0');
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

// The length of the colour block after an image page's data and the block; false when the block
// does not lie within the stream.
bool SkipRhkTrailer(CCommonStreamInterface* pStream)
{
    std::uint16_t length = 0;
    return pStream->Read(&length, sizeof(length)) == sizeof(length) && length <= BytesLeft(pStream) &&
           pStream->Seek(length, 1) >= 0;
}
} // namespace

bool IsRhkFloatLineType(int iLineType)
{
    for (int type : {1, 6, 9, 10, 11, 13, 18, 19, 21, 22})
        if (iLineType == type)
            return true;
    return false;
}

int CountRhk4Pages(CCommonStreamInterface* pStream, int iVersion)
{
    if (!pStream || !pStream->IsOpen())
        return 0;
    const int headerSize = iVersion == 4 ? HEADER_SIZE_VERSION_4 : HEADER_SIZE_VERSION_3;
    std::vector<unsigned char> page(static_cast<std::size_t>(headerSize) + 2);
    int nPages = 0;
    pStream->SeekToBegin();
    for (;;)
    {
        std::uint16_t size = 0;
        if (pStream->Read(&size, sizeof(size)) != sizeof(size) || size != headerSize ||
            pStream->Read(page.data() + 2, static_cast<unsigned>(headerSize)) !=
                static_cast<unsigned>(headerSize))
            break;
        const LONGLONG llDataSize = At<std::int32_t>(page, AT_DATA_SIZE);
        if (!SkipRhkTexts(pStream, At<std::uint16_t>(page, AT_TEXT_COUNT)) || llDataSize < 0 ||
            llDataSize > BytesLeft(pStream) || pStream->Seek(llDataSize, 1) < 0 ||
            (!IsLinePage(At<std::int32_t>(page, AT_PAGE_TYPE)) && !SkipRhkTrailer(pStream)))
            break;
        ++nPages;
    }
    pStream->SeekToBegin();
    return nPages;
}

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
        const int nTexts = At<std::uint16_t>(page, AT_TEXT_COUNT);
        record.iPageType = At<std::int32_t>(page, AT_PAGE_TYPE);
        record.iLineType = At<std::int32_t>(page, AT_SCAN_KIND);
        record.nFirstSize = At<std::int32_t>(page, AT_FIRST_SIZE);
        record.nSecondSize = At<std::int32_t>(page, AT_SECOND_SIZE);
        record.nValue = At<std::int32_t>(page, AT_VALUE);
        record.llDataSize = At<std::int32_t>(page, AT_DATA_SIZE);
        for (int i = 0; i < 6; ++i)
            record.alfValues[i] = At<float>(page, FLOAT_OFFSETS[i]);
        for (int i = 0; i < 3; ++i)
            record.afValues[i] = At<float>(page, FLOAT_OFFSETS[6 + i]);
        // A negative size would walk back.
        if (record.llDataSize < 0)
        {
            LogMessage("[CGraphReader::ReadRhkSm3Pages] Page %d at %lld: %lld data bytes", iPage,
                       static_cast<long long>(llPage), static_cast<long long>(record.llDataSize));
            return GRAPH_READ_UNREADABLE;
        }
        // A page of fewer texts leaves the labels it lacks empty.
        bool bTexts = SkipRhkTexts(pStream, std::min(nTexts, SKIPPED_TEXTS_BEFORE));
        for (int i = 0; bTexts && i < LABEL_TEXTS && SKIPPED_TEXTS_BEFORE + i < nTexts; ++i)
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
        const bool bFloats = IsRhkFloatLineType(record.iLineType);
        CGraph* pGraph =
            bLine ? pParser->BuildRhkSm3LinePage(pStream, record, llDataStart, bFloats, iPage, pContext)
                  : pParser->BuildRhkSm3ImagePage(pStream, record, llDataStart, bFloats, iPage);
        pStream->Seek(llDataStart + record.llDataSize, 0);
        if (!bLine)
            SkipRhkTrailer(pStream);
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
