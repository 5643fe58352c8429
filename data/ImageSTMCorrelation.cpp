#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "foundation/MultiplyByConjugate.h"
#include "foundation/Rounding.h"
#include "foundation/UnitTexts.h"
#include "platform/win/LogSink.h"

namespace
{
struct CorrelationSettings_t
{
    bool bDuplicateSize = false;
    bool bImagePadding = true;
    bool bNormalize = false;
};

CorrelationSettings_t ReadCorrelationSettings()
{
    CorrelationSettings_t settings;
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return settings;
    settings.bDuplicateSize =
        pIni->GetBool(CImageSTM::SECTION_CORRELATION_SETTINGS, CImageSTM::KEY_DUPLICATE_SIZE_WITH_ZEROS);
    settings.bImagePadding =
        pIni->GetString(CImageSTM::SECTION_CORRELATION_SETTINGS, CImageSTM::KEY_NON_SQUARE_PADDING_MODE) ==
        CImageSTM::PADDING_MODE_IMAGE;
    settings.bNormalize = pIni->GetBool(CImageSTM::SECTION_CORRELATION_SETTINGS, CImageSTM::KEY_NORMALIZE);
    return settings;
}

// The image in the top-left corner of an n x n square: inside its S x S square repeated
// periodically (image padding) or followed by zeros, zeros beyond.
bool Pad(const CImageSTM& image, int side, int n, bool bImagePadding, CMx<double>& padded)
{
    if (!padded.SetSize(n, n))
        return false;
    const int rows = image.GetRows();
    const int columns = image.GetColumns();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
        {
            double lfValue = 0.0;
            if (r < side && c < side)
            {
                if (bImagePadding)
                    lfValue = image.m_mxData[r % rows][c % columns];
                else if (r < rows && c < columns)
                    lfValue = image.m_mxData[r][c];
            }
            padded[r][c] = lfValue;
        }
    return true;
}

double Modulus(double a, double b)
{
    return std::sqrt(a * a + b * b);
}
} // namespace

CImageSTM* CImageSTM::CrossCorrelation(const CImageSTM* pA, const CImageSTM* pB)
{
    if (!pA || !pB)
        return nullptr;
    const int rows = pA->GetRows();
    const int columns = pA->GetColumns();
    if (pB->GetRows() != rows || pB->GetColumns() != columns)
    {
        LogMessage("[CImageSTM::CrossCorrelation] Images of %d x %d and %d x %d cannot be correlated",
                   columns, rows, pB->GetColumns(), pB->GetRows());
        return nullptr;
    }
    if (rows == 0 || columns == 0 || rows > MAX_CORRELATION_SIDE || columns > MAX_CORRELATION_SIDE)
    {
        LogMessage("[CImageSTM::CrossCorrelation] An image of %d x %d is refused: sides run from 1 to %d",
                   columns, rows, MAX_CORRELATION_SIDE);
        return nullptr;
    }
    const CorrelationSettings_t settings = ReadCorrelationSettings();
    const int side = std::max(rows, columns);
    const int n = (1 << Log2Ceil(side)) * (settings.bDuplicateSize ? 2 : 1);

    CMx<double> padded;
    CMx<double> aReal;
    CMx<double> aImaginary;
    CMx<double> bReal;
    CMx<double> bImaginary;
    if (!Pad(*pA, side, n, settings.bImagePadding, padded) || !FFT2DSquare(padded, aReal, aImaginary) ||
        !Pad(*pB, side, n, settings.bImagePadding, padded) || !FFT2DSquare(padded, bReal, bImaginary))
    {
        LogMessage("[CImageSTM::CrossCorrelation] No memory for transforms of %d x %d", n, n);
        return nullptr;
    }
    padded.Free();
    MultiplyByConjugate(aReal, aImaginary, bReal, bImaginary);
    bReal.Free();
    bImaginary.Free();
    if (!InverseFFT2DSquare(aReal, aImaginary))
        return nullptr;
    std::unique_ptr<CImageSTM> pResult(new (std::nothrow) CImageSTM(pA));
    if (!pResult || pResult->GetRows() != rows || pResult->GetColumns() != columns)
    {
        LogMessage("[CImageSTM::CrossCorrelation] Out of memory");
        return nullptr;
    }
    // The circular shift by n/2 + 1 puts zero lag at n/2 - 1; the window around it is kept.
    const int shift = n / 2 + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const int shiftedRow = n / 2 - rows / 2 + r;
            const int shiftedColumn = n / 2 - columns / 2 + c;
            pResult->m_mxData[r][c] = aReal[(shiftedRow + shift) % n][(shiftedColumn + shift) % n];
        }
    const bool bZerosAdded = settings.bDuplicateSize || (rows != columns && !settings.bImagePadding);
    if (settings.bNormalize && bZerosAdded)
        pResult->NormalizeByOverlap();
    pResult->UpdateLimits();
    pResult->SetZAmplitude(CMeasure(1.0, UNIT_TEXT_ARBITRARY));
    pResult->SetCorrelationImage(true);
    return pResult.release();
}

CImageSTM* CImageSTM::RunAutoCorrelation()
{
    const CorrelationSettings_t settings = ReadCorrelationSettings();
    return AutoCorrelation(settings.bDuplicateSize, !settings.bImagePadding, settings.bNormalize);
}

CImageSTM* CImageSTM::GetFFTImage(int iKind)
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows == 0 || columns == 0)
        return nullptr;
    const int h = 1 << Log2Ceil(std::max(rows, columns));
    CMx<double> outReal;
    CMx<double> outImaginary;
    CMx<double> workReal;
    CMx<double> workImaginary;
    CImageSTM source(this);
    auto pModulus = std::make_unique<CImageSTM>(this);
    pModulus->SetSize(h, h);
    if (pModulus->GetRows() != h ||
        !source.PrepareFFT(outReal, outImaginary, workReal, workImaginary, iKind, h, h, false))
    {
        LogMessage("[CImageSTM::GetFFTImage] No transform of %d x %d could be made", h, h);
        return nullptr;
    }
    pModulus->ComputeFFTImage(outReal, outImaginary, pModulus->m_mxData, FFT_DISPLAY_LINEAR, iKind,
                              K_INVERSE_WAVELENGTH, &source, Modulus);
    pModulus->SetFFTZUnit(FFT_DISPLAY_LINEAR, iKind, FFT_VALUE_MODULUS, &source);
    pModulus->UpdateZAmplitude();
    pModulus->SetupFFTImageHeader(&source, iKind, K_INVERSE_WAVELENGTH);
    return pModulus.release();
}

CImageSTM* CImageSTM::GetFFTModulusImage(int iKind, int* pRows, int* pColumns)
{
    const std::unique_ptr<CImageSTM> pModulus(GetFFTImage(iKind));
    if (!pModulus)
        return nullptr;
    if (pRows)
        *pRows = pModulus->GetRows();
    if (pColumns)
        *pColumns = pModulus->GetColumns();
    return pModulus->Redimension(GetRows(), GetColumns(), false);
}
