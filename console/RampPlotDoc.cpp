#include "console/RampPlotDoc.h"

#include "data/Curve.h"
#include "view/CurveView.h"

CRampPlotDoc::CRampPlotDoc(CCurve* pCurve, std::function<void(const CRampPlotDoc*)> onGone)
    : m_onGone(std::move(onGone))
{
    m_pGraph = pCurve;
    UpdateTitleFromGraph();
}

CRampPlotDoc::~CRampPlotDoc()
{
    if (m_onGone)
        m_onGone(this);
}

CCurve* CRampPlotDoc::GetRampCurve() const
{
    return dynamic_cast<CCurve*>(m_pGraph);
}

void CRampPlotDoc::ReplaceRampCurve(CCurve* pCurve)
{
    if (!pCurve)
        return;
    for (CView* pView : GetViews())
        if (auto* pCurveView = dynamic_cast<CCurveView*>(pView))
            pCurveView->RememberDisplayState();
    delete m_pGraph;
    m_pGraph = pCurve;
}
