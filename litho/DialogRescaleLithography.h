#pragma once

#include <memory>

#include "controls/DialogResizing.h"

class CLithoInstruction;
class CNumericEdit;

// "Rescale Lithography": scales the figures it is given by an X and a Y factor, kept equal with
// Keep proportion, or fitted so that the whole program fills the lithography area. GUI thread only.
class CDialogRescaleLithography : public CDialogResizing
{
public:
    explicit CDialogRescaleLithography(CWnd* pParent = nullptr);
    ~CDialogRescaleLithography() override;

    const char* GetRuntimeClassName() const override { return "CDialogRescaleLithography"; }

    // The instruction OK scales (not owned); null: OK scales nothing.
    void SetTarget(CLithoInstruction* pTarget) { m_pTarget = pTarget; }
    double GetXFactor() const { return m_lfXFactor; }
    double GetYFactor() const { return m_lfYFactor; }
    bool IsKeepProportion() const { return m_bKeepProportion; }
    bool IsFitToWindow() const { return m_bFitToWindow; }
    CNumericEdit* GetXEdit() const { return m_pEditX.get(); }
    CNumericEdit* GetYEdit() const { return m_pEditY.get(); }

    // The check boxes' handlers, public for the tests that drive the dialog.
    void OnCheckBox();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ReadControls();
    void UpdateControls();

    CLithoInstruction* m_pTarget = nullptr;
    double m_lfXFactor = 1.0;
    double m_lfYFactor = 1.0;
    bool m_bKeepProportion = true;
    bool m_bFitToWindow = false;
    // The values the edits last reported, so that a copy into the other edit is not copied back.
    double m_lfLastX = 1.0;
    double m_lfLastY = 1.0;
    bool m_bUpdating = false;
    std::unique_ptr<CNumericEdit> m_pEditX;
    std::unique_ptr<CNumericEdit> m_pEditY;
};
