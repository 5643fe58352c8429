#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreviewWithTools.h"

class CGraph;
class CImageSTM;

// "Dilation": the image a tip of the given X and Y radii (nm) would record over the surface, run
// in the background on a copy of the image as often as wanted, the last result previewed. The
// radii start at 1 % of the image's larger side; a change of X sets Y too. While a run goes on
// only "Stop" works: OK, Cancel, Escape and the close box wait for its end. GUI thread only.
class CDialogDilation : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Dilation";
    static constexpr const char* SECTION = "Tip dilation";
    static constexpr const char* KEY_X_RADIUS = "X Radius (nm)";
    static constexpr const char* KEY_Y_RADIUS = "Y Radius (nm)";

    CDialogDilation(const CImageSTM* pImage, CWnd* pParent = nullptr);
    ~CDialogDilation() override;

    const char* GetRuntimeClassName() const override { return "CDialogDilation"; }
    // The last result, or the unchanged copy before any run; the dialog's.
    CGraph* GetResult() const { return m_pResult; }
    double GetRadiusX() const { return m_lfRadiusX; }
    double GetRadiusY() const { return m_lfRadiusY; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnProcessFinished(CGraph** ppOutputs, int nOutputs) override;
    void OnDilate();
    LRESULT OnRadiusChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void UpdateControlStates();

    CButtonPreviewWithTools m_preview;
    std::unique_ptr<CImageSTM> m_pSource;
    CGraph* m_pResult = nullptr;
    CNumericEdit m_editX;
    CNumericEdit m_editY;
    double m_lfRadiusX = 0.0;
    double m_lfRadiusY = 0.0;
    // The radii of the run going on, which its result records.
    double m_lfRunRadiusX = 0.0;
    double m_lfRunRadiusY = 0.0;
    bool m_bInitialised = false;
};
