#include "curves/CurveDrawingSettingsPropertySheet.h"

#include "curves/CurveColorSettingsPage.h"
#include "curves/CurvePlotWindow.h"
#include "curves/CurvePreviewMode.h"
#include "curves/CurveScaleSettingsPage.h"
#include "curves/DrawingSettings.h"
#include "curves/DrawingSettingsApply.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/WinApp.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CCurveDrawingSettingsPropertySheet, CZoltPropertySheet)
ON_CONTROL(BN_CLICKED, CCurveDrawingSettingsPropertySheet::ID_APPLY_NOW,
           &CCurveDrawingSettingsPropertySheet::OnApplyNow)
ON_CONTROL(BN_CLICKED, IDC_BUTTON_OK_TO_ALL, &CCurveDrawingSettingsPropertySheet::OnOkToAll)
ON_CONTROL(BN_CLICKED, IDC_BUTTON_DRAWING_DEFAULT, &CCurveDrawingSettingsPropertySheet::OnDefault)
END_MESSAGE_MAP()

CCurveDrawingSettingsPropertySheet::CCurveDrawingSettingsPropertySheet(
    LPCTSTR pszCaption, CWnd* pParent, UINT iSelectPage, CDrawingSettings* pSettings, double lfHorizontalSpan,
    double lfVerticalSpan, bool bFixedLineStyle, bool bForwardBackwardNames, bool bHasAverage,
    bool bColorPage, bool bScalePage)
    : CZoltPropertySheet(pszCaption, pParent, iSelectPage), m_pPlot(pParent), m_pSettings(pSettings)
{
    if (bColorPage)
    {
        m_pColorPage = new CCurveColorSettingsPage(pParent, pSettings, bFixedLineStyle, bForwardBackwardNames,
                                                   bHasAverage);
        AddPage(m_pColorPage);
    }
    if (bScalePage)
    {
        m_pScalePage = new CCurveScaleSettingsPage(pParent, pSettings, lfHorizontalSpan, lfVerticalSpan);
        AddPage(m_pScalePage);
    }
}

CCurveDrawingSettingsPropertySheet::~CCurveDrawingSettingsPropertySheet()
{
    delete m_pColorPage;
    delete m_pScalePage;
}

BOOL CCurveDrawingSettingsPropertySheet::OnInitDialog()
{
    CZoltPropertySheet::OnInitDialog();
    CWnd* pOK = GetDlgItem(IDOK);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    if (!pOK || !pCancel)
        return TRUE;
    SetDlgItemText(IDOK, "OK");
    SetDlgItemText(IDCANCEL, "Cancel");
    const CRect ok = ButtonRect(IDOK);
    const CRect cancel = ButtonRect(IDCANCEL);
    const int b = ok.Width();
    const int top = ok.top;
    const int height = ok.Height();
    auto make = [&](CButton& button, const char* text, int x, int width, UINT nID)
    { AddPushButton(button, text, CRect(x, top, x + width, top + height), nID); };
    if (dynamic_cast<CCurvePlotWindow*>(m_pPlot))
    {
        CRect client;
        GetClientRect(&client);
        const int g = (client.Width() - 5 * b - 10) / 6 - 1;
        pOK->MoveWindow(g, top, b, height);
        pCancel->MoveWindow(2 * g + b, top, b, height);
        make(m_buttonApply, "Apply", 3 * g + 2 * b, b, ID_APPLY_NOW);
        make(m_buttonOkToAll, "&OK to all", 4 * g + 3 * b, b + 10, IDC_BUTTON_OK_TO_ALL);
        make(m_buttonDefault, "&Default", 5 * g + 4 * b + 10, b, IDC_BUTTON_DRAWING_DEFAULT);
        return TRUE;
    }
    const int step = cancel.left - ok.left;
    pOK->MoveWindow(ok.left - step, top, b, height);
    pCancel->MoveWindow(cancel.left - step, top, b, height);
    make(m_buttonApply, "Apply", cancel.left, b, ID_APPLY_NOW);
    return TRUE;
}

void CCurveDrawingSettingsPropertySheet::OnApplyNow()
{
    if (CPropertyPage* pPage = GetActivePage())
        pPage->OnApply();
}

void CCurveDrawingSettingsPropertySheet::OnOkToAll()
{
    if (m_pSettings && GetCurvePreviewMode() != CURVE_PREVIEW_BY_DIALOG)
        if (CIniFile* pIni = GetIniFile())
            m_pSettings->SaveSettings(pIni, "");
    SetCurvePreviewMode(CURVE_PREVIEW_DEFAULT);
    if (CWnd* pMain = AfxGetMainWnd(); pMain && pMain->GetSafeHwnd())
        pMain->SendMessageToDescendants(WM_CURVE_SETTINGS_CHANGED);
    OnOK();
}

void CCurveDrawingSettingsPropertySheet::OnDefault()
{
    if (!m_pSettings)
        return;
    m_pSettings->SetDefaultScales();
    if (GetActivePage() == m_pScalePage && m_pScalePage)
        m_pScalePage->UpdateControls();
    if (m_pPlot && m_pPlot->GetSafeHwnd())
        m_pPlot->Invalidate(FALSE);
}

void CCurveDrawingSettingsPropertySheet::OnCancel()
{
    if (m_pColorPage && m_pColorPage->GetSafeHwnd())
        m_pColorPage->OnCancel();
    if (m_pScalePage && m_pScalePage->GetSafeHwnd())
        m_pScalePage->OnCancel();
    if (m_pSettings && m_pSettings->GetKind() == CDrawingSettings::KIND_CURVE_IN_DIALOGS)
        SetCurvePreviewMode(GetPreviousCurvePreviewMode());
    CZoltPropertySheet::OnCancel();
}
