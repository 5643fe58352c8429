#include "modes/calibration/DialogLoadPiezoValues.h"

#include "acquisition/PiezoFile.h"
#include "controls/ControlHelpers.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogLoadPiezoValues, CZoltDialog)
ON_COMMAND(ID_BUTTON_LOAD, &CDialogLoadPiezoValues::OnLoad)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_LOAD_PIEZO, &CDialogLoadPiezoValues::OnNameChosen)
ON_CONTROL(LBN_DBLCLK, IDC_LIST_LOAD_PIEZO, &CDialogLoadPiezoValues::OnLoad)
END_MESSAGE_MAP()

CDialogLoadPiezoValues::CDialogLoadPiezoValues(CWnd* pParent, const CString& strPreset, bool bCanLoad)
    : CZoltDialog(IDD_DIALOG_LOAD_PIEZO_VALUES, pParent), m_strPreset(strPreset), m_bCanLoad(bCanLoad)
{
    SetTemplateInDialogUnits(
        260, 150,
        {{"ListBox", "", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 110,
          100, IDC_LIST_LOAD_PIEZO},
         {"Button", "Polynomial Coefficients", BS_GROUPBOX, 124, 4, 130, 106, IDC_STATIC},
         {"ListBox", "", LBS_SORT | WS_VSCROLL | WS_HSCROLL | WS_BORDER, 130, 16, 118, 90,
          IDC_LIST_COEFFICIENTS},
         {"Static", "Name:", 0, 7, 116, 25, 8, IDC_STATIC},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 34, 114, 83, 12, IDC_EDIT_PIEZO_NAME},
         {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 144, 130, 50, 14, ID_BUTTON_LOAD},
         {"Button", "Close", WS_TABSTOP, 204, 130, 50, 14, IDCANCEL}});
}

void CDialogLoadPiezoValues::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, static_cast<int>(IDC_LIST_LOAD_PIEZO), m_listNames);
    DDX_Control(pDX, static_cast<int>(IDC_LIST_COEFFICIENTS), m_listCoefficients);
    DDX_Text(pDX, static_cast<int>(IDC_EDIT_PIEZO_NAME), m_strName);
}

BOOL CDialogLoadPiezoValues::OnInitDialog()
{
    const CPiezoFile* pFile = GetPiezoFile();
    const CStringsArray arrNames = pFile ? pFile->GetSections() : CStringsArray();
    m_strName = !m_strPreset.IsEmpty() ? m_strPreset : arrNames.GetSize() > 0 ? arrNames[0] : CString();
    CZoltDialog::OnInitDialog();
    SetWindowText("Load Piezo Values");
    for (int i = 0; i < arrNames.GetSize(); ++i)
        m_listNames.AddString(arrNames[i]);
    if (CWnd* pLoad = GetDlgItem(static_cast<int>(ID_BUTTON_LOAD)))
        pLoad->EnableWindow(m_bCanLoad ? TRUE : FALSE);
    // Opening makes the first set current; with no set stored there is nothing to load, and no
    // name typed yet to call invalid.
    if (!m_strName.IsEmpty())
        OnLoad();
    SetListBoxHorizontalExtent(&m_listNames);
    return TRUE;
}

void CDialogLoadPiezoValues::OnNameChosen()
{
    const int iSel = m_listNames.GetCurSel();
    if (iSel < 0)
        return;
    m_listNames.GetText(iSel, m_strName);
    SetDlgItemText(static_cast<int>(IDC_EDIT_PIEZO_NAME), m_strName);
}

void CDialogLoadPiezoValues::OnLoad()
{
    CPiezoFile* pFile = GetPiezoFile();
    if (!pFile || !m_bCanLoad)
        return;
    UpdateData(TRUE);
    pFile->LoadSet(m_strName, 0);
    m_listCoefficients.ResetContent();
    float tfValues[4][CPiezoFile::COEFFICIENTS] = {};
    pFile->GetCoefficients(tfValues[0], tfValues[1], tfValues[2], tfValues[3]);
    const char* tpszNames[] = {"a0_", "b0_", "Inv_a0_", "Inv_b0_"};
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < pFile->GetCoefficientCount(); ++i)
        {
            CString strLine;
            strLine.Format("%s%i=%f", tpszNames[p], i, static_cast<double>(tfValues[p][i]));
            m_listCoefficients.AddString(strLine);
        }
    SetListBoxHorizontalExtent(&m_listCoefficients);
}
