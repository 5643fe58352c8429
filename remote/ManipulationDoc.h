#pragma once

#include <memory>
#include <vector>

#include "platform/ui/RuntimeClass.h"
#include "shell/ZoltDoc.h"

class CCurve;

// The document of the manipulation window: the ramp curves a manipulation run records. A run
// starts a curve, each ramp of the lithography program adds its points as one more line, and the
// end of the run keeps the curve among the recorded ones and marks the document modified. The
// window saves copies of the recorded curves as a lithography-curves file. GUI thread only.
class CManipulationDoc : public CZoltDoc
{
    DECLARE_DYNCREATE(CManipulationDoc)

public:
    CManipulationDoc();
    CManipulationDoc(const CManipulationDoc&) = delete;
    CManipulationDoc& operator=(const CManipulationDoc&) = delete;
    ~CManipulationDoc() override;

    // A new, empty curve replaces the one being recorded.
    void StartCurve();
    // The first line of the ramp's curve becomes the recorded curve's new last line, its count the
    // ramp's points; a wider ramp widens every line, the older lines keeping their points and counts
    // and the new places holding (0, 0). The first ramp of a curve also gives it the ramp's header.
    // Without a started curve one is started. A null ramp is ignored; the ramp is freed.
    void AddCurveData(std::unique_ptr<CCurve> pRamp);
    // The run ended: the recorded curve joins the recorded ones and is the one shown, and the
    // document is modified. Nothing is kept when no curve was started.
    void EndCurve();
    // The recorded curves are let go and the document is no longer modified.
    void DiscardCurves();

    const CCurve* GetCurrentCurve() const { return m_pCurrentCurve.get(); }
    int GetCurveCount() const { return static_cast<int>(m_arrCurves.size()); }
    // Null out of range.
    const CCurve* GetCurve(int iIndex) const;
    // The recorded curve the view shows: the last one recorded, -1 when there is none.
    int GetSelected() const { return m_iSelected; }

private:
    std::vector<std::unique_ptr<CCurve>> m_arrCurves;
    int m_iSelected = -1;
    std::unique_ptr<CCurve> m_pCurrentCurve;
};
