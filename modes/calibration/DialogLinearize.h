#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreviewWithTools.h"
#include "view/ButtonLinearize.h"

class CImageSTM;

// "Linearize": the scanner's lateral non-linearity calibrated from one image of a regular
// grating. The user marks the origin and two lattice vectors on the map of marked points (left),
// pairs the features with the ideal lattice, fits the quadratics of X and Y (into the scanner's
// calibration file) and applies them (right); OK hands the corrected image, or an unchanged copy,
// to the image window. GUI thread only.
class CDialogLinearize : public CDialogResizing, public CLinearizeToolOwner
{
public:
    static constexpr const char* CAPTION = "Linearize";
    static constexpr const char* PROCESS_NAME = "NLLC";
    static constexpr const char* NOT_CALCULATED = "Not calculated";

    explicit CDialogLinearize(CWnd* pParent = nullptr);
    ~CDialogLinearize() override;

    const char* GetRuntimeClassName() const override { return "CDialogLinearize"; }

    // Two copies of the image: the one marked, the one corrected.
    void SetImage(const CImageSTM* pImage);
    CImageSTM* GetResultImage() const { return m_pResult.get(); }
    CButtonLinearize& GetTool() { return m_tool; }

    bool IsXForward() const override { return m_bXForward; }
    bool IsYUp() const override { return m_bYUp; }
    void SetVectorsRatio(double lfRatio) override;
    void SetVectorsAngle(double lfDegrees) override;
    double GetVectorsRatio() const { return m_lfRatio; }
    double GetVectorsAngle() const { return m_lfAngle; }
    // The coefficients shown: a0 … a2 (X), b0 … b2 (Y).
    const float* GetA() const { return m_arrA; }
    const float* GetB() const { return m_arrB; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnMarkVectors();
    void OnAssignPairs();
    void OnFit();
    void OnApply();
    void OnSet();
    void OnAutoOrigin();
    void OnCorrectVectors();
    // The four edits of the marked points: checked starts one, unchecked applies it.
    void OnToggle(UINT nID);
    void OnUndo();
    LRESULT OnVectorsMarked(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ShowCoefficients();
    void EnableControl(int nID, bool bEnable);

    std::unique_ptr<CImageSTM> m_pSource;
    std::unique_ptr<CImageSTM> m_pResult;
    CButtonLinearize m_tool;
    CButtonPreviewWithTools m_result;
    CNumericEdit m_editRatio;
    CNumericEdit m_editAngle;
    CNumericEdit m_arrEdits[6];
    float m_arrA[3] = {};
    float m_arrB[3] = {};
    float m_arrInvA[3] = {};
    float m_arrInvB[3] = {};
    double m_lfRatio = 1.0;
    double m_lfAngle = 0.0;
    bool m_bXForward = true;
    bool m_bYUp = false;
    bool m_bInitialised = false;
};
