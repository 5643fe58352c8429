#include "data/Curve.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "curves/CurveDrawingSettings.h"
#include "curves/CurvePreviewMode.h"
#include "curves/CurveScaleSettings.h"
#include "data/CurveDataLock.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Units.h"
#include "foundation/WorkerTeam.h"
#include "platform/win/CRuntime.h"

namespace
{
// The extents of an empty curve, by scale combination.
const CRealPoint EMPTY_EXTENTS[CCurve::SCALE_COMBINATIONS] = {
    {0.0, 0.0},
    {0.0, CCurve::LOG_OF_NOTHING},
    {CCurve::LOG_OF_NOTHING, 0.0},
    {CCurve::LOG_OF_NOTHING, CCurve::LOG_OF_NOTHING}};

bool Within(double value, double low, double high)
{
    return low <= value && value <= high;
}

// The extents of one scale combination while they grow, with strict comparisons: NaN is never an
// extent, and of equal values the first one stays.
struct Extents_t
{
    CRealPoint minimum;
    CRealPoint maximum;

    // Without bTake nothing changes: the infinities never beat an extent. They are selected by a
    // mask rather than a jump, which the signs of noisy data would mispredict half the time.
    void Widen(bool bTake, double x, double y)
    {
        constexpr double INF = std::numeric_limits<double>::infinity();
        const std::uint64_t mask = 0 - static_cast<std::uint64_t>(bTake);
        const auto select = [mask](double value, double otherwise)
        {
            return std::bit_cast<double>((std::bit_cast<std::uint64_t>(value) & mask) |
                                         (std::bit_cast<std::uint64_t>(otherwise) & ~mask));
        };
        const double lowX = select(x, INF);
        const double highX = select(x, -INF);
        const double lowY = select(y, INF);
        const double highY = select(y, -INF);
        Take(lowX, highX, lowY, highY);
    }

    // The extents of a later chunk of the same scan, begun from the same values.
    void Merge(const Extents_t& later)
    {
        Take(later.minimum.x, later.maximum.x, later.minimum.y, later.maximum.y);
    }

    void Take(double lowX, double highX, double lowY, double highY)
    {
        minimum.x = lowX < minimum.x ? lowX : minimum.x;
        maximum.x = highX > maximum.x ? highX : maximum.x;
        minimum.y = lowY < minimum.y ? lowY : minimum.y;
        maximum.y = highY > maximum.y ? highY : maximum.y;
    }
};

// The extents of every scale combination widened by the points of one item.
void WidenByItem(Extents_t (&extents)[CCurve::SCALE_COMBINATIONS], const double* pX, const double* pY,
                 int points)
{
    // Two combinations at a time, so that the extents stay in registers.
    for (int i = 0; i < points; ++i)
    {
        extents[0].Widen(true, pX[i], pY[i]);
        extents[1].Widen(pY[i] > 0, pX[i], pY[i]);
    }
    for (int i = 0; i < points; ++i)
    {
        extents[2].Widen(pX[i] > 0, pX[i], pY[i]);
        extents[3].Widen(pX[i] > 0 && pY[i] > 0, pX[i], pY[i]);
    }
}

// Curves of many values have their extents and average found on several threads, one for each
// this many values, in chunks that are merged in order.
constexpr std::size_t SCAN_VALUES_PER_THREAD = 1 << 19;
constexpr int MOST_SCAN_CHUNKS = 2 * CWorkerTeam::MOST_THREADS;

int ScanThreads(std::size_t values)
{
    return static_cast<int>(
        std::min<std::size_t>(values / SCAN_VALUES_PER_THREAD + 1, CWorkerTeam::MOST_THREADS));
}

// The first of count things that falls to a chunk; of chunks the count.
int ChunkStart(int count, int chunk, int chunks)
{
    return static_cast<int>(static_cast<long long>(count) * chunk / chunks);
}

// Runs scan(chunk) for chunks 0 .. chunks - 1 on the team, or on the caller when there is one chunk.
// A chunk a worker did not finish in time (logged by the team) leaves what it had found.
template <class TScan> void RunScan(CWorkerTeam& team, int chunks, const TScan& scan)
{
    if (chunks == 1)
    {
        scan(0);
        return;
    }
    // One pointer is all the job holds, so that it needs no memory of its own.
    const std::function<void(int)> job = [pScan = &scan](int chunk) { (*pScan)(chunk); };
    team.Run(chunks, job);
}

// Lines 0 .. count - 1 in the order their "Number of Points" keys sort in the header ("%04d"
// puts line 10000 between 1000 and 1001), so that each key is appended to its section rather
// than inserted in the middle: a curve of many lines is sized in n log n, not n squared.
std::vector<int> LinesInKeyOrder(int count)
{
    std::vector<int> lines(static_cast<std::size_t>(count > 0 ? count : 0));
    std::iota(lines.begin(), lines.end(), 0);
    constexpr int FOUR_DIGITS = 10000;
    if (count <= FOUR_DIGITS)
        return lines;
    std::vector<std::string> keys(lines.size());
    char digits[16];
    for (std::size_t j = 0; j < keys.size(); ++j)
    {
        SnprintfC(digits, sizeof digits, "%04d", static_cast<int>(j));
        keys[j] = digits;
    }
    std::sort(lines.begin(), lines.end(),
              [&keys](int a, int b)
              { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });
    return lines;
}
} // namespace

CCurve::CCurve(CString xUnit, CString yUnit, int iDrawingKind)
    : CCurve(xUnit, yUnit, new CCurveDrawingSettings(iDrawingKind))
{
}

CCurve::CCurve(CString xUnit, CString yUnit, const CCurveDrawingSettings& look)
    : CCurve(xUnit, yUnit, new CCurveDrawingSettings(look))
{
}

CCurve::CCurve(CString xUnit, CString yUnit, CCurveDrawingSettings* pDrawingSettings)
    : CObjectWithMutex(MUTEX_NAME, 1), m_strState(STATE_NORMAL), m_pHeader(new CImageHeader)
{
    m_arrMaxima.SetSize(SCALE_COMBINATIONS);
    m_arrMinima.SetSize(SCALE_COMBINATIONS);
    m_pDrawingSettings = pDrawingSettings;
    m_pDrawingSettings->SetOwner(this);
    SetSize(0, 0, true);
    SetXUnit(xUnit);
    SetYUnit(yUnit);
    SetXAxisText(CFormattedString());
    SetYAxisText(CFormattedString());
    SetVersion(CURRENT_VERSION);
    SetFirstForward(false);
}

CCurve::CCurve(const CCurve* pSource)
    : CGraph(*pSource), CObjectWithMutex(MUTEX_NAME, 1), m_mxX(pSource->m_mxX), m_mxY(pSource->m_mxY),
      m_mxXSaved(pSource->m_mxXSaved), m_mxYSaved(pSource->m_mxYSaved), m_arrAverageX(pSource->m_arrAverageX),
      m_arrAverageY(pSource->m_arrAverageY), m_arrNumberOfPoints(pSource->m_arrNumberOfPoints),
      m_bAverageValid(pSource->m_bAverageValid), m_strState(pSource->m_strState),
      m_pHeader(new CImageHeader(*pSource->m_pHeader)), m_arrMaxima(pSource->m_arrMaxima),
      m_arrMinima(pSource->m_arrMinima)
{
    m_pDrawingSettings = new CCurveDrawingSettings(*pSource->m_pDrawingSettings);
    m_pDrawingSettings->SetOwner(this);
    if (m_mxX.GetHeight() != m_mxY.GetHeight() || m_mxX.GetWidth() != m_mxY.GetWidth() ||
        m_mxX.GetHeight() != pSource->m_mxX.GetHeight() || m_mxX.GetWidth() != pSource->m_mxX.GetWidth())
    {
        // A matrix that ran out of memory came back empty: keep the copy consistent and empty.
        LogMessage("[CCurve::CCurve] The data of \"%s\" could not be copied",
                   pSource->GetTitle().GetString());
        SetSize(0, 0, false);
    }
    SetFirstForward(false);
}

CCurve::~CCurve()
{
    delete m_pDrawingSettings;
    delete m_pHeader;
}

CGraph* CCurve::CreateObject()
{
    return new CCurve("", "", 0);
}

CCurve* CCurve::Clone() const
{
    try
    {
        if (IsCurveFZ())
            return new CCurveFZ(static_cast<const CCurveFZ*>(this));
        if (IsCurveHistogram())
            return new CCurveHistogram(static_cast<const CCurveHistogram*>(this));
        if (IsCurveIV())
            return new CCurveIV(static_cast<const CCurveIV*>(this));
        if (IsCurveIZ())
            return new CCurveIZ(static_cast<const CCurveIZ*>(this));
        if (IsCurveProfile())
            return new CCurveProfile(static_cast<const CCurveProfile*>(this));
        if (IsCurveZV())
            return new CCurveZV(static_cast<const CCurveZV*>(this));
        return new CCurve(this);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurve::Clone] Out of memory copying \"%s\"", GetTitle().GetString());
        return nullptr;
    }
}

CCurve* CCurve::CreateTypedCopyByUnits(const CCurve* pSource)
{
    if (!pSource)
        return nullptr;
    const CString xUnit = pSource->GetXUnit();
    const CString yUnit = pSource->GetYUnit();
    auto convertible = [](const CString& from, const char* to)
    { return ConvertUnitFactor(from, to) != -1.0; };
    try
    {
        if (convertible(xUnit, "nm"))
        {
            if (convertible(yUnit, "nm"))
                return new CCurveProfile(pSource);
            if (convertible(yUnit, "A"))
                return new CCurveIZ(pSource);
            return new CCurveFZ(pSource);
        }
        if (convertible(xUnit, "V"))
        {
            if (convertible(yUnit, "nm"))
                return new CCurveZV(pSource);
            return new CCurveIV(pSource);
        }
        return new CCurve(pSource);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurve::CreateTypedCopyByUnits] Out of memory copying \"%s\"",
                   pSource->GetTitle().GetString());
        return nullptr;
    }
}

void CCurve::AddProcess(CString processName)
{
    CGraph::AddProcess(processName);
    AddProcessToHeader(processName);
}

CRealPoint CCurve::GetPoint(int iLine, int iIndex) const
{
    return CRealPoint(m_mxX[iLine][iIndex], m_mxY[iLine][iIndex]);
}

int CCurve::GetScaleCombination(int xType, int yType) const
{
    auto resolve = [this](int type, int scale)
    {
        if (type != SCALE_FROM_SETTINGS)
            return type;
        const CCurveScaleSettings* pScale = m_pDrawingSettings->GetScaleSettings(scale);
        return pScale && pScale->IsLog10() ? SCALE_LOG : SCALE_LINEAR;
    };
    const int x = resolve(xType, 0);
    const int y = resolve(yType, 1);
    if (x == SCALE_LINEAR && y == SCALE_LINEAR)
        return 0;
    if (x == SCALE_LINEAR && y == SCALE_LOG)
        return 1;
    if (x == SCALE_LOG && y == SCALE_LINEAR)
        return 2;
    return 3;
}

double CCurve::GetMaxX(int xType, int yType) const
{
    return m_arrMaxima[GetScaleCombination(xType, yType)].x;
}

double CCurve::GetMinX(int xType, int yType) const
{
    return m_arrMinima[GetScaleCombination(xType, yType)].x;
}

double CCurve::GetMaxY(int xType, int yType) const
{
    return m_arrMaxima[GetScaleCombination(xType, yType)].y;
}

double CCurve::GetMinY(int xType, int yType) const
{
    return m_arrMinima[GetScaleCombination(xType, yType)].y;
}

int CCurve::GetNumberOfPoints(int iLine) const
{
    if (iLine == -1 || iLine >= m_arrNumberOfPoints.GetSize())
        return m_mxX.GetWidth();
    if (iLine < 0)
    {
        LogMessage("[CCurve::GetNumberOfPoints] No line %d", iLine);
        return m_mxX.GetWidth();
    }
    return m_arrNumberOfPoints[iLine];
}

BOOL CCurve::SetSize(int iLines, int iPoints, bool bSetCounts)
{
    CCurveDataLock lock(this, "CCurve::SetSize");
    if (!lock.IsLocked())
        return FALSE;
    BOOL bResult = TRUE;
    if (iLines < 0 || iPoints < 0)
    {
        LogMessage("[CCurve::SetSize] Invalid size of %d lines of %d points", iLines, iPoints);
        iLines = iPoints = 0;
        bResult = FALSE;
    }
    const int oldLines = GetNumberOfLines();
    const bool bReshaped = m_mxX.GetWidth() != iPoints || m_mxX.GetHeight() != iLines;
    if (!m_mxX.SetSize(iPoints, iLines) || !m_mxY.SetSize(iPoints, iLines))
    {
        LogMessage("[CCurve::SetSize] No memory for %d lines of %d points", iLines, iPoints);
        iLines = iPoints = 0;
        bResult = FALSE;
    }
    // Lines without points would have no rows: the curve is empty in both directions then.
    if (iLines == 0 || iPoints == 0)
    {
        m_mxX.Free();
        m_mxY.Free();
        iLines = iPoints = 0;
    }
    else if (bReshaped)
    {
        // New matrices start at 0, so no reader ever meets values nobody wrote; large ones are
        // zeroed on several threads, line by line.
        CWorkerTeam team(
            ScanThreads(2 * static_cast<std::size_t>(iLines) * static_cast<std::size_t>(iPoints)));
        const int chunks = team.GetThreadCount() == 1 ? 1 : std::min(iLines, MOST_SCAN_CHUNKS);
        RunScan(team, chunks,
                [&](int chunk)
                {
                    for (int j = ChunkStart(iLines, chunk, chunks); j < ChunkStart(iLines, chunk + 1, chunks);
                         ++j)
                    {
                        std::fill(m_mxX[j], m_mxX[j] + iPoints, 0.0);
                        std::fill(m_mxY[j], m_mxY[j] + iPoints, 0.0);
                    }
                });
    }
    try
    {
        m_arrAverageX.RemoveAll();
        m_arrAverageY.RemoveAll();
        m_arrAverageX.SetSize(iPoints);
        m_arrAverageY.SetSize(iPoints);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurve::SetSize] No memory for an average of %d points", iPoints);
        m_mxX.Free();
        m_mxY.Free();
        m_arrAverageX.RemoveAll();
        m_arrAverageY.RemoveAll();
        iLines = iPoints = 0;
        bResult = FALSE;
    }
    if (iLines != oldLines)
        m_pDrawingSettings->SetLineCount(iLines);
    // New matrices hold zeros only, whose extents are those of an empty curve.
    if (bReshaped)
        SetEmptyExtents();
    else
        ComputeLimitsLocked();
    m_pHeader->SetInt(SECTION_GENERAL, KEY_NUMBER_OF_LINES, iLines);
    m_pHeader->SetInt(SECTION_GENERAL, KEY_NUMBER_OF_POINTS, iPoints);
    if (bSetCounts)
    {
        try
        {
            for (const int j : LinesInKeyOrder(iLines))
                SetNumberOfPoints(j, iPoints);
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CCurve::SetSize] No memory for the point counts of %d lines", iLines);
            bResult = FALSE;
        }
    }
    return bResult;
}

void CCurve::SetNumberOfPoints(int iLine, int iCount)
{
    if (iLine < 0)
    {
        LogMessage("[CCurve::SetNumberOfPoints] No line %d", iLine);
        return;
    }
    while (m_arrNumberOfPoints.GetSize() <= iLine)
        m_arrNumberOfPoints.Add(-1);
    m_arrNumberOfPoints[iLine] = iCount;
    InvalidateLimits();
    CString key;
    key.Format("%s%04d", KEY_POINTS_OF_LINE, iLine);
    m_pHeader->SetInt(SECTION_POINTS, key, iCount);
}

void CCurve::UpdateLimits(bool bValuesAreLog)
{
    // Extents of values turned into logarithms are kept for no later draw.
    m_limitsKey.reset();
    std::optional<LimitsKey_t> key;
    if (!bValuesAreLog)
        key = CurrentLimitsKey();
    CCurveDataLock lock(this, "CCurve::UpdateLimits");
    ComputeLimits();
    ComputeAverage(true, bValuesAreLog);
    if (!lock.IsLocked() || !key)
    {
        m_lastLimitsKey.reset();
        return;
    }
    // The extents of a shown average come from the average before this one: they hold only once
    // it was computed from the same values.
    const bool bSettled = !key->shown.back() || (m_lastLimitsKey && *m_lastLimitsKey == *key);
    m_lastLimitsKey = key;
    if (bSettled)
        m_limitsKey = std::move(key);
}

void CCurve::UpdateLimitsIfChanged()
{
    if (!m_limitsKey || !(*m_limitsKey == CurrentLimitsKey()))
        UpdateLimits(false);
}

CCurve::LimitsKey_t CCurve::CurrentLimitsKey() const
{
    LimitsKey_t key;
    key.nX = m_mxX.GetVersion();
    key.nY = m_mxY.GetVersion();
    key.nOther = m_nOtherVersion.load(std::memory_order_acquire);
    const int lines = GetNumberOfLines();
    key.shown.reserve(static_cast<std::size_t>(lines) + 1);
    for (int i = 0; i < lines; ++i)
        key.shown.push_back(IsLineVisible(i));
    key.shown.push_back(m_pDrawingSettings->IsAverageShown());
    key.strXUnit = GetXUnit();
    key.strYUnit = GetYUnit();
    key.strState = m_strState;
    return key;
}

bool CCurve::LimitsKey_t::operator==(const LimitsKey_t& other) const
{
    return nX == other.nX && nY == other.nY && nOther == other.nOther && shown == other.shown &&
           strXUnit == other.strXUnit && strYUnit == other.strYUnit && strState == other.strState;
}

CurveLineOrder_e CCurve::GetXOrder(int iLine) const
{
    if (iLine < 0 || iLine >= GetNumberOfLines())
        return CurveLineOrder_e::UNORDERED;
    XOrder_t key;
    key.nX = m_mxX.GetVersion();
    key.nOther = m_nOtherVersion.load(std::memory_order_acquire);
    key.iLine = iLine;
    key.nPoints = std::min(GetNumberOfPoints(iLine), m_mxX.GetWidth());
    {
        std::lock_guard<std::mutex> lock(m_xOrderMutex);
        if (m_xOrder && m_xOrder->nX == key.nX && m_xOrder->nOther == key.nOther &&
            m_xOrder->iLine == iLine && m_xOrder->nPoints == key.nPoints)
            return m_xOrder->order;
    }
    // Read after the versions: a change meanwhile moves them on, and this answer is not kept for it.
    key.order = OrderOfLine(m_mxX[iLine], key.nPoints);
    std::lock_guard<std::mutex> lock(m_xOrderMutex);
    m_xOrder = key;
    return key.order;
}

BOOL CCurve::SetPoint(int iLine, int iIndex, double x, double y)
{
    CCurveDataLock lock(this, "CCurve::SetPoint");
    if (!lock.IsLocked())
        return FALSE;
    m_mxX[iLine][iIndex] = x;
    m_mxY[iLine][iIndex] = y;
    return TRUE;
}

BOOL CCurve::SetX(int iLine, int iIndex, double x)
{
    CCurveDataLock lock(this, "CCurve::SetX");
    if (!lock.IsLocked())
        return FALSE;
    m_mxX[iLine][iIndex] = x;
    return TRUE;
}

BOOL CCurve::SetY(int iLine, int iIndex, double y)
{
    CCurveDataLock lock(this, "CCurve::SetY");
    if (!lock.IsLocked())
        return FALSE;
    m_mxY[iLine][iIndex] = y;
    return TRUE;
}

void CCurve::ComputeLimits()
{
    if (GetNumberOfLines() == 0 || GetNumberOfPoints(-1) == 0)
    {
        ComputeLimitsLocked();
        return;
    }
    CCurveDataLock lock(this, "CCurve::ComputeLimits");
    if (lock.IsLocked())
        ComputeLimitsLocked();
}

void CCurve::SetEmptyExtents()
{
    for (int c = 0; c < SCALE_COMBINATIONS; ++c)
        m_arrMaxima[c] = m_arrMinima[c] = EMPTY_EXTENTS[c];
}

void CCurve::ComputeLimitsLocked()
{
    const int lines = GetNumberOfLines();
    const int points = GetNumberOfPoints(-1);
    if (lines == 0 || points == 0)
    {
        SetEmptyExtents();
        return;
    }
    Extents_t initial[SCALE_COMBINATIONS];
    initial[0].minimum = initial[0].maximum =
        CRealPoint(std::as_const(m_mxX)[0][0], std::as_const(m_mxY)[0][0]);
    for (int c = 1; c < SCALE_COMBINATIONS; ++c)
    {
        initial[c].minimum = CRealPoint(DBL_MAX, DBL_MAX);
        initial[c].maximum = CRealPoint(-DBL_MAX, -DBL_MAX);
    }
    const bool bAverageItem = m_pDrawingSettings->IsAverageShown();
    const int items = lines + (bAverageItem ? 1 : 0);
    // Chunks of consecutive items, each begun from the initial extents.
    CWorkerTeam team(ScanThreads(static_cast<std::size_t>(items) * static_cast<std::size_t>(points)));
    const int chunks = team.GetThreadCount() == 1 ? 1 : std::min(items, MOST_SCAN_CHUNKS);
    Extents_t chunkExtents[MOST_SCAN_CHUNKS][SCALE_COMBINATIONS];
    for (int chunk = 0; chunk < chunks; ++chunk)
        std::copy(std::begin(initial), std::end(initial), std::begin(chunkExtents[chunk]));
    const auto scan = [&](int chunk)
    {
        Extents_t(&extents)[SCALE_COMBINATIONS] = chunkExtents[chunk];
        for (int item = ChunkStart(items, chunk, chunks); item < ChunkStart(items, chunk + 1, chunks); ++item)
        {
            if (!IsLineVisible(item))
                continue;
            const bool bAverage = item == lines;
            WidenByItem(extents, bAverage ? m_arrAverageX.GetData() : std::as_const(m_mxX)[item],
                        bAverage ? m_arrAverageY.GetData() : std::as_const(m_mxY)[item], points);
        }
    };
    RunScan(team, chunks, scan);
    for (int c = 0; c < SCALE_COMBINATIONS; ++c)
    {
        Extents_t extents = initial[c];
        for (int chunk = 0; chunk < chunks; ++chunk)
            extents.Merge(chunkExtents[chunk][c]);
        m_arrMinima[c] = extents.minimum;
        m_arrMaxima[c] = extents.maximum;
    }
    const CRealPoint low = m_arrMinima[0];
    const CRealPoint high = m_arrMaxima[0];
    auto finishX = [&](int c, bool bLog, double invalid)
    {
        if (!Within(m_arrMinima[c].x, low.x, high.x))
            m_arrMinima[c].x = m_arrMaxima[c].x = invalid;
        else if (bLog)
        {
            m_arrMinima[c].x = std::log10(m_arrMinima[c].x);
            m_arrMaxima[c].x = std::log10(m_arrMaxima[c].x);
        }
    };
    auto finishY = [&](int c, bool bLog, double invalid)
    {
        if (!Within(m_arrMinima[c].y, low.y, high.y))
            m_arrMinima[c].y = m_arrMaxima[c].y = invalid;
        else if (bLog)
        {
            m_arrMinima[c].y = std::log10(m_arrMinima[c].y);
            m_arrMaxima[c].y = std::log10(m_arrMaxima[c].y);
        }
    };
    finishX(1, false, 0.0);
    finishY(1, true, LOG_OF_NOTHING);
    finishX(2, true, LOG_OF_NOTHING);
    finishY(2, false, 0.0);
    finishX(3, true, LOG_OF_NOTHING);
    finishY(3, true, LOG_OF_NOTHING);
}

void CCurve::ComputeAverage(bool bIncludeHidden, bool bValuesAreLog)
{
    const int lines = GetNumberOfLines();
    const int points = GetNumberOfPoints(-1);
    if (lines == 0 || points == 0)
    {
        m_bAverageValid = false;
        m_pDrawingSettings->SetShowAverage(false);
        return;
    }
    CCurveDataLock lock(this, "CCurve::ComputeAverage");
    if (!lock.IsLocked())
        return;
    const bool bLogX = bValuesAreLog && GetScaleCombination(SCALE_FROM_SETTINGS, SCALE_LINEAR) == 2;
    const bool bLogY = bValuesAreLog && GetScaleCombination(SCALE_LINEAR, SCALE_FROM_SETTINGS) == 1;
    // Line by line, each one run through memory; the sums add the lines in their order, and the
    // X of each point is compared with the line before as a point-by-point pass would.
    std::vector<double> commonX;
    std::vector<double> sums;
    std::vector<int> counts;
    try
    {
        commonX.assign(static_cast<std::size_t>(points), 0.0);
        sums.assign(static_cast<std::size_t>(points), 0.0);
        counts.assign(static_cast<std::size_t>(points), 0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurve::ComputeAverage] No memory for an average of %d points", points);
        m_bAverageValid = false;
        m_pDrawingSettings->SetShowAverage(false);
        return;
    }
    // Chunks of consecutive points; each knows where its points stop being valid.
    CWorkerTeam team(ScanThreads(static_cast<std::size_t>(lines) * static_cast<std::size_t>(points)));
    const int chunks = team.GetThreadCount() == 1 ? 1 : std::min(points, MOST_SCAN_CHUNKS);
    const auto firstOf = [&](int chunk) { return ChunkStart(points, chunk, chunks); };
    int validOf[MOST_SCAN_CHUNKS];
    for (int chunk = 0; chunk < chunks; ++chunk)
        validOf[chunk] = firstOf(chunk);
    const auto scan = [&](int chunk)
    {
        const int first = firstOf(chunk);
        int valid = firstOf(chunk + 1);
        bool bFirst = true;
        for (int j = 0; j < lines; ++j)
        {
            if (!bIncludeHidden && !IsLineVisible(j))
                continue;
            const double* pX = std::as_const(m_mxX)[j];
            const double* pY = std::as_const(m_mxY)[j];
            for (int i = first; i < valid; ++i)
            {
                const double x = bLogX ? std::pow(10.0, pX[i]) : pX[i];
                if (!bFirst && x != commonX[static_cast<std::size_t>(i)])
                {
                    valid = i;
                    break;
                }
                commonX[static_cast<std::size_t>(i)] = x;
            }
            const int owned = std::min(GetNumberOfPoints(j), valid);
            for (int i = first; i < owned; ++i)
            {
                sums[static_cast<std::size_t>(i)] += bLogY ? std::pow(10.0, pY[i]) : pY[i];
                ++counts[static_cast<std::size_t>(i)];
            }
            bFirst = false;
        }
        validOf[chunk] = valid;
    };
    RunScan(team, chunks, scan);
    // Points from the first whose X differ between lines on are left as they were.
    int valid = points;
    for (int chunk = 0; chunk < chunks && valid == points; ++chunk)
        if (validOf[chunk] < firstOf(chunk + 1))
            valid = validOf[chunk];
    for (int i = 0; i < valid; ++i)
    {
        const std::size_t k = static_cast<std::size_t>(i);
        // No line has a point of its own here: the average rests at 0.
        double averageY = counts[k] > 0 ? sums[k] / counts[k] : 0.0;
        double averageX = commonX[k];
        if (bLogX)
            averageX = std::log10(averageX);
        if (bLogY)
            averageY = std::log10(averageY);
        if (!std::isfinite(averageX))
            averageX = LOG_OF_NOTHING;
        if (!std::isfinite(averageY))
            averageY = LOG_OF_NOTHING;
        m_arrAverageX[i] = averageX;
        m_arrAverageY[i] = averageY;
    }
    if (valid < points)
    {
        m_bAverageValid = false;
        m_pDrawingSettings->SetShowAverage(false);
        return;
    }
    m_bAverageValid = true;
}

CString CCurve::GetXUnit() const
{
    return m_pHeader->GetString(SECTION_GENERAL, KEY_X_UNIT, "String", true);
}

void CCurve::SetXUnit(CString unit)
{
    m_pHeader->SetString(SECTION_GENERAL, KEY_X_UNIT, NormalizeReciprocalUnit(unit));
}

CString CCurve::GetYUnit() const
{
    return m_pHeader->GetString(SECTION_GENERAL, KEY_Y_UNIT, "String", true);
}

void CCurve::SetYUnit(CString unit)
{
    m_pHeader->SetString(SECTION_GENERAL, KEY_Y_UNIT, NormalizeReciprocalUnit(unit));
}

CFormattedString CCurve::GetXAxisText(bool bSubstituteUnits) const
{
    const CString text = m_pHeader->GetString(SECTION_GENERAL, KEY_X_TEXT, "String", true);
    return CFormattedString(bSubstituteUnits ? ReplaceUnitMarks(text) : text, false);
}

void CCurve::SetXAxisText(const CFormattedString& text)
{
    m_pHeader->SetString(SECTION_GENERAL, KEY_X_TEXT, text.GetText());
}

CFormattedString CCurve::GetYAxisText(bool bSubstituteUnits) const
{
    const CString text = m_pHeader->GetString(SECTION_GENERAL, KEY_Y_TEXT, "String", true);
    return CFormattedString(bSubstituteUnits ? ReplaceUnitMarks(text) : text, false);
}

void CCurve::SetYAxisText(const CFormattedString& text)
{
    m_pHeader->SetString(SECTION_GENERAL, KEY_Y_TEXT, text.GetText());
}

void CCurve::SetDefaultAxisTexts(const char* xText, const char* yText)
{
    SetXAxisText(CFormattedString(xText, true));
    SetYAxisText(CFormattedString(yText, true));
}

CString CCurve::GetComments() const
{
    return m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_COMMENTS, "String", true);
}

void CCurve::SetComments(CString comments)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_COMMENTS, comments);
}

CString CCurve::GetVersion() const
{
    return m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_VERSION, "String", true);
}

void CCurve::SetVersion(CString version)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_VERSION, version);
}

void CCurve::SetFirstForward(bool bFirstIsBackward)
{
    m_pHeader->SetBool(SECTION_MISCELLANEOUS, KEY_FIRST_FORWARD, !bFirstIsBackward);
}

bool CCurve::IsFirstBackward() const
{
    return m_pHeader->HasKey(SECTION_MISCELLANEOUS, KEY_FIRST_BACKWARD) &&
           m_pHeader->GetBool(SECTION_MISCELLANEOUS, KEY_FIRST_BACKWARD);
}

CString CCurve::GetSpectroscopyDirection() const
{
    return m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_SPECTROSCOPY_DIRECTION, "String", true);
}

void CCurve::SetSpectroscopyDirection(CString direction)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_SPECTROSCOPY_DIRECTION, direction);
}

void CCurve::SetFromForwardFile(CString path)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_FROM_FORWARD_FILE, path);
}

void CCurve::SetFromBackwardFile(CString path)
{
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_FROM_BACKWARD_FILE, path);
}

CString CCurve::GetLineName(int iLine) const
{
    CString key;
    key.Format("%s%d", KEY_LINE_NAME, iLine);
    CString name = m_pHeader->GetString(SECTION_LINE_NAMES, key, "String", true);
    if (name.IsEmpty())
        name.Format("Line %d", iLine);
    return name;
}

void CCurve::SetLineName(int iLine, CString name)
{
    CString key;
    key.Format("%s%d", KEY_LINE_NAME, iLine);
    m_pHeader->SetString(SECTION_LINE_NAMES, key, name);
}

CMeasure CCurve::GetXRange() const
{
    return CMeasure(GetMaxX(SCALE_LINEAR, SCALE_LINEAR) - GetMinX(SCALE_LINEAR, SCALE_LINEAR), GetXUnit());
}

CMeasure CCurve::GetYRange() const
{
    return CMeasure(GetMaxY(SCALE_LINEAR, SCALE_LINEAR) - GetMinY(SCALE_LINEAR, SCALE_LINEAR), GetYUnit());
}

bool CCurve::IsStateName(const CString& state)
{
    return state == STATE_NORMAL || state == STATE_DERIVATE || state == STATE_DERIVATE_NORMALIZE ||
           state == STATE_LOGARIZE;
}

void CCurve::AddProcessToHeader(CString name)
{
    CString processes = m_pHeader->GetString(SECTION_GENERAL, KEY_PROCESSES, "String", true);
    if (!processes.IsEmpty())
        processes += ", ";
    processes += name;
    m_pHeader->SetString(SECTION_GENERAL, KEY_PROCESSES, processes);
}

void CCurve::ResetHeader()
{
    delete m_pHeader;
    m_pHeader = new CImageHeader;
}

double CCurve::GetMaxDifference(const CCurve* pOther, int iKind) const
{
    if (!pOther || GetNumberOfLines() != pOther->GetNumberOfLines() ||
        GetNumberOfPoints(-1) != pOther->GetNumberOfPoints(-1) || GetNumberOfLines() == 0 ||
        GetNumberOfPoints(-1) == 0)
        return -1.0;
    double largest = 0.0;
    for (int i = 0; i < GetNumberOfPoints(-1); ++i)
    {
        const double dx = std::fabs(GetX(0, i) - pOther->GetX(0, i));
        const double dy = std::fabs(GetY(0, i) - pOther->GetY(0, i));
        const double difference = iKind == 1 ? dx : (iKind == 3 ? std::fmax(dx, dy) : dy);
        largest = std::fmax(largest, difference);
    }
    return largest;
}

void CCurve::SetDrawingSettings(const CCurveDrawingSettings* pOther)
{
    if (!pOther)
        return;
    m_pDrawingSettings->CopyFrom(*pOther);
    m_pDrawingSettings->SetOwner(this);
}

void CCurve::RefreshDrawingSettings()
{
    const int mode = GetCurvePreviewMode();
    if (m_pDrawingSettings->GetKind() == CDrawingSettings::KIND_CURVE_IN_DIALOGS &&
        mode == CURVE_PREVIEW_DEFAULT)
        m_pDrawingSettings->SetDefaultScales();
    else if (mode == CURVE_PREVIEW_DEFAULT || mode == CURVE_PREVIEW_CUSTOM)
        m_pDrawingSettings->ReadSettings(GetIniFile(), "");
}

void CCurve::WriteCurveSettings()
{
    m_pHeader->RemoveSection(SECTION_CURVE_SETTINGS);
}

void CCurve::WriteCurveSettingsWithView()
{
    m_pDrawingSettings->SaveSettings(m_pHeader, SECTION_CURVE_SETTINGS);
}

void CCurve::ReadCurveSettings()
{
    if (m_pHeader->HasSection(SECTION_CURVE_SETTINGS))
        m_pDrawingSettings->ReadSettings(m_pHeader, SECTION_CURVE_SETTINGS);
}

bool CCurve::IsLineVisible(int iLine) const
{
    return m_pDrawingSettings->IsLineShown(iLine);
}

bool CCurve::IsAverageShown() const
{
    return m_bAverageValid && m_pDrawingSettings->IsAverageShown();
}

int CCurve::CountHiddenLines() const
{
    int hidden = IsAverageShown() ? 0 : 1;
    for (int i = 0; i < GetNumberOfLines(); ++i)
        if (!IsLineVisible(i))
            ++hidden;
    return hidden;
}

void CCurve::ShowLine(int iLine, bool bShow)
{
    m_pDrawingSettings->SetLineShown(iLine, bShow);
}

void CCurve::ShowAverage(bool bShow)
{
    if (!bShow && CountHiddenLines() >= GetNumberOfLines())
        return;
    m_pDrawingSettings->SetShowAverage(bShow);
}

bool CCurve::CanToggleLine(int iLine) const
{
    return !IsLineVisible(iLine) || CountHiddenLines() < GetNumberOfLines();
}

void CCurve::ToggleLine(int iLine)
{
    if (CanToggleLine(iLine))
        ShowLine(iLine, !IsLineVisible(iLine));
}

int CCurve::GetNearestPointIndex(double x, int iLine) const
{
    int nearest = 0;
    double best = DBL_MAX;
    for (int i = 0; i < GetNumberOfPoints(-1); ++i)
    {
        const double distance = std::fabs(x - m_mxX[iLine][i]);
        if (distance < best)
        {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

double CCurve::GetIndexFromX(double x, int iLine, bool bXIsEvenlySpaced, double hint) const
{
    const int e = GetNumberOfPoints(iLine) - 1;
    if (e < 1)
        return 0.0;
    const double* pX = m_mxX[iLine];
    if (bXIsEvenlySpaced)
    {
        const double span = pX[e] - pX[0];
        if (span == 0.0)
            return 0.0;
        const double r = (x - pX[0]) * e / span;
        return r > e ? e : (r < 0 ? 0.0 : r);
    }
    int i = static_cast<int>(std::floor(hint));
    i = i < 0 ? 0 : (i > e ? e : i);
    const double low = std::fmin(pX[i], pX[e]);
    const double high = std::fmax(pX[i], pX[e]);
    if (!(low < x && x < high))
        return std::fabs(pX[i] - x) < std::fabs(pX[e] - x) ? hint : e;
    for (; i < e; ++i)
    {
        const bool bBrackets = (pX[i] <= x && x <= pX[i + 1]) || (pX[i + 1] <= x && x <= pX[i]);
        if (bBrackets && pX[i + 1] != pX[i])
            return i + (x - pX[i]) / (pX[i + 1] - pX[i]);
    }
    return 0.0;
}

double CCurve::GetYAtIndex(double t, int iLine) const
{
    const double low = std::floor(t);
    const double high = std::ceil(t);
    const double* pY = m_mxY[iLine];
    const int f = static_cast<int>(low);
    if (low == high)
        return pY[f];
    return pY[f] + (pY[f + 1] - pY[f]) * (t - low);
}

CRealPoint CCurve::InterpolateAtX(int iLine, int& iIndex, double x) const
{
    const int count = GetNumberOfPoints(iLine);
    if (count < 1)
    {
        iIndex = 0;
        return CRealPoint(x, 0.0);
    }
    const double* pX = m_mxX[iLine];
    const double* pY = m_mxY[iLine];
    if (count == 1)
    {
        iIndex = 0;
        return CRealPoint(pX[0], pY[0]);
    }
    const int last = count - 1;
    iIndex = iIndex < 0 ? 0 : (iIndex > count - 2 ? count - 2 : iIndex);
    const double d = pX[last] - pX[0];
    if (d * (pX[0] - x) >= 0)
    {
        iIndex = 0;
        return CRealPoint(pX[0], pY[0]);
    }
    if (d * (x - pX[last]) >= 0)
    {
        iIndex = count - 2;
        return CRealPoint(pX[last], pY[last]);
    }
    // The walk goes one way only on data of one direction; the bound guards against NaN values.
    for (int steps = 0; steps < count; ++steps)
    {
        const double a = pX[iIndex] - x;
        const double b = pX[iIndex + 1] - x;
        if (a == 0 || b == 0 || (a < 0) != (b < 0))
            break;
        if (d * (x - pX[iIndex]) > 0)
            iIndex = iIndex < count - 2 ? iIndex + 1 : iIndex;
        else
            iIndex = iIndex > 0 ? iIndex - 1 : iIndex;
    }
    const double x0 = pX[iIndex];
    const double x1 = pX[iIndex + 1];
    const double y =
        x1 == x0 ? pY[iIndex] : pY[iIndex] + (pY[iIndex + 1] - pY[iIndex]) * (x - x0) / (x1 - x0);
    if (std::fabs(x1 - x) < std::fabs(x0 - x))
        iIndex = iIndex + 1;
    return CRealPoint(x, y);
}

CString CCurve::NormalizeReciprocalUnit(CString unit)
{
    if (unit.GetLength() < 2 || unit[0] != '1' || unit[1] != '/')
        return unit;
    const CString wrapped = "{" + unit + "}";
    const int length = wrapped.GetLength();
    if (length <= 6 || wrapped[3] != '{' || wrapped[length - 2] != '}')
        return wrapped;
    const CString inner = wrapped.Mid(4, length - 6);
    const int slash = inner.Find('/');
    // 1/{X} without a quotient inside stays the reciprocal of X.
    if (slash < 0)
        return "{1/" + inner + "}";
    const CString numerator = inner.Left(slash);
    const CString denominator = inner.Mid(slash + 1);
    if (numerator == "1")
        return denominator;
    return "{" + denominator + "/" + numerator + "}";
}

CString CCurve::ReplaceUnitMarks(CString text) const
{
    text.Replace("##", "#");
    text.Replace("#x", GetXUnit());
    text.Replace("#y", GetYUnit());
    return text;
}
