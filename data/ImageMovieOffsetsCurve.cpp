#include <algorithm>
#include <memory>
#include <new>

#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/PathHelpers.h"
#include "foundation/RealPointWithUnits.h"
#include "foundation/Units.h"

namespace
{
CString OffsetKey(int i)
{
    CString key;
    key.Format("Frame %03i offset", i);
    return key;
}
} // namespace

bool CImageMovie::HasOffsetsInHeader() const
{
    return GetHeader()->HasKey(SECTION_OFFSETS_LIST, OffsetKey(m_iFirstFrame));
}

std::unique_ptr<CCurve> CImageMovie::NewOneLineCurve(const CString& xUnit, const CString& yUnit, int n,
                                                     const char* pszXAxis, const char* pszYAxis)
{
    std::unique_ptr<CCurve> pCurve(new (std::nothrow) CCurve(xUnit, yUnit, 0));
    if (!pCurve || !pCurve->SetSize(1, std::max(n, 0), true))
        return nullptr;
    for (int i = 0; i < n; ++i)
        pCurve->SetPoint(0, i, 0.0, 0.0);
    pCurve->SetXAxisText(CFormattedString(pszXAxis, true));
    pCurve->SetYAxisText(CFormattedString(pszYAxis, true));
    return pCurve;
}

CCurve* CImageMovie::CreateOffsetsCurve() const
{
    const CString xUnit = GetXAmplitude().GetUnit();
    const CString yUnit = GetYAmplitude().GetUnit();
    const int n = std::max(GetNumberOfFrames(true), 0);
    std::unique_ptr<CCurve> pOwned =
        NewOneLineCurve(xUnit, yUnit, n, X_DISPLACEMENT_AXIS, Y_DISPLACEMENT_AXIS);
    if (!pOwned)
        return nullptr;
    CCurve* pCurve = pOwned.release();
    CString title;
    title.Format(OFFSETS_CURVE_TITLE, GetDocumentBaseName(GetTitle(), false, false).GetString());
    pCurve->SetTitle(title);
    pCurve->SetSourceName(GetSourceName());
    CImageHeader* pHeader = GetHeader();
    double lfXFactor = 1.0;
    double lfYFactor = 1.0;
    for (int i = std::max(m_iFirstFrame, 0); i < n; ++i)
    {
        const CRealPointWithUnits offset = pHeader->GetRealPointWithUnits(SECTION_OFFSETS_LIST, OffsetKey(i));
        if (i == m_iFirstFrame)
        {
            lfXFactor = ConvertUnitFactor(offset.x.GetUnit().GetString(), xUnit.GetString());
            lfYFactor = ConvertUnitFactor(offset.y.GetUnit().GetString(), yUnit.GetString());
            // Units that do not convert keep the values as they stand.
            if (lfXFactor <= 0.0)
                lfXFactor = 1.0;
            if (lfYFactor <= 0.0)
                lfYFactor = 1.0;
        }
        pCurve->SetPoint(0, i, offset.x.GetValue("") * lfXFactor, offset.y.GetValue("") * lfYFactor);
    }
    pCurve->UpdateLimits(false);
    return pCurve;
}
