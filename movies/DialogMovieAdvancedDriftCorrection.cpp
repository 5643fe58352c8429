#include "movies/DialogMovieAdvancedDriftCorrection.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "controls/NumericEdit.h"
#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "files/GraphReader.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"
#include "movies/DialogMovieFromSTMImages.h"
#include "movies/MovView.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Files.h"
#include "resources/Resource.h"
#include "shell/ZoltFileDialog.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
constexpr const char* PROCESS_NAMES[] = {"first frame auto drift correction",
                                         "succesive frames auto drift correction",
                                         "heuristic auto drift correction"};
constexpr const char* ALIGN_PROCESS_NAMES[] = {"first frame align images", "succesive frames align images",
                                               "heuristic align images"};
} // namespace

BEGIN_MESSAGE_MAP(CDialogMovieAdvancedDriftCorrection, CZoltDialog)
ON_COMMAND(IDC_CHECK_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS,
           &CDialogMovieAdvancedDriftCorrection::OnCheckInfluenceRadius)
ON_COMMAND(IDC_BUTTON_MOVIE_DRIFT_CORRECTION_LOAD_DISPLACEMENTS,
           &CDialogMovieAdvancedDriftCorrection::OnLoadDisplacements)
ON_COMMAND(IDC_BUTTON_MOVIE_DRIFT_CORRECTION_LOAD_POSITIONS,
           &CDialogMovieAdvancedDriftCorrection::OnLoadPositions)
ON_COMMAND(IDC_SELECT_IMAGES, &CDialogMovieAdvancedDriftCorrection::OnSelectImages)
END_MESSAGE_MAP()

CDialogMovieAdvancedDriftCorrection::CDialogMovieAdvancedDriftCorrection(CSTMView* pImageView)
    : CDialogMovieAdvancedDriftCorrection(static_cast<CMovView*>(nullptr))
{
    m_pImageView = pImageView;
    m_pParentWnd = pImageView;
}

CDialogMovieAdvancedDriftCorrection::CDialogMovieAdvancedDriftCorrection(CMovView* pView)
    : CZoltDialog(IDD_DIALOG_MOVIE_ADVANCED_DRIFT_CORRECTION, pView), m_pView(pView)
{
    const DWORD RADIO_FIRST = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
    SetTemplateInDialogUnits(
        260, 150,
        {{"Button", "Drift Correction Methods", BS_GROUPBOX, 6, 4, 120, 54, IDC_DRIFT_CORRECTION_METHODS},
         {"Button", "First Frame", RADIO_FIRST, 12, 16, 100, 10, IDC_MOVIE_DRIFT_CORRECTION_FIRST_FRAME},
         {"Button", "Previous Frame ", BS_AUTORADIOBUTTON, 12, 28, 100, 10,
          IDC_MOVIE_DRIFT_CORRECTION_SUCCESIVE_FRAMES},
         {"Button", "Heuristic ", BS_AUTORADIOBUTTON, 12, 40, 100, 10, IDC_MOVIE_DRIFT_CORRECTION_HEURISTIC},
         {"Button", "Padding value", BS_GROUPBOX, 134, 4, 120, 54, IDC_DRIFT_CORRECTION_PADDING},
         {"Button", "Minimum", RADIO_FIRST, 140, 16, 100, 10, IDC_MOVIE_DRIFT_CORRECTION_PADDING_MIN},
         {"Button", "Average", BS_AUTORADIOBUTTON, 140, 28, 100, 10, IDC_MOVIE_DRIFT_CORRECTION_PADDING_AVG},
         {"Button", "Maximum", BS_AUTORADIOBUTTON, 140, 40, 100, 10, IDC_MOVIE_DRIFT_CORRECTION_PADDING_MAX},
         {"Button", "Influence Radius (nm):", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 66, 110, 10,
          IDC_CHECK_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 120, 64, 60, 12,
          IDC_EDIT_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS},
         {"ScrollBar", "", SBS_VERT, 182, 64, 10, 12, IDC_SCROLLBAR_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS},
         {"Button", "Load displacements...", WS_TABSTOP, 8, 86, 90, 14,
          IDC_BUTTON_MOVIE_DRIFT_CORRECTION_LOAD_DISPLACEMENTS},
         {"Button", "Load positions...", WS_TABSTOP, 104, 86, 80, 14,
          IDC_BUTTON_MOVIE_DRIFT_CORRECTION_LOAD_POSITIONS},
         {"Button", "Select Images...", WS_TABSTOP, 190, 86, 64, 14, IDC_SELECT_IMAGES},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 126, 56, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 196, 126, 56, 14, IDCANCEL}});
}

CDialogMovieAdvancedDriftCorrection::~CDialogMovieAdvancedDriftCorrection()
{
    m_pAlignMovie.reset();
    if (!m_strTemporaryMovie.IsEmpty())
        DeleteFileA(m_strTemporaryMovie);
}

BOOL CDialogMovieAdvancedDriftCorrection::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    CImageMovie* pMovie = m_pView ? m_pView->GetMovie() : nullptr;
    CImageSTM* pImage = m_pImageView ? m_pImageView->GetImage() : nullptr;
    const CZoltImage* pSource = pMovie ? static_cast<const CZoltImage*>(pMovie) : pImage;
    if (!pSource)
        return TRUE;
    const CMeasure x = pSource->GetXAmplitude().GetNormalized();
    const CString unit = x.GetUnit();
    const double lfLongest = std::max(x.GetValue(unit), pSource->GetYAmplitude().GetValue(unit.GetString()));
    SetDlgItemText(IDC_CHECK_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS, "Influence Radius (" + unit + "):");
    m_pEditRadius = std::make_unique<CNumericEdit>(this);
    m_pEditRadius->SubclassEdit(IDC_EDIT_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS, this, false, 6, 2, true,
                                lfLongest / 4.0, "Influence Radius", -1,
                                IDC_SCROLLBAR_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS);
    m_pEditRadius->SetMaximum(lfLongest, true);
    m_pEditRadius->SetSteps(1, 1.0, 0.1, 0.01);
    CheckDlgButton(IDC_MOVIE_DRIFT_CORRECTION_HEURISTIC, BST_CHECKED);
    CheckDlgButton(IDC_CHECK_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS, BST_CHECKED);
    CheckDlgButton(IDC_MOVIE_DRIFT_CORRECTION_PADDING_AVG, BST_CHECKED);
    OnCheckInfluenceRadius();
    const auto Enable = [this](UINT nID, bool bEnable)
    {
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
    };
    int iColumns = 0;
    int iRows = 0;
    if (pImage)
    {
        SetWindowText("Align Images");
        SetDlgItemText(IDC_DRIFT_CORRECTION_METHODS, "Image Methods");
        SetDlgItemText(IDC_MOVIE_DRIFT_CORRECTION_FIRST_FRAME, "First Image");
        SetDlgItemText(IDC_MOVIE_DRIFT_CORRECTION_SUCCESIVE_FRAMES, "Previous Image");
        Enable(IDC_SELECT_IMAGES, true);
        Enable(IDOK, false);
        Enable(IDC_BUTTON_MOVIE_DRIFT_CORRECTION_LOAD_DISPLACEMENTS, false);
        Enable(IDC_BUTTON_MOVIE_DRIFT_CORRECTION_LOAD_POSITIONS, false);
        iColumns = pImage->GetColumns();
        iRows = pImage->GetRows();
    }
    else
    {
        SetWindowText("Advanced drift correction of a movie");
        Enable(IDC_SELECT_IMAGES, false);
        pMovie->LoadFrame(-1);
        iColumns = pMovie->GetFrameColumns();
        iRows = pMovie->GetFrameRows();
    }
    if (iColumns == iRows && IsPowerOfTwo(iRows))
        return TRUE;
    // The correlation needs square frames of a power-of-two side: only the curve files remain.
    for (const UINT nID : std::initializer_list<UINT>{
             IDC_SELECT_IMAGES, IDC_DRIFT_CORRECTION_METHODS, IDC_MOVIE_DRIFT_CORRECTION_FIRST_FRAME,
             IDC_MOVIE_DRIFT_CORRECTION_SUCCESIVE_FRAMES, IDC_MOVIE_DRIFT_CORRECTION_HEURISTIC,
             IDC_CHECK_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS,
             IDC_EDIT_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS,
             IDC_SCROLLBAR_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS, static_cast<UINT>(IDOK)})
        Enable(nID, false);
    if (pImage)
    {
        ShowMessageBox(MESSAGE_NOT_SQUARE, MB_ICONINFORMATION);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    return TRUE;
}

void CDialogMovieAdvancedDriftCorrection::OnSelectImages()
{
    CImageSTM* pImage = m_pImageView ? m_pImageView->GetImage() : nullptr;
    if (!pImage)
        return;
    CDialogMovieFromSTMImages selection(pImage, CDialogMovieFromSTMImages::SORT_BY_TIME_BUT_FIRST, nullptr);
    if (!selection.PrepareMovieFile())
    {
        EndDialog(IDCANCEL);
        return;
    }
    const auto Enable = [this](UINT nID, bool bEnable)
    {
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
    };
    std::vector<const CImageSTM*> chosen;
    const bool bChosen = selection.ChooseImages(this, true, &chosen);
    // One selection per dialog, unless it was cancelled.
    if (bChosen || selection.GetCandidateCount() < 2)
        Enable(IDC_SELECT_IMAGES, false);
    if (!bChosen || selection.AddImagesToMovie(chosen) == 0 || !selection.FinishFile())
    {
        DeleteFileA(selection.GetMovieFileName());
        Enable(IDOK, false);
        return;
    }
    m_arrTitles.clear();
    m_arrTimes.clear();
    for (const CImageSTM* pChosen : chosen)
    {
        m_arrTitles.push_back(pChosen->GetTitle());
        m_arrTimes.push_back(const_cast<CImageSTM*>(pChosen)->GetHeader()->GetString(
            CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_ACQUISITION_TIME));
    }
    m_strTemporaryMovie = selection.GetMovieFileName();
    m_pAlignMovie = ReadMovieFromFile(m_strTemporaryMovie);
    if (m_pAlignMovie)
        m_pAlignMovie->SetFitPaletteToMovie(false);
    Enable(IDOK, m_pAlignMovie != nullptr);
}

void CDialogMovieAdvancedDriftCorrection::OnCheckInfluenceRadius()
{
    const BOOL bOn = IsDlgButtonChecked(IDC_CHECK_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS) == BST_CHECKED;
    for (const UINT nID : {IDC_EDIT_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS,
                           IDC_SCROLLBAR_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bOn);
}

int CDialogMovieAdvancedDriftCorrection::GetPaddingCode() const
{
    if (IsDlgButtonChecked(IDC_MOVIE_DRIFT_CORRECTION_PADDING_MIN) == BST_CHECKED)
        return CMovFilter::PADDING_MINIMUM;
    return IsDlgButtonChecked(IDC_MOVIE_DRIFT_CORRECTION_PADDING_MAX) == BST_CHECKED
               ? CMovFilter::PADDING_MAXIMUM
               : CMovFilter::PADDING_MIDDLE;
}

void CDialogMovieAdvancedDriftCorrection::OnOK()
{
    CImageMovie* pMovie = m_pImageView ? m_pAlignMovie.get() : m_pView ? m_pView->GetMovie() : nullptr;
    if (!pMovie)
        return;
    int iMethod = CImageMovie::DRIFT_PREVIOUS_FRAME;
    if (IsDlgButtonChecked(IDC_MOVIE_DRIFT_CORRECTION_HEURISTIC) == BST_CHECKED)
        iMethod = CImageMovie::DRIFT_HEURISTIC;
    else if (IsDlgButtonChecked(IDC_MOVIE_DRIFT_CORRECTION_FIRST_FRAME) == BST_CHECKED)
        iMethod = CImageMovie::DRIFT_FIRST_FRAME;
    const CWnd* pRadius = GetDlgItem(IDC_EDIT_MOVIE_DRIFT_CORRECTION_INFLUENCE_RADIUS);
    const double lfRadius =
        pRadius && pRadius->IsWindowEnabled() && m_pEditRadius ? m_pEditRadius->GetValue() : -1.0;
    auto pCopy = std::make_unique<CImageMovie>(pMovie);
    if (!pCopy->CorrectDrift(iMethod, lfRadius, m_pImageView ? FALSE : TRUE, GetPaddingCode()))
        return;
    const int iProcess = iMethod - CImageMovie::DRIFT_FIRST_FRAME;
    if (m_pImageView)
    {
        // Every aligned frame as an image again, with the title and time of the image it was.
        pCopy->SetCurrentFrame(pCopy->GetFirstFrame(false), TRUE);
        size_t uNext = 0;
        pCopy->SaveFramesAsImages(
            ALIGN_PROCESS_NAMES[iProcess],
            [&](CDocument* pDocument)
            {
                auto* pDoc = dynamic_cast<CSTMDoc*>(pDocument);
                auto* pGraph = pDoc ? dynamic_cast<CZoltImage*>(pDoc->GetGraph()) : nullptr;
                if (pGraph && uNext < m_arrTitles.size())
                {
                    pGraph->GetHeader()->SetString(CZoltImage::SECTION_GENERAL_INFO,
                                                   CZoltImage::KEY_ACQUISITION_TIME, m_arrTimes[uNext]);
                    pGraph->SetTitle(m_arrTitles[uNext] + " " + ALIGN_PROCESS_NAMES[iProcess]);
                    pDoc->UpdateTitleFromGraph();
                }
                ++uNext;
            });
    }
    else
    {
        pCopy->LoadFrame(-1);
        if (CMovView::OpenFilteredMovie(pCopy.get(), PROCESS_NAMES[iProcess]))
            pCopy.release();
    }
    CZoltDialog::OnOK();
}

BOOL CDialogMovieAdvancedDriftCorrection::ShiftByCurve(const CCurve& curve, int iSign)
{
    CImageMovie* pMovie = m_pView ? m_pView->GetMovie() : nullptr;
    if (!pMovie)
        return FALSE;
    const int n = pMovie->GetNumberOfFrames(true);
    if (curve.GetNumberOfLines() < 1 || curve.GetNumberOfPoints(0) < n)
    {
        ShowMessageBox(MESSAGE_SHORT_CURVE, MB_ICONERROR);
        return FALSE;
    }
    auto pCopy = std::make_unique<CImageMovie>(pMovie);
    pCopy->LoadFrame(-1);
    const int iColumns = pCopy->GetFrameColumns();
    const int iRows = pCopy->GetFrameRows();
    const CMeasure xAmplitude = pCopy->GetXAmplitude();
    const CMeasure yAmplitude = pCopy->GetYAmplitude();
    const double lfXFactor =
        ConvertUnitFactor(xAmplitude.GetUnit().GetString(), curve.GetXUnit().GetString());
    const double lfYFactor =
        ConvertUnitFactor(yAmplitude.GetUnit().GetString(), curve.GetYUnit().GetString());
    const double lfXAmplitude = lfXFactor > 0.0 ? xAmplitude.GetValue("") * lfXFactor : 0.0;
    const double lfYAmplitude = lfYFactor > 0.0 ? yAmplitude.GetValue("") * lfYFactor : 0.0;
    // An amplitude of 0 or of a unit the curve's do not convert to gives no cells.
    if (!(lfXAmplitude > 0.0) || !(lfYAmplitude > 0.0) || iColumns < 1 || iRows < 1)
    {
        ShowMessageBox(MESSAGE_WRONG_FILE, MB_ICONERROR);
        return FALSE;
    }
    const double kx = iColumns / lfXAmplitude;
    const double ky = iRows / lfYAmplitude;
    double mx = iSign * curve.GetX(0, 0);
    double my = iSign * curve.GetY(0, 0);
    for (int i = 1; i < n; ++i)
    {
        mx = std::min(mx, iSign * curve.GetX(0, i));
        my = std::min(my, iSign * curve.GetY(0, i));
    }
    std::vector<CPoint> shifts(static_cast<size_t>(n));
    long long llDx = 0;
    long long llDy = 0;
    for (int i = 0; i < n; ++i)
    {
        // Shifts beyond the largest canvas are no shifts of this movie.
        const double lfDx = std::clamp((iSign * curve.GetX(0, i) - mx) * kx, 0.0, 1.0 * CMovFilter::MAX_SIDE);
        const double lfDy = std::clamp((iSign * curve.GetY(0, i) - my) * ky, 0.0, 1.0 * CMovFilter::MAX_SIDE);
        shifts[static_cast<size_t>(i)] = CPoint(RoundToNearestInt(lfDx), RoundToNearestInt(lfDy));
        llDx = std::max<long long>(llDx, shifts[static_cast<size_t>(i)].x);
        llDy = std::max<long long>(llDy, shifts[static_cast<size_t>(i)].y);
    }
    const long long llWidth = iColumns + llDx;
    const long long llHeight = iRows + llDy;
    if (llWidth > CMovFilter::MAX_SIDE || llHeight > CMovFilter::MAX_SIDE ||
        !pCopy->AddDriftDisplacementFilter(std::move(shifts), static_cast<int>(llWidth),
                                           static_cast<int>(llHeight), GetPaddingCode()))
    {
        ShowMessageBox(MESSAGE_WRONG_FILE, MB_ICONERROR);
        return FALSE;
    }
    const CMeasure x = pCopy->GetXAmplitude();
    const CMeasure y = pCopy->GetYAmplitude();
    pCopy->SetXAmplitude(CMeasure(x.GetValue("") * static_cast<double>(llWidth) / iColumns, x.GetUnit()));
    pCopy->SetYAmplitude(CMeasure(y.GetValue("") * static_cast<double>(llHeight) / iRows, y.GetUnit()));
    pCopy->LoadFrame(-1);
    if (CMovView::OpenFilteredMovie(pCopy.get(), PROCESS_NAMES[0]))
        pCopy.release();
    return TRUE;
}

void CDialogMovieAdvancedDriftCorrection::LoadCurve(int iSign)
{
    CZoltFileDialog dialog(TRUE, "cur", nullptr, OFN_HIDEREADONLY, CURVE_FILTER, this, 1);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    CZoltStream stream;
    CGraph* pGraph = nullptr;
    CGraphReader* pReader = GetGraphReader();
    const int iRead = pReader && stream.Open(dialog.GetPathName())
                          ? pReader->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE)
                          : GRAPH_READ_NO_FILE;
    std::unique_ptr<CGraph> pOwned(pGraph);
    auto* pCurve = dynamic_cast<CCurve*>(pGraph);
    if ((iRead != GRAPH_READ_OK && iRead != GRAPH_READ_PARTIAL) || !pCurve)
    {
        ShowMessageBox(MESSAGE_WRONG_FILE, MB_ICONERROR);
        return;
    }
    if (ShiftByCurve(*pCurve, iSign))
        EndDialog(IDOK);
}

void CDialogMovieAdvancedDriftCorrection::OnLoadDisplacements()
{
    LoadCurve(1);
}

void CDialogMovieAdvancedDriftCorrection::OnLoadPositions()
{
    LoadCurve(-1);
}
