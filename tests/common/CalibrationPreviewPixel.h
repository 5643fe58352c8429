#pragma once

#include <cmath>

#include "data/CurveFZ.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "view/ButtonCalibrateCurve.h"

// The pixel of the calibration preview over point i of the line: the plot's left margin, then X
// along the plot's width, one pixel to the right, since a margin's index counts the whole steps
// left of the click.
inline CPoint CalibrationPreviewPixel(CButtonCalibrateCurve& preview, int iLine, int i)
{
    const CCurveFZ* pCurve = preview.GetCurve();
    CRect client;
    preview.GetClientRect(&client);
    const int width = client.Width() & ~3;
    const int height = client.Height() & ~3;
    const int left = pCurve->GetLeftMargin(width, height);
    const int plot = width - left - pCurve->GetRightMargin(width, height);
    const double minX = pCurve->GetMinX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR);
    const double range = pCurve->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR) - minX;
    const double x = (pCurve->GetX(iLine, i) - minX) / range;
    return CPoint(left + static_cast<int>(std::lround(plot * x)) + 1, height / 2);
}
