#pragma once

#include <initializer_list>
#include <memory>

#include "data/ImageSTM.h"

// An image of rows x columns holding the values row by row (row 0 first), with lateral amplitudes
// of one unit a pixel and heights in nm, its limits up to date.
inline std::unique_ptr<CImageSTM> MakeTestImage(int rows, int columns, std::initializer_list<double> values,
                                                const char* pszLateralUnit = "nm")
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    auto it = values.begin();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = it != values.end() ? *it++ : 0.0;
    pImage->SetXAmplitude(CMeasure(columns, pszLateralUnit));
    pImage->SetYAmplitude(CMeasure(rows, pszLateralUnit));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->UpdateZAmplitude();
    return pImage;
}

// The same with every pixel computed from its row and column.
template <class Value_t>
std::unique_ptr<CImageSTM> MakeTestImageOf(int rows, int columns, Value_t value,
                                           const char* pszLateralUnit = "nm")
{
    auto pImage = MakeTestImage(rows, columns, {}, pszLateralUnit);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = value(r, c);
    pImage->UpdateZAmplitude();
    return pImage;
}
