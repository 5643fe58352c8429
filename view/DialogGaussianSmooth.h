#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreviewWithTools.h"
#include "foundation/Mx.h"
#include "process/GraphProcessMultipleInterface.h"

class CGraph;
class CImageSTM;

// "Gaussian Smooth": an image convolved with a Gaussian whose weight falls to 0.1 at the decay
// distances along X and Y (matrix points), the raw and the smoothed image side by side. Apply runs
// the smoothing in the background, "Create Window" opens the result, or in multiple mode applies
// it to every chosen image. Enter applies; Exit, Escape and the close box wait while a run goes on.
// GUI thread only.
class CDialogGaussianSmooth : public CDialogResizing, public CGraphProcessMultipleInterface
{
public:
    static constexpr const char* CAPTION = "Gaussian Smooth";

    CDialogGaussianSmooth(const CImageSTM* pImage, CWnd* pParent = nullptr);
    ~CDialogGaussianSmooth() override;

    const char* GetRuntimeClassName() const override { return "CDialogGaussianSmooth"; }

    // The kernel of the decay distances, each held to 0 … the larger side: n x n with
    // n = max(X, Y) + 1 and its centre at n / 2, normalised to a sum of 1. A distance of 0 takes
    // the limit: weight only on the centre line across it. FALSE when the kernel cannot be made.
    static BOOL BuildKernel(int iDecayX, int iDecayY, int iLargerSide, CMx<double>& kernel);

    int GetDecayX() const { return m_iDecayX; }
    int GetDecayY() const { return m_iDecayY; }
    // The last result, or null; the dialog's.
    CImageSTM* GetResult() const { return m_pResult.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter applies instead of closing.
    void OnOK() override;
    void OnCancel() override;
    void OnProcessFinished(CGraph** ppOutputs, int nOutputs) override;
    void OnApply();
    void OnCreateWindow();
    LRESULT OnDecayChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CGraphProcess* NewProcess();
    void ShowResult();
    void UpdateControlStates();

    bool m_bInitialised = false;
    std::unique_ptr<CImageSTM> m_pSource;
    std::unique_ptr<CImageSTM> m_pResult;
    CNumericEdit m_editX;
    CNumericEdit m_editY;
    CMx<double> m_mxKernel;
    int m_iDecayX = 1;
    int m_iDecayY = 1;
    CButtonPreviewWithTools m_previewFiltered;
    CButtonPreviewWithTools m_previewRaw;
};
