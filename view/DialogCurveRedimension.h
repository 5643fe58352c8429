#pragma once

#include "shell/ZoltDialog.h"

class CNumericEdit;

// "Redimension" of a curve: its number of points shown, a new one asked for (2 to 32767).
// GUI thread only.
class CDialogCurveRedimension : public CZoltDialog
{
public:
    static constexpr int MINIMUM_POINTS = 2;
    static constexpr int MAXIMUM_POINTS = 32767;

    CDialogCurveRedimension(int nCurrentPoints, CWnd* pParentWnd = nullptr);
    ~CDialogCurveRedimension() override;

    const char* GetRuntimeClassName() const override { return "CDialogCurveRedimension"; }
    // After OK: the new number, truncated; the current one otherwise.
    int GetNewNumberOfPoints() const { return m_nNewPoints; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_nCurrentPoints;
    int m_nNewPoints;
    CNumericEdit* m_pCurrent;
    CNumericEdit* m_pNew;
};
