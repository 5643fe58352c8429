#include "files/NativeCurveFile.h"

#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"

CCurve* CreateCurveForFileTitle(const CString& fileTitle)
{
    if (fileTitle == CCurve::FILE_TITLE_GENERIC)
        return new CCurve("", "", 0);
    if (fileTitle == CCurveProfile::FILE_TITLE)
        return new CCurveProfile(CCurveProfile::DEFAULT_X_UNIT, CCurveProfile::DEFAULT_Y_UNIT, 0);
    if (fileTitle == CCurveFZ::FILE_TITLE)
        return new CCurveFZ(CCurveFZ::DEFAULT_X_UNIT, CCurveFZ::DEFAULT_Y_UNIT, 0);
    if (fileTitle == CCurveHistogram::FILE_TITLE)
        return new CCurveHistogram(CCurveHistogram::DEFAULT_X_UNIT, CCurveHistogram::DEFAULT_Y_UNIT, 0);
    if (fileTitle == CCurveIV::FILE_TITLE)
        return new CCurveIV(CCurveIV::DEFAULT_X_UNIT, CCurveIV::DEFAULT_Y_UNIT, 0);
    if (fileTitle == CCurveIZ::FILE_TITLE)
        return new CCurveIZ(CCurveIZ::DEFAULT_X_UNIT, CCurveIZ::DEFAULT_Y_UNIT, 0);
    if (fileTitle == CCurveZV::FILE_TITLE)
        return new CCurveZV(CCurveZV::DEFAULT_X_UNIT, CCurveZV::DEFAULT_Y_UNIT, 0);
    return nullptr;
}
