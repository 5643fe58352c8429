#pragma once

class CImageSTM;

// Sample rectangles of a plane fit: four parallel lists of first column, end column, first row and
// end row, counted from 0 with the ends excluded.
struct PlaneSamples_t
{
    const int* pFirstColumns = nullptr;
    const int* pEndColumns = nullptr;
    const int* pFirstRows = nullptr;
    const int* pEndRows = nullptr;
    int nRectangles = 0;
    // The sampling step in pixels, both directions (below 1 counts as 1).
    int iStep = 1;
};

// A copy of the source less the least-squares plane z = a + bc c + br r fitted to the samples, over
// the processed area (first column and row counted from 1, last ones included, clamped to the
// image); the copy's limits and Z amplitude are refreshed over the whole image, its plane offset
// value is a and its "Z Gain" at least 1e-7 (below it becomes 1). Samples on one row or one column
// (or a single sample) have no plane: their mean is taken away. The optional outputs get the
// plane's value at the centre of the area, bc and br. Null, with a log line, for no source or no
// memory; the caller owns the result.
CImageSTM* SubtractPlane(const CImageSTM* pSource, int firstColumn, int lastColumn, int firstRow, int lastRow,
                         const PlaneSamples_t& samples, double* pCentreValue, double* pColumnSlope,
                         double* pRowSlope);
