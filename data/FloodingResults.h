#pragma once

#include "platform/win/String.h"

// The measures of the features of one flooding, one entry per feature in label order (feature k
// carries the label 16382 - k). The arrays are owned: CImageSTM::AllocRegionResults makes them,
// CImageSTM::FreeRegionResults deletes them.
struct FloodingResults_t
{
    double* m_pArea = nullptr;
    double* m_pVolume = nullptr;
    // All 0 until the perimeters are measured.
    double* m_pPerimeter = nullptr;
    double* m_pAverageHeight = nullptr;
    double* m_pMaximumHeight = nullptr;
    int* m_pNumPoints = nullptr;
    CString m_strAreaUnit;
    CString m_strVolumeUnit;
    CString m_strPerimeterUnit;
    CString m_strAverageHeightUnit;
    CString m_strMaximumHeightUnit;
};
