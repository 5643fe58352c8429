#pragma once

#include "platform/ui/RichEditCtrl.h"
#include "platform/win/Types.h"

class CTextProperties;

// Sent to the parent (no arguments) after the user changed the text of the editor.
inline constexpr UINT WM_RICH_TEXT_CHANGED = WM_APP + 0x8D;

// The rich edit in which the user edits the text of text properties: every change goes back into
// the attached properties (marked as edited), and typed characters take the properties' font.
// With change handling off (while the program shows a text in it) changes are not taken.
class CCustomRichEditCtrl : public CRichEditCtrl
{
public:
    CCustomRichEditCtrl() = default;
    ~CCustomRichEditCtrl() override;

    void SetTextProperties(CTextProperties* pProperties) { m_pTextProperties = pProperties; }
    void EnableChangeNotification(bool bEnable) { m_bChangeNotification = bEnable; }
    bool IsChangeNotificationEnabled() const { return m_bChangeNotification; }
    // Takes the edit's text and formats into the properties and tells the parent, as after the
    // user's typing; a change of formats alone is not notified by the edit itself.
    void TakeText();

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChange();

    DECLARE_MESSAGE_MAP()

private:
    CTextProperties* m_pTextProperties = nullptr;
    bool m_bChangeNotification = true;
};
