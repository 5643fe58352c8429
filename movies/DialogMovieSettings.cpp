#include "movies/DialogMovieSettings.h"

#include <algorithm>

#include "data/ImageMovie.h"
#include "platform/ui/ControlMessages.h"
#include "platform/win/CRuntime.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogMovieSettings, CZoltDialog)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogMovieSettings::OnNumericValueChanged)
END_MESSAGE_MAP()

CDialogMovieSettings::CDialogMovieSettings(CImageMovie* pMovie, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_MOVIE_SETTINGS, pParent), m_pMovie(pMovie)
{
    SetTemplateInDialogUnits(
        180, 100,
        {{"Static", "Viewing Speed [frames/s]:", SS_LEFT, 8, 10, 90, 10, IDC_STATIC},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 100, 8, 50, 12, IDC_EDIT_MOVIE_VIEWING_SPEED},
         {"ScrollBar", "", SBS_VERT, 152, 8, 10, 12, IDC_SCROLLBAR_MOVIE_VIEWING_SPEED},
         {"Button", "Palette range", BS_GROUPBOX, 6, 26, 168, 44, IDC_STATIC},
         {"Button", "Fit to frame Max/Min values", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 38, 150,
          10, IDC_RADIO_FIT_PALETTE_TO_FRAME},
         {"Button", "Fit to movie Max/Min values", BS_AUTORADIOBUTTON, 12, 52, 150, 10,
          IDC_RADIO_FIT_PALETTE_TO_MOVIE},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 78, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 96, 78, 50, 14, IDCANCEL}});
}

CDialogMovieSettings::~CDialogMovieSettings() = default;

void CDialogMovieSettings::SetDelay(int iMilliseconds)
{
    m_iDelay = std::max(iMilliseconds, 1);
    m_lfSpeed = 1000.0 / m_iDelay;
}

void CDialogMovieSettings::TakeSpeed(double lfSpeed)
{
    m_lfSpeed = std::clamp(lfSpeed, MINIMUM_SPEED, MAXIMUM_SPEED);
    m_iDelay = static_cast<int>(1000.0 / m_lfSpeed);
}

BOOL CDialogMovieSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Movie Settings");
    m_pEditSpeed = std::make_unique<CNumericEdit>(this);
    m_pEditSpeed->SubclassEdit(IDC_EDIT_MOVIE_VIEWING_SPEED, this, false, 3, 2, true, m_lfSpeed,
                               "Viewing Speed", -1, IDC_SCROLLBAR_MOVIE_VIEWING_SPEED);
    m_pEditSpeed->SetSteps(0, 1.0, 1.0, 1.0);
    m_pEditSpeed->SetMaximum(MAXIMUM_SPEED, true);
    m_pEditSpeed->SetMinimum(MINIMUM_SPEED, true);
    const bool bFitMovie = m_pMovie && m_pMovie->IsFitPaletteToMovie();
    CheckDlgButton(bFitMovie ? IDC_RADIO_FIT_PALETTE_TO_MOVIE : IDC_RADIO_FIT_PALETTE_TO_FRAME, BST_CHECKED);
    return TRUE;
}

LRESULT CDialogMovieSettings::OnNumericValueChanged(WPARAM, LPARAM lParam)
{
    if (!m_pEditSpeed || reinterpret_cast<CNumericEdit*>(lParam) != m_pEditSpeed.get())
        return 0;
    const double lfTyped = m_pEditSpeed->GetValue();
    TakeSpeed(lfTyped);
    if (m_lfSpeed != lfTyped)
        m_pEditSpeed->SetValue(m_lfSpeed, false, true);
    return 0;
}

void CDialogMovieSettings::OnOK()
{
    // A speed typed but not yet confirmed counts, as leaving the field does.
    if (m_pEditSpeed && m_pEditSpeed->GetSafeHwnd())
    {
        CString text;
        m_pEditSpeed->GetWindowText(text);
        if (const double lfTyped = StrtodC(text.GetString(), nullptr); lfTyped > 0.0)
            TakeSpeed(lfTyped);
    }
    if (m_pMovie)
        m_pMovie->SetFitPaletteToMovie(IsDlgButtonChecked(IDC_RADIO_FIT_PALETTE_TO_MOVIE) == BST_CHECKED);
    CZoltDialog::OnOK();
}
