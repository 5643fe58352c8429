#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG PATTERNS_FIELD = 26;
constexpr int PATTERN_WORDS = 20;
constexpr LONGLONG CALIBRATIONS_FIELD = 68;
constexpr LONGLONG COMMENT_FIELD = 80;
constexpr int COMMENT_BYTES = 1024;
constexpr LONGLONG ENTRIES_OFFSET = 1104;
constexpr int ENTRY_BYTES = 128;
constexpr LONGLONG GLOBAL_GAP = 1280;
constexpr int GLOBAL_BYTES = 30;
constexpr int TITLE_BYTES = 20;
// A row begins with five words, the last its count of samples.
constexpr int ROW_HEAD_WORDS = 5;
constexpr int SAMPLE_OFFSET = 32768;
constexpr const char* SECTION_GLOBAL = "Drimsel 2";
constexpr const char* ANGSTROM = "\xC5";

std::uint16_t Word(const unsigned char* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t Long(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(Word(p)) << 16) | Word(p + 2);
}

constexpr const char* READER = "ReadDrimselFile";

// The keys of one image's entry in its three sections.
void WriteEntry(CImageHeader* pHeader, const unsigned char* pEntry, int pattern, int image)
{
    CString section;
    section.Format("Drimsel %i:%i", pattern, image);
    const CString second = section + "(2)";
    const CString fourth = section + "(4)";
    pHeader->SetInt(section, "what", Word(pEntry));
    pHeader->SetInt(section, "time 1", Word(pEntry + 6));
    pHeader->SetInt(section, "time 2", Word(pEntry + 8));
    for (int k = 0; k < 4; ++k)
    {
        CString key;
        key.Format("coord%d", k + 1);
        pHeader->SetInt(second, key, Word(pEntry + 14 + 2 * k));
    }
    pHeader->SetInt(second, "gain", Word(pEntry + 22));
    pHeader->SetInt(second, "freq", Word(pEntry + 24));
    pHeader->SetInt(second, "SlowDir", Word(pEntry + 26));
    pHeader->SetInt(second, "Channel", Word(pEntry + 28));
    for (int k = 0; k < 4; ++k)
    {
        CString key;
        key.Format("Off%d", k + 1);
        pHeader->SetNumber(fourth, key, Long(pEntry + 48 + 4 * k));
    }
}

void WriteGlobalBlock(CImageHeader* pHeader, const unsigned char* pBlock)
{
    static constexpr const char* FIRST_KEYS[] = {"adc", "srange??", "scantype??", "utrange??"};
    for (int k = 0; k < 4; ++k)
        pHeader->SetInt(SECTION_GLOBAL, FIRST_KEYS[k], Word(pBlock + 2 * k));
    pHeader->SetNumber(SECTION_GLOBAL, "itconv", Long(pBlock + 8));
    for (int k = 0; k < 9; ++k)
    {
        CString key;
        key.Format("Reserved%d", k + 1);
        pHeader->SetInt(SECTION_GLOBAL, key, Word(pBlock + 12 + 2 * k));
    }
}
} // namespace

int CGraphReader::ReadDrimselFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                  CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    std::vector<unsigned char> head(static_cast<std::size_t>(ENTRIES_OFFSET));
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(head.data(), head.size()))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    const int lastPattern = Word(&head[PATTERNS_FIELD]);
    if (lastPattern >= PATTERN_WORDS)
        return RefuseForeignFile(READER, name, "it announces more patterns than its table holds");
    std::vector<int> imagesOfPattern;
    long long total = 0;
    for (int p = 0; p <= lastPattern; ++p)
    {
        imagesOfPattern.push_back(Word(&head[PATTERNS_FIELD + 2 + 2 * p]) + 1);
        total += imagesOfPattern.back();
    }
    // The entries and the global block behind them lie in the file, read once for every image.
    const LONGLONG llGlobal = ENTRIES_OFFSET + total * ENTRY_BYTES + GLOBAL_GAP;
    if (llGlobal + GLOBAL_BYTES > llLength)
        return RefuseForeignFile(READER, name, "its image entries lie beyond its end");
    std::vector<unsigned char> entries(static_cast<std::size_t>(total * ENTRY_BYTES));
    unsigned char global[GLOBAL_BYTES];
    if (pStream->Seek(ENTRIES_OFFSET, 0) != ENTRIES_OFFSET ||
        !pStream->ReadExactly(entries.data(), entries.size()) || pStream->Seek(llGlobal, 0) != llGlobal ||
        !pStream->ReadExactly(global, sizeof global))
        return RefuseForeignFile(READER, name, "its image entries cannot be read");
    const CString title(reinterpret_cast<const char*>(head.data()),
                        static_cast<int>(strnlen(reinterpret_cast<const char*>(head.data()), TITLE_BYTES)));
    const CString comment(
        reinterpret_cast<const char*>(&head[COMMENT_FIELD]),
        static_cast<int>(strnlen(reinterpret_cast<const char*>(&head[COMMENT_FIELD]), COMMENT_BYTES)));
    const unsigned char* pCalibrations = &head[CALIBRATIONS_FIELD];
    static constexpr const char* CALIBRATION_KEYS[] = {"X Calibration", "Y Calibration", "Z Calibration",
                                                       "X Range",       "Y Range",       "Z Range"};

    int handed = 0;
    int k = 0;
    for (int p = 0; p <= lastPattern; ++p)
        for (int i = 0; i < imagesOfPattern[static_cast<std::size_t>(p)]; ++i, ++k)
        {
            const unsigned char* pEntry = entries.data() + static_cast<std::size_t>(k) * ENTRY_BYTES;
            const int rows = std::max(Word(pEntry + 2), Word(pEntry + 4));
            const int columns = std::max(Word(pEntry + 10), Word(pEntry + 12));
            const LONGLONG llData = Long(pEntry + 48);
            // No image without pixels; each row takes at least its five words.
            if (rows == 0 || columns == 0 || llData + rows * 2LL * ROW_HEAD_WORDS > llLength)
            {
                LogMessage("[CGraphReader::ReadDrimselFile] %s: image %d:%d has no pixels in the file",
                           name.GetString(), p + 1, i + 1);
                return handed > 0 ? GRAPH_READ_OK : GRAPH_READ_UNREADABLE;
            }
            // Short rows repeat their last sample up to the columns, so the columns alone could ask
            // for gigabytes from a few bytes: an image holds at most two pixels a byte of its file.
            if (static_cast<LONGLONG>(rows) * columns > 2 * llLength)
            {
                LogMessage("[CGraphReader::ReadDrimselFile] %s: image %d:%d of %d x %d pixels is larger "
                           "than its file of %lld bytes can hold",
                           name.GetString(), p + 1, i + 1, rows, columns, static_cast<long long>(llLength));
                return handed > 0 ? GRAPH_READ_OK : GRAPH_READ_UNREADABLE;
            }
            try
            {
                auto pImage = std::make_unique<CImageSTM>();
                pImage->m_strTitle = title;
                CImageHeader* pHeader = pImage->GetHeader();
                for (int c = 0; c < 6; ++c)
                    pHeader->SetInt(SECTION_GLOBAL, CALIBRATION_KEYS[c], Word(pCalibrations + 2 * c));
                pImage->SetXCalibration(CMeasure(Word(pCalibrations), "\xC5/V"));
                pImage->SetYCalibration(CMeasure(Word(pCalibrations + 2), "\xC5/V"));
                pImage->SetZCalibration(CMeasure(Word(pCalibrations + 4), "\xC5/V"));
                pImage->SetComments(comment.IsEmpty()
                                        ? CString("Converted from Drimsel files")
                                        : "Converted from Drimsel files. Old comments: " + comment);
                // Each image's header holds its own entry: the keys of every entry in every image
                // would grow with the square of the file.
                WriteEntry(pHeader, pEntry, p + 1, i + 1);
                WriteGlobalBlock(pHeader, global);
                pImage->SetSize(rows, columns);
                if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
                    return RefuseForeignFile(READER, name, "no memory for its image");
                if (pStream->Seek(llData, 0) != llData)
                    return RefuseForeignFile(READER, name, "its image data cannot be reached");
                int largest = -32767;
                int smallest = 32767;
                int last = 0;
                std::vector<std::uint16_t> samples;
                for (int r = 0; r < rows; ++r)
                {
                    unsigned char rowHead[2 * ROW_HEAD_WORDS];
                    if (!pStream->ReadExactly(rowHead, sizeof rowHead))
                        return handed > 0 ? GRAPH_READ_OK
                                          : RefuseForeignFile(READER, name, "a row ends early");
                    // A negative count is a row without samples.
                    const int count =
                        std::max(0, static_cast<int>(static_cast<std::int16_t>(Word(rowHead + 8))));
                    if (count > (llLength - pStream->GetPosition()) / 2)
                        return handed > 0
                                   ? GRAPH_READ_OK
                                   : RefuseForeignFile(READER, name, "a row's samples lie beyond its end");
                    samples.resize(static_cast<std::size_t>(count));
                    if (!pStream->ReadExactly(samples.data(), samples.size() * 2))
                        return handed > 0 ? GRAPH_READ_OK
                                          : RefuseForeignFile(READER, name, "a row ends early");
                    double* pRow = pImage->m_mxData[r];
                    // Samples beyond the columns are read and dropped; the columns beyond the samples
                    // repeat the last one.
                    const int stored = std::min(count, columns);
                    for (int j = 0; j < stored; ++j)
                    {
                        const auto* pBytes =
                            reinterpret_cast<const unsigned char*>(&samples[static_cast<std::size_t>(j)]);
                        last = Word(pBytes) - SAMPLE_OFFSET;
                        largest = std::max(largest, last);
                        smallest = std::min(smallest, last);
                        pRow[j] = last;
                    }
                    std::fill(pRow + stored, pRow + columns, static_cast<double>(last));
                }
                pImage->SetMaximum(largest);
                pImage->SetMinimum(smallest);
                const double lfXRange = Word(pCalibrations + 6);
                const double lfYRange = Word(pCalibrations + 8);
                const double lfZRange = Word(pCalibrations + 10);
                pImage->SetXAmplitude(CMeasure(columns * lfXRange / 65536.0, ANGSTROM));
                pImage->SetYAmplitude(CMeasure(rows * lfYRange / 65536.0, ANGSTROM));
                pImage->SetZAmplitude(
                    CMeasure((pImage->GetMaximum() - pImage->GetMinimum()) * lfZRange, ANGSTROM));
                pImage->SetZGain(1.0);
                pImage->UpdateDACRange();
                pImage->SetAcquisitionChannel("Topography");
                pImage->SetAcquisitionPrimaryChannel("Topography");
                pImage->SetHeadType("STM");
                pImage->SetVersion("1.0 (April 2000)");
                ++handed;
                if (!AddGraph(pImage.release(), pGraphs, pContext))
                    return GRAPH_READ_OK;
            }
            catch (const std::bad_alloc&)
            {
                return RefuseForeignFile(READER, name, "no memory for its image");
            }
        }
    return GRAPH_READ_OK;
}
