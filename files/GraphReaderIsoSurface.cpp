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

// The data records, each value going to the next point, x fastest; false for a damaged record.
bool ReadGridData(CZoltStream* pStream, const GridLayout& layout, CIsoSurfaceBuilder* pBuilder,
                  const int* pSize)
{
    const LONGLONG llPoints = LONGLONG{pSize[0]} * pSize[1] * pSize[2];
    LONGLONG llPoint = 0;
    std::vector<float> values;
    for (;;)
    {
        std::uint32_t length = 0;
        if (!ReadLength(pStream, layout, &length))
        {
            if (!layout.bEndByte)
                return true;
            LogMessage("[CGraphReader::%s] The data end without their closing byte", layout.pReaderName);
            return false;
        }
        if (layout.bEndByte && length == END_OF_DATA_BYTE)
            return true;
        const LONGLONG llCount = length / sizeof(float);
        if (static_cast<LONGLONG>(length) > BytesLeft(pStream) || llPoint + llCount > llPoints)
        {
            LogMessage("[CGraphReader::%s] A record of %u bytes at %lld reaches beyond the file or the grid",
                       layout.pReaderName, length, static_cast<long long>(pStream->GetPosition()));
            return false;
        }
        // The record's floats at once.
        values.resize(static_cast<std::size_t>(llCount));
        if (!pStream->ReadExactly(values.data(), values.size() * sizeof(float)))
            return false;
        if (layout.bBigEndian)
            for (float& value : values)
            {
                auto* pBytes = reinterpret_cast<std::uint8_t*>(&value);
                std::reverse(pBytes, pBytes + sizeof(float));
            }
        if (!ExpectLength(pStream, layout, length))
        {
            LogMessage("[CGraphReader::%s] A record of %u bytes closes with another length",
                       layout.pReaderName, length);
            return false;
        }
        pBuilder->SetGridValues(pSize, llPoint, values.data(), llCount);
        llPoint += llCount;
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
