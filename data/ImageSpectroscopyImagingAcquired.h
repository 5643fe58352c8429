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
// shape and the topography against the views while the acquisition writes.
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
    // both are positive, then sizes it. No lock.
    void SetSize(int iRows, int iColumns);
    // Nothing when the shape is the current one; otherwise, under the lock, the old data go and
    // zeroed data and topography of the new shape take their place.
    void Reshape(int iRows, int iColumns, int iPoints);
    // Every raw matrix and the topography go, and the points become 0. The caller holds the lock.
    void FreeRawData();

    // The data images with bData, else the display images. No lock, no bounds check.
    short GetRawValue(int iColumn, int iRow, int iPoint, bool bData) const;
    void SetRawValue(int iColumn, int iRow, int iPoint, short value, bool bData);
    // Under the lock; nothing without topography.
    void SetTopographyValue(int iColumn, int iRow, short value);
    CImageSTMAcquired* GetTopography() const { return m_pTopography.get(); }

    // Lays out the ramp values of the N kept points of a ramp extended by margins before and after
    // (fractions of the span), linear for wave modes 0 and 2, sine otherwise, and returns the total
    // number of points of the extended ramp. With bCountOnly only the total is computed.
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

    std::vector<CMx<short>> m_arrRawData;
    std::vector<CMx<short>> m_arrRawDisplay;
    std::unique_ptr<CImageSTMAcquired> m_pTopography;
    mutable CRITICAL_SECTION m_lock;
};
