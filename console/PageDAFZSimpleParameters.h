#pragma once

#include <memory>

#include "console/CurveFZPropertyPage.h"
#include "data/CurveButtonPreviewWithTools.h"

class CCurve;
class CCurveAcqSettings;
class CNumericColorEdit;

// The page of a curve sheet in the Simple level: one preview, the ramp (the Z motion of FZ and IZ
// curves, two voltages of IV and ZV curves), "Do Curve", the save of the curve just taken and the
// kind's default parameters. It works on the basic settings of its kind alone and writes their
// section when it goes. GUI thread only; the run reaches it by posted messages.
class CPageDAFZSimpleParameters : public CCurveFZPropertyPage
{
public:
    explicit CPageDAFZSimpleParameters(const CString& strKind);
    ~CPageDAFZSimpleParameters() override;

    const char* GetRuntimeClassName() const override { return "CPageDAFZSimpleParameters"; }
    BOOL OnInitDialog() override;

    CCurveAcqSettings* GetBasicSettings() const;
    // Takes the edits into the basic settings and prepares a run that reports to this page;
    // nothing while one runs.
    void StartAcquisition();
    // The shown curve saved under the acquisition's next name; with bNotify the remote clients
    // are told of the file. The path, or an empty text when nothing was saved.
    CString SaveDisplayedCurve(bool bNotify);
    void UpdateSaveToolTip();
    CNumericColorEdit* GetFirstEdit() const { return m_pFirstEdit.get(); }
    CNumericColorEdit* GetSecondEdit() const { return m_pSecondEdit.get(); }
    CCurve* GetShownCurve() const { return m_pCurveCopy.get(); }
    CCurveButtonPreviewWithTools& GetPreview() { return m_preview; }
    int GetCurvesCome() const { return m_iCurvesCome; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnButtonFzDoIt();
    void OnButtonSave();
    void OnButtonDefaultParameters();
    void OnDestroy();
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurveAcquired(WPARAM wParam, LPARAM lParam);
    LRESULT OnAcquisitionFinished(WPARAM wParam, LPARAM lParam);
    LRESULT OnSavingNumberChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The display data's single view remade at the settings' points, every value 0, and the
    // preview emptied with its crosshair.
    void ResetDisplayCurve();
    void WriteBasicSection();

    CCurveButtonPreviewWithTools m_preview;
    std::unique_ptr<CNumericColorEdit> m_pFirstEdit;
    std::unique_ptr<CNumericColorEdit> m_pSecondEdit;
    std::unique_ptr<CCurve> m_pCurveCopy;
    // The curves the run in progress or the last one brought.
    int m_iCurvesCome = 0;
};
