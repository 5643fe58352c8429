#pragma once

#include "console/CurveFZPropertyPage.h"

// The "Level" page of a curve sheet: Basic (the simple page), Advanced (every page) or, for
// generic curves only, Voltage Spectroscopy PFM. A choice sets the display data's level and the
// sheet shows the level's pages. GUI thread only.
class CPageDAFZSelec : public CCurveFZPropertyPage
{
public:
    explicit CPageDAFZSelec(const CString& strKind);
    const char* GetRuntimeClassName() const override { return "CPageDAFZSelec"; }
    BOOL OnInitDialog() override;

    void OnRadioBasic();
    void OnRadioAdvanced();
    void OnRadioPFM();
    // The piezoresponse panel's road to the PFM level.
    void SelectPFMLevel();

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The sheet hears of the level; posted while the page is being made.
    void TellSheet(UINT nMessage, bool bPost);
    // The generic-curves settings the level now uses take the mode.
    void SetGenericMode(int iMode) const;
};
