#pragma once

#include "controls/NumericEdit.h"
#include "platform/kits/IconListBox.h"
#include "shell/ZoltPropertyPage.h"

class CDrawingSettings;

// "Scale && axis settings": edits the four user scales of live drawing settings, so the plot
// behind the sheet follows every change; Cancel restores the copy taken at construction. A
// direction whose span is 0 cannot be edited. GUI thread only.
class CCurveScaleSettingsPage : public CZoltPropertyPage
{
public:
    CCurveScaleSettingsPage(CWnd* pParent, CDrawingSettings* pSettings, double lfHorizontalSpan,
                            double lfVerticalSpan);
    ~CCurveScaleSettingsPage() override;

    const char* GetRuntimeClassName() const override { return "CCurveScaleSettingsPage"; }
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnCancel() override;
    // Refills every control from the selected scale; proposes the view's range as user limits for
    // a scale not in User mode.
    void UpdateControls();

    // The scale selected in the list, 0 bottom to 3 right.
    int GetSelectedScale() const;
    void SelectScale(int iScale);
    CNumericEdit& GetEdit(int nID);
    // A change was made since the page opened.
    bool IsModified() const { return m_bModified; }

protected:
    void OnSelectScale();
    void OnShowFlag(UINT nID);
    void OnScaleMode(UINT nID);
    void OnPrecisionMode(UINT nID);
    void OnTicksPlacement(UINT nID);
    void OnNotation(UINT nID);
    void OnOrientation(UINT nID);
    void OnScaleType(UINT nID);
    void OnPictureButton(UINT nID);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericFocusLost(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void EnableLimitControls();
    void EnableControls(bool bEnable);
    void Enable(int nID, bool bEnable);
    void StoreLimits();
    // Margin in 1..50 (else 1), text size in 1..margin.
    void ApplyMarginAndTextSize();
    void Changed();

    CWnd* m_pParent;
    CDrawingSettings* m_pSettings;
    CDrawingSettings* m_pBackup;
    double m_lfHorizontalSpan;
    double m_lfVerticalSpan;
    CIconListBox m_listScales;
    CNumericEdit m_editMin;
    CNumericEdit m_editMax;
    CNumericEdit m_editStep;
    CNumericEdit m_editLogStep;
    CNumericEdit m_editMinorTicks;
    CNumericEdit m_editPrecision;
    CNumericEdit m_editMarginSize;
    CNumericEdit m_editTextSize;
    bool m_bFilling = false;
    bool m_bFirstProposal = true;
    bool m_bModified = false;
};
