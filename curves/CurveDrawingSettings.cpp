#include "curves/CurveDrawingSettings.h"

#include "data/Curve.h"

namespace
{
const CCurve* OwnerCurve(CGraph* pOwner)
{
    return pOwner && pOwner->IsCurve() ? static_cast<const CCurve*>(pOwner) : nullptr;
}
} // namespace

void CCurveDrawingSettings::CopyFrom(const CCurveDrawingSettings& other)
{
    CDrawingSettings::CopyFrom(other);
    m_pOwner = other.m_pOwner;
}

double CCurveDrawingSettings::GetMinX(int xType, int yType) const
{
    const CCurve* pCurve = OwnerCurve(m_pOwner);
    return pCurve ? pCurve->GetMinX(xType, yType) : CDrawingSettings::GetMinX(xType, yType);
}

double CCurveDrawingSettings::GetMinY(int xType, int yType) const
{
    const CCurve* pCurve = OwnerCurve(m_pOwner);
    return pCurve ? pCurve->GetMinY(xType, yType) : CDrawingSettings::GetMinY(xType, yType);
}

double CCurveDrawingSettings::GetMaxX(int xType, int yType) const
{
    const CCurve* pCurve = OwnerCurve(m_pOwner);
    return pCurve ? pCurve->GetMaxX(xType, yType) : CDrawingSettings::GetMaxX(xType, yType);
}

double CCurveDrawingSettings::GetMaxY(int xType, int yType) const
{
    const CCurve* pCurve = OwnerCurve(m_pOwner);
    return pCurve ? pCurve->GetMaxY(xType, yType) : CDrawingSettings::GetMaxY(xType, yType);
}
