#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/FrameWnd.h"
#include "resources/Resource.h"
#include "shell/SquareMDIChildWnd.h"
#include "spectroscopy/SpectroscopyImagingMessages.h"

BEGIN_MESSAGE_MAP(CSpectroscopyImagingAcquisitionView, CScrollView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CSpectroscopyImagingAcquisitionView::OnNumericChanged)
ON_MESSAGE(WM_SPECTROSCOPY_INPUT_CHANNEL_SELECTED,
           &CSpectroscopyImagingAcquisitionView::OnInputChannelSelected)
ON_COMMAND(ID_SPECTROSCOPY_REPAINT, &CSpectroscopyImagingAcquisitionView::OnRepaint)
ON_COMMAND(ID_SPECTROSCOPY_IMAGING_ACQUISITION_EXPANDED, &CSpectroscopyImagingAcquisitionView::OnExpanded)
ON_COMMAND(ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_TOPO_PLANE,
           &CSpectroscopyImagingAcquisitionView::OnTopoPlane)
ON_COMMAND(ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_INPUT_CHANNEL_OFFSET,
           &CSpectroscopyImagingAcquisitionView::OnInputChannelOffset)
ON_COMMAND_RANGE(ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD, ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_BACKWARD,
                 &CSpectroscopyImagingAcquisitionView::OnRamp)
ON_COMMAND_RANGE(ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD, ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD,
                 &CSpectroscopyImagingAcquisitionView::OnRamp)
ON_UPDATE_COMMAND_UI(ID_SPECTROSCOPY_IMAGING_ACQUISITION_EXPANDED,
                     &CSpectroscopyImagingAcquisitionView::OnUpdateExpanded)
ON_UPDATE_COMMAND_UI(ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_TOPO_PLANE,
                     &CSpectroscopyImagingAcquisitionView::OnUpdateTopoPlane)
ON_UPDATE_COMMAND_UI(ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_INPUT_CHANNEL_OFFSET,
                     &CSpectroscopyImagingAcquisitionView::OnUpdateInputChannelOffset)
ON_UPDATE_COMMAND_UI_RANGE(ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD,
                           ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_BACKWARD,
                           &CSpectroscopyImagingAcquisitionView::OnUpdateRamp)
ON_UPDATE_COMMAND_UI_RANGE(ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD,
                           ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD,
                           &CSpectroscopyImagingAcquisitionView::OnUpdateRamp)
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr char TOPOGRAPHY_CHANNEL[] = "Topography";
constexpr char KEY_TOPO_RANGE[] = "Topo Range (nm)";
constexpr char KEY_INPUT_RANGE[] = "Input Channel Range";
constexpr char KEY_EXPANDED[] = "Display Expanded";
constexpr char KEY_TOPO_PLANE[] = "Topo Plane";
constexpr char KEY_INPUT_OFFSET[] = "Input Channel Offset";
constexpr int MIN_HEADER_HEIGHT = 5;
constexpr int SPINNER_SIZE = 20;
constexpr int POINTS_PER_INCH = 72;

// The ramp commands: the kind they show, the ramp plot of the other scan direction and their own.
struct RampCommand_t
{
    UINT nID;
    int iKind;
    int iPlotToClose;
    bool bForward;
};
constexpr RampCommand_t RAMP_COMMANDS[] = {
    {ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD, 0, 2, true},
    {ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD, 1, 2, true},
    {ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD, 2, 1, false},
    {ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_BACKWARD, 3, 1, false},
};

const RampCommand_t* FindRampCommand(UINT nID)
{
    for (const RampCommand_t& command : RAMP_COMMANDS)
        if (command.nID == nID)
            return &command;
    return nullptr;
}

// The values a full repaint depends on, shared by both views: the points of both ramps, the ramp
// values as sent, the wave form and the ramp's origin.
struct RampCache_t
{
    int iPoints = 0;
    int iPartnerPoints = 0;
    double lfStart = 0.0;
    double lfEnd = 0.0;
    double lfAmplitude = 0.0;
    int iWaveType = 0;
    bool bStartFromFeedbackPoint = false;
    bool bFilled = false;

    bool operator==(const RampCache_t& other) const
    {
        return std::tie(iPoints, iPartnerPoints, lfStart, lfEnd, lfAmplitude, iWaveType,
                        bStartFromFeedbackPoint) == std::tie(other.iPoints, other.iPartnerPoints,
                                                             other.lfStart, other.lfEnd, other.lfAmplitude,
                                                             other.iWaveType, other.bStartFromFeedbackPoint);
    }
};
RampCache_t s_rampCache;

CChannel* TopographyChannel()
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    return pInputs ? pInputs->FindChannel(TOPOGRAPHY_CHANNEL) : nullptr;
}

CString ChannelCaption(const CChannel* pChannel)
{
    CString strCaption;
    if (pChannel)
        strCaption.Format("%s (%s)", pChannel->GetName().GetString(), pChannel->GetUnitName().GetString());
    return strCaption;
}
} // namespace

CSpectroscopyImagingAcquisitionView::CSpectroscopyImagingAcquisitionView(int iDirection)
    : m_iDirection(iDirection == 2 ? 2 : 1),
      m_pEditTopoRange(std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0))),
      m_pEditInputRange(std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0)))
{
    if (const CAcquisitionSettings* pAcquisition = GetAcquisitionSettings())
        m_iTextSize = pAcquisition->m_iSpectroscopyImagingFontSize;
    // Every new view starts on the forward scan with the forward ramp.
    if (CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings())
    {
        pSettings->m_iShownDataKind = 0;
        pSettings->m_bForwardScanShown = true;
    }
}

CSpectroscopyImagingAcquisitionView::~CSpectroscopyImagingAcquisitionView() = default;

CString CSpectroscopyImagingAcquisitionView::TitleForMode(const CString& mode)
{
    return (mode == CSpectroscopyImagingSettings::MODE_CUSTOM ? CString("Spectroscopy Imaging") : mode) +
           " Acquisition Viewer";
}

int CSpectroscopyImagingAcquisitionView::HeaderScale(int iFontSize, int iClientWidth, int iFrameWidth)
{
    return iFrameWidth > 0 ? iFontSize * iClientWidth / iFrameWidth : 0;
}

int CSpectroscopyImagingAcquisitionView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CRect small(0, 0, 8, 8);
    for (CNumericColorEdit* pEdit : {m_pEditTopoRange.get(), m_pEditInputRange.get()})
        pEdit->Create(WS_CHILD | ES_LEFT, small, this, 0);
    m_scrollTopoRange.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 10, 10), this, 0);
    m_scrollInputRange.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 10, 10), this, 0);
    if (CFrameWnd* pFrame = GetParentFrame())
    {
        if (m_toolBar.Create(pFrame))
            m_toolBar.ShowWindow(SW_SHOW);
        else
            LogMessage("[CSpectroscopyImagingAcquisitionView::OnCreate] The toolbar could not be made");
        if (auto* pSquare = dynamic_cast<CSquareMDIChildWnd*>(pFrame))
            pSquare->UpdateBarsHeight();
    }
    return 0;
}

void CSpectroscopyImagingAcquisitionView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pSettings)
        pFrame->SetWindowText(TitleForMode(pSettings->GetScanningMode()));
    SetScrollSizes(MM_TEXT, CSize(100, 100));
    CIniFile* pIni = GetIniFile();
    if (pFrame)
    {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        if (pFrame->GetWindowPlacement(&placement))
        {
            if (placement.showCmd == SW_SHOWMAXIMIZED)
                placement.showCmd = SW_RESTORE;
            pFrame->SetWindowPlacement(&placement);
        }
        WINDOWPLACEMENT stored{};
        if (pIni && ParseWindowPlacement(pIni->GetString(PLACEMENT_SECTION, PLACEMENT_KEY), &stored) &&
            stored.rcNormalPosition.left >= 0 && stored.rcNormalPosition.top >= 0)
        {
            if (stored.showCmd == SW_SHOWMAXIMIZED)
                stored.showCmd = SW_RESTORE;
            pFrame->SetWindowPlacement(&stored);
        }
    }
    const struct
    {
        CNumericColorEdit* pEdit;
        const char* pszName;
        const char* pszKey;
    } ranges[] = {{m_pEditTopoRange.get(), "Topography Image", KEY_TOPO_RANGE},
                  {m_pEditInputRange.get(), "Input Channel Image", KEY_INPUT_RANGE}};
    for (const auto& range : ranges)
    {
        range.pEdit->SubclassEdit(0, this, false, 4, 4, true,
                                  pIni ? pIni->GetNumber(VIEWER_SECTION, range.pszKey) : 0.0, range.pszName);
        range.pEdit->SetSteps(1, 0.1, 0.01, 0.001);
        range.pEdit->SetMaximum(MAX_RANGE, true);
    }
    if (pIni)
    {
        if (CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet())
            pData->SetExpandedLayout(pIni->GetBool(VIEWER_SECTION, KEY_EXPANDED));
        m_iTopoFilter = pIni->GetBool(VIEWER_SECTION, KEY_TOPO_PLANE)
                            ? CImageSpectroscopyImagingAcquired::CORRECTION_LINE
                            : CImageSpectroscopyImagingAcquired::CORRECTION_MEAN;
        m_bInputChannelOffset = pIni->GetBool(VIEWER_SECTION, KEY_INPUT_OFFSET) ? 1 : 0;
    }
    if (pFrame)
        pFrame->RecalcLayout(TRUE);
}

void CSpectroscopyImagingAcquisitionView::OnDestroy()
{
    CIniFile* pIni = GetIniFile();
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pIni)
    {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        if (pFrame->GetWindowPlacement(&placement))
            pIni->SetString(PLACEMENT_SECTION, PLACEMENT_KEY, FormatWindowPlacement(placement));
    }
    if (pIni)
    {
        pIni->SetNumber(VIEWER_SECTION, KEY_TOPO_RANGE, m_pEditTopoRange->GetValue());
        pIni->SetNumber(VIEWER_SECTION, KEY_INPUT_RANGE, m_pEditInputRange->GetValue());
        const CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet();
        pIni->SetBool(VIEWER_SECTION, KEY_EXPANDED, pData && pData->IsExpandedLayout());
        pIni->SetBool(VIEWER_SECTION, KEY_TOPO_PLANE,
                      m_iTopoFilter == CImageSpectroscopyImagingAcquired::CORRECTION_LINE);
        pIni->SetBool(VIEWER_SECTION, KEY_INPUT_OFFSET, m_bInputChannelOffset == 1);
    }
    // The data sets outlive the view: they forget its spinners.
    if (CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet())
        for (int i = 0; i < 3; ++i)
            if (m_arrSpinners[static_cast<std::size_t>(i)] &&
                pData->GetCellWindow(i) == m_arrSpinners[static_cast<std::size_t>(i)]->GetSafeHwnd())
                pData->SetCellWindow(nullptr, i);
    // The frame never reaches a view that is gone.
    if (CMainDAFrame* pMainFrame = GetMainDAFrame();
        pMainFrame && pMainFrame->GetSpectroscopyImagingAcquisitionView(m_iDirection) == this)
        pMainFrame->SetSpectroscopyImagingAcquisitionView(nullptr, m_iDirection);
    CScrollView::OnDestroy();
}

CImageSpectroscopyImagingAcquired* CSpectroscopyImagingAcquisitionView::GetShownImage(bool bForwardRamp) const
{
    CDADoc* pDoc = GetDADoc();
    const int iKind = 2 * (m_iDirection - 1) + (bForwardRamp ? 0 : 1);
    return pDoc && pDoc->GetSpectroscopyImagingSetCount() > 0 ? pDoc->GetSpectroscopyImagingData(iKind, -1)
                                                              : nullptr;
}

CImageSpectroscopyImagingAcquired* CSpectroscopyImagingAcquisitionView::GetCurrentDataSet() const
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    return GetShownImage(!pSettings || pSettings->m_iShownDataKind % 2 == 0);
}

CImageSpectroscopyImagingAcquired* CSpectroscopyImagingAcquisitionView::GetPartnerDataSet() const
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    return GetShownImage(pSettings && pSettings->m_iShownDataKind % 2 == 1);
}

void CSpectroscopyImagingAcquisitionView::LayoutHeader(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const CMainDAFrame* pMainFrame = GetMainDAFrame();
    CRect frameRect;
    if (pMainFrame && pMainFrame->GetSafeHwnd())
        pMainFrame->GetWindowRect(&frameRect);
    const int s = HeaderScale(m_iTextSize, w, frameRect.Width());
    const int iPoints = 4 * s;
    const int e = 20 * s;
    const int h =
        std::max(MIN_HEADER_HEIGHT, MulDiv(iPoints, pDC->GetDeviceCaps(LOGPIXELSY), POINTS_PER_INCH));
    const int x1 = (2 * w) / 4 - (3 * h) / 2;
    m_scrollTopoRange.MoveWindow(x1, 0, h, h);
    m_pEditTopoRange->MoveWindow(x1 - e, 0, e, h);
    m_scrollInputRange.MoveWindow(w - (3 * h) / 2, 0, h, h);
    m_pEditInputRange->MoveWindow(w - (3 * h) / 2 - e, 0, e, h);
    m_pHeaderFont = std::make_unique<CFont>();
    if (m_pHeaderFont->CreateFont(-static_cast<int>(0.85 * h), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_ROMAN, "Times New Roman"))
        for (CWnd* pEdit :
             {static_cast<CWnd*>(m_pEditTopoRange.get()), static_cast<CWnd*>(m_pEditInputRange.get())})
            pEdit->SetFont(m_pHeaderFont.get());
    for (CWnd* pControl :
         {static_cast<CWnd*>(&m_scrollTopoRange), static_cast<CWnd*>(m_pEditTopoRange.get()),
          static_cast<CWnd*>(&m_scrollInputRange), static_cast<CWnd*>(m_pEditInputRange.get())})
        pControl->ShowWindow(SW_SHOW);
    CFont captionFont;
    if (!captionFont.CreatePointFont(std::max(1, iPoints) * 10, "Times New Roman", pDC))
        return;
    CFont* pOldFont = pDC->SelectObject(&captionFont);
    const COLORREF crOldText = pDC->SetTextColor(RGB(0, 0, 0));
    const COLORREF crOldBack = pDC->SetBkColor(WHITE);
    pDC->TextOut(h, 0, ChannelCaption(TopographyChannel()));
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    pDC->TextOut(h + w / 2, 0, ChannelCaption(pSettings ? pSettings->GetCurrentChannel() : nullptr));
    pDC->SetBkColor(crOldBack);
    pDC->SetTextColor(crOldText);
    pDC->SelectObject(pOldFont);
}

void CSpectroscopyImagingAcquisitionView::OnDraw(CDC* pDC)
{
    LayoutHeader(pDC);
    const int h =
        std::max(MIN_HEADER_HEIGHT, MulDiv(m_iTextSize, pDC->GetDeviceCaps(LOGPIXELSY), POINTS_PER_INCH));
    CRect area;
    GetClientRect(&area);
    area.left += h;
    area.right -= h;
    area.top += 2 * h;
    CImageSpectroscopyImagingAcquired* pForward = GetShownImage(true);
    CImageSpectroscopyImagingAcquired* pBackward = GetShownImage(false);
    if (!pForward || !pBackward)
        return;
    for (CImageSpectroscopyImagingAcquired* pData : {pForward, pBackward})
    {
        pData->SetScaleMode(0);
        pData->SetDisplayMode(0);
        pData->ComputeLayout(area.left, area.top, area.right, area.bottom);
    }
    // The cells as far as they are acquired, so that an uncovered or resized view shows them.
    if (CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet())
    {
        EnterCriticalSection(pData->GetLock());
        pData->DrawImages(pDC, false);
        DrawMarkers(pDC, pData);
        LeaveCriticalSection(pData->GetLock());
    }
}

void CSpectroscopyImagingAcquisitionView::SetLimits(CImageSpectroscopyImagingAcquired* pData) const
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (const CChannel* pTopography = TopographyChannel())
    {
        const double lfRange = m_pEditTopoRange->GetValue();
        pData->SetTopographyLimits(pTopography->PhysicalToDAC(lfRange / 2),
                                   pTopography->PhysicalToDAC(-lfRange / 2));
    }
    if (const CChannel* pChannel = pSettings ? pSettings->GetCurrentChannel() : nullptr)
    {
        const double lfRange = m_pEditInputRange->GetValue();
        pData->SetDataDisplayLimits(static_cast<short>(pChannel->PhysicalToDAC(lfRange / 2)),
                                    static_cast<short>(pChannel->PhysicalToDAC(-lfRange / 2)));
    }
}

void CSpectroscopyImagingAcquisitionView::DrawMarkers(CDC* pDC, CImageSpectroscopyImagingAcquired* pData)
{
    pData->DrawRowMarkers(pDC, m_iLastMarkedLine, MARKER_ERASE_COLOUR);
    pData->DrawRowMarkers(pDC, m_iCurrentLine, CURRENT_LINE_COLOUR);
    m_iLastMarkedLine = m_iCurrentLine;
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (pSettings && pSettings->IsShowRampPlot())
        pData->DrawColumnMarker(pDC, pSettings->m_iRampPlotColumn, RAMP_PLOT_COLOUR);
}

void CSpectroscopyImagingAcquisitionView::OnLineAcquired(int iLine)
{
    CImageSpectroscopyImagingAcquired* p = GetCurrentDataSet();
    CImageSpectroscopyImagingAcquired* q = GetPartnerDataSet();
    CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    CDADoc* pDoc = GetDADoc();
    if (!p || !q || !pSettings || !pDoc)
        return;
    EnterCriticalSection(p->GetLock());
    if (iLine < 0 || iLine >= p->GetNumberOfRows())
    {
        LogMessage("[CSpectroscopyImagingAcquisitionView::OnLineAcquired] Line %d is not one of the %d rows: "
                   "ignored",
                   iLine, p->GetNumberOfRows());
        LeaveCriticalSection(p->GetLock());
        return;
    }
    SetLimits(p);
    p->RepaintBitmapRow(iLine, m_iTopoFilter, m_bInputChannelOffset);
    m_iCurrentLine = iLine;
    if (!s_rampCache.bFilled)
    {
        s_rampCache.bStartFromFeedbackPoint = pSettings->IsStartFromFeedbackPoint();
        s_rampCache.bFilled = true;
    }
    RampCache_t present;
    present.iPoints = p->GetNumberOfPointsPerRamp();
    present.iPartnerPoints = q->GetNumberOfPointsPerRamp();
    present.lfStart = pSettings->m_lfSentRampStart;
    present.lfEnd = pSettings->m_lfSentRampEnd;
    present.lfAmplitude = pSettings->m_lfSentRampAmplitude;
    present.iWaveType = pSettings->GetWaveType();
    present.bStartFromFeedbackPoint = pSettings->IsStartFromFeedbackPoint();
    present.bFilled = true;
    if (present == s_rampCache)
    {
        // Only the row's bands of the cells changed.
        int iFirst = 0;
        int iEnd = 0;
        p->GetBitmapLinesOfRow(iLine, &iFirst, &iEnd);
        CClientDC dc(this);
        p->DrawBitmapLines(&dc, iFirst, iEnd);
        DrawMarkers(&dc, p);
    }
    else
    {
        if (p->IsExpandedLayout() && present.iPoints != s_rampCache.iPoints)
            RecreateRampSpinners();
        for (int i = 0; i < pDoc->GetSpectroscopyImagingSetCount(); ++i)
            if (present.bStartFromFeedbackPoint)
                pDoc->SetSpectroscopyImagingRamps(i, 0.0, present.lfAmplitude);
            else
                pDoc->SetSpectroscopyImagingRamps(i, present.lfStart, present.lfEnd);
        Invalidate(TRUE);
        s_rampCache = present;
    }
    LeaveCriticalSection(p->GetLock());
}

void CSpectroscopyImagingAcquisitionView::RefreshAllLines(int iKind)
{
    CDADoc* pDoc = GetDADoc();
    if (!pDoc || pDoc->GetSpectroscopyImagingSetCount() == 0)
        return;
    CImageSpectroscopyImagingAcquired* p = pDoc->GetSpectroscopyImagingData(iKind, -1);
    if (!p)
        return;
    SetLimits(p);
    for (int r = 0; r < p->GetNumberOfRows(); ++r)
        p->RepaintBitmapRow(r, m_iTopoFilter, m_bInputChannelOffset);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CSpectroscopyImagingAcquisitionView::RedrawImages()
{
    CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet();
    if (!pData || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    pData->DrawTopography(&dc);
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (pSettings && pSettings->IsShowRampPlot())
        pData->DrawColumnMarker(&dc, pSettings->m_iRampPlotColumn, RAMP_PLOT_COLOUR);
}

void CSpectroscopyImagingAcquisitionView::SelectRamp(int iKind, int iPlotToClose, bool bForward)
{
    CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    CMainDAFrame* pMainFrame = GetMainDAFrame();
    if (!pSettings)
        return;
    pSettings->m_iShownDataKind = iKind;
    if (pMainFrame && pSettings->IsShowRampPlot() && bForward != pSettings->m_bForwardScanShown)
    {
        pMainFrame->CloseCurveRampInSpectroscopyImagingAcquisitionView(iPlotToClose);
        pMainFrame->OpenCurveRampInSpectroscopyImagingAcquisitionView(bForward ? 1 : 2);
        RedrawImages();
    }
    CSpectroscopyImagingAcquisitionView* pShown = this;
    if (pMainFrame && bForward != pSettings->m_bForwardScanShown)
    {
        pSettings->m_bForwardScanShown = bForward;
        CView* pLeft = pMainFrame->GetSpectroscopyImagingAcquisitionView(bForward ? 2 : 1);
        auto* pOther = dynamic_cast<CSpectroscopyImagingAcquisitionView*>(
            pMainFrame->GetSpectroscopyImagingAcquisitionView(bForward ? 1 : 2));
        CFrameWnd* pLeftFrame = pLeft ? pLeft->GetParentFrame() : nullptr;
        CFrameWnd* pShownFrame = pOther ? pOther->GetParentFrame() : nullptr;
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        const bool bPlaced = pLeftFrame && pLeftFrame->GetWindowPlacement(&placement);
        if (pShownFrame)
        {
            pShownFrame->ShowWindow(SW_SHOW);
            if (pLeftFrame)
                pLeftFrame->ShowWindow(SW_HIDE);
            if (bPlaced)
                pShownFrame->SetWindowPlacement(&placement);
            pShown = pOther;
        }
    }
    pShown->ShowRampSpinners();
    pShown->RefreshAllLines(iKind);
}

void CSpectroscopyImagingAcquisitionView::RecreateRampSpinners()
{
    CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet();
    if (!pData)
        return;
    for (int i = 0; i < 3; ++i)
    {
        auto& pSpinner = m_arrSpinners[static_cast<std::size_t>(i)];
        if (pSpinner && pData->GetCellWindow(i) == pSpinner->GetSafeHwnd())
            pData->SetCellWindow(nullptr, i);
        if (pSpinner && pSpinner->GetSafeHwnd())
            pSpinner->DestroyWindow();
        pSpinner.reset();
        if (!pData->IsExpandedLayout())
            continue;
        pSpinner = std::make_unique<CSpinButtonCtrl>();
        const int x = pData->GetCellLeft(i + 1);
        const int y = pData->GetCellTop(i + 1) + pData->GetCellHeight(i + 1);
        if (!pSpinner->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_HORZ,
                              CRect(x, y, x + SPINNER_SIZE, y + SPINNER_SIZE), this, static_cast<UINT>(i)))
        {
            pSpinner.reset();
            continue;
        }
        pSpinner->SetRange32(1, std::max(1, pData->GetNumberOfPointsPerRamp()));
        pSpinner->SetPos32(pData->GetShownImage(i));
        pData->SetCellWindow(pSpinner->GetSafeHwnd(), i);
    }
}

void CSpectroscopyImagingAcquisitionView::ShowRampSpinners()
{
    const CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet();
    for (const auto& pSpinner : m_arrSpinners)
        if (pSpinner && pSpinner->GetSafeHwnd())
            pSpinner->ShowWindow(pData && pData->IsExpandedLayout() ? SW_SHOW : SW_HIDE);
}

BOOL CSpectroscopyImagingAcquisitionView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet();
    if (pHeader && pData && pHeader->code == UDN_DELTAPOS)
        for (int i = 0; i < 3; ++i)
        {
            if (!pHeader->hwndFrom || pData->GetCellWindow(i) != pHeader->hwndFrom)
                continue;
            const auto* pUpDown = reinterpret_cast<const NMUPDOWN*>(lParam);
            const int iPoint = std::clamp(pUpDown->iPos + pUpDown->iDelta, 1,
                                          std::max(1, pData->GetNumberOfPointsPerRamp()));
            pData->SetShownImage(iPoint, i);
            {
                CClientDC dc(this);
                pData->DrawShownImage(&dc, i);
            }
            RefreshAllLines(-1);
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    return CScrollView::OnNotify(wParam, lParam, pResult);
}

void CSpectroscopyImagingAcquisitionView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    RefreshAllLines(-1);
}

void CSpectroscopyImagingAcquisitionView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if ((nSBCode == SB_LINELEFT || nSBCode == SB_LINERIGHT) && pScrollBar)
    {
        const bool bUp = nSBCode == SB_LINERIGHT;
        if (pScrollBar->GetSafeHwnd() == m_scrollTopoRange.GetSafeHwnd())
            m_pEditTopoRange->Step(bUp);
        else if (pScrollBar->GetSafeHwnd() == m_scrollInputRange.GetSafeHwnd())
            m_pEditInputRange->Step(bUp);
        RefreshAllLines(-1);
    }
    CScrollView::OnHScroll(nSBCode, nPos, pScrollBar);
}

LRESULT CSpectroscopyImagingAcquisitionView::OnNumericChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RefreshAllLines(-1);
    return 0;
}

LRESULT CSpectroscopyImagingAcquisitionView::OnInputChannelSelected(WPARAM wParam, LPARAM /*lParam*/)
{
    CZoltComboBox& combo = m_toolBar.GetChannelCombo();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    const int iIndex = static_cast<int>(wParam);
    const int iCount = combo.GetSafeHwnd() ? combo.GetCount() : 0;
    if (iIndex < 0 || iIndex >= iCount || !pInputs || !pSettings)
    {
        LogMessage(
            "[CSpectroscopyImagingAcquisitionView::OnInputChannelSelected] No channel %d of %d: ignored",
            iIndex, iCount);
        return 0;
    }
    CString strName;
    combo.GetLBText(iIndex, strName);
    CChannel* pChannel = pInputs->FindChannel(strName);
    if (!pChannel)
        return 0;
    if (CDADoc* pDoc = GetDADoc())
        pDoc->WriteSpectroscopyImagingSettings([pChannel, iIndex](CSpectroscopyImagingSettings& settings)
                                               { settings.SetCurrentChannel(pChannel, iIndex); });
    RefreshAllLines(-1);
    return 0;
}

void CSpectroscopyImagingAcquisitionView::OnRepaint()
{
    RefreshAllLines(-1);
}

void CSpectroscopyImagingAcquisitionView::OnExpanded()
{
    CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet();
    if (!pData)
        return;
    pData->SetExpandedLayout(!pData->IsExpandedLayout());
    CRect client;
    GetClientRect(&client);
    pData->ComputeLayout(client.left, client.top, client.right, client.bottom);
    RecreateRampSpinners();
    Invalidate(TRUE);
    UpdateWindow();
}

void CSpectroscopyImagingAcquisitionView::OnTopoPlane()
{
    m_iTopoFilter = m_iTopoFilter == CImageSpectroscopyImagingAcquired::CORRECTION_LINE
                        ? CImageSpectroscopyImagingAcquired::CORRECTION_MEAN
                        : CImageSpectroscopyImagingAcquired::CORRECTION_LINE;
    RefreshAllLines(-1);
}

void CSpectroscopyImagingAcquisitionView::OnInputChannelOffset()
{
    m_bInputChannelOffset = m_bInputChannelOffset ? 0 : 1;
    RefreshAllLines(-1);
}

void CSpectroscopyImagingAcquisitionView::OnRamp(UINT nID)
{
    if (const RampCommand_t* pCommand = FindRampCommand(nID))
        SelectRamp(pCommand->iKind, pCommand->iPlotToClose, pCommand->bForward);
}

void CSpectroscopyImagingAcquisitionView::OnUpdateExpanded(CCmdUI* pCmdUI)
{
    if (const CImageSpectroscopyImagingAcquired* pData = GetCurrentDataSet())
        pCmdUI->SetCheck(pData->IsExpandedLayout() ? 1 : 0);
}

void CSpectroscopyImagingAcquisitionView::OnUpdateTopoPlane(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_iTopoFilter == CImageSpectroscopyImagingAcquired::CORRECTION_LINE ? 1 : 0);
}

void CSpectroscopyImagingAcquisitionView::OnUpdateInputChannelOffset(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bInputChannelOffset == 1 ? 1 : 0);
}

void CSpectroscopyImagingAcquisitionView::OnUpdateRamp(CCmdUI* pCmdUI)
{
    const RampCommand_t* pCommand = FindRampCommand(pCmdUI->m_nID);
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    if (!pCommand || !pSettings)
        return;
    pCmdUI->SetCheck(pSettings->m_iShownDataKind == pCommand->iKind ? 1 : 0);
    const CScanOptions* pOptions = GetScanOptions();
    const bool bBothLines = pOptions && pOptions->ScansBothLineDirections();
    const bool bBackwardRamp = pCommand->iKind % 2 == 1;
    const bool bBackwardLine = pCommand->iKind >= 2;
    pCmdUI->Enable((!bBackwardRamp || pSettings->IsForwardAndBackward()) && (!bBackwardLine || bBothLines)
                       ? TRUE
                       : FALSE);
}
