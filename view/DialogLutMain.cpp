#include "view/DialogLutMain.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogLutMain, CZoltFileDialog)
ON_COMMAND(ID_APPLY, &CDialogLutMain::OnApply)
END_MESSAGE_MAP()

CDialogLutMain::CDialogLutMain(CWnd* pOwner)
    : CZoltFileDialog(TRUE, nullptr, nullptr,
                      OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLETEMPLATE,
                      "Palette files (*.lut)|*.lut|All files (*.*)|*.*||", pOwner, 1),
      m_pOwner(pOwner)
{
    m_nIDTemplate = IDD_DIALOG_LUT_MAIN;
    m_strTitle = "Palette Files ";
    SetTemplateStyle(WS_CHILD);
    SetTemplateInDialogUnits(260, 40,
                             {{"Button", "Apply", WS_TABSTOP, 5, 12, 50, 14, ID_APPLY},
                              {"Button", "", BS_OWNERDRAW, 62, 5, 190, 30, IDC_BUTTON_PALETTE_MAIN}});
}

CDialogLutMain::~CDialogLutMain() = default;

void CDialogLutMain::SetInitialPalette(const CSTMPalette* pPalette)
{
    if (pPalette)
    {
        m_pSelected = std::make_unique<CSTMPalette>(*pPalette);
        return;
    }
    ShowMessage(MESSAGE_NO_PALETTE);
    m_pSelected = std::make_unique<CSTMPalette>();
    m_pSelected->CreateGrayPalette();
}

BOOL CDialogLutMain::OnInitDialog()
{
    CZoltFileDialog::OnInitDialog();
    m_preview.SubclassDlgItem(IDC_BUTTON_PALETTE_MAIN, this);
    m_preview.m_pPalette = m_pSelected ? std::make_unique<CSTMPalette>(*m_pSelected) : nullptr;
    return TRUE;
}

void CDialogLutMain::SetSelectedPalette(const CSTMPalette* pPalette)
{
    m_pSelected = pPalette ? std::make_unique<CSTMPalette>(*pPalette) : nullptr;
    RefreshPreview();
}

void CDialogLutMain::RefreshPreview()
{
    m_preview.m_pPalette = m_pSelected ? std::make_unique<CSTMPalette>(*m_pSelected) : nullptr;
    if (m_preview.GetSafeHwnd())
    {
        m_preview.Invalidate();
        m_preview.UpdateWindow();
    }
    if (m_pOwner && m_pOwner->GetSafeHwnd() && m_preview.m_pPalette)
        m_pOwner->SendMessage(WM_APPLY_PALETTE, 0, reinterpret_cast<LPARAM>(m_preview.m_pPalette.get()));
}

void CDialogLutMain::OnApply()
{
    const CString path = GetPathName();
    CSTMPalette palette;
    if (path.IsEmpty() || !palette.Load(path))
        return;
    ++m_iLoads;
    SetSelectedPalette(&palette);
    m_strAppliedPath = path;
    m_bApplied = true;
}

BOOL CDialogLutMain::OnFileNameOK()
{
    if (!m_bApplied)
        OnApply();
    if (GetPathName() != m_strAppliedPath)
    {
        m_strAppliedPath = GetPathName();
        OnApply();
    }
    return FALSE;
}
