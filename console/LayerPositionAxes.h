#pragma once

#include "console/LayerPosition.h"

class CPositionLineSettings;

// The XY picture's two axes through its centre, in one pen.
class CLayerPositionAxes : public CLayerPosition
{
public:
    CLayerPositionAxes(int iKind, const CButtonXYPosition* pOwner) : CLayerPosition(iKind, pOwner) {}

    // Not owned; without one the axes are not drawn.
    void SetStyle(const CPositionLineSettings* pStyle) { m_pStyle = pStyle; }
    BOOL Prepare() override;

private:
    const CPositionLineSettings* m_pStyle = nullptr;
};
