#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "data/Curve.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/MatrixParameters.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"
#include "platform/win/CodePage.h"

namespace
{
std::atomic<MatrixParametersMaker_t> g_pfnMatrixParametersMaker{nullptr};

constexpr char SIGNATURE[] = "ONTMATRX0101";
constexpr char PARAMETER_SIGNATURE[] = "ONTMATRX0101ATEM";
constexpr LONGLONG FIRST_BLOCK = 12;
constexpr unsigned SIGNATURE_READ = 512;
constexpr LONGLONG CSYS_BYTES = 12;
constexpr LONGLONG REFERENCE_SKIP = 12;
constexpr LONGLONG VALUE_COUNT_OFFSET = 60;
constexpr int MIN_GRID_SIDE = 2;

bool IsTag(const char* pTag, const char* pName)
{
    return std::memcmp(pTag, pName, 4) == 0;
}

bool IsSkippedTag(const char* pTag)
{
    for (const char* pName : {"DEOE", "ATEM", "DPXE", "SPXE", "KRAM", "WEIV", "CORP", "ICNI", "QESF"})
        if (IsTag(pTag, pName))
            return true;
    return false;
}

// A 32-bit count of UTF-16 characters and the characters, in Windows-1252 ("?" for the rest);
// false when the count is negative or reaches beyond the stream.
bool ReadCountedText(CCommonStreamInterface* pStream, CString* pText)
{
    std::int32_t count = 0;
    if (pStream->Read(&count, sizeof(count)) != sizeof(count) || count < 0 ||
        static_cast<LONGLONG>(count) * 2 > pStream->GetLength() - pStream->GetPosition())
        return false;
    std::u16string text(static_cast<std::size_t>(count), u'\0');
    const unsigned bytes = static_cast<unsigned>(count) * 2;
    if (pStream->Read(text.data(), bytes) != bytes)
        return false;
    *pText = Utf16ToAnsi(text);
    return true;
}

// A data file's name is plain: it is opened beside the parameter file and nowhere else.
bool IsPlainName(const CString& name)
{
    return !name.IsEmpty() && name.Find('/') < 0 && name.Find('\\') < 0 && name.Find("..") < 0;
}

CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Left(slash + 1) : CString();
}
} // namespace

MatrixParametersMaker_t GetMatrixParametersMaker()
{
    return g_pfnMatrixParametersMaker.load();
}

void SetMatrixParametersMaker(MatrixParametersMaker_t pfnMaker)
{
    g_pfnMatrixParametersMaker.store(pfnMaker);
}

bool CGraphReader::WalkMatrixParameters(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext, bool bCountOnly,
                                        int* pNumberOfGraphs) const
{
    if (!pStream || (bCountOnly ? !pNumberOfGraphs : (!pGraphs || !pContext)))
        return false;
    const MatrixParametersMaker_t pfnMaker = GetMatrixParametersMaker();
    std::unique_ptr<CMatrixParameters> pRecord = pfnMaker ? pfnMaker() : nullptr;
    if (!pRecord)
        return false;
    // Counting builds into an output of its own that keeps nothing.
    CGraphArray counted;
    CGraphReaderContext countContext;
    countContext.SetMode(CGraphReaderContext::MODE_COUNT);
    if (bCountOnly)
    {
        pGraphs = &counted;
        pContext = &countContext;
    }
    // The record titles every graph after its run and channel.
    pContext->SetKeepTitles(true);
    const CString folder = FolderOf(pStream->GetFileName());
    const LONGLONG llLength = pStream->GetLength();
    int nGraphs = 0;
    pStream->Seek(FIRST_BLOCK, 0);
    char tag[4] = {};
    while (!IsTag(tag, "DEOE"))
    {
        const LONGLONG llBlock = pStream->GetPosition();
        if (llBlock == llLength)
            break;
        std::int32_t length = 0;
        if (pStream->Read(tag, 4) != 4 || pStream->Read(&length, sizeof(length)) != sizeof(length) ||
            length < 0)
        {
            LogMessage("[CGraphReader::WalkMatrixParameters] A damaged block at %lld",
                       static_cast<long long>(llBlock));
            return false;
        }
        bool bParsed = true;
        if (IsTag(tag, "DEOE"))
            break;
        // The blocks whose length the walk follows end inside the file.
        const LONGLONG llFollowed = IsSkippedTag(tag) ? static_cast<LONGLONG>(length) + 8
                                    : IsTag(tag, "SCHC") || IsTag(tag, "NACS") || IsTag(tag, "REFX")
                                        ? static_cast<LONGLONG>(length)
                                        : 0;
        if (llFollowed > llLength - pStream->GetPosition())
        {
            LogMessage("[CGraphReader::WalkMatrixParameters] The block %.4s at %lld reaches beyond the file",
                       tag, static_cast<long long>(llBlock));
            return false;
        }
        if (IsSkippedTag(tag))
            pStream->Seek(static_cast<LONGLONG>(length) + 8, 1);
        else if (IsTag(tag, "APEE"))
            bParsed = pRecord->ParseMatrixExperiment(pStream);
        else if (IsTag(tag, "DOMP"))
            bParsed = pRecord->ParseMatrixDomp(pStream);
        else if (IsTag(tag, "YSCC"))
            pStream->Seek(CSYS_BYTES, 1);
        else if (IsTag(tag, "TCID"))
            bParsed = pRecord->ParseMatrixDictionary(pStream);
        else if (IsTag(tag, "REFX"))
            bParsed = pRecord->ParseMatrixTransfer(pStream, static_cast<DWORD>(length));
        else if (IsTag(tag, "SCHC") || IsTag(tag, "NACS"))
            pStream->Seek(length, 1);
        else if (IsTag(tag, "FERB"))
        {
            pStream->Seek(REFERENCE_SKIP, 1);
            CString name;
            if (!ReadCountedText(pStream, &name) || !IsPlainName(name))
            {
                LogMessage("[CGraphReader::WalkMatrixParameters] A data file name at %lld is no plain name",
                           static_cast<long long>(llBlock));
                return false;
            }
            // A run whose data file is gone is passed over.
            if (!FileExists(folder + name))
            {
                LogMessage("[CGraphReader::WalkMatrixParameters] The data file %s is missing: passed over",
                           name.GetString());
                continue;
            }
            CZoltStream data;
            if (!data.Open(folder + name))
            {
                LogMessage("[CGraphReader::WalkMatrixParameters] Cannot open the data file %s",
                           name.GetString());
                return false;
            }
            int nAdded = 0;
            bool bBuilt = false;
            bool bStop = false;
            if (name.Find("(V)") >= 0)
            {
                std::uint32_t values = 0;
                data.Seek(VALUE_COUNT_OFFSET, 0);
                const bool bCount = data.Read(&values, sizeof(values)) == sizeof(values);
                const int points = pRecord->GetPointsPerCurve();
                const long long n =
                    bCount && points >= 1
                        ? static_cast<long long>(std::sqrt(static_cast<double>(values) / points))
                        : 0;
                data.SeekToBegin();
                if (points < 1 || n < MIN_GRID_SIDE)
                {
                    // Counting passes over the curve's values and counts it.
                    const bool bBuild = !pContext->IsModeCount();
                    CCurve* pCurve = pRecord->ReadMatrixCurve(&data, bBuild);
                    bBuilt = pCurve != nullptr || !bBuild;
                    nAdded = bBuilt ? 1 : 0;
                    // A reader that wants no more graphs ends the walk, not as a failure.
                    if (pCurve)
                        bStop = !AddGraph(pCurve, pGraphs, pContext);
                }
                else
                    bBuilt = ReadMatrixGridData(&data, pRecord.get(), pGraphs, pContext, &nAdded);
            }
            else
                bBuilt = ReadMatrixImageData(&data, pRecord.get(), pGraphs, pContext, &nAdded);
            if (!bBuilt)
                return false;
            nGraphs += nAdded;
            if (bStop || (pContext->IsModeFirst() && nAdded > 0))
                break;
        }
        if (!bParsed)
        {
            LogMessage("[CGraphReader::WalkMatrixParameters] The block %.4s at %lld cannot be read", tag,
                       static_cast<long long>(llBlock));
            return false;
        }
        // Every block moves the walk forward.
        if (pStream->GetPosition() <= llBlock)
            return false;
    }
    if (pNumberOfGraphs)
        *pNumberOfGraphs = nGraphs;
    return true;
}

int CGraphReader::CountMatrixGraphs(CZoltStream* pStream) const
{
    int nGraphs = 0;
    if (!WalkMatrixParameters(pStream, nullptr, nullptr, true, &nGraphs))
        nGraphs = 0;
    if (pStream)
        pStream->SeekToBegin();
    return nGraphs;
}

bool CGraphReader::IsMatrixParameterFile(CZoltStream* pStream)
{
    char head[sizeof(PARAMETER_SIGNATURE) - 1] = {};
    if (!pStream)
        return false;
    pStream->SeekToBegin();
    const bool bParameters = pStream->Read(head, sizeof(head)) == sizeof(head) &&
                             std::memcmp(head, PARAMETER_SIGNATURE, sizeof(head)) == 0;
    pStream->SeekToBegin();
    return bParameters;
}

int CGraphReader::ReadOmicronMatrixFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                        CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    char head[SIGNATURE_READ] = {};
    pStream->SeekToBegin();
    const unsigned nWanted = static_cast<unsigned>(std::min<LONGLONG>(pStream->GetLength(), SIGNATURE_READ));
    const unsigned nRead = pStream->Read(head, nWanted);
    if (nRead < sizeof(PARAMETER_SIGNATURE) - 1 ||
        std::memcmp(head, PARAMETER_SIGNATURE, sizeof(PARAMETER_SIGNATURE) - 1) != 0)
        return std::memcmp(head, SIGNATURE, sizeof(SIGNATURE) - 1) == 0 ? GRAPH_READ_OPEN_PARAMETERS_FILE
                                                                        : GRAPH_READ_UNREADABLE;
    if (!GetMatrixParametersMaker())
    {
        LogMessage("[CGraphReader::ReadOmicronMatrixFile] Import of this format is not available: %s",
                   pContext->m_strFileName.GetString());
        return GRAPH_READ_IMPORT_DISABLED;
    }
    return WalkMatrixParameters(pStream, pGraphs, pContext, false, nullptr) ? GRAPH_READ_OK
                                                                            : GRAPH_READ_UNREADABLE;
}
