#include "movies/DialogMovieRemoveFrames.h"

#include <algorithm>
#include <cstdlib>

#include "data/ImageMovie.h"
#include "foundation/SystemHelpers.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT MODE_RADIOS[] = {IDC_RADIO_REMOVE_CURRENT_FRAME, IDC_RADIO_REMOVE_TO_LAST_FRAME,
                                IDC_RADIO_REMOVE_FROM_FIRST_FRAME};
} // namespace

BEGIN_MESSAGE_MAP(CDialogMovieRemoveFrames, CZoltDialog)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogMovieRemoveFrames::OnNumericValueChanged)
ON_COMMAND(ID_APPLY, &CDialogMovieRemoveFrames::OnApply)
ON_COMMAND(IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK, &CDialogMovieRemoveFrames::OnOK)
END_MESSAGE_MAP()

CDialogMovieRemoveFrames::CDialogMovieRemoveFrames(CImageMovie* pMovie, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_MOVIE_REMOVEFRAMES, pParent), m_pMovie(pMovie)
{
    if (m_pMovie)
    {
        m_pMovie->m_bContinuousPlay = true;
        m_pMovieCopy = std::make_unique<CImageMovie>(m_pMovie);
        m_pMovieCopy->m_bContinuousPlay = false;
    }
    SetTemplateInDialogUnits(
        230, 190,
        {{"Button", "Remove current frame", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 8, 8, 158, 10,
          IDC_RADIO_REMOVE_CURRENT_FRAME},
         {"Button", "Remove from current frame to last frame", BS_AUTORADIOBUTTON, 8, 22, 158, 10,
          IDC_RADIO_REMOVE_TO_LAST_FRAME},
         {"Button", "Remove from first frame to current frame", BS_AUTORADIOBUTTON, 8, 36, 158, 10,
          IDC_RADIO_REMOVE_FROM_FIRST_FRAME},
         {"Button", "", BS_OWNERDRAW, 172, 6, 50, 50, IDC_BUTTON_MOVIE_FROM_STM_PREVIEW},
         {"Button", "CURRENT FRAME:", BS_GROUPBOX, 6, 52, 150, 112, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 14, 62, 80, 80, IDC_BUTTON_MOVIE_FROM_STM_CURRENT},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 14, 146, 50, 12, IDC_EDIT_REMOVE_FRAMES_CURRENT},
         {"ScrollBar", "", SBS_VERT, 66, 146, 10, 12, IDC_SCROLLBAR_REMOVE_FRAMES},
         {"Button", "Apply", WS_TABSTOP, 170, 100, 50, 14, ID_APPLY},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 170, 50, 14, IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK},
         {"Button", "Cancel", WS_TABSTOP, 120, 170, 50, 14, IDCANCEL}});
}

CDialogMovieRemoveFrames::~CDialogMovieRemoveFrames()
{
    m_previewMovie.SetGraph(nullptr);
    m_previewCopy.SetGraph(nullptr);
}

BOOL CDialogMovieRemoveFrames::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Remove Movie Frames");
    CheckDlgButton(MODE_RADIOS[m_iMode], BST_CHECKED);
    if (!m_pMovieCopy)
        return TRUE;
    m_previewMovie.SetGraph(m_pMovie);
    m_previewCopy.SetGraph(m_pMovieCopy.get());
    PrepareMoviePreviews(this, {{&m_previewMovie, IDC_BUTTON_MOVIE_FROM_STM_PREVIEW},
                                {&m_previewCopy, IDC_BUTTON_MOVIE_FROM_STM_CURRENT}});
    const int iPosition = m_pMovieCopy->GetCurrentFrame(TRUE) - m_pMovieCopy->GetFirstFrame(false);
    m_pEditFrame = std::make_unique<CNumericEdit>(this);
    m_pEditFrame->SubclassEdit(IDC_EDIT_REMOVE_FRAMES_CURRENT, this, false, 5, 0, true,
                               std::max(iPosition, 0), "Current frame", -1, IDC_SCROLLBAR_REMOVE_FRAMES);
    m_pEditFrame->SetSteps(0, 1.0, 1.0, 1.0);
    m_pEditFrame->SetMinimum(0.0, true);
    UpdateLimits(std::max(iPosition, 0));
    RefreshPreviews();
    return TRUE;
}

void CDialogMovieRemoveFrames::UpdateLimits(int iPosition)
{
    const int iLast = std::max(m_pMovieCopy->GetNumberOfFrames(false) - 1, 0);
    m_pEditFrame->SetMaximum(iLast, true);
    m_pEditFrame->SetValue(std::clamp(iPosition, 0, iLast), false, true);
    const BOOL bMany = iLast > 0 ? TRUE : FALSE;
    for (const int nID : {IDC_RADIO_REMOVE_CURRENT_FRAME, IDC_RADIO_REMOVE_TO_LAST_FRAME,
                          IDC_RADIO_REMOVE_FROM_FIRST_FRAME, ID_APPLY})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bMany);
}

LRESULT CDialogMovieRemoveFrames::OnNumericValueChanged(WPARAM, LPARAM lParam)
{
    if (!m_pEditFrame || reinterpret_cast<CNumericEdit*>(lParam) != m_pEditFrame.get())
        return 0;
    const int iLast = std::max(m_pMovieCopy->GetNumberOfFrames(false) - 1, 0);
    const int iPosition = std::clamp(static_cast<int>(m_pEditFrame->GetValue()), 0, iLast);
    if (iPosition != static_cast<int>(m_pEditFrame->GetValue()))
        m_pEditFrame->SetValue(iPosition, false, true);
    m_pMovieCopy->SetCurrentFrame(iPosition, FALSE);
    m_previewCopy.Refresh(FALSE, TRUE);
    return 0;
}

void CDialogMovieRemoveFrames::OnApply()
{
    if (!m_pMovie || !m_pMovieCopy || !m_pEditFrame)
        return;
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(MODE_RADIOS[i]) == BST_CHECKED)
            m_iMode = i;
    // A position typed but not yet confirmed counts, as leaving the field does.
    CString text;
    m_pEditFrame->GetWindowText(text);
    const int iLast = std::max(m_pMovieCopy->GetNumberOfFrames(false) - 1, 0);
    const int iPosition = std::clamp(std::atoi(text.GetString()), 0, iLast);
    if ((iPosition == 0 && m_iMode == CImageMovie::REMOVE_TO_LAST) ||
        (iPosition == iLast && m_iMode == CImageMovie::REMOVE_FROM_FIRST))
    {
        ShowErrorMessage(MESSAGE_EMPTY_MOVIE, "", false, false);
        return;
    }
    if (!m_pMovieCopy->RemoveFrames(iPosition, m_iMode) || !m_pMovie->RemoveFrames(iPosition, m_iMode))
        return;
    UpdateLimits(m_iMode == CImageMovie::REMOVE_FROM_FIRST ? 0
                 : m_iMode == CImageMovie::REMOVE_TO_LAST  ? m_pMovieCopy->GetNumberOfFrames(false) - 1
                                                           : iPosition);
    m_pMovieCopy->SetCurrentFrame(static_cast<int>(m_pEditFrame->GetValue()), FALSE);
    RefreshPreviews();
}

void CDialogMovieRemoveFrames::RefreshPreviews()
{
    m_previewMovie.Refresh(FALSE, TRUE);
    m_previewCopy.Refresh(FALSE, TRUE);
}
