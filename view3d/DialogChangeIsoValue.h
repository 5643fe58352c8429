#pragma once

#include "view3d/DialogIsoSurfaceWorkingCopy.h"

// "Change isovalue": Apply extracts the working copy's triangles at the value typed, shown at once;
// OK hands the window the iso value and triangles last applied (a value typed and not applied is
// not taken).
class CDialogChangeIsoValue : public CDialogIsoSurfaceWorkingCopy
{
public:
    static constexpr const char* CAPTION = "Change isovalue";
    static constexpr double MINIMUM = 1e-10;
    static constexpr double MAXIMUM = 1.0;
    static constexpr int DECIMALS = 10;

    CDialogChangeIsoValue(const CImageIsoSurface* pSource, CWnd* pParent);

    const char* GetRuntimeClassName() const override { return "CDialogChangeIsoValue"; }
    BOOL OnInitDialog() override;
    void OnApply();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CNumericEdit m_editIsoValue;
};
