#include <cfloat>
#include <limits>
#include <new>

#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "platform/win/LogSink.h"

namespace
{
// Rotation kinds of the rotate process.
constexpr int ROTATE_PLUS_90 = 0;
constexpr int ROTATE_180 = 1;
constexpr int ROTATE_MINUS_90 = 2;
constexpr int ROTATE_BY_ANGLE = 3;
// The simple flatten's second argument.
constexpr int FLATTEN_SIMPLE_SECOND_ARGUMENT = 0;
// The derivate process's argument.
constexpr int DERIVATE_PROCESS_ARGUMENT = -1;

ImageProcessArguments_t Rotation(int iKind, double lfAngle, bool bRotateProcess)
{
    ImageProcessArguments_t arguments;
    arguments.iFirst = iKind;
    arguments.lfAngle = lfAngle;
    arguments.bRotateProcess = bRotateProcess;
    return arguments;
}

ImageProcessArguments_t WithValues(int iFirst, int iSecond = 0)
{
    ImageProcessArguments_t arguments;
    arguments.iFirst = iFirst;
    arguments.iSecond = iSecond;
    return arguments;
}

// The process's output, with the name recorded when one is given.
CGraph* RunGraph(CImageSTM* pImage, _eImageProcess process, const ImageProcessArguments_t& arguments,
                 bool bShowProgress, const char* pszName)
{
    CGraph* pOutput = RunImageProcess(process, pImage, arguments, bShowProgress);
    if (pOutput && pszName)
        pOutput->AddProcess(pszName);
    return pOutput;
}

// The same for processes that make an image; an output of another kind is dropped.
CImageSTM* RunImage(CImageSTM* pImage, _eImageProcess process, const ImageProcessArguments_t& arguments,
                    bool bShowProgress, const char* pszName)
{
    CGraph* pOutput = RunImageProcess(process, pImage, arguments, bShowProgress);
    CImageSTM* pResult = dynamic_cast<CImageSTM*>(pOutput);
    if (pOutput && !pResult)
    {
        LogMessage("[CImageSTM] The process \"%s\" made no image: its output is dropped",
                   GetImageProcessName(process));
        delete pOutput;
    }
    if (pResult && pszName)
        pResult->AddProcess(pszName);
    return pResult;
}

// The images of a combination: at most the limit, all present and each at least as large as the
// first.
bool CanCombine(int count, const CImageSTM* const* ppImages, const float* pFactors, const char* pszCaller)
{
    if (count < 1 || count > CImageSTM::MAX_COMBINED_IMAGES || !ppImages || !pFactors || !ppImages[0])
    {
        LogMessage("[%s] %d images cannot be combined: 1 to %d are", pszCaller, count,
                   CImageSTM::MAX_COMBINED_IMAGES);
        return false;
    }
    for (int k = 1; k < count; ++k)
        if (!ppImages[k] || ppImages[k]->GetRows() < ppImages[0]->GetRows() ||
            ppImages[k]->GetColumns() < ppImages[0]->GetColumns())
        {
            LogMessage("[%s] Image %d is missing or smaller than the first", pszCaller, k);
            return false;
        }
    return true;
}

// A copy of the first image whose cells the function computes from the images' cells.
template <class Cell_t>
CImageSTM* Combine(int count, const CImageSTM* const* ppImages, const float* pFactors, const char* pszCaller,
                   Cell_t cell)
{
    if (!CanCombine(count, ppImages, pFactors, pszCaller))
        return nullptr;
    CImageSTM* pResult = new (std::nothrow) CImageSTM(ppImages[0]);
    if (!pResult || pResult->GetRows() != ppImages[0]->GetRows() ||
        pResult->GetColumns() != ppImages[0]->GetColumns())
    {
        LogMessage("[%s] Out of memory", pszCaller);
        delete pResult;
        return nullptr;
    }
    for (int i = 0; i < pResult->GetRows(); ++i)
        for (int j = 0; j < pResult->GetColumns(); ++j)
            pResult->m_mxData[i][j] = cell(i, j);
    return pResult;
}
} // namespace

CImageSTM* CImageSTM::Rotate90(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_ROTATE, Rotation(ROTATE_PLUS_90, 0.0, true), bShowProgress,
                    "rotate90");
}

CImageSTM* CImageSTM::Rotate180(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_ROTATE, Rotation(ROTATE_180, 0.0, true), bShowProgress, "rotate180");
}

CImageSTM* CImageSTM::RotateMinus90(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_ROTATE, Rotation(ROTATE_MINUS_90, 0.0, true), bShowProgress,
                    "rotate-90");
}

CImageSTM* CImageSTM::RotateQuarter(bool bDirection, bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_ROTATE,
                    Rotation(bDirection ? ROTATE_PLUS_90 : ROTATE_MINUS_90, 0.0, true), bShowProgress,
                    nullptr);
}

CImageSTM* CImageSTM::RotateByAngle(double lfAngle, bool bShowProgress, bool bRotateProcess)
{
    return RunImage(this, IMAGE_PROCESS_ROTATE, Rotation(ROTATE_BY_ANGLE, lfAngle, bRotateProcess),
                    bShowProgress, "rotate");
}

CImageSTM* CImageSTM::MirrorHorizontal(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_MIRROR, WithValues(1), bShowProgress, "Horizontal mirror");
}

CImageSTM* CImageSTM::MirrorVertical(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_MIRROR, WithValues(0), bShowProgress, "Vertical mirror");
}

CImageSTM* CImageSTM::DerivateProcess(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_DERIVATE, WithValues(DERIVATE_PROCESS_ARGUMENT), bShowProgress,
                    "derivate");
}

CImageSTM* CImageSTM::Reverse(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_REVERSE, {}, bShowProgress, "reverse");
}

CImageSTM* CImageSTM::RunFlattenSimple(int iArgument)
{
    return RunImage(this, IMAGE_PROCESS_FLATTEN_SIMPLE, WithValues(iArgument, FLATTEN_SIMPLE_SECOND_ARGUMENT),
                    false, "flatten");
}

CImageSTM* CImageSTM::Equalize(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_EQUALIZE, {}, bShowProgress, "equalize");
}

CImageSTM* CImageSTM::Cosine(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_FILTER_COSINE, {}, bShowProgress, "cosine");
}

CGraph* CImageSTM::ToCurve(bool bShowProgress)
{
    return RunGraph(this, IMAGE_PROCESS_IMAGE_TO_CURVE, {}, bShowProgress, "transform image to curve");
}

CImageSTM* CImageSTM::Redimension(int rows, int columns, bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_REDIMENSION, WithValues(rows, columns), bShowProgress, nullptr);
}

CImageSTM* CImageSTM::ConvolveMatrix(const CMx<double>& matrix)
{
    ImageProcessArguments_t arguments;
    arguments.pMatrix = &matrix;
    return RunImage(this, IMAGE_PROCESS_MATRIX_CONVOLUTION, arguments, false, nullptr);
}

CImageSTM* CImageSTM::PolygonRegion(const CArray<CPoint>& polygon)
{
    ImageProcessArguments_t arguments;
    arguments.pPolygon = &polygon;
    return RunImage(this, IMAGE_PROCESS_POLYGON_REGION, arguments, false, nullptr);
}

CImageSTM* CImageSTM::AutoCorrelation(bool bDuplicateSize, bool bZeroPadding, bool bNormalize)
{
    ImageProcessArguments_t arguments;
    arguments.bDuplicateSize = bDuplicateSize;
    arguments.bZeroPadding = bZeroPadding;
    arguments.bNormalize = bNormalize;
    return RunImage(this, IMAGE_PROCESS_AUTO_CORRELATION, arguments, false, nullptr);
}

CImageSTM* CImageSTM::Smooth(bool bShowProgress)
{
    return RunImage(this, IMAGE_PROCESS_SMOOTH, {}, bShowProgress, nullptr);
}

CGraph* CImageSTM::RadialAverage(bool bShowProgress)
{
    return RunGraph(this, IMAGE_PROCESS_RADIAL_AVERAGE, {}, bShowProgress, nullptr);
}

CImageSTM* CImageSTM::Derivate() const
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows < 3 || columns < 3)
    {
        LogMessage("[CImageSTM::Derivate] An image of %d x %d is below 3 x 3", columns, rows);
        return nullptr;
    }
    CImageSTM* pResult = new (std::nothrow) CImageSTM(this);
    if (!pResult || pResult->GetRows() != rows || pResult->GetColumns() != columns)
    {
        LogMessage("[CImageSTM::Derivate] Out of memory");
        delete pResult;
        return nullptr;
    }
    for (int r = 0; r < rows; ++r)
    {
        const double* pIn = m_mxData[r];
        double* pOut = pResult->m_mxData[r];
        for (int j = 0; j + 1 < columns; ++j)
            pOut[j] = pIn[j + 1] - pIn[j];
        pOut[columns - 1] = pOut[columns - 3];
    }
    pResult->UpdateZAmplitude();
    pResult->AddProcess("derivate");
    return pResult;
}

CImageSTM* CImageSTM::Offset(double lfValue) const
{
    CImageSTM* pResult = new (std::nothrow) CImageSTM(this);
    if (!pResult || pResult->GetRows() != GetRows() || pResult->GetColumns() != GetColumns())
    {
        LogMessage("[CImageSTM::Offset] Out of memory");
        delete pResult;
        return nullptr;
    }
    for (int r = 0; r < GetRows(); ++r)
        for (int c = 0; c < GetColumns(); ++c)
            pResult->m_mxData[r][c] -= lfValue;
    pResult->AddProcess("Offset");
    return pResult;
}

CImageSTM* CImageSTM::PlaneFlatten(double* pCoefficientA, double* pCoefficientB, double* pCoefficientC)
{
    const int columns = GetColumns();
    const int rows = GetRows();
    PlaneFitRange_t range = {
        1, columns, 1, rows, 1, columns, 1, rows, 0, pCoefficientA, pCoefficientB, pCoefficientC};
    CImageSTM* pResult = FitPlaneInRange(range);
    if (pResult)
        pResult->AddProcess("plane");
    return pResult;
}

void CImageSTM::AddConstant(CImageSTM* pTarget, double lfValue) const
{
    if (!pTarget || pTarget->GetRows() < GetRows() || pTarget->GetColumns() < GetColumns())
    {
        LogMessage("[CImageSTM::AddConstant] The target is missing or smaller than the image");
        return;
    }
    for (int r = 0; r < GetRows(); ++r)
        for (int c = 0; c < GetColumns(); ++c)
            pTarget->m_mxData[r][c] = m_mxData[r][c] + lfValue;
}

void CImageSTM::FillWithMean()
{
    if (GetRows() == 0 || GetColumns() == 0)
        return;
    m_mxData.Fill(GetMeanValue());
}

void CImageSTM::SetDataFromMatrix(const CMx<double>& source, CMx<double>& work)
{
    work = source;
    if (work.GetWidth() != source.GetWidth() || work.GetHeight() != source.GetHeight())
        return;
    SetSize(work.GetHeight(), work.GetWidth());
    if (GetRows() != work.GetHeight() || GetColumns() != work.GetWidth())
        return;
    for (int r = 0; r < GetRows(); ++r)
        for (int c = 0; c < GetColumns(); ++c)
            m_mxData[r][c] = work[r][c];
    m_sizeDrawn.cx = GetColumns();
    m_sizeDrawn.cy = GetRows();
    UpdateLimits();
}

CMx<double>* CImageSTM::MirrorMatrixColumns(const CMx<double>& matrix, int firstColumn, int lastColumn,
                                            int firstRow, int lastRow)
{
    const int columns = matrix.GetWidth();
    const int rows = matrix.GetHeight();
    if (firstColumn < 1 || firstColumn > lastColumn || lastColumn > columns || firstRow < 1 ||
        firstRow > lastRow || lastRow > rows)
    {
        LogMessage("[CImageSTM::MirrorMatrixColumns] Columns %d..%d and rows %d..%d are outside %d x %d",
                   firstColumn, lastColumn, firstRow, lastRow, columns, rows);
        return nullptr;
    }
    CMx<double>* pResult = new (std::nothrow) CMx<double>(matrix);
    if (!pResult || pResult->GetWidth() != columns || pResult->GetHeight() != rows)
    {
        LogMessage("[CImageSTM::MirrorMatrixColumns] Out of memory");
        delete pResult;
        return nullptr;
    }
    // Within the ranges each row runs backwards; what lies outside them is copied as it is.
    for (int r = firstRow - 1; r < lastRow; ++r)
        for (int j = firstColumn - 1; j < lastColumn; ++j)
            (*pResult)[r][j] = matrix[r][lastColumn - 1 - (j - (firstColumn - 1))];
    return pResult;
}

CImageSTM* CImageSTM::SumImages(int count, const CImageSTM* const* ppImages, const float* pFactors)
{
    CImageSTM* pResult = Combine(count, ppImages, pFactors, "CImageSTM::SumImages",
                                 [&](int i, int j)
                                 {
                                     double sum = 0.0;
                                     for (int k = 0; k < count; ++k)
                                         sum += pFactors[k] * ppImages[k]->m_mxData[i][j];
                                     return sum;
                                 });
    if (!pResult)
        return nullptr;
    pResult->SetMaximum(-DBL_MAX);
    pResult->SetMinimum(DBL_MAX);
    pResult->UpdateZAmplitude();
    return pResult;
}

CImageSTM* CImageSTM::MultiplyImages(int count, const CImageSTM* const* ppImages, const float* pFactors)
{
    CImageSTM* pResult = Combine(count, ppImages, pFactors, "CImageSTM::MultiplyImages",
                                 [&](int i, int j)
                                 {
                                     double product = 1.0;
                                     for (int k = 0; k < count; ++k)
                                         product *= pFactors[k] * ppImages[k]->m_mxData[i][j];
                                     return product;
                                 });
    if (!pResult)
        return nullptr;
    CMeasure unit(1.0, "");
    for (int k = 0; k < count; ++k)
        unit = unit * CMeasure(1.0, ppImages[k]->GetZUnit());
    pResult->SetZAmplitude(CMeasure(0.0, unit.GetUnit()));
    pResult->UpdateZAmplitude();
    return pResult;
}

CImageSTM* CImageSTM::DivideImages(int count, const CImageSTM* const* ppImages, const float* pFactors)
{
    CImageSTM* pResult = Combine(count, ppImages, pFactors, "CImageSTM::DivideImages",
                                 [&](int i, int j)
                                 {
                                     // A zero divisor gives no number, which limits and
                                     // drawing skip, rather than an infinity that would.
                                     double quotient = pFactors[0] * ppImages[0]->m_mxData[i][j];
                                     for (int k = 1; k < count; ++k)
                                     {
                                         const double divisor = pFactors[k] * ppImages[k]->m_mxData[i][j];
                                         quotient = divisor != 0.0 ? quotient / divisor
                                                                   : std::numeric_limits<double>::quiet_NaN();
                                     }
                                     return quotient;
                                 });
    if (!pResult)
        return nullptr;
    CMeasure unit(1.0, ppImages[0]->GetZUnit());
    for (int k = 1; k < count; ++k)
        unit = unit / CMeasure(1.0, ppImages[k]->GetZUnit());
    pResult->SetZAmplitude(CMeasure(0.0, unit.GetUnit()));
    pResult->UpdateZAmplitude();
    return pResult;
}
