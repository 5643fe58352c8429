#include "litho/instructions/LithoInstChar.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "litho/instructions/LithoFigureGeometry.h"
#include "litho/instructions/LithoFont.h"

namespace
{
double Single(double value)
{
    return static_cast<float>(value);
}

CRealPoint Single(const CRealPoint& point)
{
    return CRealPoint(Single(point.x), Single(point.y));
}
} // namespace

CLithoInstChar::CLithoInstChar()
{
    m_block.m_iBlockKind = LITHO_BLOCK_GLYPH;
}

CLithoInstChar::CLithoInstChar(const CLithoInstChar& other)
    : CLithoInstBlock(other), m_first(other.m_first), m_second(other.m_second),
      m_keptFirst(other.m_keptFirst), m_keptSecond(other.m_keptSecond)
{
}

CLithoInstChar::CLithoInstChar(const CLithoFont& font, int iCode) : CLithoInstChar()
{
    font.AppendGlyph(iCode, 0.0, this);
    if (IsEmpty())
    {
        const CRealPoint amplitude = font.GetAmplitude(iCode);
        SetGlyphBox(CRealPoint(0.0, amplitude.y), CRealPoint(amplitude.x, 0.0));
    }
}

CLithoInstruction* CLithoInstChar::CreateCopy() const
{
    return new (std::nothrow) CLithoInstChar(*this);
}

void CLithoInstChar::SetGlyphBox(const CRealPoint& first, const CRealPoint& second)
{
    m_keptFirst = m_first = Single(first);
    m_keptSecond = m_second = Single(second);
}

void CLithoInstChar::GetBoundingBox(CRealPoint* pTopLeft, CRealPoint* pBottomRight) const
{
    if (!IsEmpty())
        return CLithoInstBlock::GetBoundingBox(pTopLeft, pBottomRight);
    if (pTopLeft)
        *pTopLeft = m_first;
    if (pBottomRight)
        *pBottomRight = m_second;
}

int CLithoInstChar::GetDrawState() const
{
    return IsEmpty() ? m_first.GetQuadrant() : CLithoInstBlock::GetDrawState();
}

double CLithoInstChar::SelectInRect(const CRealPoint& first, const CRealPoint& second, CRealPoint* pPrevious,
                                    bool bExclusive)
{
    if (!IsEmpty())
        return CLithoInstBlock::SelectInRect(first, second, pPrevious, bExclusive);
    const bool bInside = LithoIsInside(m_first, first, second) && LithoIsInside(m_second, first, second);
    SetSelected(bInside);
    return bInside ? first.DistanceToSegment(m_first, m_second) : -1.0;
}

double CLithoInstChar::HitTest(const CRealPoint& point, CRealPoint* pPrevious, bool bExclusive)
{
    if (!IsEmpty())
        return CLithoInstBlock::HitTest(point, pPrevious, bExclusive);
    const double distance = point.DistanceToSegment(m_first, m_second);
    const bool bHit = distance <= LithoHitTolerance();
    SetSelected(bHit);
    return bHit ? distance : -1.0;
}

void CLithoInstChar::Scale(double lfFactorX, double lfFactorY)
{
    if (!IsEmpty())
        return CLithoInstBlock::Scale(lfFactorX, lfFactorY);
    const double fx = Single(lfFactorX);
    const double fy = Single(lfFactorY);
    m_first = CRealPoint(m_first.x * fx, m_first.y * fy);
    m_second = CRealPoint(m_second.x * fx, m_second.y * fy);
}

void CLithoInstChar::Rotate(double lfAngle)
{
    if (!IsEmpty())
        return CLithoInstBlock::Rotate(lfAngle);
    m_first = LithoRotatePoint(m_first, lfAngle);
    m_second = LithoRotatePoint(m_second, lfAngle);
}

CRealPoint CLithoInstChar::GetExtent() const
{
    if (!IsEmpty())
        return CLithoInstBlock::GetExtent();
    return CRealPoint(std::max(std::fabs(m_first.x), std::fabs(m_second.x)),
                      std::max(std::fabs(m_first.y), std::fabs(m_second.y)));
}

void CLithoInstChar::Move(double lfOffsetX, double lfOffsetY)
{
    if (!IsEmpty())
        return CLithoInstBlock::Move(lfOffsetX, lfOffsetY);
    m_first = Single(CRealPoint(m_first.x + lfOffsetX, m_first.y + lfOffsetY));
    m_second = Single(CRealPoint(m_second.x + lfOffsetX, m_second.y + lfOffsetY));
}

void CLithoInstChar::SaveArguments()
{
    if (!IsEmpty())
        return CLithoInstBlock::SaveArguments();
    m_keptFirst = m_first;
    m_keptSecond = m_second;
}

void CLithoInstChar::RestoreArguments()
{
    if (!IsEmpty())
        return CLithoInstBlock::RestoreArguments();
    m_first = m_keptFirst;
    m_second = m_keptSecond;
}
