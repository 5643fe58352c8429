#include "movies/MovParticleMovementAnalysisSettingsDialog.h"

#include <algorithm>

#include "controls/NumericEdit.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

namespace
{
struct SymbolEdit_t
{
    UINT nLabel;
    UINT nEdit;
    UINT nBar;
    const char* pszKey;
    int iDefault;
};
constexpr SymbolEdit_t SYMBOL_EDITS[] = {
    {IDC_LINE_WIDTH, IDC_EDIT_PARTICLE_MOVEMENT_ANALYSIS_LINE_WIDTH,
     IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_LINE_WIDTH,
     CMovParticleMovementAnalysisSettingsDialog::KEY_LINE_WIDTH,
     CMovParticleMovementAnalysisSettingsDialog::DEFAULT_LINE_WIDTH},
    {IDC_CROSS_WIDTH, IDC_EDIT_PARTICLE_MOVEMENT_ANALYSIS_CROSS_WIDTH,
     IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_CROSS_WIDTH,
     CMovParticleMovementAnalysisSettingsDialog::KEY_CROSS_WIDTH,
     CMovParticleMovementAnalysisSettingsDialog::DEFAULT_CROSS_WIDTH},
    {IDC_CROSS_SIZE, IDC_EDIT_PARTICLE_MOVEMENT_ANALYSIS_CROSS_SIZE,
     IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_CROSS_SIZE,
     CMovParticleMovementAnalysisSettingsDialog::KEY_CROSS_LENGTH,
     CMovParticleMovementAnalysisSettingsDialog::DEFAULT_CROSS_LENGTH},
};
} // namespace

BEGIN_MESSAGE_MAP(CMovParticleMovementAnalysisSettingsDialog, CZoltDialog)
ON_MESSAGE(WM_HSCROLL, &CMovParticleMovementAnalysisSettingsDialog::OnHScrollMessage)
END_MESSAGE_MAP()

CMovParticleMovementAnalysisSettingsDialog::CMovParticleMovementAnalysisSettingsDialog(
    const CImageMovie* pMovie, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_MOVIE_PARTICLE_MOV_ANALYSIS_SETTINGS, pParent), m_pMovie(pMovie)
{
    const DWORD RADIO_FIRST = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
    SetTemplateInDialogUnits(
        280, 230,
        {{"Button", "Reference", BS_GROUPBOX, 6, 4, 130, 40, IDC_STATIC},
         {"Button", "First Frame", RADIO_FIRST, 12, 16, 110, 10,
          IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_FIRST_FRAME},
         {"Button", "Previous Frame ", BS_AUTORADIOBUTTON, 12, 28, 110, 10,
          IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_PREVIOUS_FRAME},
         {"Button", "Method", BS_GROUPBOX, 144, 4, 130, 40, IDC_STATIC},
         {"Button", "Correlation", RADIO_FIRST, 150, 16, 110, 10,
          IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_CORRELATION},
         {"Button", "Difference Square", BS_AUTORADIOBUTTON, 150, 28, 110, 10,
          IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_DIFFERENCE_SQUARE},
         {"Button", "Offset", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 50, 60, 10,
          IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_OFFSET},
         {"Button", "Plane", BS_AUTOCHECKBOX | WS_TABSTOP, 80, 50, 60, 10,
          IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_PLANE},
         {"Button", "Influence Radius (nm):", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 66, 120, 10,
          IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 140, 64, 50, 12,
          IDC_EDIT_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS_NM},
         {"ScrollBar", "", SBS_HORZ, 192, 64, 20, 12, IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_INFLUENCE_RADIUS},
         {"Button", "Smooth Influence Radius", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 82, 120, 10,
          IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_GAUSSIAN_INFLUENCE_RADIUS},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 140, 80, 50, 12,
          IDC_EDIT_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_GAUSSIAN_FACTOR_INFLUENCE_RADIUS},
         {"ScrollBar", "", SBS_HORZ, 192, 80, 20, 12,
          IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_GAUSSIAN_FACTOR_INFLUENCE_RADIUS},
         {"Button", "Emphasize Centers Values", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 98, 120, 10,
          IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_GAUSSIAN_EMPHASIZE_CENTERS_VALUES},
         {"Static", "Influence Factor", SS_LEFT, 216, 98, 60, 10,
          IDC_STATIC_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_GAUSSIAN_FACTOR_EMPHASIZE_CENTERS_VALUES},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 140, 96, 50, 12,
          IDC_EDIT_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_GAUSSIAN_FACTOR_EMPHASIZE_CENTERS_VALUES},
         {"ScrollBar", "", SBS_HORZ, 192, 96, 20, 12,
          IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_GAUSSIAN_FACTOR_EMPHASIZE_CENTERS_VALUES},
         {"Button", "Symbols", BS_GROUPBOX, 6, 114, 268, 70, IDC_STATIC},
         {"Button", "Auto", RADIO_FIRST, 12, 126, 50, 10, IDC_RADIO_PMA_REPRESENTATION_SETTINGS_AUTO},
         {"Button", "User", BS_AUTORADIOBUTTON, 70, 126, 50, 10, IDC_RADIO_PMA_REPRESENTATION_SETTINGS_USER},
         {"Static", "Line width", SS_LEFT, 12, 142, 60, 10, IDC_LINE_WIDTH},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 80, 140, 40, 12,
          IDC_EDIT_PARTICLE_MOVEMENT_ANALYSIS_LINE_WIDTH},
         {"ScrollBar", "", SBS_HORZ, 122, 140, 20, 12, IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_LINE_WIDTH},
         {"Static", "Cross width", SS_LEFT, 12, 156, 60, 10, IDC_CROSS_WIDTH},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 80, 154, 40, 12,
          IDC_EDIT_PARTICLE_MOVEMENT_ANALYSIS_CROSS_WIDTH},
         {"ScrollBar", "", SBS_HORZ, 122, 154, 20, 12, IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_CROSS_WIDTH},
         {"Static", "Cross length", SS_LEFT, 12, 170, 60, 10, IDC_CROSS_SIZE},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 80, 168, 40, 12,
          IDC_EDIT_PARTICLE_MOVEMENT_ANALYSIS_CROSS_SIZE},
         {"ScrollBar", "", SBS_HORZ, 122, 168, 20, 12, IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_CROSS_SIZE},
         {"Button", "Frame by frame", RADIO_FIRST, 12, 190, 80, 10, IDC_PARTICLE_MOV_ANALYSIS_FRAME_BY_FRAME},
         {"Button", "Continuous", BS_AUTORADIOBUTTON, 100, 190, 80, 10, IDC_PARTICLE_MOV_ANALYSIS_CONTINUOUS},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 208, 56, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 214, 208, 56, 14, IDCANCEL}});
}

CMovParticleMovementAnalysisSettingsDialog::~CMovParticleMovementAnalysisSettingsDialog() = default;

void CMovParticleMovementAnalysisSettingsDialog::Enable(UINT nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

BOOL CMovParticleMovementAnalysisSettingsDialog::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Particle Movement Automatic Calculation Parameters");
    const CMeasure x = m_pMovie ? m_pMovie->GetXAmplitude().GetNormalized() : CMeasure(1.0, "nm");
    const CMeasure y = m_pMovie ? m_pMovie->GetYAmplitude() : CMeasure(1.0, "nm");
    m_strRadiusUnit = x.GetUnit();
    SetDlgItemText(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS,
                   "Influence Radius (" + m_strRadiusUnit + "):");
    CIniFile* pIni = GetIniFile();
    std::unique_ptr<CNumericEdit>* arrSymbols[] = {&m_pEditLineWidth, &m_pEditCrossWidth,
                                                   &m_pEditCrossLength};
    for (size_t i = 0; i < std::size(SYMBOL_EDITS); ++i)
    {
        const SymbolEdit_t& symbol = SYMBOL_EDITS[i];
        const bool bStored = pIni && pIni->HasKey(CImageSTM::SECTION_REPRESENTATION_SETTINGS, symbol.pszKey);
        const double lfValue =
            bStored ? pIni->GetNumber(CImageSTM::SECTION_REPRESENTATION_SETTINGS, symbol.pszKey)
                    : symbol.iDefault;
        auto& pEdit = *arrSymbols[i];
        pEdit = std::make_unique<CNumericEdit>(this);
        pEdit->SubclassEdit(symbol.nEdit, this, false, 2, 0, true, lfValue, "Size");
        pEdit->SetMinimum(1.0, false);
        pEdit->SetMaximum(20.0, true);
        pEdit->SetSteps(0, 1.0, 1.0, 1.0);
    }
    const CString type =
        pIni && pIni->HasKey(CImageSTM::SECTION_REPRESENTATION_SETTINGS, KEY_REPRESENTATION_TYPE)
            ? pIni->GetString(CImageSTM::SECTION_REPRESENTATION_SETTINGS, KEY_REPRESENTATION_TYPE)
            : CString(REPRESENTATION_AUTO);
    CheckDlgButton(type == REPRESENTATION_AUTO ? IDC_RADIO_PMA_REPRESENTATION_SETTINGS_AUTO
                                               : IDC_RADIO_PMA_REPRESENTATION_SETTINGS_USER,
                   BST_CHECKED);
    // The radius stays within the frame: the smaller amplitude, in the label's unit.
    const double lfYInXUnit = y.GetValue(m_strRadiusUnit.GetString());
    m_lfRadiusLimit =
        std::min(x.GetValue(m_strRadiusUnit.GetString()), lfYInXUnit > 0.0 ? lfYInXUnit : 1e300);
    m_pEditRadius = std::make_unique<CNumericEdit>(this);
    m_pEditRadius->SubclassEdit(IDC_EDIT_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS_NM, this,
                                false, 6, 2, true, std::min(1.0, m_lfRadiusLimit), "Influence Radius");
    m_pEditRadius->SetMinimum(0.1, false);
    m_pEditRadius->SetMaximum(m_lfRadiusLimit, true);
    m_pEditRadius->SetSteps(1, 1.0, 0.1, 0.01);
    for (auto* ppEdit : {&m_pEditSmooth, &m_pEditEmphasize})
    {
        *ppEdit = std::make_unique<CNumericEdit>(this);
        (*ppEdit)->SubclassEdit(
            ppEdit == &m_pEditSmooth
                ? IDC_EDIT_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_GAUSSIAN_FACTOR_INFLUENCE_RADIUS
                : IDC_EDIT_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_GAUSSIAN_FACTOR_EMPHASIZE_CENTERS_VALUES,
            this, false, 1, 2, true, 0.5, "Influence Factor");
        (*ppEdit)->SetMinimum(0.01, false);
        (*ppEdit)->SetMaximum(0.99, true);
        (*ppEdit)->SetSteps(0, 1.0, 0.1, 0.01);
    }
    CheckDlgButton(IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_FIRST_FRAME, BST_CHECKED);
    CheckDlgButton(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS, BST_CHECKED);
    CheckDlgButton(IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_CORRELATION, BST_CHECKED);
    CheckDlgButton(IDC_PARTICLE_MOV_ANALYSIS_FRAME_BY_FRAME, BST_CHECKED);
    ApplyChoices();
    return TRUE;
}

void CMovParticleMovementAnalysisSettingsDialog::ApplyChoices()
{
    const auto Checked = [this](UINT nID) { return IsDlgButtonChecked(nID) == BST_CHECKED; };
    m_settings.bInfluenceRadius =
        Checked(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS);
    m_settings.bSmoothRadius =
        Checked(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_GAUSSIAN_INFLUENCE_RADIUS);
    m_settings.bEmphasizeCenters =
        Checked(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_GAUSSIAN_EMPHASIZE_CENTERS_VALUES);
    m_settings.bPlane = Checked(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_PLANE);
    m_settings.bOffset = Checked(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_OFFSET);
    const bool bDifference = Checked(IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_DIFFERENCE_SQUARE);
    m_settings.iMethod = bDifference ? ParticleAnalysisSettings_t::METHOD_DIFFERENCE_SQUARE
                                     : ParticleAnalysisSettings_t::METHOD_CORRELATION;
    for (const UINT nID : {IDC_EDIT_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS_NM,
                           IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_INFLUENCE_RADIUS})
        Enable(nID, m_settings.bInfluenceRadius);
    for (const UINT nID : {IDC_EDIT_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_GAUSSIAN_FACTOR_INFLUENCE_RADIUS,
                           IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_GAUSSIAN_FACTOR_INFLUENCE_RADIUS})
        Enable(nID, m_settings.bSmoothRadius);
    // The emphasis weighs differences only; with correlation its flag keeps its value unused.
    Enable(IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_GAUSSIAN_EMPHASIZE_CENTERS_VALUES,
           bDifference);
    Enable(IDC_STATIC_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_GAUSSIAN_FACTOR_EMPHASIZE_CENTERS_VALUES, bDifference);
    for (const UINT nID : {IDC_EDIT_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_GAUSSIAN_FACTOR_EMPHASIZE_CENTERS_VALUES,
                           IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_GAUSSIAN_FACTOR_EMPHASIZE_CENTERS_VALUES})
        Enable(nID, bDifference && m_settings.bEmphasizeCenters);
    const bool bUser = Checked(IDC_RADIO_PMA_REPRESENTATION_SETTINGS_USER);
    for (const SymbolEdit_t& symbol : SYMBOL_EDITS)
        for (const UINT nID : {symbol.nLabel, symbol.nEdit, symbol.nBar})
            Enable(nID, bUser);
}

BOOL CMovParticleMovementAnalysisSettingsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL bHandled = CZoltDialog::OnCommand(wParam, lParam);
    if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL && m_hWnd)
        ApplyChoices();
    return bHandled;
}

LRESULT CMovParticleMovementAnalysisSettingsDialog::OnHScrollMessage(WPARAM wParam, LPARAM lParam)
{
    const UINT nSBCode = LOWORD(wParam);
    if (nSBCode != SB_LINEUP && nSBCode != SB_LINEDOWN)
        return 0;
    const struct
    {
        UINT nBar;
        CNumericEdit* pEdit;
    } bars[] = {{IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_LINE_WIDTH, m_pEditLineWidth.get()},
                {IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_CROSS_WIDTH, m_pEditCrossWidth.get()},
                {IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_CROSS_SIZE, m_pEditCrossLength.get()},
                {IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_GAUSSIAN_FACTOR_INFLUENCE_RADIUS, m_pEditSmooth.get()},
                {IDC_SCROLLBAR_PARTICLE_MOV_ANALYSIS_GAUSSIAN_FACTOR_EMPHASIZE_CENTERS_VALUES,
                 m_pEditEmphasize.get()}};
    CNumericEdit* pEdit = m_pEditRadius.get();
    for (const auto& bar : bars)
        if (const CWnd* pBar = GetDlgItem(bar.nBar); pBar && reinterpret_cast<HWND>(lParam) == pBar->m_hWnd)
            pEdit = bar.pEdit;
    if (pEdit && pEdit->IsWindowEnabled())
        pEdit->Step(nSBCode == SB_LINEDOWN);
    return 0;
}

void CMovParticleMovementAnalysisSettingsDialog::OnOK()
{
    ApplyChoices();
    m_settings.iReferenceFrame =
        IsDlgButtonChecked(IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_FIRST_FRAME) == BST_CHECKED
            ? ParticleAnalysisSettings_t::REFERENCE_FIRST_FRAME
            : ParticleAnalysisSettings_t::REFERENCE_PREVIOUS_FRAME;
    if (m_settings.bInfluenceRadius)
        m_lfInfluenceRadius = m_pEditRadius->GetValue();
    if (m_settings.bEmphasizeCenters)
        m_settings.lfEmphasizeFactor = m_pEditEmphasize->GetValue();
    if (m_settings.bSmoothRadius)
        m_settings.lfSmoothFactor = m_pEditSmooth->GetValue();
    m_settings.iAnalysisMode = IsDlgButtonChecked(IDC_PARTICLE_MOV_ANALYSIS_FRAME_BY_FRAME) == BST_CHECKED
                                   ? ParticleAnalysisSettings_t::MODE_FRAME_BY_FRAME
                                   : ParticleAnalysisSettings_t::MODE_CONTINUOUS;
    if (CIniFile* pIni = GetIniFile())
    {
        const CNumericEdit* arrSymbols[] = {m_pEditLineWidth.get(), m_pEditCrossWidth.get(),
                                            m_pEditCrossLength.get()};
        for (size_t i = 0; i < std::size(SYMBOL_EDITS); ++i)
            pIni->SetInt(CImageSTM::SECTION_REPRESENTATION_SETTINGS, SYMBOL_EDITS[i].pszKey,
                         static_cast<int>(arrSymbols[i]->GetValue()));
        pIni->SetString(CImageSTM::SECTION_REPRESENTATION_SETTINGS, KEY_REPRESENTATION_TYPE,
                        IsDlgButtonChecked(IDC_RADIO_PMA_REPRESENTATION_SETTINGS_USER) == BST_CHECKED
                            ? REPRESENTATION_USER
                            : REPRESENTATION_AUTO);
    }
    CZoltDialog::OnOK();
}
