#include <algorithm>
#include <cstdlib>
#include <optional>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "movies/DialogMovParticleMovementAnalysis.h"
#include "movies/MovParticleMovementAnalysisSettingsDialog.h"
#include "movies/MovView.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "platform/win/Rect.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr COLORREF TRACK_COLOUR = RGB(40, 252, 80);
constexpr COLORREF LAST_POINT_COLOUR = RGB(150, 190, 255);
constexpr COLORREF CURRENT_COLOUR = RGB(255, 255, 255);
constexpr COLORREF TEMPLATE_COLOUR = RGB(0, 255, 0);

void SetInstruction(const CString& text)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(text, 0, FALSE);
}

int SymbolSize(const char* pszKey, int iAuto)
{
    CIniFile* pIni = GetIniFile();
    const bool bUser =
        pIni && pIni->GetString(CImageSTM::SECTION_REPRESENTATION_SETTINGS,
                                CMovParticleMovementAnalysisSettingsDialog::KEY_REPRESENTATION_TYPE) ==
                    CMovParticleMovementAnalysisSettingsDialog::REPRESENTATION_USER;
    const int iSize =
        bUser ? static_cast<int>(pIni->GetNumber(CImageSTM::SECTION_REPRESENTATION_SETTINGS, pszKey)) : iAuto;
    return std::max(iSize, 1);
}
} // namespace

void CMovView::OnProcessParticleMovementAnalysis()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    if (pMovie->GetViewType())
    {
        OnDisplayTopView();
        UpdateWindow();
    }
    CMovParticleMovementAnalysisSettingsDialog dialog(pMovie, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_particleSettings = dialog.GetSettings();
    m_particleSettings.iInfluenceCells =
        pMovie->LengthToPixels(CMeasure(dialog.GetInfluenceRadius(), dialog.GetRadiusUnit()));
    if (m_strCurrentTool != TOOL_PARTICLE)
        m_arrTrack.clear();
    m_strCurrentTool = TOOL_PARTICLE;
    m_strMeasureMode = MEASURE_POINT;
    m_arrToolPoints.clear();
    m_bParticleRectangleShown = false;
    StartMeasuring();
}

bool CMovView::ParticleButtonDown(const CPoint& point)
{
    if (m_strCurrentTool != TOOL_PARTICLE || !GetMovie() || m_strMeasureMode == MEASURE_RECTANGLE)
        return m_strCurrentTool == TOOL_PARTICLE;
    m_ptParticle = ClientToMatrix(point);
    m_ptParticleCorner = m_ptParticle;
    if (m_arrTrack.empty())
    {
        m_strMeasureMode = MEASURE_RECTANGLE;
        m_mxTemplate = CMx<double>();
        m_bParticleRectangleShown = false;
    }
    InvalidateMovie(nullptr, FALSE);
    return true;
}

void CMovView::DrawParticleRectangle(CDC* pDC)
{
    if (!GetSafeHwnd())
        return;
    std::optional<CClientDC> client;
    if (!pDC)
        pDC = &client.emplace(this);
    const CPoint a = MatrixToClient(m_ptParticleCorner.x, m_ptParticleCorner.y);
    const CPoint b =
        MatrixToClient(2 * m_ptParticle.x - m_ptParticleCorner.x, 2 * m_ptParticle.y - m_ptParticleCorner.y);
    CPen pen(PS_DOT, 0, RGB(255, 255, 255));
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int iOldMode = pDC->SetROP2(R2_NOT);
    const POINT corners[5] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
    pDC->Polyline(corners, 5);
    pDC->SetROP2(iOldMode);
    pDC->SelectObject(pOldPen);
}

bool CMovView::ParticleMouseMove()
{
    if (m_strCurrentTool != TOOL_PARTICLE)
        return false;
    CImageMovie* pMovie = GetMovie();
    if (m_strMeasureMode != MEASURE_RECTANGLE || !pMovie)
        return true;
    // The rectangle is centred on the click: its far corner follows the mouse.
    if (m_bParticleRectangleShown)
        DrawParticleRectangle();
    m_ptParticleCorner = ClientToMatrix(m_ptMouse);
    DrawParticleRectangle();
    m_bParticleRectangleShown = true;
    const int iColumns = 2 * std::abs(m_ptParticle.x - m_ptParticleCorner.x) + 1;
    const int iRows = 2 * std::abs(m_ptParticle.y - m_ptParticleCorner.y) + 1;
    CString text = "Release mouse left button to fix line";
    if (iColumns < MIN_TEMPLATE_SIDE || iRows < MIN_TEMPLATE_SIDE)
        text.Format("Select minimum matrix size of (%d , %d)", MIN_TEMPLATE_SIDE, MIN_TEMPLATE_SIDE);
    SetInstruction(text);
    return true;
}

bool CMovView::ParticleButtonUp()
{
    if (m_strCurrentTool != TOOL_PARTICLE)
        return false;
    CImageMovie* pMovie = GetMovie();
    if (m_strMeasureMode != MEASURE_RECTANGLE || !pMovie)
        return true;
    const int iColumns = pMovie->GetFrameColumns();
    const int iRows = pMovie->GetFrameRows();
    const int fx = std::clamp(2 * static_cast<int>(m_ptParticle.x) - static_cast<int>(m_ptParticleCorner.x),
                              0, iColumns - 1);
    const int fy = std::clamp(2 * static_cast<int>(m_ptParticle.y) - static_cast<int>(m_ptParticleCorner.y),
                              0, iRows - 1);
    const int nx = 2 * m_ptParticle.x - fx;
    const int ny = 2 * m_ptParticle.y - fy;
    if (m_bParticleRectangleShown)
        DrawParticleRectangle();
    m_bParticleRectangleShown = false;
    // Smaller rectangles are no template: the drag can start again.
    if (2 * std::abs(m_ptParticle.x - fx) + 1 < MIN_TEMPLATE_SIDE ||
        2 * std::abs(m_ptParticle.y - fy) + 1 < MIN_TEMPLATE_SIDE)
        return true;
    m_mxTemplate = CutParticleTemplate(pMovie->GetFrame(), nx, ny, fx, fy, m_particleSettings);
    m_ptParticleCorner = CPoint(fx, fy);
    m_strMeasureMode = MEASURE_POINT;
    SetInstruction("Click right mouse button to follow the particle");
    InvalidateMovie(nullptr, FALSE);
    return true;
}

bool CMovView::ParticleStep()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie || m_mxTemplate.GetWidth() < 1 ||
        pMovie->GetCurrentFrame(TRUE) >= GetLastEnabledFrame(*pMovie))
        return false;
    const int iColumns = pMovie->GetFrameColumns();
    const int iRows = pMovie->GetFrameRows();
    if (m_particleSettings.iReferenceFrame == ParticleAnalysisSettings_t::REFERENCE_PREVIOUS_FRAME)
    {
        int x1 = 0;
        int x2 = 0;
        int y1 = 0;
        int y2 = 0;
        ParticleTemplateRange(m_ptParticle.x, iColumns, m_mxTemplate.GetWidth() / 2, &x1, &x2);
        ParticleTemplateRange(m_ptParticle.y, iRows, m_mxTemplate.GetHeight() / 2, &y1, &y2);
        m_mxTemplate = CutParticleTemplate(pMovie->GetFrame(), x1, y1, x2, y2, m_particleSettings);
    }
    pMovie->NextFrame();
    if (!pMovie->LoadFrame(-1))
        return false;
    m_arrTrack.emplace_back(static_cast<double>(m_ptParticle.x) / std::max(iColumns, 1),
                            static_cast<double>(m_ptParticle.y) / std::max(iRows, 1));
    m_iTrackFrame = pMovie->GetCurrentFrame(TRUE);
    m_ptParticle = FindParticle(pMovie->GetFrame(), m_mxTemplate, m_ptParticle, m_particleSettings);
    InvalidateMovie(nullptr, FALSE);
    UpdateWindow();
    return true;
}

void CMovView::OnCreateDialogParticleMovementAnalysis()
{
    CImageMovie* pMovie = GetMovie();
    if (m_strCurrentTool != TOOL_PARTICLE || !pMovie)
        return;
    m_arrTrack.emplace_back(static_cast<double>(m_ptParticle.x) / std::max(pMovie->GetFrameColumns(), 1),
                            static_cast<double>(m_ptParticle.y) / std::max(pMovie->GetFrameRows(), 1));
    ClipCursor(nullptr);
    CDialogMovParticleMovementAnalysis dialog(pMovie, m_arrTrack, this);
    dialog.DoModal();
    if (dialog.GetContinueFlag() == CDialogMovParticleMovementAnalysis::CONTINUE_ADD_POINTS)
    {
        m_arrTrack.pop_back();
        StartMeasuring();
        return;
    }
    EndMeasuring();
    m_mxTemplate = CMx<double>();
    m_iTrackFrame = -1;
    InvalidateMovie(nullptr, TRUE);
    UpdateWindow();
}

void CMovView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_strCurrentTool == TOOL_PARTICLE)
        OnCreateDialogParticleMovementAnalysis();
    else if (m_strCurrentTool == TOOL_NOTHING)
        OnDisplayInfo();
    CZoltView::OnLButtonDblClk(nFlags, point);
}

void CMovView::DrawParticleMarks(CDC* pDC)
{
    CImageMovie* pMovie = GetMovie();
    if (!pDC || !pMovie || pMovie->GetViewType())
        return;
    CRect client;
    GetClientRect(&client);
    const int S = std::min(client.Width(), client.Height());
    const int iLineWidth = SymbolSize(CMovParticleMovementAnalysisSettingsDialog::KEY_LINE_WIDTH, S / 100);
    const int iCrossWidth = SymbolSize(CMovParticleMovementAnalysisSettingsDialog::KEY_CROSS_WIDTH, S / 150);
    const int m = SymbolSize(CMovParticleMovementAnalysisSettingsDialog::KEY_CROSS_LENGTH, S / 30);
    const auto Cross = [&](const POINT& p, COLORREF colour)
    {
        CPen pen(PS_SOLID, iCrossWidth, colour);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(std::abs(static_cast<int>(p.x) - m), p.y);
        pDC->LineTo(p.x + m, p.y);
        pDC->MoveTo(p.x, std::abs(static_cast<int>(p.y) - m));
        pDC->LineTo(p.x, p.y + m);
        pDC->SelectObject(pOld);
    };
    const POINT current = MatrixToClient(m_ptParticle.x, m_ptParticle.y);
    if (!m_arrTrack.empty())
    {
        const CRealPoint& last = m_arrTrack.back();
        const POINT lastPoint = MatrixToClient(static_cast<int>(last.x * pMovie->GetFrameColumns() + 0.5),
                                               static_cast<int>(last.y * pMovie->GetFrameRows() + 0.5));
        CPen pen(PS_SOLID, iLineWidth, TRACK_COLOUR);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(lastPoint);
        pDC->LineTo(current.x, current.y);
        pDC->SelectObject(pOld);
        Cross(lastPoint, LAST_POINT_COLOUR);
    }
    Cross(current, CURRENT_COLOUR);
    if (m_mxTemplate.GetWidth() > 0 && m_arrTrack.empty())
    {
        // The template's frame around the particle it was cut from.
        const CPoint a = MatrixToClient(m_ptParticleCorner.x, m_ptParticleCorner.y);
        const CPoint b = MatrixToClient(2 * m_ptParticle.x - m_ptParticleCorner.x,
                                        2 * m_ptParticle.y - m_ptParticleCorner.y);
        CPen pen(PS_SOLID, 1, TEMPLATE_COLOUR);
        CPen* pOld = pDC->SelectObject(&pen);
        const POINT corners[5] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
        pDC->Polyline(corners, 5);
        pDC->SelectObject(pOld);
    }
}
