#include "data/GraphicLayerPerimeters.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/HeapForGetLongPerimeters.h"
#include "data/ImageSTM.h"
#include "foundation/ProgressInterface.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/LogSink.h"

namespace
{
// The eight neighbours in the order of the outline spread: right, lower right, below, lower left,
// left, upper left, above, upper right (column, row steps).
constexpr int SPREAD_STEPS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// The neighbours of the code bits 0 .. 7.
constexpr int CODE_STEPS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

int LabelAt(const CImageSTM* pImage, int column, int row)
{
    return static_cast<short>(pImage->m_mxData[row][column]);
}

bool IsInImage(const CImageSTM* pImage, int column, int row)
{
    return column >= 0 && row >= 0 && column < pImage->GetColumns() && row < pImage->GetRows();
}

bool BelongsToGrain(const CImageSTM* pImage, int column, int row, int label)
{
    if (!IsInImage(pImage, column, row))
        return true;
    const int value = LabelAt(pImage, column, row);
    return value != CImageSTM::LABEL_BACKGROUND && (label == -1 || value == label);
}
} // namespace

CGraphicLayerPerimeters::CGraphicLayerPerimeters(CString name) : CGraphicLayer(name) {}

CGraphicLayerPerimeters::CGraphicLayerPerimeters(const CGraphicLayerPerimeters* pSource)
{
    if (!pSource)
        return;
    if (pSource->m_pPerimeterMap)
        m_pPerimeterMap.reset(new CImageSTM(*pSource->m_pPerimeterMap));
    m_bActive = pSource->m_bActive;
    m_iDrawnWidth = pSource->m_iDrawnWidth;
    m_iDrawnHeight = pSource->m_iDrawnHeight;
    m_strName = pSource->m_strName;
}

CGraphicLayerPerimeters::~CGraphicLayerPerimeters() = default;

void CGraphicLayerPerimeters::Draw(CDC* pDC, SIZE size, int, int, int)
{
    if (!m_bActive || !m_pPerimeterMap || !pDC)
        return;
    m_iDrawnWidth = size.cx;
    m_iDrawnHeight = size.cy;
    CWaitCursor wait;
    if (m_iPointCount < 0)
    {
        try
        {
            BuildSpanningForest();
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CGraphicLayerPerimeters::Draw] Out of memory for the outline points");
            Reset();
            return;
        }
    }
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(0, 0, m_iDrawnWidth, m_iDrawnHeight);
    CPen pen(PS_SOLID, 1, RGB(40, 252, 80));
    pDC->SelectObject(&pen);
    std::vector<char> visited(static_cast<std::size_t>(m_iPointCount), 0);
    const auto line = [&](int from, int to)
    {
        const POINT a = MapToDevice(m_arrPoints[from].x, m_arrPoints[from].y);
        const POINT b = MapToDevice(m_arrPoints[to].x, m_arrPoints[to].y);
        pDC->MoveTo(a.x, a.y);
        pDC->LineTo(b.x, b.y);
    };
    for (int i = 0; i < m_iPointCount; ++i)
    {
        if (!m_arrIsLeaf[i])
            continue;
        // Up the tree to a point already drawn or to the root.
        for (int k = i; k >= 0 && !visited[k]; k = m_arrParents[k])
        {
            visited[k] = 1;
            if (m_arrParents[k] >= 0)
                line(k, m_arrParents[k]);
        }
        // Leaves side by side close the chain between them.
        int neighbours[8];
        const int n = GetNeighbours(i, neighbours);
        for (int k = 0; k < n; ++k)
            if (m_arrIsLeaf[neighbours[k]] && !visited[neighbours[k]])
                line(i, neighbours[k]);
    }
    pDC->RestoreDC(saved);
}

void CGraphicLayerPerimeters::Reset()
{
    m_iPointCount = -1;
    m_arrPoints.clear();
    m_arrParents.clear();
    m_arrStepLengths.clear();
    m_arrIsLeaf.clear();
}

int CGraphicLayerPerimeters::FindPoint(int column, int row) const
{
    const auto less = [](const POINT& a, const POINT& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    const POINT key = {column, row};
    const auto it = std::lower_bound(m_arrPoints.begin(), m_arrPoints.end(), key, less);
    return it != m_arrPoints.end() && it->x == column && it->y == row
               ? static_cast<int>(it - m_arrPoints.begin())
               : -1;
}

int CGraphicLayerPerimeters::GetNeighbours(int index, int* pNeighbours) const
{
    const CImageSTM* pMap = m_pPerimeterMap.get();
    const POINT p = m_arrPoints[index];
    const double value = pMap->m_mxData[p.y][p.x];
    int n = 0;
    for (const auto& step : SPREAD_STEPS)
    {
        const int c = static_cast<int>(p.x) + step[0];
        const int r = static_cast<int>(p.y) + step[1];
        if (!IsInImage(pMap, c, r) || pMap->m_mxData[r][c] != value)
            continue;
        const int k = FindPoint(c, r);
        if (k >= 0)
            pNeighbours[n++] = k;
    }
    return n;
}

void CGraphicLayerPerimeters::BuildSpanningForest()
{
    const CImageSTM* pMap = m_pPerimeterMap.get();
    const int rows = pMap->GetRows();
    const int columns = pMap->GetColumns();
    // The steps between pixel centres; an axis of one pixel takes the other's.
    double dx = columns > 1 ? pMap->GetXAmplitudeInUnit(UNIT_TEXT_ANGSTROM) / (columns - 1) : 0.0;
    double dy = rows > 1 ? pMap->GetYAmplitudeInUnit(UNIT_TEXT_ANGSTROM) / (rows - 1) : 0.0;
    if (columns <= 1)
        dx = dy;
    if (rows <= 1)
        dy = dx;
    if (!(dx > 0) || !(dy > 0) || !std::isfinite(dx) || !std::isfinite(dy))
        dx = dy = 1.0;
    const double dd = std::sqrt(dx * dx + dy * dy);
    Reset();
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
        {
            const int value = static_cast<int>(pMap->m_mxData[r][c]);
            if (value != CImageSTM::LABEL_BACKGROUND && value != MAP_INSIDE)
                m_arrPoints.push_back(POINT{c, r});
        }
    const int n = static_cast<int>(m_arrPoints.size());
    m_arrParents.assign(n, -1);
    m_arrStepLengths.assign(n, 2 * dd);
    m_arrIsLeaf.assign(n, 1);
    std::vector<char> done(n, 0);
    CHeapForGetLongPerimeters heap(m_arrStepLengths.data(), n);
    for (int i = 0; i < n; ++i)
        heap.Push(i);
    while (!heap.IsEmpty())
    {
        const int k = heap.Pop();
        if (k < 0 || done[k])
            continue;
        done[k] = 1;
        // No edge reached it: a new tree starts here.
        if (m_arrStepLengths[k] == 2 * dd)
            m_arrStepLengths[k] = 0.0;
        int neighbours[8];
        const int count = GetNeighbours(k, neighbours);
        for (int j = 0; j < count; ++j)
        {
            const int m = neighbours[j];
            if (done[m])
                continue;
            const double length = m_arrPoints[m].x == m_arrPoints[k].x   ? dy
                                  : m_arrPoints[m].y == m_arrPoints[k].y ? dx
                                                                         : dd;
            if (length < m_arrStepLengths[m])
            {
                m_arrStepLengths[m] = length;
                m_arrParents[m] = k;
                heap.Push(m);
            }
        }
    }
    for (int i = 0; i < n; ++i)
        if (m_arrParents[i] >= 0)
            m_arrIsLeaf[m_arrParents[i]] = 0;
    m_iPointCount = n;
}

POINT CGraphicLayerPerimeters::MapToDevice(int column, int row) const
{
    const int C = m_pPerimeterMap ? m_pPerimeterMap->GetColumns() : 0;
    const int R = m_pPerimeterMap ? m_pPerimeterMap->GetRows() : 0;
    const int W = m_iDrawnWidth;
    const int H = m_iDrawnHeight;
    const int fromRight = C - column - 1;
    const int fromBottom = R - row - 1;
    if (W == C && H == R)
        return {fromRight, fromBottom};
    if (W < C && H < R)
        return {static_cast<LONG>(fromRight * (static_cast<float>(W) / C)),
                static_cast<LONG>(fromBottom * (static_cast<float>(H) / R))};
    // Between pixel centres; an axis of one pixel has no span of its own and takes the other's.
    double scaleX = C > 1 ? static_cast<double>(W) / (C - 1) : 0.0;
    double scaleY = R > 1 ? static_cast<double>(H) / (R - 1) : 0.0;
    if (C <= 1)
        scaleX = scaleY;
    if (R <= 1)
        scaleY = scaleX;
    const auto clamped = [](double v)
    { return static_cast<LONG>(std::clamp(std::trunc(v), -32768.0, 32767.0)); };
    return {clamped(scaleX * fromRight) - 1, clamped(fromBottom * scaleY) - 1};
}

bool CGraphicLayerPerimeters::IsBorderPixel(int column, int row, const CImageSTM* pGrainImage)
{
    if (!pGrainImage || !IsInImage(pGrainImage, column, row))
        return false;
    const int value = LabelAt(pGrainImage, column, row);
    if (value == CImageSTM::LABEL_BACKGROUND)
        return false;
    const bool bOnEdge = column == 0 || row == 0 || column == pGrainImage->GetColumns() - 1 ||
                         row == pGrainImage->GetRows() - 1;
    for (const auto& step : SPREAD_STEPS)
    {
        // Inside the image only the four direct neighbours count.
        if (!bOnEdge && step[0] != 0 && step[1] != 0)
            continue;
        const int c = column + step[0];
        const int r = row + step[1];
        if (IsInImage(pGrainImage, c, r) && LabelAt(pGrainImage, c, r) != value)
            return true;
    }
    return false;
}

int CGraphicLayerPerimeters::GetNeighbourCode(int column, int row, const CImageSTM* pGrainImage, int label)
{
    int code = 0;
    for (int bit = 0; bit < 8; bit++)
        if (BelongsToGrain(pGrainImage, column + CODE_STEPS[bit][0], row + CODE_STEPS[bit][1], label))
            code |= 1 << bit;
    return code;
}

void CGraphicLayerPerimeters::TracePerimeter(const CImageSTM* pGrainImage, int column, int row, int label,
                                             bool bRecordRect)
{
    CMx<double>& map = m_pPerimeterMap->m_mxData;
    std::vector<std::pair<int, int>> work;
    RECT rect = {column, row, column, row};
    map[row][column] = label;
    work.emplace_back(column, row);
    while (!work.empty())
    {
        const auto [c0, r0] = work.back();
        work.pop_back();
        for (const auto& step : SPREAD_STEPS)
        {
            const int c = c0 + step[0];
            const int r = r0 + step[1];
            if (!IsInImage(pGrainImage, c, r) || map[r][c] != CImageSTM::LABEL_BACKGROUND ||
                LabelAt(pGrainImage, c, r) == CImageSTM::LABEL_BACKGROUND)
                continue;
            map[r][c] = IsBorderPixel(c, r, pGrainImage) ? label : MAP_INSIDE;
            work.emplace_back(c, r);
            rect.top = std::min<LONG>(rect.top, r);
            rect.right = std::max<LONG>(rect.right, c);
            rect.bottom = std::max<LONG>(rect.bottom, r);
        }
    }
    if (bRecordRect)
        m_arrGrainRects.push_back(rect);
}

bool CGraphicLayerPerimeters::FindPerimeters(CImageSTM* pGrainImage, bool bEnabled, int label)
{
    if (!pGrainImage)
        return false;
    if (label == -1)
        m_arrGrainRects.clear();
    try
    {
        if (!m_pPerimeterMap)
            m_pPerimeterMap = std::make_unique<CImageSTM>();
        const int rows = pGrainImage->GetRows();
        const int columns = pGrainImage->GetColumns();
        m_pPerimeterMap->SetSize(rows, columns);
        m_pPerimeterMap->SetXAmplitude(pGrainImage->GetXAmplitude());
        m_pPerimeterMap->SetYAmplitude(pGrainImage->GetYAmplitude());
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < columns; c++)
                m_pPerimeterMap->m_mxData[r][c] = CImageSTM::LABEL_BACKGROUND;
        if (!bEnabled)
            return false;
        for (int c = 0; c < columns; c++)
            for (int r = 0; r < rows; r++)
            {
                const int value = LabelAt(pGrainImage, c, r);
                if (label != -1)
                {
                    if (value == label && IsBorderPixel(c, r, pGrainImage))
                    {
                        TracePerimeter(pGrainImage, c, r, label, false);
                        return true;
                    }
                }
                else if (m_pPerimeterMap->m_mxData[r][c] == CImageSTM::LABEL_BACKGROUND &&
                         IsBorderPixel(c, r, pGrainImage))
                    TracePerimeter(pGrainImage, c, r, value, true);
            }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphicLayerPerimeters::FindPerimeters] Out of memory tracing the outlines");
        m_pPerimeterMap.reset();
        return false;
    }
    return !m_arrGrainRects.empty();
}

CMeasure CGraphicLayerPerimeters::GetPerimeterLength(const PerimeterStep_t* pSteps, CImageSTM* pGrainImage,
                                                     double* pLengths, int nLengths, CString* pUnit,
                                                     int label, bool bShowProgress) const
{
    if (!pGrainImage || !pSteps)
        return CMeasure(-1.0, UNIT_TEXT_ERROR);
    CWaitCursor wait;
    const int rows = pGrainImage->GetRows();
    const int columns = pGrainImage->GetColumns();
    const double dx = columns > 0 ? pGrainImage->GetXAmplitudeInUnit(UNIT_TEXT_ANGSTROM) / columns : 0.0;
    const double dy = rows > 0 ? pGrainImage->GetYAmplitudeInUnit(UNIT_TEXT_ANGSTROM) / rows : 0.0;
    const double dd = std::sqrt(dx * dx + dy * dy);
    std::unique_ptr<CProgressInterface> pProgress(bShowProgress ? MakeProgress("Finding Perimeters", columns)
                                                                : nullptr);
    double lfWidths = 0.0;
    double lfHeights = 0.0;
    double lfDiagonals = 0.0;
    int skipped = 0;
    for (int c = 0; c < columns; c++)
    {
        for (int r = 0; r < rows; r++)
        {
            if (!BelongsToGrain(pGrainImage, c, r, label))
                continue;
            const PerimeterStep_t& step = pSteps[GetNeighbourCode(c, r, pGrainImage, label) & 0xFF];
            const int index = CImageSTM::LABEL_FIRST_REGION - LabelAt(pGrainImage, c, r);
            if (pLengths && index >= 0 && index < nLengths)
                pLengths[index] += step.a * dx + step.b * dy + step.c * dd;
            else if (pLengths)
                ++skipped;
            lfWidths += step.a;
            lfHeights += step.b;
            lfDiagonals += step.c;
        }
        StepProgress(pProgress.get());
    }
    if (skipped > 0)
        LogMessage(
            "[CGraphicLayerPerimeters::GetPerimeterLength] %d pixels of grains beyond the %d lengths skipped",
            skipped, nLengths);
    if (pUnit)
        *pUnit = UNIT_TEXT_ANGSTROM;
    return CMeasure(lfWidths * dx + lfHeights * dy + lfDiagonals * dd, UNIT_TEXT_ANGSTROM).GetNormalized();
}
