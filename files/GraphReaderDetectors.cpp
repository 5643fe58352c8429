#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "data/Graph.h"
#include "files/AistChain.h"
#include "files/ChannelXmlParser.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/HeuristicLayout.h"
#include "files/MatrixParameters.h"
#include "files/NanonisGridParser.h"
#include "files/NanonisScanParser.h"
#include "files/NanonisSpectroscopyParser.h"
#include "files/NanoscopeParser.h"
#include "files/NanosurfParser.h"
#include "files/OmicronParametersParser.h"
#include "files/OpdParser.h"
#include "files/ParserRegistration.h"
#include "files/QuellbrandtHeader.h"
#include "files/Rhk5Parser.h"
#include "files/RhkSm3Parser.h"
#include "files/RhkStimageParser.h"
#include "files/ScanXmlParser.h"
#include "files/SisParser.h"
#include "foundation/NumberTexts.h"
#include "foundation/PathHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"
#include "platform/kits/XmlDocument.h"
#include "platform/win/CRuntime.h"
#include "platform/win/File.h"
#include "shell/CommonApp.h"

namespace
{
// The parsers that count the graphs of some formats come with those formats' readers; until a
// parser is there, the signature alone decides and the file is announced with one graph.
constexpr int GRAPHS_BEFORE_PARSING = 1;
// Text lines that detectors scan are never longer in the files they accept; a longer line ends
// the scan, so that a binary file cannot make a detector hold a line of gigabytes.
constexpr int DETECTOR_LINE_MAX = 4096;
// The Stm100 count line lies within the first bytes of the file.
constexpr LONGLONG STM100_COUNT_LINE_LIMIT = 512;
// The atom lists hold at most this many atoms.
constexpr int ATOMS_MAX = 10000;

// The header bytes a detector may look at: the first min(file length, 256) bytes. Every test is
// a length-limited compare, for the header may hold zero bytes of its own.
class CHeader
{
public:
    CHeader(CZoltStream* pStream, const char* pHeader)
        : m_pBytes(reinterpret_cast<const unsigned char*>(pHeader)),
          m_nBytes(pStream && pHeader
                       ? static_cast<unsigned>(std::min<LONGLONG>(std::max<LONGLONG>(pStream->GetLength(), 0),
                                                                  CGraphReader::HEADER_SIZE))
                       : 0)
    {
    }

    bool Has(unsigned offset, unsigned count) const
    {
        return offset <= m_nBytes && count <= m_nBytes - offset;
    }

    bool Matches(unsigned offset, const char* literal, unsigned count) const
    {
        return Has(offset, count) && std::memcmp(m_pBytes + offset, literal, count) == 0;
    }
    // The literal without its terminating zero.
    template <std::size_t N> bool Matches(unsigned offset, const char (&literal)[N]) const
    {
        return Matches(offset, literal, static_cast<unsigned>(N - 1));
    }
    template <std::size_t N> bool MatchesIgnoringCase(unsigned offset, const char (&literal)[N]) const
    {
        if (!Has(offset, N - 1))
            return false;
        for (std::size_t i = 0; i + 1 < N; ++i)
            if (std::tolower(m_pBytes[offset + i]) != std::tolower(static_cast<unsigned char>(literal[i])))
                return false;
        return true;
    }
    // The text as UTF-16 little-endian units: each character followed by a zero byte.
    template <std::size_t N> bool MatchesUtf16(unsigned offset, const char (&literal)[N]) const
    {
        if (!Has(offset, 2 * (N - 1)))
            return false;
        for (std::size_t i = 0; i + 1 < N; ++i)
            if (m_pBytes[offset + 2 * i] != static_cast<unsigned char>(literal[i]) ||
                m_pBytes[offset + 2 * i + 1] != 0)
                return false;
        return true;
    }
    template <std::size_t N> bool Contains(const char (&literal)[N]) const
    {
        const unsigned char* end = m_pBytes + m_nBytes;
        return N > 1 && std::search(m_pBytes, end, literal, literal + N - 1) != end;
    }

    bool Word32(unsigned offset, std::uint32_t* pValue) const
    {
        if (!Has(offset, 4))
            return false;
        *pValue = static_cast<std::uint32_t>(m_pBytes[offset]) |
                  static_cast<std::uint32_t>(m_pBytes[offset + 1]) << 8 |
                  static_cast<std::uint32_t>(m_pBytes[offset + 2]) << 16 |
                  static_cast<std::uint32_t>(m_pBytes[offset + 3]) << 24;
        return true;
    }
    bool Word32Is(unsigned offset, std::uint32_t value) const
    {
        std::uint32_t word = 0;
        return Word32(offset, &word) && word == value;
    }
    bool Word16(unsigned offset, std::uint16_t* pValue) const
    {
        if (!Has(offset, 2))
            return false;
        *pValue = static_cast<std::uint16_t>(m_pBytes[offset] | m_pBytes[offset + 1] << 8);
        return true;
    }
    bool Int16(unsigned offset, std::int16_t* pValue) const
    {
        std::uint16_t word = 0;
        if (!Word16(offset, &word))
            return false;
        *pValue = static_cast<std::int16_t>(word);
        return true;
    }

    const char* Text() const { return reinterpret_cast<const char*>(m_pBytes); }
    unsigned Size() const { return m_nBytes; }

private:
    const unsigned char* m_pBytes;
    unsigned m_nBytes;
};

// Puts the stream back at its beginning when the detector returns, whatever it read.
class CRewind
{
public:
    explicit CRewind(CZoltStream* pStream) : m_pStream(pStream) {}
    ~CRewind() { m_pStream->SeekToBegin(); }
    CRewind(const CRewind&) = delete;
    CRewind& operator=(const CRewind&) = delete;

private:
    CZoltStream* m_pStream;
};

bool Accept(int* pNumberOfGraphs, int nGraphs)
{
    *pNumberOfGraphs = nGraphs;
    return true;
}

bool ReadAt(CZoltStream* pStream, LONGLONG offset, void* buffer, unsigned count, bool bBigEndian = false)
{
    return pStream->Seek(offset, 0) == offset && pStream->Read(buffer, count, bBigEndian) == count;
}

template <class T> bool ReadValue(CZoltStream* pStream, T* pValue, bool bBigEndian = false)
{
    return pStream->Read(pValue, sizeof(T), bBigEndian) == sizeof(T);
}

// One text line without its line end; false at the end of the stream and for a line longer than
// any the detectors look for.
bool ReadDetectorLine(CZoltStream* pStream, CString* pLine)
{
    char buffer[DETECTOR_LINE_MAX + 2];
    if (!pStream->ReadLine(buffer, -(DETECTOR_LINE_MAX + 1)))
        return false;
    std::size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n')
        --length;
    else if (length > DETECTOR_LINE_MAX)
        return false;
    *pLine = CString(buffer, static_cast<int>(length));
    return true;
}

bool BeginsWith(const CString& line, const char* prefix)
{
    return std::strncmp(line.GetString(), prefix, std::strlen(prefix)) == 0;
}

// The count of the format's registered parser, from a fresh parser, the stream back at its
// beginning; GRAPHS_BEFORE_PARSING while none is registered, so that the row's reader tells the
// user the import is not available.
template <class TParser, class TCount> int CountWithParser(CZoltStream* pStream, TCount count)
{
    std::unique_ptr<TParser> pParser = CParserRegistration<TParser>::Make();
    if (!pParser)
        return GRAPHS_BEFORE_PARSING;
    CRewind rewind(pStream);
    return count(*pParser);
}

int CountOmicronItems(CZoltStream* pStream)
{
    return CountWithParser<COmicronParametersParser>(pStream, [pStream](COmicronParametersParser& parser)
                                                     { return parser.CountOmicronParameterItems(pStream); });
}

// The XML rows count through their parser over the loaded document; a document that is not
// theirs counts 0, and so does anything that does not load.
template <class TParser, class TCount> int CountXmlWithParser(CZoltStream* pStream, TCount count)
{
    return CountWithParser<TParser>(pStream,
                                    [pStream, &count](TParser& parser)
                                    {
                                        CXmlDocument document;
                                        return CGraphReader::LoadXmlDocument(pStream, &document)
                                                   ? count(parser, document)
                                                   : 0;
                                    });
}

// Counts the lines that begin with the counted prefix, from the current position up to the first
// line that begins with the end prefix (or the end of the stream).
int CountLinesUntil(CZoltStream* pStream, const char* counted, const char* end)
{
    int count = 0;
    CString line;
    while (ReadDetectorLine(pStream, &line) && !BeginsWith(line, end))
        if (BeginsWith(line, counted))
            ++count;
    return count;
}

// A truncation to 64 bits that stays defined for values out of range and NaN.
std::int64_t SaturateToInt64(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 9223372036854775807.0)
        return INT64_MAX;
    if (x <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<std::int64_t>(x);
}

int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The records of a Park data file set each name a data file that lies beside the list file. The
// name comes from the file, so only its last component is taken.
int CountParkDataFiles(CZoltStream* pStream)
{
    const LONGLONG saved = pStream->GetPosition();
    const CString folder = GetFolderOfPath(pStream->GetFileName());
    int count = 0;
    double marker = 0;
    if (pStream->Seek(2054, 0) == 2054 && ReadValue(pStream, &marker, true))
    {
        const std::uint64_t markerTop = static_cast<std::uint64_t>(SaturateToInt64(marker)) >> 48;
        for (;;)
        {
            char name[33] = {};
            pStream->Seek(64, 1);
            if (pStream->Read(name, 32) != 32)
                break;
            pStream->Seek(615, 1);
            const CString fileName = StripPathEscapes(GetFileNameWithExtension(CString(name)));
            CFile file;
            if (!fileName.IsEmpty() && file.Open(AppendPathName(folder, fileName), CFile::modeRead))
            {
                file.Close();
                ++count;
            }
            // The next record begins with a marker of the same magnitude as the first.
            bool bFound = false;
            for (LONGLONG position = pStream->GetPosition(); position + 8 <= pStream->GetLength(); ++position)
            {
                double candidate = 0;
                if (!ReadAt(pStream, position, &candidate, 8, true))
                    break;
                if (static_cast<std::uint64_t>(SaturateToInt64(candidate)) >> 48 == markerTop)
                {
                    bFound = true;
                    break;
                }
            }
            if (!bFound)
                break;
        }
    }
    pStream->Seek(saved, 0);
    return count;
}

// The images of a TIFF file: the chain of image directories from the offset at byte 4, read as
// the TIFF reader walks it. The chain ends at offset 0, after 256 directories, at an offset
// already read, or at a directory whose entries do not lie in the file; an entry count above
// 32767 is a directory without entries.
int CountTiffImages(CZoltStream* pStream, bool bBigEndian)
{
    constexpr int MAX_DIRECTORIES = 256;
    const LONGLONG length = pStream->GetLength();
    std::uint32_t offset = 0;
    if (!ReadAt(pStream, 4, &offset, 4, bBigEndian))
        return 0;
    std::set<std::uint32_t> visited;
    int count = 0;
    while (offset != 0 && count < MAX_DIRECTORIES)
    {
        // A chain that comes back to a directory is damaged, and announces no image.
        if (!visited.insert(offset).second)
            return 0;
        std::int16_t entries = 0;
        if (!ReadAt(pStream, offset, &entries, 2, bBigEndian))
            break;
        const LONGLONG next = static_cast<LONGLONG>(offset) + 2 + 12LL * std::max<int>(entries, 0);
        if (next > length)
            break;
        ++count;
        if (!ReadAt(pStream, next, &offset, 4, bBigEndian))
            break;
    }
    return count;
}

// "#R" followed by a version number with a dot, as in "#R4.02"; -1 without one.
double TopoMetrixVersion(const CHeader& header)
{
    if (!header.Matches(0, "#R"))
        return -1;
    char text[32] = {};
    unsigned n = 0;
    bool bDot = false;
    bool bDigit = false;
    for (unsigned i = 2; i < header.Size() && n + 1 < sizeof(text); ++i)
    {
        const char ch = header.Text()[i];
        if (ch == '.')
            bDot = true;
        else if (std::isdigit(static_cast<unsigned char>(ch)))
            bDigit = true;
        else
            break;
        text[n++] = ch;
    }
    return bDot && bDigit ? AtofC(text) : -1;
}

bool IsNanoscopeListHeader(const CHeader& header)
{
    return header.Matches(0, "\\*File list") || header.Matches(0, "\\*EC File list") ||
           header.Matches(0, "\\*Force file list") || header.Matches(0, "\\*File STS list") ||
           header.Matches(0, "\\*File Section list") || header.Matches(0, "?*Force file list");
}

bool IsNanoscopeVersion626(const CHeader& header)
{
    return header.Matches(14, "Version: 0x06260003");
}

// A "BM" picture whose size word is the file length.
bool IsWholeBitmap(CZoltStream* pStream, const CHeader& header)
{
    std::uint32_t size = 0;
    return header.Matches(0, "BM") && header.Word32(2, &size) &&
           static_cast<LONGLONG>(size) == pStream->GetLength();
}

bool IsLithographyFaceShown()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp && pApp->IsLithographyMode();
}
} // namespace

bool CGraphReader::IsNativeFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, NATIVE_FILE_SIGNATURE) &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsDmeFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "RSCOPE") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsMolecularImagingFile(CZoltStream* pStream, const char* pHeader, int,
                                          int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "UK SOFT"))
        return false;
    CRewind rewind(pStream);
    return Accept(pNumberOfGraphs, CountLinesUntil(pStream, "buffer_id", "Data_section"));
}

bool CGraphReader::IsNanosurfFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "[DataSet]") &&
           Accept(pNumberOfGraphs, CountWithParser<CNanosurfParser>(
                                       pStream,
                                       [pStream](CNanosurfParser& parser) {
                                           return parser.Parse(pStream, CGraphReaderContext::MODE_COUNT)
                                                      ? parser.GetDataSetCount()
                                                      : 0;
                                       }));
}

bool CGraphReader::IsQuesantFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    return pNumberOfGraphs && (header.Matches(8, "SDESH") || header.Matches(8, "DATEH")) &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsStmDataMillFile(CZoltStream* pStream, const char* pHeader, int,
                                     int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "Version Nr.   = ") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsKhGridFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "KH") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsPicoViewImageFile(CZoltStream* pStream, const char* pHeader, int,
                                       int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "fileType      Image"))
        return false;
    CRewind rewind(pStream);
    pStream->SeekToBegin();
    return Accept(pNumberOfGraphs, CountLinesUntil(pStream, "bufferLabel", "data"));
}

bool CGraphReader::IsPicoViewSpectroscopyFile(CZoltStream* pStream, const char* pHeader, int,
                                              int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "fileType      Spectroscopy"))
        return false;
    CRewind rewind(pStream);
    pStream->SeekToBegin();
    return Accept(pNumberOfGraphs, CountLinesUntil(pStream, "bufferLabel", "data") - 1);
}

bool CGraphReader::IsTrenholmFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "Date: ") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsWaTechnologyFile(CZoltStream* pStream, const char* pHeader, int,
                                      int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "0TOPSystem W.A.Technology") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsParkInstrumentsFile(CZoltStream* pStream, const char* pHeader, int,
                                         int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "\x0E\x03\x13\x01") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsParkInstrumentsTiffFile(CZoltStream* pStream, const char* pHeader, int,
                                             int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Word32Is(0, 0x080003D0))
        return false;
    CRewind rewind(pStream);
    return Accept(pNumberOfGraphs, CountParkDataFiles(pStream));
}

bool CGraphReader::IsFeedbackTextFile(CZoltStream* pStream, const char* pHeader, int,
                                      int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "#Feedback :") &&
           Accept(pNumberOfGraphs, 3);
}

bool CGraphReader::IsDataVersionTextFile(CZoltStream* pStream, const char* pHeader, int,
                                         int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "[Data Version]") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsLollypopFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    std::int16_t count = 0;
    return pNumberOfGraphs && header.Matches(0, "\x67\x12\x54\x55") && header.Int16(12, &count) &&
           Accept(pNumberOfGraphs, count);
}

bool CGraphReader::IsDrimselFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    if (!pNumberOfGraphs ||
        !(header.Matches(80, "Comment can be set with StmFileInfo") || header.Matches(80, "Zolt target")))
        return false;
    CRewind rewind(pStream);
    std::uint16_t k = 0;
    std::int64_t count = 0;
    if (pStream->Seek(26, 0) == 26 && ReadValue(pStream, &k, true))
        for (int i = 0; i <= k; ++i)
        {
            std::uint16_t v = 0;
            if (!ReadValue(pStream, &v, true))
                break;
            count += v + 1;
        }
    return Accept(pNumberOfGraphs, ClampToInt(count));
}

bool CGraphReader::IsDrimselLowTemperatureFile(CZoltStream* pStream, const char* pHeader, int,
                                               int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "FHI_OF_4") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsStm100File(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "STM100 V"))
        return false;
    CRewind rewind(pStream);
    CString line;
    while (pStream->GetPosition() <= STM100_COUNT_LINE_LIMIT && ReadDetectorLine(pStream, &line))
        if (line.Find("Imagen") >= 0)
            return Accept(pNumberOfGraphs, SaturateToInt(StringToDouble(line)));
    return Accept(pNumberOfGraphs, 0);
}

bool CGraphReader::IsBenyuanCspmFile(CZoltStream* pStream, const char* pHeader, int,
                                     int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    std::uint32_t size = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!pNumberOfGraphs || !header.Matches(0, "BM") || pStream->GetLength() <= 53 ||
        !header.Word32(2, &size) || !header.Word32(18, &width) || !header.Word32(22, &height))
        return false;
    // The picture is followed by its trailer.
    const std::uint64_t pictureSize = std::uint64_t{width} * height * 3 + 54;
    if (pictureSize != size)
        return false;
    CRewind rewind(pStream);
    char trailer[14] = {};
    return ReadAt(pStream, static_cast<LONGLONG>(pictureSize), trailer, sizeof(trailer)) &&
           std::memcmp(trailer, "Version = CSPM", sizeof(trailer)) == 0 && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsBurleighBitmapFile(CZoltStream* pStream, const char* pHeader, int,
                                        int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    std::uint32_t size = 0;
    return pNumberOfGraphs && header.Matches(0, "BM6") && header.Word32(2, &size) &&
           static_cast<LONGLONG>(size) != pStream->GetLength() && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsBurleighFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "ffF@") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsNtMdtFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    std::int16_t lastFrame = 0;
    if (!pNumberOfGraphs || !header.Matches(0, "\x01\xB0\x93\xFF") || !header.Int16(12, &lastFrame))
        return false;
    CRewind rewind(pStream);
    int count = 0;
    LONGLONG frame = 33;
    for (int i = 0; i <= lastFrame; ++i)
    {
        std::uint32_t size = 0;
        std::uint16_t headerSize = 0;
        std::uint16_t dataWord = 0;
        // A frame that cannot move the walk forward, or reaches beyond the file, ends it.
        if (!ReadAt(pStream, frame, &size, 4) || size < 22 || size > pStream->GetLength() - frame ||
            !ReadAt(pStream, frame + 20, &headerSize, 2) ||
            !ReadAt(pStream, frame + headerSize + 26, &dataWord, 2))
            break;
        if (dataWord != 0)
            ++count;
        frame += size;
    }
    return Accept(pNumberOfGraphs, count);
}

bool CGraphReader::IsSelvikLaboratoryFile(CZoltStream* pStream, const char* pHeader, int,
                                          int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, ":STM data") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsShimadzuFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "Shimadzu SPM File") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsQuartzFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "\x33\x33\x83\x40"))
        return false;
    CRewind rewind(pStream);
    // A frame: 6 bytes, the sizes a and b, 254 bytes, then a x b 16-bit values.
    int count = 0;
    LONGLONG frame = 0;
    for (;;)
    {
        std::int16_t sizes[2] = {};
        if (!ReadAt(pStream, frame + 6, sizes, 4))
            break;
        // A frame without columns or rows ends the walk, as it ends the reader's.
        if (sizes[0] <= 0 || sizes[1] <= 0)
            break;
        const LONGLONG next = frame + 264 + 2 * LONGLONG{sizes[0]} * sizes[1];
        if (next > pStream->GetLength())
            break;
        ++count;
        frame = next;
    }
    return Accept(pNumberOfGraphs, count);
}

bool CGraphReader::IsBcrFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    // "fileformat = bcrfstm" begins with "fileformat = bcrf".
    return pNumberOfGraphs && CHeader(pStream, pHeader).MatchesIgnoringCase(0, "fileformat = bcrf") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsNanonicsFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "NAN File"))
        return false;
    CRewind rewind(pStream);
    bool bStartHeader = false;
    double dataLength = -1;
    double headerLength = -1;
    CString line;
    while ((!bStartHeader || dataLength < 0 || headerLength < 0) && ReadDetectorLine(pStream, &line))
    {
        if (BeginsWith(line, "-Start Header- "))
            bStartHeader = true;
        else if (line.Find("DataLength") >= 0)
            dataLength = StringToDouble(line);
        else if (line.Find("HeaderLength") >= 0)
            headerLength = StringToDouble(line);
    }
    if (!bStartHeader || dataLength < 0 || headerLength < 0)
        return false;
    const std::int64_t data = SaturateToInt64(dataLength);
    const std::int64_t headerBytes = SaturateToInt64(headerLength);
    const std::int64_t remaining = pStream->GetLength() - headerBytes;
    return Accept(pNumberOfGraphs, data > 0 && remaining >= 0 ? ClampToInt(2 * (remaining / data)) : 0);
}

bool CGraphReader::IsAnfatecFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "\r\n;ANFATEC Parameterfile"))
        return false;
    CRewind rewind(pStream);
    int count = 0;
    CString line;
    while (ReadDetectorLine(pStream, &line))
    {
        const CString key = TrimString(line);
        if (BeginsWith(key, "FileName") && TrimString(key.Mid(8)).Left(1) == ":")
            ++count;
    }
    return Accept(pNumberOfGraphs, count);
}

bool CGraphReader::IsApeResearchFile(CZoltStream* pStream, const char* pHeader, int,
                                     int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    std::uint32_t channels = 0;
    return pNumberOfGraphs && header.Matches(234, "APERES") && header.Word32(216, &channels) &&
           Accept(pNumberOfGraphs, std::popcount(channels));
}

bool CGraphReader::IsNetCdfFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "CDF") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsSpicFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "SPIC") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsNanoscopeIIIaFile(CZoltStream* pStream, const char* pHeader, int,
                                       int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "SPIZ") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsOpdFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(2, "Directory"))
        return false;
    CRewind rewind(pStream);
    // The first entry is the directory itself.
    int count = 0;
    OpdEntry_t directory;
    if (pStream->Seek(2, 0) == 2 && ReadOPDDirectoryEntry(pStream, &directory))
    {
        const LONGLONG nEntries = directory.m_llLength / 24 - 1;
        for (LONGLONG i = 0; i < nEntries; ++i)
        {
            OpdEntry_t entry;
            if (!ReadOPDDirectoryEntry(pStream, &entry))
                break;
            if (entry.m_llLength != 0 && OpdArrayKind(entry) != _eOpdArray::NONE)
                ++count;
        }
    }
    return Accept(pNumberOfGraphs, count);
}

bool CGraphReader::IsSpecsFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    if (!pNumberOfGraphs || !header.Word32Is(0, 0x00030001) || !header.Matches(4, "\0\0"))
        return false;
    CRewind rewind(pStream);
    // Records of a 16-bit id and a 32-bit value, in the order of their ids.
    int count = 0;
    int previous = -1;
    std::int16_t id = 0;
    std::uint32_t value = 0;
    while (ReadValue(pStream, &id) && ReadValue(pStream, &value) && id >= previous)
    {
        previous = id;
        ++count;
    }
    return Accept(pNumberOfGraphs, count);
}

bool CGraphReader::IsJeolFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Word32Is(0, 500) && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsSchulStmFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs &&
           CHeader(pStream, pHeader)
               .Matches(0, "Schul-STM-Datenfile, (c) Arbeitsgruppe Prof. Vemko, Universitaet Muenster") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsSisFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "SIS&STB"))
        return false;
    const int nImages = CountWithParser<CSisParser>(pStream, [pStream](CSisParser& parser)
                                                    { return parser.CountSisImages(pStream); });
    // A damaged file of the kind counts no image, which the table refuses.
    return nImages >= 0 && Accept(pNumberOfGraphs, nImages);
}

bool CGraphReader::IsChannelTextFile(CZoltStream* pStream, const char* pHeader, int,
                                     int* pNumberOfGraphs) const
{
    // "# Канал:" in UTF-8.
    return pNumberOfGraphs &&
           CHeader(pStream, pHeader).Matches(0, "# \xD0\x9A\xD0\xB0\xD0\xBD\xD0\xB0\xD0\xBB:") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsRhkStimageFile(CZoltStream* pStream, const char* pHeader, int,
                                    int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "STiMage") &&
           Accept(pNumberOfGraphs,
                  CountWithParser<CRhkStimageParser>(pStream, [pStream](CRhkStimageParser& parser)
                                                     { return parser.CountRhkPages(pStream); }));
}

bool CGraphReader::IsRhkIvCurveFile(CZoltStream* pStream, const char* pHeader, int,
                                    int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "Ss*") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsRhkSm3Version3File(CZoltStream* pStream, const char* pHeader, int,
                                        int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).MatchesUtf16(2, "STiMage 004.001") &&
           Accept(pNumberOfGraphs, CountRhk4Pages(pStream, 3));
}

bool CGraphReader::IsRhkSm3Version4File(CZoltStream* pStream, const char* pHeader, int,
                                        int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).MatchesUtf16(2, "STiMage 004.002") &&
           Accept(pNumberOfGraphs, CountRhk4Pages(pStream, 4));
}

bool CGraphReader::IsRhkStimage5File(CZoltStream* pStream, const char* pHeader, int,
                                     int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).MatchesUtf16(2, "STiMage 005.004") &&
           Accept(pNumberOfGraphs, CountWithParser<CRhk5Parser>(pStream, [pStream](CRhk5Parser&)
                                                                { return CountRHKSM4Graphs(pStream); }));
}

bool CGraphReader::IsNtMdtAsciiFile(CZoltStream* pStream, const char* pHeader, int,
                                    int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "File Format = ASCII") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsNanonisFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, ":NANONIS_VERSION:") &&
           Accept(pNumberOfGraphs,
                  CountWithParser<CNanonisScanParser>(pStream, [pStream](CNanonisScanParser& parser)
                                                      { return parser.CountNanonisScanImages(pStream); }));
}

bool CGraphReader::IsNanonisSpectroscopyFile(CZoltStream* pStream, const char* pHeader, int,
                                             int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "Experiment") &&
           Accept(pNumberOfGraphs, CountWithParser<CNanonisSpectroscopyParser>(
                                       pStream, [pStream](CNanonisSpectroscopyParser& parser)
                                       { return parser.CountNanonisCurves(pStream); }));
}

bool CGraphReader::IsNanonisGridFile(CZoltStream* pStream, const char* pHeader, int,
                                     int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "Grid dim=") &&
           Accept(pNumberOfGraphs,
                  CountWithParser<CNanonisGridParser>(pStream, [pStream](CNanonisGridParser& parser)
                                                      { return parser.CountNanonisGridItems(pStream); }));
}

bool CGraphReader::IsDataKeyTextFile(CZoltStream* pStream, const char* pHeader, int,
                                     int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "/0/data") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsHSizeTextFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "!!hSize") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsAistScanFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    return pNumberOfGraphs && (header.MatchesUtf16(15, "scan") || header.MatchesUtf16(6, "aist")) &&
           Accept(pNumberOfGraphs, CountAISTRasters(pStream));
}

bool CGraphReader::IsAistCurveFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).MatchesUtf16(15, "curve"))
        return false;
    CRewind rewind(pStream);
    // Blocks of a name, a big-endian size, that many bytes, a second name and 5 bytes; the names
    // are big-endian UTF-16 after a big-endian byte count.
    int count = 0;
    pStream->Seek(10, 0);
    while (ReadSizedWideString(pStream, true, true) == "curve")
    {
        std::uint32_t size = 0;
        if (!ReadValue(pStream, &size, true))
            break;
        pStream->Seek(size, 1);
        ReadSizedWideString(pStream, true, true);
        pStream->Seek(5, 1);
        ++count;
    }
    return Accept(pNumberOfGraphs, count);
}

bool CGraphReader::IsUnformattedGridFile(CZoltStream* pStream, const char* pHeader, int,
                                         int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Word32Is(0, 72) && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsUnformattedGridSwappedFile(CZoltStream* pStream, const char* pHeader, int,
                                                int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Word32Is(0, 0x48000000) && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsTopoMetrixFile(CZoltStream* pStream, const char* pHeader, int,
                                    int* pNumberOfGraphs) const
{
    const double version = TopoMetrixVersion(CHeader(pStream, pHeader));
    return pNumberOfGraphs && version >= 0 && version < 5 && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsSpmLabFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && TopoMetrixVersion(CHeader(pStream, pHeader)) >= 5 && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsOxfordInstrumentsImageFile(CZoltStream* pStream, const char* pHeader, int,
                                                int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "Oxford Instruments"))
        return false;
    CRewind rewind(pStream);
    CString line;
    return pStream->Seek(48, 0) == 48 && ReadDetectorLine(pStream, &line) && line.Find("Image") >= 0 &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsOxfordFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "Oxford Instruments"))
        return false;
    CRewind rewind(pStream);
    CString line;
    const bool bImage =
        pStream->Seek(48, 0) == 48 && ReadDetectorLine(pStream, &line) && line.Find("Image") >= 0;
    return !bImage && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsMovImgFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "MOV_IMG") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsStmImgFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "STM_IMG") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsParamcoFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    return pNumberOfGraphs &&
           (header.Matches(0, "[Parameter]") || header.Matches(0, "[Paramco32]") ||
            header.Matches(0, "[Paramet32]")) &&
           Accept(pNumberOfGraphs, ReadChannelCount(pStream));
}

bool CGraphReader::IsCalculatedGridFile(CZoltStream* pStream, const char* pHeader, int,
                                        int* pNumberOfGraphs) const
{
    return pNumberOfGraphs &&
           CHeader(pStream, pHeader)
               .Matches(0, "#             - G R I D  2 D -                Quenby Velmar, November 1998") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsNanoscopeFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    return pNumberOfGraphs && IsNanoscopeListHeader(header) && !IsNanoscopeVersion626(header) &&
           Accept(pNumberOfGraphs,
                  CountWithParser<CNanoscopeParser>(pStream, [pStream](CNanoscopeParser& parser)
                                                    { return parser.CountNanoscopeGraphs(pStream); }));
}

bool CGraphReader::IsNanoscopeDataFile(CZoltStream* pStream, const char* pHeader, int,
                                       int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "Data_File_Type") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsNanoscopeVersion626File(CZoltStream* pStream, const char* pHeader, int,
                                             int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    return pNumberOfGraphs && IsNanoscopeListHeader(header) && IsNanoscopeVersion626(header) &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsDiFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Word32Is(0, 1320540) &&
           Accept(pNumberOfGraphs,
                  CountWithParser<CNanoscopeParser>(pStream, [pStream](CNanoscopeParser& parser)
                                                    { return parser.CountBinaryImages(pStream); }));
}

bool CGraphReader::IsTiffIntelFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Word32Is(0, 0x002A4949))
        return false;
    CRewind rewind(pStream);
    return Accept(pNumberOfGraphs, CountTiffImages(pStream, false));
}

bool CGraphReader::IsTiffMotorolaFile(CZoltStream* pStream, const char* pHeader, int,
                                      int* pNumberOfGraphs) const
{
    // The first directory follows the 8 bytes of the file's header.
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "MM\0*\0\0\0\x08"))
        return false;
    CRewind rewind(pStream);
    return Accept(pNumberOfGraphs, std::max(CountTiffImages(pStream, true) - 1, 1));
}

bool CGraphReader::IsDaisySnapshotFile(CZoltStream* pStream, const char* pHeader, int,
                                       int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "# Daisy frame view snapshot") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsWsfFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !pStream)
        return false;
    // The export begins with its file's name; one that begins with the whole path is taken too.
    // An unnamed stream would otherwise match every file.
    const CHeader header(pStream, pHeader);
    const auto beginsWith = [&header](const CString& name) {
        return !name.IsEmpty() &&
               header.Matches(0, name.GetString(), static_cast<unsigned>(name.GetLength()));
    };
    const CString path = pStream->GetStreamName();
    return (beginsWith(GetFileNameWithExtension(path)) || beginsWith(path)) && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsEventsTextFile(CZoltStream* pStream, const char* pHeader, int,
                                    int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "========") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsCitsImgFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "CITSIMG") && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsCitsBinaryFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                    int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    std::int16_t version = 0;
    std::int16_t second = 0;
    return pNumberOfGraphs && header.Int16(0, &version) && header.Int16(2, &second) &&
           (version == 512 || version == 4096) && second != version &&
           (iExpectedType == GRAPH_FILE_TYPE_CITS || iExpectedType == 4 ||
            iExpectedType == GRAPH_FILE_TYPE_NONE) &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsDdFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "DD") && Accept(pNumberOfGraphs, 4);
}

bool CGraphReader::IsCimBinaryFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                   int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    std::int16_t version = 0;
    std::int16_t second = 0;
    return pNumberOfGraphs && header.Int16(0, &version) && header.Int16(2, &second) && version == 512 &&
           second != 512 && iExpectedType == GRAPH_FILE_TYPE_CIM && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsGaussianCubeFile(CZoltStream* pStream, const char* pHeader, int iExpectedType,
                                      int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    return pNumberOfGraphs &&
           (header.Matches(0, "SYS1") || header.Matches(0, "Gaussian Cube") || iExpectedType == 17) &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsScanXmlFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "<?xml version="))
        return false;
    const int nGraphs =
        CountXmlWithParser<CScanXmlParser>(pStream, [](CScanXmlParser& parser, const CXmlDocument& document)
                                           { return parser.CountScanXmlGraphs(document); });
    return nGraphs > 0 && Accept(pNumberOfGraphs, nGraphs);
}

bool CGraphReader::IsChannelXmlFile(CZoltStream* pStream, const char* pHeader, int,
                                    int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "<?xml version="))
        return false;
    const int nGraphs = CountXmlWithParser<CChannelXmlParser>(
        pStream, [](CChannelXmlParser& parser, const CXmlDocument& document)
        { return parser.CountChannelXmlGraphs(document); });
    return nGraphs > 0 && Accept(pNumberOfGraphs, nGraphs);
}

bool CGraphReader::IsBitmapFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && IsWholeBitmap(pStream, CHeader(pStream, pHeader)) &&
           !IsLithographyFaceShown() && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsBitmapLithographyFile(CZoltStream* pStream, const char* pHeader, int,
                                           int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && IsWholeBitmap(pStream, CHeader(pStream, pHeader)) && IsLithographyFaceShown() &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsLithographyScriptFile(CZoltStream* pStream, const char* pHeader, int,
                                           int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    unsigned first = 0;
    while (first < header.Size() && std::isspace(static_cast<unsigned char>(header.Text()[first])))
        ++first;
    return pNumberOfGraphs &&
           (header.Matches(first, "//") || header.Matches(first, "/*") || header.Matches(first, "begin")) &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsInt16StackFile(CZoltStream* pStream, const char* pHeader, int,
                                    int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    std::uint16_t w0 = 0;
    std::uint16_t w1 = 0;
    std::uint16_t w2 = 0;
    if (!pNumberOfGraphs || !header.Word16(0, &w0) || !header.Word16(2, &w1) || !header.Word16(4, &w2))
        return false;
    const LONGLONG c = LONGLONG{w2} * w1 * w0 * 2;
    const LONGLONG length = pStream->GetLength();
    return (length == c + 16 || length == c || length == c + 3642 || length == c + 3806) &&
           Accept(pNumberOfGraphs, w2);
}

bool CGraphReader::IsAsylumResearchFile(CZoltStream* pStream, const char* pHeader, int,
                                        int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !pStream || !pHeader)
        return false;
    CRewind rewind(pStream);
    if (!StreamEndsWith(pStream, " MFP3D"))
        return false;
    std::uint32_t count = 0;
    return Accept(pNumberOfGraphs, CHeader(pStream, pHeader).Word32(140, &count) ? ClampToInt(count) : 0);
}

bool CGraphReader::IsAsylumFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !pStream || !pHeader)
        return false;
    const CHeader header(pStream, pHeader);
    CRewind rewind(pStream);
    if (StreamEndsWith(pStream, " Force"))
    {
        std::uint32_t count = 0;
        return Accept(pNumberOfGraphs, header.Word32(136, &count) ? ClampToInt(std::int64_t{count} - 1) : 0);
    }
    std::int16_t version = 0;
    return header.Int16(0, &version) && version == 2 && header.Matches(22, "SectionWave") &&
           Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsAtomsTextFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !pStream || !pHeader)
        return false;
    CRewind rewind(pStream);
    CString line;
    double x = 0;
    double y = 0;
    double z = 0;
    for (int i = 0; i < 3; ++i)
        if (!ReadDetectorLine(pStream, &line) || SscanfC(line, "%lf %lf %lf", &x, &y, &z) != 3)
            return false;
    int nAtoms = 0;
    if (!ReadDetectorLine(pStream, &line) || SscanfC(line, "%d", &nAtoms) != 1 || nAtoms < 1 ||
        nAtoms > ATOMS_MAX)
        return false;
    for (int i = 0; i < nAtoms; ++i)
    {
        int kind = 0;
        int group = 0;
        if (!ReadDetectorLine(pStream, &line) ||
            SscanfC(line, "%d %d %lf %lf %lf", &kind, &group, &x, &y, &z) != 5)
            return false;
    }
    return Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsRawInt16File(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    std::int16_t a = 0;
    std::int16_t b = 0;
    return pNumberOfGraphs && header.Int16(2, &a) && header.Int16(4, &b) &&
           pStream->GetLength() == LONGLONG{a} * b * 2 + 512 && Accept(pNumberOfGraphs, 1);
}

bool CGraphReader::IsOmicronParametersFile(CZoltStream* pStream, const char* pHeader, int,
                                           int* pNumberOfGraphs) const
{
    const CHeader header(pStream, pHeader);
    return pNumberOfGraphs &&
           (header.Contains("Omicron SPM Control") ||
            (header.Contains("SPIP") && header.Contains("Parameter file for SPM data"))) &&
           Accept(pNumberOfGraphs, CountOmicronItems(pStream));
}

bool CGraphReader::IsMparFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "MPAR") &&
           Accept(pNumberOfGraphs, CountOmicronItems(pStream));
}

bool CGraphReader::IsMppcFile(CZoltStream* pStream, const char* pHeader, int, int* pNumberOfGraphs) const
{
    return pNumberOfGraphs && CHeader(pStream, pHeader).Matches(0, "MPPC") &&
           Accept(pNumberOfGraphs, CountOmicronItems(pStream));
}

bool CGraphReader::IsOmicronMatrixFile(CZoltStream* pStream, const char* pHeader, int,
                                       int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !CHeader(pStream, pHeader).Matches(0, "ONTMATRX"))
        return false;
    // A data file, or a parameter file while no MATRIX reader is registered, goes to the reader,
    // which tells the user what to open instead or that the import is not available.
    if (!IsMatrixParameterFile(pStream) || !GetMatrixParametersMaker())
        return Accept(pNumberOfGraphs, GRAPHS_BEFORE_PARSING);
    return Accept(pNumberOfGraphs, CountMatrixGraphs(pStream));
}

// A file whose extension is bound to a saved layout of the heuristic open; it holds the first
// layout's fixed number of images.
bool CGraphReader::IsHeuristicConfigurationFile(CZoltStream* pStream, const char*, int,
                                                int* pNumberOfGraphs) const
{
    if (!pNumberOfGraphs || !pStream)
        return false;
    std::vector<HeuristicConfiguration_t> configs;
    if (!FindConfigurationsForExtension(GetFileExtension(pStream->GetFileName()), &configs))
        return false;
    return Accept(pNumberOfGraphs, configs.front().nFixedImages);
}
