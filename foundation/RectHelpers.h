#pragma once

#include "platform/ui/GdiTypes.h"
#include "platform/win/Types.h"

class CDC;
class CWnd;
class CxImage;

// Integer geometry of the drawing layers and the mapping between a preview control and the pixels
// of the image it shows. Rounding is RoundToNearestInt of a quotient taken in single precision.

int Min4(int a, int b, int c, int d);
int Max4(int a, int b, int c, int d);
// *x into [xMinimum, width - 1] and *y into [yMinimum, height - 1]; the minimum wins when the
// range is empty.
void ClampPointToSize(int* x, int* y, int xMinimum, int yMinimum, int width, int height);
// Band index of count equal horizontal bands of the inclusive rectangle; the whole rectangle for an
// index outside [0, count).
void GetRectRowBand(RECT* pOut, int left, int top, int right, int bottom, int index, int count);
// The same for vertical bands.
void GetRectColumnBand(RECT* pOut, int left, int top, int right, int bottom, int index, int count);
void SquareAroundPoint(RECT* pOut, int x, int y, int halfSide);
// The image pixel under a point given relative to the control's top-left corner. Both axes are
// mirrored: the control's top-left corner shows the highest column and row. (0, 0) for an empty
// control or image.
void ControlPointToImagePixel(int left, int top, int right, int bottom, int px, int py, POINT* pOut, int rows,
                              int columns);
// The point of the control that shows the pixel; (0, 0) for an empty control or image.
void ImagePixelToControlPoint(int left, int top, int right, int bottom, POINT* pOut, int column, int row,
                              int rows, int columns);
// The whole bitmap drawn at the rectangle's top-left corner, right - left wide and as high as that
// width keeps its aspect, but at most bottom - top high (squeezed then, not cut). -1 for a null DC
// or bitmap, else 0.
int DrawBitmapFitWidth(CDC* pTarget, HBITMAP hBitmap, int left, int top, int right, int bottom);
// A new picture (the caller deletes it) of the window as it shows now, child windows included,
// stretched to a width rounded up to a multiple of 4 pixels; null for no window or when it cannot
// be taken.
CxImage* CaptureWindowImage(CWnd* pWindow);
// The parameters overlay's starting font: a cleared record, height -20, TrueType output, proof
// quality, a variable-pitch Swiss family and the face "Courier New". Nothing for null.
void InitDefaultLogFont(LOGFONT* pFont);
