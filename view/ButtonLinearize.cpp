#include "view/ButtonLinearize.h"

#include <algorithm>
#include <cmath>

#include "foundation/Logger.h"

#include "data/ImageSTM.h"
#include "foundation/Rounding.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
constexpr COLORREF MARK_COLOR = RGB(0, 255, 0);
constexpr COLORREF VECTOR_COLOR = RGB(0, 0, 255);
constexpr COLORREF PAIR_COLOR = RGB(255, 0, 255);
constexpr COLORREF ADDITION_COLOR = RGB(0, 255, 255);
constexpr COLORREF ELIMINATION_COLOR = RGB(255, 0, 0);

double Length(const CRealPoint& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}
} // namespace

BEGIN_MESSAGE_MAP(CButtonLinearize, CButtonPreviewWithTools)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CImageSTM* CButtonLinearize::GetImage() const
{
    CGraph* pGraph = GetGraph();
    return pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
}

void CButtonLinearize::Reset(bool bClearPairs)
{
    m_iMarks = MARKS_NONE;
    m_bPairsShown = false;
    m_bVectorsShown = false;
    m_arrSites.clear();
    if (bClearPairs)
        m_pairs.ClearPairs();
    m_pairs.SetImage(GetImage());
}

void CButtonLinearize::ClickAt(CPoint pixel)
{
    m_pairs.SetImage(GetImage());
    if (m_bEliminating)
    {
        const CPoint found = m_pairs.FindNearestPoint(pixel.x, pixel.y, true);
        const CRealPoint ideal = m_pairs.FindIdealOfPoint(found);
        const bool bPaired = ideal.x != CAssingPairs::SENTINEL_REAL;
        if (found.x != CAssingPairs::SENTINEL && bPaired == (m_iEliminationKind == KIND_PAIRS))
            m_arrElimination.push_back(Pairs{found, ideal, CPoint(0, 0)});
        return;
    }
    if (m_bAdding && m_iAdditionKind == KIND_POINTS)
    {
        m_arrAddition.push_back(
            Pairs{pixel, CRealPoint(CAssingPairs::SENTINEL_REAL, CAssingPairs::SENTINEL_REAL), CPoint(0, 0)});
        return;
    }
    if (m_bAdding)
    {
        if (m_iManualStep == 2)
        {
            const CPoint site = m_pairs.FindNearestFreeSite(pixel.x, pixel.y);
            if (site.x == CAssingPairs::SENTINEL)
                return;
            m_arrAddition.push_back(Pairs{m_ptManual, CRealPoint(site.x, site.y), CPoint(0, 0)});
            m_iManualStep = 1;
            return;
        }
        const CPoint found = m_pairs.FindNearestPoint(pixel.x, pixel.y, true);
        if (found.x != CAssingPairs::SENTINEL &&
            m_pairs.FindIdealOfPoint(found).x == CAssingPairs::SENTINEL_REAL)
        {
            m_ptManual = found;
            m_iManualStep = 2;
        }
        return;
    }
    if (m_iMarks > 1)
    {
        m_iMarks = MARKS_FINISHED;
        return;
    }
    const CPoint found = m_pairs.FindNearestPoint(pixel.x, pixel.y, false);
    if (found.x == CAssingPairs::SENTINEL)
        return;
    const CRealPoint mark(found.x, found.y);
    for (int i = 0; i <= m_iMarks; ++i)
        if (m_arrMarks[i].x == mark.x && m_arrMarks[i].y == mark.y)
            return;
    m_arrMarks[++m_iMarks] = mark;
    if (m_iMarks < 2)
        return;
    ComputeIdealSites();
    if (!m_bVectorsShown)
    {
        m_bVectorsShown = true;
        if (CWnd* pOwner = GetParent())
            pOwner->SendMessage(WM_LINEARIZE_VECTORS_MARKED, 0, 0);
    }
}

void CButtonLinearize::ComputeIdealSites()
{
    m_arrSites.clear();
    CImageSTM* pImage = GetImage();
    const CRealPoint o = m_arrMarks[0];
    const CRealPoint u = m_arrMarks[1] - o;
    const CRealPoint w = m_arrMarks[2] - o;
    const double lengthU = Length(u);
    const double lengthW = Length(w);
    // Coincident marks give no lattice: the fields keep what they show.
    if (lengthU == 0.0 || lengthW == 0.0 || !pImage)
        return;
    double angle =
        std::acos(std::clamp((u.x * w.x + u.y * w.y) / (lengthU * lengthW), -1.0, 1.0)) / DEGREES_TO_RADIANS;
    if (u.x * w.y - u.y * w.x > 0.0)
        angle = -angle;
    if (m_pOwner)
    {
        m_pOwner->SetVectorsRatio(lengthW / lengthU);
        m_pOwner->SetVectorsAngle(angle);
    }
    for (int i = -CAssingPairs::SITE_RANGE; i < CAssingPairs::SITE_RANGE; ++i)
        for (int j = -CAssingPairs::SITE_RANGE; j < CAssingPairs::SITE_RANGE; ++j)
        {
            const CRealPoint site(o.x - i * u.x - j * w.x, o.y - i * u.y - j * w.y);
            const int x = static_cast<int>(site.x);
            const int y = static_cast<int>(site.y);
            if (x >= 0 && y >= 0 && x < pImage->GetColumns() && y < pImage->GetRows())
                m_arrSites.push_back(site);
        }
}

void CButtonLinearize::SetVectorsFromRatioAngle(double lfRatio, double lfDegrees)
{
    if (m_iMarks < 2)
        return;
    const CRealPoint o = m_arrMarks[0];
    const CRealPoint u = m_arrMarks[1] - o;
    const double theta = lfDegrees * DEGREES_TO_RADIANS;
    m_arrMarks[2] = CRealPoint(o.x + lfRatio * (u.x * std::cos(theta) + u.y * std::sin(theta)),
                               o.y + lfRatio * (-u.x * std::sin(theta) + u.y * std::cos(theta)));
    ComputeIdealSites();
    if (m_hWnd)
        Invalidate();
}

void CButtonLinearize::AssignPairs()
{
    if (m_iMarks < 2)
        return;
    m_pairs.SetImage(GetImage());
    m_pairs.SetVectorPoints(m_arrMarks[0], m_arrMarks[1], m_arrMarks[2]);
    m_pairs.AssignPairs();
    m_iMarks = MARKS_FINISHED;
    m_bPairsShown = true;
    if (m_hWnd)
        Invalidate();
}

void CButtonLinearize::EliminationMode(bool bStart, int iKind)
{
    m_pairs.SetImage(GetImage());
    if (bStart)
    {
        m_arrElimination.clear();
        m_iEliminationKind = iKind;
        m_bEliminating = true;
        return;
    }
    if (!m_arrElimination.empty())
    {
        for (const Pairs& entry : m_arrElimination)
            if (m_iEliminationKind == KIND_POINTS)
                m_pairs.MarkPointRemoved(entry.ptMeasured.x, entry.ptMeasured.y);
            else
                m_pairs.RemovePairOfPoint(entry.ptMeasured);
        if (m_iEliminationKind == KIND_PAIRS)
            m_pairs.FitPolynomials();
        else if (CImageSTM* pImage = GetImage())
            pImage->SetRedraw(TRUE);
    }
    m_arrElimination.clear();
    m_bEliminating = false;
    if (m_hWnd)
        Refresh(FALSE, TRUE);
}

void CButtonLinearize::AdditionMode(bool bStart, int iKind)
{
    m_pairs.SetImage(GetImage());
    if (bStart)
    {
        m_arrAddition.clear();
        m_iAdditionKind = iKind;
        m_iManualStep = 1;
        m_bAdding = true;
        if (iKind == KIND_PAIRS)
        {
            m_pairs.SetVectorPoints(m_arrMarks[0], m_arrMarks[1], m_arrMarks[2]);
            m_pairs.ComputeFreeSites();
        }
        return;
    }
    if (!m_arrAddition.empty())
    {
        for (const Pairs& entry : m_arrAddition)
            if (m_iAdditionKind == KIND_POINTS)
                m_pairs.MarkPointPresent(entry.ptMeasured.x, entry.ptMeasured.y);
            else
            {
                CPoint index(0, 0);
                m_pairs.FindSiteIndex(entry.ptIdeal, &index);
                m_pairs.AddPair(entry.ptMeasured, entry.ptIdeal, index);
            }
        if (CImageSTM* pImage = GetImage())
            pImage->SetRedraw(TRUE);
        m_pairs.FitPolynomials();
    }
    m_arrAddition.clear();
    m_bAdding = false;
    if (m_hWnd)
        Refresh(FALSE, TRUE);
}

void CButtonLinearize::ClearEliminationSelection()
{
    m_arrElimination.clear();
    m_bEliminating = false;
    if (m_hWnd)
        Invalidate();
}

void CButtonLinearize::ClearAdditionSelection()
{
    if (m_iAdditionKind == KIND_PAIRS)
        m_pairs.ClearFreeSites();
    m_arrAddition.clear();
    m_bAdding = false;
    if (m_hWnd)
        Invalidate();
}

bool CButtonLinearize::EstimateSpacing(const CPoint& origin, int iAxis, int iBand, CRealPoint* pOffset,
                                       int* pIndex)
{
    CImageSTM* pImage = GetImage();
    std::vector<CPoint> offsets;
    int nMarked = 0;
    for (int y = 0; pImage && y < pImage->GetRows(); ++y)
        for (int x = 0; x < pImage->GetColumns(); ++x)
        {
            if (pImage->m_mxData[y][x] != CAssingPairs::MARKED)
                continue;
            ++nMarked;
            const CPoint offset(x - origin.x, y - origin.y);
            if (std::abs(iAxis == 0 ? offset.y : offset.x) <= iBand)
                offsets.push_back(offset);
        }
    int k = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(nMarked))) * 0.25);
    std::stable_sort(offsets.begin(), offsets.end(),
                     [](const CPoint& a, const CPoint& b)
                     { return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y; });
    // The spacing grows by steps until a gap larger than one and a half of them.
    int stop = static_cast<int>(offsets.size());
    int c = 0;
    for (int i = 0; i < static_cast<int>(offsets.size()); ++i)
    {
        const int d =
            std::abs(iAxis == 0 ? offsets[static_cast<size_t>(i)].x : offsets[static_cast<size_t>(i)].y);
        if (c > 0 && d - c > 1.5 * c)
        {
            stop = i;
            break;
        }
        c = d - c;
    }
    if (k >= stop)
        k = stop - 1;
    if (k <= 0)
        return false;
    const CPoint offset = offsets[static_cast<size_t>(k)];
    if (offset.x == 0 && offset.y == 0)
        return false;
    *pOffset = CRealPoint(offset.x, offset.y);
    *pIndex = k;
    return true;
}

bool CButtonLinearize::AutoOrigin()
{
    CImageSTM* pImage = GetImage();
    if (!pImage || !m_pOwner)
        return false;
    m_pairs.SetImage(pImage);
    const bool bForward = m_pOwner->IsXForward();
    const bool bUp = m_pOwner->IsYUp();
    const CPoint corner(bForward ? 0 : pImage->GetColumns() - 1, bUp ? pImage->GetRows() - 1 : 0);
    std::vector<CPoint> chosen;
    for (int i = 0; i < 3; ++i)
    {
        const CPoint found = m_pairs.FindNearestPoint(corner.x, corner.y, true, &chosen);
        if (found.x == CAssingPairs::SENTINEL)
        {
            LogMessage("[CButtonLinearize::AutoOrigin] Fewer than 3 marked points: nothing changed");
            return false;
        }
        chosen.push_back(found);
    }
    const CPoint o = chosen[0];
    CPoint s = chosen[1];
    CPoint t = chosen[2];
    if (std::abs(s.x - o.x) < std::abs(s.y - o.y))
        std::swap(s, t);
    CRealPoint rowOffset;
    CRealPoint columnOffset;
    int kr = 0;
    int kc = 0;
    if (!EstimateSpacing(o, 0, static_cast<int>(0.5 * std::abs(t.y - o.y)), &rowOffset, &kr) ||
        !EstimateSpacing(o, 1, static_cast<int>(0.5 * std::abs(s.x - o.x)), &columnOffset, &kc))
    {
        LogMessage(
            "[CButtonLinearize::AutoOrigin] No spacing found along the origin's row or column: nothing "
            "changed");
        return false;
    }
    const double sx = bForward ? 1.0 : -1.0;
    const double sy = bUp ? -1.0 : 1.0;
    const CRealPoint origin(o.x, o.y);
    const double columnStep = Length(columnOffset) / kc;
    const double c = std::atan(-sx * columnOffset.x / (sy * columnOffset.y));
    const double rowStep = Length(rowOffset) / kr;
    const double j = std::atan(rowOffset.y / rowOffset.x);
    m_arrMarks[0] = origin;
    m_arrMarks[1] = CRealPoint(o.x + columnStep * sx * std::sin(-c), o.y + columnStep * sy * std::cos(-c));
    m_arrMarks[2] = CRealPoint(o.x + rowStep * sx * std::cos(j), o.y + rowStep * sy * std::sin(j));
    m_iMarks = 2;
    ComputeIdealSites();
    if (m_hWnd)
        Invalidate();
    return true;
}

void CButtonLinearize::CorrectVectors()
{
    CImageSTM* pImage = GetImage();
    if (!pImage || !m_pOwner)
        return;
    const int columns = pImage->GetColumns();
    const int rows = pImage->GetRows();
    const int columnBand = static_cast<int>(0.2 * columns);
    const int rowBand = static_cast<int>(0.2 * rows);
    double m[4] = {0.0, 0.0, 0.0, 0.0};
    int c1 = 0;
    int c2 = 0;
    for (int i = 0; i < m_pairs.GetPairCount(); ++i)
    {
        CPoint measured;
        CRealPoint ideal;
        CPoint index;
        m_pairs.GetPair(i, &measured, &ideal, &index);
        const bool bColumnStrip =
            m_pOwner->IsXForward() ? ideal.x < columnBand : ideal.x > columns - columnBand;
        const bool bRowStrip = m_pOwner->IsYUp() ? ideal.y > rows - rowBand : ideal.y < rowBand;
        if (bColumnStrip)
        {
            ++c1;
            if (index.x != 0)
                m[0] += (measured.x - ideal.x) / index.x;
            if (index.y != 0)
                m[1] += (measured.x - ideal.x) / index.y;
        }
        if (bRowStrip)
        {
            ++c2;
            if (index.x != 0)
                m[2] += (measured.y - ideal.y) / index.x;
            if (index.y != 0)
                m[3] += (measured.y - ideal.y) / index.y;
        }
    }
    // An empty strip leaves its vector end.
    for (int k = 0; k < 4; ++k)
        m[k] = (k < 2 ? c1 : c2) > 0 ? m[k] / (k < 2 ? c1 : c2) : 0.0;
    const CRealPoint o = m_arrMarks[0];
    CRealPoint a = m_arrMarks[1];
    CRealPoint b = m_arrMarks[2];
    if (std::fabs(o.x - a.x) > std::fabs(o.y - a.y))
    {
        b.x += m[1];
        a.x += m[2];
    }
    else
    {
        a.x += m[0];
        b.x += m[3];
    }
    Reset(false);
    m_arrMarks[0] = o;
    m_arrMarks[1] = a;
    m_arrMarks[2] = b;
    m_iMarks = 2;
    for (int i = 0; i < m_pairs.GetPairCount(); ++i)
    {
        CPoint measured;
        CRealPoint ideal;
        CPoint index;
        m_pairs.GetPair(i, &measured, &ideal, &index);
        const CRealPoint moved(o.x + index.x * (a.x - o.x) + index.y * (b.x - o.x),
                               o.y + index.x * (a.y - o.y) + index.y * (b.y - o.y));
        m_pairs.SetPairIdeal(i, &moved);
    }
    m_pairs.SetVectorPoints(o, a, b);
    m_iMarks = MARKS_FINISHED;
    m_bPairsShown = true;
    if (m_hWnd)
        Invalidate();
}

void CButtonLinearize::OnLButtonUp(UINT nFlags, CPoint point)
{
    POINT pixel = {CAssingPairs::SENTINEL, CAssingPairs::SENTINEL};
    ClientToMatrix(point.x, point.y, &pixel);
    if (pixel.x != CAssingPairs::SENTINEL && (m_iMarks < MARKS_FINISHED || m_bEliminating || m_bAdding))
    {
        ClickAt(CPoint(pixel.x, pixel.y));
        Invalidate();
        return;
    }
    CButtonPreviewWithTools::OnLButtonUp(nFlags, point);
}

void CButtonLinearize::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CButtonPreviewWithTools::DrawItem(lpDrawItemStruct);
    if (!GetImage() || !m_hWnd)
        return;
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    auto toClient = [this](const CRealPoint& p)
    {
        POINT client = {0, 0};
        MatrixToClient(&client, RoundToNearestInt(p.x), RoundToNearestInt(p.y));
        return client;
    };
    auto line = [&](const CRealPoint& from, const CRealPoint& to, COLORREF color)
    {
        CPen pen(PS_SOLID, 0, color);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(toClient(from));
        pDC->LineTo(toClient(to));
        pDC->SelectObject(pOld);
    };
    // A full circle a thirtieth of the picture's width across.
    CRect rcClient;
    GetClientRect(&rcClient);
    const int radius = std::max(1, rcClient.right / 60);
    auto marker = [&](const CRealPoint& at, COLORREF color)
    {
        CPen pen(PS_SOLID, 0, color);
        CBrush brush(color);
        CPen* pOldPen = pDC->SelectObject(&pen);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        const POINT centre = toClient(at);
        pDC->Ellipse(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    };
    auto measured = [](const Pairs& entry) { return CRealPoint(entry.ptMeasured.x, entry.ptMeasured.y); };
    // The marked features as small black crosses.
    {
        const CImageSTM* pImage = GetImage();
        CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
        CPen* pOld = pDC->SelectObject(&pen);
        for (int y = 0; y < pImage->GetRows(); ++y)
            for (int x = 0; x < pImage->GetColumns(); ++x)
                if (pImage->m_mxData[y][x] == CAssingPairs::MARKED)
                {
                    const POINT at = toClient(CRealPoint(x, y));
                    pDC->MoveTo(at.x - 1, at.y);
                    pDC->LineTo(at.x + 2, at.y);
                    pDC->MoveTo(at.x, at.y - 1);
                    pDC->LineTo(at.x, at.y + 2);
                }
        pDC->SelectObject(pOld);
    }
    // The lattice or the pairs first, the selections over them.
    if (m_bPairsShown)
        for (int i = 0; i < m_pairs.GetPairCount(); ++i)
        {
            CPoint point;
            CRealPoint ideal;
            m_pairs.GetPair(i, &point, &ideal);
            marker(ideal, VECTOR_COLOR);
            line(ideal, CRealPoint(point.x, point.y), PAIR_COLOR);
        }
    else if (m_iMarks >= 2)
    {
        line(m_arrMarks[0], m_arrMarks[1], VECTOR_COLOR);
        line(m_arrMarks[0], m_arrMarks[2], VECTOR_COLOR);
        for (const CRealPoint& site : m_arrSites)
            marker(site, VECTOR_COLOR);
    }
    if (m_bAdding && m_iAdditionKind == KIND_PAIRS)
        for (int i = 0; i < m_pairs.GetFreeSiteCount(); ++i)
        {
            CPoint site;
            m_pairs.GetFreeSite(i, &site);
            marker(CRealPoint(site.x, site.y), MARK_COLOR);
        }
    for (const Pairs& entry : m_arrAddition)
    {
        marker(measured(entry), ADDITION_COLOR);
        if (m_iAdditionKind == KIND_PAIRS)
        {
            marker(entry.ptIdeal, ADDITION_COLOR);
            line(measured(entry), entry.ptIdeal, ADDITION_COLOR);
        }
    }
    if (m_bAdding && m_iAdditionKind == KIND_PAIRS && m_iManualStep == 2)
        marker(CRealPoint(m_ptManual.x, m_ptManual.y), ADDITION_COLOR);
    for (const Pairs& entry : m_arrElimination)
    {
        marker(measured(entry), ELIMINATION_COLOR);
        if (m_iEliminationKind == KIND_PAIRS)
            marker(entry.ptIdeal, ELIMINATION_COLOR);
    }
    if (m_iMarks == 0 || m_iMarks == 1)
        for (int i = 0; i <= m_iMarks; ++i)
            marker(m_arrMarks[i], MARK_COLOR);
    ReleaseDC(pDC);
}
