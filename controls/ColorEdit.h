#pragma once

#include "controls/ColorEditInterface.h"
#include "platform/ui/Edit.h"

// wParam 0, lParam the field: sent to the owner after each change of the text.
inline constexpr UINT WM_COLOR_EDIT_CHANGED = WM_APP + 0x43;
// wParam 0, lParam the field: posted to the owner when Enter was released.
inline constexpr UINT WM_COLOR_EDIT_ENTER = WM_APP + 0x44;

// A text field whose background shows whether its text is the one its owner applied; Escape
// brings the applied text back. GUI thread only.
class CColorEdit : public CEdit, public CColorEditInterface
{
public:
    CColorEdit(CWnd* pOwner, COLORREF crNormal, COLORREF crReadOnly, COLORREF crModified,
               COLORREF crModifiedReadOnly, COLORREF crText);

    CString GetText() const;
    const CString& GetAppliedText() const { return m_strAppliedText; }
    // Shows the text (judged against the previous applied one), then makes it the applied one.
    void SetText(const CString& strText);
    // The shown text becomes the applied one.
    void ApplyText();
    void RevertText();
    void SetEditable();

    bool IsModified() const override;
    bool IsReadOnly() const override { return m_bReadOnly; }

    // Owners set it directly to make the field read-only.
    bool m_bReadOnly = false;

protected:
    BOOL GetControlColors(COLORREF* pText, COLORREF* pBackground) override;
    void OnChangeReflect();
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pOwnerWnd;
    CString m_strAppliedText;
};
