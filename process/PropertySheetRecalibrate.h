#pragma once

#include <memory>
#include <vector>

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

    CGraph* m_pGraph;
    bool m_bSquarePixels = false;
    // Set while a page updates values, so that the edits it writes do not re-enter the update.
    bool m_bBusy = false;

private:
    std::vector<std::unique_ptr<CPropertyPageRecalibrate>> m_arrPages;
};
