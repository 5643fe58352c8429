#include "data/CurveProfile.h"

#include "data/CurveDataLock.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/RealPointWithUnits.h"
#include "foundation/Units.h"

CCurveProfile::CCurveProfile(CString xUnit, CString yUnit, int iDrawingKind)
    : CCurve(xUnit, yUnit, iDrawingKind)
{
    SetDefaultAxisTexts("X[#x]", "Z[#y]");
}

CCurveProfile::CCurveProfile(CString xUnit, CString yUnit, const CCurveDrawingSettings& look)
    : CCurve(xUnit, yUnit, look)
{
    SetDefaultAxisTexts("X[#x]", "Z[#y]");
}

CCurveProfile::CCurveProfile(const CCurve* pSource) : CCurve(pSource) {}

CGraph* CCurveProfile::CreateObject()
{
    return new CCurveProfile(DEFAULT_X_UNIT, DEFAULT_Y_UNIT, 0);
}

void CCurveProfile::SetProfileInformation(CImageSTM* pImage, bool bYAverage, CString imageTitle,
                                          const CArray<POINT>& points)
{
    if (!pImage)
        return;
    CString title;
    title.Format(bYAverage ? "Y Average from %s" : "Profile from %s", imageTitle.GetString());
    SetTitle(title);
    CString comments;
    comments.Format("%s\n%s was a %s image", title.GetString(), imageTitle.GetString(),
                    pImage->GetAcquisitionChannel().GetString());
    SetComments(comments);

    UpdateLimits(false);
    const CString xUnit = GetXRange().GetNormalizedUnit();
    const CString yUnit = GetYRange().GetNormalizedUnit();
    const double fx = ConvertUnitFactor(GetXUnit(), xUnit);
    const double fy = ConvertUnitFactor(GetYUnit(), yUnit);
    if (GetNumberOfLines() > 0 && fx > 0.0 && fy > 0.0)
    {
        CCurveDataLock lock(this, "CCurveProfile::SetProfileInformation");
        if (lock.IsLocked())
        {
            double* pX = GetXLine(0);
            double* pY = GetYLine(0);
            for (int i = 0; i < GetNumberOfPoints(-1); ++i)
            {
                pX[i] *= fx;
                pY[i] *= fy;
            }
            SetXUnit(xUnit);
            SetYUnit(yUnit);
        }
    }

    const CString xPositionUnit = pImage->GetXAmplitude().GetNormalizedUnit();
    const CString yPositionUnit = pImage->GetYAmplitude().GetNormalizedUnit();
    for (int k = 0; k < points.GetSize(); ++k)
    {
        const POINT point = points[k];
        const CMeasure x = pImage->GetXPosition(static_cast<int>(point.x), false);
        const CMeasure y = pImage->GetYPosition(static_cast<int>(point.y), false);
        CString key;
        key.Format("%s %d", "Point", k);
        m_pHeader->SetRealPointWithUnits(
            SECTION_POINTS_LIST, key,
            CRealPointWithUnits(CMeasure(x.GetValue(xPositionUnit), xPositionUnit),
                                CMeasure(y.GetValue(yPositionUnit), yPositionUnit)));
    }
    UpdateLimits(false);
}
