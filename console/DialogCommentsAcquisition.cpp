#include "console/DialogCommentsAcquisition.h"

#include <cmath>

#include "acquisition/Comments.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "controls/DialogLayout.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF EDITOR_BACKGROUND = RGB(255, 255, 200);

CComments* DocumentComments()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->GetComments() : nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogCommentsAcquisition, CZoltDialogBar)
ON_WM_DESTROY()
ON_CONTROL(EN_CHANGE, IDC_RICHEDIT_COMMENTS, &CDialogCommentsAcquisition::OnChangeComments)
ON_COMMAND(IDC_CHECK_KEEP_COMMENTS, &CDialogCommentsAcquisition::OnCheckKeepComments)
ON_MESSAGE(WM_CLEAR_COMMENTS, &CDialogCommentsAcquisition::OnClearComments)
END_MESSAGE_MAP()

CDialogCommentsAcquisition::CDialogCommentsAcquisition()
{
    if (CIniFile* pIni = GetIniFile())
    {
        const double lfKeep = pIni->GetNumber(SECTION, KEY_KEEP);
        m_bKeepComments = std::isfinite(lfKeep) && static_cast<int>(lfKeep) != 0 ? TRUE : FALSE;
    }
    if (CComments* pComments = DocumentComments())
    {
        pComments->SetText("");
        pComments->SetKept(m_bKeepComments != FALSE);
    }
}

CDialogCommentsAcquisition::~CDialogCommentsAcquisition()
{
    if (CIniFile* pIni = GetIniFile())
        pIni->SetInt(SECTION, KEY_KEEP, m_bKeepComments ? 1 : 0);
}

BOOL CDialogCommentsAcquisition::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 150, 80);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    m_pKeep = std::make_unique<CButton>();
    if (!m_pKeep->Create("Keep Comments when saving image",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, DialogUnitRect(4, 4, 142, 10),
                         this, IDC_CHECK_KEEP_COMMENTS))
        return FALSE;
    m_pKeep->SetCheck(m_bKeepComments ? 1 : 0);
    m_pEditor = std::make_unique<CRichEditCtrl>();
    if (!m_pEditor->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE,
                           DialogUnitRect(4, 16, 142, 60), this, IDC_RICHEDIT_COMMENTS))
        return FALSE;
    SetDspWindow(DSP_WINDOW_COMMENTS_DIALOG, GetSafeHwnd());
    return TRUE;
}

void CDialogCommentsAcquisition::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    if (m_pEditor)
    {
        m_pEditor->SetBackgroundColor(FALSE, EDITOR_BACKGROUND);
        m_pEditor->SetEventMask(m_pEditor->GetEventMask() | ENM_CHANGE);
    }
    SetWindowText("Comments");
}

void CDialogCommentsAcquisition::OnDestroy()
{
    if (GetDspWindow(DSP_WINDOW_COMMENTS_DIALOG) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_COMMENTS_DIALOG, nullptr);
    CZoltDialogBar::OnDestroy();
}

void CDialogCommentsAcquisition::ClearText()
{
    if (!m_pEditor || !m_pEditor->GetSafeHwnd())
        return;
    m_bClearing = true;
    m_pEditor->SetSel(0, -1);
    m_pEditor->ReplaceSel("");
    m_bClearing = false;
    m_strComments.Empty();
}

void CDialogCommentsAcquisition::OnChangeComments()
{
    if (m_bClearing || !m_pEditor)
        return;
    m_pEditor->GetWindowText(m_strComments);
    if (CComments* pComments = DocumentComments())
        pComments->SetText(m_strComments);
}

void CDialogCommentsAcquisition::OnCheckKeepComments()
{
    m_bKeepComments = m_pKeep && m_pKeep->GetCheck() != 0 ? TRUE : FALSE;
    if (CComments* pComments = DocumentComments())
        pComments->SetKept(m_bKeepComments != FALSE);
}

LRESULT CDialogCommentsAcquisition::OnClearComments(WPARAM, LPARAM)
{
    // A clearing that arrives after the user typed again would wipe the new comment from view.
    const CComments* pComments = DocumentComments();
    if (!pComments || pComments->GetText() == " ")
        ClearText();
    return 0;
}
