#pragma once

#include "console/LayerPosition.h"

// The XY picture's background: the images finished so far, each at its place in the scanner's
// range, as the acquisition document keeps them. Shown while the layer is active.
class CLayerPositionImage : public CLayerPosition
{
public:
    CLayerPositionImage(int iKind, const CButtonXYPosition* pOwner) : CLayerPosition(iKind, pOwner) {}

    // The active flag; paints nothing without an acquisition document or an active piezo set.
    BOOL Prepare() override;
    // Whether the last preparation painted any pixel of an image.
    bool HasPainted() const { return m_bPainted; }

private:
    bool m_bPainted = false;
};
