#pragma once

#include <functional>
#include <memory>

#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/STMPalette.h"
#include "foundation/Measure.h"

// A data set of rows x columns pixels and n ramp points: value(column, row, point) in the data
// images, ramp value k = ramp(k) in the ramp unit, a topography of column + 10 * row, and the
// display images computed.
inline std::unique_ptr<CImageSpectroscopyImaging>
MakeDataSet(int iRows, int iColumns, int n, const std::function<double(int, int, int)>& value,
            const std::function<double(int)>& ramp, const char* pszRampUnit = "V",
            const char* pszValueUnit = "nA")
{
    auto pDataSet = std::make_unique<CImageSpectroscopyImaging>();
    // Colour index i is grey i, whatever palette file the program has.
    CSTMPalette grey;
    grey.CreateGrayPalette();
    pDataSet->SetPalette(&grey);
    pDataSet->Reshape(iRows, iColumns, n);
    for (int k = 0; k < n; ++k)
    {
        pDataSet->SetRampValue(k, CMeasure(ramp(k), pszRampUnit));
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
                pDataSet->SetDataValue(c, r, k, value(c, r, k), true);
    }
    CImageSTM* pTopography = pDataSet->GetTopography();
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
            pTopography->m_mxData[r][c] = c + 10.0 * r;
    pTopography->SetZAmplitude(CMeasure(1, "nm"));
    pTopography->UpdateZAmplitude();
    pDataSet->SetXAmplitude(CMeasure(10.0 * iColumns, "nm"));
    pDataSet->SetYAmplitude(CMeasure(10.0 * iRows, "nm"));
    pDataSet->SetSpectroscopyAmplitude(CMeasure(1, pszValueUnit));
    pDataSet->AllocateBitmaps();
    pDataSet->CalculateDisplayImages();
    return pDataSet;
}
