#pragma once

#include "controls/NumericEdit.h"
#include "foundation/Measure.h"
#include "shell/ZoltDialog.h"

// "Redimension": asks for the new number of rows and columns of an image, keeping the aspect
// ratio by the number of points, by the image's amplitudes, or not at all. GUI thread only.
class CDialogRedim : public CZoltDialog
{
public:
    static constexpr int MODE_BY_POINTS = 0;
    static constexpr int MODE_BY_AMPLITUDE = 1;
    static constexpr int MODE_DISABLED = 2;

    CDialogRedim(const CMeasure& xAmplitude, const CMeasure& yAmplitude, CWnd* pParent, int rows,
                 int columns);

    const char* GetRuntimeClassName() const override { return "CDialogRedim"; }
    BOOL OnInitDialog() override;
    void OnOK() override;

    // After a change of the new columns (or rows), the other side follows the mode's ratio; a
    // side of 0 or less brings both back to the actual size.
    void KeepAspect(bool bColumnsChanged);

    int m_iActualColumns;
    int m_iNewColumns;
    int m_iActualRows;
    int m_iNewRows;
    int m_iMode = MODE_BY_POINTS;
    CMeasure m_XAmplitude;
    CMeasure m_YAmplitude;
    // X amplitude unit into the Y amplitude's; -1 when they do not convert.
    double m_lfUnitFactor = -1.0;

protected:
    LRESULT OnNumericFocusLost(WPARAM wParam, LPARAM lParam);
    void OnMode(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    void ReadControls();
    void ShowSizes();

    CNumericEdit m_editActualRows;
    CNumericEdit m_editActualColumns;
    CNumericEdit m_editNewRows;
    CNumericEdit m_editNewColumns;
};
