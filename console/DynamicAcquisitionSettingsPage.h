#pragma once

#include <memory>

#include "controls/PropertyPageResizing.h"

class CNumericColorEdit;
class CScrollBar;

// "Dynamic settings" of the acquisition settings: for each oscillation unit where the tip waits
// while the dynamic mode is tuned (the secure position, separated by a distance in nm, or
// nowhere special). Every choice and every distance shown goes into the acquisition settings at
// once; the second unit's group is hidden when that unit is not present. GUI thread only.
class CDynamicAcquisitionSettingsPage : public CPropertyPageResizing
{
public:
    static constexpr int UNITS = 2;

    CDynamicAcquisitionSettingsPage();
    ~CDynamicAcquisitionSettingsPage() override;

    const char* GetRuntimeClassName() const override { return "CDynamicAcquisitionSettingsPage"; }
    BOOL OnInitDialog() override;

    CNumericColorEdit* GetDistanceEdit(int iUnit) const { return m_pDistance[iUnit].get(); }

protected:
    void OnMode(UINT nID);
    LRESULT OnDistanceChanging(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    // Each distance edit and its scroll bar usable only while its unit separates the tip.
    void EnableDistances();
    void StoreDistance(int iUnit);

    std::unique_ptr<CNumericColorEdit> m_pDistance[UNITS];
    bool m_bInitializing = true;
};
