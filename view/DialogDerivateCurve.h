#pragma once

#include "view/DialogDerivateSettings.h"

class CCurve;

// "Derivate Settings" of a curve window: the derivative's interval over the points of a line of
// the curve, starting at a fourteenth of them until a number of points is stored. GUI thread only.
class CDialogDerivateCurve : public CDialogDerivateSettings
{
public:
    static constexpr const char* CURVE_CAPTION = "Derivate Settings";
    static constexpr int START_DIVISOR = 14;

    CDialogDerivateCurve(const CCurve* pSource, CWnd* pParentWnd = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogDerivateCurve"; }
};
