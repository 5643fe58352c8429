#pragma once

#include <memory>

#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CButton;
class CRichEditCtrl;

inline constexpr UINT IDD_DIALOG_COMMENTS_ACQUISITION = 232;
inline constexpr UINT IDC_CHECK_KEEP_COMMENTS = 1504;

// The acquisition's comments bar: what the user types becomes the comment of the next acquired
// image or curve, and "Keep Comments when saving image" keeps it for the ones after (remembered as
// "Keep Comments" of "Comments Settings"). The header writers of any thread clear it by a post
// (WM_CLEAR_COMMENTS), which the bar ignores once the user has typed again. GUI thread only.
class CDialogCommentsAcquisition : public CZoltDialogBar
{
public:
    static constexpr const char* SECTION = "Comments Settings";
    static constexpr const char* KEY_KEEP = "Keep Comments";

    // The keep flag from the settings; the document's comments empty and kept as it says.
    CDialogCommentsAcquisition();
    // The keep flag back to the settings.
    ~CDialogCommentsAcquisition() override;
    CDialogCommentsAcquisition(const CDialogCommentsAcquisition&) = delete;
    CDialogCommentsAcquisition& operator=(const CDialogCommentsAcquisition&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogCommentsAcquisition"; }
    // The light yellow editor that tells every change, and the caption "Comments".
    void InitToolTips() override;

    CRichEditCtrl* GetEditor() const { return m_pEditor.get(); }
    CButton* GetKeepBox() const { return m_pKeep.get(); }
    // Empties the editor without touching the stored comment.
    void ClearText();

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnChangeComments();
    void OnCheckKeepComments();
    LRESULT OnClearComments(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CButton> m_pKeep;
    std::unique_ptr<CRichEditCtrl> m_pEditor;
    CString m_strComments;
    BOOL m_bKeepComments = FALSE;
    // The editor is being emptied for a header writer: its change is not the user's.
    bool m_bClearing = false;
};
