#pragma once

class CCurve;

// The document of a spectroscopy-imaging ramp plot as the acquisition document fills it: the one
// curve it owns and shows. The graph documents, on a floor above, implement it. GUI thread only.
class CRampPlotDocument
{
public:
    virtual ~CRampPlotDocument() = default;

    // The curve shown now; null when there is none.
    virtual CCurve* GetRampCurve() const = 0;
    // Tells the view that its curve is replaced, takes the new curve over and deletes the old one.
    virtual void ReplaceRampCurve(CCurve* pCurve) = 0;
};
