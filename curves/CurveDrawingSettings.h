#pragma once

#include "curves/DrawingSettings.h"

class CGraph;

// The drawing settings of one curve: the extents come from the curve that owns them.
class CCurveDrawingSettings : public CDrawingSettings
{
public:
    explicit CCurveDrawingSettings(int iKind) : CDrawingSettings(iKind) {}
    CCurveDrawingSettings(const CCurveDrawingSettings& other) = default;
    CCurveDrawingSettings& operator=(const CCurveDrawingSettings&) = delete;
    ~CCurveDrawingSettings() override = default;

    // Everything, the owner included.
    void CopyFrom(const CCurveDrawingSettings& other);

    void SetOwner(CGraph* pOwner) { m_pOwner = pOwner; }
    CGraph* GetOwner() const { return m_pOwner; }

    // The owner curve's extents; without a curve as owner those of the base.
    double GetMinX(int xType, int yType) const override;
    double GetMinY(int xType, int yType) const override;
    double GetMaxX(int xType, int yType) const override;
    double GetMaxY(int xType, int yType) const override;

private:
    CGraph* m_pOwner = nullptr;
};
