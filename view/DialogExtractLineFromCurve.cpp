#include "view/DialogExtractLineFromCurve.h"

#include <new>

#include "curves/CurveDrawingSettings.h"
#include "curves/CurvePreviewMode.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "foundation/Logger.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF DISABLED_SWATCH = RGB(200, 200, 200);
// The preview shows the curve as dialogs show curves.
constexpr int DIALOG_PREVIEW_MODE = 2;
} // namespace

BEGIN_MESSAGE_MAP(CDialogExtractLineFromCurve, CDialogResizing)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_NUMLINE, &CDialogExtractLineFromCurve::OnSelectLine)
ON_COMMAND(IDC_RADIO_ONE_LINE, &CDialogExtractLineFromCurve::OnOneLine)
ON_COMMAND(IDC_RADIO_ALL_LINES, &CDialogExtractLineFromCurve::OnAllLines)
END_MESSAGE_MAP()

CDialogExtractLineFromCurve::CDialogExtractLineFromCurve(const CCurve* pSource, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_EXTRACT_LINE_FROM_CURVE, pParent), m_pSource(pSource)
{
    SetTemplateInDialogUnits(
        280, 150,
        {{"Button", "Extract line... ", BS_GROUPBOX, 5, 5, 110, 95, IDC_STATIC},
         {"Button", "One Line", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 18, 90, 10,
          IDC_RADIO_ONE_LINE},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 22, 32, 85, 80, IDC_COMBO_NUMLINE},
         {"Button", "", BS_OWNERDRAW, 22, 50, 85, 12, IDC_COLOR_LINE},
         {"Button", "All Lines", BS_AUTORADIOBUTTON | WS_TABSTOP, 12, 72, 90, 10, IDC_RADIO_ALL_LINES},
         {"Button", "", BS_OWNERDRAW, 122, 9, 150, 110, IDC_BUTTON_CURVE},
         {"Button", "Extract", BS_DEFPUSHBUTTON | WS_TABSTOP, 160, 128, 55, 14, IDOK},
         {"Button", "Exit", WS_TABSTOP, 218, 128, 55, 14, IDCANCEL}});
}

CDialogExtractLineFromCurve::~CDialogExtractLineFromCurve()
{
    // The copy goes with the dialog; the preview no longer draws it.
    m_preview.SetGraph(nullptr);
}

bool CDialogExtractLineFromCurve::SourceShowsAverage() const
{
    return m_pSource && m_pSource->IsAverageValid() && m_pSource->IsAverageShown();
}

bool CDialogExtractLineFromCurve::IsAverageSelected() const
{
    return SourceShowsAverage() && m_pSource && m_iSelected == m_pSource->GetNumberOfLines();
}

BOOL CDialogExtractLineFromCurve::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Extract Line From Curve");
    if (m_pSource)
        m_pPreviewCopy.reset(new (std::nothrow) CCurve(m_pSource));
    SetCurvePreviewMode(DIALOG_PREVIEW_MODE);
    m_preview.SubclassDlgItem(IDC_BUTTON_CURVE, this);
    m_preview.SetGraph(m_pPreviewCopy.get());
    m_preview.InitPreview();
    m_swatch.AttachToItem(IDC_COLOR_LINE, this, DISABLED_SWATCH, RGB(0, 0, 0), RGB(0x7E, 0x7E, 0x7E), 1);
    m_pLines = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_NUMLINE));
    if (m_pLines && m_pSource)
    {
        for (int i = 0; i < m_pSource->GetNumberOfLines(); ++i)
            m_pLines->AddString(m_pSource->GetLineName(i));
        if (SourceShowsAverage())
            m_pLines->AddString("Average");
        m_pLines->SetCurSel(0);
    }
    // Without lines there is nothing to extract.
    if (CWnd* pExtract = GetDlgItem(IDOK))
        pExtract->EnableWindow(m_pSource && m_pSource->GetNumberOfLines() > 0);
    CheckDlgButton(IDC_RADIO_ONE_LINE, BST_CHECKED);
    SetMode(MODE_ONE_LINE);
    return TRUE;
}

void CDialogExtractLineFromCurve::PaintSwatch()
{
    if (!m_swatch.GetSafeHwnd() || !m_pSource)
        return;
    COLORREF color = DISABLED_SWATCH;
    const CDrawingSettings* pSettings = m_pSource->GetDrawingSettings();
    if (m_swatch.IsWindowEnabled() && pSettings)
        color = IsAverageSelected() ? pSettings->GetAverageColor() : pSettings->GetLineColor(m_iSelected);
    m_swatch.SetFrameColor(color, true);
}

void CDialogExtractLineFromCurve::UpdatePreview()
{
    if (!m_pPreviewCopy)
        return;
    const bool bAll = m_iMode == MODE_ALL_LINES;
    for (int i = 0; i < m_pPreviewCopy->GetNumberOfLines(); ++i)
        m_pPreviewCopy->ShowLine(i, bAll || i == m_iSelected);
    if (SourceShowsAverage())
        m_pPreviewCopy->ShowAverage(bAll || IsAverageSelected());
    m_preview.Refresh(FALSE, TRUE);
}

void CDialogExtractLineFromCurve::SetMode(int iMode)
{
    m_iMode = iMode;
    const bool bOne = iMode == MODE_ONE_LINE;
    if (m_pLines)
        m_pLines->EnableWindow(bOne);
    if (m_swatch.GetSafeHwnd())
        m_swatch.EnableWindow(bOne);
    PaintSwatch();
    UpdatePreview();
}

void CDialogExtractLineFromCurve::OnSelectLine()
{
    if (m_pLines && m_pLines->GetCurSel() >= 0)
        m_iSelected = m_pLines->GetCurSel();
    PaintSwatch();
    UpdatePreview();
}

void CDialogExtractLineFromCurve::OnOneLine()
{
    SetMode(MODE_ONE_LINE);
}

void CDialogExtractLineFromCurve::OnAllLines()
{
    SetMode(MODE_ALL_LINES);
}

void CDialogExtractLineFromCurve::OnOK()
{
    if (!m_pSource)
        return;
    if (m_iMode == MODE_ONE_LINE)
    {
        ExtractLine(IsAverageSelected() ? -1 : m_iSelected);
        return;
    }
    for (int i = 0; i < m_pSource->GetNumberOfLines(); ++i)
        ExtractLine(i);
    if (SourceShowsAverage())
        ExtractLine(-1);
}

void CDialogExtractLineFromCurve::ExtractLine(int iLine)
{
    if (!m_pSource)
        return;
    CCurve* pCurve = m_pSource->ExtractLine(iLine);
    if (!pCurve)
        return;
    CString title;
    if (iLine == -1)
        title.Format("Line Average from %s", m_pSource->GetTitle().GetString());
    else
        title.Format("Line %i from %s", iLine, m_pSource->GetTitle().GetString());
    pCurve->SetTitle(title);
    pCurve->UpdateLimits(false);
    if (CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings())
        pSettings->SetShowAverage(false);
    // Without a document the curve stays ours, and the opener has said so.
    if (!OpenGraphInNewDocument(pCurve))
        delete pCurve;
}
