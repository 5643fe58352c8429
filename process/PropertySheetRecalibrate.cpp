#include "process/PropertySheetRecalibrate.h"

#include "data/ImageSTM.h"
#include "foundation/UnitAlgebra.h"
#include "process/PropertyPageRecalibrate.h"

CPropertySheetRecalibrate::CPropertySheetRecalibrate(const char* pszCaption, CGraph* pGraph, int iZValue,
                                                     CWnd* pParent)
    : CPropertySheet(pszCaption, pParent), m_pGraph(pGraph)
{
    // Offsets that older files kept in "3d Modes settings" move to "General Info" on reading.
    if (auto* pImage = dynamic_cast<CImageSTM*>(pGraph))
    {
        pImage->GetFastScanOffset();
        pImage->GetSlowScanOffset();
    }
    const char* captions[] = {CPropertyPageRecalibrate::CAPTION_X, CPropertyPageRecalibrate::CAPTION_Y,
                              CPropertyPageRecalibrate::CAPTION_Z};
    for (int i = 0; i < (IsImage() ? 3 : 2); ++i)
    {
        m_arrPages.push_back(std::make_unique<CPropertyPageRecalibrate>(captions[i], pGraph, this, iZValue));
        AddPage(m_arrPages.back().get());
    }
}

CPropertySheetRecalibrate::~CPropertySheetRecalibrate() = default;

bool CPropertySheetRecalibrate::IsImage() const
{
    return m_pGraph && m_pGraph->IsImageSTM();
}

void CPropertySheetRecalibrate::SetSquarePixels(bool bSquare)
{
    m_bSquarePixels = bSquare;
    for (int i = 0; i < 2; ++i)
        if (CPropertyPageRecalibrate* pPage = GetAxisPage(i))
            pPage->ShowSquarePixels();
}

void CPropertySheetRecalibrate::CheckSquarePixels(bool bForce)
{
    if (CPropertyPageRecalibrate* pPage = GetAxisPage(0))
        pPage->CheckSquarePixels(bForce);
}

CPropertyPageRecalibrate* CPropertySheetRecalibrate::GetAxisPage(int index) const
{
    return index >= 0 && index < static_cast<int>(m_arrPages.size()) ? m_arrPages[index].get() : nullptr;
}

CPropertyPageRecalibrate*
CPropertySheetRecalibrate::GetOtherLateralPage(const CPropertyPageRecalibrate* pPage) const
{
    if (!IsImage() || !pPage || pPage->IsZPage())
        return nullptr;
    return GetAxisPage(pPage->IsXPage() ? 1 : 0);
}

MeasurePair_t CPropertySheetRecalibrate::GetAxisPair(int index, const CMeasure& sourceMinimum,
                                                     const CMeasure& sourceMaximum) const
{
    MeasurePair_t pair;
    const CPropertyPageRecalibrate* pPage = GetAxisPage(index);
    if (!pPage)
        return pair;
    const double extent = sourceMaximum.GetValue(nullptr) - sourceMinimum.GetValue(nullptr);
    if (extent == 0.0)
    {
        pair.Set(true, CMeasure(pPage->m_dMinDest, pPage->m_strUnit),
                 CMeasure(pPage->m_dMaxDest, pPage->m_strUnit));
        return pair;
    }
    const CMeasure factor((pPage->m_dMaxDest - pPage->m_dMinDest) / extent,
                          DivideUnits(pPage->m_strUnit, sourceMinimum.GetUnit()));
    const double offset = pPage->m_dMinDest - sourceMinimum.GetValue(nullptr) * factor.GetValue(nullptr);
    pair.Set(false, factor, CMeasure(offset, pPage->m_strUnit));
    return pair;
}
