#pragma once

#include "platform/ui/ControlBar.h"
#include "platform/win/Size.h"
#include "platform/win/Types.h"

// A control bar that holds the controls of a dialog: the derived bar makes them in
// OnInitDialog, which Create calls once the window exists. Commands of its controls go to the
// bar, then to its frame (and on through the frame's routing). GUI thread only.
class CDialogBar : public CControlBar
{
public:
    CDialogBar();
    ~CDialogBar() override;

    // nStyle holds the CBRS_ side the bar first sits at; nID is the bar's own id.
    virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    UINT GetTemplateID() const { return m_nIDTemplate; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // Makes the controls; TRUE on success.
    virtual BOOL OnInitDialog();

    UINT m_nIDTemplate = 0;
    // The size the bar asks for (its controls' extent when 0).
    CSize m_sizeDefault;
};
