#pragma once

#include "controls/DialogResizing.h"
#include "platform/win/String.h"

// The base of every approach and motor panel: what the acquisition frame and the scan's long-time
// Z stabilisation call on the panel without knowing its kind. The frame creates its one panel
// hidden and shows and hides it with its Approach command. GUI thread only.
class CDialogApproach : public CDialogResizing
{
public:
    explicit CDialogApproach(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Creates the window hidden, whatever the stored placement says.
    BOOL CreateHidden();
    // Creates the modeless window from the template, without a parent, placement restored.
    BOOL CreateModeless();
    virtual bool UsesXYOutputs() const { return true; }
    // A copy of the head's approach type; empty without a head.
    virtual CString GetApproachType() const;
    virtual void InitControls() {}
    // One coarse step: true towards the sample, false away from it (the inertial panel reads it the
    // other way round).
    virtual void OneStepMotion(bool /*bStep*/) {}
    UINT GetTemplateId() const { return m_nIDApproachTemplate; }
    const char* GetRuntimeClassName() const override { return "CDialogApproach"; }

protected:
    // The panel's own close: the acquisition frame hides it when it is the frame's panel, so that
    // the frame's pause of the temperature polling ends with it; otherwise it only hides.
    void HidePanel();

private:
    UINT m_nIDApproachTemplate;
};
