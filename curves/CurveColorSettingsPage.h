#pragma once

#include "controls/ColorButton.h"
#include "controls/ZoltComboBox.h"
#include "platform/ui/RuntimeClass.h"
#include "shell/ZoltPropertyPage.h"

class CDrawingSettings;

// "Color && general settings": edits the user colours of live drawing settings (plot colours, the
// selected line's or the average's colour, pen and show flag, the drawing style of every line);
// Cancel restores the copy taken at construction. GUI thread only.
class CCurveColorSettingsPage : public CZoltPropertyPage
{
    DECLARE_DYNCREATE(CCurveColorSettingsPage)

public:
    // The six colours the buttons edit, in button order (the scales button edits the numbers).
    enum Color_e
    {
        COLOR_BACKGROUND,
        COLOR_FRAME,
        COLOR_AXIS,
        COLOR_GRID,
        COLOR_NUMBERS,
        COLOR_LINE,
        COLOR_COUNT
    };

    CCurveColorSettingsPage();
    CCurveColorSettingsPage(CWnd* pParent, CDrawingSettings* pSettings, bool bFixedLineStyle,
                            bool bForwardBackwardNames, bool bHasAverage);
    ~CCurveColorSettingsPage() override;

    const char* GetRuntimeClassName() const override { return "CCurveColorSettingsPage"; }
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnCancel() override;

    // The colour a button shows: of the selected entry for COLOR_LINE.
    COLORREF GetButtonColor(int iColor) const;
    int GetSelectedEntry() const { return m_iSelected; }
    void SelectEntry(int iEntry);
    bool IsModified() const { return m_bModified; }

protected:
    void OnColorButton(UINT nID);
    void OnSelectLine();
    void OnPenStyle();
    void OnPenWidth();
    void OnShow();
    void OnDrawingStyle(UINT nID);
    void OnPrintColors();
    void OnDefaultColors();

    DECLARE_MESSAGE_MAP()

private:
    bool IsAverageEntry() const;
    void SetButtonColor(int iColor, COLORREF color);
    void LoadSelection();
    void RepaintButtons();
    void Enable(int nID, bool bEnable);
    void Changed();

    CWnd* m_pParent = nullptr;
    CDrawingSettings* m_pSettings = nullptr;
    CDrawingSettings* m_pBackup = nullptr;
    bool m_bFixedLineStyle = false;
    bool m_bForwardBackwardNames = false;
    bool m_bHasAverage = false;
    int m_iSelected = 0;
    int m_iEntries = 0;
    COLORREF m_arrCustomColors[16] = {};
    CColorButton m_arrButtons[COLOR_COUNT];
    CZoltComboBox m_comboLines;
    CZoltComboBox m_comboStyle;
    CZoltComboBox m_comboWidth;
    bool m_bModified = false;
};
