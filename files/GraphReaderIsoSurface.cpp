#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/Graph.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/IsoSurfaceBuilder.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"
#include "platform/win/CRuntime.h"

namespace
{
std::atomic<IsoSurfaceBuilderMaker_t> g_pIsoSurfaceBuilderMaker{nullptr};

constexpr int LATTICE_RECORD = 72;
constexpr int SIZE_RECORD = 16;
// The length byte that ends the data of a grid with one-byte record lengths.
constexpr std::uint32_t END_OF_DATA_BYTE = 130;
constexpr int ATOMS_MAX = 10000;
// An atom line holds five numbers of at least one character each.
constexpr int ATOM_LINE_MIN = 5;
// The data are read in blocks of two of the stream's buffers, so that all but the first go
// from the file straight into the block; their values go to the data set in batches small enough
// to stay in the cache between the two copies.
constexpr std::size_t DATA_BLOCK_BYTES = 2 * static_cast<std::size_t>(CZoltStream::BUFFER_SIZE);
constexpr std::size_t VALUE_BATCH_BYTES = 65536;

// How one grid variant frames its records.
struct GridLayout
{
    const char* pReaderName;
    // Bytes before the first record length.
    int iLeadingBytes;
    // Bytes of a record length: 1 or 4.
    unsigned lengthBytes;
    bool bBigEndian;
    // The data end at the length byte 130, not at the end of the file.
    bool bEndByte;
};

constexpr GridLayout KH_GRID = {"ReadKhGridFile", 1, 1, false, true};
constexpr GridLayout UNFORMATTED_GRID = {"ReadUnformattedGridFile", 0, 4, false, false};
constexpr GridLayout UNFORMATTED_SWAPPED_GRID = {"ReadUnformattedGridSwappedFile", 0, 4, true, false};

LONGLONG BytesLeft(CZoltStream* pStream)
{
    return std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
}

bool ReadLength(CZoltStream* pStream, const GridLayout& layout, std::uint32_t* pLength)
{
    if (layout.lengthBytes == 1)
    {
        std::uint8_t byte = 0;
        if (pStream->Read(&byte, 1) != 1)
            return false;
        *pLength = byte;
        return true;
    }
    return pStream->Read(pLength, 4, layout.bBigEndian) == 4;
}

bool ExpectLength(CZoltStream* pStream, const GridLayout& layout, std::uint32_t expected)
{
    std::uint32_t length = 0;
    return ReadLength(pStream, layout, &length) && length == expected;
}

template <class T> bool ReadWord(CZoltStream* pStream, const GridLayout& layout, T* pValue)
{
    return pStream->Read(pValue, sizeof(T), layout.bBigEndian) == sizeof(T);
}

// The builder of a new data set, or null (with the log line) while no 3D view makes them.
std::unique_ptr<CIsoSurfaceBuilder> NewBuilder(const char* pReaderName, CGraphReaderContext* pContext)
{
    IsoSurfaceBuilderMaker_t pMaker = GetIsoSurfaceBuilderMaker();
    std::unique_ptr<CIsoSurfaceBuilder> pBuilder = pMaker ? pMaker() : nullptr;
    if (!pBuilder)
        LogMessage("[CGraphReader::%s] Import of this format is not available: %s", pReaderName,
                   pContext->m_strFileName.GetString());
    return pBuilder;
}

// The lattice record, the grid size and the single spin, checked against the bytes left.
bool ReadGridHeader(CZoltStream* pStream, const GridLayout& layout, CIsoSurfaceBuilder* pBuilder, int* pSize)
{
    double alfLattice[3][3] = {};
    if (pStream->Seek(layout.iLeadingBytes, 1) != layout.iLeadingBytes ||
        !ExpectLength(pStream, layout, LATTICE_RECORD))
        return false;
    for (auto& vector : alfLattice)
        for (double& coordinate : vector)
            if (!ReadWord(pStream, layout, &coordinate))
                return false;
    std::int32_t nSpins = 0;
    if (!ExpectLength(pStream, layout, LATTICE_RECORD) || !ExpectLength(pStream, layout, SIZE_RECORD) ||
        !ReadWord(pStream, layout, &pSize[0]) || !ReadWord(pStream, layout, &pSize[1]) ||
        !ReadWord(pStream, layout, &pSize[2]) || !ReadWord(pStream, layout, &nSpins) ||
        !ExpectLength(pStream, layout, SIZE_RECORD))
        return false;
    if (nSpins != 1)
    {
        LogMessage("[CGraphReader::%s] %d spins: only one is read", layout.pReaderName, nSpins);
        return false;
    }
    // Every point takes a float of the bytes left.
    const LONGLONG llFloats = BytesLeft(pStream) / static_cast<LONGLONG>(sizeof(float));
    if (pSize[0] < 1 || pSize[1] < 1 || pSize[2] < 1 || LONGLONG{pSize[0]} * pSize[1] > llFloats / pSize[2])
    {
        LogMessage("[CGraphReader::%s] A grid of %d x %d x %d floats does not fit in %lld bytes",
                   layout.pReaderName, pSize[0], pSize[1], pSize[2],
                   static_cast<long long>(BytesLeft(pStream)));
        return false;
    }
    pBuilder->SetLatticeVectors(alfLattice);
    pBuilder->CopyLatticeToFloats();
    pBuilder->SetGridSize(pSize[0], pSize[1], pSize[2]);
    return true;
}

// The bytes of the data records, taken from the file a block at a time so that a record costs no
// read of its own; a record that does not fit in what is held is completed with the next block.
class CGridBytes
{
public:
    explicit CGridBytes(CZoltStream* pStream) : m_pStream(pStream), m_llUnread(BytesLeft(pStream)) {}

    // Makes count bytes held from the current one on, or every byte the file has left; the bytes
    // held from the current one on (false when the file cannot be read).
    bool Hold(std::size_t count, std::size_t* pHeld)
    {
        *pHeld = m_size - m_next;
        return *pHeld >= count || m_llUnread == 0 || Refill(count, pHeld);
    }
    const std::uint8_t* Current() const { return m_pBytes.get() + m_next; }
    void Skip(std::size_t count) { m_next += count; }
    // The bytes not held yet and those held from the current one on.
    LONGLONG Left() const { return m_llUnread + static_cast<LONGLONG>(m_size - m_next); }
    LONGLONG Position() const { return m_pStream->GetPosition() - static_cast<LONGLONG>(m_size - m_next); }

private:
    // Hold when the bytes held are too few and the file has more.
    bool Refill(std::size_t count, std::size_t* pHeld)
    {
        std::size_t held = m_size - m_next;
        // A whole block at least, never more than the file holds, so that a damaged length
        // allocates nothing beyond it.
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<LONGLONG>(m_llUnread, static_cast<LONGLONG>(std::max(count - held, DATA_BLOCK_BYTES))));
        if (held + wanted > m_capacity)
        {
            // Left uninitialised: the file's bytes fill it.
            std::unique_ptr<std::uint8_t[]> pLarger(new std::uint8_t[held + wanted]);
            std::copy_n(m_pBytes.get() + m_next, held, pLarger.get());
            m_pBytes = std::move(pLarger);
            m_capacity = held + wanted;
        }
        else
            std::memmove(m_pBytes.get(), m_pBytes.get() + m_next, held);
        m_next = 0;
        m_size = held;
        if (!m_pStream->ReadExactly(m_pBytes.get() + held, wanted))
            return false;
        m_size = held += wanted;
        m_llUnread -= static_cast<LONGLONG>(wanted);
        *pHeld = held;
        return true;
    }

    CZoltStream* m_pStream;
    // The bytes of the file after those held.
    LONGLONG m_llUnread;
    std::unique_ptr<std::uint8_t[]> m_pBytes;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::size_t m_next = 0;
};

// A record's bytes in pieces of a size known here, which the compiler copies without a call: the
// records are short and many.
void CopyBytes(const std::uint8_t* pFrom, std::size_t count, void* pTo)
{
    constexpr std::size_t PIECE = 16;
    auto* pOut = static_cast<std::uint8_t*>(pTo);
    std::size_t done = 0;
    for (; done + PIECE <= count; done += PIECE)
        std::memcpy(pOut + done, pFrom + done, PIECE);
    for (; done < count; ++done)
        pOut[done] = pFrom[done];
}

// A record length at the current byte; false when fewer bytes than a length are left.
bool TakeLength(CGridBytes* pBytes, const GridLayout& layout, std::uint32_t* pLength)
{
    std::size_t held = 0;
    if (!pBytes->Hold(layout.lengthBytes, &held) || held < layout.lengthBytes)
        return false;
    if (layout.lengthBytes == 1)
        *pLength = *pBytes->Current();
    else
    {
        std::uint8_t word[4];
        std::copy_n(pBytes->Current(), 4, word);
        if (layout.bBigEndian)
            std::reverse(word, word + 4);
        std::memcpy(pLength, word, 4);
    }
    pBytes->Skip(layout.lengthBytes);
    return true;
}

// The data records, each value going to the next point, x fastest; false for a damaged record.
// The values of the records of a block go to the data set at once.
bool ReadGridData(CZoltStream* pStream, const GridLayout& layout, CIsoSurfaceBuilder* pBuilder,
                  const int* pSize)
{
    const LONGLONG llPoints = LONGLONG{pSize[0]} * pSize[1] * pSize[2];
    LONGLONG llPoint = 0;
    CGridBytes bytes(pStream);
    // The values of consecutive records, uninitialised until they are copied in.
    std::unique_ptr<float[]> pBatch;
    std::size_t batchCapacity = 0;
    std::size_t batched = 0;
    auto deliver = [&]()
    {
        if (batched == 0)
            return;
        if (layout.bBigEndian)
            for (std::size_t i = 0; i < batched; ++i)
            {
                auto* pBytes = reinterpret_cast<std::uint8_t*>(&pBatch[i]);
                std::reverse(pBytes, pBytes + sizeof(float));
            }
        const auto llCount = static_cast<LONGLONG>(batched);
        pBuilder->SetGridValues(pSize, llPoint - llCount, pBatch.get(), llCount);
        batched = 0;
    };
    for (;;)
    {
        std::uint32_t length = 0;
        if (!TakeLength(&bytes, layout, &length))
        {
            deliver();
            if (!layout.bEndByte)
                return true;
            LogMessage("[CGraphReader::%s] The data end without their closing byte", layout.pReaderName);
            return false;
        }
        if (layout.bEndByte && length == END_OF_DATA_BYTE)
        {
            deliver();
            return true;
        }
        const LONGLONG llCount = length / sizeof(float);
        if (static_cast<LONGLONG>(length) > bytes.Left() || llPoint + llCount > llPoints)
        {
            LogMessage("[CGraphReader::%s] A record of %u bytes at %lld reaches beyond the file or the grid",
                       layout.pReaderName, length, static_cast<long long>(bytes.Position()));
            return false;
        }
        // The record's floats, then its closing length right after them.
        const std::size_t valueBytes = static_cast<std::size_t>(llCount) * sizeof(float);
        std::size_t held = 0;
        if (!bytes.Hold(valueBytes, &held) || held < valueBytes)
            return false;
        const auto count = static_cast<std::size_t>(llCount);
        if (batched + count > batchCapacity)
        {
            deliver();
            if (count > batchCapacity)
            {
                batchCapacity = std::max(count, VALUE_BATCH_BYTES / sizeof(float));
                pBatch.reset(new float[batchCapacity]);
            }
        }
        CopyBytes(bytes.Current(), valueBytes, pBatch.get() + batched);
        batched += count;
        bytes.Skip(valueBytes);
        llPoint += llCount;
        std::uint32_t closing = 0;
        if (!TakeLength(&bytes, layout, &closing) || closing != length)
        {
            LogMessage("[CGraphReader::%s] A record of %u bytes closes with another length",
                       layout.pReaderName, length);
            return false;
        }
    }
}

// A line of the atoms file through the C locale; false at the end or when fewer fields come.
template <class... T> bool ScanLine(CZoltStream* pStream, const char* pFormat, int nFields, T*... pValues)
{
    CString line;
    return pStream->ReadString(line) && SscanfC(line.GetString(), pFormat, pValues...) == nFields;
}
} // namespace

void CIsoSurfaceBuilder::SetGridValues(const int size[3], LONGLONG llFirst, const float* pValues,
                                       LONGLONG llCount)
{
    const LONGLONG llPlane = LONGLONG{size[0]} * size[1];
    for (LONGLONG i = 0; i < llCount; ++i)
    {
        const LONGLONG llPoint = llFirst + i;
        SetGridValue(static_cast<int>(llPoint % size[0]), static_cast<int>(llPoint / size[0] % size[1]),
                     static_cast<int>(llPoint / llPlane), pValues[i]);
    }
}

IsoSurfaceBuilderMaker_t GetIsoSurfaceBuilderMaker()
{
    return g_pIsoSurfaceBuilderMaker.load();
}

void SetIsoSurfaceBuilderMaker(IsoSurfaceBuilderMaker_t pMaker)
{
    g_pIsoSurfaceBuilderMaker.store(pMaker);
}

int CGraphReader::ReadGridFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                               int iVariant) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const GridLayout& layout =
        iVariant == 6 ? KH_GRID : (iVariant == 53 ? UNFORMATTED_SWAPPED_GRID : UNFORMATTED_GRID);
    try
    {
        std::unique_ptr<CIsoSurfaceBuilder> pBuilder = NewBuilder(layout.pReaderName, pContext);
        if (!pBuilder)
            return GRAPH_READ_IMPORT_DISABLED;
        int size[3] = {};
        if (!ReadGridHeader(pStream, layout, pBuilder.get(), size))
            return GRAPH_READ_UNREADABLE;
        if (!pBuilder->AllocateGrid())
        {
            LogMessage("[CGraphReader::%s] No memory for %d x %d x %d values", layout.pReaderName, size[0],
                       size[1], size[2]);
            return GRAPH_READ_UNREADABLE;
        }
        if (!ReadGridData(pStream, layout, pBuilder.get(), size))
            return GRAPH_READ_UNREADABLE;
        pBuilder->SetGridFlag();
        pBuilder->Update();
        pBuilder->ReadCompanionAtoms(pStream->GetFileName());
        AddGraph(pBuilder->ReleaseGraph(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::%s] Out of memory", layout.pReaderName);
        return GRAPH_READ_UNREADABLE;
    }
}

int CGraphReader::ReadKhGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    return ReadGridFile(pStream, pGraphs, pContext, 6);
}

int CGraphReader::ReadUnformattedGridFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                          CGraphReaderContext* pContext) const
{
    return ReadGridFile(pStream, pGraphs, pContext, 52);
}

int CGraphReader::ReadUnformattedGridSwappedFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                                 CGraphReaderContext* pContext) const
{
    return ReadGridFile(pStream, pGraphs, pContext, 53);
}

int CGraphReader::ReadAtomsTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    try
    {
        std::unique_ptr<CIsoSurfaceBuilder> pBuilder = NewBuilder("ReadAtomsTextFile", pContext);
        if (!pBuilder)
            return GRAPH_READ_IMPORT_DISABLED;
        double alfLattice[3][3] = {};
        for (auto& vector : alfLattice)
            if (!ScanLine(pStream, "%lf %lf %lf", 3, &vector[0], &vector[1], &vector[2]))
                return GRAPH_READ_UNREADABLE;
        int nAtoms = 0;
        if (!ScanLine(pStream, "%d", 1, &nAtoms) || nAtoms < 1 || nAtoms > ATOMS_MAX ||
            LONGLONG{nAtoms} * ATOM_LINE_MIN > BytesLeft(pStream))
        {
            LogMessage("[CGraphReader::ReadAtomsTextFile] %d atoms do not fit in 1 to %d or in %lld bytes",
                       nAtoms, ATOMS_MAX, static_cast<long long>(BytesLeft(pStream)));
            return GRAPH_READ_UNREADABLE;
        }
        pBuilder->SetLatticeVectors(alfLattice);
        pBuilder->SetAtomCount(nAtoms);
        if (!pBuilder->AllocateAtoms())
            return GRAPH_READ_UNREADABLE;
        for (int i = 0; i < nAtoms; ++i)
        {
            int iUnused = 0;
            int iSpecies = 0;
            double alfPosition[3] = {};
            if (!ScanLine(pStream, "%d %d %lf %lf %lf", 5, &iUnused, &iSpecies, &alfPosition[0],
                          &alfPosition[1], &alfPosition[2]))
            {
                LogMessage("[CGraphReader::ReadAtomsTextFile] Atom %d of %d is not five numbers", i + 1,
                           nAtoms);
                return GRAPH_READ_UNREADABLE;
            }
            pBuilder->SetAtom(i, iSpecies, alfPosition);
            pBuilder->DeriveAtomColour(i);
            pBuilder->DeriveAtomRadius(i);
            pBuilder->SetAtomFlags(i);
        }
        CString after;
        if (pStream->ReadString(after))
        {
            LogMessage("[CGraphReader::ReadAtomsTextFile] A line follows the last of %d atoms", nAtoms);
            return GRAPH_READ_UNREADABLE;
        }
        pBuilder->CopyLatticeToFloats();
        pBuilder->Update();
        pBuilder->SetGridSize(0, 0, 0);
        pBuilder->FindBonds();
        pBuilder->PrepareAtoms();
        pBuilder->SetAtomsFlag();
        AddGraph(pBuilder->ReleaseGraph(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadAtomsTextFile] Out of memory");
        return GRAPH_READ_UNREADABLE;
    }
}
