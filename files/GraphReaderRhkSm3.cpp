#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/ParserRegistration.h"
#include "files/Rhk5Parser.h"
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

namespace
{
// The object file: the page count and the object entry of the page-index header in the file
// header, the entry of the page-index array in that header, then 80 bytes per page.
constexpr LONGLONG RHK5_AT_PAGE_COUNT = 38;
constexpr LONGLONG RHK5_AT_INDEX_HEADER = 58;
constexpr LONGLONG RHK5_AT_INDEX_ARRAY = 16;
constexpr LONGLONG RHK5_INDEX_ENTRY = 80;
constexpr LONGLONG RHK5_AT_DATA_TYPE = 16;
constexpr LONGLONG RHK5_AT_HEADER_OBJECT = 32;
constexpr LONGLONG RHK5_AT_DATA_OBJECT = 44;
// The page header up to its object entries, and the place of each field in it.
constexpr int RHK5_PAGE_HEADER = 180;
constexpr int RHK5_AT_STRING_COUNT = 2;
constexpr int RHK5_AT_LINE_TYPE = 12;
constexpr int RHK5_AT_COLUMNS = 24;
constexpr int RHK5_AT_ROWS = 28;
constexpr int RHK5_AT_DIRECTION = 36;
constexpr int RHK5_AT_DATA_SIZE = 44;
constexpr int RHK5_AT_Z_MIN = 48;
constexpr int RHK5_AT_Z_MAX = 52;
constexpr int RHK5_FLOAT_OFFSETS[] = {56, 60, 64, 72, 76, 80, 84, 88, 96};
constexpr int RHK5_AT_GRID_COLUMNS = 104;
constexpr int RHK5_AT_GRID_ROWS = 108;
constexpr int RHK5_AT_OBJECT_COUNT = 112;
constexpr LONGLONG RHK5_OBJECT_ENTRY = 12;
// The fourth object of a spectrum page is its position table.
constexpr int RHK5_POSITION_OBJECT = 3;
// Strings 8 to 10 (counted from 1) are the units.
constexpr int RHK5_FIRST_UNIT = 7;

// Bytes at a place that lies wholly within the stream; the stream left after them.
bool ReadBytesAt(CCommonStreamInterface* pStream, LONGLONG llAt, void* pBytes, unsigned nBytes)
{
    return llAt >= 0 && llAt <= pStream->GetLength() - nBytes && pStream->Seek(llAt, 0) == llAt &&
           pStream->Read(pBytes, nBytes) == nBytes;
}

bool ReadInt32At(CCommonStreamInterface* pStream, LONGLONG llAt, std::int32_t* pValue)
{
    return ReadBytesAt(pStream, llAt, pValue, sizeof(*pValue));
}

// The offset the object at llAt gives; -1 when the object does not lie within the stream.
LONGLONG ReadRHKObjectAt(CCommonStreamInterface* pStream, LONGLONG llAt)
{
    return llAt >= 0 && pStream->Seek(llAt, 0) == llAt ? ReadRHKObject(pStream) : -1;
}
} // namespace

LONGLONG ReadRHKObject(CCommonStreamInterface* pStream)
{
    std::int32_t aiObject[3] = {};
    if (!pStream || pStream->GetLength() - pStream->GetPosition() < RHK5_OBJECT_ENTRY ||
        pStream->Read(aiObject, sizeof(aiObject)) != sizeof(aiObject))
        return -1;
    return aiObject[1];
}

bool IsRhk5LinePage(int iLineType)
{
    return iLineType >= 5 && iLineType <= 8;
}

bool HasRhk5Map(const RHKPageHeader& record)
{
    return IsRhk5LinePage(record.iLineType) && record.iGridColumns >= 1 && record.iGridRows >= 1 &&
           record.iRows >= LONGLONG{record.iGridColumns} * record.iGridRows;
}

int ReadRhk5PageIndex(CCommonStreamInterface* pStream, LONGLONG* pllIndex)
{
    std::int32_t nPages = 0;
    LONGLONG llIndexHeader = -1;
    LONGLONG llIndex = -1;
    // Every object lies after the entry that gives its offset.
    if (!pStream || !pStream->IsOpen() || !ReadInt32At(pStream, RHK5_AT_PAGE_COUNT, &nPages) ||
        (llIndexHeader = ReadRHKObjectAt(pStream, RHK5_AT_INDEX_HEADER)) <
            RHK5_AT_INDEX_HEADER + RHK5_OBJECT_ENTRY ||
        (llIndex = ReadRHKObjectAt(pStream, llIndexHeader + RHK5_AT_INDEX_ARRAY)) <
            llIndexHeader + RHK5_AT_INDEX_ARRAY + RHK5_OBJECT_ENTRY ||
        nPages < 0 || LONGLONG{nPages} * RHK5_INDEX_ENTRY > pStream->GetLength() - llIndex)
    {
        LogMessage("[ReadRhk5PageIndex] The page index does not lie within the file");
        return -1;
    }
    if (pllIndex)
        *pllIndex = llIndex;
    return nPages;
}

bool ReadRhk5PageRecord(CCommonStreamInterface* pStream, LONGLONG llIndex, int iPage, RHKPageHeader* pRecord)
{
    if (!pStream || !pRecord || iPage < 0)
        return false;
    RHKPageHeader record;
    const LONGLONG llEntry = llIndex + iPage * RHK5_INDEX_ENTRY;
    std::int32_t iDataType = 0;
    LONGLONG llHeader = -1;
    LONGLONG llData = -1;
    std::vector<unsigned char> header(RHK5_PAGE_HEADER);
    if (!ReadInt32At(pStream, llEntry + RHK5_AT_DATA_TYPE, &iDataType) ||
        (llHeader = ReadRHKObjectAt(pStream, llEntry + RHK5_AT_HEADER_OBJECT)) < llEntry + RHK5_INDEX_ENTRY ||
        (llData = ReadRHKObjectAt(pStream, llEntry + RHK5_AT_DATA_OBJECT)) < llEntry + RHK5_INDEX_ENTRY ||
        llData > pStream->GetLength() || !ReadBytesAt(pStream, llHeader, header.data(), RHK5_PAGE_HEADER))
    {
        LogMessage("[ReadRhk5PageRecord] Page %d does not lie within the file", iPage);
        return false;
    }
    record.iDataType = iDataType;
    record.llDataOffset = llData;
    record.iLineType = At<std::int32_t>(header, RHK5_AT_LINE_TYPE);
    record.iColumns = At<std::int32_t>(header, RHK5_AT_COLUMNS);
    record.iRows = At<std::int32_t>(header, RHK5_AT_ROWS);
    record.iScanDirection = At<std::int32_t>(header, RHK5_AT_DIRECTION);
    record.llDataSize = At<std::int32_t>(header, RHK5_AT_DATA_SIZE);
    record.iZMin = At<std::int32_t>(header, RHK5_AT_Z_MIN);
    record.iZMax = At<std::int32_t>(header, RHK5_AT_Z_MAX);
    for (int i = 0; i < 9; ++i)
        record.afValues[i] = At<float>(header, RHK5_FLOAT_OFFSETS[i]);
    record.iGridColumns = At<std::int32_t>(header, RHK5_AT_GRID_COLUMNS);
    record.iGridRows = At<std::int32_t>(header, RHK5_AT_GRID_ROWS);
    const LONGLONG nObjects = At<std::int32_t>(header, RHK5_AT_OBJECT_COUNT);
    const LONGLONG llObjects = llHeader + RHK5_PAGE_HEADER;
    if (nObjects < 0 || nObjects * RHK5_OBJECT_ENTRY > pStream->GetLength() - llObjects ||
        record.llDataSize < 0)
    {
        LogMessage("[ReadRhk5PageRecord] Page %d: %lld objects, %lld data bytes", iPage,
                   static_cast<long long>(nObjects), static_cast<long long>(record.llDataSize));
        return false;
    }
    if ((record.iLineType == 7 || record.iLineType == 8) && nObjects > RHK5_POSITION_OBJECT)
    {
        const LONGLONG llPositionEntry = llObjects + RHK5_POSITION_OBJECT * RHK5_OBJECT_ENTRY;
        const LONGLONG llPositions = ReadRHKObjectAt(pStream, llPositionEntry);
        if (llPositions < llPositionEntry + RHK5_OBJECT_ENTRY)
        {
            LogMessage("[ReadRhk5PageRecord] The position table of page %d lies behind its entry", iPage);
            return false;
        }
        record.llPositionTable = llPositions;
    }
    // The label first, the units as strings 8 to 10; a page of fewer strings keeps "a.u." for them.
    const int nStrings = At<std::uint16_t>(header, RHK5_AT_STRING_COUNT);
    bool bStrings = pStream->Seek(llObjects + nObjects * RHK5_OBJECT_ENTRY, 0) >= 0;
    for (int i = 0; bStrings && i < nStrings; ++i)
    {
        CString* pText = nullptr;
        if (i == 0)
            pText = &record.strLabel;
        else if (i >= RHK5_FIRST_UNIT && i < RHK5_FIRST_UNIT + 3)
            pText = &record.astrUnits[i - RHK5_FIRST_UNIT];
        bStrings = ReadRhkText(pStream, pText);
    }
    if (!bStrings)
    {
        LogMessage("[ReadRhk5PageRecord] The strings of page %d reach beyond the file", iPage);
        return false;
    }
    record.llAfterStrings = pStream->GetPosition();
    *pRecord = record;
    return true;
}

int CountRHKSM4Graphs(CCommonStreamInterface* pStream)
{
    if (!pStream || !pStream->IsOpen())
        return 0;
    LONGLONG llIndex = 0;
    const int nPages = ReadRhk5PageIndex(pStream, &llIndex);
    int nGraphs = 0;
    for (int i = 0; i < nPages; ++i)
    {
        RHKPageHeader record;
        if (!ReadRhk5PageRecord(pStream, llIndex, i, &record) ||
            record.iDataType == RHKPageHeader::DATA_TYPE_SEQUENTIAL)
        {
            nGraphs = 0;
            break;
        }
        nGraphs += HasRhk5Map(record) ? 2 : 1;
    }
    pStream->SeekToBegin();
    return nGraphs;
}

int CGraphReader::ReadRhkStimage5File(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    std::unique_ptr<CRhk5Parser> pParser = CParserRegistration<CRhk5Parser>::Make();
    if (!pParser)
    {
        LogImportNotAvailable("ReadRhkStimage5File", pContext);
        return GRAPH_READ_IMPORT_DISABLED;
    }
    // The pages title their graphs.
    pContext->SetKeepTitles(true);
    LONGLONG llIndex = 0;
    const int nPages = ReadRhk5PageIndex(pStream, &llIndex);
    if (nPages < 0)
        return GRAPH_READ_UNREADABLE;
    for (int i = 0; i < nPages; ++i)
    {
        RHKPageHeader record;
        if (!ReadRhk5PageRecord(pStream, llIndex, i, &record) ||
            record.iDataType == RHKPageHeader::DATA_TYPE_SEQUENTIAL)
            return GRAPH_READ_UNREADABLE;
        std::unique_ptr<CGraph> pGraph;
        if (IsRhk5LinePage(record.iLineType))
            pGraph.reset(pParser->BuildRHKSM4LinePage(pStream, record, record.llDataOffset, record.iLineType,
                                                      record.strLabel, pContext));
        else
            pGraph.reset(pParser->BuildRHKSM4ImagePage(pStream, record, record.llDataSize, nPages, i,
                                                       record.strLabel, pContext));
        if (!pGraph)
            return GRAPH_READ_UNREADABLE;
        std::unique_ptr<CGraph> pMap(
            HasRhk5Map(record)
                ? pParser->BuildRHKSM4GridImaging(pStream, record, dynamic_cast<const CCurve*>(pGraph.get()),
                                                  record.llPositionTable, nPages, record.strLabel, pContext)
                : nullptr);
        if (!AddGraph(pGraph.release(), pGraphs, pContext) ||
            (pMap && !AddGraph(pMap.release(), pGraphs, pContext)))
            break;
    }
    return GRAPH_READ_OK;
}
