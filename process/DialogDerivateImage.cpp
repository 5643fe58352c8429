#include "process/DialogDerivateImage.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ControlMessages.h"
#include "process/GraphProcessContextInterface.h"
#include "process/GraphProcessDerivate.h"
#include "resources/Resource.h"

namespace
{
constexpr int POINTS_DIGITS = 5;
constexpr double MAXIMUM_PERCENTAGE = 50.0;
} // namespace

BEGIN_MESSAGE_MAP(CDialogDerivateImage, CDialogResizing)
ON_COMMAND_RANGE(IDC_DERIVATE_SETTINGS_AUTO, IDC_DERIVATE_SETTINGS_POINTS, &CDialogDerivateImage::OnMode)
ON_COMMAND(ID_DERIVATE_SETTINGS_OK, &CDialogDerivateImage::OnDerivateOk)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogDerivateImage::OnFieldLeft)
END_MESSAGE_MAP()

CDialogDerivateImage::CDialogDerivateImage(const CImageSTM* pImage, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_DERIVATE_IMAGE, pParent), m_editPoints(this), m_editPercentage(this)
{
    if (pImage)
    {
        m_pCopy.reset(new (std::nothrow) CImageSTM(pImage));
        if (!m_pCopy)
            LogMessage("[CDialogDerivateImage] No memory for a copy of the image");
        m_nPointCount = pImage->GetColumns();
        m_iPoints = m_nPointCount / 14;
    }
    SetTemplateInDialogUnits(
        150, 100,
        {{"Button", "Interval Width", BS_GROUPBOX, 7, 7, 136, 64, IDC_STATIC},
         {"Button", "Auto", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 19, 50, 10,
          IDC_DERIVATE_SETTINGS_AUTO},
         {"Button", "%", BS_AUTORADIOBUTTON, 15, 35, 40, 10, IDC_DERIVATE_SETTINGS_PERCENTAGE},
         {"Edit", "", ES_RIGHT | WS_TABSTOP | WS_GROUP, 70, 34, 60, 12, IDC_EDIT_DERIVATESETTINGS_PERCENTAGE},
         {"Button", "Points", BS_AUTORADIOBUTTON, 15, 51, 40, 10, IDC_DERIVATE_SETTINGS_POINTS},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 70, 50, 60, 12, IDC_EDIT_DERIVATESETTINGS_POINTS},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 78, 50, 14, ID_DERIVATE_SETTINGS_OK},
         {"Button", "Cancel", WS_TABSTOP, 80, 78, 50, 14, IDCANCEL}});
}

CDialogDerivateImage::~CDialogDerivateImage() = default;

int CDialogDerivateImage::GetIntervalPoints() const
{
    if (m_bPercentage)
        return static_cast<int>(std::trunc(m_nPointCount * m_lfPercentage / 100.0));
    if (m_bPoints)
        return m_iPoints;
    return -1;
}

BOOL CDialogDerivateImage::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    if (CIniFile* pIni = GetIniFile())
    {
        if (pIni->HasKey(SECTION, KEY_POINTS_WIDTH))
            m_iPoints = static_cast<int>(std::trunc(pIni->GetNumber(SECTION, KEY_POINTS_WIDTH)));
        if (pIni->HasKey(SECTION, KEY_PERCENTAGE_WIDTH))
            m_lfPercentage = pIni->GetNumber(SECTION, KEY_PERCENTAGE_WIDTH);
        if (pIni->HasKey(SECTION, KEY_AUTO))
            m_bAuto = pIni->GetBool(SECTION, KEY_AUTO);
        if (pIni->HasKey(SECTION, KEY_PERCENTAGE))
            m_bPercentage = pIni->GetBool(SECTION, KEY_PERCENTAGE);
        if (pIni->HasKey(SECTION, KEY_POINTS))
            m_bPoints = pIni->GetBool(SECTION, KEY_POINTS);
    }
    const int nHalf = m_nPointCount / 2;
    m_editPoints.SubclassEdit(IDC_EDIT_DERIVATESETTINGS_POINTS, this, false, POINTS_DIGITS, 0, true,
                              m_iPoints, "Number of Points");
    m_editPoints.SetMaximum(nHalf, true);
    m_editPercentage.SubclassEdit(IDC_EDIT_DERIVATESETTINGS_PERCENTAGE, this, false, 3, 1, true,
                                  m_lfPercentage, "Percentage");
    m_editPercentage.SetMaximum(MAXIMUM_PERCENTAGE, true);
    if (m_editPoints.GetValue() > nHalf)
        m_editPoints.SetValue(nHalf);
    // One mode at a time, in the order automatic, percentage, points.
    m_bPercentage = !m_bAuto && m_bPercentage;
    m_bPoints = !m_bAuto && !m_bPercentage;
    ShowMode();
    m_bInitialised = true;
    return TRUE;
}

void CDialogDerivateImage::ShowMode()
{
    CheckDlgButton(IDC_DERIVATE_SETTINGS_AUTO, m_bAuto ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DERIVATE_SETTINGS_PERCENTAGE, m_bPercentage ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DERIVATE_SETTINGS_POINTS, m_bPoints ? BST_CHECKED : BST_UNCHECKED);
    m_editPercentage.EnableWindow(m_bPercentage ? TRUE : FALSE);
    m_editPoints.EnableWindow(m_bPoints ? TRUE : FALSE);
}

void CDialogDerivateImage::OnMode(UINT nID)
{
    m_bAuto = nID == IDC_DERIVATE_SETTINGS_AUTO;
    m_bPercentage = nID == IDC_DERIVATE_SETTINGS_PERCENTAGE;
    m_bPoints = nID == IDC_DERIVATE_SETTINGS_POINTS;
    ShowMode();
}

LRESULT CDialogDerivateImage::OnFieldLeft(WPARAM, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    const int n = m_nPointCount;
    if (!m_bInitialised || n <= 0)
        return 0;
    if (pEdit == &m_editPoints)
    {
        const int p = static_cast<int>(std::trunc(m_editPoints.GetValue()));
        if (p < 1)
            m_editPoints.SetValue(1);
        else if (p > n / 2)
            m_editPoints.SetValue(n / 2);
        else
            m_editPercentage.SetValue(std::clamp(100.0 * p / n, 0.0, 100.0));
    }
    else if (pEdit == &m_editPercentage)
    {
        const double v = m_editPercentage.GetValue();
        if (v < 100.0 / n)
            m_editPercentage.SetValue(100.0 / n);
        else if (v > MAXIMUM_PERCENTAGE)
            m_editPercentage.SetValue(MAXIMUM_PERCENTAGE);
        else
        {
            const int p = static_cast<int>(std::trunc(v * n / 100.0));
            m_editPoints.SetValue(std::min(n, p) <= 1 ? 1 : std::min(n, p));
        }
    }
    return 0;
}

void CDialogDerivateImage::ReadFields()
{
    m_lfPercentage = m_editPercentage.GetValue();
    m_iPoints = static_cast<int>(std::trunc(m_editPoints.GetValue()));
}

void CDialogDerivateImage::WriteSettings() const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetInt(SECTION, KEY_POINTS_WIDTH, m_iPoints);
    pIni->SetNumber(SECTION, KEY_PERCENTAGE_WIDTH, m_lfPercentage);
    pIni->SetBool(SECTION, KEY_AUTO, m_bAuto);
    pIni->SetBool(SECTION, KEY_PERCENTAGE, m_bPercentage);
    pIni->SetBool(SECTION, KEY_POINTS, m_bPoints);
}

void CDialogDerivateImage::OnDerivateOk()
{
    ReadFields();
    const int n = GetIntervalPoints();
    const int columns = m_nPointCount;
    if (n > columns / 2)
    {
        ShowMessage(MESSAGE_TOO_BIG);
        return;
    }
    if (columns > MAXIMUM_COLUMNS || columns < MINIMUM_COLUMNS || !m_pCopy)
    {
        ShowMessage(MESSAGE_BAD_SIZE);
        return;
    }
    CGraphProcessDerivate process(n);
    CGraph* pOutput = nullptr;
    if (process.Run(m_pCopy.get(), &pOutput, true) != GRAPH_PROCESS_RESULT_OK || !pOutput)
        return;
    bool bReturnView = true;
    if (!OpenGraphInNewStmDocument(pOutput, "derivate", bReturnView, ""))
        return;
    WriteSettings();
    EndDialog(IDOK);
}

void CDialogDerivateImage::OnOK()
{
    OnDerivateOk();
}

void CDialogDerivateImage::OnCancel()
{
    m_bAuto = m_bPercentage = m_bPoints = false;
    EndDialog(IDCANCEL);
}
