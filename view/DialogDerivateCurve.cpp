#include "view/DialogDerivateCurve.h"

#include "data/Curve.h"

CDialogDerivateCurve::CDialogDerivateCurve(const CCurve* pSource, CWnd* pParentWnd)
    : CDialogDerivateSettings(pSource, pParentWnd)
{
    SetStartWidth(GetDataSize() / START_DIVISOR);
    SetCaption(CURVE_CAPTION);
}
