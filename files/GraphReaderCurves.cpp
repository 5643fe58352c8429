#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "files/BlockLineReader.h"
#include "files/GraphReader.h"
#include "files/NativeCurveFile.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/WorkerTeam.h"
#include "platform/win/CodePage.h"

namespace
{
// Data rows are read in blocks of this many bytes, large data in blocks of up to PARSE_BLOCK_BYTES
// whose rows are parsed together: on one thread for each PARSE_BYTES_PER_THREAD of data.
constexpr std::size_t ROW_BLOCK_BYTES = 1 << 20;
constexpr std::size_t PARSE_BLOCK_BYTES = 16 << 20;
constexpr LONGLONG PARSE_BYTES_PER_THREAD = 1 << 20;

constexpr const char* OLD_HEADER_END = "======";
constexpr const char* VERSION_2 = "2.0";
constexpr const char* VERSION_1 = "1.x";

enum class ECurveKind
{
    Generic,
    FZ,
    Histogram,
    IV,
    IZ,
    Profile,
    ZV
};

struct OldKindLine_t
{
    const char* pLine;
    ECurveKind eKind;
    const char* pState;
};

constexpr OldKindLine_t VERSION_2_KIND_LINES[] = {
    {"FZ curve version 2.0", ECurveKind::FZ, CCurve::STATE_NORMAL},
    {"Generic curve version 2.0", ECurveKind::Generic, CCurve::STATE_NORMAL},
    {"Generic Derivate curve version 2.0", ECurveKind::Generic, CCurve::STATE_DERIVATE},
    {"Histogram curve version 2.0", ECurveKind::Histogram, CCurve::STATE_NORMAL},
    {"IV curve version 2.0", ECurveKind::IV, CCurve::STATE_NORMAL},
    {"IV Derivate curve version 2.0", ECurveKind::IV, CCurve::STATE_DERIVATE},
    {"IV Logarize curve version 2.0", ECurveKind::IV, CCurve::STATE_LOGARIZE},
    {"IV Derivate Normalize curve version 2.0", ECurveKind::IV, CCurve::STATE_DERIVATE_NORMALIZE},
    {"IZ curve version 2.0", ECurveKind::IZ, CCurve::STATE_NORMAL},
    {"IZ Logarize curve version 2.0", ECurveKind::IZ, CCurve::STATE_LOGARIZE},
    {"Profile curve version 2.0", ECurveKind::Profile, CCurve::STATE_NORMAL},
    {"ZV curve version 2.0", ECurveKind::ZV, CCurve::STATE_NORMAL},
    {"ZV Derivate curve version 2.0", ECurveKind::ZV, CCurve::STATE_DERIVATE}};

constexpr OldKindLine_t VERSION_1_KIND_LINES[] = {
    {"FZ curve Version 1.0", ECurveKind::FZ, CCurve::STATE_NORMAL},
    {"FZ curve Version 1.1", ECurveKind::FZ, CCurve::STATE_NORMAL},
    {"Generic curve Version 1.0", ECurveKind::Generic, CCurve::STATE_NORMAL},
    {"Generic curve Version 1.1", ECurveKind::Generic, CCurve::STATE_NORMAL},
    {"Histogram curve Version 1.0", ECurveKind::Histogram, CCurve::STATE_NORMAL},
    {"IV curve Version 1.0", ECurveKind::IV, CCurve::STATE_NORMAL},
    {"IV derivate curve Version 1.0", ECurveKind::IV, CCurve::STATE_DERIVATE},
    {"IV normalized derivate curve Version 1.0", ECurveKind::IV, CCurve::STATE_DERIVATE_NORMALIZE},
    {"IZ curve Version 1.0", ECurveKind::IZ, CCurve::STATE_NORMAL},
    {"IZ logarithm curve Version 1.0", ECurveKind::IZ, CCurve::STATE_LOGARIZE},
    {"PRF curve Version 1.0", ECurveKind::Profile, CCurve::STATE_NORMAL},
    {"ZV curve Version 1.0", ECurveKind::ZV, CCurve::STATE_NORMAL},
    {"ZV derivate curve Version 1.0", ECurveKind::ZV, CCurve::STATE_DERIVATE}};

CCurve* NewCurveOfKind(ECurveKind eKind)
{
    switch (eKind)
    {
    case ECurveKind::FZ:
        return CreateCurveForFileTitle(CCurveFZ::FILE_TITLE);
    case ECurveKind::Histogram:
        return CreateCurveForFileTitle(CCurveHistogram::FILE_TITLE);
    case ECurveKind::IV:
        return CreateCurveForFileTitle(CCurveIV::FILE_TITLE);
    case ECurveKind::IZ:
        return CreateCurveForFileTitle(CCurveIZ::FILE_TITLE);
    case ECurveKind::Profile:
        return CreateCurveForFileTitle(CCurveProfile::FILE_TITLE);
    case ECurveKind::ZV:
        return CreateCurveForFileTitle(CCurveZV::FILE_TITLE);
    case ECurveKind::Generic:
        break;
    }
    return CreateCurveForFileTitle(CCurve::FILE_TITLE_GENERIC);
}

// A new curve of the kind and state an old kind line names; null for a line the table lacks.
template <std::size_t N>
CCurve* NewCurveOfOldKindLine(const OldKindLine_t (&table)[N], const CString& kindLine)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [&](const OldKindLine_t& e) { return kindLine == e.pLine; });
    if (found == std::end(table))
        return nullptr;
    CCurve* pCurve = NewCurveOfKind(found->eKind);
    if (pCurve)
        pCurve->SetStateName(found->pState);
    return pCurve;
}

// A line of the stream, false at its end.
bool ReadLine(CCommonStreamInterface* pStream, CString* pLine)
{
    return pStream->ReadString(*pLine);
}

bool StartsWith(const CString& line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

LONGLONG BytesLeft(CCommonStreamInterface* pStream)
{
    return std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
}

// "Number of lines" or "Number of points" of "General Info" truncated to an integer; 0 when
// missing, not a number, below 1 or beyond the int range.
int ReadCurveCount(CImageHeader* pHeader, const char* pKey)
{
    if (!pHeader->HasKey(CCurve::SECTION_GENERAL, pKey))
        return 0;
    const double lfCount = std::trunc(pHeader->GetNumber(CCurve::SECTION_GENERAL, pKey));
    if (!(lfCount >= 1.0 && lfCount <= static_cast<double>(INT_MAX)))
        return 0;
    return static_cast<int>(lfCount);
}

// True when rows data rows of fieldsPerRow numbers can stand in the bytes left: every number takes
// a character and a separator. Checked before the matrices are allocated, so that a damaged count
// never asks for memory the file could not fill. Both counts may come from the header at the top of
// the int range, so the row is sized in 64 bits and the rows are compared by a division.
bool RowsFitInStream(CCommonStreamInterface* pStream, int rows, long long fieldsPerRow, const char* pReader)
{
    const unsigned long long ullRowBytes = static_cast<unsigned long long>(fieldsPerRow) * 2ULL;
    const unsigned long long ullLeft = static_cast<unsigned long long>(BytesLeft(pStream));
    if (ullRowBytes == 0 || static_cast<unsigned long long>(rows) <= (ullLeft + 1) / ullRowBytes)
        return true;
    LogMessage("[CGraphReader::%s] %d rows of %lld numbers do not fit in the %llu bytes left", pReader, rows,
               fieldsPerRow, ullLeft);
    return false;
}

// The curve kinds a lithography-curves file holds after its base image.
constexpr const char* LITHO_CURVE_TITLES[] = {CCurveFZ::FILE_TITLE, CCurveIV::FILE_TITLE,
                                              CCurveIZ::FILE_TITLE, CCurveZV::FILE_TITLE,
                                              CCurve::FILE_TITLE_GENERIC};

// The header of the next curve of a lithography-curves file, after the line that opens its block:
// a header of the older text format between two "======" lines, or a native header after one of
// the accepted kind lines. Null at the end of the file, at any other line and at a damaged header.
std::unique_ptr<CCurve> ReadLithoCurveHeader(CCommonStreamInterface* pStream)
{
    CString line;
    if (!ReadLine(pStream, &line))
        return nullptr;
    if (StartsWith(line, OLD_HEADER_END))
    {
        std::unique_ptr<CCurve> pCurve(CreateCurveForFileTitle(CCurve::FILE_TITLE_GENERIC));
        for (;;)
        {
            if (!ReadLine(pStream, &line))
            {
                LogMessage("[CGraphReader::ReadNativeLithoCurves] An old curve header has no end line");
                return nullptr;
            }
            if (StartsWith(line, OLD_HEADER_END))
                break;
            pCurve->ParseOldHeaderLine(line, false);
        }
        pCurve->SetVersion(VERSION_2);
        return pCurve;
    }
    if (std::none_of(std::begin(LITHO_CURVE_TITLES), std::end(LITHO_CURVE_TITLES),
                     [&line](const char* pTitle) { return line == pTitle; }))
    {
        LogMessage("[CGraphReader::ReadNativeLithoCurves] \"%s\" ends the curves", line.GetString());
        return nullptr;
    }
    std::unique_ptr<CCurve> pCurve(CreateCurveForFileTitle(line));
    if (!pCurve || !pCurve->GetHeader()->Read(pStream))
    {
        LogMessage("[CGraphReader::ReadNativeLithoCurves] The header of a \"%s\" ends early",
                   line.GetString());
        return nullptr;
    }
    return pCurve;
}

// The own point counts that the header states for the lines ("Number of Points 0003"), within the
// matrix width; counts outside it are left out with a log line.
void RestorePointCounts(CCurve* pCurve)
{
    CImageHeader* pHeader = pCurve->GetHeader();
    const int points = pCurve->GetNumberOfPoints(-1);
    for (int j = 0; j < pCurve->GetNumberOfLines(); ++j)
    {
        CString key;
        key.Format("%s%04d", CCurve::KEY_POINTS_OF_LINE, j);
        if (!pHeader->HasKey(CCurve::SECTION_POINTS, key))
            continue;
        const double lfCount = std::trunc(pHeader->GetNumber(CCurve::SECTION_POINTS, key));
        if (lfCount >= -1.0 && lfCount <= points)
            pCurve->SetNumberOfPoints(j, static_cast<int>(lfCount));
        else
            LogMessage("[CGraphReader::ReadNativeCurve] Line %d states %g points of %d", j, lfCount, points);
    }
}

// The X, Y pairs of every line as the header sizes them, checked against the bytes left first;
// false, the curve unusable, when they are not all there.
bool ReadLithoCurvePoints(CCommonStreamInterface* pStream, CCurve* pCurve)
{
    CImageHeader* pHeader = pCurve->GetHeader();
    const int lines = ReadCurveCount(pHeader, CCurve::KEY_NUMBER_OF_LINES);
    const int points = ReadCurveCount(pHeader, CCurve::KEY_NUMBER_OF_POINTS);
    const unsigned long long ullBytes = static_cast<unsigned long long>(lines) *
                                        static_cast<unsigned long long>(points) * 2ULL * sizeof(double);
    if (lines == 0 || points == 0 || ullBytes > static_cast<unsigned long long>(BytesLeft(pStream)))
    {
        LogMessage("[CGraphReader::ReadNativeLithoCurves] A curve of %d x %d points does not fit in the %lld "
                   "bytes left",
                   lines, points, static_cast<long long>(BytesLeft(pStream)));
        return false;
    }
    if (!pCurve->SetSize(lines, points, false))
        return false;
    std::vector<double> values(2 * static_cast<std::size_t>(points));
    const unsigned bytes = static_cast<unsigned>(values.size() * sizeof(double));
    for (int line = 0; line < lines; ++line)
    {
        if (pStream->Read(values.data(), bytes) != bytes)
            return false;
        // The curve is the reader's alone yet: its lines are filled without its lock.
        double* pX = pCurve->GetXLine(line);
        double* pY = pCurve->GetYLine(line);
        for (std::size_t i = 0; i < static_cast<std::size_t>(points); ++i)
        {
            pX[i] = values[2 * i];
            pY[i] = values[2 * i + 1];
        }
    }
    // A ramp shorter than the widest one of its curve keeps its own count, not the padding.
    RestorePointCounts(pCurve);
    pCurve->UpdateLimits(false);
    return true;
}

// The state the writer stored; files without it hold curves in their normal state.
void RestoreState(CCurve* pCurve)
{
    CImageHeader* pHeader = pCurve->GetHeader();
    if (!pHeader->HasKey(CCurve::SECTION_GENERAL, CCurve::KEY_STATE))
        return;
    const CString state = pHeader->GetString(CCurve::SECTION_GENERAL, CCurve::KEY_STATE);
    if (CCurve::IsStateName(state))
        pCurve->SetStateName(state);
    else
        LogMessage("[CGraphReader::ReadNativeCurve] Unknown state \"%s\" is read as normal",
                   state.GetString());
}
} // namespace

bool ReadCurveTextLines(CCommonStreamInterface* pStream, CCurve* pCurve, int iExpectedResult, int iLineCount,
                        bool bSharedX)
{
    if (!pStream || !pCurve || !pStream->IsOpen())
        return false;
    try
    {
        // Large data come in large blocks whose rows are parsed on several threads together while
        // the next block is read.
        const LONGLONG llLeft = BytesLeft(pStream);
        const std::size_t blockBytes = static_cast<std::size_t>(std::clamp<LONGLONG>(
            llLeft, static_cast<LONGLONG>(ROW_BLOCK_BYTES), static_cast<LONGLONG>(PARSE_BLOCK_BYTES)));
        CWorkerTeam team(static_cast<int>(
            std::min<LONGLONG>(llLeft / PARSE_BYTES_PER_THREAD + 1, CWorkerTeam::MOST_THREADS)));
        CBlockLineReader reader(pStream, blockBytes, llLeft > static_cast<LONGLONG>(blockBytes));
        std::vector<CurveTextRow_t> rows;
        for (int i = 0; i < iLineCount;)
        {
            if (!reader.NextLines(static_cast<std::size_t>(iLineCount - i), &rows))
            {
                LogMessage("[CGraphReader::ReadCurveTextLines] The data end after %d of %d rows", i,
                           iLineCount);
                reader.Finish();
                return false;
            }
            const int count =
                static_cast<int>(std::find_if(rows.begin(), rows.end(),
                                              [](const CurveTextRow_t& row) { return row.iLength == 0; }) -
                                 rows.begin());
            int result = 0;
            const int parsed =
                pCurve->ParseDataRows(i, rows.data(), count, bSharedX, iExpectedResult, &result, &team);
            if (parsed < count)
            {
                LogMessage("[CGraphReader::ReadCurveTextLines] Row %d holds %d lines, not %d", i + parsed,
                           result, iExpectedResult);
                reader.FinishAfter(static_cast<std::size_t>(parsed) + 1);
                return false;
            }
            if (count < static_cast<int>(rows.size()))
            {
                LogMessage("[CGraphReader::ReadCurveTextLines] Row %d of %d is empty", i + count, iLineCount);
                reader.FinishAfter(static_cast<std::size_t>(count) + 1);
                return false;
            }
            i += count;
        }
        reader.Finish();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadCurveTextLines] Out of memory for the rows of %d points", iLineCount);
        return false;
    }
    pCurve->UpdateLimits(false);
    return true;
}

CCurve* CGraphReader::ReadNativeCurve(CCommonStreamInterface* pStream, const CString& kindLine) const
{
    if (!pStream)
        return nullptr;
    try
    {
        std::unique_ptr<CCurve> pCurve(CreateCurveForFileTitle(kindLine));
        if (!pCurve)
        {
            LogMessage("[CGraphReader::ReadNativeCurve] \"%s\" is no curve kind", kindLine.GetString());
            return nullptr;
        }
        // The header read replaces the kind's units: a header that names none leaves them empty, and
        // a later save keeps them so.
        CImageHeader* pHeader = pCurve->GetHeader();
        if (!pHeader->Read(pStream))
        {
            LogMessage("[CGraphReader::ReadNativeCurve] The header ends before its end line");
            return nullptr;
        }
        const int lines = ReadCurveCount(pHeader, CCurve::KEY_NUMBER_OF_LINES);
        const int points = ReadCurveCount(pHeader, CCurve::KEY_NUMBER_OF_POINTS);
        if (lines == 0 || points == 0)
        {
            LogMessage("[CGraphReader::ReadNativeCurve] Missing or invalid size \"%s\" x \"%s\"",
                       pHeader->GetString(CCurve::SECTION_GENERAL, CCurve::KEY_NUMBER_OF_LINES).GetString(),
                       pHeader->GetString(CCurve::SECTION_GENERAL, CCurve::KEY_NUMBER_OF_POINTS).GetString());
            return nullptr;
        }
        if (!RowsFitInStream(pStream, points, 2LL * lines, "ReadNativeCurve"))
            return nullptr;
        if (!pCurve->SetSize(lines, points, false))
            return nullptr;
        if (!ReadCurveTextLines(pStream, pCurve.get(), lines, points, false))
            return nullptr;
        RestorePointCounts(pCurve.get());
        RestoreState(pCurve.get());
        return pCurve.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadNativeCurve] Out of memory");
        return nullptr;
    }
}

CLithoCurves* CGraphReader::ReadNativeLithoCurves(CCommonStreamInterface* pStream) const
{
    if (!pStream)
        return nullptr;
    try
    {
        std::unique_ptr<CImageSTM> pBase(ReadNativeImage(pStream));
        if (!pBase)
        {
            LogMessage("[CGraphReader::ReadNativeLithoCurves] The base image cannot be read");
            return nullptr;
        }
        // The palette saved with the image, else the default one, as images opened alone get.
        pBase->LoadPaletteFromHeader(false, nullptr);
        auto pCurves = std::make_unique<CLithoCurves>();
        pCurves->SetBaseImage(std::move(pBase));
        // The curves read stay when a later one is damaged or of another kind.
        for (std::unique_ptr<CCurve> pCurve = ReadLithoCurveHeader(pStream); pCurve;
             pCurve = ReadLithoCurveHeader(pStream))
        {
            if (!ReadLithoCurvePoints(pStream, pCurve.get()))
                break;
            pCurves->AddCurve(std::move(pCurve));
        }
        return pCurves.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadNativeLithoCurves] Out of memory");
        return nullptr;
    }
}

CCurve* CGraphReader::ReadNativeCurveV2(CCommonStreamInterface* pStream, const CString& kindLine) const
{
    if (!pStream)
        return nullptr;
    try
    {
        std::unique_ptr<CCurve> pCurve(NewCurveOfOldKindLine(VERSION_2_KIND_LINES, kindLine));
        if (!pCurve)
        {
            LogMessage("[CGraphReader::ReadNativeCurveV2] \"%s\" is no curve kind", kindLine.GetString());
            return nullptr;
        }
        CString line;
        if (!ReadLine(pStream, &line))
        {
            LogMessage("[CGraphReader::ReadNativeCurveV2] The file ends after its kind line");
            return nullptr;
        }
        for (;;)
        {
            if (!ReadLine(pStream, &line))
            {
                LogMessage("[CGraphReader::ReadNativeCurveV2] The header has no end line");
                return nullptr;
            }
            if (StartsWith(line, OLD_HEADER_END))
                break;
            pCurve->ParseOldHeaderLine(line, false);
        }
        CImageHeader* pHeader = pCurve->GetHeader();
        const int lines = ReadCurveCount(pHeader, CCurve::KEY_NUMBER_OF_LINES);
        const int points = ReadCurveCount(pHeader, CCurve::KEY_NUMBER_OF_POINTS);
        if (lines == 0 || points == 0)
        {
            LogMessage("[CGraphReader::ReadNativeCurveV2] Missing or invalid size %d x %d", lines, points);
            return nullptr;
        }
        if (!RowsFitInStream(pStream, points, 2LL * lines, "ReadNativeCurveV2"))
            return nullptr;
        if (!pCurve->SetSize(lines, points, true))
            return nullptr;
        pCurve->SetVersion(VERSION_2);
        if (!ReadCurveTextLines(pStream, pCurve.get(), lines, points, false))
            return nullptr;
        return pCurve.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadNativeCurveV2] Out of memory");
        return nullptr;
    }
}

CCurve* CGraphReader::ReadNativeCurveV1(CCommonStreamInterface* pStream, const CString& kindLine) const
{
    if (!pStream)
        return nullptr;
    try
    {
        std::unique_ptr<CCurve> pCurve(NewCurveOfOldKindLine(VERSION_1_KIND_LINES, kindLine));
        if (!pCurve)
        {
            LogMessage("[CGraphReader::ReadNativeCurveV1] \"%s\" is no curve kind", kindLine.GetString());
            return nullptr;
        }
        if (!ReadOldCurveBlock(pStream, pCurve.get(), true, false, false))
            return nullptr;
        return pCurve.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadNativeCurveV1] Out of memory");
        return nullptr;
    }
}

bool CGraphReader::ReadOldCurveBlock(CCommonStreamInterface* pStream, CCurve* pCurve, bool bSkipFirstLine,
                                     bool bThreeColumnsArePairs, bool bSharedX) const
{
    if (!pStream || !pCurve || !pStream->IsOpen())
        return false;
    CString line;
    if (bSkipFirstLine && !ReadLine(pStream, &line))
    {
        LogMessage("[CGraphReader::ReadOldCurveBlock] The file ends after its kind line");
        return false;
    }
    for (;;)
    {
        if (!ReadLine(pStream, &line))
        {
            LogMessage("[CGraphReader::ReadOldCurveBlock] The header has no end line");
            return false;
        }
        if (StartsWith(line, OLD_HEADER_END))
            break;
        if (!bSkipFirstLine && !line.IsEmpty())
        {
            CString converted = line;
            OemToCharBuffA(line, converted.GetBuffer(line.GetLength()), static_cast<DWORD>(line.GetLength()));
            converted.ReleaseBuffer(line.GetLength());
            line = converted;
        }
        pCurve->ParseOldHeaderLine(line, true);
    }
    // The data begin here; the rows are counted first and read from here afterwards.
    const LONGLONG llDataStart = pStream->GetPosition();
    int columns = 0;
    int rows = 0;
    {
        CBlockLineReader reader(pStream, ROW_BLOCK_BYTES, false);
        const char* pLine = nullptr;
        int length = 0;
        if (!reader.Next(&pLine, &length))
        {
            LogMessage("[CGraphReader::ReadOldCurveBlock] The file ends before its data");
            return false;
        }
        for (int i = 0; i < length; ++i)
        {
            const bool bSeparator = pLine[i] == ' ' || pLine[i] == '\t';
            const bool bStarts = !bSeparator && (i == 0 || pLine[i - 1] == ' ' || pLine[i - 1] == '\t');
            if (bStarts)
                ++columns;
        }
        rows = 1;
        while (reader.Next(&pLine, &length))
        {
            int i = 0;
            while (i < length && (pLine[i] == ' ' || pLine[i] == '\t'))
                ++i;
            if (i == length)
                break;
            if (rows == INT_MAX)
            {
                LogMessage("[CGraphReader::ReadOldCurveBlock] Too many data rows");
                return false;
            }
            ++rows;
        }
        if (reader.IsFailed())
            return false;
    }
    const bool bShared = (columns == 3 && !bThreeColumnsArePairs) || bSharedX;
    const int lines = bShared ? columns - 1 : columns / 2;
    if (columns == 0 || rows == 0 || lines < 1)
    {
        LogMessage("[CGraphReader::ReadOldCurveBlock] %d columns in %d rows make no curve", columns, rows);
        return false;
    }
    pCurve->SetVersion(VERSION_1);
    pStream->Seek(llDataStart, 0);
    if (!RowsFitInStream(pStream, rows, bShared ? lines + 1LL : 2LL * lines, "ReadOldCurveBlock"))
        return false;
    if (!pCurve->SetSize(lines, rows, true))
        return false;
    return ReadCurveTextLines(pStream, pCurve, lines, rows, bShared);
}
