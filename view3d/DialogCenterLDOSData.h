#pragma once

#include <memory>

#include "view3d/DialogIsoSurfaceWorkingCopy.h"

// "Center LDOS data": Apply shifts the unshifted copy by the three whole-step offsets typed (always
// counted from the unshifted data, never summed) and shows the result; OK hands the window the
// shifted surface, or the unshifted one without an Apply.
class CDialogCenterLDOSData : public CDialogIsoSurfaceWorkingCopy
{
public:
    static constexpr const char* CAPTION = "Center LDOS data";

    CDialogCenterLDOSData(const CImageIsoSurface* pSource, CWnd* pParent);

    const char* GetRuntimeClassName() const override { return "CDialogCenterLDOSData"; }
    BOOL OnInitDialog() override;
    void OnApply();
    // The dialog's.
    const CImageIsoSurface* GetShifted() const { return m_pShifted ? m_pShifted.get() : m_pSurface.get(); }

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CNumericEdit> m_pEditOffsets[3];
    int m_iOffsets[3] = {};
    std::unique_ptr<CImageIsoSurface> m_pShifted;
};
