#include "remote/ManipulationDoc.h"

#include <algorithm>
#include <utility>

#include "data/Curve.h"
#include "platform/win/LogSink.h"

IMPLEMENT_DYNCREATE(CManipulationDoc)

CManipulationDoc::CManipulationDoc() = default;

CManipulationDoc::~CManipulationDoc() = default;

void CManipulationDoc::StartCurve()
{
    m_pCurrentCurve = std::make_unique<CCurve>("", "", 0);
}

void CManipulationDoc::AddCurveData(std::unique_ptr<CCurve> pRamp)
{
    if (pRamp == nullptr)
        return;
    if (m_pCurrentCurve == nullptr)
        StartCurve();
    const int iRampPoints = pRamp->GetNumberOfLines() > 0 ? pRamp->GetNumberOfPoints(0) : 0;
    const int iOldLines = m_pCurrentCurve->GetNumberOfLines();
    const int iOldWidth = iOldLines > 0 ? m_pCurrentCurve->GetNumberOfPoints(-1) : 0;
    // The first ramp gives the curve its header; the later ones leave the curve's own.
    auto pNext = std::make_unique<CCurve>(iOldLines == 0 ? pRamp.get() : m_pCurrentCurve.get());
    const int iWidth = std::max(iRampPoints, iOldWidth);
    if (iWidth == 0)
    {
        // A ramp without points adds no line to a curve without points.
        pNext->SetSize(0, 0, false);
        m_pCurrentCurve = std::move(pNext);
        return;
    }
    if (!pNext->SetSize(iOldLines + 1, iWidth, true))
    {
        LogMessage("[CManipulationDoc::AddCurveData] No room for %d lines of %d points", iOldLines + 1,
                   iWidth);
        return;
    }
    for (int iLine = 0; iLine <= iOldLines; ++iLine)
    {
        const CCurve* pFrom = iLine < iOldLines ? m_pCurrentCurve.get() : pRamp.get();
        const int iFromLine = iLine < iOldLines ? iLine : 0;
        const int iCount = iLine < iOldLines ? m_pCurrentCurve->GetNumberOfPoints(iLine) : iRampPoints;
        const int iStored = iLine < iOldLines ? iOldWidth : iRampPoints;
        std::fill_n(pNext->GetXLine(iLine), iWidth, 0.0);
        std::fill_n(pNext->GetYLine(iLine), iWidth, 0.0);
        if (iStored > 0)
        {
            std::copy_n(pFrom->GetXLine(iFromLine), iStored, pNext->GetXLine(iLine));
            std::copy_n(pFrom->GetYLine(iFromLine), iStored, pNext->GetYLine(iLine));
        }
        pNext->SetNumberOfPoints(iLine, iCount);
    }
    pNext->UpdateLimits(false);
    m_pCurrentCurve = std::move(pNext);
}

void CManipulationDoc::EndCurve()
{
    if (m_pCurrentCurve == nullptr)
        return;
    m_pCurrentCurve->UpdateLimits(false);
    m_arrCurves.push_back(std::move(m_pCurrentCurve));
    m_iSelected = GetCurveCount() - 1;
    SetModifiedFlag(TRUE);
}

void CManipulationDoc::DiscardCurves()
{
    m_arrCurves.clear();
    m_iSelected = -1;
    SetModifiedFlag(FALSE);
}

const CCurve* CManipulationDoc::GetCurve(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetCurveCount())
        return nullptr;
    return m_arrCurves[static_cast<size_t>(iIndex)].get();
}
