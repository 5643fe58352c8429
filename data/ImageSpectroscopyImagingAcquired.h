#pragma once

#include <memory>
#include <vector>

#include "data/ImageSpectroscopyImaging.h"
#include "foundation/Mx.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CImageSTMAcquired;

// The spectroscopy map an acquisition fills while the scan runs: the raw 16-bit converter values
// as the electronics deliver them, one matrix per ramp point, with a 16-bit topography. Its file
// holds "short" values turned by 180 degrees, as the acquired images are. The lock guards the
// shape and the topography against the views while the acquisition writes; the raw values are
// read and written whole without it.
class CImageSpectroscopyImagingAcquired : public CImageSpectroscopyImaging
{
public:
    // The spectroscopy type and direction written into the header.
    CImageSpectroscopyImagingAcquired(const CString& type, const CString& direction);
    ~CImageSpectroscopyImagingAcquired() override;

    const char* GetRuntimeClassName() const override { return "CImageSpectroscopyImagingAcquired"; }
    bool IsSpectroscopyImagingAcquired() const override { return true; }

    // The topography's, read under the lock; 0 without topography.
    int GetNumberOfRows() const override;
    int GetNumberOfColumns() const override;
    // Writes "Number of rows" and "Number of columns"; makes the topography when there is none and
    // both are positive, then sizes it, under the lock.
    void SetSize(int iRows, int iColumns) override;
    // Nothing when the shape is the current one; otherwise, under the lock, the old data go and
    // zeroed data and topography of the new shape take their place.
    void Reshape(int iRows, int iColumns, int iPoints);
    // Every raw matrix and the topography go, and the points become 0. The caller holds the lock.
    void FreeRawData();

    // The data images with bData, else the display images. No lock, no bounds check; each value
    // is read and written whole, so the acquisition may store while a view reads.
    short GetRawValue(int iColumn, int iRow, int iPoint, bool bData) const;
    void SetRawValue(int iColumn, int iRow, int iPoint, short value, bool bData);
    // One line's ramps as the board sends them: the ramp of the line's point i starts at
    // psRamps + i * stride and goes to column i (columns - 1 - i when bReversed) of both the data
    // and the display images. No lock, stored as SetRawValue stores; a row outside the map or more
    // points than columns store nothing.
    void SetRawLine(int iRow, const short* psRamps, std::size_t stride, int iPoints, bool bReversed);
    // Under the lock; nothing without topography.
    void SetTopographyValue(int iColumn, int iRow, short value);
    CImageSTMAcquired* GetTopography() const { return m_pTopography.get(); }
    // Under the lock, each clamped into the 16-bit range; nothing without topography.
    void SetTopographyLimits(int iMaximum, int iMinimum);
    // The colour range of the ramp-image bitmaps. No lock.
    void SetDataDisplayLimits(short maximum, short minimum);
    short GetDataDisplayMaximum() const { return m_dataDisplayMaximum; }
    short GetDataDisplayMinimum() const { return m_dataDisplayMinimum; }
    // The topography's, truncated; 0 without topography.
    int GetTopographyMaximumAsInt() const;
    int GetTopographyMinimumAsInt() const;

    // The stored ramp value in the unit the acquisition's viewers show ramps in; the stored value
    // in that unit when the units do not convert, and the stored measure without an acquisition.
    CMeasure GetRampValue(int iIndex) const override;

    // The corrections of a repainted row.
    static constexpr int CORRECTION_NONE = 0;
    static constexpr int CORRECTION_MEAN = 1;
    static constexpr int CORRECTION_LINE = 2;
    // Under the lock, the row of every bitmap from the topography and the magnitudes of the raw
    // data, coloured over the topography's limits and the data display limits with the palette.
    // Only in the "Max-Min" display mode and for a row of the data set.
    void RepaintBitmapRow(int iRow, int iTopographyCorrection, int iDataCorrection);
    // The bitmap lines (from the bottom) iFirst .. iEnd - 1 that show the acquired row; none
    // (both 0) for a row outside the data set.
    void GetBitmapLinesOfRow(int iRow, int* piFirst, int* piEnd) const;
    // The mean of the samples at 0, step, 2 step ... subtracted from every value, truncated.
    static void SubtractMean(int* pLine, int iCount, int iStep);
    // The least-squares line through those samples subtracted from every value, truncated.
    static void SubtractLine(int* pLine, int iCount, int iStep);
    // A 5-pixel mark left of every cell of the layout at the row's height (one row: the top).
    void DrawRowMarkers(CDC* pDC, int iRow, COLORREF colour) const;
    // A vertical line through the topography cell at the column.
    void DrawColumnMarker(CDC* pDC, int iColumn, COLORREF colour) const;

    // Lays out the ramp values of the N kept points of a ramp extended by margins before and after
    // (fractions of the span), linear for wave modes 0 and 2, sine otherwise, and returns the total
    // number of points of the extended ramp. With bCountOnly only the total is computed. A ramp
    // whose start is its end has no points: 0, logged, no values.
    int LayOutRamp(int iWaveMode, double lfStart, double lfEnd, double lfMarginBefore, double lfMarginAfter,
                   int iPoints, const CString& unit, bool bCountOnly);

    CRITICAL_SECTION* GetLock() const { return &m_lock; }

protected:
    void WriteDataType() override;
    BOOL WriteTopographyData(CFile* pFile) override;
    BOOL WriteSpectroscopyData(CFile* pFile) override;

private:
    // Writes the matrix's values, last row and last column first.
    static BOOL WriteTurned(CFile* pFile, const CMx<short>& matrix);
    // The palette index of a value over the range, in integers: 256 steps over the range (256
    // per count for an empty range), held within 0 .. 255.
    static int PaletteIndex(int iValue, int iMinimum, int iMaximum);

    std::vector<CMx<short>> m_arrRawData;
    std::vector<CMx<short>> m_arrRawDisplay;
    std::unique_ptr<CImageSTMAcquired> m_pTopography;
    short m_dataDisplayMaximum = 0;
    short m_dataDisplayMinimum = 0;
    mutable CRITICAL_SECTION m_lock;
};
