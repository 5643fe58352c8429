#pragma once

#include <memory>

#include "view3d/DialogIsoSurfaceWorkingCopy.h"

class CImageSTM;

// "Create STM type isosurface": Apply computes the constant-LDOS image of the window's surface for
// the iso value, image size, points and hole filling shown (only when one of them changed since the
// last Apply) and previews it; OK hands the window the last image computed, if any.
class CDialogCreateSTMTypeIsoSurface : public CDialogIsoSurfaceWorkingCopy
{
public:
    static constexpr const char* CAPTION = "Create STM type isosurface";

    // The surface stays the caller's and must outlive the dialog.
    CDialogCreateSTMTypeIsoSurface(const CImageIsoSurface* pSource, CWnd* pParent);
    ~CDialogCreateSTMTypeIsoSurface() override;

    const char* GetRuntimeClassName() const override { return "CDialogCreateSTMTypeIsoSurface"; }
    BOOL OnInitDialog() override;
    void OnApply();
    // The dialog's; null before an Apply that gave an image.
    const CImageSTM* GetResult() const { return m_pResult.get(); }

protected:
    DECLARE_MESSAGE_MAP()

private:
    const CImageIsoSurface* m_pSource;
    std::unique_ptr<CImageSTM> m_pResult;
    CNumericEdit m_editIsoValue;
    CNumericEdit m_editSize;
    CNumericEdit m_editPoints;
    double m_lfIsoValue = 1e-5;
    double m_lfSize = 50.0;
    int m_iPoints = 128;
    BOOL m_bFill = FALSE;
};
