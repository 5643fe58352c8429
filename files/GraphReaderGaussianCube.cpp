#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/Graph.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/IsoSurfaceBuilder.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr int HEADER_BYTES = 256;
// The file type of this format, chosen by a caller who opens a plain cube file.
constexpr int CUBE_FILE_TYPE = 17;
constexpr double ANGSTROMS_PER_BOHR = 0.529177;
// An atom line holds five numbers, each a character and a blank at least.
constexpr LONGLONG ATOM_LINE_MIN = 9;

bool HasSignature(const char* pHeader)
{
    return std::strncmp(pHeader, "SYS1", 4) == 0 || std::strncmp(pHeader, "Gaussian Cube", 13) == 0;
}

// The count of an axis or of the atoms: its magnitude, false for one that has none.
bool Magnitude(int iValue, int* pMagnitude)
{
    if (iValue == INT_MIN)
        return false;
    *pMagnitude = iValue < 0 ? -iValue : iValue;
    return true;
}

struct CubeAxis_t
{
    int iCount = 0;
    float afStep[3] = {};
};

bool ReadAxisLine(CZoltStream* pStream, CubeAxis_t* pAxis)
{
    CString line;
    return pStream->ReadString(line) && SscanfC(line.GetString(), "%d %f %f %f", &pAxis->iCount,
                                                &pAxis->afStep[0], &pAxis->afStep[1], &pAxis->afStep[2]) == 4;
}

bool IsSeparator(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// A value piece as a single-precision number, or the previous value when it is none. A magnitude
// beyond single precision keeps its sign at the largest float, one below it becomes 0: the plain
// conversion would leave such a piece at 0 whatever its size.
float ReadPiece(const char* pBegin, const char* pEnd, float fPrevious)
{
    const char* pNumber = pBegin < pEnd && *pBegin == '+' ? pBegin + 1 : pBegin;
    float fRead = 0.0F;
    const std::from_chars_result narrow = std::from_chars(pNumber, pEnd, fRead);
    if (narrow.ptr == pNumber)
        return fPrevious;
    if (narrow.ec != std::errc::result_out_of_range)
        return fRead;
    const bool bNegative = *pNumber == '-';
    double lfRead = 0.0;
    if (std::from_chars(pNumber, pEnd, lfRead).ec != std::errc{})
    {
        // Beyond double precision too: an exponent's sign tells a huge value from a tiny one.
        const std::string_view piece(pNumber, static_cast<std::size_t>(narrow.ptr - pNumber));
        const bool bTiny =
            piece.find("e-") != std::string_view::npos || piece.find("E-") != std::string_view::npos;
        lfRead = bTiny ? 0.0 : DBL_MAX;
    }
    const double lfMagnitude = std::fabs(lfRead) > FLT_MAX ? FLT_MAX : std::fabs(lfRead);
    return static_cast<float>(bNegative ? -lfMagnitude : lfMagnitude);
}

constexpr const char* READER = "ReadGaussianCubeFile";
} // namespace

int CGraphReader::ReadGaussianCubeFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                       CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    char header[HEADER_BYTES + 1] = {};
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header, HEADER_BYTES))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    pStream->SeekToBegin();
    CString line;
    // A plain cube file chosen by its type must look like one: four lines of four numbers after
    // the comments.
    if (pContext->m_iExpectedType == CUBE_FILE_TYPE && !HasSignature(header))
    {
        bool bCube = pStream->ReadString(line) && pStream->ReadString(line);
        for (int i = 0; i < 4 && bCube; ++i)
        {
            float afNumbers[5] = {};
            bCube = pStream->ReadString(line) &&
                    SscanfC(line.GetString(), "%f %f %f %f %f", &afNumbers[0], &afNumbers[1], &afNumbers[2],
                            &afNumbers[3], &afNumbers[4]) == 4;
        }
        if (!bCube)
            return RefuseForeignFile(READER, name, "its lines are not those of a cube file");
        pStream->SeekToBegin();
    }
    try
    {
        IsoSurfaceBuilderMaker_t pMaker = GetIsoSurfaceBuilderMaker();
        std::unique_ptr<CIsoSurfaceBuilder> pBuilder = pMaker ? pMaker() : nullptr;
        if (!pBuilder)
        {
            LogImportNotAvailable("ReadGaussianCubeFile", pContext);
            return GRAPH_READ_IMPORT_DISABLED;
        }
        int iAtoms = 0;
        float afOrigin[3] = {};
        CubeAxis_t axes[3];
        if (!pStream->ReadString(line) || !pStream->ReadString(line) || !pStream->ReadString(line) ||
            SscanfC(line.GetString(), "%d %f %f %f", &iAtoms, &afOrigin[0], &afOrigin[1], &afOrigin[2]) !=
                4 ||
            !ReadAxisLine(pStream, &axes[0]) || !ReadAxisLine(pStream, &axes[1]) ||
            !ReadAxisLine(pStream, &axes[2]))
            return RefuseForeignFile(READER, name, "its atom and axis lines do not parse");
        // Negative counts along the first two axes mean lengths in Angstroms; a negative third
        // count alone keeps Bohr.
        const bool bAngstroms = axes[0].iCount < 0 || axes[1].iCount < 0;
        const double lfToBohr = bAngstroms ? 1.0 / ANGSTROMS_PER_BOHR : 1.0;
        int counts[3] = {};
        int nAtoms = 0;
        for (int a = 0; a < 3; ++a)
            if (!Magnitude(axes[a].iCount, &counts[a]))
                return RefuseForeignFile(READER, name, "an axis count has no magnitude");
        if (!Magnitude(iAtoms, &nAtoms))
            return RefuseForeignFile(READER, name, "its atom count has no magnitude");
        // One value a byte at most, and the atom lines before them.
        const LONGLONG llLeft = pStream->GetLength() - pStream->GetPosition();
        if (counts[0] < 1 || counts[1] < 1 || counts[2] < 1 ||
            LONGLONG{counts[0]} * counts[1] > llLeft / counts[2] || nAtoms > llLeft / ATOM_LINE_MIN)
        {
            LogMessage(
                "[CGraphReader::ReadGaussianCubeFile] %s is refused: %d x %d x %d values and %d atoms do "
                "not fit in its %lld bytes",
                name.GetString(), counts[0], counts[1], counts[2], nAtoms, static_cast<long long>(llLeft));
            return GRAPH_READ_UNREADABLE;
        }
        // Each axis spans the whole box, in Bohr as the builder takes cells from every reader.
        double alfLattice[3][3] = {};
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < 3; ++k)
                alfLattice[a][k] = static_cast<double>(axes[a].afStep[k]) * counts[a] * lfToBohr;
        pBuilder->SetLatticeVectors(alfLattice);
        pBuilder->CopyLatticeToFloats();
        pBuilder->SetGridSize(counts[0], counts[1], counts[2]);
        if (!pBuilder->AllocateGrid())
        {
            LogMessage("[CGraphReader::ReadGaussianCubeFile] Not enough memory for original data!");
            return GRAPH_READ_UNREADABLE;
        }
        pBuilder->SetAtomCount(nAtoms);
        if (nAtoms > 0 && !pBuilder->AllocateAtoms())
            return RefuseForeignFile(READER, name, "no memory for its atoms");
        for (int i = 0; i < nAtoms; ++i)
        {
            int iSpecies = 0;
            double lfCharge = 0.0;
            double alfPosition[3] = {};
            if (!pStream->ReadString(line) ||
                SscanfC(line.GetString(), "%d %lf %lf %lf %lf", &iSpecies, &lfCharge, &alfPosition[0],
                        &alfPosition[1], &alfPosition[2]) != 5)
                return RefuseForeignFile(READER, name, "an atom line does not parse");
            for (int k = 0; k < 3; ++k)
                alfPosition[k] = (alfPosition[k] - afOrigin[k]) * lfToBohr;
            pBuilder->SetAtom(i, iSpecies, alfPosition);
            pBuilder->DeriveAtomColour(i);
            pBuilder->DeriveAtomRadius(i);
            pBuilder->SetAtomFlags(i);
        }

        // The values in one piece, axis 3 fastest; a piece that is no number repeats the one
        // before, and the grid keeps 0 where the pieces run out.
        const LONGLONG llText = pStream->GetLength() - pStream->GetPosition();
        std::vector<char> text(static_cast<std::size_t>(llText));
        if (!pStream->ReadExactly(text.data(), text.size()))
            return RefuseForeignFile(READER, name, "its values cannot be read");
        pContext->StartProgress(counts[0], "Opening Gaussian Cube Image...");
        const char* p = text.data();
        const char* const pEnd = p + text.size();
        float fValue = 0.0F;
        bool bPieces = true;
        for (int i = 0; i < counts[0] && bPieces; ++i)
        {
            for (int j = 0; j < counts[1] && bPieces; ++j)
                for (int k = 0; k < counts[2]; ++k)
                {
                    while (p < pEnd && IsSeparator(*p))
                        ++p;
                    if (p == pEnd)
                    {
                        bPieces = false;
                        break;
                    }
                    const char* pPiece = p;
                    while (p < pEnd && !IsSeparator(*p))
                        ++p;
                    fValue = ReadPiece(pPiece, p, fValue);
                    pBuilder->SetGridValue(i, j, k, fValue);
                }
            pContext->StepProgress();
        }
        pContext->EndProgress();
        pBuilder->PrepareAtoms();
        pBuilder->FindBonds();
        pBuilder->Update();
        pBuilder->SetGridFlag();
        pBuilder->SetAtomsFlag();
        AddGraph(pBuilder->ReleaseGraph(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadGaussianCubeFile] Not enough memory for original data!");
        return GRAPH_READ_UNREADABLE;
    }
}
