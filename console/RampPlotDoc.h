#pragma once

#include <functional>

#include "acquisition/RampPlotDocument.h"
#include "view/STMDoc.h"

class CCurve;

// The document of a ramp-plot window of the acquisition: the ramp curve of the point under the
// ramp-plot column in the line last acquired, which the acquisition document replaces as lines
// come. The one who opened it hears when it goes (its window destroyed), so that nothing keeps it
// after. GUI thread only.
class CRampPlotDoc : public CSTMDoc, public CRampPlotDocument
{
public:
    // Takes the curve over.
    CRampPlotDoc(CCurve* pCurve, std::function<void(const CRampPlotDoc*)> onGone);
    ~CRampPlotDoc() override;
    CRampPlotDoc(const CRampPlotDoc&) = delete;
    CRampPlotDoc& operator=(const CRampPlotDoc&) = delete;

    CCurve* GetRampCurve() const override;
    // The view draws the new curve anew, as after any change of its curve.
    void ReplaceRampCurve(CCurve* pCurve) override;
    // A live plot is never saved: it asks nothing when it closes.
    BOOL IsModified() override { return FALSE; }

private:
    std::function<void(const CRampPlotDoc*)> m_onGone;
};
