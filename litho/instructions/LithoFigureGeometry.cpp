#include "litho/instructions/LithoFigureGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoSettings.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/run/LithoRuntime.h"

namespace
{
// Degrees to radians as the design's figures have always turned.
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
constexpr double HIT_PERCENT = 5.0;
} // namespace

bool LithoEvaluatePoint(const _PolynomialMember* pX, const _PolynomialMember* pY, LithoProgram_t* pProgram,
                        CRealPoint* pPoint)
{
    CRealPoint point;
    if (!LithoEvaluateNumber(pX, pProgram, &point.x) || !LithoEvaluateNumber(pY, pProgram, &point.y))
        return false;
    if (pPoint)
        *pPoint = point;
    return true;
}

CRealPoint LithoDisplayPoint(const CRealPoint& point)
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? CRealPoint(pMicro->XDACToNanometers(point.x), pMicro->YDACToNanometers(point.y)) : point;
}

bool LithoEvaluateDisplayPoint(const _PolynomialMember* pX, const _PolynomialMember* pY,
                               LithoProgram_t* pProgram, CRealPoint* pPoint)
{
    CRealPoint point;
    if (!LithoEvaluatePoint(pX, pY, pProgram, &point))
        return false;
    if (pPoint)
        *pPoint = LithoDisplayPoint(point);
    return true;
}

bool LithoIsConstantPoint(const _PolynomialMember* pX, const _PolynomialMember* pY)
{
    return pX && pY && IsConstant(pX) && IsConstant(pY);
}

CRealPoint LithoRotatePoint(const CRealPoint& point, double lfDegrees)
{
    const double a = lfDegrees * DEGREES_TO_RADIANS;
    return CRealPoint(point.x * std::cos(a) - point.y * std::sin(a),
                      point.y * std::cos(a) + point.x * std::sin(a));
}

double LithoHitTolerance()
{
    const CLithoDesignView* pView = GetLithoDesignView();
    return pView ? pView->GetSizePercent(HIT_PERCENT) : GetLithoSizeNanometers() * HIT_PERCENT / 100.0;
}

bool LithoIsInside(const CRealPoint& point, const CRealPoint& first, const CRealPoint& second)
{
    return point.x >= std::min(first.x, second.x) && point.x <= std::max(first.x, second.x) &&
           point.y >= std::min(first.y, second.y) && point.y <= std::max(first.y, second.y);
}

void LithoSimulateTravel(const CRealPoint& target)
{
    const CLithoSettings* pSettings = GetLithoSettings();
    const double lfSpeed = pSettings ? pSettings->GetXYSpeed() : CLithoSettings().GetXYSpeed();
    CRealPoint tip;
    if (!LithoGetDesignTip(&tip) || lfSpeed <= 0.0)
        return;
    const double lfWait = tip.Distance(target) / lfSpeed * 1000.0;
    LithoSimulatedWait(lfWait >= INT_MAX ? INT_MAX : static_cast<int>(lfWait));
}
