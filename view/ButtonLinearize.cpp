#include "view/ButtonLinearize.h"

#include <cmath>

#include "data/ImageSTM.h"
#include "foundation/Rounding.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
constexpr COLORREF MARK_COLOR = RGB(0, 255, 0);
constexpr COLORREF VECTOR_COLOR = RGB(0, 0, 255);
constexpr COLORREF PAIR_COLOR = RGB(255, 0, 255);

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

void CButtonLinearize::OnLButtonUp(UINT nFlags, CPoint point)
{
    POINT pixel = {CAssingPairs::SENTINEL, CAssingPairs::SENTINEL};
    ClientToMatrix(point.x, point.y, &pixel);
    if (pixel.x != CAssingPairs::SENTINEL && m_iMarks < MARKS_FINISHED)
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
    for (int i = 0; i <= m_iMarks && i < 3; ++i)
        line(m_arrMarks[i], CRealPoint(m_arrMarks[i].x + 1, m_arrMarks[i].y + 1), MARK_COLOR);
    if (m_bPairsShown)
        for (int i = 0; i < m_pairs.GetPairCount(); ++i)
        {
            CPoint measured;
            CRealPoint ideal;
            m_pairs.GetPair(i, &measured, &ideal);
            line(ideal, CRealPoint(measured.x, measured.y), PAIR_COLOR);
        }
    else if (m_iMarks >= 2)
    {
        line(m_arrMarks[0], m_arrMarks[1], VECTOR_COLOR);
        line(m_arrMarks[0], m_arrMarks[2], VECTOR_COLOR);
    }
    ReleaseDC(pDC);
}
