#include "data/GraphicLayerLattice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/DrawingHelpers.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/Rounding.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;

short To16Bits(double value)
{
    return static_cast<short>(std::clamp(RoundToNearestInt(std::clamp(value, -1e9, 1e9)), -32768, 32767));
}

int Truncated(double value)
{
    return static_cast<int>(std::clamp(std::trunc(value), -1e9, 1e9));
}

// Rounded away from zero.
double AwayFromZero(double value)
{
    return value > 0 ? std::ceil(value) : std::floor(value);
}

// One item "key%lf; ", "key%d; " or "keyYes; ".
void AppendNumber(CString* pText, const char* pszKey, double value)
{
    CString item;
    item.Format("%s%lf; ", pszKey, value);
    *pText += item;
}

void AppendInteger(CString* pText, const char* pszKey, int value)
{
    CString item;
    item.Format("%s%d; ", pszKey, value);
    *pText += item;
}

void AppendSwitch(CString* pText, const char* pszKey, BOOL bOn)
{
    *pText += CString(pszKey) + (bOn ? "Yes; " : "No; ");
}

void ReadSwitch(const CString& description, const char* pszKey, BOOL* pbOn)
{
    const CString value = CGraphicLayer::GetItem(description, pszKey);
    if (value.Left(3) == "Yes")
        *pbOn = TRUE;
    else if (value.Left(2) == "No")
        *pbOn = FALSE;
}

// The value of the key, when the description holds it.
bool ReadNumber(const CString& description, const char* pszKey, double* pValue)
{
    const CString value = CGraphicLayer::GetItem(description, pszKey);
    if (value.IsEmpty())
        return false;
    *pValue = StringToDouble(value);
    return true;
}

void ReadInteger(const CString& description, const char* pszKey, int* pValue)
{
    double value = 0.0;
    if (ReadNumber(description, pszKey, &value))
        *pValue = SaturateToInt(std::trunc(value));
}

// The pen of one drawing step, selected while it lives; the old one comes back after.
class CSelectedPen
{
public:
    CSelectedPen(CDC* pDC, int style, int width, COLORREF color) : m_pDC(pDC), m_pen(style, width, color)
    {
        m_pOld = pDC->SelectObject(&m_pen);
    }
    ~CSelectedPen() { m_pDC->SelectObject(m_pOld); }
    CSelectedPen(const CSelectedPen&) = delete;
    CSelectedPen& operator=(const CSelectedPen&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOld;
};

class CSelectedBrush
{
public:
    CSelectedBrush(CDC* pDC, COLORREF color) : m_pDC(pDC), m_brush(color)
    {
        m_pOld = pDC->SelectObject(&m_brush);
    }
    ~CSelectedBrush() { m_pDC->SelectObject(m_pOld); }
    CSelectedBrush(const CSelectedBrush&) = delete;
    CSelectedBrush& operator=(const CSelectedBrush&) = delete;

private:
    CDC* m_pDC;
    CBrush m_brush;
    CBrush* m_pOld;
};

struct Atom_t
{
    double f;
    double g;
    bool bLarge;
};

// The atoms of one cell of the 5x5 and the 7x7 models, large ones first.
constexpr Atom_t ATOMS_5X5[] = {
    {0.2992, 0.19096, true}, {0.7008, 0.19096, true}, {0.5, 0.61808, true}, {0.5, 0.32746, false}};
constexpr Atom_t ATOMS_7X7[] = {{0.2137, 0.1364, true},   {0.5, 0.1364, true},      {0.7863, 0.1364, true},
                                {0.3504, 0.4191, true},   {0.641, 0.4191, true},    {0.5, 0.7115, true},
                                {0.35685, 0.2339, false}, {0.64315, 0.2339, false}, {0.5, 0.5263, false}};
} // namespace

CGraphicLayerLattice::CGraphicLayerLattice() : CGraphicLayerLattice(CString()) {}

CGraphicLayerLattice::CGraphicLayerLattice(CString name)
    : CGraphicLayer(name), m_arrPointX(MAX_POINTS), m_arrPointY(MAX_POINTS), m_arrNodeI(MAX_POINTS),
      m_arrNodeJ(MAX_POINTS)
{
}

CGraphicLayerLattice::CGraphicLayerLattice(const CGraphicLayerLattice* pSource)
    : CGraphicLayer(pSource), m_arrPointX(MAX_POINTS), m_arrPointY(MAX_POINTS), m_arrNodeI(MAX_POINTS),
      m_arrNodeJ(MAX_POINTS)
{
    if (!pSource)
        return;
    m_arrPointX = pSource->m_arrPointX;
    m_arrPointY = pSource->m_arrPointY;
    m_bBlackNet = pSource->m_bBlackNet;
    m_bFlagVector = pSource->m_bFlagVector;
    m_redLattice = pSource->m_redLattice;
    m_redLattice.m_iNodes = 0;
    m_lfRelativeX = pSource->m_lfRelativeX;
    m_lfRelativeY = pSource->m_lfRelativeY;
    m_lfRelativeRadius = pSource->m_lfRelativeRadius;
    m_lfRelativeMinimumDiagonal = pSource->m_lfRelativeMinimumDiagonal;
    m_lfRelativeMaximumDiagonal = pSource->m_lfRelativeMaximumDiagonal;
    for (auto member : {&CGraphicLayerLattice::m_lfX0,
                        &CGraphicLayerLattice::m_lfY0,
                        &CGraphicLayerLattice::m_lfX1,
                        &CGraphicLayerLattice::m_lfY1,
                        &CGraphicLayerLattice::m_lfX2,
                        &CGraphicLayerLattice::m_lfY2,
                        &CGraphicLayerLattice::m_lfX1Orig,
                        &CGraphicLayerLattice::m_lfY1Orig,
                        &CGraphicLayerLattice::m_lfX2Orig,
                        &CGraphicLayerLattice::m_lfY2Orig,
                        &CGraphicLayerLattice::m_lfLengthVector1,
                        &CGraphicLayerLattice::m_lfLengthVector2,
                        &CGraphicLayerLattice::m_lfTotalLengthVector1,
                        &CGraphicLayerLattice::m_lfTotalLengthVector2,
                        &CGraphicLayerLattice::m_lfRelativeX0,
                        &CGraphicLayerLattice::m_lfRelativeY0,
                        &CGraphicLayerLattice::m_lfRelativeX1,
                        &CGraphicLayerLattice::m_lfRelativeY1,
                        &CGraphicLayerLattice::m_lfRelativeX2,
                        &CGraphicLayerLattice::m_lfRelativeY2,
                        &CGraphicLayerLattice::m_lfRelativeX1Orig,
                        &CGraphicLayerLattice::m_lfRelativeY1Orig,
                        &CGraphicLayerLattice::m_lfRelativeX2Orig,
                        &CGraphicLayerLattice::m_lfRelativeY2Orig,
                        &CGraphicLayerLattice::m_lfV1Angle,
                        &CGraphicLayerLattice::m_lfV2Angle})
        this->*member = pSource->*member;
}

bool CGraphicLayerLattice::AddPoint(int x, int y)
{
    int& count = m_redLattice.m_iPoints;
    if (count < 0 || count >= MAX_POINTS)
        return false;
    m_arrPointX[count] = To16Bits(x);
    m_arrPointY[count] = To16Bits(y);
    ++count;
    return true;
}

bool CGraphicLayerLattice::AddNode(int i, int j)
{
    int& count = m_redLattice.m_iNodes;
    if (count < 0 || count >= MAX_POINTS)
        return false;
    m_arrNodeI[count] = i;
    m_arrNodeJ[count] = j;
    ++count;
    return true;
}

void CGraphicLayerLattice::RotatePoint(int x, int y, int* pX, int* pY, double angle, int cx, int cy)
{
    const double dx = x - cx;
    const double dy = y - cy;
    *pX = cx + Truncated(dx * std::cos(angle) + dy * std::sin(angle));
    *pY = cy + Truncated(dy * std::cos(angle) - dx * std::sin(angle));
}

void CGraphicLayerLattice::ScaleToSize(int width, int height)
{
    if (width == 0 || height == 0)
        return;
    const double w = width;
    const double h = height;
    m_redLattice.m_lfCenterX = w * m_lfRelativeX;
    m_redLattice.m_lfCenterY = h * m_lfRelativeY;
    m_redLattice.m_lfMinimumDiagonal = w * m_lfRelativeMinimumDiagonal;
    m_redLattice.m_lfMaximumDiagonal = h * m_lfRelativeMaximumDiagonal;
    m_redLattice.m_lfRadius = w * m_lfRelativeRadius;
    m_lfX0 = w * m_lfRelativeX0;
    m_lfX1 = w * m_lfRelativeX1;
    m_lfX2 = w * m_lfRelativeX2;
    m_lfX1Orig = w * m_lfRelativeX1Orig;
    m_lfX2Orig = w * m_lfRelativeX2Orig;
    m_lfY0 = h * m_lfRelativeY0;
    m_lfY1 = h * m_lfRelativeY1;
    m_lfY2 = h * m_lfRelativeY2;
    m_lfY1Orig = h * m_lfRelativeY1Orig;
    m_lfY2Orig = h * m_lfRelativeY2Orig;
}

void CGraphicLayerLattice::Draw(CDC* pDC, SIZE size, int, int, int)
{
    if (!m_bActive || !pDC)
        return;
    m_iDrawWidth = size.cx;
    m_iDrawHeight = size.cy;
    ScaleToSize(size.cx, size.cy);
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(0, 0, m_iDrawWidth, m_iDrawHeight);
    if (m_bFlagVector)
        DrawVectors(pDC);
    else
        DrawModel(pDC);
    pDC->RestoreDC(saved);
}

void CGraphicLayerLattice::DrawScaled(CDC*, int width, int height, CCommonSTMViewInterface*, int, int)
{
    m_iDrawWidth = width;
    m_iDrawHeight = height;
    if (m_bActive)
        ScaleToSize(width, height);
}

void CGraphicLayerLattice::DrawModel(CDC* pDC)
{
    m_redLattice.m_iPoints = 0;
    const double sin60 = std::sin(std::numbers::pi / 3);
    const double sin30 = std::sin(std::numbers::pi / 6);
    const double sin45 = std::sin(std::numbers::pi / 4);
    switch (m_redLattice.m_iType)
    {
    case TYPE_5X5_SIMPLE:
    case TYPE_5X5_TOTAL:
        DrawTriangularCells(pDC, m_redLattice.m_iType == TYPE_5X5_TOTAL, 5);
        break;
    case TYPE_7X7_SIMPLE:
    case TYPE_7X7_TOTAL:
        DrawTriangularCells(pDC, m_redLattice.m_iType == TYPE_7X7_TOTAL, 7);
        break;
    case TYPE_HEXAGON:
    case TYPE_SI111:
    case TYPE_HONEYCOMB:
        DrawPointLattice(pDC, sin60, sin30);
        break;
    case TYPE_SQUARE:
        DrawPointLattice(pDC, sin45, sin45);
        break;
    default:
        DrawPointLattice(pDC, 0.0, 0.0);
    }
}

void CGraphicLayerLattice::DrawCentreMarks(CDC* pDC, int x, int y)
{
    CSelectedPen pen(pDC, PS_SOLID, 1, ColorOf(0));
    DrawCircle(pDC, x, y, 3);
    DrawCircle(pDC, x, y, 4);
}

void CGraphicLayerLattice::DrawTriangularCells(CDC* pDC, bool bAtoms, int model)
{
    const CRedLattice& r = m_redLattice;
    const double B = r.m_lfMinimumDiagonal;
    const double V = r.m_lfMaximumDiagonal;
    const int N = std::max(r.m_iElements, 0);
    const double angle = r.m_lfAngle * DEGREES_TO_RADIANS;
    const int cx = Truncated(r.m_lfCenterX);
    const int cy = Truncated(r.m_lfCenterY);
    m_redLattice.m_iPoints = 0;
    if (model == 5)
        m_redLattice.m_iNodes = 0;
    const auto rotated = [&](double x, double y)
    {
        int rx = 0;
        int ry = 0;
        RotatePoint(Truncated(x), Truncated(y), &rx, &ry, angle, cx, cy);
        return POINT{rx, ry};
    };
    const auto circleAt = [&](double x, double y, int radius)
    {
        const POINT p = rotated(x, y);
        DrawCircle(pDC, p.x, p.y, radius);
    };
    double y = r.m_lfCenterY - N * V / 2;
    double x0 = r.m_lfCenterX - N * B - (N % 2 == 0 ? 0.0 : B / 2);
    const int rB = Truncated(B / 20);
    const int rM = Truncated(B / 30);
    const int rS = Truncated(B / 50);
    const int d1 = Truncated(V / (3 * model));
    const int d2 = Truncated(V / (6 * model));
    const int e = Truncated(B * (std::sqrt(3.0) / 3) * 0.866 / model);
    const Atom_t* pAtoms = model == 5 ? ATOMS_5X5 : ATOMS_7X7;
    const int atoms =
        model == 5 ? static_cast<int>(std::size(ATOMS_5X5)) : static_cast<int>(std::size(ATOMS_7X7));
    for (int row = -N; row < N; ++row)
    {
        const double xFirst = x0 - B * (N / 2);
        {
            CSelectedPen net(pDC, PS_SOLID, 1, ColorOf(2));
            double x = xFirst;
            for (int column = -N; column < N; ++column)
            {
                const struct
                {
                    bool bMove;
                    double x;
                    double y;
                } steps[] = {{true, x, y},
                             {false, x + B / 2, y + V / 2},
                             {false, x + B, y},
                             {false, x, y},
                             {true, x + B, y},
                             {false, x + 3 * B / 2, y + V / 2},
                             {false, x + B / 2, y + V / 2}};
                for (const auto& step : steps)
                {
                    const POINT p = rotated(step.x, step.y);
                    if (step.bMove)
                        pDC->MoveTo(p.x, p.y);
                    else
                        pDC->LineTo(p.x, p.y);
                    // A full list ends the whole drawing here.
                    if (!AddPoint(p.x, p.y))
                        return;
                }
                x += B;
            }
        }
        if (bAtoms)
        {
            double x = xFirst;
            for (int column = -N; column < N; ++column, x += B)
            {
                for (const bool bLarge : {true, false})
                {
                    CSelectedPen pen(pDC, PS_SOLID, 1, ColorOf(bLarge ? 0 : 3));
                    for (int a = 0; a < atoms; ++a)
                        if (pAtoms[a].bLarge == bLarge)
                            circleAt(x + pAtoms[a].f * B, y + pAtoms[a].g * V / 2, bLarge ? rB : rM);
                }
                CSelectedPen satellites(pDC, PS_SOLID, 1, ColorOf(4));
                for (const bool bLarge : {true, false})
                    for (int a = 0; a < atoms; ++a)
                    {
                        if (pAtoms[a].bLarge != bLarge)
                            continue;
                        const int ax = Truncated(x + pAtoms[a].f * B);
                        const int ay = Truncated(y + pAtoms[a].g * V / 2);
                        const int s = bLarge ? 1 : -1;
                        const int radius = bLarge ? rM : rS;
                        circleAt(ax, ay + s * d1, radius);
                        circleAt(ax - e, ay - s * d2, radius);
                        circleAt(ax + e, ay - s * d2, radius);
                    }
            }
        }
        y += V / 2;
        x0 += B / 2;
    }
    {
        CSelectedPen vertices(pDC, PS_SOLID, 1, ColorOf(3));
        for (int i = 0; i < m_redLattice.m_iPoints; ++i)
            DrawCircle(pDC, m_arrPointX[i], m_arrPointY[i], 3);
    }
    DrawCentreMarks(pDC, cx, cy);
}

void CGraphicLayerLattice::DrawPointLattice(CDC* pDC, double a, double b)
{
    const CRedLattice& r = m_redLattice;
    const double w = 2 * r.m_lfRadius;
    const int R = Truncated(r.m_lfRadius);
    const int n = std::max(r.m_iElements, 0) - 1;
    const double s = std::sqrt(3.0);
    const auto toDevice = [&](double t, double o)
    {
        return POINT{To16Bits(o * r.m_lfSine + t * r.m_lfCosine + r.m_lfCenterX),
                     To16Bits(o * r.m_lfCosine - t * r.m_lfSine + r.m_lfCenterY)};
    };
    // Every pair (J, K), as the lattice point (t, o) or the hollow centre beside it; false stops.
    const auto forEach = [&](bool bHollow, const auto& action)
    {
        for (int J = -n; J <= n; ++J)
            for (int K = -n; K <= n; ++K)
            {
                double t = (J - K) * b * w;
                double o = (J + K) * a * w;
                if (bHollow)
                {
                    t += w / 2;
                    o -= s * w / 6;
                }
                if (!action(t, o))
                    return false;
            }
        return true;
    };
    const auto listPoint = [&](double t, double o)
    {
        const POINT p = toDevice(t, o);
        return AddPoint(p.x, p.y);
    };
    const auto threeArms = [&](double t, double o, double L)
    {
        const POINT centre = toDevice(t, o);
        for (const POINT end :
             {toDevice(t, o - L),
              toDevice(t + L * std::sin(std::numbers::pi / 3), o + L * std::cos(std::numbers::pi / 3)),
              toDevice(t - L * std::sin(std::numbers::pi / 3), o + L * std::cos(std::numbers::pi / 3))})
        {
            pDC->MoveTo(centre.x, centre.y);
            pDC->LineTo(end.x, end.y);
        }
    };
    const int cx = RoundToNearestInt(r.m_lfCenterX);
    const int cy = RoundToNearestInt(r.m_lfCenterY);
    m_redLattice.m_iPoints = 0;
    if (r.m_iType == TYPE_SI111)
    {
        CSelectedPen dark(pDC, PS_SOLID, 1, ColorOf(1));
        const bool bComplete = forEach(false,
                                       [&](double t, double o)
                                       {
                                           if (!listPoint(t, o))
                                               return false;
                                           const POINT p = toDevice(t, o);
                                           DrawCircle(pDC, p.x, p.y, R / 4);
                                           CSelectedPen mark(pDC, PS_SOLID, 1, ColorOf(3));
                                           DrawCircle(pDC, p.x, p.y, 2);
                                           return true;
                                       });
        if (!bComplete)
            return;
        CSelectedBrush brush(pDC, ColorOf(1));
        const double L = (w - R / 2) * s / 3;
        forEach(true,
                [&](double t, double o)
                {
                    const POINT p = toDevice(t, o);
                    DrawFilledCircle(pDC, p.x, p.y, R / 8);
                    threeArms(t, o, L);
                    return true;
                });
        DrawCentreMarks(pDC, cx, cy);
        return;
    }
    if (r.m_iType == TYPE_HONEYCOMB)
    {
        {
            CSelectedPen bonds(pDC, PS_SOLID, 1, ColorOf(1));
            forEach(true,
                    [&](double t, double o)
                    {
                        threeArms(t, o, s * w / 3);
                        return true;
                    });
        }
        {
            CSelectedPen pen(pDC, PS_SOLID, 1, ColorOf(3));
            CSelectedBrush brush(pDC, ColorOf(3));
            if (!forEach(false,
                         [&](double t, double o)
                         {
                             if (!listPoint(t, o))
                                 return false;
                             const POINT p = toDevice(t, o);
                             DrawFilledCircle(pDC, p.x, p.y, R / 4);
                             return true;
                         }))
                return;
        }
        {
            CSelectedPen pen(pDC, PS_SOLID, 1, ColorOf(2));
            CSelectedBrush brush(pDC, ColorOf(2));
            forEach(true,
                    [&](double t, double o)
                    {
                        const POINT p = toDevice(t, o);
                        DrawFilledCircle(pDC, p.x, p.y, R / 4);
                        return true;
                    });
        }
        DrawCentreMarks(pDC, cx, cy);
        return;
    }
    // Hexagon, square and unknown types: the whole list first, or nothing at all.
    if (!forEach(false, listPoint) || !AddPoint(cx, cy))
        return;
    {
        CSelectedPen small(pDC, PS_SOLID, 1, ColorOf(3));
        for (int i = 0; i < m_redLattice.m_iPoints; ++i)
            DrawCircle(pDC, m_arrPointX[i], m_arrPointY[i], 2);
    }
    {
        CSelectedPen big(pDC, PS_SOLID, 1, ColorOf(0));
        for (int i = 0; i < m_redLattice.m_iPoints; ++i)
            DrawCircle(pDC, m_arrPointX[i], m_arrPointY[i], R);
    }
    CSelectedPen centre(pDC, PS_SOLID, 1, ColorOf(3));
    for (const int radius : {R, R - 1, R - 2})
        DrawCircle(pDC, cx, cy, radius);
}

void CGraphicLayerLattice::ComputeNodes(double x0, double y0, double x1, double y1, double x2, double y2)
{
    const double px = x1 - x0;
    const double py = y1 - y0;
    const double qx = x2 - x0;
    const double qy = y2 - y0;
    const double det = px * qy - qx * py;
    if (det == 0.0 || !std::isfinite(det))
        return;
    // The drawing's top corners in the basis of the two vectors.
    double a[2] = {};
    double b[2] = {};
    const double corners[2] = {0.0, static_cast<double>(m_iDrawWidth)};
    for (int k = 0; k < 2; ++k)
    {
        const double cx = corners[k] - x0;
        const double cy = -y0;
        a[k] = AwayFromZero((cx * qy - qx * cy) / det);
        b[k] = AwayFromZero((px * cy - cx * py) / det);
    }
    // Beyond a count of the list's size the loops would only drop what they find.
    const double A = std::min(std::max(std::fabs(a[0]), std::fabs(a[1])), static_cast<double>(MAX_POINTS));
    const double Bn = std::min(std::max(std::fabs(b[0]), std::fabs(b[1])), static_cast<double>(MAX_POINTS));
    m_redLattice.m_iPoints = 0;
    m_redLattice.m_iNodes = 0;
    const int iA = static_cast<int>(A);
    const int iB = static_cast<int>(Bn);
    bool bRoom = true;
    for (int i = -iA; i <= iA && bRoom; ++i)
        for (int j = -iB; j <= iB && bRoom; ++j)
        {
            bRoom = AddNode(i, j);
            if (bRoom)
                AddPoint(RoundToNearestInt(std::clamp(x0 + i * px + j * qx, -1e9, 1e9)),
                         RoundToNearestInt(std::clamp(y0 + i * py + j * qy, -1e9, 1e9)));
        }
    m_nodeBox[0] = CRealPoint(-a[0], -b[0]);
    m_nodeBox[1] = CRealPoint(-a[1], -b[1]);
    m_nodeBox[2] = CRealPoint(a[1], b[1]);
    m_nodeBox[3] = CRealPoint(a[0], b[0]);
}

int CGraphicLayerLattice::DrawNet(CDC* pDC, double x0, double y0, double x1, double y1, double x2, double y2,
                                  bool bSolid, bool bForceBlack, double m)
{
    if (!pDC || !(m > 0))
        return 0;
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(0, 0, m_iDrawWidth, m_iDrawHeight);
    const COLORREF color =
        bSolid ? (bForceBlack || m_bBlackNet ? RGB(0, 0, 0) : RGB(40, 252, 80)) : RGB(255, 255, 255);
    CSelectedPen pen(pDC, bSolid ? PS_SOLID : PS_DOT, 1, color);
    if (!bSolid)
        pDC->SetROP2(R2_NOT);
    ComputeNodes(x0, y0, x1, y1, x2, y2);
    const double ux = (x1 - x0) / m;
    const double uy = (y1 - y0) / m;
    const double vx = (x2 - x0) / m;
    const double vy = (y2 - y0) / m;
    double xs[4];
    double ys[4];
    for (int k = 0; k < 4; ++k)
    {
        xs[k] = m_nodeBox[k].x;
        ys[k] = m_nodeBox[k].y;
    }
    // Bounded so that a box of near-parallel vectors stays a drawing of a few lines.
    const auto bounded = [](double value)
    { return static_cast<int>(std::clamp(std::trunc(value), -1e6, 1e6)); };
    const int imin = bounded(m * *std::min_element(xs, xs + 4));
    const int imax = bounded(m * *std::max_element(xs, xs + 4));
    const int jmin = bounded(m * *std::min_element(ys, ys + 4));
    const int jmax = bounded(m * *std::max_element(ys, ys + 4));
    int lines = 0;
    const auto line = [&](double i1, double j1, double i2, double j2)
    {
        pDC->MoveTo(To16Bits(m_lfX0 + i1 * ux + j1 * vx), To16Bits(m_lfY0 + i1 * uy + j1 * vy));
        pDC->LineTo(To16Bits(m_lfX0 + i2 * ux + j2 * vx), To16Bits(m_lfY0 + i2 * uy + j2 * vy));
        return ++lines < MAX_NET_LINES;
    };
    bool bGoOn = true;
    for (int i = imin; i <= imax && bGoOn; ++i)
        bGoOn = line(i, jmin, i, jmax);
    for (int j = jmin; j <= jmax && bGoOn; ++j)
        bGoOn = line(imin, j, imax, j);
    pDC->RestoreDC(saved);
    return lines;
}

void CGraphicLayerLattice::DrawVectors(CDC* pDC)
{
    m_redLattice.m_iPoints = 0;
    m_redLattice.m_iNodes = 0;
    const int x0 = Truncated(m_lfX0), y0 = Truncated(m_lfY0);
    const int x1 = Truncated(m_lfX1), y1 = Truncated(m_lfY1);
    const int x2 = Truncated(m_lfX2), y2 = Truncated(m_lfY2);
    if ((x0 == x1 && y0 == y1) || (x2 == x0 && y2 == y0) || (x2 == x1 && y2 == y1) ||
        (y0 == y1 && y1 == y2) || (x0 == x1 && x1 == x2))
        return;
    const double w = m_iDrawWidth;
    const double h = m_iDrawHeight;
    const double p0x = w * m_lfRelativeX0, p0y = h * m_lfRelativeY0;
    const double p1x = w * m_lfRelativeX1, p1y = h * m_lfRelativeY1;
    const double p2x = w * m_lfRelativeX2, p2y = h * m_lfRelativeY2;
    DrawNet(pDC, p0x, p0y, p1x, p1y, p2x, p2y, true, false, 1.0);
    pDC->IntersectClipRect(0, 0, m_iDrawWidth, m_iDrawHeight);
    {
        CSelectedPen first(pDC, PS_SOLID, 3, RGB(252, 40, 40));
        pDC->MoveTo(To16Bits(p0x), To16Bits(p0y));
        pDC->LineTo(To16Bits(p1x), To16Bits(p1y));
    }
    {
        CSelectedPen second(pDC, PS_SOLID, 3, RGB(0, 70, 255));
        pDC->MoveTo(To16Bits(p0x), To16Bits(p0y));
        pDC->LineTo(To16Bits(p2x), To16Bits(p2y));
    }
    ComputeNodes(p0x, p0y, p1x, p1y, p2x, p2y);
    // The nodes span the picture's corners in the basis of the vectors, so many lie outside it;
    // those would only be clipped away. Each node is the ring of radius 2 a 2-pixel pen draws, laid
    // as its rows of pixels: hundreds of arcs stroked with a wide pen cost more than the image.
    struct RingRow_t
    {
        int dy;
        int dx;
        int width;
    };
    constexpr RingRow_t RING[] = {{-2, -1, 3}, {-1, -2, 5}, {0, -2, 2}, {0, 1, 2}, {1, -2, 5}, {2, -1, 3}};
    constexpr int R = 2;
    const COLORREF color = ColorOf(3);
    for (int i = 0; i < m_redLattice.m_iPoints; ++i)
        if (m_arrPointX[i] + R >= 0 && m_arrPointY[i] + R >= 0 && m_arrPointX[i] - R < m_iDrawWidth &&
            m_arrPointY[i] - R < m_iDrawHeight)
            for (const RingRow_t& row : RING)
                pDC->FillSolidRect(m_arrPointX[i] + row.dx, m_arrPointY[i] + row.dy, row.width, 1, color);
}

CString CGraphicLayerLattice::GetDescription() const
{
    auto* pThis = const_cast<CGraphicLayerLattice*>(this);
    CString text = CString(ITEM_NAME) + m_strName + "; ";
    AppendSwitch(&text, ITEM_ACTIVE, m_bActive);
    AppendSwitch(&text, "Black Net: ", m_bBlackNet);
    AppendSwitch(&text, "Flag Vector: ", m_bFlagVector);
    AppendSwitch(&text, "Red Lattice: On: ", m_redLattice.m_bOn);
    const CRedLattice& r = m_redLattice;
    AppendNumber(&text, "Cosine of angle: ", r.m_lfCosine);
    AppendNumber(&text, "Maximum diag: ", r.m_lfMaximumDiagonal);
    AppendNumber(&text, "Maximum diag relative: ", m_lfRelativeMaximumDiagonal);
    AppendNumber(&text, "Minimum diag: ", r.m_lfMinimumDiagonal);
    AppendNumber(&text, "Relative minimum diag: ", m_lfRelativeMinimumDiagonal);
    AppendInteger(&text, "Corner number: ", r.m_iPoints);
    AppendInteger(&text, "Number of elemets: ", r.m_iElements);
    AppendNumber(&text, "Angle: ", r.m_lfAngle);
    AppendNumber(&text, "Radio: ", r.m_lfRadius);
    AppendNumber(&text, "Relative Radio: ", m_lfRelativeRadius);
    AppendNumber(&text, "Sine of angle: ", r.m_lfSine);
    AppendInteger(&text, "Set: ", SaturateToInt(r.m_lfSet));
    AppendInteger(&text, "Type: ", r.m_iType);
    AppendNumber(&text, "X: ", r.m_lfCenterX);
    AppendNumber(&text, "Relative X: ", m_lfRelativeX);
    AppendNumber(&text, "Y: ", r.m_lfCenterY);
    AppendNumber(&text, "Relative Y: ", m_lfRelativeY);
    if (m_bFlagVector)
    {
        text += "Vector: ";
        for (const VectorItem_t& item : pThis->VectorItems())
            AppendNumber(&text, item.pszKey, *item.pValue);
    }
    CString item;
    item.Format("Corner: %d,%d; ", r.m_iPoints > 0 ? m_arrPointX[0] : 0,
                r.m_iPoints > 0 ? m_arrPointY[0] : 0);
    text += item;
    AppendInteger(&text, "Height: ", m_iDrawHeight);
    AppendInteger(&text, "Width: ", m_iDrawWidth);
    for (int k = 0; k < CRedLattice::COLORS; ++k)
    {
        item.Format("Color %d: %i; ", k, static_cast<int>(r.m_arrColors[k]));
        text += item;
    }
    return text;
}

std::vector<CGraphicLayerLattice::VectorItem_t> CGraphicLayerLattice::VectorItems()
{
    return {{"Length vector 1: ", &m_lfLengthVector1},
            {"Length vector 2: ", &m_lfLengthVector2},
            {"Total length vector 1: ", &m_lfTotalLengthVector1},
            {"Total length vector 2: ", &m_lfTotalLengthVector2},
            {"X0: ", &m_lfX0},
            {"Relative X0: ", &m_lfRelativeX0},
            {"X1: ", &m_lfX1},
            {"X1 Orig: ", &m_lfX1Orig},
            {"Relative X1 Orig: ", &m_lfRelativeX1Orig},
            {"Relative X1: ", &m_lfRelativeX1},
            {"X2: ", &m_lfX2},
            {"X2 Orig: ", &m_lfX2Orig},
            {"Relative X2 Orig: ", &m_lfRelativeX2Orig},
            {"Relative X2: ", &m_lfRelativeX2},
            {"Y0: ", &m_lfY0},
            {"Relative Y0: ", &m_lfRelativeY0},
            {"Y1: ", &m_lfY1},
            {"Y1 Orig: ", &m_lfY1Orig},
            {"Relative Y1 Orig: ", &m_lfRelativeY1Orig},
            {"Relative Y1: ", &m_lfRelativeY1},
            {"Y2: ", &m_lfY2},
            {"Y2 Orig: ", &m_lfY2Orig},
            {"Relative Y2 Orig: ", &m_lfRelativeY2Orig},
            {"Relative Y2: ", &m_lfRelativeY2},
            // These two keys have always been written without a colon.
            {"V1 angle", &m_lfV1Angle},
            {"V2 angle", &m_lfV2Angle}};
}

void CGraphicLayerLattice::WriteToHeader(CImageHeader* pHeader, int index)
{
    if (pHeader)
        pHeader->SetString(SECTION, GetLayerKey(index), GetDescription());
}

void CGraphicLayerLattice::ReadFromHeader(CImageHeader*, CString description)
{
    m_strName = GetItem(description, ITEM_NAME);
    ReadSwitch(description, ITEM_ACTIVE, &m_bActive);
    BOOL bBlack = m_bBlackNet;
    ReadSwitch(description, "Black Net: ", &bBlack);
    SetBlackNet(bBlack);
    ReadSwitch(description, "Flag Vector: ", &m_bFlagVector);
    ReadSwitch(description, "Red Lattice: On: ", &m_redLattice.m_bOn);
    CRedLattice& r = m_redLattice;
    ReadNumber(description, "Cosine of angle: ", &r.m_lfCosine);
    ReadNumber(description, "Maximum diag: ", &r.m_lfMaximumDiagonal);
    ReadNumber(description, "Maximum diag relative: ", &m_lfRelativeMaximumDiagonal);
    ReadNumber(description, "Minimum diag: ", &r.m_lfMinimumDiagonal);
    ReadNumber(description, "Relative minimum diag: ", &m_lfRelativeMinimumDiagonal);
    ReadInteger(description, "Corner number: ", &r.m_iPoints);
    r.m_iPoints = std::clamp(r.m_iPoints, 0, MAX_POINTS);
    ReadInteger(description, "Number of elemets: ", &r.m_iElements);
    ReadNumber(description, "Angle: ", &r.m_lfAngle);
    ReadNumber(description, "Radio: ", &r.m_lfRadius);
    ReadNumber(description, "Relative Radio: ", &m_lfRelativeRadius);
    ReadNumber(description, "Sine of angle: ", &r.m_lfSine);
    int set = SaturateToInt(r.m_lfSet);
    ReadInteger(description, "Set: ", &set);
    r.m_lfSet = set;
    ReadInteger(description, "Type: ", &r.m_iType);
    ReadNumber(description, "X: ", &r.m_lfCenterX);
    ReadNumber(description, "Relative X: ", &m_lfRelativeX);
    ReadNumber(description, "Y: ", &r.m_lfCenterY);
    ReadNumber(description, "Relative Y: ", &m_lfRelativeY);
    for (int k = 0; k < CRedLattice::COLORS; ++k)
    {
        CString key;
        key.Format("Color %d: ", k);
        double color = 0.0;
        if (ReadNumber(description, key, &color))
            r.m_arrColors[k] = static_cast<COLORREF>(RoundToNearestInt(color));
    }
    if (!m_bFlagVector)
        return;
    const auto defaultTo = [&](const char* pszKey, double* pValue, double fallback)
    {
        if (!ReadNumber(description, pszKey, pValue))
            *pValue = fallback;
    };
    const auto ratio = [](double value, int size) { return size != 0 ? value / size : 0.0; };
    for (const VectorItem_t& item : VectorItems())
    {
        const CString key(item.pszKey);
        if (key == "Total length vector 1: ")
            defaultTo(item.pszKey, item.pValue, m_lfLengthVector1);
        else if (key == "Total length vector 2: ")
            defaultTo(item.pszKey, item.pValue, m_lfLengthVector2);
        else if (key == "Relative X1 Orig: ")
            defaultTo(item.pszKey, item.pValue, ratio(m_lfX1Orig, m_iDrawWidth));
        else if (key == "Relative X2 Orig: ")
            defaultTo(item.pszKey, item.pValue, ratio(m_lfX2Orig, m_iDrawWidth));
        else if (key == "Relative Y1 Orig: ")
            defaultTo(item.pszKey, item.pValue, ratio(m_lfY1Orig, m_iDrawHeight));
        else if (key == "Relative Y2 Orig: ")
            defaultTo(item.pszKey, item.pValue, ratio(m_lfY2Orig, m_iDrawHeight));
        else if (key == "V1 angle" || key == "V2 angle")
            defaultTo(item.pszKey, item.pValue, 0.0);
        else
            ReadNumber(description, item.pszKey, item.pValue);
    }
}
