#pragma once

#include <memory>
#include <vector>

#include "foundation/MeasurePair.h"
#include "platform/ui/PropertySheet.h"

class CGraph;
class CPropertyPageRecalibrate;

// "Recalibrate": one page per axis of a graph ("X Axis", "Y Axis" and, for images, "Z Axis"),
// whose destination values become the axis pairs of the recalibration. GUI thread only.
class CPropertySheetRecalibrate : public CPropertySheet
{
public:
    CPropertySheetRecalibrate(const char* pszCaption, CGraph* pGraph, int iZValue, CWnd* pParent = nullptr);
    ~CPropertySheetRecalibrate() override;

    bool IsImage() const;
    // Stores the flag and sets both check boxes.
    void SetSquarePixels(bool bSquare);
    bool GetSquarePixels() const { return m_bSquarePixels; }
    void CheckSquarePixels(bool bForce);
    // 0 X, 1 Y, 2 Z; null past the last page.
    CPropertyPageRecalibrate* GetAxisPage(int index) const;
    // The other lateral page of an image's X or Y page; null otherwise.
    CPropertyPageRecalibrate* GetOtherLateralPage(const CPropertyPageRecalibrate* pPage) const;

    // The recalibration of the page's axis whose old extent runs from the source minimum to the
    // source maximum: a factor (destination unit per source unit) and an offset, or the
    // destination limits when the old extent is 0.
    MeasurePair_t GetAxisPair(int index, const CMeasure& sourceMinimum, const CMeasure& sourceMaximum) const;

    CGraph* m_pGraph;
    bool m_bSquarePixels = false;
    // Set while a page updates values, so that the edits it writes do not re-enter the update.
    bool m_bBusy = false;

private:
    std::vector<std::unique_ptr<CPropertyPageRecalibrate>> m_arrPages;
};
