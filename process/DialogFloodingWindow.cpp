#include <algorithm>
#include <new>

#include "controls/NumericColorEdit.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/CommonSTMViewInterface.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerCenters.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/GraphicLayerPerimeters.h"
#include "data/ImageSTM.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/View.h"
#include "platform/ui/WaitCursor.h"
#include "process/DialogFlooding.h"
#include "process/DialogFractalAnalysis.h"
#include "process/DialogHistogram.h"
#include "process/ImageSTMFlooded.h"
#include "resources/Resource.h"

namespace
{
constexpr int HEIGHT_DECIMALS = 4;
constexpr int SIZE_DECIMALS = 5;
constexpr int INTEGER_DIGITS = 9;
constexpr int SCALE_BOTTOM = 0;
constexpr int SCALE_LEFT = 1;
constexpr int SCALE_TOP = 2;
constexpr int SCALE_RIGHT = 3;
constexpr int LINE_STYLE_CIRCLES = 1;
constexpr int TICKS_OUT = 2;

const UINT HISTOGRAM_BUTTONS[] = {IDC_BUTTON_AREA_HISTOGRAM,           IDC_BUTTON_PERIMETER_HISTOGRAM,
                                  IDC_BUTTON_FRACTAL_ANALYSIS,         IDC_BUTTON_VOLUME_HISTOGRAM,
                                  IDC_BUTTON_AVERAGE_HEIGHT_HISTOGRAM, IDC_BUTTON_MAXIMUM_HEIGHT_HISTOGRAM};

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(pParent, RGB(255, 255, 255), RGB(200, 200, 200),
                                               RGB(255, 255, 0), RGB(255, 255, 200), RGB(0, 0, 0));
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogFlooding, CDialogResizing)
ON_COMMAND(ID_FLOODING_APPLY, &CDialogFlooding::OnApply)
ON_COMMAND(IDC_FLOODING_BUTTON_EXIT, &CDialogFlooding::OnExit)
ON_COMMAND(IDC_FLOODING_FIND_HOLES, &CDialogFlooding::OnFindHoles)
ON_COMMAND(IDC_FLOODING_FIND_HILLS, &CDialogFlooding::OnFindHills)
ON_COMMAND(IDC_FLOODING_FIND_INTERVAL, &CDialogFlooding::OnFindInterval)
ON_COMMAND(IDC_FLOODING_CHECK_VIEW_CENTERS, &CDialogFlooding::OnViewCenters)
ON_COMMAND(IDC_FLOODING_CHECK_IGNORE_BORDERS, &CDialogFlooding::OnIgnoreBorders)
ON_COMMAND(IDC_FLOODING_CHECK_VIEW_PERIMETERS, &CDialogFlooding::OnViewPerimeters)
ON_COMMAND(IDC_FLOODING_CHECK_FILL_HOLES_IN_HOLES, &CDialogFlooding::OnFillHolesInHoles)
ON_COMMAND(IDC_FLOODING_SHOW_ALL, &CDialogFlooding::OnShowAll)
ON_COMMAND(IDC_BUTTON_FLOODING_CUT_STM, &CDialogFlooding::OnClickFlooded)
ON_COMMAND(IDC_BUTTON_AREA_HISTOGRAM, &CDialogFlooding::OnAreaHistogram)
ON_COMMAND(IDC_BUTTON_VOLUME_HISTOGRAM, &CDialogFlooding::OnVolumeHistogram)
ON_COMMAND(IDC_BUTTON_PERIMETER_HISTOGRAM, &CDialogFlooding::OnPerimeterHistogram)
ON_COMMAND(IDC_BUTTON_AVERAGE_HEIGHT_HISTOGRAM, &CDialogFlooding::OnAverageHeightHistogram)
ON_COMMAND(IDC_BUTTON_MAXIMUM_HEIGHT_HISTOGRAM, &CDialogFlooding::OnMaximumHeightHistogram)
ON_COMMAND(IDC_BUTTON_FRACTAL_ANALYSIS, &CDialogFlooding::OnFractalAnalysis)
ON_COMMAND(ID_FLOODING_LOAD, &CDialogFlooding::OnCreateWindow)
ON_COMMAND(IDC_BUTTON_CREATE_CENTER_MAP, &CDialogFlooding::OnCreateCenterMap)
ON_COMMAND(IDC_BUTTON_COPY_FLOODING_INFO, &CDialogFlooding::OnCopyFloodingInfo)
ON_MESSAGE(WM_VSCROLL, &CDialogFlooding::OnVScrollMessage)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogFlooding::OnNumericChanged)
ON_MESSAGE(CDialogFlooding::WM_FLOODING_ASK_2D, &CDialogFlooding::OnAskView2d)
ON_WM_DESTROY()
END_MESSAGE_MAP()

std::vector<FloodingSettingsMemory_t>& CDialogFlooding::GetSettingsMemory()
{
    static std::vector<FloodingSettingsMemory_t> s_arrMemory;
    return s_arrMemory;
}

bool& CDialogFlooding::DoNotAsk2D()
{
    static bool s_bDoNotAsk = false;
    return s_bDoNotAsk;
}

bool& CDialogFlooding::Answered2DYes()
{
    static bool s_bYes = false;
    return s_bYes;
}

void CDialogFlooding::DeclareTemplate()
{
    const DWORD dwEdit = ES_RIGHT | WS_TABSTOP;
    const DWORD dwPush = WS_TABSTOP;
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "Settings", BS_GROUPBOX, 4, 2, 150, 170, IDC_STATIC},
        {"Button", "Find Holes", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 14, 70, 10,
         IDC_FLOODING_FIND_HOLES},
        {"Button", "Find Hills", BS_AUTORADIOBUTTON, 10, 26, 70, 10, IDC_FLOODING_FIND_HILLS},
        {"Button", "Find Intervals", BS_AUTORADIOBUTTON, 10, 38, 70, 10, IDC_FLOODING_FIND_INTERVAL},
        {"Static", "Min. Size:", 0, 10, 54, 80, 10, IDC_STATIC_FLOODING_MIN_SIZE},
        {"Edit", "", dwEdit, 92, 52, 48, 12, IDC_EDIT_FLOODING_MIN_SIZE},
        {"ScrollBar", "", SBS_VERT, 141, 52, 9, 12, IDC_SCROLL_FLOODING_MIN_SIZE},
        {"Static", "Max. Height:", 0, 10, 70, 80, 10, IDC_STATIC_FLOODING_MAX_HEIGHT},
        {"Edit", "", dwEdit, 92, 68, 48, 12, IDC_EDIT_FLOODING_MAX_HEIGHT},
        {"ScrollBar", "", SBS_VERT, 141, 68, 9, 12, IDC_SCROLL_FLOODING_MAX_HEIGHT},
        {"Static", "Min. Height:", 0, 10, 86, 80, 10, IDC_STATIC_FLOODING_MIN_HEIGHT},
        {"Edit", "", dwEdit, 92, 84, 48, 12, IDC_EDIT_FLOODING_MIN_HEIGHT},
        {"ScrollBar", "", SBS_VERT | WS_DISABLED, 141, 84, 9, 12, IDC_SCROLL_FLOODING_MIN_HEIGHT},
        {"Button", "View centers", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 102, 140, 10,
         IDC_FLOODING_CHECK_VIEW_CENTERS},
        {"Button", "Ignore borders", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 114, 140, 10,
         IDC_FLOODING_CHECK_IGNORE_BORDERS},
        {"Button", "View perimeters", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 126, 140, 10,
         IDC_FLOODING_CHECK_VIEW_PERIMETERS},
        {"Button", "Include hills in holes", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 138, 140, 10,
         IDC_FLOODING_CHECK_FILL_HOLES_IN_HOLES},
        {"Button", "Apply", BS_DEFPUSHBUTTON | dwPush, 10, 152, 65, 14, ID_FLOODING_APPLY},
        {"Button", "Exit", dwPush, 82, 152, 65, 14, IDC_FLOODING_BUTTON_EXIT},
        {"Button", "Info", BS_GROUPBOX, 4, 176, 150, 122, IDC_STATIC},
        {"Static", "Number of Holes", 0, 10, 188, 75, 10, IDC_STATIC_NUMBER_OF_HOLES},
        {"Static", "0", 0, 86, 188, 66, 10, IDC_FLOODING_TEXT_HOLES_NUMBER},
        {"Static", "First neighbours distance", 0, 10, 202, 75, 10, IDC_STATIC},
        {"Static", "0", 0, 86, 202, 66, 10, IDC_FLOODING_TEXT_NEIGHBOURS},
        {"Static", "Holes area", 0, 10, 216, 75, 10, IDC_STATIC_HOLES_AREA},
        {"Static", "0", 0, 86, 216, 66, 10, IDC_FLOODING_TEXT_AREA},
        {"Static", "Holes volume", 0, 10, 230, 75, 10, IDC_STATIC_HOLES_VOLUME},
        {"Static", "0", 0, 86, 230, 66, 10, IDC_FLOODING_TEXT_VOLUME},
        {"Static", "Total Length Perimeters", 0, 10, 244, 75, 10, IDC_STATIC},
        {"Static", "0", 0, 86, 244, 66, 10, IDC_FLOODING_TEXT_PERIMETERS},
        {"Static", "Area-Perimeter Ratio", 0, 10, 258, 75, 10, IDC_STATIC},
        {"Static", "0", 0, 86, 258, 66, 10, IDC_FLOODING_TEXT_AREA_PERIMETER_RATIO},
        {"Static", "Bearing Ratio", 0, 10, 272, 75, 10, IDC_STATIC},
        {"Static", "0", 0, 86, 272, 66, 20, IDC_FLOODING_TEXT_BEARING_RATIO},
        {"Static", "Actual", SS_CENTER, 160, 2, 160, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 160, 14, 160, 160, IDC_BUTTON_FLOODING_ACTUAL_STM},
        {"Static", "Flooded", SS_CENTER, 326, 2, 160, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 326, 14, 160, 160, IDC_BUTTON_FLOODING_CUT_STM},
        {"Button", "Area Histogram", dwPush | WS_DISABLED, 160, 182, 105, 14, IDC_BUTTON_AREA_HISTOGRAM},
        {"Button", "Volume Histogram", dwPush | WS_DISABLED, 160, 200, 105, 14, IDC_BUTTON_VOLUME_HISTOGRAM},
        {"Button", "Perimeter Histogram", dwPush | WS_DISABLED, 160, 218, 105, 14,
         IDC_BUTTON_PERIMETER_HISTOGRAM},
        {"Button", "Average Height Histogram", dwPush | WS_DISABLED, 270, 182, 105, 14,
         IDC_BUTTON_AVERAGE_HEIGHT_HISTOGRAM},
        {"Button", "Maximum Height Histogram", dwPush | WS_DISABLED, 270, 200, 105, 14,
         IDC_BUTTON_MAXIMUM_HEIGHT_HISTOGRAM},
        {"Button", "Fractal Analysis", dwPush | WS_DISABLED, 270, 218, 105, 14, IDC_BUTTON_FRACTAL_ANALYSIS},
        {"Button", "Show All Holes", BS_AUTOCHECKBOX | BS_PUSHLIKE | dwPush, 380, 182, 105, 14,
         IDC_FLOODING_SHOW_ALL},
        {"Button", "Create Center Map", dwPush | WS_DISABLED, 380, 200, 105, 14,
         IDC_BUTTON_CREATE_CENTER_MAP},
        {"Button", "Create Window", dwPush | WS_DISABLED, 380, 218, 105, 14, ID_FLOODING_LOAD},
        {"Button", "Copy Data to Clipboard", dwPush, 380, 236, 105, 14, IDC_BUTTON_COPY_FLOODING_INFO},
    };
    SetTemplateInDialogUnits(490, 302, arrItems);
}

void CDialogFlooding::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_FLOODING_ACTUAL_STM, m_previewActual);
    DDX_Control(pDX, IDC_BUTTON_FLOODING_CUT_STM, m_previewFlooded);
    struct Text_t
    {
        int nID;
        CString* pText;
    };
    const Text_t texts[] = {
        {IDC_FLOODING_TEXT_HOLES_NUMBER, &m_strNumberOfFeatures},
        {IDC_FLOODING_TEXT_NEIGHBOURS, &m_strNeighbours},
        {IDC_FLOODING_TEXT_AREA, &m_strArea},
        {IDC_FLOODING_TEXT_VOLUME, &m_strVolume},
        {IDC_FLOODING_TEXT_PERIMETERS, &m_strPerimeters},
        {IDC_FLOODING_TEXT_AREA_PERIMETER_RATIO, &m_strAreaPerimeterRatio},
        {IDC_FLOODING_TEXT_BEARING_RATIO, &m_strBearingRatio},
        {IDC_STATIC_NUMBER_OF_HOLES, &m_strNumberLabel},
        {IDC_STATIC_HOLES_AREA, &m_strAreaLabel},
        {IDC_STATIC_HOLES_VOLUME, &m_strVolumeLabel},
        {IDC_STATIC_FLOODING_MAX_HEIGHT, &m_strMaxHeightLabel},
        {IDC_STATIC_FLOODING_MIN_HEIGHT, &m_strMinHeightLabel},
    };
    for (const Text_t& text : texts)
        DDX_Text(pDX, text.nID, *text.pText);
    struct Check_t
    {
        int nID;
        int* pFlag;
    };
    const Check_t checks[] = {
        {IDC_FLOODING_CHECK_VIEW_CENTERS, &m_bViewCenters},
        {IDC_FLOODING_CHECK_IGNORE_BORDERS, &m_bIgnoreBorders},
        {IDC_FLOODING_CHECK_VIEW_PERIMETERS, &m_bViewPerimeters},
        {IDC_FLOODING_CHECK_FILL_HOLES_IN_HOLES, &m_bFillHolesInHoles},
    };
    for (const Check_t& check : checks)
    {
        if (pDX->m_bSaveAndValidate)
            *check.pFlag = IsDlgButtonChecked(check.nID) ? TRUE : FALSE;
        else
            CheckDlgButton(check.nID, *check.pFlag ? 1 : 0);
    }
    if (!pDX->m_bSaveAndValidate)
    {
        SetDlgItemText(IDC_FLOODING_SHOW_ALL, m_strShowAllText);
        SetDlgItemText(IDC_FLOODING_CHECK_FILL_HOLES_IN_HOLES, m_strFillText);
    }
}

BOOL CDialogFlooding::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    const std::vector<FloodingSettingsMemory_t>& memory = GetSettingsMemory();
    const auto itFound = std::find_if(memory.rbegin(), memory.rend(),
                                      [this](const FloodingSettingsMemory_t& entry)
                                      { return entry.strImageTitle == m_pImage->GetTitle(); });
    if (itFound != memory.rend())
    {
        m_fZAmplitude = itFound->fZAmplitude;
        m_measMinSize = CMeasure(itFound->measMinSize.GetValue(m_measPixelArea.GetUnit().GetString()),
                                 m_measPixelArea.GetUnit());
        m_lfMaxHeight = itFound->lfMaxHeight;
        m_lfMinHeight = itFound->lfMinHeight;
        m_bViewCenters = itFound->bViewCenters;
        m_bIgnoreBorders = itFound->bIgnoreBorders;
        m_bViewPerimeters = itFound->bViewPerimeters;
        m_bFillHolesInHoles = itFound->bFillHolesInHoles;
        m_iFloodingType = itFound->iFloodingType;
    }
    SetTypeTexts();
    for (int iType = 0; iType < 3; ++iType)
        CheckDlgButton(IDC_FLOODING_FIND_HOLES + iType, iType == m_iFloodingType ? 1 : 0);

    const bool bRelative = m_pImage->IsRelativeZ();
    const double lfHighest =
        bRelative ? m_pImage->GetMaximum() - m_pImage->GetMinimum() : m_pImage->GetMaximum();
    const double lfLowest = bRelative ? 0.0 : m_pImage->GetMinimum();
    m_pEditMaxHeight = MakeEdit(this);
    m_pEditMaxHeight->SubclassEdit(IDC_EDIT_FLOODING_MAX_HEIGHT, this, true, INTEGER_DIGITS, HEIGHT_DECIMALS,
                                   true, m_lfMaxHeight, "Max. Height");
    m_pEditMinHeight = MakeEdit(this);
    m_pEditMinHeight->SubclassEdit(IDC_EDIT_FLOODING_MIN_HEIGHT, this, true, INTEGER_DIGITS, HEIGHT_DECIMALS,
                                   true, m_lfMinHeight, "Min. Height");
    for (CNumericColorEdit* pEdit : {m_pEditMaxHeight.get(), m_pEditMinHeight.get()})
    {
        pEdit->SetSteps(0, 0.1, 0.01, 0.001);
        SetHeightLimits(pEdit, lfLowest, lfHighest);
    }
    // Settings of another image of the same title are held to this one's heights.
    m_lfMaxHeight = m_pEditMaxHeight->GetValue();
    m_lfMinHeight = m_pEditMinHeight->GetValue();
    if (itFound != memory.rend())
        m_iPreviousFloodingType = -1;

    m_pEditMinSize = MakeEdit(this);
    m_pEditMinSize->SubclassEdit(IDC_EDIT_FLOODING_MIN_SIZE, this, false, INTEGER_DIGITS, SIZE_DECIMALS, true,
                                 m_measMinSize.GetValue(""), "Min. Size");
    const double lfPixel = m_measPixelArea.GetValue("");
    m_pEditMinSize->SetSteps(0, lfPixel, lfPixel, lfPixel);
    SetDlgItemText(IDC_STATIC_FLOODING_MIN_SIZE, "Min. Size (" + m_measMinSize.GetUnit() + "):");

    m_pBaseLayer = std::make_unique<CGraphicLayerImageSTM>();
    m_arrPreviewLayers.RemoveAll();
    m_arrPreviewLayers.Add(m_pBaseLayer.get());
    m_arrPreviewLayers.Add(m_pPerimetersLayer.get());
    m_arrPreviewLayers.Add(m_pCentersLayer.get());
    m_previewFlooded.SetLayers(&m_arrPreviewLayers);
    m_previewActual.SetGraph(m_pImage.get());
    m_previewFlooded.SetGraph(nullptr);
    for (CButtonPreview* pPreview :
         {static_cast<CButtonPreview*>(&m_previewActual), static_cast<CButtonPreview*>(&m_previewFlooded)})
    {
        pPreview->InitPreview();
        SIZE removed = {};
        pPreview->MakeSquare(&removed);
        const bool b3D = m_pImage->IsView3D() && !(DoNotAsk2D() && Answered2DYes());
        pPreview->SetPreviewMode(b3D ? CButtonPreview::MODE_3D : 0);
    }
    CheckDlgButton(IDC_FLOODING_SHOW_ALL, 1);
    UpdateData(FALSE);
    EnableControls();
    PostMessage(WM_FLOODING_ASK_2D, 0, 0);
    return TRUE;
}

void CDialogFlooding::SetHeightLimits(CNumericColorEdit* pEdit, double lfMinimum, double lfMaximum)
{
    if (!pEdit)
        return;
    pEdit->SetMinimum(lfMinimum, true);
    pEdit->SetMaximum(lfMaximum, true);
    pEdit->Reformat();
}

LRESULT CDialogFlooding::OnAskView2d(WPARAM, LPARAM)
{
    if (!m_pImage->IsView3D())
        return 0;
    if (!DoNotAsk2D())
    {
        bool bDoNotAsk = false;
        const int answer = ShowMessageBoxEx(MESSAGE_ASK_2D, MB_YESNO | MB_ICONQUESTION, "", &bDoNotAsk, 0);
        DoNotAsk2D() = bDoNotAsk;
        Answered2DYes() = answer == IDYES;
        if (answer == IDYES)
        {
            m_previewActual.SetPreviewMode(0);
            m_previewFlooded.SetPreviewMode(0);
            m_previewActual.Refresh(FALSE, TRUE);
            return 0;
        }
    }
    else if (Answered2DYes())
        return 0;
    for (int nID :
         {IDC_FLOODING_CHECK_VIEW_CENTERS, IDC_FLOODING_CHECK_VIEW_PERIMETERS, IDC_BUTTON_FLOODING_CUT_STM})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(FALSE);
    return 0;
}

void CDialogFlooding::EnableControls()
{
    if (!m_hWnd)
        return;
    const bool bMax = m_iFloodingType != CImageSTM::FLOOD_HILLS;
    const bool bMin = m_iFloodingType != CImageSTM::FLOOD_HOLES;
    for (int nID :
         {IDC_STATIC_FLOODING_MAX_HEIGHT, IDC_EDIT_FLOODING_MAX_HEIGHT, IDC_SCROLL_FLOODING_MAX_HEIGHT})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bMax ? TRUE : FALSE);
    for (int nID :
         {IDC_STATIC_FLOODING_MIN_HEIGHT, IDC_EDIT_FLOODING_MIN_HEIGHT, IDC_SCROLL_FLOODING_MIN_HEIGHT})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bMin ? TRUE : FALSE);
    const bool bAll = m_nSelectedFeature == -1;
    const UINT depthButtons[] = {IDC_BUTTON_VOLUME_HISTOGRAM, IDC_BUTTON_AVERAGE_HEIGHT_HISTOGRAM,
                                 IDC_BUTTON_MAXIMUM_HEIGHT_HISTOGRAM};
    for (UINT nID : HISTOGRAM_BUTTONS)
    {
        const bool bDepth =
            std::find(std::begin(depthButtons), std::end(depthButtons), nID) != std::end(depthButtons);
        const bool bEnable = bAll && (bDepth ? m_bCanShowDepthHistograms : m_bCanShowHistograms);
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
    }
    for (int nID : {ID_FLOODING_LOAD, IDC_BUTTON_CREATE_CENTER_MAP})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(m_bCanCreateResults ? TRUE : FALSE);
}

void CDialogFlooding::ShowResults()
{
    if (!m_hWnd)
        return;
    UpdateData(FALSE);
    EnableControls();
}

void CDialogFlooding::RefreshFloodedPreview()
{
    if (!m_hWnd)
        return;
    m_pFloodedImage->FreeBitmapBits();
    m_previewFlooded.SetGraph(m_pFloodedImage.get());
    m_previewFlooded.Refresh(FALSE, TRUE);
}

void CDialogFlooding::OnApply()
{
    if (m_hWnd)
    {
        UpdateData(TRUE);
        m_measMinSize = GetMinSize();
        m_lfMaxHeight = m_pEditMaxHeight->GetValue();
        m_lfMinHeight = m_pEditMinHeight->GetValue();
        CheckDlgButton(IDC_FLOODING_SHOW_ALL, 1);
    }
    Calculate(true);
    m_pPerimetersLayer->SetActive(m_bViewPerimeters ? TRUE : FALSE);
    m_pCentersLayer->SetActive(m_bViewCenters ? TRUE : FALSE);
    RefreshFloodedPreview();
    ShowResults();
}

void CDialogFlooding::OnFindHoles()
{
    const double zmin = m_pImage->IsRelativeZ() ? 0.0 : m_pImage->GetMinimum();
    const double z = m_fZAmplitude;
    if (m_iFloodingType == CImageSTM::FLOOD_HILLS)
    {
        m_lfMaxHeight = m_lfMinHeight;
        m_lfMinHeight = zmin;
    }
    else if (m_iFloodingType == CImageSTM::FLOOD_SECTIONS)
    {
        SetHeightLimits(m_pEditMaxHeight.get(), zmin, zmin + z);
        SetHeightLimits(m_pEditMinHeight.get(), zmin, zmin + z);
    }
    if (m_pEditMaxHeight)
    {
        m_pEditMaxHeight->SetValue(m_lfMaxHeight);
        m_pEditMinHeight->SetValue(m_lfMinHeight);
    }
    SetFloodingType(CImageSTM::FLOOD_HOLES);
    OnApply();
}

void CDialogFlooding::OnFindHills()
{
    const double zmin = m_pImage->IsRelativeZ() ? 0.0 : m_pImage->GetMinimum();
    const double z = m_fZAmplitude;
    if (m_iFloodingType == CImageSTM::FLOOD_HOLES)
    {
        m_lfMinHeight = m_lfMaxHeight;
        m_lfMaxHeight = zmin + z;
    }
    else if (m_iFloodingType == CImageSTM::FLOOD_SECTIONS)
    {
        SetHeightLimits(m_pEditMaxHeight.get(), zmin, zmin + z);
        SetHeightLimits(m_pEditMinHeight.get(), zmin, zmin + z);
    }
    if (m_pEditMaxHeight)
    {
        m_pEditMaxHeight->SetValue(m_lfMaxHeight);
        m_pEditMinHeight->SetValue(m_lfMinHeight);
    }
    SetFloodingType(CImageSTM::FLOOD_HILLS);
    OnApply();
}

void CDialogFlooding::OnFindInterval()
{
    const double zmin = m_pImage->IsRelativeZ() ? 0.0 : m_pImage->GetMinimum();
    const double z = m_fZAmplitude;
    if (m_lfMinHeight > m_lfMaxHeight)
        std::swap(m_lfMinHeight, m_lfMaxHeight);
    if (m_pEditMaxHeight)
    {
        m_pEditMaxHeight->SetValue(m_lfMaxHeight);
        m_pEditMinHeight->SetValue(m_lfMinHeight);
        SetHeightLimits(m_pEditMaxHeight.get(), m_lfMinHeight, zmin + z);
        SetHeightLimits(m_pEditMinHeight.get(), zmin, m_lfMaxHeight);
    }
    SetFloodingType(CImageSTM::FLOOD_SECTIONS);
    OnApply();
}

void CDialogFlooding::OnIgnoreBorders()
{
    OnApply();
}

void CDialogFlooding::OnViewCenters()
{
    UpdateData(TRUE);
    m_pCentersLayer->SetActive(m_bViewCenters ? TRUE : FALSE);
    if (m_previewFlooded.GetGraph())
        m_previewFlooded.Refresh(FALSE, TRUE);
}

void CDialogFlooding::OnViewPerimeters()
{
    UpdateData(TRUE);
    if (m_strPerimeters == TEXT_NOT_CALCULATED && m_bViewPerimeters)
    {
        OnApply();
        return;
    }
    m_pPerimetersLayer->SetActive(m_bViewPerimeters ? TRUE : FALSE);
    RefreshFloodedPreview();
}

void CDialogFlooding::OnFillHolesInHoles()
{
    UpdateData(TRUE);
    if (m_bFillHolesInHoles)
    {
        if (!m_pFloodedImage->GetLabelImage())
            OnApply();
        m_pPerimetersLayer->Reset();
    }
    OnApply();
}

void CDialogFlooding::OnShowAll()
{
    if (IsDlgButtonChecked(IDC_FLOODING_SHOW_ALL))
        OnApply();
    else
        CheckDlgButton(IDC_FLOODING_SHOW_ALL, m_nSelectedFeature == -1 ? 1 : 0);
}

void CDialogFlooding::OnExit()
{
    EndDialog(IDOK);
}

LRESULT CDialogFlooding::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    CWnd* pBar = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    const UINT nCode = LOWORD(wParam);
    if (pBar && (nCode == SB_LINEUP || nCode == SB_LINEDOWN))
        StepScrollBar(pBar->GetDlgCtrlID(), nCode == SB_LINEUP);
    return 0;
}

void CDialogFlooding::StepScrollBar(int nScrollBarID, bool bUp)
{
    if (!m_pEditMinSize)
        return;
    if (nScrollBarID == IDC_SCROLL_FLOODING_MIN_HEIGHT)
    {
        m_pEditMinHeight->Step(bUp);
        m_lfMinHeight = m_pEditMinHeight->GetValue();
        if (m_iFloodingType == CImageSTM::FLOOD_SECTIONS)
        {
            m_pEditMaxHeight->SetMinimum(m_lfMinHeight, true);
            m_pEditMaxHeight->Reformat();
        }
    }
    else if (nScrollBarID == IDC_SCROLL_FLOODING_MAX_HEIGHT)
    {
        m_pEditMaxHeight->Step(bUp);
        m_lfMaxHeight = m_pEditMaxHeight->GetValue();
        if (m_iFloodingType == CImageSTM::FLOOD_SECTIONS)
        {
            m_pEditMinHeight->SetMaximum(m_lfMaxHeight, true);
            m_pEditMinHeight->Reformat();
        }
    }
    else
        m_pEditMinSize->Step(bUp);
}

LRESULT CDialogFlooding::OnNumericChanged(WPARAM, LPARAM lParam)
{
    auto* pEdit = reinterpret_cast<CNumericEdit*>(lParam);
    if (m_pEditMaxHeight && pEdit == m_pEditMaxHeight.get())
        m_lfMaxHeight = pEdit->GetValue();
    else if (m_pEditMinHeight && pEdit == m_pEditMinHeight.get())
        m_lfMinHeight = pEdit->GetValue();
    else
        return 0;
    SetFloodingType(m_iFloodingType);
    return 0;
}

void CDialogFlooding::OnClickFlooded()
{
    POINT point = {};
    GetCursorPos(&point);
    m_previewFlooded.ScreenToClient(&point);
    ClickFloodedAt(point);
}

void CDialogFlooding::ClickFloodedAt(POINT point)
{
    m_pPerimetersLayer->SetActive(m_bViewPerimeters ? TRUE : FALSE);
    if (m_hWnd && !IsDlgButtonChecked(IDC_FLOODING_SHOW_ALL))
    {
        Calculate(false);
        CheckDlgButton(IDC_FLOODING_SHOW_ALL, 0);
    }
    CImageSTM* pLabelImage = m_pFloodedImage->GetLabelImage();
    if (!pLabelImage)
        return;
    const int rows = pLabelImage->GetRows();
    const int columns = pLabelImage->GetColumns();
    CRect client;
    if (m_previewFlooded.GetSafeHwnd())
        m_previewFlooded.GetClientRect(&client);
    int width = client.Width();
    int height = client.Height();
    // The image keeps its aspect inside the button; a preview of no size has nothing to hit.
    if (width <= 0 || height <= 0 || rows <= 0 || columns <= 0)
        return;
    if (width * rows > height * columns)
        width = height * columns / rows;
    else
        height = width * rows / columns;
    if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height || width <= 0 || height <= 0)
        return;
    const int column = std::clamp(
        columns - RoundToNearestInt(static_cast<double>(point.x) * columns / width) - 1, 0, columns - 1);
    const int row =
        std::clamp(rows - RoundToNearestInt(static_cast<double>(point.y) * rows / height) - 1, 0, rows - 1);
    int label = CImageSTM::LABEL_BACKGROUND;
    for (int k = 0; k < CLICK_RINGS && label == CImageSTM::LABEL_BACKGROUND; ++k)
    {
        int c = std::max(column - k, 0);
        int r = std::max(row - k, 0);
        const int side = 2 * k + 1;
        const int steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& step : steps)
        {
            for (int i = 0; i < side && label == CImageSTM::LABEL_BACKGROUND; ++i)
            {
                if (pLabelImage->m_mxData[r][c] != CImageSTM::LABEL_BACKGROUND)
                {
                    label = static_cast<int>(pLabelImage->m_mxData[r][c]);
                    break;
                }
                const int nextC = c + step[0];
                const int nextR = r + step[1];
                if (nextC < 0 || nextR < 0 || nextC >= columns || nextR >= rows)
                    break;
                c = nextC;
                r = nextR;
            }
            if (label != CImageSTM::LABEL_BACKGROUND)
                break;
        }
    }
    if (label == CImageSTM::LABEL_BACKGROUND)
        return;
    CWaitCursor wait;
    SelectFeature(label);
    if (m_hWnd)
    {
        RefreshFloodedPreview();
        CheckDlgButton(IDC_FLOODING_SHOW_ALL, 0);
        ShowResults();
    }
}

void CDialogFlooding::MeasurePerimetersOnce()
{
    if (m_nFeatures < 1 || !m_results.m_pPerimeter || m_results.m_pPerimeter[0] != 0.0)
        return;
    CImageSTM* pLabelImage = m_pFloodedImage->GetLabelImage();
    if (!pLabelImage)
        return;
    m_pPerimetersLayer->FindPerimeters(pLabelImage, true, -1);
    m_pPerimetersLayer->GetPerimeterLength(m_arrPerimeterSteps, pLabelImage, m_results.m_pPerimeter,
                                           m_nFeatures, &m_results.m_strPerimeterUnit, -1, true);
    m_pPerimetersLayer->Reset();
}

void CDialogFlooding::OpenHistogram(const char* pszQuantity, const double* pValues, const CString& unit)
{
    CImageSTM* pLabelImage = m_pFloodedImage->GetLabelImage();
    CDialogHistogram dialog(pLabelImage ? pLabelImage->GetTitle() : m_pImage->GetTitle(), m_nFeatures,
                            GetFloodingTypeName(), pszQuantity, pValues, unit, this);
    dialog.SetHeader(CreateFloodingInfoHeader());
    dialog.DoModal();
}

void CDialogFlooding::OnAreaHistogram()
{
    OpenHistogram("Area", m_results.m_pArea, m_results.m_strAreaUnit);
}

void CDialogFlooding::OnPerimeterHistogram()
{
    MeasurePerimetersOnce();
    OpenHistogram("Perimeter", m_results.m_pPerimeter, m_results.m_strPerimeterUnit);
}

void CDialogFlooding::OnVolumeHistogram()
{
    OpenHistogram("Volume", m_results.m_pVolume, m_results.m_strVolumeUnit);
}

void CDialogFlooding::OnAverageHeightHistogram()
{
    OpenHistogram("Average Height", m_results.m_pAverageHeight, m_results.m_strAverageHeightUnit);
}

void CDialogFlooding::OnMaximumHeightHistogram()
{
    OpenHistogram("Maximum Height", m_results.m_pMaximumHeight, m_results.m_strMaximumHeightUnit);
}

void CDialogFlooding::OnFractalAnalysis()
{
    OnApply();
    MeasurePerimetersOnce();
    CImageSTM* pLabelImage = m_pFloodedImage->GetLabelImage();
    if (!pLabelImage)
        return;
    CDialogFractalAnalysis dialog(pLabelImage, m_nFeatures, m_results.m_pArea, m_results.m_strAreaUnit,
                                  m_results.m_pPerimeter, m_results.m_strPerimeterUnit, this);
    dialog.DoModal();
}

void CDialogFlooding::OnCreateWindow()
{
    CGraphicLayer* pPerimeters = CGraphicLayer::CreateCopy(m_pPerimetersLayer.get());
    CGraphicLayer* pCenters = CGraphicLayer::CreateCopy(m_pCentersLayer.get());
    auto* pCopy = new (std::nothrow) CImageSTMFlooded(*m_pFloodedImage);
    if (!pCopy)
    {
        LogMessage("[CDialogFlooding::OnCreateWindow] No memory for the flooded image");
        delete pPerimeters;
        delete pCenters;
        return;
    }
    pCopy->UpdateLimits();
    WriteFloodingParameters(pCopy->GetHeader());
    bool bReturnView = true;
    CView* pView = OpenGraphInNewStmDocument(pCopy, PROCESS_NAME, bReturnView, "");
    auto* pLayers = dynamic_cast<CCommonSTMViewInterface*>(pView);
    if (!pLayers)
    {
        delete pPerimeters;
        delete pCenters;
        return;
    }
    if (pPerimeters)
        pLayers->AddLayer(pPerimeters);
    if (pCenters)
        pLayers->AddLayer(pCenters);
    if (pCopy->IsView3D())
        pLayers->SetViewType(1, false);
}

void CDialogFlooding::OnCreateCenterMap()
{
    CImageSTM* pLabelImage = m_pFloodedImage->GetLabelImage();
    if (!pLabelImage)
        return;
    auto* pMap = new (std::nothrow) CImageSTM(pLabelImage);
    const CMeasure xAmplitude = m_pFloodedImage->GetXAmplitude();
    const CMeasure yAmplitude = m_pFloodedImage->GetYAmplitude();
    auto pCurve =
        std::unique_ptr<CCurve>(new (std::nothrow) CCurve(xAmplitude.GetUnit(), yAmplitude.GetUnit(), 0));
    if (!pMap || !pCurve)
    {
        LogMessage("[CDialogFlooding::OnCreateCenterMap] No memory for the centre map");
        delete pMap;
        return;
    }
    WriteFloodingParameters(pMap->GetHeader());
    WriteFloodingParameters(pCurve->GetHeader());
    pMap->SetLinearCalibrationImage();
    pMap->GetHeader()->SetString(CCurve::SECTION_MISCELLANEOUS, KEY_CENTER_MAP, "Yes");
    const int n = std::max(m_nFeatures, 0);
    pCurve->SetSize(1, n, true);
    const CRealPoint* pCenters = m_pCentersLayer->GetCenters();
    const int nCenters = std::min(n, m_pCentersLayer->GetNumberOfCenters());
    const double xOffset = m_pFloodedImage->GetXOffset().GetValue(pCurve->GetXUnit().GetString());
    const double yOffset = m_pFloodedImage->GetYOffset().GetValue(pCurve->GetYUnit().GetString());
    const double xSize = xAmplitude.GetValue("");
    const double ySize = yAmplitude.GetValue("");
    const int rows = pMap->GetRows();
    const int columns = pMap->GetColumns();
    for (int k = 0; k < nCenters; ++k)
    {
        pCurve->SetPoint(0, k, xOffset + (1.0 - pCenters[k].x) * xSize, yOffset + pCenters[k].y * ySize);
        const int r = std::clamp(RoundToNearestInt(pCenters[k].y * (rows - 1)), 0, std::max(rows - 1, 0));
        const int c =
            std::clamp(RoundToNearestInt(pCenters[k].x * (columns - 1)), 0, std::max(columns - 1, 0));
        if (rows > 0 && columns > 0)
            pMap->m_mxData[r][c] = 1.0;
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (pMap->m_mxData[r][c] != 1.0)
                pMap->m_mxData[r][c] = 10000.0;
    pMap->UpdateLimits();
    bool bReturnView = true;
    CView* pView = OpenGraphInNewStmDocument(pMap, PROCESS_NAME, bReturnView, "");
    auto* pLayers = dynamic_cast<CCommonSTMViewInterface*>(pView);
    if (!pLayers)
        return;
    if (CGraphicLayer* pCentersCopy = CGraphicLayer::CreateCopy(m_pCentersLayer.get()))
        pLayers->AddLayer(pCentersCopy);
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    for (CCurveColorSettings* pColors : {pSettings->GetUserColors(), pSettings->GetDefaultColors()})
    {
        for (int i = 0; i < pColors->GetNumberOfLines(); ++i)
            pColors->SetLineStyle(LINE_STYLE_CIRCLES, i);
        pColors->m_iAverageLineStyle = LINE_STYLE_CIRCLES;
    }
    for (int iScale : {SCALE_TOP, SCALE_RIGHT})
        if (CCurveScaleSettings* pScale = pSettings->GetScaleSettings(iScale))
            pScale->m_bShowAxis = true;
    struct Axis_t
    {
        int iScale;
        double lfOffset;
        double lfSize;
    };
    for (const Axis_t& axis : {Axis_t{SCALE_BOTTOM, xOffset, xSize}, Axis_t{SCALE_LEFT, yOffset, ySize}})
        if (CCurveScaleSettings* pScale = pSettings->GetScaleSettings(axis.iScale))
        {
            pScale->m_iScaleMode = CCurveScaleSettings::SCALE_MODE_USER;
            pScale->m_lfUserMin = axis.lfOffset;
            pScale->m_lfUserMax = axis.lfOffset + axis.lfSize;
            pScale->m_lfIncrement = RoundToSignificantDigits(0.2 * axis.lfSize, 2);
            pScale->m_iTicksPlacement = TICKS_OUT;
        }
    pCurve->SetTitle(m_pFloodedImage->GetTitle() + " :Centers map");
    pCurve->SetXAxisText(CFormattedString("X[#x]", true));
    pCurve->SetYAxisText(CFormattedString("Y[#y]", true));
    pCurve->UpdateLimits(false);
    if (OpenGraphInNewDocument(pCurve.get()))
        pCurve.release();
}

void CDialogFlooding::OnCopyFloodingInfo()
{
    if (m_nFeatures < 1)
    {
        ShowMessageBox(MESSAGE_NO_DATA_TO_COPY, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (CopyTextToClipboard(GetFeatureTable()) != 0)
        ShowMessageBox(MESSAGE_CLIPBOARD_ERROR, MB_OK | MB_ICONERROR);
}

void CDialogFlooding::RememberSettings()
{
    if (m_bRemembered)
        return;
    m_bRemembered = true;
    FloodingSettingsMemory_t entry;
    entry.strImageTitle = m_pImage->GetTitle();
    entry.fZAmplitude = m_fZAmplitude;
    entry.measMinSize = GetMinSize();
    entry.lfMaxHeight = m_lfMaxHeight;
    entry.lfMinHeight = m_lfMinHeight;
    entry.bViewCenters = m_bViewCenters;
    entry.bIgnoreBorders = m_bIgnoreBorders;
    entry.bViewPerimeters = m_bViewPerimeters;
    entry.bFillHolesInHoles = m_bFillHolesInHoles;
    entry.iFloodingType = m_iFloodingType;
    GetSettingsMemory().push_back(entry);
}

void CDialogFlooding::OnDestroy()
{
    RememberSettings();
    CDialogResizing::OnDestroy();
}
