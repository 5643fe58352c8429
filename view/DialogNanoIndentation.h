#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"

class CCurve;
class CCurveFZ;
class CCurveView;

// "Nanoindentation": a force curve taken on a soft sample against one taken on a hard reference
// becomes the indentation curve, the force against the difference of the two deflections over
// the lever's constant. The reference is chosen among the open force curves (calibrated first
// when it is not); the result opens as a new curve. The sample and the reference are the
// dialog's copies; the curve window's curve is not changed.
class CDialogNanoIndentation : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Nanoindentation";
    static constexpr const char* MESSAGE_ONE_CURVE = "Only one curve can be selected";
    static constexpr const char* MESSAGE_NOT_CALIBRATED =
        "The reference curve is not calibrated.\nWould you like to calibrate it?";
    static constexpr const char* MESSAGE_NOT_ENOUGH = "Not enough images selected";
    static constexpr const char* MESSAGE_ERROR = "Error while doing the process";
    static constexpr const char* RESULT_TITLE = "Indentation curve";

    // The sample is a copy of the view's curve; null when it could not be made.
    CDialogNanoIndentation(const CCurve* pSample, CCurveView* pView);
    ~CDialogNanoIndentation() override;

    const char* GetRuntimeClassName() const override { return "CDialogNanoIndentation"; }

    const CCurveFZ* GetSample() const { return m_pSample.get(); }
    const CCurveFZ* GetReference() const { return m_pReference.get(); }
    const CCurve* GetResult() const;
    const CString& GetReferenceName() const { return m_strReferenceName; }
    bool IsApplied() const { return m_bApplied; }

    // Takes the curve as the reference, calibrating it first when its lever is not known; false
    // when it was not taken.
    bool ChooseReference(CCurve* pCurve);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnChoose();
    // False, after its message, when no result came.
    bool Apply();
    void OnApply();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void ShowNames();

    CCurveView* m_pView;
    std::unique_ptr<CCurveFZ> m_pSample;
    std::unique_ptr<CCurveFZ> m_pReference;
    CButtonPreview m_previewSample;
    CButtonPreview m_previewReference;
    CButtonPreview m_previewResult;
    CString m_strSampleName;
    CString m_strReferenceName;
    CString m_strResultName;
    bool m_bApplied = false;
};
