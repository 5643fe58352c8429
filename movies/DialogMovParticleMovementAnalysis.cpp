#include "movies/DialogMovParticleMovementAnalysis.h"

#include <cmath>

#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "foundation/FormattedString.h"
#include "foundation/Units.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
struct Plot_t
{
    UINT nRadio;
    const char* pszName;
};
constexpr Plot_t PLOTS[] = {{IDC_RADIO_PARTICLE_MOV_ANALYSIS_Y_RESPECT_X, "y(x)"},
                            {IDC_RADIO_PARTICLE_MOV_ANALYSIS_X_RESPECT_T, "x(t)"},
                            {IDC_RADIO_PARTICLE_MOV_ANALYSIS_Y_RESPECT_T, "y(t)"},
                            {IDC_RADIO_PARTICLE_MOV_ANALYSIS_XY_RESPECT_T, "xy(t)"},
                            {IDC_RADIO_PARTICLE_MOV_ANALYSIS_DISTANCE_RESPECT_T, "d(t)"}};

void SetStatusPane(int iPane, const CString& text)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(text, iPane, FALSE);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogMovParticleMovementAnalysis, CZoltDialog)
ON_COMMAND(ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_CREATE_WINDOW,
           &CDialogMovParticleMovementAnalysis::OnCreateWindow)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_DRAWITEM, &CDialogMovParticleMovementAnalysis::OnDrawItemMessage)
END_MESSAGE_MAP()

CDialogMovParticleMovementAnalysis::CDialogMovParticleMovementAnalysis(
    CImageMovie* pMovie, const std::vector<CRealPoint>& positions, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_MOVIE_PARTICLE_MOV_ANALYSIS_END, pParent), m_pMovie(pMovie),
      m_arrPositions(positions)
{
    std::vector<CDialog::UnitItem_t> items = {
        {"Static", "", SS_LEFT, 8, 6, 260, 10, IDC_DIALOG_MOV_PARTICLE_M_ANALYSIS_FRAMES},
        {"Static", "", SS_LEFT, 8, 18, 260, 10, IDC_DIALOG_MOV_PARTICLE_M_ANALYSIS_AVERAGE},
        {"Button", "", BS_OWNERDRAW, 8, 32, 200, 150, IDC_BUTTON_PARTICLE_MOVEMENT_ANALYSIS_SHOW_CURVE},
        {"Button", "Create Window", WS_TABSTOP, 8, 190, 64, 14,
         ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_CREATE_WINDOW},
        {"Button", "Add more points", WS_TABSTOP, 80, 190, 64, 14,
         ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_ADD_MORE_POINTS},
        {"Button", "Exit", WS_TABSTOP, 152, 190, 56, 14, ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_EXIT}};
    int y = 36;
    for (const Plot_t& plot : PLOTS)
    {
        items.push_back({"Button", plot.pszName,
                         BS_AUTORADIOBUTTON | WS_TABSTOP | (plot.nRadio == PLOTS[0].nRadio ? WS_GROUP : 0),
                         216, y, 50, 10, plot.nRadio});
        y += 14;
    }
    SetTemplateInDialogUnits(276, 212, items);
    if (!m_pMovie)
        return;
    const int n = static_cast<int>(m_arrPositions.size());
    double lfTotal = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        lfTotal += GetDistance(i, i + 1);
    const CMeasure total = CMeasure(lfTotal, m_pMovie->GetXAmplitude().GetUnit()).GetNormalized();
    m_strFrames.Format("Measured Frames:  %d", n);
    const double lfAverage =
        n > 1 ? total.GetValue(total.GetUnit()) / (n - 1) : total.GetValue(total.GetUnit());
    m_strAverage.Format("Average of the particle movement:  %lf %s", lfAverage, total.GetUnit().GetString());
}

CDialogMovParticleMovementAnalysis::~CDialogMovParticleMovementAnalysis()
{
    m_preview.SetGraph(nullptr);
}

double CDialogMovParticleMovementAnalysis::GetDistance(int i, int j) const
{
    const CMeasure x = m_pMovie->GetXAmplitude();
    const CMeasure y = m_pMovie->GetYAmplitude();
    const double lfFactor = ConvertUnitFactor(y.GetUnit().GetString(), x.GetUnit().GetString());
    const double lfX = x.GetValue("");
    const double lfY = y.GetValue("") * (lfFactor > 0.0 ? lfFactor : 1.0);
    const CRealPoint& a = m_arrPositions[static_cast<size_t>(i)];
    const CRealPoint& b = m_arrPositions[static_cast<size_t>(j)];
    return std::hypot((b.x - a.x) * lfX, (b.y - a.y) * lfY);
}

double CDialogMovParticleMovementAnalysis::TimeOf(int i) const
{
    const int n = static_cast<int>(m_arrPositions.size());
    const int iPosition = m_pMovie->GetFramePosition(m_pMovie->GetCurrentFrame(TRUE)) - (n - 1) + i;
    return m_pMovie->GetFramesTimes().GetTime(m_pMovie->GetFrameOfPosition(iPosition)).GetValue("s");
}

std::unique_ptr<CCurve> CDialogMovParticleMovementAnalysis::BuildCurve(int iPlot) const
{
    const int n = static_cast<int>(m_arrPositions.size());
    if (!m_pMovie || n < 1 || iPlot < PLOT_Y_OF_X || iPlot > PLOT_D_OF_T)
        return nullptr;
    const CMeasure x = m_pMovie->GetXAmplitude().GetNormalized();
    const CMeasure y = m_pMovie->GetYAmplitude().GetNormalized();
    const CString xUnit = x.GetUnit();
    const CString yUnit = y.GetUnit();
    const double lfX = x.GetValue(xUnit);
    const double lfY = y.GetValue(yUnit);
    const double lfYInX = y.GetValue(xUnit.GetString());
    const bool bTime = iPlot != PLOT_Y_OF_X;
    const CString verticalUnit = iPlot == PLOT_Y_OF_X || iPlot == PLOT_Y_OF_T ? yUnit : xUnit;
    auto pCurve = std::make_unique<CCurve>(bTime ? CString("s") : xUnit, verticalUnit, 0);
    if (!pCurve->SetSize(iPlot == PLOT_XY_OF_T ? 2 : 1, n, true))
        return nullptr;
    const double lfDistanceScale =
        CMeasure(1.0, m_pMovie->GetXAmplitude().GetUnit()).GetValue(xUnit.GetString());
    for (int i = 0; i < n; ++i)
    {
        const CRealPoint& p = m_arrPositions[static_cast<size_t>(i)];
        const double t = bTime ? TimeOf(i) : 0.0;
        switch (iPlot)
        {
        case PLOT_Y_OF_X:
            pCurve->SetPoint(0, i, p.x * lfX, p.y * lfY);
            break;
        case PLOT_X_OF_T:
            pCurve->SetPoint(0, i, t, p.x * lfX);
            break;
        case PLOT_Y_OF_T:
            pCurve->SetPoint(0, i, t, p.y * lfY);
            break;
        case PLOT_XY_OF_T:
            pCurve->SetPoint(0, i, t, p.x * lfX);
            pCurve->SetPoint(1, i, t, p.y * lfYInX);
            break;
        default:
            pCurve->SetPoint(0, i, t, GetDistance(0, i) * lfDistanceScale);
            break;
        }
    }
    static const char* const VERTICAL_NAMES[] = {"Y", "X", "Y", "Position", "Distance"};
    pCurve->SetXAxisText(CFormattedString((bTime ? CString("T (s)") : "X (" + xUnit + ")"), false));
    pCurve->SetYAxisText(CFormattedString(CString(VERTICAL_NAMES[iPlot]) + " (" + verticalUnit + ")", false));
    CString title;
    title.Format("%s from %s", PLOTS[iPlot].pszName, m_pMovie->GetTitle().GetString());
    pCurve->SetTitle(title);
    pCurve->UpdateLimits(false);
    return pCurve;
}

BOOL CDialogMovParticleMovementAnalysis::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Particle Movement Analysis");
    for (int i = 0; i < 4; ++i)
        SetStatusPane(i, "");
    SetStatusPane(0, CCurveCrosshair::MESSAGE_MEASURING);
    SetDlgItemText(IDC_DIALOG_MOV_PARTICLE_M_ANALYSIS_FRAMES, m_strFrames);
    SetDlgItemText(IDC_DIALOG_MOV_PARTICLE_M_ANALYSIS_AVERAGE, m_strAverage);
    // At the last frame there is no frame to measure on.
    if (m_pMovie && m_pMovie->GetNumberOfFrames(true) == m_pMovie->GetCurrentFrame(TRUE) + 1)
        if (CWnd* pAdd = GetDlgItem(ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_ADD_MORE_POINTS))
            pAdd->EnableWindow(FALSE);
    m_preview.SubclassDlgItem(IDC_BUTTON_PARTICLE_MOVEMENT_ANALYSIS_SHOW_CURVE, this);
    m_preview.InitPreview();
    CheckDlgButton(PLOTS[PLOT_Y_OF_X].nRadio, BST_CHECKED);
    ShowPlot(PLOT_Y_OF_X);
    return TRUE;
}

BOOL CDialogMovParticleMovementAnalysis::PreTranslateMessage(MSG* pMsg)
{
    // Over the plot the preview takes the mouse: its moves feed the crosshair first.
    m_crosshair.TrackMessage(pMsg, &m_preview, m_pCurve.get());
    return CZoltDialog::PreTranslateMessage(pMsg);
}

void CDialogMovParticleMovementAnalysis::OnMouseMove(UINT, CPoint point)
{
    if (!m_preview.GetSafeHwnd())
        return;
    ClientToScreen(&point);
    m_preview.ScreenToClient(&point);
    TrackCrosshair(point);
}

LRESULT CDialogMovParticleMovementAnalysis::OnDrawItemMessage(WPARAM wParam, LPARAM)
{
    const LRESULT lResult = Default();
    if (wParam == IDC_BUTTON_PARTICLE_MOVEMENT_ANALYSIS_SHOW_CURVE)
        m_crosshair.Forget();
    return lResult;
}

void CDialogMovParticleMovementAnalysis::ShowPlot(int iPlot)
{
    std::unique_ptr<CCurve> pCurve = BuildCurve(iPlot);
    if (!pCurve)
        return;
    m_preview.SetGraph(pCurve.get());
    m_pCurve = std::move(pCurve);
    if (m_hWnd)
        m_preview.Refresh(FALSE, TRUE);
}

BOOL CDialogMovParticleMovementAnalysis::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    for (int i = 0; i <= PLOT_D_OF_T; ++i)
        if (PLOTS[i].nRadio == nID)
        {
            ShowPlot(i);
            return TRUE;
        }
    if (nID == ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_ADD_MORE_POINTS ||
        nID == ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_EXIT)
    {
        m_iContinue =
            nID == ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_ADD_MORE_POINTS ? CONTINUE_ADD_POINTS : CONTINUE_EXIT;
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CZoltDialog::OnCommand(wParam, lParam);
}

void CDialogMovParticleMovementAnalysis::OnCreateWindow()
{
    if (!m_pCurve)
        return;
    for (int i = 0; i < 3; ++i)
        SetStatusPane(i, "");
    auto pCopy = std::make_unique<CCurve>(m_pCurve.get());
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (pOpener && pOpener->OpenGraphInNewDocument(pCopy.get(), true))
        pCopy.release();
}
