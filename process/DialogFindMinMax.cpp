#include "process/DialogFindMinMax.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "data/CommonSTMViewInterface.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerCenters.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/View.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr double DEFAULT_APERTURE = 0.1;
constexpr COLORREF WHITE = RGB(255, 255, 255);

CMeasure Absolute(const CMeasure& measure)
{
    const CMeasure normalised = measure.GetNormalized();
    return CMeasure(std::fabs(normalised.GetValue("")), normalised.GetUnit());
}

CString MeasureText(const CMeasure& measure)
{
    const CMeasure normalised = measure.GetNormalized();
    return FormatNumber(normalised.GetValue(""), 3) + normalised.GetUnit();
}

// Matrix columns (rows) an aperture of the length covers: the image's count over its amplitude.
int ApertureCells(double lfLength, double lfAmplitude, int iCells)
{
    if (!(lfAmplitude > 0.0) || !std::isfinite(lfLength))
        return 0;
    const double cells = std::fabs(lfLength) / lfAmplitude * iCells;
    return static_cast<int>(std::min(cells, static_cast<double>(iCells)));
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogFindMinMax, CDialogResizing)
ON_COMMAND(IDC_BUTTON_IMG_SOURCE, &CDialogFindMinMax::OnImageClicked)
ON_COMMAND(IDC_BUTTON_FIND_MIN_MAX_EXPORT, &CDialogFindMinMax::OnSave)
ON_COMMAND(IDC_CHECK_FIND_MIN_MAX_SHOW_MIN, &CDialogFindMinMax::OnShowLayers)
ON_COMMAND(IDC_CHECK_FIND_MIN_MAX_SHOW_MAX, &CDialogFindMinMax::OnShowLayers)
ON_MESSAGE(WM_PREVIEW_MOUSEMOVE, &CDialogFindMinMax::OnPreviewMouseMoved)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogFindMinMax::OnApertureChanged)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogFindMinMax::OnApertureChanged)
ON_MESSAGE(WM_LIST_ITEM_REMOVING, &CDialogFindMinMax::OnListItemRemoving)
END_MESSAGE_MAP()

CDialogFindMinMax::CDialogFindMinMax(const CImageSTM* pImage, CWnd* pParentView)
    : CDialogResizing(IDD_DIALOG_FIND_MIN_MAX, pParentView), m_pParentView(pParentView)
{
    m_pImage.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : new (std::nothrow) CImageSTM);
    m_measureXAmplitude = Absolute(m_pImage->GetXAmplitude());
    m_measureYAmplitude = Absolute(m_pImage->GetYAmplitude());
    m_pMinimaLayer = std::make_unique<CGraphicLayerCenters>(LAYER_MINIMA);
    m_pMinimaLayer->SetColor(MINIMA_COLOR);
    m_pMaximaLayer = std::make_unique<CGraphicLayerCenters>(LAYER_MAXIMA);
    m_pMaximaLayer->SetColor(MAXIMA_COLOR);
    m_pBaseLayer = std::make_unique<CGraphicLayerImageSTM>();
    m_arrLayers.Add(m_pBaseLayer.get());
    m_arrLayers.Add(m_pMinimaLayer.get());
    m_arrLayers.Add(m_pMaximaLayer.get());
    m_pSearchArea.reset(new (std::nothrow) CImageSTM(m_pImage.get()));
    SetAperture(DEFAULT_APERTURE * m_measureXAmplitude.GetValue(""),
                DEFAULT_APERTURE * m_measureYAmplitude.GetValue(""));

    const std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 200, 200, IDC_BUTTON_IMG_SOURCE},
        {"Button", "Search area", BS_GROUPBOX, 212, 5, 188, 46, IDC_STATIC},
        {"Static", " Size X:", 0, 218, 18, 90, 10, IDC_STATIC_FIND_MIN_MAX_SIZE_X},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 310, 16, 60, 12, IDC_EDIT_FIND_MIN_MAX_APERTURE_X},
        {"Static", " Size Y:", 0, 218, 34, 90, 10, IDC_STATIC_FIND_MIN_MAX_SIZE_Y},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 310, 32, 60, 12, IDC_EDIT_FIND_MIN_MAX_APERTURE_Y},
        {"Button", "", BS_OWNERDRAW, 212, 56, 100, 100, IDC_FIND_MIN_MAX_AREA},
        {"Edit", "", ES_READONLY, 212, 160, 188, 12, IDC_EDIT_FIND_MIN_MAX_TEXT},
        {"Static", "", 0, 5, 210, 395, 76, IDC_LISTBOX_DIALOG_FIND_MIN_MAX},
        {"Button", "Show minima", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 294, 70, 10,
         IDC_CHECK_FIND_MIN_MAX_SHOW_MIN},
        {"Button", "Show maxima", BS_AUTOCHECKBOX | WS_TABSTOP, 80, 294, 70, 10,
         IDC_CHECK_FIND_MIN_MAX_SHOW_MAX},
        {"Button", "Save as...", WS_TABSTOP, 160, 292, 58, 14, IDC_BUTTON_FIND_MIN_MAX_EXPORT},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 280, 292, 58, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 342, 292, 58, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(406, 316, arrItems);
}

CDialogFindMinMax::~CDialogFindMinMax()
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText("", 1, FALSE);
    m_previewImage.SetLayers(nullptr);
    m_previewImage.SetGraph(nullptr);
    m_previewArea.SetGraph(nullptr);
}

void CDialogFindMinMax::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMG_SOURCE, m_previewImage);
    DDX_Control(pDX, IDC_FIND_MIN_MAX_AREA, m_previewArea);
}

BOOL CDialogFindMinMax::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    if (CWnd* pPlace = GetDlgItem(IDC_LISTBOX_DIALOG_FIND_MIN_MAX))
    {
        CRect rect;
        pPlace->GetWindowRect(&rect);
        ScreenToClient(&rect);
        pPlace->DestroyWindow();
        m_listPairs.Create("Minima, maxima, difference", WS_CHILD | WS_VISIBLE, rect, this,
                           IDC_LISTBOX_DIALOG_FIND_MIN_MAX);
        m_listPairs.SetStandardButtons(AFX_VSLISTBOX_BTN_DELETE);
        m_listPairs.m_pNotifyWnd = this;
    }
    struct Edit_t
    {
        std::unique_ptr<CNumericColorEdit>* ppEdit;
        int nID;
        const char* pszName;
        double lfValue;
    };
    for (const Edit_t& edit :
         {Edit_t{&m_pEditApertureX, IDC_EDIT_FIND_MIN_MAX_APERTURE_X, "Aperture X", m_lfApertureX},
          Edit_t{&m_pEditApertureY, IDC_EDIT_FIND_MIN_MAX_APERTURE_Y, "Aperture Y", m_lfApertureY}})
    {
        *edit.ppEdit = std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0));
        (*edit.ppEdit)->SubclassEdit(edit.nID, this, false, 9, 2, true, edit.lfValue, edit.pszName);
        (*edit.ppEdit)->SetSteps(1, 1.0, 1.0, 1.0);
        (*edit.ppEdit)->SetMinimum(0.0, false);
    }
    // The preview shows the image as the view does, with the two mark layers over it.
    m_previewImage.SetGraph(m_pImage.get());
    m_previewImage.SetLayers(&m_arrLayers);
    m_previewImage.m_bBoxMode = true;
    m_previewImage.m_bCrosshairMode = true;
    m_previewImage.InitPreview();
    SIZE removed = {};
    m_previewImage.MakeSquare(&removed);
    m_previewArea.SetGraph(m_pSearchArea.get());
    m_previewArea.InitPreview();
    SetAperture(m_lfApertureX, m_lfApertureY);
    SetDlgItemText(IDC_STATIC_FIND_MIN_MAX_SIZE_X, "Size X (" + m_measureXAmplitude.GetUnit() + "):");
    SetDlgItemText(IDC_STATIC_FIND_MIN_MAX_SIZE_Y, "Size Y (" + m_measureYAmplitude.GetUnit() + "):");
    CheckDlgButton(IDC_CHECK_FIND_MIN_MAX_SHOW_MIN, 1);
    CheckDlgButton(IDC_CHECK_FIND_MIN_MAX_SHOW_MAX, 1);
    OnShowLayers();
    m_bInitialised = true;
    return TRUE;
}

void CDialogFindMinMax::EnableOk(bool bEnable)
{
    if (!m_hWnd)
        return;
    for (int nID : {IDOK, IDCANCEL})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

BOOL CDialogFindMinMax::SetAperture(double lfX, double lfY)
{
    const double xAmplitude = m_measureXAmplitude.GetValue("");
    const double yAmplitude = m_measureYAmplitude.GetValue("");
    // Held to the image: an aperture larger than the image would only read outside it.
    m_lfApertureX = std::min(std::fabs(lfX), xAmplitude);
    m_lfApertureY = std::min(std::fabs(lfY), yAmplitude);
    m_iAreaColumns = ApertureCells(m_lfApertureX, xAmplitude, m_pImage->GetColumns());
    m_iAreaRows = ApertureCells(m_lfApertureY, yAmplitude, m_pImage->GetRows());
    const bool bValid = m_iAreaColumns > 1 && m_iAreaRows > 1;
    if (bValid && m_pSearchArea)
    {
        m_previewArea.SetGraph(nullptr);
        m_pSearchArea->SetSize(m_iAreaRows, m_iAreaColumns);
        for (int r = 0; r < m_iAreaRows; ++r)
            std::fill_n(m_pSearchArea->m_mxData[r], m_iAreaColumns, 0.0);
        m_pSearchArea->UpdateLimits();
        m_previewArea.SetGraph(m_pSearchArea.get());
        if (m_previewArea.GetSafeHwnd())
        {
            m_previewArea.InitPreview();
            m_previewArea.Invalidate();
        }
    }
    if (xAmplitude > 0.0 && yAmplitude > 0.0)
        m_previewImage.SetBoxSize(m_lfApertureX / xAmplitude, m_lfApertureY / yAmplitude);
    EnableOk(bValid);
    return bValid ? TRUE : FALSE;
}

LRESULT CDialogFindMinMax::OnApertureChanged(WPARAM, LPARAM lParam)
{
    if (!m_bInitialised || !m_pEditApertureX || !m_pEditApertureY)
        return 0;
    auto* pEdit = reinterpret_cast<CNumericEdit*>(lParam);
    if (pEdit != m_pEditApertureX.get() && pEdit != m_pEditApertureY.get())
        return 0;
    const double x = std::fabs(m_pEditApertureX->GetValue());
    const double y = std::fabs(m_pEditApertureY->GetValue());
    if (x != m_lfApertureX || y != m_lfApertureY)
        SetAperture(x, y);
    return 0;
}

void CDialogFindMinMax::FillSearchArea(int iColumn, int iRow)
{
    if (!m_pSearchArea || m_iAreaColumns < 1 || m_iAreaRows < 1 ||
        m_pSearchArea->GetColumns() != m_iAreaColumns || m_pSearchArea->GetRows() != m_iAreaRows)
        return;
    const int columns = m_pImage->GetColumns();
    const int rows = m_pImage->GetRows();
    const int firstColumn = iColumn - m_iAreaColumns / 2;
    const int firstRow = iRow - m_iAreaRows / 2;
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    CPoint ptMinimum = m_ptMinimum;
    CPoint ptMaximum = m_ptMaximum;
    for (int s = 0; s < m_iAreaRows; ++s)
        for (int t = 0; t < m_iAreaColumns; ++t)
        {
            const int r = firstRow + s;
            const int c = firstColumn + t;
            if (r < 0 || r >= rows || c < 0 || c >= columns)
            {
                m_pSearchArea->m_mxData[s][t] = DBL_MAX;
                continue;
            }
            const double value = m_pImage->m_mxData[r][c];
            m_pSearchArea->m_mxData[s][t] = value;
            if (value < minimum)
            {
                minimum = value;
                ptMinimum = CPoint(c, r);
            }
            if (value > maximum)
            {
                maximum = value;
                ptMaximum = CPoint(c, r);
            }
        }
    // Outside the image the aperture shows the middle of what it found inside.
    const double middle = minimum <= maximum ? (minimum + maximum) / 2.0 : 0.0;
    for (int s = 0; s < m_iAreaRows; ++s)
        for (int t = 0; t < m_iAreaColumns; ++t)
            if (m_pSearchArea->m_mxData[s][t] == DBL_MAX)
                m_pSearchArea->m_mxData[s][t] = middle;
    m_pSearchArea->UpdateLimits();
    m_ptMinimum = ptMinimum;
    m_ptMaximum = ptMaximum;
    if (m_previewArea.GetSafeHwnd())
    {
        m_previewArea.InitPreview();
        m_previewArea.Invalidate();
    }
}

CMeasure CDialogFindMinMax::ZMeasure(double lfValue) const
{
    if (m_pImage->IsRelativeZ())
        lfValue -= m_pImage->GetMinimum();
    return CMeasure(lfValue, m_pImage->GetZUnit());
}

CString CDialogFindMinMax::GetExtremaText() const
{
    if (!m_pSearchArea)
        return "";
    CString text;
    text.Format("Min = %s, Max = %s", MeasureText(ZMeasure(m_pSearchArea->GetMinimum())).GetString(),
                MeasureText(ZMeasure(m_pSearchArea->GetMaximum())).GetString());
    return text;
}

void CDialogFindMinMax::MouseAt(double lfX, double lfY)
{
    if (!(lfX >= 0.0 && lfX <= 1.0 && lfY >= 0.0 && lfY <= 1.0))
        return;
    const int columns = m_pImage->GetColumns();
    const int rows = m_pImage->GetRows();
    // The picture shows the matrix turned half a turn: its columns run from the right edge and its
    // rows from the bottom.
    FillSearchArea(columns - 1 - std::min(static_cast<int>(lfX * columns), columns - 1),
                   std::min(static_cast<int>(lfY * rows), rows - 1));
    if (m_hWnd)
        SetDlgItemText(IDC_EDIT_FIND_MIN_MAX_TEXT, GetExtremaText());
}

LRESULT CDialogFindMinMax::OnPreviewMouseMoved(WPARAM, LPARAM)
{
    if (!CButtonPreviewWithTools::IsNone(m_previewImage.m_ptTracking))
        MouseAt(m_previewImage.m_ptTracking.x, m_previewImage.m_ptTracking.y);
    return 0;
}

void CDialogFindMinMax::OnImageClicked()
{
    RecordPair();
}

void CDialogFindMinMax::RecordPair()
{
    if (!m_pSearchArea)
        return;
    const CMeasure minimum = ZMeasure(m_pSearchArea->GetMinimum());
    const CMeasure maximum = ZMeasure(m_pSearchArea->GetMaximum());
    const CMeasure difference(m_pSearchArea->GetMaximum() - m_pSearchArea->GetMinimum(),
                              m_pImage->GetZUnit());
    CString line;
    line.Format("%s, %s, %s", MeasureText(minimum).GetString(), MeasureText(maximum).GetString(),
                MeasureText(difference).GetString());
    if (m_listPairs.GetSafeHwnd())
        m_listPairs.AddItem(line);
    m_arrMinima.Add(m_ptMinimum);
    m_arrMaxima.Add(m_ptMaximum);
    UpdateExtremaLayers();
}

void CDialogFindMinMax::UpdateExtremaLayers()
{
    const int n = m_arrMinima.GetSize();
    const double columns = std::max(m_pImage->GetColumns() - 1, 1);
    const double rows = std::max(m_pImage->GetRows() - 1, 1);
    for (auto [pLayer, pPoints] :
         {std::pair{m_pMinimaLayer.get(), &m_arrMinima}, std::pair{m_pMaximaLayer.get(), &m_arrMaxima}})
    {
        pLayer->SetNumberOfCenters(n);
        for (int i = 0; i < n; ++i)
            pLayer->GetCenters()[i] = CRealPoint((*pPoints)[i].x / columns, (*pPoints)[i].y / rows);
    }
    if (m_previewImage.GetSafeHwnd())
        m_previewImage.Invalidate();
}

void CDialogFindMinMax::RemovePair(int n)
{
    if (n < 0 || n >= m_arrMinima.GetSize())
        return;
    m_arrMinima.RemoveAt(n);
    m_arrMaxima.RemoveAt(n);
    UpdateExtremaLayers();
}

LRESULT CDialogFindMinMax::OnListItemRemoving(WPARAM wParam, LPARAM)
{
    RemovePair(static_cast<int>(wParam));
    return 1;
}

void CDialogFindMinMax::OnShowLayers()
{
    m_pMinimaLayer->SetActive(IsDlgButtonChecked(IDC_CHECK_FIND_MIN_MAX_SHOW_MIN) != 0 ? TRUE : FALSE);
    m_pMaximaLayer->SetActive(IsDlgButtonChecked(IDC_CHECK_FIND_MIN_MAX_SHOW_MAX) != 0 ? TRUE : FALSE);
    Invalidate();
    if (m_previewImage.GetSafeHwnd())
        m_previewImage.Invalidate();
}

BOOL CDialogFindMinMax::SaveToFile(const CString& path) const
{
    const CString xUnit = m_pImage->GetXAmplitude().GetUnit();
    const CString yUnit = m_pImage->GetYAmplitude().GetUnit();
    const CString zUnit = m_pImage->GetZUnit();
    CString text;
    text.Format("X_min(%s)\tY_min(%s)\tZ_min(%s)\tX_max(%s)\tY_max(%s)\tZ_max(%s)\tZ_diff(%s)\r\n",
                xUnit.GetString(), yUnit.GetString(), zUnit.GetString(), xUnit.GetString(), yUnit.GetString(),
                zUnit.GetString(), zUnit.GetString());
    const double xAmplitude = m_pImage->GetXAmplitude().GetValue("");
    const double yAmplitude = m_pImage->GetYAmplitude().GetValue("");
    const int lastColumn = m_pImage->GetColumns() - 1;
    const int columns = std::max(lastColumn, 1);
    const int rows = std::max(m_pImage->GetRows() - 1, 1);
    const auto Z = [this](const CPoint& point)
    { return ZMeasure(m_pImage->m_mxData[point.y][point.x]).GetValue(""); };
    // X from the picture's left edge, where the last column shows.
    const auto X = [&](const CPoint& point) { return xAmplitude / columns * (lastColumn - point.x); };
    for (int i = 0; i < m_arrMaxima.GetSize(); ++i)
    {
        const CPoint& low = m_arrMinima[i];
        const CPoint& high = m_arrMaxima[i];
        text.AppendFormat("%10g\t%10g\t%10g\t%10g\t%10g\t%10g\t%10g\r\n", X(low), yAmplitude / rows * low.y,
                          Z(low), X(high), yAmplitude / rows * high.y, Z(high), Z(high) - Z(low));
    }
    const bool bSaved =
        SaveThroughTemporaryFile(path,
                                 [&text](const CString& temporaryPath)
                                 {
                                     CFile file;
                                     return file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite) &&
                                            file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
                                 });
    if (!bSaved)
    {
        LogMessage("[CDialogFindMinMax] The minima and maxima could not be written to %s", path.GetString());
        return FALSE;
    }
    return TRUE;
}

void CDialogFindMinMax::OnSave()
{
    CFileDialog dialog(FALSE, "txt", "MinimaMaxima", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Text files (*.txt)|*.txt||", this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (!path.IsEmpty())
        SaveToFile(path);
}

void CDialogFindMinMax::OnOK()
{
    auto* pCopy = new (std::nothrow) CImageSTM(m_pImage.get());
    if (!pCopy)
        return;
    bool bReturnView = true;
    CView* pView = OpenGraphInNewStmDocument(pCopy, "", bReturnView, "");
    auto* pLayers = dynamic_cast<CCommonSTMViewInterface*>(pView);
    if (!pLayers)
        return;
    for (CGraphicLayerCenters* pLayer : {m_pMinimaLayer.get(), m_pMaximaLayer.get()})
        if (CGraphicLayer* pLayerCopy = CGraphicLayer::CreateCopy(pLayer))
            pLayers->AddLayer(pLayerCopy);
    if (m_pImage->IsView3D())
        pLayers->SetViewType(1, false);
    EndDialog(IDOK);
}
