#pragma once

#include "foundation/Mx.h"
#include "foundation/RealPoint.h"
#include "foundation/RealPointWithUnits.h"
#include "foundation/RealRect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The text forms of typed values in the parameters files and the convolution-matrix file, written
// and read in the C locale: a colour "rgb(%i, %i, %i)", a rectangle "(%g, %g, %g, %g)", a point
// with units "(%.6g %s, %.6g %s)", a point "(%.6g, %.6g)".

CString RgbColorToText(COLORREF color);
CString RealRectToText(const CRealRect& rect);
CString RealPointWithUnitsToText(const CRealPointWithUnits& point);
CString RealPointToText(const CRealPoint& point);

// Reads "(left, top, right, bottom)"; false, the rectangle untouched, unless all four numbers are
// there. The numbers pass through single precision, so about seven significant digits survive.
bool ParseRealRect(CString text, CRealRect* pRect);
// Reads "(x xunit, y yunit)"; the default point (0 "a.u.", 0 "a.u.") for a text of another shape.
CRealPointWithUnits ParseRealPointWithUnits(CString text);
// Reads "rgb(r, g, b)", spaces anywhere, components 0..255; black (0) for anything else.
COLORREF ParseRgbColor(CString text);
// Reads "(x, y)", spaces anywhere; (0, 0) unless "(" comes before "," and "," before ")".
CRealPoint ParseRealPoint(CString text);

// Fills the matrix (columns wide, rows high, row after row) with the numbers of the text when there
// are exactly rows x columns of them; false, the matrix untouched, otherwise.
bool MatrixFromText(CString text, int rows, int columns, CMx<double>* pMatrix);
// Every value, row after row, as "%.2f " (the last one followed by a space too).
CString MatrixToText(const CMx<double>* pMatrix);
