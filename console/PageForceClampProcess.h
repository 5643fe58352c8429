#pragma once

#include <memory>

#include "controls/PropertyPageResizing.h"
#include "data/CurveButtonPreviewWithTools.h"

class CCmdUI;
class CNumericColorEdit;
class CScrollBar;

// The third page of the force-clamp sheet: Start and Stop of the run on the DSP thread, the Z and
// normal-force curves of the shown curve, and their saving. While the run goes on the editing
// pages cannot be chosen. Every wait for the DSP thread is bounded by the board's response time.
// GUI thread only.
class CPageForceClampProcess : public CPropertyPageResizing
{
public:
    CPageForceClampProcess();
    ~CPageForceClampProcess() override;

    const char* GetRuntimeClassName() const override { return "CPageForceClampProcess"; }
    BOOL OnInitDialog() override;

    // The DSP thread runs the clamp.
    static bool IsForceClampRunning();
    // The settings can start a run; the text of what stops it (empty without settings), and the
    // samples a step of the programme takes set from its time.
    static bool CheckSettings(CString* pstrError);
    void StartRun();
    void StopRun();
    // Both previews show the curves of the shown curve's group, or nothing.
    void ShowCurves();
    void EmptyPreviews();
    // 0 the Z curve, 1 the normal force of the shown curve, under the acquisition's next name.
    void SaveCurve(int iCurve);
    int GetShownCurve() const;
    CNumericColorEdit* GetCurveNumberEdit() const { return m_pCurveNumberEdit.get(); }
    CNumericColorEdit* GetPointsEdit() const { return m_pPointsEdit.get(); }
    CCurveButtonPreviewWithTools& GetPreview(int iCurve) { return iCurve == 0 ? m_previewZ : m_previewForce; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnForceClampStart(WPARAM wParam, LPARAM lParam);
    LRESULT OnForceClampNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericValueValidated(WPARAM wParam, LPARAM lParam);
    void OnButtonStart();
    void OnButtonSaveZ();
    void OnButtonSaveForce();
    void OnUpdateStart(CCmdUI* pCmdUI);
    void OnUpdateIdleControls(CCmdUI* pCmdUI);
    void OnUpdateSave(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Sets the DSP thread's action and waits, bounded, for it to take it; false (logged) when it
    // did not.
    static bool SetThreadActionAndWait(int iAction);
    // The editing pages chosen or not, the button's text.
    void SetRunningControls(bool bRunning);
    void UpdateCurveNumberRange();

    CCurveButtonPreviewWithTools m_previewZ;
    CCurveButtonPreviewWithTools m_previewForce;
    std::unique_ptr<CNumericColorEdit> m_pCurveNumberEdit;
    std::unique_ptr<CNumericColorEdit> m_pPointsEdit;
    int m_iSavedThreadAction = 0;
    bool m_bRunning = false;
};
