#pragma once

#include "platform/ui/Dialog.h"

class CPropertySheet;

// One page of a property sheet: a dialog made as a child of its sheet when the sheet first shows
// it. Its caption is the text of its tab. GUI thread only.
class CPropertyPage : public CDialog
{
public:
    // The caption id and the page structure size are kept for the caller; SetCaption gives the text.
    explicit CPropertyPage(UINT nIDTemplate = 0, UINT nIDCaption = 0, DWORD dwSize = 0);

    void SetCaption(const CString& strCaption) { m_strCaption = strCaption; }
    const CString& GetCaption() const { return m_strCaption; }
    UINT GetCaptionID() const { return m_nIDCaption; }

    // The page becomes the active one: on the first activation nothing moves, on every later one
    // the members move into the controls (UpdateData(FALSE)). TRUE lets it show.
    virtual BOOL OnSetActive();
    // The page stops being the active one: the controls move into the members; FALSE keeps it.
    virtual BOOL OnKillActive();
    // The sheet's OK reaches every page that was made: OnApply calls OnOK and lets the sheet close
    // (FALSE keeps it open). A page's OnOK stores its settings; it ends nothing itself.
    virtual BOOL OnApply();
    void OnOK() override;
    // Wizard moves: 0 the neighbouring page, -1 stays, else the template id of the page to show.
    virtual LRESULT OnWizardBack() { return 0; }
    virtual LRESULT OnWizardNext() { return 0; }
    // TRUE lets the wizard end.
    virtual BOOL OnWizardFinish() { return TRUE; }
    // Cancel was pressed while the page is active: TRUE lets the sheet close.
    virtual BOOL OnQueryCancel() { return TRUE; }
    UINT GetTemplateID() const { return m_nIDTemplate; }

    // Made by the sheet, as its child.
    BOOL CreatePage(CPropertySheet* pSheet);

protected:
    BOOL m_bFirstSetActive = TRUE;

private:
    UINT m_nIDCaption;
    DWORD m_dwSize;
    CString m_strCaption;
};
