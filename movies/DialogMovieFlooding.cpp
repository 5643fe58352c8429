#include "movies/DialogMovieFlooding.h"

#include <algorithm>
#include <vector>

#include "controls/NumericColorEdit.h"
#include "data/FloodingResults.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/Units.h"
#include "movies/MovView.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr const char* ANGSTROM = "\xC5";
constexpr const char* SQUARE_ANGSTROM = "\xC5\xB2";
constexpr const char* CUBIC_ANGSTROM = "\xC5\xB3";
constexpr const char* HOLES_PALETTE = "Blue.lut";
constexpr const char* HILLS_PALETTE = "Red.lut";

struct RememberedFlooding_t
{
    CString strTitle;
    float fHeight;
    CMeasure minimumSize;
    BOOL bIgnoreBorders;
    BOOL bHills;
};

std::vector<RememberedFlooding_t>& Remembered()
{
    static std::vector<RememberedFlooding_t> s_arrRemembered;
    return s_arrRemembered;
}

// A factor between two units; 1 when they do not convert, so that a value keeps its number.
double UnitFactor(const CString& from, const CString& to)
{
    const double lfFactor = ConvertUnitFactor(from.GetString(), to.GetString());
    return lfFactor > 0.0 ? lfFactor : 1.0;
}

CString FrameKey(int iFrame)
{
    CString key;
    key.Format("Frame %03d", iFrame);
    return key;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogMovieFlooding, CDialogResizing)
ON_COMMAND(ID_FLOODING_MOVIE_APPLY, &CDialogMovieFlooding::OnApply)
ON_COMMAND(IDC_FLOODING_CHECK_IGNORE_BORDERS, &CDialogMovieFlooding::OnApply)
ON_COMMAND(IDC_FLOODING_FIND_HOLES, &CDialogMovieFlooding::OnApply)
ON_COMMAND(IDC_FLOODING_FIND_HILLS, &CDialogMovieFlooding::OnApply)
ON_COMMAND(ID_FLOODING_LOAD, &CDialogMovieFlooding::OnCreateWindow)
ON_MESSAGE(WM_VSCROLL, &CDialogMovieFlooding::OnVScrollMessage)
ON_MESSAGE(WM_PREVIEW_NEXT_FRAME, &CDialogMovieFlooding::OnPreviewNextFrame)
END_MESSAGE_MAP()

CDialogMovieFlooding::CDialogMovieFlooding(CMovView* pView, const CImageMovie* pMovie)
    : CDialogResizing(IDD_DIALOG_MOVIE_FLOODING, pView),
      m_pMovie(pMovie ? std::make_unique<CImageMovie>(pMovie) : nullptr), m_pView(pView)
{
    SetTemplateInDialogUnits(
        300, 190,
        {{"Static", "Actual", SS_LEFT, 8, 6, 60, 10, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 8, 18, 90, 90, IDC_BUTTON_MOVIE_FLOODING_ACTUAL},
         {"Static", "Flooded", SS_LEFT, 106, 6, 60, 10, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 106, 18, 90, 90, IDC_BUTTON_MOVIE_FLOODING_FLOODED},
         {"Button", "Settings", BS_GROUPBOX, 204, 4, 90, 130, IDC_STATIC},
         {"Button", "Ignore borders", BS_AUTOCHECKBOX | WS_TABSTOP, 210, 16, 80, 10,
          IDC_FLOODING_CHECK_IGNORE_BORDERS},
         {"Button", "Find Holes", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 210, 30, 80, 10,
          IDC_FLOODING_FIND_HOLES},
         {"Button", "Find Hills", BS_AUTORADIOBUTTON, 210, 42, 80, 10, IDC_FLOODING_FIND_HILLS},
         {"Static", "Height: ", SS_LEFT, 210, 58, 80, 10, IDC_STATIC_MOVIE_FLOODING_HEIGHT},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 210, 70, 64, 12, IDC_EDIT_MOVIE_FLOODING_HEIGHT},
         {"ScrollBar", "", SBS_VERT, 276, 70, 10, 12, IDC_SCROLLBAR_MOVIE_FLOODING_HEIGHT},
         {"Static", "Min\nSize: ", SS_LEFT, 210, 88, 80, 18, IDC_STATIC_MOVIE_FLOODING_SIZE},
         {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 210, 108, 64, 12, IDC_EDIT_MOVIE_FLOODING_MIN_SIZE},
         {"ScrollBar", "", SBS_VERT, 276, 108, 10, 12, IDC_SCROLLBAR_MOVIE_FLOODING_MIN_SIZE},
         {"Button", "Info", BS_GROUPBOX, 8, 114, 188, 30, IDC_STATIC},
         {"Static", "Number of Holes", SS_LEFT, 14, 126, 100, 10, IDC_STATIC_MOVIE_FLOODING_COUNT_LABEL},
         {"Static", "0", SS_LEFT, 120, 126, 60, 10, IDC_STATIC_MOVIE_FLOODING_COUNT},
         {"Button", "Apply", WS_TABSTOP, 20, 166, 60, 14, ID_FLOODING_MOVIE_APPLY},
         {"Button", "Create Window", WS_TABSTOP, 100, 166, 70, 14, ID_FLOODING_LOAD},
         {"Button", "Exit", WS_TABSTOP, 190, 166, 60, 14, IDCANCEL}});
}

CDialogMovieFlooding::~CDialogMovieFlooding()
{
    if (m_pMovie && m_pEditHeight && m_pEditMinimumSize)
        Remembered().push_back({m_pMovie->GetTitle(), static_cast<float>(m_pEditHeight->GetValue()),
                                CMeasure(m_pEditMinimumSize->GetValue(), m_minimumSize.GetUnit()),
                                m_bIgnoreBorders, m_bHills});
    m_previewActual.SetGraph(nullptr);
    m_previewFlooded.SetGraph(nullptr);
}

void CDialogMovieFlooding::ForgetSettings()
{
    Remembered().clear();
}

CMeasure CDialogMovieFlooding::GetPixelArea(const CImageMovie& movie)
{
    const double lfColumns = std::max(movie.GetNumberOfColumnsInHeader(), 1);
    const double lfRows = std::max(movie.GetNumberOfRowsInHeader(), 1);
    CMeasure area;
    if (!movie.Has3dModesSettings())
        area = CMeasure(movie.GetXAmplitude().GetValue(ANGSTROM) / lfColumns *
                            (movie.GetYAmplitude().GetValue(ANGSTROM) / lfRows),
                        SQUARE_ANGSTROM);
    else
    {
        const CMeasure x = movie.GetXAmplitude();
        const CMeasure y = movie.GetYAmplitude();
        area = CMeasure(x.GetValue("") / lfColumns * (y.GetValue("") / lfRows), (y * x).GetUnit());
    }
    const CString unit = movie.GetScanArea().GetNormalized().GetUnit();
    return CMeasure(area.GetValue("") * UnitFactor(area.GetUnit(), unit), unit);
}

CMeasure CDialogMovieFlooding::GetDefaultMinimumSize(const CImageMovie& movie)
{
    const int w = 5 * std::min(movie.GetNumberOfRowsInHeader(), movie.GetNumberOfColumnsInHeader()) / 128;
    const CMeasure pixel = GetPixelArea(movie);
    return CMeasure(w * w * pixel.GetValue("") / 100.0, pixel.GetUnit());
}

int CDialogMovieFlooding::GetMinimumPixels(double lfMinimumSize, double lfPixelArea)
{
    if (lfPixelArea == 0.0)
        return 0;
    return std::max(RoundToNearestInt(lfMinimumSize / lfPixelArea), 0);
}

BOOL CDialogMovieFlooding::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Flooding");
    if (!m_pMovie)
        return TRUE;
    const CMeasure normalized = m_pMovie->GetZAmplitude().GetNormalized();
    m_strHeightUnit = normalized.GetUnit();
    m_pixelArea = GetPixelArea(*m_pMovie);
    m_minimumSize = GetDefaultMinimumSize(*m_pMovie);
    for (const RememberedFlooding_t& remembered : Remembered())
        if (remembered.strTitle == m_pMovie->GetTitle())
        {
            m_lfHeight = remembered.fHeight;
            m_minimumSize = remembered.minimumSize;
            m_bIgnoreBorders = remembered.bIgnoreBorders;
            m_bHills = remembered.bHills;
            m_bRestored = true;
        }
    SetDlgItemText(IDC_STATIC_MOVIE_FLOODING_HEIGHT, "Height (" + m_strHeightUnit + "):");
    const double lfFactor = UnitFactor(m_pMovie->GetZUnit(), m_strHeightUnit);
    const double lfMaximum = m_pMovie->GetMaximum() * lfFactor;
    const double lfMinimum = m_pMovie->GetMinimum() * lfFactor;
    if (!m_bRestored)
        m_lfHeight = lfMinimum + (lfMaximum - lfMinimum) * 0.5;
    const COLORREF crNormal = RGB(255, 255, 255);
    const COLORREF crReadOnly = RGB(200, 200, 200);
    const COLORREF crModified = RGB(255, 255, 0);
    const COLORREF crModifiedReadOnly = RGB(255, 255, 200);
    m_pEditHeight =
        std::make_unique<CNumericColorEdit>(this, crNormal, crReadOnly, crModified, crModifiedReadOnly, 0);
    m_pEditHeight->SubclassEdit(IDC_EDIT_MOVIE_FLOODING_HEIGHT, this, true, 8, 4, true, m_lfHeight,
                                "Cut Off");
    m_pEditHeight->SetMaximum(lfMaximum, false);
    m_pEditHeight->SetMinimum(lfMinimum, false);
    m_pEditHeight->SetSteps(1, 0.1, 0.01, 0.001);
    m_pEditHeight->SetValue(m_lfHeight, false, true);
    m_pEditHeight->RefreshColor(false, true);

    const CString areaUnit = m_pixelArea.GetUnit();
    m_minimumSize =
        CMeasure(m_minimumSize.GetValue("") * UnitFactor(m_minimumSize.GetUnit(), areaUnit), areaUnit);
    m_pEditMinimumSize =
        std::make_unique<CNumericColorEdit>(this, crNormal, crReadOnly, crModified, crModifiedReadOnly, 0);
    m_pEditMinimumSize->SubclassEdit(IDC_EDIT_MOVIE_FLOODING_MIN_SIZE, this, false, 8, 5, true,
                                     m_minimumSize.GetValue(""), "Min\nSize");
    const double lfStep = m_pixelArea.GetValue("");
    m_pEditMinimumSize->SetSteps(0, lfStep, lfStep, lfStep);
    SetDlgItemText(IDC_STATIC_MOVIE_FLOODING_SIZE, "Min\nSize (" + areaUnit + "):");
    CheckDlgButton(IDC_FLOODING_CHECK_IGNORE_BORDERS, m_bIgnoreBorders ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_bHills ? IDC_FLOODING_FIND_HILLS : IDC_FLOODING_FIND_HOLES, BST_CHECKED);

    // Each preview plays its movie as the movie window does (in 3D when the movie is shown so).
    m_previewActual.SetGraph(m_pMovie.get());
    PrepareMoviePreviews(this, {{&m_previewActual, IDC_BUTTON_MOVIE_FLOODING_ACTUAL},
                                {&m_previewFlooded, IDC_BUTTON_MOVIE_FLOODING_FLOODED}});
    ApplyFlooding();
    m_previewActual.Refresh(FALSE, TRUE);
    return TRUE;
}

void CDialogMovieFlooding::OnApply()
{
    ApplyFlooding();
}

LRESULT CDialogMovieFlooding::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    const UINT nSBCode = LOWORD(wParam);
    if ((nSBCode != SB_LINEUP && nSBCode != SB_LINEDOWN) || !m_pEditHeight || !m_pEditMinimumSize)
        return 0;
    const CWnd* pHeightBar = GetDlgItem(IDC_SCROLLBAR_MOVIE_FLOODING_HEIGHT);
    const bool bHeight = pHeightBar && reinterpret_cast<HWND>(lParam) == pHeightBar->m_hWnd;
    (bHeight ? m_pEditHeight : m_pEditMinimumSize)->Step(nSBCode == SB_LINEUP);
    ApplyFlooding();
    return 0;
}

void CDialogMovieFlooding::ApplyFlooding()
{
    if (!m_pMovie || !m_pEditHeight || !m_pEditMinimumSize)
        return;
    CZoltWaitCursor wait;
    m_bIgnoreBorders = IsDlgButtonChecked(IDC_FLOODING_CHECK_IGNORE_BORDERS) == BST_CHECKED ? TRUE : FALSE;
    m_bHills = IsDlgButtonChecked(IDC_FLOODING_FIND_HILLS) == BST_CHECKED ? TRUE : FALSE;
    SetDlgItemText(IDC_STATIC_MOVIE_FLOODING_COUNT_LABEL, m_bHills ? "Number of Hills" : "Number of Holes");
    const double lfLevel = m_pEditHeight->GetValue() * UnitFactor(m_strHeightUnit, m_pMovie->GetZUnit());
    m_pEditHeight->RefreshColor(false, true);
    const int iMinimumPixels = GetMinimumPixels(m_pEditMinimumSize->GetValue(), m_pixelArea.GetValue(""));
    m_pEditMinimumSize->RefreshColor(false, true);

    auto pFlooded = std::make_unique<CImageMovie>(m_pMovie.get());
    pFlooded->SetZAmplitude(CMeasure(1.0, "a.u."));
    CSTMPalette palette;
    if (palette.Load(
            AppendPathName(CSTMPalette::GetPaletteFolder(), m_bHills ? HILLS_PALETTE : HOLES_PALETTE)))
        pFlooded->SetPalette(&palette);
    else
        pFlooded->SetPalette(m_pMovie->GetPalette());
    pFlooded->AddFloodingFilter(lfLevel, m_bHills, m_bIgnoreBorders, iMinimumPixels);
    const CMovFilter* pFilter = pFlooded->GetFilters()[pFlooded->GetFilters().GetSize() - 1];

    CImageHeader& header = *pFlooded->GetHeader();
    const int iMode = m_bHills ? CImageSTM::FLOOD_HILLS : CImageSTM::FLOOD_HOLES;
    for (int f = pFlooded->GetFirstFrame(true); f < pFlooded->GetNumberOfFrames(true); ++f)
    {
        CMeasure area(0.0, SQUARE_ANGSTROM);
        CMeasure volume(0.0, CUBIC_ANGSTROM);
        double lfPercent = 0.0;
        std::unique_ptr<CImageSTM> pFloodedFrame = pFlooded->GetFrameImage(f, FALSE, "", "");
        std::unique_ptr<CImageSTM> pPlainFrame = m_pMovie->GetFrameImage(f, FALSE, "", "");
        if (pFloodedFrame && pPlainFrame)
        {
            FloodingResults_t results;
            if (!pFloodedFrame->FindAreasVolumesHeights(pPlainFrame.get(), iMode, pFilter->GetNumberOfHoles(),
                                                        &results, &area, &lfPercent, &volume, lfLevel))
                LogMessage("[CDialogMovieFlooding::ApplyFlooding] No memory for the figures of frame %d", f);
            CImageSTM::FreeRegionResults(&results);
        }
        const CString key = FrameKey(f);
        header.SetNumber(SECTION_AREA_PERCENT, key, lfPercent);
        header.SetMeasure(SECTION_AREA, key, area);
        header.SetMeasure(SECTION_VOLUME, key, volume);
    }
    // The flooded frames are labels: their range is that of the flooded movie.
    pFlooded->RecalculateMaximumAndMinimum(FALSE, TRUE);
    m_previewFlooded.SetGraph(pFlooded.get());
    m_pFloodedMovie = std::move(pFlooded);
    if (m_hWnd)
        m_previewFlooded.Refresh(FALSE, TRUE);
    ShowFeatureCount();
}

LRESULT CDialogMovieFlooding::OnPreviewNextFrame(WPARAM, LPARAM)
{
    ShowFeatureCount();
    return 0;
}

void CDialogMovieFlooding::ShowFeatureCount()
{
    if (!m_pFloodedMovie || m_pFloodedMovie->GetFilters().GetSize() == 0)
        return;
    CString count;
    count.Format(
        "%i", m_pFloodedMovie->GetFilters()[m_pFloodedMovie->GetFilters().GetSize() - 1]->GetNumberOfHoles());
    SetDlgItemText(IDC_STATIC_MOVIE_FLOODING_COUNT, count);
}

void CDialogMovieFlooding::OnCreateWindow()
{
    if (!m_pFloodedMovie || !m_pEditHeight)
        return;
    auto pCopy = std::make_unique<CImageMovie>(m_pFloodedMovie.get());
    CImageHeader& header = *pCopy->GetHeader();
    header.SetString(SECTION_PARAMETERS, KEY_TYPE, m_bHills ? "Find Hills" : "Find Holes");
    CString cutOff;
    cutOff.Format("%.2lf %s", m_pEditHeight->GetValue(), m_strHeightUnit.GetString());
    header.SetString(SECTION_PARAMETERS, KEY_CUT_OFF, cutOff);
    pCopy->LoadFrame(-1);
    if (CMovView::OpenFilteredMovie(pCopy.get(), PROCESS_NAME))
        pCopy.release();
}
