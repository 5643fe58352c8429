#include "process/GraphProcessRotate.h"

#include <cmath>
#include <new>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Interpolation.h"
#include "foundation/Logger.h"
#include "foundation/Units.h"
#include "process/GraphProcessHelpers.h"

namespace
{
constexpr double PI = 3.14159265358979323846;
// A quarter turn as the scan sizes are compared with it: pi/2 in single precision.
constexpr double QUARTER_TURN = 1.5707963705062866;
constexpr const char* UNIT_ARBITRARY = "a.u.";

bool CanConvert(const CString& from, const CString& to)
{
    return ConvertUnitFactor(from.GetString(), to.GetString()) != -1;
}

// A length ("m" or "Å" with any prefix) or arbitrary units.
bool IsLengthOrArbitrary(const CMeasure& measure)
{
    return measure.IsLength() || measure.GetUnit() == UNIT_ARBITRARY;
}

// The angle texts of the fixed turns.
struct QuarterTurn_t
{
    int iType;
    const char* pszAngle;
};

const QuarterTurn_t TURN_NAMES[] = {
    {CGraphProcessRotate::TYPE_90, "90"},
    {CGraphProcessRotate::TYPE_180, "180"},
    {CGraphProcessRotate::TYPE_MINUS_90, "-90"},
};
} // namespace

CGraphProcessRotate::CGraphProcessRotate(int iType, double lfAngle, bool bKeepSize)
    : m_iType(iType), m_lfAngle(lfAngle), m_bKeepSize(bKeepSize)
{
}

CGraphProcessRotate::CGraphProcessRotate(const CGraphProcessRotate* pOther)
    : CGraphProcess(pOther), m_iType(pOther->m_iType), m_lfAngle(pOther->m_lfAngle),
      m_bKeepSize(pOther->m_bKeepSize)
{
}

CGraphProcess* CGraphProcessRotate::CreateClone() const
{
    return new (std::nothrow) CGraphProcessRotate(this);
}

CString CGraphProcessRotate::GetName() const
{
    CString angle;
    for (const QuarterTurn_t& turn : TURN_NAMES)
        if (turn.iType == m_iType)
            angle = turn.pszAngle;
    if (m_iType == TYPE_FREE)
        angle.Format("%.2lf", m_lfAngle * 180.0 / PI);
    CString name;
    name.Format("%s %s \xBA", "Rotate", angle.GetString());
    return name;
}

void CGraphProcessRotate::GetTurnedSize(int rows, int columns, double lfAngle, int* pRows, int* pColumns)
{
    const double c = std::cos(lfAngle);
    const double s = std::sin(lfAngle);
    const double cx = (columns + 1) / 2.0;
    const double cy = (rows + 1) / 2.0;
    double minX = HUGE_VAL;
    double maxX = -HUGE_VAL;
    double minY = HUGE_VAL;
    double maxY = -HUGE_VAL;
    for (const double x : {0.0, static_cast<double>(columns)})
        for (const double y : {0.0, static_cast<double>(rows)})
        {
            const double xt = cx + (x - cx) * c - (y - cy) * s;
            const double yt = cy + (y - cy) * c + (x - cx) * s;
            minX = std::min(minX, xt);
            maxX = std::max(maxX, xt);
            minY = std::min(minY, yt);
            maxY = std::max(maxY, yt);
        }
    *pColumns = static_cast<int>(std::ceil(maxX) - std::floor(minX));
    *pRows = static_cast<int>(std::ceil(maxY) - std::floor(minY));
}

void CGraphProcessRotate::Process(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return;
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    if (m_iType < TYPE_90 || m_iType > TYPE_FREE)
    {
        LogMessage("[CGraphProcessRotate::Process] Unknown rotation type %d", m_iType);
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
        return;
    }
    CImageSTM* pIn = pInput;
    const int R = pIn->GetRows();
    const int C = pIn->GetColumns();
    int outRows = R;
    int outColumns = C;
    if (m_iType == TYPE_90 || m_iType == TYPE_MINUS_90)
        std::swap(outRows, outColumns);
    if (m_iType == TYPE_FREE && !m_bKeepSize)
        GetTurnedSize(R, C, m_lfAngle, &outRows, &outColumns);
    // A copy of the input at the turned size: every value is written below.
    CImageSTM* pOut = pContext->CreateOutputImage(pIn, 0, outRows, outColumns);
    if (!pOut)
    {
        LogMessage("[CGraphProcessRotate::Process] No memory for an image of %d x %d", outColumns, outRows);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    if (m_iType == TYPE_FREE)
    {
        const CMeasure x = pIn->GetXAmplitude();
        const CMeasure y = pIn->GetYAmplitude();
        if (!CanConvert(x.GetUnit(), y.GetUnit()))
        {
            pOut->SetXAmplitude(CMeasure(x.GetValue(""), UNIT_ARBITRARY));
            pOut->SetYAmplitude(CMeasure(y.GetValue(""), UNIT_ARBITRARY));
        }
    }
    if (m_iType == TYPE_FREE)
    {
        if (!TurnFree(pContext, pIn, pOut))
            return;
        if (!m_bKeepSize)
            UpdateFreeHeader(pIn, pOut);
    }
    else
    {
        pContext->SetTotal(R, nullptr);
        for (int i = 0; i < R; ++i)
        {
            if (!StepProgress(pContext))
                return;
            const double* pRow = pIn->m_mxData[i];
            for (int j = 0; j < C; ++j)
                switch (m_iType)
                {
                case TYPE_90:
                    pOut->m_mxData[j][i] = pIn->m_mxData[R - 1 - i][j];
                    break;
                case TYPE_180:
                    pOut->m_mxData[i][j] = pIn->m_mxData[R - 1 - i][C - 1 - j];
                    break;
                default:
                    pOut->m_mxData[j][i] = pRow[C - 1 - j];
                    break;
                }
        }
        if (m_iType != TYPE_180)
            UpdateQuarterHeader(pIn, pOut);
    }
    pContext->SetFinished(true);
}

bool CGraphProcessRotate::TurnFree(CGraphProcessContextInterface* pContext, const CImageSTM* pIn,
                                   CImageSTM* pOut)
{
    const int R = pIn->GetRows();
    const int C = pIn->GetColumns();
    const int outRows = pOut->GetRows();
    const int outColumns = pOut->GetColumns();
    const double c = std::cos(m_lfAngle);
    const double s = std::sin(m_lfAngle);
    const double fill = (pOut->GetMaximum() + pOut->GetMinimum()) / 2.0;
    const double cyo = (outRows + 1) / 2.0;
    const double cxo = (outColumns + 1) / 2.0;
    const double cyi = (R + 1) / 2.0;
    const double cxi = (C + 1) / 2.0;
    pContext->SetTotal(outRows, nullptr);
    for (int r = 0; r < outRows; ++r)
    {
        if (!StepProgress(pContext))
            return false;
        const double dr = r - cyo;
        double* pRow = pOut->m_mxData[r];
        for (int k = 0; k < outColumns; ++k)
        {
            const double dk = k - cxo;
            const double sourceRow = cyi + dr * c + dk * s;
            const double sourceColumn = cxi + dk * c - dr * s;
            pRow[k] = sourceRow >= 0.0 && sourceRow < R && sourceColumn >= 0.0 && sourceColumn < C
                          ? BilinearInterpolate(pIn->m_mxData, sourceRow, sourceColumn)
                          : fill;
        }
    }
    return true;
}

void CGraphProcessRotate::UpdateFreeHeader(const CImageSTM* pIn, CImageSTM* pOut) const
{
    const CMeasure xIn = pIn->GetXAmplitude();
    const CMeasure yIn = pIn->GetYAmplitude();
    const bool bConvertible = CanConvert(xIn.GetUnit(), yIn.GetUnit());
    const CMeasure x = bConvertible ? xIn.GetNormalized() : xIn;
    const CString unit = bConvertible ? x.GetUnit() : CString(UNIT_ARBITRARY);
    const double X = bConvertible ? x.GetValue(unit.GetString()) : xIn.GetValue("");
    const double Y = bConvertible ? yIn.GetValue(unit.GetString()) : yIn.GetValue("");
    const double a = m_lfAngle;
    const double remainder = std::fmod(a, QUARTER_TURN);
    if (remainder != 0.0)
    {
        const double ac = std::fabs(std::cos(a));
        const double as = std::fabs(std::sin(a));
        pOut->SetXAmplitude(CMeasure(X * ac + Y * as, unit));
        pOut->SetYAmplitude(CMeasure(X * as + Y * ac, unit));
        return;
    }
    const long long quarters = std::llround(a / QUARTER_TURN);
    if (quarters % 2 != 0)
    {
        pOut->SetXAmplitude(bConvertible ? yIn : CMeasure(Y, unit));
        pOut->SetYAmplitude(bConvertible ? xIn : CMeasure(X, unit));
    }
}

void CGraphProcessRotate::UpdateQuarterHeader(CImageSTM* pIn, CImageSTM* pOut) const
{
    const CMeasure xIn = pIn->GetXAmplitude();
    const CMeasure yIn = pIn->GetYAmplitude();
    const CMeasure fastOffset = pIn->GetFastScanOffset();
    const CMeasure slowOffset = pIn->GetSlowScanOffset();
    const double sX = IsLengthOrArbitrary(xIn) && fastOffset.GetValue("") == 0.0 ? 1.0 : -1.0;
    const double sY = IsLengthOrArbitrary(yIn) && slowOffset.GetValue("") == 0.0 ? 1.0 : -1.0;
    pOut->SetXAmplitude(yIn * sY);
    pOut->SetYAmplitude(xIn * sX);
    CImageHeader* pInHeader = pIn->GetHeader();
    CImageHeader* pOutHeader = pOut->GetHeader();
    if (!pInHeader || !pOutHeader || !pInHeader->HasKey(SECTION_3D_MODES, KEY_FAST_SCAN_CHANNEL))
        return;
    const CString fastChannel = pInHeader->GetString(SECTION_3D_MODES, KEY_FAST_SCAN_CHANNEL, "String");
    const CString slowChannel = pInHeader->GetString(SECTION_3D_MODES, KEY_SLOW_SCAN_CHANNEL, "String");
    pOutHeader->SetString(SECTION_3D_MODES, KEY_FAST_SCAN_CHANNEL, slowChannel);
    pOutHeader->SetString(SECTION_3D_MODES, KEY_SLOW_SCAN_CHANNEL, fastChannel);
    const double tF = IsLengthOrArbitrary(fastOffset) ? 1.0 : -1.0;
    const double tS = IsLengthOrArbitrary(slowOffset) ? 1.0 : -1.0;
    pOut->SetFastScanOffset(slowOffset * tS);
    pOut->SetSlowScanOffset(fastOffset * tF);
}

CGraph* CGraphProcessRotate::MakeAndRun(CImageSTM* pImage, const ImageProcessArguments_t& arguments,
                                        bool bShowProgress)
{
    const bool bFree = arguments.iFirst == TYPE_FREE;
    CGraphProcessRotate process(arguments.iFirst, bFree ? arguments.lfAngle * PI / 180.0 : 0.0,
                                bFree ? arguments.bRotateProcess : true);
    return RunGraphProcessOutput(process, pImage, bShowProgress);
}
