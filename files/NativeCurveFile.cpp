#include "files/NativeCurveFile.h"

#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"

namespace
{
template <class TCurve> CCurve* NewTypedCurve()
{
    return new TCurve(TCurve::DEFAULT_X_UNIT, TCurve::DEFAULT_Y_UNIT, 0);
}

CCurve* NewGenericCurve()
{
    return new CCurve("", "", 0);
}

// The kind of curve each file title stands for, made with its kind's default units.
struct CurveKindOfTitle_t
{
    const char* pszFileTitle;
    CCurve* (*pfnNew)();
};

const CurveKindOfTitle_t CURVE_KINDS[] = {
    {CCurve::FILE_TITLE_GENERIC, &NewGenericCurve},
    {CCurveProfile::FILE_TITLE, &NewTypedCurve<CCurveProfile>},
    {CCurveFZ::FILE_TITLE, &NewTypedCurve<CCurveFZ>},
    {CCurveHistogram::FILE_TITLE, &NewTypedCurve<CCurveHistogram>},
    {CCurveIV::FILE_TITLE, &NewTypedCurve<CCurveIV>},
    {CCurveIZ::FILE_TITLE, &NewTypedCurve<CCurveIZ>},
    {CCurveZV::FILE_TITLE, &NewTypedCurve<CCurveZV>},
};
} // namespace

CCurve* CreateCurveForFileTitle(const CString& fileTitle)
{
    for (const CurveKindOfTitle_t& kind : CURVE_KINDS)
        if (fileTitle == kind.pszFileTitle)
            return kind.pfnNew();
    return nullptr;
}
