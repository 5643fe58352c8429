#include "data/ImageIsoSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/IniFile.h"
#include "foundation/IsoSurface.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/Rounding.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/CRuntime.h"
#include "platform/win/File.h"

namespace
{
struct AtomKind_t
{
    int iAtomicNumber;
    COLORREF color;
    double lfRadius;
};

constexpr AtomKind_t ATOM_KINDS[] = {
    {1, 0xFFFFFF, 0.6991989447765115},  {2, 0xCBC0FF, 0.6047126008877937},
    {3, 0x2222B2, 2.532234016217636},   {5, 0x00FF00, 1.549576039774971},
    {6, 0xA0A0A0, 1.4550896958862536},  {7, 0xFF8F8F, 1.4172951583307665},
    {8, 0x0000F0, 1.3795006207752794},  {9, 0x20A5DA, 1.3417060832197922},
    {11, 0xFF0000, 2.910179391772507},  {12, 0x228B22, 2.4566449411066618},
    {13, 0x908080, 2.229877715773739},  {14, 0x20A5DA, 2.0975968343295346},
    {15, 0x00A5FF, 2.003110490440817},  {16, 0x32C8FF, 1.9275214153298423},
    {17, 0x00FF00, 1.8708296089966117}, {20, 0x908080, 3.288124767327378},
    {22, 0x908080, 2.570028553773123},  {24, 0x908080, 2.3054667908847133},
    {25, 0x908080, 2.3054667908847133}, {26, 0x00A5FF, 2.3054667908847133},
    {28, 0x2A2AA5, 2.3054667908847133}, {29, 0x2A2AA5, 2.3054667908847133},
    {30, 0x2A2AA5, 2.3054667908847133}, {32, 0x9314FF, 2.3054667908847133},
    {35, 0x2A2AA5, 2.664514897661841},  {47, 0x908080, 2.664514897661841},
    {50, 0x9314FF, 2.664514897661841},  {53, 0xF020A0, 2.7778985103283023},
    {56, 0x00A5FF, 2.7778985103283023}, {79, 0x20A5DA, 2.7778985103283023},
    {82, 0x9314FF, 2.7778985103283023},
};
constexpr AtomKind_t UNKNOWN_ATOM = {0, 0x9314FF, 2.0};

const AtomKind_t& FindAtomKind(int iAtomicNumber)
{
    for (const AtomKind_t& kind : ATOM_KINDS)
        if (kind.iAtomicNumber == iAtomicNumber)
            return kind;
    return UNKNOWN_ATOM;
}

// The grid file's framing bytes.
constexpr std::uint8_t FILE_START = 0x4B;
constexpr std::uint8_t LATTICE_RECORD = 72;
constexpr std::uint8_t SIZE_RECORD = 16;
constexpr std::uint8_t FILE_END = 0x82;
constexpr int VALUES_PER_RECORD = 32;
// An atom line of the ".XV" file holds five numbers, each a character and a blank at least.
constexpr LONGLONG XV_ATOM_LINE_MIN = 10;
// The nearest partner's distance before any is found.
constexpr double NO_DISTANCE = 1e60;
constexpr double BOND_TOLERANCE = 1.3;

template <class T> std::unique_ptr<T[]> NewArray(LONGLONG llCount)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(llCount)]());
}

template <class T>
void CopyArray(std::unique_ptr<T[]>& pTarget, const std::unique_ptr<T[]>& pSource, LONGLONG llCount)
{
    if (pSource && pTarget)
        std::copy(pSource.get(), pSource.get() + llCount, pTarget.get());
}

void Multiply(const double matrix[9], const double in[3], double out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = matrix[3 * r] * in[0] + matrix[3 * r + 1] * in[1] + matrix[3 * r + 2] * in[2];
}
} // namespace

CImageIsoSurface::CImageIsoSurface()
{
    if (CIniFile* pIni = GetIniFile())
    {
        const auto cells = [pIni](const char* pszKey)
        {
            return std::clamp(SaturateToInt(pIni->GetNumber(C3DParam::SECTION_ISO_SURFACE, pszKey)),
                              MIN_CELL_COPIES, MAX_CELL_COPIES);
        };
        m_iCellsV1 = cells(KEY_CELLS_V1);
        m_iCellsV2 = cells(KEY_CELLS_V2);
        m_iCellsV3 = cells(KEY_CELLS_V3);
        m_lfIsoValue = pIni->GetNumber(CImageSTM::SECTION_REPRESENTATION_SETTINGS, KEY_INITIAL_ISO_VALUE);
    }
    if (m_lfIsoValue == 0.0)
        m_lfIsoValue = 1e-6;
    LoadDefaultPalette();
}

CImageIsoSurface::CImageIsoSurface(const CImageIsoSurface& other)
    : CZoltImage(&other), m_iTriangles(other.m_iTriangles), m_iNx(other.m_iNx), m_iNy(other.m_iNy),
      m_iNz(other.m_iNz), m_iSphereQuality(other.m_iSphereQuality), m_iCellsV1(other.m_iCellsV1),
      m_iCellsV2(other.m_iCellsV2), m_iCellsV3(other.m_iCellsV3), m_3DParam(other.m_3DParam),
      m_lfIsoValue(other.m_lfIsoValue)
{
    CWaitCursor wait;
    m_strTitle = other.m_strTitle;
    m_strSourceName = other.m_strSourceName;
    std::copy_n(other.m_fV1, 3, m_fV1);
    std::copy_n(other.m_fV2, 3, m_fV2);
    std::copy_n(other.m_fV3, 3, m_fV3);
    std::copy_n(other.m_lfV1, 3, m_lfV1);
    std::copy_n(other.m_lfV2, 3, m_lfV2);
    std::copy_n(other.m_lfV3, 3, m_lfV3);
    if (other.m_pfData && AllocateData())
        CopyArray(m_pfData, other.m_pfData, LONGLONG{m_iNx} * m_iNy * m_iNz);
    const LONGLONG llTriangleFloats = LONGLONG{m_iTriangles} * 9;
    m_pfVertices = NewArray<float>(llTriangleFloats);
    m_pfNormals = NewArray<float>(llTriangleFloats);
    if (m_pfVertices && m_pfNormals)
    {
        CopyArray(m_pfVertices, other.m_pfVertices, llTriangleFloats);
        CopyArray(m_pfNormals, other.m_pfNormals, llTriangleFloats);
    }
    else
    {
        m_pfVertices.reset();
        m_pfNormals.reset();
        m_iTriangles = 0;
    }
    if (other.m_bAtoms)
        CopyAtomsFrom(other);
}

CImageIsoSurface::~CImageIsoSurface() = default;

void CImageIsoSurface::CopyAtomsFrom(const CImageIsoSurface& other)
{
    m_iAtoms = other.m_iAtoms;
    if (!AllocateAtoms())
    {
        m_iAtoms = 0;
        return;
    }
    const LONGLONG n = m_iAtoms;
    CopyArray(m_plfAtomPositions, other.m_plfAtomPositions, 3 * n);
    CopyArray(m_pAtomColors, other.m_pAtomColors, n);
    CopyArray(m_pbAtomColorAuto, other.m_pbAtomColorAuto, n);
    CopyArray(m_plfAtomRadii, other.m_plfAtomRadii, n);
    CopyArray(m_pbAtomRadiusAuto, other.m_pbAtomRadiusAuto, n);
    CopyArray(m_pbAtomVisible, other.m_pbAtomVisible, n);
    CopyArray(m_piAtomicNumbers, other.m_piAtomicNumbers, n);
    CopyArray(m_piBonds, other.m_piBonds, MAX_BONDS * n);
    CopyArray(m_piBondCount, other.m_piBondCount, n);
    m_bAtoms = TRUE;
}

COLORREF CImageIsoSurface::GetAutoAtomColor(int iAtomicNumber)
{
    return FindAtomKind(iAtomicNumber).color;
}

double CImageIsoSurface::GetAutoAtomRadius(int iAtomicNumber)
{
    return FindAtomKind(iAtomicNumber).lfRadius;
}

float CImageIsoSurface::GetValue(int x, int y, int z) const
{
    if (!m_pfData || x < 0 || y < 0 || z < 0 || x >= m_iNx || y >= m_iNy || z >= m_iNz)
        return 0.0F;
    return m_pfData[static_cast<std::size_t>(x + (y + LONGLONG{z} * m_iNy) * m_iNx)];
}

void CImageIsoSurface::SetValue(int x, int y, int z, float value)
{
    if (m_pfData && x >= 0 && y >= 0 && z >= 0 && x < m_iNx && y < m_iNy && z < m_iNz)
        m_pfData[static_cast<std::size_t>(x + (y + LONGLONG{z} * m_iNy) * m_iNx)] = value;
}

BOOL CImageIsoSurface::AllocateData()
{
    m_pfData.reset();
    if (m_iNx > 0 && m_iNy > 0 && m_iNz > 0)
        m_pfData = NewArray<float>(LONGLONG{m_iNx} * m_iNy * m_iNz);
    if (!m_pfData)
    {
        // Readers and thumbnail threads call this: the failure is logged, never shown.
        LogMessage("[CImageIsoSurface::AllocateData] Not enough memory for original data! (%d x %d x %d)",
                   m_iNx, m_iNy, m_iNz);
        return FALSE;
    }
    return TRUE;
}

BOOL CImageIsoSurface::AllocateAtoms()
{
    if (m_iAtoms < 0)
        return FALSE;
    const LONGLONG n = m_iAtoms;
    m_plfAtomPositions = NewArray<double>(3 * n);
    m_pAtomColors = NewArray<COLORREF>(n);
    m_pbAtomColorAuto = NewArray<int>(n);
    m_plfAtomRadii = NewArray<double>(n);
    m_pbAtomRadiusAuto = NewArray<int>(n);
    m_pbAtomVisible = NewArray<int>(n);
    m_piAtomicNumbers = NewArray<int>(n);
    m_piBonds = NewArray<int>(MAX_BONDS * n);
    m_piBondCount = NewArray<int>(n);
    return m_plfAtomPositions && m_pAtomColors && m_pbAtomColorAuto && m_plfAtomRadii && m_pbAtomRadiusAuto &&
           m_pbAtomVisible && m_piAtomicNumbers && m_piBonds && m_piBondCount;
}

void CImageIsoSurface::ConvertVectorsToAngstrom()
{
    for (int k = 0; k < 3; ++k)
    {
        m_fV1[k] = static_cast<float>(m_lfV1[k] * ANGSTROMS_PER_BOHR);
        m_fV2[k] = static_cast<float>(m_lfV2[k] * ANGSTROMS_PER_BOHR);
        m_fV3[k] = static_cast<float>(m_lfV3[k] * ANGSTROMS_PER_BOHR);
    }
}

double CImageIsoSurface::GetDiagonalSum() const
{
    return std::hypot(double{m_fV1[0]} + m_fV2[0], double{m_fV1[1]} + m_fV2[1], double{m_fV1[2]} + m_fV2[2]);
}

double CImageIsoSurface::GetDiagonalDifference() const
{
    return std::hypot(double{m_fV1[0]} - m_fV2[0], double{m_fV1[1]} - m_fV2[1], double{m_fV1[2]} - m_fV2[2]);
}

void CImageIsoSurface::CopyTriangles(const CImageIsoSurface& source)
{
    m_pfVertices.reset();
    m_pfNormals.reset();
    m_iTriangles = 0;
    m_lfIsoValue = source.m_lfIsoValue;
    m_bRedraw = TRUE;
    if (source.m_iTriangles < 1 || !source.m_pfVertices || !source.m_pfNormals)
        return;
    const LONGLONG llFloats = LONGLONG{source.m_iTriangles} * 9;
    m_pfVertices = NewArray<float>(llFloats);
    m_pfNormals = NewArray<float>(llFloats);
    if (!m_pfVertices || !m_pfNormals)
    {
        LogMessage("[CImageIsoSurface::CopyTriangles] No memory for %d triangles", source.m_iTriangles);
        m_pfVertices.reset();
        m_pfNormals.reset();
        return;
    }
    CopyArray(m_pfVertices, source.m_pfVertices, llFloats);
    CopyArray(m_pfNormals, source.m_pfNormals, llFloats);
    m_iTriangles = source.m_iTriangles;
}

void CImageIsoSurface::CopyAtomStyle(const CImageIsoSurface& source)
{
    m_iSphereQuality = source.m_iSphereQuality;
    m_bRedraw = TRUE;
    if (!m_bAtoms || !source.m_bAtoms)
        return;
    const int n = std::min(m_iAtoms, source.m_iAtoms);
    std::copy_n(source.m_pAtomColors.get(), n, m_pAtomColors.get());
    std::copy_n(source.m_pbAtomColorAuto.get(), n, m_pbAtomColorAuto.get());
    std::copy_n(source.m_plfAtomRadii.get(), n, m_plfAtomRadii.get());
    std::copy_n(source.m_pbAtomRadiusAuto.get(), n, m_pbAtomRadiusAuto.get());
    std::copy_n(source.m_pbAtomVisible.get(), n, m_pbAtomVisible.get());
}

CString CImageIsoSurface::GetXVPath(const CString& gridPath)
{
    const int iSlash = std::max(gridPath.ReverseFind('/'), gridPath.ReverseFind('\\'));
    const int iDot = gridPath.ReverseFind('.');
    const CString base = iDot > iSlash ? gridPath.Left(iDot) : gridPath;
    return base + ".XV";
}

void CImageIsoSurface::ReadXVFile(const CString& gridPath)
{
    const CString path = GetXVPath(gridPath);
    CZoltStream stream;
    if (!stream.Open(path))
        return;
    CString line;
    for (int i = 0; i < 3; ++i)
        if (!stream.ReadString(line))
            return;
    if (!stream.ReadString(line))
        return;
    // The count line holds one number, or the file has no atoms to give.
    CArray<double> numbers;
    ExtractNumbers(TrimString(line), false, &numbers);
    const double lfCount = numbers.GetSize() == 1 ? numbers[0] : 0.0;
    const LONGLONG llLeft = stream.GetLength() - stream.GetPosition();
    if (!(lfCount >= 0.0) || lfCount > static_cast<double>(llLeft / XV_ATOM_LINE_MIN))
    {
        LogMessage("[CImageIsoSurface::ReadXVFile] %s: %g atoms do not fit in its %lld bytes left",
                   path.GetString(), lfCount, static_cast<long long>(llLeft));
        return;
    }
    m_iAtoms = static_cast<int>(lfCount);
    if (!AllocateAtoms())
    {
        m_iAtoms = 0;
        return;
    }
    int iRead = 0;
    for (; iRead < m_iAtoms && stream.ReadString(line); ++iRead)
    {
        int iSpecies = 0;
        int iAtomicNumber = 0;
        double* pPosition = &m_plfAtomPositions[3 * static_cast<std::size_t>(iRead)];
        if (SscanfC(TrimString(line).GetString(), "%d %d %lf %lf %lf", &iSpecies, &iAtomicNumber,
                    &pPosition[0], &pPosition[1], &pPosition[2]) != 5)
            break;
        m_piAtomicNumbers[iRead] = iAtomicNumber;
        m_pAtomColors[iRead] = GetAutoAtomColor(iAtomicNumber);
        m_plfAtomRadii[iRead] = GetAutoAtomRadius(iAtomicNumber);
        m_pbAtomColorAuto[iRead] = 1;
        m_pbAtomRadiusAuto[iRead] = 1;
        m_pbAtomVisible[iRead] = 1;
    }
    // A file that ends early keeps the atoms it gave.
    if (iRead < m_iAtoms)
        LogMessage("[CImageIsoSurface::ReadXVFile] %s: %d of %d atoms read", path.GetString(), iRead,
                   m_iAtoms);
    m_iAtoms = iRead;
    WrapAtomsIntoCell();
    ComputeBonds();
    m_bAtoms = TRUE;
}

void CImageIsoSurface::GetBohrMatrix(double matrix[9]) const
{
    for (int r = 0; r < 3; ++r)
    {
        matrix[3 * r] = m_lfV1[r];
        matrix[3 * r + 1] = m_lfV2[r];
        matrix[3 * r + 2] = m_lfV3[r];
    }
}

void CImageIsoSurface::GetAngstromMatrix(double matrix[9]) const
{
    for (int r = 0; r < 3; ++r)
    {
        matrix[3 * r] = m_fV1[r];
        matrix[3 * r + 1] = m_fV2[r];
        matrix[3 * r + 2] = m_fV3[r];
    }
}

void CImageIsoSurface::WrapAtomsIntoCell()
{
    if (!m_plfAtomPositions)
        return;
    double matrix[9];
    GetBohrMatrix(matrix);
    double inverse[9];
    Inverse3x3(matrix, inverse);
    for (double value : inverse)
        if (!std::isfinite(value))
        {
            LogMessage(
                "[CImageIsoSurface::WrapAtomsIntoCell] The cell is singular: the atoms stay where they are");
            return;
        }
    for (int i = 0; i < m_iAtoms; ++i)
    {
        double* pPosition = &m_plfAtomPositions[3 * static_cast<std::size_t>(i)];
        double fractions[3];
        Multiply(inverse, pPosition, fractions);
        bool bMoved = false;
        for (double& fraction : fractions)
        {
            const double original = fraction;
            if (fraction < 0.0)
                fraction += 1.0;
            if (fraction >= 1.0)
                fraction -= 1.0;
            bMoved = bMoved || fraction != original;
        }
        if (bMoved)
            Multiply(matrix, fractions, pPosition);
    }
}

namespace
{
// The points of every atom in every periodic image sorted into cubic bins, so that the partners of
// an atom are looked for near it only. The distances are those of a search through all points:
// computed alike, and points that are not finite (which no comparison takes) left out.
class CImagePointBins
{
public:
    CImagePointBins(const std::vector<double>& points, std::size_t nPoints) : m_points(points)
    {
        for (std::size_t e = 0; e < nPoints; ++e)
            if (std::isfinite(points[3 * e]) && std::isfinite(points[3 * e + 1]) &&
                std::isfinite(points[3 * e + 2]))
                m_finite.push_back(e);
        double low[3] = {0, 0, 0};
        double high[3] = {0, 0, 0};
        for (std::size_t f = 0; f < m_finite.size(); ++f)
            for (int k = 0; k < 3; ++k)
            {
                const double x = points[3 * m_finite[f] + k];
                low[k] = f == 0 ? x : std::min(low[k], x);
                high[k] = f == 0 ? x : std::max(high[k], x);
            }
        // About two points a bin, at most 256 bins an axis; few points take a single bin.
        double volume = 1.0;
        int nWide = 0;
        for (int k = 0; k < 3; ++k)
            if (high[k] - low[k] > 0.0)
            {
                volume *= high[k] - low[k];
                ++nWide;
            }
        const double lfPerBin = 2.0;
        const double lfSide =
            nWide > 0 && m_finite.size() > SINGLE_BIN_POINTS
                ? std::pow(volume * lfPerBin / static_cast<double>(m_finite.size()), 1.0 / nWide)
                : 0.0;
        m_lfMinimumSide = NO_DISTANCE;
        for (int k = 0; k < 3; ++k)
        {
            m_lfLow[k] = low[k];
            const double lfExtent = high[k] - low[k];
            m_nBins[k] = 1;
            if (lfSide > 0.0 && std::isfinite(lfSide) && std::isfinite(lfExtent) && lfExtent > 0.0)
                m_nBins[k] =
                    static_cast<int>(std::clamp(std::floor(lfExtent / lfSide), 1.0, MAX_BINS_PER_AXIS));
            m_lfSide[k] = m_nBins[k] > 1 ? lfExtent / m_nBins[k] : 0.0;
            if (m_nBins[k] > 1)
                m_lfMinimumSide = std::min(m_lfMinimumSide, m_lfSide[k]);
        }
        const std::size_t nBins = static_cast<std::size_t>(m_nBins[0]) * m_nBins[1] * m_nBins[2];
        m_first.assign(nBins + 1, 0);
        std::vector<std::size_t> bins(m_finite.size());
        for (std::size_t f = 0; f < m_finite.size(); ++f)
        {
            int b[3];
            BinOf(&points[3 * m_finite[f]], b);
            bins[f] = Index(b);
            ++m_first[bins[f] + 1];
        }
        for (std::size_t i = 0; i < nBins; ++i)
            m_first[i + 1] += m_first[i];
        // Stable: within a bin the points keep their order.
        m_sorted.resize(m_finite.size());
        std::vector<std::size_t> next(m_first.begin(), m_first.end() - 1);
        for (std::size_t f = 0; f < m_finite.size(); ++f)
            m_sorted[next[bins[f]]++] = m_finite[f];
    }

    // The nearest point to p other than self, and every point nearer than the tolerance times that
    // distance in index order, at most nMost.
    void FindPartners(const double* p, std::size_t self, int nMost, std::vector<int>* pPartners) const
    {
        pPartners->clear();
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return;
        int centre[3];
        BinOf(p, centre);
        const int nShells = std::max({m_nBins[0], m_nBins[1], m_nBins[2]});
        double lfNearest = NO_DISTANCE;
        for (int s = 0; s < nShells; ++s)
        {
            VisitShell(centre, s,
                       [&](std::size_t e)
                       {
                           if (e != self)
                               lfNearest = std::min(lfNearest, Distance(e, p));
                       });
            // Every point of a farther shell is at least s bins away.
            if (lfNearest <= s * m_lfMinimumSide)
                break;
        }
        const double lfReach = BOND_TOLERANCE * lfNearest;
        const double lfShells = lfReach / m_lfMinimumSide + 1.0;
        const int nReach = lfShells < nShells ? static_cast<int>(lfShells) : nShells - 1;
        std::vector<std::size_t> found;
        for (int s = 0; s <= nReach; ++s)
            VisitShell(centre, s,
                       [&](std::size_t e)
                       {
                           if (e != self && Distance(e, p) < lfReach)
                               found.push_back(e);
                       });
        std::sort(found.begin(), found.end());
        for (std::size_t e : found)
        {
            if (static_cast<int>(pPartners->size()) == nMost)
                break;
            pPartners->push_back(static_cast<int>(e));
        }
    }

private:
    static constexpr std::size_t SINGLE_BIN_POINTS = 2000;
    static constexpr double MAX_BINS_PER_AXIS = 256.0;

    double Distance(std::size_t e, const double* p) const
    {
        double lfSquare = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            const double d = m_points[3 * e + k] - p[k];
            lfSquare += d * d;
        }
        return std::sqrt(lfSquare);
    }
    void BinOf(const double* p, int* pBin) const
    {
        for (int k = 0; k < 3; ++k)
        {
            const double t = m_nBins[k] > 1 ? (p[k] - m_lfLow[k]) / m_lfSide[k] : 0.0;
            pBin[k] = t >= 0.0 ? static_cast<int>(std::min(std::floor(t), m_nBins[k] - 1.0)) : 0;
        }
    }
    std::size_t Index(const int* b) const
    {
        return (static_cast<std::size_t>(b[2]) * m_nBins[1] + b[1]) * m_nBins[0] + b[0];
    }
    // Each point of the bins s bins away from the centre (along the farthest axis).
    template <class TVisit> void VisitShell(const int* centre, int s, const TVisit& visit) const
    {
        int b[3];
        for (b[2] = std::max(centre[2] - s, 0); b[2] <= std::min(centre[2] + s, m_nBins[2] - 1); ++b[2])
            for (b[1] = std::max(centre[1] - s, 0); b[1] <= std::min(centre[1] + s, m_nBins[1] - 1); ++b[1])
                for (b[0] = std::max(centre[0] - s, 0); b[0] <= std::min(centre[0] + s, m_nBins[0] - 1);
                     ++b[0])
                {
                    if (std::max({std::abs(b[0] - centre[0]), std::abs(b[1] - centre[1]),
                                  std::abs(b[2] - centre[2])}) != s)
                        continue;
                    const std::size_t i = Index(b);
                    for (std::size_t k = m_first[i]; k < m_first[i + 1]; ++k)
                        visit(m_sorted[k]);
                }
    }

    const std::vector<double>& m_points;
    std::vector<std::size_t> m_finite;
    std::vector<std::size_t> m_first;
    std::vector<std::size_t> m_sorted;
    double m_lfLow[3] = {};
    double m_lfSide[3] = {};
    int m_nBins[3] = {1, 1, 1};
    double m_lfMinimumSide = NO_DISTANCE;
};
} // namespace

void CImageIsoSurface::ComputeBonds()
{
    if (!m_plfAtomPositions || !m_piBonds || !m_piBondCount)
        return;
    const int n = m_iAtoms;
    constexpr int CENTRE_IMAGE = 13;
    // Every atom of every image, image g = 9c + 3b + a shifted by (a - 1, b - 1, c - 1) cells.
    std::vector<double> images;
    try
    {
        images.resize(static_cast<std::size_t>(PERIODIC_IMAGES) * n * 3);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CImageIsoSurface::ComputeBonds] No memory for the images of %d atoms: no bonds", n);
        std::fill_n(m_piBondCount.get(), n, 0);
        return;
    }
    for (int g = 0; g < PERIODIC_IMAGES; ++g)
    {
        const double shift[3] = {g % 3 - 1.0, g / 3 % 3 - 1.0, g / 9 - 1.0};
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < 3; ++k)
                images[(static_cast<std::size_t>(g) * n + j) * 3 + k] =
                    m_plfAtomPositions[3 * j + k] + shift[0] * m_lfV1[k] + shift[1] * m_lfV2[k] +
                    shift[2] * m_lfV3[k];
    }
    const CImagePointBins bins(images, static_cast<std::size_t>(PERIODIC_IMAGES) * n);
    std::vector<int> partners;
    for (int i = 0; i < n; ++i)
    {
        bins.FindPartners(&m_plfAtomPositions[3 * static_cast<std::size_t>(i)],
                          static_cast<std::size_t>(CENTRE_IMAGE) * n + i, MAX_BONDS, &partners);
        std::copy(partners.begin(), partners.end(), &m_piBonds[static_cast<std::size_t>(i) * MAX_BONDS]);
        m_piBondCount[i] = static_cast<int>(partners.size());
    }
}

void CImageIsoSurface::ExtractIsoSurface(double lfIsoValue, bool bShowProgress)
{
    CWaitCursor wait;
    m_pfVertices.reset();
    m_pfNormals.reset();
    m_iTriangles = 0;
    m_lfIsoValue = lfIsoValue;
    if (!m_pfData)
        return;
    const float origin[3] = {};
    float matrix[9];
    for (int r = 0; r < 3; ++r)
    {
        matrix[3 * r] = m_fV1[r];
        matrix[3 * r + 1] = m_fV2[r];
        matrix[3 * r + 2] = m_fV3[r];
    }
    const float fIsoValue = static_cast<float>(lfIsoValue);
    int nCount = 0;
    if (::ExtractIsoSurface(origin, matrix, m_iNx, m_iNy, m_iNz, m_pfData.get(), fIsoValue, bShowProgress,
                            &nCount, ISO_SURFACE_MAX_TRIANGLES, ISO_SURFACE_COUNT, nullptr, nullptr) < 0 ||
        nCount == 0)
        return;
    m_pfVertices = NewArray<float>(LONGLONG{nCount} * 9);
    m_pfNormals = NewArray<float>(LONGLONG{nCount} * 9);
    if (!m_pfVertices || !m_pfNormals)
    {
        m_pfVertices.reset();
        m_pfNormals.reset();
        return;
    }
    int nFilled = 0;
    ::ExtractIsoSurface(origin, matrix, m_iNx, m_iNy, m_iNz, m_pfData.get(), fIsoValue, bShowProgress,
                        &nFilled, nCount, ISO_SURFACE_FILL, m_pfVertices.get(), m_pfNormals.get());
    m_iTriangles = nFilled;
}

BOOL CImageIsoSurface::Serialize(CFile* pFile)
{
    if (!pFile || !m_pfData)
        return FALSE;
    std::vector<std::uint8_t> bytes;
    auto put = [&bytes](const void* p, std::size_t n)
    {
        const auto* pBytes = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), pBytes, pBytes + n);
    };
    bytes.push_back(FILE_START);
    bytes.push_back(LATTICE_RECORD);
    for (const double* pVector : {m_lfV1, m_lfV2, m_lfV3})
        put(pVector, 3 * sizeof(double));
    bytes.push_back(LATTICE_RECORD);
    bytes.push_back(SIZE_RECORD);
    const std::int32_t size[4] = {m_iNx, m_iNy, m_iNz, 1};
    put(size, sizeof(size));
    bytes.push_back(SIZE_RECORD);
    // The records go out in blocks, so that a large grid is never held twice in memory.
    constexpr std::size_t BLOCK_BYTES = 1 << 20;
    bytes.reserve(BLOCK_BYTES + 2 * VALUES_PER_RECORD * sizeof(float));
    const LONGLONG llValues = LONGLONG{m_iNx} * m_iNy * m_iNz;
    for (LONGLONG llStart = 0; llStart < llValues; llStart += VALUES_PER_RECORD)
    {
        const auto length = static_cast<std::uint8_t>(
            std::min<LONGLONG>(VALUES_PER_RECORD, llValues - llStart) * sizeof(float));
        bytes.push_back(length);
        put(&m_pfData[static_cast<std::size_t>(llStart)], length);
        bytes.push_back(length);
        if (bytes.size() >= BLOCK_BYTES)
        {
            if (!pFile->Write(bytes.data(), static_cast<UINT>(bytes.size())))
                return FALSE;
            bytes.clear();
        }
    }
    bytes.push_back(FILE_END);
    return pFile->Write(bytes.data(), static_cast<UINT>(bytes.size()));
}
