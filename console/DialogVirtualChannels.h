#pragma once

#include <memory>
#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CNumericColorEdit;

// The acquisition frame's "Virtual Channels" panel: the fraction of the normal force taken from
// the lateral force (shown in percent, applied by Update or Enter) and the form of the phase
// normalisation (applied at once), both in the acquisition's virtual-channels data. The
// decoupling belongs to force heads: its controls are live only under an AFM or MFM head. Without
// the data its handlers do nothing. GUI thread.
class CDialogVirtualChannels : public CZoltDialogBar
{
public:
    CDialogVirtualChannels();
    ~CDialogVirtualChannels() override;

    const char* GetRuntimeClassName() const override { return "CDialogVirtualChannels"; }

    void InitToolTips() override;

    CNumericColorEdit* GetFactorEdit() const { return m_pEditFactor.get(); }
    int GetSelection() const { return m_iSelection; }

protected:
    BOOL OnInitDialog() override;
    void OnUpdateFactor();
    LRESULT OnFactorEntered(WPARAM wParam, LPARAM lParam);
    void OnNormalization(UINT nID);
    void OnUpdateDecoupling(CCmdUI* pCmdUI);
    void OnUpdateNormalization(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void ShowSelection();

    std::unique_ptr<CNumericColorEdit> m_pEditFactor;
    // 0 arctangent, 1 arccosine.
    int m_iSelection = 0;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
