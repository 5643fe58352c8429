#pragma once

#include <memory>

#include "controls/ColorButton.h"
#include "shell/ZoltPropertyPage.h"

class CLithoColorSettings;
class CNumericEdit;

// "General Color Settings": the colours of selected, new and executed figures and of the tip
// marker, each on a button that opens the colour chooser, and the dot size. OK stores them in the
// colour settings and redraws the design; Cancel leaves them. GUI thread only.
class CLithoGeneralColorSettingsPage : public CZoltPropertyPage
{
public:
    enum Color_e
    {
        SELECTED = 0,
        NEW,
        EXECUTED,
        TIP,
        COLOR_COUNT
    };

    // The settings edited (not owned); null edits nothing.
    explicit CLithoGeneralColorSettingsPage(CLithoColorSettings* pSettings);
    ~CLithoGeneralColorSettingsPage() override;

    const char* GetRuntimeClassName() const override { return "CLithoGeneralColorSettingsPage"; }
    BOOL OnInitDialog() override;
    void OnOK() override;

    COLORREF GetWorkingColor(int iColor) const;
    CNumericEdit* GetDotSizeEdit() const { return m_pDotSize.get(); }

protected:
    void OnColorButton(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    CLithoColorSettings* m_pSettings;
    COLORREF m_arrColors[COLOR_COUNT] = {};
    COLORREF m_arrCustomColors[16] = {};
    CColorButton m_arrButtons[COLOR_COUNT];
    std::unique_ptr<CNumericEdit> m_pDotSize;
};
