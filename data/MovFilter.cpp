#include "data/MovFilter.h"

#include <algorithm>

#include "data/ImageMovie.h"
#include "foundation/Logger.h"

CMovFilter::CMovFilter(const CMovFilter& other, CImageMovie* pMovie)
    : m_iType(other.m_iType), m_pMovie(pMovie), m_lfScaleFactor(other.m_lfScaleFactor),
      m_arrOffsets(other.m_arrOffsets), m_arrPlaneX(other.m_arrPlaneX), m_arrPlaneY(other.m_arrPlaneY),
      m_fPlaneX(other.m_fPlaneX), m_fPlaneY(other.m_fPlaneY), m_lfMaximum(other.m_lfMaximum),
      m_lfMinimum(other.m_lfMinimum), m_iFirstColumn(other.m_iFirstColumn), m_iFirstRow(other.m_iFirstRow),
      m_iTargetColumns(other.m_iTargetColumns), m_iTargetRows(other.m_iTargetRows),
      m_arrDisplacements(other.m_arrDisplacements), m_iPadding(other.m_iPadding)
{
}

void CMovFilter::SetPlane(std::vector<double> offsets, float fPlaneX, float fPlaneY)
{
    m_arrOffsets = std::move(offsets);
    m_fPlaneX = fPlaneX;
    m_fPlaneY = fPlaneY;
}

void CMovFilter::SetGlobalPlane(const std::vector<float>& offsets, std::vector<float> planeX,
                                std::vector<float> planeY)
{
    m_arrOffsets.assign(offsets.begin(), offsets.end());
    m_arrPlaneX = std::move(planeX);
    m_arrPlaneY = std::move(planeY);
}

void CMovFilter::SetLimits(double lfMaximum, double lfMinimum)
{
    m_lfMaximum = lfMaximum;
    m_lfMinimum = lfMinimum;
}

void CMovFilter::SetTargetSize(int iRows, int iColumns)
{
    m_iTargetRows = iRows;
    m_iTargetColumns = iColumns;
}

void CMovFilter::SetZoomRectangle(int x1, int y1, int x2, int y2)
{
    m_iFirstColumn = std::min(x1, x2);
    m_iFirstRow = std::min(y1, y2);
    m_iTargetColumns = std::abs(x2 - x1) + 1;
    m_iTargetRows = std::abs(y2 - y1) + 1;
}

void CMovFilter::SetDriftCorrection(std::vector<CPoint> displacements, int iColumns, int iRows, int iPadding)
{
    m_arrDisplacements = std::move(displacements);
    m_iTargetColumns = iColumns;
    m_iTargetRows = iRows;
    m_iPadding = iPadding;
}

template <class T> bool CMovFilter::HasEntry(const std::vector<T>& list, int iFrame) const
{
    if (iFrame >= 0 && static_cast<size_t>(iFrame) < list.size())
        return true;
    LogMessage("[CMovFilter::Apply] Frame %d has no entry among the %d of a filter of kind %d", iFrame,
               static_cast<int>(list.size()), m_iType);
    return false;
}

BOOL CMovFilter::Apply(int iFrame, CMx<double>& frame) const
{
    const int w = frame.GetWidth();
    const int h = frame.GetHeight();
    if (w <= 0 || h <= 0)
        return TRUE;
    switch (m_iType)
    {
    case KIND_OFFSET:
        if (!HasEntry(m_arrOffsets, iFrame))
            return FALSE;
        SubtractPlane(frame, m_arrOffsets[iFrame], 0.0f, 0.0f);
        return TRUE;
    case KIND_PLANE:
        if (!HasEntry(m_arrOffsets, iFrame))
            return FALSE;
        SubtractPlane(frame, m_arrOffsets[iFrame], m_fPlaneX, m_fPlaneY);
        return TRUE;
    case KIND_PLANE_PER_FRAME:
        if (!HasEntry(m_arrOffsets, iFrame) || !HasEntry(m_arrPlaneX, iFrame) ||
            !HasEntry(m_arrPlaneY, iFrame))
            return FALSE;
        SubtractPlane(frame, m_arrOffsets[iFrame], m_arrPlaneX[iFrame], m_arrPlaneY[iFrame]);
        return TRUE;
    case KIND_DERIVATIVE:
        // A frame of fewer than three columns has no difference over two neighbours.
        if (w >= 3)
            Derive(frame);
        return TRUE;
    case KIND_EQUALIZE:
        for (int y = 0; y < h; ++y)
            for (double* p = frame[y]; p != frame[y] + w; ++p)
                *p = std::max(std::min(*p, m_lfMaximum), m_lfMinimum);
        return TRUE;
    case KIND_REVERSE:
        for (int y = 0; y < h; ++y)
            for (double* p = frame[y]; p != frame[y] + w; ++p)
                *p = -*p;
        return TRUE;
    case KIND_SMOOTH:
        Smooth(frame);
        return TRUE;
    case KIND_CUT:
        return Cut(frame);
    case KIND_REDIMENSION:
        return Redimension(frame);
    case KIND_SCALE:
        for (int y = 0; y < h; ++y)
            for (double* p = frame[y]; p != frame[y] + w; ++p)
                *p *= m_lfScaleFactor;
        return TRUE;
    case KIND_DRIFT:
        return Drift(iFrame, frame);
    default:
        return TRUE;
    }
}

void CMovFilter::SubtractPlane(CMx<double>& frame, double lfOffset, float fPlaneX, float fPlaneY) const
{
    const int w = frame.GetWidth();
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        double* pRow = frame[y];
        const double lfRowOffset = lfOffset + static_cast<double>(fPlaneY) * y;
        for (int x = 0; x < w; ++x)
            pRow[x] -= lfRowOffset + static_cast<double>(fPlaneX) * x;
    }
}

void CMovFilter::Derive(CMx<double>& frame)
{
    const int w = frame.GetWidth();
    std::vector<double> source(static_cast<size_t>(w));
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        double* pRow = frame[y];
        std::copy(pRow, pRow + w, source.begin());
        pRow[0] = source[2] - source[0];
        for (int x = 1; x < w - 1; ++x)
            pRow[x] = source[x + 1] - source[x - 1];
        pRow[w - 1] = source[w - 1] - source[w - 3];
    }
}

void CMovFilter::Smooth(CMx<double>& frame)
{
    const int w = frame.GetWidth();
    const int h = frame.GetHeight();
    // Three source rows at a time: the one above, the row itself and the one below, edges repeated.
    std::vector<double> above(frame[0], frame[0] + w);
    std::vector<double> here(frame[0], frame[0] + w);
    std::vector<double> below(w);
    for (int y = 0; y < h; ++y)
    {
        const double* pNext = frame[std::min(y + 1, h - 1)];
        std::copy(pNext, pNext + w, below.begin());
        double* pRow = frame[y];
        for (int x = 0; x < w; ++x)
        {
            const int xl = std::max(x - 1, 0);
            const int xr = std::min(x + 1, w - 1);
            pRow[x] = (above[xl] + above[x] + above[xr] + here[xl] + here[x] + here[xr] + below[xl] +
                       below[x] + below[xr]) /
                      9.0;
        }
        above.swap(here);
        here.swap(below);
    }
}

BOOL CMovFilter::Cut(CMx<double>& frame) const
{
    // The rectangle is clipped to the frame; a rectangle wholly outside leaves the frame as it is.
    const int x0 = std::max(m_iFirstColumn, 0);
    const int y0 = std::max(m_iFirstRow, 0);
    const long long llX1 =
        std::min<long long>(static_cast<long long>(m_iFirstColumn) + m_iTargetColumns, frame.GetWidth());
    const long long llY1 =
        std::min<long long>(static_cast<long long>(m_iFirstRow) + m_iTargetRows, frame.GetHeight());
    if (llX1 <= x0 || llY1 <= y0)
        return TRUE;
    CMx<double> kept = frame.GetSubMatrix(x0, y0, static_cast<int>(llX1 - x0), static_cast<int>(llY1 - y0));
    if (kept.GetWidth() == 0)
        return FALSE;
    frame = kept;
    return frame.GetWidth() > 0 ? TRUE : FALSE;
}

BOOL CMovFilter::Redimension(CMx<double>& frame) const
{
    if (m_iTargetColumns < 1 || m_iTargetRows < 1 || m_iTargetColumns > MAX_SIDE || m_iTargetRows > MAX_SIDE)
        return TRUE;
    CMx<double> target;
    if (!target.SetSize(m_iTargetColumns, m_iTargetRows) ||
        !frame.ResampleLinearInto(target, 1, frame.GetHeight(), 1, frame.GetWidth()))
        return FALSE;
    frame = target;
    return frame.GetWidth() == m_iTargetColumns ? TRUE : FALSE;
}

BOOL CMovFilter::Drift(int iFrame, CMx<double>& frame) const
{
    if (!HasEntry(m_arrDisplacements, iFrame))
        return FALSE;
    if (m_iTargetColumns < 1 || m_iTargetRows < 1 || m_iTargetColumns > MAX_SIDE || m_iTargetRows > MAX_SIDE)
        return TRUE;
    // The frame's own range, not its stored extremes: those are of the padded canvas once the
    // extremes are refreshed through this filter, and the fill would drift with every refresh.
    double lfMaximum = frame[0][0];
    double lfMinimum = frame[0][0];
    if (m_pMovie && m_pMovie->IsFitPaletteToMovie())
    {
        lfMaximum = m_pMovie->GetMaximum();
        lfMinimum = m_pMovie->GetMinimum();
    }
    else
        for (int y = 0; y < frame.GetHeight(); ++y)
            for (const double* p = frame[y]; p != frame[y] + frame.GetWidth(); ++p)
            {
                lfMaximum = std::max(lfMaximum, *p);
                lfMinimum = std::min(lfMinimum, *p);
            }
    double lfFill = (lfMaximum + lfMinimum) * 0.5;
    if (m_iPadding == PADDING_MINIMUM)
        lfFill = lfMinimum;
    else if (m_iPadding == PADDING_MAXIMUM)
        lfFill = lfMaximum;
    CMx<double> canvas;
    if (!canvas.SetSize(m_iTargetColumns, m_iTargetRows) || canvas.GetWidth() != m_iTargetColumns)
        return FALSE;
    canvas.Fill(lfFill);
    const long long dx = m_arrDisplacements[iFrame].x;
    const long long dy = m_arrDisplacements[iFrame].y;
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        const long long ty = y + dy;
        if (ty < 0 || ty >= m_iTargetRows)
            continue;
        for (int x = 0; x < frame.GetWidth(); ++x)
        {
            const long long tx = x + dx;
            if (tx >= 0 && tx < m_iTargetColumns)
                canvas[static_cast<int>(ty)][static_cast<int>(tx)] = frame[y][x];
        }
    }
    frame = canvas;
    return TRUE;
}
