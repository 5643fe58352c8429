#pragma once

#include "platform/win/Types.h"

// The model of a surface lattice laid over an image: where it sits, how big and turned it is,
// which of the model types it is, and its five drawing colours. Lengths are pixels of the last
// drawing.
class CRedLattice
{
public:
    static constexpr int COLORS = 5;

    double m_lfCenterX = 0.0;
    double m_lfCenterY = 0.0;
    // Half the spacing of the point lattices.
    double m_lfRadius = 0.0;
    // Degrees; turns the triangular cells.
    double m_lfAngle = 0.0;
    // The turn of the point lattices.
    double m_lfSine = 0.0;
    double m_lfCosine = 0.0;
    int m_iElements = 0;
    int m_iType = 0;
    // Kept for the dialogs.
    double m_lfSet = 0.0;
    // Side and height of the triangular cells.
    double m_lfMinimumDiagonal = 0.0;
    double m_lfMaximumDiagonal = 0.0;
    int m_iPoints = 0;
    int m_iNodes = 0;
    BOOL m_bOn = FALSE;
    COLORREF m_arrColors[COLORS] = {RGB(40, 252, 80), RGB(0, 0, 0), RGB(252, 40, 40), RGB(0, 160, 252),
                                    RGB(255, 255, 255)};
};
