#pragma once

#include "controls/NumericEdit.h"
#include "controls/PropertyPageResizing.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/Types.h"

// "Profile Settings" of the representation settings: the widths and sizes profiles are drawn
// with, the button that sets a profile's last point, the influence radius and the profile
// colours. Read when the page is first shown, written and saved on OK. GUI thread only.
class CProfileRepresentationSettingsPage : public CPropertyPageResizing
{
    DECLARE_DYNCREATE(CProfileRepresentationSettingsPage)

public:
    static constexpr COLORREF BUILT_IN_ACTIVE_COLOR = RGB(40, 252, 80);
    static constexpr COLORREF BUILT_IN_DEFAULT_COLOR = RGB(150, 190, 255);

    CProfileRepresentationSettingsPage();
    ~CProfileRepresentationSettingsPage() override;

    const char* GetRuntimeClassName() const override { return "CProfileRepresentationSettingsPage"; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}

    COLORREF GetActiveColor() const { return m_rgbActive; }
    COLORREF GetDefaultColor() const { return m_rgbDefault; }
    // The profile colour of the three component keys, or of the older single key (removed once
    // read; negative for the built-in colour), or the built-in colour.
    static COLORREF ReadProfileColor(const char* pszPrefix, COLORREF builtIn);

protected:
    void OnPerformInfluenceRadius();
    void OnLookForAverage();
    void OnLookForExtreme();
    void OnActiveColor();
    void OnDefaultColor();
    void OnDefaultColors();

    DECLARE_MESSAGE_MAP()

private:
    // The influence radius, its look-for choice and their labels.
    void EnableInfluenceControls(bool bEnable);
    bool ChooseColor(COLORREF* pColor);

    CNumericEdit m_editLinesWidth;
    CNumericEdit m_editCrossWidth;
    CNumericEdit m_editCrossSize;
    CNumericEdit m_editInfluenceRadius;
    COLORREF m_rgbActive = BUILT_IN_ACTIVE_COLOR;
    COLORREF m_rgbDefault = BUILT_IN_DEFAULT_COLOR;
};
