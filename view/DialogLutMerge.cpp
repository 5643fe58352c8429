#include "view/DialogLutMerge.h"

#include <algorithm>

#include "controls/NumericEdit.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "view/PaletteFiles.h"

namespace
{
constexpr int ENTRIES = CSTMPalette::NUMBER_OF_ENTRIES;
constexpr int THUMB_POSITION = 4;
} // namespace

BEGIN_MESSAGE_MAP(CDialogLutMerge, CZoltDialog)
ON_COMMAND(IDC_LOAD, &CDialogLutMerge::OnBrowseFolder)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_BOX, &CDialogLutMerge::OnSelchangeList)
ON_MESSAGE(WM_VSCROLL, &CDialogLutMerge::OnVScrollMessage)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogLutMerge::OnPercentageChange)
END_MESSAGE_MAP()

CDialogLutMerge::CDialogLutMerge(const CString& folder, const CSTMPalette* pFirst, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_LUT_MERGE, pParent), m_strFolder(folder), m_pFirst(pFirst)
{
    m_pPercentage = std::make_unique<CNumericEdit>(this);
    SetTemplateInDialogUnits(
        220, 150,
        {{"Edit", "", ES_READONLY | WS_BORDER, 5, 5, 190, 12, IDC_TEXT_FOLDER},
         {"Button", "...", WS_TABSTOP, 198, 5, 16, 12, IDC_LOAD},
         {"ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 5, 22, 120, 90,
          IDC_LIST_BOX},
         {"Static", "New palette name:", 0, 5, 116, 70, 10, IDC_STATIC},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 5, 128, 120, 12, IDC_TEXT_NAME},
         {"Button", "", BS_OWNERDRAW, 132, 22, 30, 100, IDC_BUTTON_COLOR_SCALE},
         {TRACKBAR_CLASS, "", TBS_VERT | WS_TABSTOP, 166, 22, 16, 100, IDC_SLIDER_PERCENTAGE},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 184, 60, 22, 12, IDC_EDIT_PERCENTAGE},
         {"Static", "%", 0, 208, 62, 8, 10, IDC_STATIC},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 132, 128, 40, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 175, 128, 40, 14, IDCANCEL}});
}

CDialogLutMerge::~CDialogLutMerge() = default;

std::unique_ptr<CSTMPalette> CDialogLutMerge::MergePalettes(const CSTMPalette& first,
                                                            const CSTMPalette* pSecond, int iPercentage)
{
    const int b = static_cast<int>((1.0 - iPercentage / 100.0) * ENTRIES);
    auto pMerged = std::make_unique<CSTMPalette>(first);
    if (b >= ENTRIES || !pSecond)
        return pMerged;
    if (b <= 0)
        return std::make_unique<CSTMPalette>(*pSecond);
    for (int c = 0; c < CSTMPalette::NUMBER_OF_CHANNELS; ++c)
    {
        CArray<POINT> points;
        const auto add = [&points](const CSTMPalette& palette, int channel, int offset, int width)
        {
            const int count = channel < palette.m_arrNumControlPoints.GetSize()
                                  ? std::min<int>(palette.m_arrNumControlPoints[channel],
                                                  palette.m_ppControlPoints[channel].GetSize())
                                  : 0;
            for (int k = 0; k < count; ++k)
            {
                const POINT p = palette.m_ppControlPoints[channel][k];
                points.Add(POINT{offset + p.x * width / ENTRIES, p.y});
            }
        };
        add(first, c, 0, b);
        add(*pSecond, c, b, ENTRIES - b);
        if (points.GetSize() > CSTMPalette::MAX_CONTROL_POINTS)
        {
            LogMessage(
                "[CDialogLutMerge::MergePalettes] Channel %d holds %d control points: the first %d are kept",
                c, static_cast<int>(points.GetSize()), CSTMPalette::MAX_CONTROL_POINTS);
            points.SetSize(CSTMPalette::MAX_CONTROL_POINTS);
        }
        pMerged->m_ppControlPoints[c] = points;
        pMerged->m_arrNumControlPoints[c] = static_cast<int>(points.GetSize());
    }
    pMerged->Generate();
    return pMerged;
}

BOOL CDialogLutMerge::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Merge two palettes");
    m_list.SubclassDlgItem(IDC_LIST_BOX, this);
    m_slider.SubclassDlgItem(IDC_SLIDER_PERCENTAGE, this);
    m_colorBar.SubclassDlgItem(IDC_BUTTON_COLOR_SCALE, this);
    m_pPercentage->SubclassEdit(IDC_EDIT_PERCENTAGE, this, false, 3, 0, true, 50.0, "Percentage");
    m_pPercentage->SetSteps(0, 1.0, 5.0, 10.0);
    m_pPercentage->SetMaximum(100.0, true);
    m_pPercentage->SetMinimum(0.0, true);
    SetDlgItemText(IDC_TEXT_NAME, m_strNewName);
    SetDlgItemText(IDC_TEXT_FOLDER, m_strFolder);
    m_slider.SetRange(0, 100);
    m_colorBar.m_bRuler = true;
    FillFileList();
    LoadSecondPalette();
    Merge();
    m_bInitialised = true;
    return TRUE;
}

int CDialogLutMerge::GetPercentage() const
{
    return m_pPercentage->GetSafeHwnd() ? static_cast<int>(m_pPercentage->GetValue()) : 0;
}

void CDialogLutMerge::SetPercentage(int iPercentage)
{
    m_slider.SetPos(iPercentage);
    m_pPercentage->SetValue(iPercentage);
}

void CDialogLutMerge::EnableControls(bool bEnable)
{
    for (const int nID : {IDC_LIST_BOX, IDC_SLIDER_PERCENTAGE, IDC_TEXT_NAME, IDOK, IDC_EDIT_PERCENTAGE})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
    if (bEnable)
        m_list.SetCurSel(0);
    SetPercentage(bEnable ? 50 : 0);
}

void CDialogLutMerge::FillFileList()
{
    FillListWithPaletteFiles(&m_list, m_strFolder);
    EnableControls(HasFiles());
}

void CDialogLutMerge::LoadSecondPalette()
{
    m_pSecond.reset();
    const int selection = m_list.GetCurSel();
    if (selection < 0)
        return;
    CString name;
    m_list.GetText(selection, name);
    auto pSecond = std::make_unique<CSTMPalette>();
    if (!pSecond->Load(AppendPathName(m_strFolder, name)))
    {
        ShowMessage(MESSAGE_BAD_FILE);
        return;
    }
    m_pSecond = std::move(pSecond);
}

void CDialogLutMerge::Merge()
{
    // Without a second palette the merge is the first palette at every percentage.
    m_pMerged = m_pFirst ? MergePalettes(*m_pFirst, m_pSecond.get(), GetPercentage()) : nullptr;
    RefreshPreview();
}

void CDialogLutMerge::RefreshPreview()
{
    const CSTMPalette* pShown = m_pMerged ? m_pMerged.get() : m_pFirst;
    m_colorBar.m_pPalette = pShown ? std::make_unique<CSTMPalette>(*pShown) : nullptr;
    if (m_colorBar.GetSafeHwnd())
        m_colorBar.Invalidate();
}

LRESULT CDialogLutMerge::OnVScrollMessage(WPARAM wParam, LPARAM)
{
    const UINT nCode = LOWORD(wParam);
    int position = m_slider.GetPos();
    switch (nCode)
    {
    case TB_LINEUP:
        position -= 1;
        break;
    case TB_LINEDOWN:
        position += 1;
        break;
    case TB_PAGEUP:
        position -= 10;
        break;
    case TB_PAGEDOWN:
        position += 10;
        break;
    case THUMB_POSITION:
    case TB_THUMBTRACK:
        position = static_cast<short>(HIWORD(wParam));
        break;
    default:
        return 0;
    }
    SetPercentage(std::clamp(position, 0, 100));
    Merge();
    return 0;
}

LRESULT CDialogLutMerge::OnPercentageChange(WPARAM, LPARAM)
{
    if (!m_bInitialised)
        return 0;
    int percentage = static_cast<int>(m_pPercentage->GetValue());
    if (percentage > 100)
    {
        m_pPercentage->SetValue(100.0);
        percentage = 100;
    }
    m_slider.SetPos(percentage);
    Merge();
    return 0;
}

void CDialogLutMerge::OnSelchangeList()
{
    LoadSecondPalette();
    Merge();
}

void CDialogLutMerge::OnBrowseFolder()
{
    CString chosen;
    if (!BrowseForFolder(this, m_strFolder, &chosen))
        chosen = m_strFolder;
    if (!chosen.IsEmpty())
        m_strFolder = chosen;
    SetDlgItemText(IDC_TEXT_FOLDER, m_strFolder);
    FillFileList();
    if (HasFiles())
        LoadSecondPalette();
    else
    {
        m_pSecond.reset();
        SetPercentage(0);
    }
    Merge();
}

void CDialogLutMerge::OnOK()
{
    if (m_pMerged)
    {
        GetDlgItemText(IDC_TEXT_NAME, m_strNewName);
        if (m_strNewName.Find(".lut") < 0 && m_strNewName.Find(".LUT") < 0)
            m_strNewName += ".lut";
        if (!m_pSecond)
        {
            // Nothing was merged: there is no second palette to join to the first.
            ShowMessage(MESSAGE_BAD_FILE);
            return;
        }
        const CString path = AppendPathName(m_strFolder, m_strNewName);
        if (FileExists(path) && ShowMessageBox(QUESTION_OVERWRITE, MB_YESNO | MB_ICONQUESTION) == IDNO)
            return;
        if (!m_pMerged->Save(path))
        {
            ShowMessage("Cannot save " + path);
            return;
        }
        CString text;
        text.Format("New palette '%s' created.\n", m_strNewName.GetString());
        ShowMessageBox(text, MB_OK | MB_ICONINFORMATION);
    }
    EndDialog(IDOK);
}
