#include "formats/DialogHeuristicOpen.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "controls/ControlHelpers.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "controls/NumericEdit.h"
#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/HeuristicConfiguration.h"
#include "formats/DialogHeuristicAdvancedParameterPage.h"
#include "formats/DialogHeuristicOpenManageConfiguration.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WinApp.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltWaitCursor.h"

BEGIN_MESSAGE_MAP(CDialogHeuristicOpen, CDialogResizing)
ON_WM_DROPFILES()
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_BROWSE, &CDialogHeuristicOpen::OnBrowse)
ON_COMMAND(IDC_BUTTON_PREVIEW, &CDialogHeuristicOpen::OnPreview)
ON_COMMAND_RANGE(IDC_RADIO_INT8, IDC_RADIO_ASCII, &CDialogHeuristicOpen::OnDataTypeButton)
ON_COMMAND_RANGE(IDC_RADIO_ASCII_MATRIX, IDC_RADIO_ASCII_RAW, &CDialogHeuristicOpen::OnDataTypeButton)
ON_COMMAND_RANGE(IDC_RADIO_IMAGE, IDC_RADIO_CURVE, &CDialogHeuristicOpen::OnKindButton)
ON_COMMAND(IDC_BUTTON_SUGGEST, &CDialogHeuristicOpen::OnSuggestAll)
ON_COMMAND(IDC_BUTTON_SUGGEST_HEADER_SIZE, &CDialogHeuristicOpen::OnSuggestHeaderSize)
ON_COMMAND(IDC_BUTTON_SUGGEST_NUM_COLS_AND_ROWS, &CDialogHeuristicOpen::OnSuggestColumnsAndRows)
ON_COMMAND(IDC_BUTTON_SUGGEST_NUM_IMAGES, &CDialogHeuristicOpen::OnSuggestImages)
ON_COMMAND(IDC_BUTTON_SUGGEST_NUM_POINTS, &CDialogHeuristicOpen::OnSuggestPoints)
ON_COMMAND(IDC_BUTTON_SUGGEST_NUM_LINES, &CDialogHeuristicOpen::OnSuggestLines)
ON_COMMAND(IDC_BUTTON_DECREASE_IMAGE_INDEX, &CDialogHeuristicOpen::OnDecreaseIndex)
ON_COMMAND(IDC_BUTTON_INCREASE_IMAGE_INDEX, &CDialogHeuristicOpen::OnIncreaseIndex)
ON_COMMAND(IDC_CHECK_CUSTOM_Z_AMPLITUDE, &CDialogHeuristicOpen::OnCustomZ)
ON_COMMAND(IDC_CHECK_FIXED_HEADER_SIZE, &CDialogHeuristicOpen::OnFixedHeader)
ON_COMMAND(IDC_BUTTON_HEURISTIC_OPEN_LOAD, &CDialogHeuristicOpen::OnLoadConfiguration)
ON_COMMAND(IDC_BUTTON_HEURISTIC_OPEN_SAVE, &CDialogHeuristicOpen::OnSaveConfiguration)
ON_COMMAND(IDC_BUTTON_HEURISTIC_OPEN_REMOVE, &CDialogHeuristicOpen::OnRemoveConfiguration)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_X_UNIT, &CDialogHeuristicOpen::OnXUnitChanged)
ON_CONTROL(CBN_EDITCHANGE, IDC_COMBO_X_UNIT, &CDialogHeuristicOpen::OnXUnitChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_Y_UNIT, &CDialogHeuristicOpen::OnYUnitChanged)
ON_CONTROL(CBN_EDITCHANGE, IDC_COMBO_Y_UNIT, &CDialogHeuristicOpen::OnYUnitChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_Z_UNIT, &CDialogHeuristicOpen::OnZUnitChanged)
ON_CONTROL(CBN_EDITCHANGE, IDC_COMBO_Z_UNIT, &CDialogHeuristicOpen::OnZUnitChanged)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogHeuristicOpen::OnNumericChanged)
END_MESSAGE_MAP()

namespace
{
constexpr const char* TITLE = "Heuristic open";
constexpr const char* NOT_READ_TEXT = "The file could not be read with this layout.";
// Unit texts are kept to this many characters.
constexpr int MAXIMUM_UNIT_LENGTH = 15;
// "Suggest all" tries this many images and takes sides of at least this many values.
constexpr int SUGGESTED_IMAGES = 10;
constexpr long long SMALLEST_SUGGESTED_SIDE = 16;

struct EditRow_t
{
    UINT nID;
    const char* pszName;
    int nDecimals;
    bool bNegative;
    double lfDefault;
};
// In the order of CDialogHeuristicOpen::Edit_e.
constexpr EditRow_t EDIT_TABLE[] = {
    {IDC_EDIT_HEADER_SIZE, "Header size", 0, false, 1.0},
    {IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES, "Number of images", 0, false, 1.0},
    {IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS, "Number of columns", 0, false, 1.0},
    {IDC_EDIT_HEURISTIC_OPEN_NUM_ROWS, "Number of rows", 0, false, 1.0},
    {IDC_EDIT_IMAGE_INDEX_TO_SEE, "Index image to see", 0, false, 0.0},
    {IDC_EDIT_X_AMP, "X Amplitude", 3, true, 1000.0},
    {IDC_EDIT_Y_AMP, "Y Amplitude", 3, true, 1000.0},
    {IDC_EDIT_Z_AMP, "Z Amplitude", 9, true, 1000.0},
    {IDC_EDIT_X_MINIMUM, "X Minimum", 3, true, 0.0},
};

constexpr UINT TYPE_BUTTONS[] = {IDC_RADIO_INT8, IDC_RADIO_INT16, IDC_RADIO_INT32, IDC_RADIO_FLOAT32,
                                 IDC_RADIO_FLOAT64};
constexpr UINT TEXT_BUTTONS[] = {IDC_RADIO_ASCII_MATRIX, IDC_RADIO_ASCII_XYZ, IDC_RADIO_ASCII_RAW};
constexpr UINT UNIT_COMBOS[] = {IDC_COMBO_X_UNIT, IDC_COMBO_Y_UNIT, IDC_COMBO_Z_UNIT};
constexpr UINT SUGGESTION_BUTTONS[] = {IDC_BUTTON_SUGGEST,
                                       IDC_BUTTON_SUGGEST_HEADER_SIZE,
                                       IDC_BUTTON_SUGGEST_NUM_COLS_AND_ROWS,
                                       IDC_BUTTON_SUGGEST_NUM_IMAGES,
                                       IDC_BUTTON_SUGGEST_NUM_POINTS,
                                       IDC_BUTTON_SUGGEST_NUM_LINES};

struct ButtonTip_t
{
    UINT nID;
    const char* pszText;
};
constexpr ButtonTip_t BUTTON_TIPS[] = {
    {IDC_BUTTON_SUGGEST, "Suggests all fields of 'File structure' frame"},
    {IDC_BUTTON_SUGGEST_HEADER_SIZE, "Suggests the size of the header"},
    {IDC_BUTTON_SUGGEST_NUM_IMAGES, "Suggests the number of images/curves"},
    {IDC_BUTTON_SUGGEST_NUM_COLS_AND_ROWS, "Suggests the number of columns and rows"},
    {IDC_BUTTON_SUGGEST_NUM_POINTS, "Suggests the number of points"},
    {IDC_BUTTON_SUGGEST_NUM_LINES, "Suggests the number of lines"},
    {IDC_BUTTON_HEURISTIC_OPEN_SAVE, "Saves the current configuration"},
    {IDC_BUTTON_HEURISTIC_OPEN_LOAD, "Loads a configuration"},
    {IDC_BUTTON_HEURISTIC_OPEN_REMOVE, "Removes a configuration"},
};

// The buttons that show an icon, square, at a fraction of their smaller side.
struct IconButton_t
{
    UINT nID;
    UINT nIcon;
    double lfFraction;
};
constexpr double SUGGESTION_ICON_FRACTION = 0.9;
constexpr double CONFIGURATION_ICON_FRACTION = 0.85;
constexpr IconButton_t ICON_BUTTONS[] = {
    {IDC_BUTTON_SUGGEST_HEADER_SIZE, IDI_ICON_HEURISTIC_SUGGEST, SUGGESTION_ICON_FRACTION},
    {IDC_BUTTON_SUGGEST_NUM_COLS_AND_ROWS, IDI_ICON_HEURISTIC_SUGGEST, SUGGESTION_ICON_FRACTION},
    {IDC_BUTTON_SUGGEST_NUM_IMAGES, IDI_ICON_HEURISTIC_SUGGEST, SUGGESTION_ICON_FRACTION},
    {IDC_BUTTON_SUGGEST_NUM_POINTS, IDI_ICON_HEURISTIC_SUGGEST, SUGGESTION_ICON_FRACTION},
    {IDC_BUTTON_SUGGEST_NUM_LINES, IDI_ICON_HEURISTIC_SUGGEST, SUGGESTION_ICON_FRACTION},
    {IDC_BUTTON_HEURISTIC_OPEN_LOAD, IDI_ICON_HEURISTIC_LOAD, CONFIGURATION_ICON_FRACTION},
    {IDC_BUTTON_HEURISTIC_OPEN_SAVE, IDI_ICON_SAVE, CONFIGURATION_ICON_FRACTION},
    {IDC_BUTTON_HEURISTIC_OPEN_REMOVE, IDI_ICON_REMOVE, CONFIGURATION_ICON_FRACTION},
};

int ToInt(double lfValue)
{
    if (!std::isfinite(lfValue))
        return 0;
    return static_cast<int>(
        std::clamp(std::trunc(lfValue), 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

// The product of counts: -1 when one is negative (no layout), the largest 64-bit value when it
// passes that, which no file's length reaches.
long long CountProduct(std::initializer_list<long long> factors)
{
    long long product = 1;
    for (const long long factor : factors)
        if (factor <= 0)
            return factor < 0 ? -1 : 0;
    for (const long long factor : factors)
    {
        if (product > std::numeric_limits<long long>::max() / factor)
            return std::numeric_limits<long long>::max();
        product *= factor;
    }
    return product;
}

std::vector<CDialog::UnitItem_t> Items()
{
    return {
        {"Button", "File name", BS_GROUPBOX, 7, 4, 416, 30, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 14, 16, 378, 12, IDC_EDIT_FILE_NAME},
        {"Button", "...", WS_TABSTOP, 398, 16, 18, 12, IDC_BUTTON_BROWSE},
        {"Button", "File structure", BS_GROUPBOX, 7, 36, 205, 122, IDC_STATIC},
        {"Static", "Header size:", SS_LEFT, 14, 50, 64, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 48, 50, 12, IDC_EDIT_HEADER_SIZE},
        {"Button", "Fixed", BS_AUTOCHECKBOX | WS_TABSTOP, 135, 49, 36, 10, IDC_CHECK_FIXED_HEADER_SIZE},
        {"Button", "", WS_TABSTOP, 176, 48, 16, 12, IDC_BUTTON_SUGGEST_HEADER_SIZE},
        {"Static", "Number of columns:", SS_LEFT, 14, 66, 64, 8, IDC_STATIC_NUM_COLS},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 64, 50, 12, IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS},
        {"Button", "", WS_TABSTOP, 135, 72, 16, 12, IDC_BUTTON_SUGGEST_NUM_COLS_AND_ROWS},
        {"Button", "", WS_TABSTOP, 135, 64, 16, 12, IDC_BUTTON_SUGGEST_NUM_POINTS},
        {"Static", "Number of rows:", SS_LEFT, 14, 82, 64, 8, IDC_STATIC_NUM_ROWS},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 80, 50, 12, IDC_EDIT_HEURISTIC_OPEN_NUM_ROWS},
        {"Button", "", WS_TABSTOP, 155, 80, 16, 12, IDC_BUTTON_SUGGEST_NUM_LINES},
        {"Static", "Number of images:", SS_LEFT, 14, 98, 64, 8, IDC_STATIC_NUM_IMAGES},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 96, 50, 12, IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES},
        {"Button", "", WS_TABSTOP, 135, 96, 16, 12, IDC_BUTTON_SUGGEST_NUM_IMAGES},
        {"Button", "Image", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 118, 40, 10, IDC_RADIO_IMAGE},
        {"Button", "Curve", BS_AUTORADIOBUTTON, 60, 118, 40, 10, IDC_RADIO_CURVE},
        {"Button", "Suggest all", WS_TABSTOP, 120, 136, 70, 14, IDC_BUTTON_SUGGEST},
        {"Button", "Data type", BS_GROUPBOX, 218, 36, 205, 80, IDC_STATIC},
        {"Button", "Integer (8 bits)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 224, 48, 64, 10,
         IDC_RADIO_INT8},
        {"Button", "Integer (16 bits)", BS_AUTORADIOBUTTON, 224, 60, 64, 10, IDC_RADIO_INT16},
        {"Button", "Integer (32 bits)", BS_AUTORADIOBUTTON, 224, 72, 64, 10, IDC_RADIO_INT32},
        {"Button", "Float (32 bits)", BS_AUTORADIOBUTTON, 300, 48, 64, 10, IDC_RADIO_FLOAT32},
        {"Button", "Float (64 bits)", BS_AUTORADIOBUTTON, 300, 60, 64, 10, IDC_RADIO_FLOAT64},
        {"Button", "ASCII", BS_AUTORADIOBUTTON, 300, 72, 64, 10, IDC_RADIO_ASCII},
        {"Button", "Unsigned", BS_AUTOCHECKBOX | WS_TABSTOP, 224, 88, 64, 10, IDC_CHECK_UNSIGNED},
        {"Button", "Big endian", BS_AUTOCHECKBOX | WS_TABSTOP, 300, 88, 64, 10, IDC_CHECK_BIG_ENDIAN},
        {"Button", "Invert X", BS_AUTOCHECKBOX | WS_TABSTOP, 224, 100, 64, 10, IDC_CHECK_INVERTX},
        {"Button", "Invert Y", BS_AUTOCHECKBOX | WS_TABSTOP, 300, 100, 64, 10, IDC_CHECK_INVERTY},
        {"Button", "ASCII", BS_GROUPBOX, 218, 118, 205, 40, IDC_STATIC},
        {"Button", "Matrix", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 224, 134, 50, 10,
         IDC_RADIO_ASCII_MATRIX},
        {"Button", "XYZ", BS_AUTORADIOBUTTON, 280, 134, 50, 10, IDC_RADIO_ASCII_XYZ},
        {"Button", "Raw", BS_AUTORADIOBUTTON, 336, 134, 50, 10, IDC_RADIO_ASCII_RAW},
        {"Button", "Real amplitudes", BS_GROUPBOX, 7, 160, 205, 80, IDC_STATIC},
        {"Static", "X Mininum (nm):", SS_LEFT, 14, 174, 64, 8, IDC_STATIC_X_MINIMUM},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 172, 50, 12, IDC_EDIT_X_MINIMUM},
        {"Static", "X Amplitude", SS_LEFT, 14, 190, 64, 8, IDC_STATIC_X_AMP},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 188, 50, 12, IDC_EDIT_X_AMP},
        {"ComboBox", "", CBS_DROPDOWN | CBS_SORT | WS_TABSTOP, 135, 188, 50, 80, IDC_COMBO_X_UNIT},
        {"Static", "Y Amplitude", SS_LEFT, 14, 206, 64, 8, IDC_STATIC_Y_AMP},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 204, 50, 12, IDC_EDIT_Y_AMP},
        {"ComboBox", "", CBS_DROPDOWN | CBS_SORT | WS_TABSTOP, 135, 204, 50, 80, IDC_COMBO_Y_UNIT},
        {"Static", "Z Amplitude:", SS_LEFT, 14, 222, 64, 8, IDC_STATIC_Z_AMP},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 80, 220, 50, 12, IDC_EDIT_Z_AMP},
        {"ComboBox", "", CBS_DROPDOWN | CBS_SORT | WS_TABSTOP, 135, 220, 50, 80, IDC_COMBO_Z_UNIT},
        {"Button", "", BS_AUTOCHECKBOX | WS_TABSTOP, 190, 221, 12, 10, IDC_CHECK_CUSTOM_Z_AMPLITUDE},
        {"Button", "", BS_OWNERDRAW, 218, 162, 100, 100, IDC_IMAGE},
        {"Button", "<<", WS_TABSTOP, 325, 204, 20, 12, IDC_BUTTON_DECREASE_IMAGE_INDEX},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 347, 204, 30, 12, IDC_EDIT_IMAGE_INDEX_TO_SEE},
        {"Button", ">>", WS_TABSTOP, 379, 204, 20, 12, IDC_BUTTON_INCREASE_IMAGE_INDEX},
        {"Button", "Preview", WS_TABSTOP, 325, 220, 40, 12, IDC_BUTTON_PREVIEW},
        {"Button", "Heuristic Configuration Options", BS_GROUPBOX, 325, 160, 98, 36, IDC_STATIC},
        {"Button", "", WS_TABSTOP, 336, 174, 20, 14, IDC_BUTTON_HEURISTIC_OPEN_LOAD},
        {"Button", "", WS_TABSTOP, 364, 174, 20, 14, IDC_BUTTON_HEURISTIC_OPEN_SAVE},
        {"Button", "", WS_TABSTOP, 392, 174, 20, 14, IDC_BUTTON_HEURISTIC_OPEN_REMOVE},
        {"Button", "Advanced", BS_GROUPBOX, 7, 244, 205, 64, IDC_STATIC_HEURISTIC_ADVANCED},
        {"Static", "", SS_LEFT, 7, 315, 316, 8, IDC_STATIC_HEURISTIC_OPEN_STATUS},
        {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 330, 312, 44, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 378, 312, 44, 14, IDCANCEL},
    };
}
} // namespace

CDialogHeuristicOpen::CDialogHeuristicOpen(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_HEURISTIC_OPEN, pParent),
      m_pConfigurations(
          std::make_unique<CIniFile>(GetHeuristicConfigurationsPath(), "", true, "", false, "", false)),
      m_pTabs(std::make_unique<CCustomTabCtrl>())
{
    m_pConfigurations->m_bWarningsOff = true;
    SetTemplateInDialogUnits(430, 332, Items());
    for (auto& pEdit : m_arrEdits)
        pEdit = std::make_unique<CNumericEdit>(this);
}

CDialogHeuristicOpen::~CDialogHeuristicOpen()
{
    m_preview.SetGraph(nullptr);
}

void CDialogHeuristicOpen::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IMAGE, m_preview);
}

BOOL CDialogHeuristicOpen::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    for (int i = 0; i < EDIT_COUNT; ++i)
    {
        const EditRow_t& row = EDIT_TABLE[i];
        m_arrEdits[i]->SubclassEdit(static_cast<int>(row.nID), this, row.bNegative, 12, row.nDecimals, true,
                                    row.lfDefault, row.pszName);
    }
    m_arrEdits[EDIT_INDEX]->SetNotifyParent(true);
    CheckDlgButton(IDC_RADIO_INT16, 1);
    CheckDlgButton(IDC_RADIO_IMAGE, 1);
    CheckDlgButton(IDC_RADIO_ASCII_MATRIX, 1);
    if (m_pTabs->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitRect(12, 254, 195, 50), this,
                        IDC_TAB_HEURISTIC))
        for (int i = 0; i < HEURISTIC_FIELD_COUNT; ++i)
        {
            m_arrPages[i] = new CDialogHeuristicAdvancedParameterPage(HEURISTIC_FIELD_NAMES[i], this);
            m_pTabs->AddPage(m_arrPages[i], IDD_DIALOG_HEURISTIC_ADVANCED_PARAMETER_PAGE,
                             HEURISTIC_FIELD_NAMES[i]);
        }
    // After the pages, so that the panel folds them with the tabs.
    AddPanel(IDC_STATIC_HEURISTIC_ADVANCED, true, false);
    m_preview.InitPreview();
    SIZE removed = {};
    m_preview.MakeSquare(&removed);
    CheckDlgButton(IDC_CHECK_CUSTOM_Z_AMPLITUDE, 1);
    for (const ButtonTip_t& tip : BUTTON_TIPS)
        AddToolTip(tip.nID, tip.pszText);
    for (const IconButton_t& button : ICON_BUTTONS)
        if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(button.nID))))
        {
            CRect rect;
            pButton->GetClientRect(&rect);
            const int nSide = static_cast<int>(std::min(rect.Width(), rect.Height()) * button.lfFraction);
            SetButtonIconSized(button.nIcon, pButton, nSide, nSide);
        }
    DragAcceptFiles(TRUE);
    const std::unique_ptr<CStringsArray> pUnits(GetKnownUnits());
    for (const UINT nID : UNIT_COMBOS)
        if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(nID))))
        {
            if (pUnits)
                for (int i = 0; i < pUnits->GetSize(); ++i)
                    pCombo->AddString(pUnits->GetAt(i));
            if (pCombo->SelectString(-1, "nm") < 0)
                pCombo->SetWindowText("nm");
        }
    m_bShowingImage = true;
    OnKindChanged();
    UpdateConfigurationButtons();
    m_bInitialised = true;
    return TRUE;
}

double CDialogHeuristicOpen::GetEditValue(Edit_e eEdit) const
{
    return m_arrEdits[eEdit]->GetValue();
}

void CDialogHeuristicOpen::OnDestroy()
{
    for (const IconButton_t& button : ICON_BUTTONS)
        DestroyButtonIcon(static_cast<CButton*>(GetDlgItem(static_cast<int>(button.nID))));
    CDialogResizing::OnDestroy();
}

void CDialogHeuristicOpen::SetEditValue(Edit_e eEdit, double lfValue)
{
    m_arrEdits[eEdit]->SetValue(lfValue, false, true);
}

void CDialogHeuristicOpen::Enable(UINT nID, bool bEnable)
{
    if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
        pControl->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogHeuristicOpen::Show(UINT nID, bool bShow)
{
    if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

CString CDialogHeuristicOpen::GetFileName() const
{
    CString path;
    GetDlgItemText(IDC_EDIT_FILE_NAME, path);
    return path;
}

bool CDialogHeuristicOpen::IsImage() const
{
    return IsDlgButtonChecked(IDC_RADIO_CURVE) == 0;
}

int CDialogHeuristicOpen::GetDataType() const
{
    if (IsDlgButtonChecked(IDC_RADIO_ASCII))
    {
        if (IsDlgButtonChecked(IDC_RADIO_ASCII_XYZ))
            return HEURISTIC_TEXT_XYZ;
        if (IsDlgButtonChecked(IDC_RADIO_ASCII_RAW))
            return HEURISTIC_TEXT_RAW;
        return HEURISTIC_TEXT_MATRIX;
    }
    for (int i = 0; i < static_cast<int>(std::size(TYPE_BUTTONS)); ++i)
        if (IsDlgButtonChecked(static_cast<int>(TYPE_BUTTONS[i])))
            return i;
    return RAW_DATA_INT16;
}

long long CDialogHeuristicOpen::GetFileLength() const
{
    CZoltStream stream;
    return stream.Open(GetFileName()) ? stream.GetLength() : 0;
}

long long CDialogHeuristicOpen::GetBytesPerValue() const
{
    return GetDataTypeSize(GetDataType());
}

double CDialogHeuristicOpen::GetFieldValue(const CString& name) const
{
    for (const CDialogHeuristicAdvancedParameterPage* pPage : m_arrPages)
    {
        if (!pPage || pPage->GetName() != name || !pPage->IsFileValue())
            continue;
        CZoltStream stream;
        double lfValue = 0.0;
        if (!stream.Open(GetFileName()) || !ReadFieldValue(&stream, pPage->GetSpec(), &lfValue, nullptr, -1))
            return 0.0;
        return lfValue;
    }
    const Edit_e edits[HEURISTIC_FIELD_COUNT] = {EDIT_ROWS,        EDIT_COLUMNS,     EDIT_IMAGES,
                                                 EDIT_X_AMPLITUDE, EDIT_Y_AMPLITUDE, EDIT_Z_AMPLITUDE};
    for (int i = 0; i < HEURISTIC_FIELD_COUNT; ++i)
        if (name == HEURISTIC_FIELD_NAMES[i])
            return GetEditValue(edits[i]);
    return 0.0;
}

void CDialogHeuristicOpen::GetReadParameters(CHeuristicConfiguration* pParameters) const
{
    *pParameters = CHeuristicConfiguration();
    pParameters->bImage = IsImage();
    pParameters->llDataOffset = static_cast<LONGLONG>(GetEditValue(EDIT_HEADER_SIZE));
    pParameters->bReverseBytes = IsDlgButtonChecked(IDC_CHECK_BIG_ENDIAN) != 0;
    pParameters->iDataType = GetDataType();
    pParameters->bUnsigned =
        IsDlgButtonChecked(IDC_CHECK_UNSIGNED) != 0 && pParameters->iDataType <= RAW_DATA_INT32;
    if (!pParameters->bImage)
    {
        pParameters->nPointsPerCurve = ToInt(GetEditValue(EDIT_COLUMNS));
        pParameters->nCurvesPerSet = ToInt(GetEditValue(EDIT_ROWS));
        pParameters->nSets = ToInt(GetEditValue(EDIT_IMAGES));
        pParameters->lfXStart = GetEditValue(EDIT_X_MINIMUM);
        pParameters->lfXEnd = GetEditValue(EDIT_X_AMPLITUDE);
        pParameters->lfYMinimum = GetEditValue(EDIT_Y_AMPLITUDE);
        pParameters->lfYMaximum = GetEditValue(EDIT_Z_AMPLITUDE);
        return;
    }
    pParameters->nColumns = ToInt(GetFieldValue("# columns"));
    pParameters->nRows = ToInt(GetFieldValue("# rows"));
    pParameters->nFrames = ToInt(GetFieldValue("# images"));
    pParameters->bInvertX = IsDlgButtonChecked(IDC_CHECK_INVERTX) != 0;
    pParameters->bInvertY = IsDlgButtonChecked(IDC_CHECK_INVERTY) != 0;
    pParameters->lfXAmplitude = GetFieldValue("X Amp");
    pParameters->lfYAmplitude = GetFieldValue("Y Amp");
    pParameters->lfZAmplitude = GetFieldValue("Z Amp");
    pParameters->bCustomZ = IsDlgButtonChecked(IDC_CHECK_CUSTOM_Z_AMPLITUDE) != 0;
    pParameters->xUnit = m_strUnits[0].Left(MAXIMUM_UNIT_LENGTH);
    pParameters->yUnit = m_strUnits[1].Left(MAXIMUM_UNIT_LENGTH);
    pParameters->zUnit = m_strUnits[2].Left(MAXIMUM_UNIT_LENGTH);
}

void CDialogHeuristicOpen::ApplyDataTypeRules()
{
    const bool bText = IsDlgButtonChecked(IDC_RADIO_ASCII) != 0;
    const bool bImage = IsImage();
    const int iType = GetDataType();
    if (bText)
    {
        SetEditValue(EDIT_IMAGES, 1.0);
        SetEditValue(EDIT_HEADER_SIZE, 0.0);
    }
    Enable(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES, !bText);
    Enable(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS, !bText || iType == HEURISTIC_TEXT_RAW);
    Enable(IDC_EDIT_HEURISTIC_OPEN_NUM_ROWS, !bText || iType == HEURISTIC_TEXT_RAW);
    for (const UINT nID : SUGGESTION_BUTTONS)
        Enable(nID, !bText);
    if (!bText)
        Enable(IDC_BUTTON_SUGGEST_HEADER_SIZE, IsDlgButtonChecked(IDC_CHECK_FIXED_HEADER_SIZE) == 0);
    Enable(IDC_CHECK_UNSIGNED, !bText && iType <= RAW_DATA_INT32);
    Enable(IDC_CHECK_BIG_ENDIAN, !bText);
    Enable(IDC_CHECK_CUSTOM_Z_AMPLITUDE, !bText);
    Enable(IDC_EDIT_Z_AMP, !bText && (IsDlgButtonChecked(IDC_CHECK_CUSTOM_Z_AMPLITUDE) != 0 || !bImage));
    const bool bCurveText = bText && !bImage;
    Enable(IDC_EDIT_X_MINIMUM, !bCurveText);
    for (const UINT nID : TEXT_BUTTONS)
        Enable(nID, bText && bImage);
    const bool bXyz = iType == HEURISTIC_TEXT_XYZ && bImage;
    Enable(IDC_EDIT_X_AMP, !bXyz && !bCurveText);
    Enable(IDC_EDIT_Y_AMP, !bXyz && !bCurveText);
    Enable(IDC_COMBO_X_UNIT, bXyz);
    Enable(IDC_COMBO_Y_UNIT, bXyz);
    if (bXyz && !m_bXyzShown)
    {
        // The edits show the ranges of the file's numbers; the typed amplitudes come back after.
        for (int i = 0; i < 3; ++i)
            m_lfImageAmplitudes[i] = GetEditValue(static_cast<Edit_e>(EDIT_X_AMPLITUDE + i));
        for (int i = 0; i < 3; ++i)
            SetEditValue(static_cast<Edit_e>(EDIT_X_AMPLITUDE + i), m_lfTextRanges[i]);
    }
    else if (!bXyz && m_bXyzShown && bImage)
        for (int i = 0; i < 3; ++i)
            SetEditValue(static_cast<Edit_e>(EDIT_X_AMPLITUDE + i), m_lfImageAmplitudes[i]);
    if (!bXyz)
        for (int i = 0; i < 2; ++i)
        {
            m_strUnits[i] = "nm";
            if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(UNIT_COMBOS[i]))))
                if (pCombo->SelectString(-1, "nm") < 0)
                    pCombo->SetWindowText("nm");
        }
    m_bXyzShown = bXyz;
}

void CDialogHeuristicOpen::OnDataTypeButton(UINT /*nID*/)
{
    ApplyDataTypeRules();
}

void CDialogHeuristicOpen::OnKindButton(UINT /*nID*/)
{
    OnKindChanged();
}

void CDialogHeuristicOpen::OnKindChanged()
{
    const bool bImage = IsImage();
    // The three amplitude edits trade their values with the other kind's.
    if (bImage != m_bShowingImage)
    {
        double* pOld = m_bShowingImage ? m_lfImageAmplitudes : m_lfCurveLimits;
        const double* pNew = bImage ? m_lfImageAmplitudes : m_lfCurveLimits;
        for (int i = 0; i < 3; ++i)
            pOld[i] = GetEditValue(static_cast<Edit_e>(EDIT_X_AMPLITUDE + i));
        for (int i = 0; i < 3; ++i)
            SetEditValue(static_cast<Edit_e>(EDIT_X_AMPLITUDE + i), pNew[i]);
        m_bShowingImage = bImage;
    }
    SetDlgItemText(IDC_STATIC_NUM_COLS, bImage ? "Number of columns:" : "Number of points:");
    SetDlgItemText(IDC_STATIC_NUM_ROWS, bImage ? "Number of rows:" : "Number of lines:");
    SetDlgItemText(IDC_STATIC_NUM_IMAGES, bImage ? "Number of images:" : "Number of curves:");
    SetDlgItemText(IDC_STATIC_X_AMP, bImage ? "X Amplitude" : "X Maximum (nm):");
    SetDlgItemText(IDC_STATIC_Y_AMP, bImage ? "Y Amplitude" : "Y Minimum (nm):");
    SetDlgItemText(IDC_STATIC_Z_AMP, bImage ? "Z Amplitude:" : "Y Maximum (nm):");
    Show(IDC_EDIT_X_MINIMUM, !bImage);
    Show(IDC_STATIC_X_MINIMUM, !bImage);
    Show(IDC_BUTTON_SUGGEST_NUM_COLS_AND_ROWS, bImage);
    Show(IDC_BUTTON_SUGGEST_NUM_POINTS, !bImage);
    Show(IDC_BUTTON_SUGGEST_NUM_LINES, !bImage);
    for (const UINT nID : UNIT_COMBOS)
        Show(nID, bImage);
    Show(IDC_CHECK_CUSTOM_Z_AMPLITUDE, bImage);
    // The advanced pages are an image layout's; a curve layout folds them away.
    ExpandPanel(IDC_STATIC_HEURISTIC_ADVANCED, bImage);
    ApplyDataTypeRules();
}

int CDialogHeuristicOpen::SuggestSquareSide(bool bUpdate)
{
    const long long divisor = CountProduct({ToInt(GetFieldValue("# images")), GetBytesPerValue()});
    if (divisor < 1)
        return 0;
    const long long values =
        (GetFileLength() - static_cast<long long>(GetEditValue(EDIT_HEADER_SIZE))) / divisor;
    const int side = values > 0 ? static_cast<int>(std::sqrt(static_cast<double>(values))) : 0;
    if (bUpdate)
    {
        SetEditValue(EDIT_COLUMNS, side);
        SetEditValue(EDIT_ROWS, side);
    }
    return side;
}

int CDialogHeuristicOpen::SuggestImageCount(bool bUpdate)
{
    const long long divisor =
        CountProduct({GetBytesPerValue(), ToInt(GetFieldValue("# columns")), ToInt(GetFieldValue("# rows"))});
    if (divisor < 1)
        return 1;
    const long long images =
        (GetFileLength() - static_cast<long long>(GetEditValue(EDIT_HEADER_SIZE))) / divisor;
    if (bUpdate)
        SetEditValue(EDIT_IMAGES, static_cast<double>(std::max(images, 0LL)));
    return static_cast<int>(std::clamp<long long>(images, 0, std::numeric_limits<int>::max()));
}

void CDialogHeuristicOpen::SuggestAll()
{
    if (IsDlgButtonChecked(IDC_RADIO_ASCII))
        return;
    const long long length = GetFileLength();
    const long long bytes = GetBytesPerValue();
    const long long fixed = IsDlgButtonChecked(IDC_CHECK_FIXED_HEADER_SIZE)
                                ? static_cast<long long>(GetEditValue(EDIT_HEADER_SIZE))
                                : -1;
    const long long data = length - (fixed >= 1 ? fixed : 0);
    if (!IsImage())
    {
        const long long points =
            bytes > 0 && data > 0 ? static_cast<long long>(std::sqrt(static_cast<double>(length / bytes / 2)))
                                  : 0;
        SetEditValue(EDIT_ROWS, 2.0);
        SetEditValue(EDIT_IMAGES, 1.0);
        SetEditValue(EDIT_COLUMNS, static_cast<double>(points));
        SetEditValue(EDIT_HEADER_SIZE, static_cast<double>(fixed >= 0 ? fixed : length - points * bytes * 2));
        return;
    }
    long long bestSide = 1;
    long long bestImages = 1;
    long long bestRest = 1;
    bool bFound = false;
    const long long values = bytes > 0 ? data / bytes : 0;
    for (long long i = 1; i <= SUGGESTED_IMAGES; ++i)
    {
        const double root = std::sqrt(static_cast<double>(values) / static_cast<double>(i));
        if (!(root >= 1.0))
            break;
        const long long side = 1LL << static_cast<int>(std::log2(root));
        const long long rest = data - side * side * i * bytes;
        if (rest < 0 || side < SMALLEST_SUGGESTED_SIDE)
            break;
        if (!bFound || rest < bestRest)
        {
            bestSide = side;
            bestImages = i;
            bestRest = rest;
            bFound = true;
        }
    }
    SetEditValue(EDIT_HEADER_SIZE, static_cast<double>(fixed >= 0 ? fixed : bestRest));
    SetEditValue(EDIT_COLUMNS, static_cast<double>(bestSide));
    SetEditValue(EDIT_ROWS, static_cast<double>(bestSide));
    SetEditValue(EDIT_IMAGES, static_cast<double>(bestImages));
}

void CDialogHeuristicOpen::OnSuggestAll()
{
    SuggestAll();
}

void CDialogHeuristicOpen::OnSuggestHeaderSize()
{
    const long long bytes = GetBytesPerValue();
    const long long length = GetFileLength();
    const long long data =
        IsImage() ? CountProduct({bytes, ToInt(GetFieldValue("# images")), ToInt(GetFieldValue("# columns")),
                                  ToInt(GetFieldValue("# rows"))})
                  : CountProduct({bytes, ToInt(GetEditValue(EDIT_COLUMNS)), ToInt(GetEditValue(EDIT_ROWS)),
                                  ToInt(GetFieldValue("# images"))});
    const long long header = length - data;
    // A layout larger than the file leaves the header as it was.
    if (data >= 0 && header >= 0)
        SetEditValue(EDIT_HEADER_SIZE, static_cast<double>(header));
}

void CDialogHeuristicOpen::OnSuggestColumnsAndRows()
{
    SuggestSquareSide(true);
}

void CDialogHeuristicOpen::OnSuggestImages()
{
    if (IsImage())
    {
        SuggestImageCount(true);
        return;
    }
    const long long divisor =
        CountProduct({GetBytesPerValue(), ToInt(GetEditValue(EDIT_COLUMNS)), ToInt(GetEditValue(EDIT_ROWS))});
    if (divisor >= 1)
        SetEditValue(
            EDIT_IMAGES,
            static_cast<double>(std::max(
                (GetFileLength() - static_cast<long long>(GetEditValue(EDIT_HEADER_SIZE))) / divisor, 0LL)));
}

void CDialogHeuristicOpen::OnSuggestPoints()
{
    const long long divisor =
        CountProduct({ToInt(GetEditValue(EDIT_ROWS)), ToInt(GetEditValue(EDIT_IMAGES)), GetBytesPerValue()});
    if (divisor >= 1)
        SetEditValue(
            EDIT_COLUMNS,
            static_cast<double>(std::max(
                (GetFileLength() - static_cast<long long>(GetEditValue(EDIT_HEADER_SIZE))) / divisor, 0LL)));
}

void CDialogHeuristicOpen::OnSuggestLines()
{
    const long long divisor = CountProduct(
        {ToInt(GetEditValue(EDIT_COLUMNS)), ToInt(GetEditValue(EDIT_IMAGES)), GetBytesPerValue()});
    if (divisor >= 1)
        SetEditValue(
            EDIT_ROWS,
            static_cast<double>(std::max(
                (GetFileLength() - static_cast<long long>(GetEditValue(EDIT_HEADER_SIZE))) / divisor, 0LL)));
}

void CDialogHeuristicOpen::SelectFile(const CString& path)
{
    SetDlgItemText(IDC_EDIT_FILE_NAME, path);
    SuggestAll();
    // The ranges of the first three numbers of every line, for the scattered-point text.
    double lfMinimum[3] = {0.0, 0.0, 0.0};
    double lfMaximum[3] = {0.0, 0.0, 0.0};
    bool bAny = false;
    CZoltStream stream;
    if (stream.Open(path))
    {
        CString line;
        while (stream.ReadString(line))
        {
            double values[3] = {0.0, 0.0, 0.0};
            if (ExtractNumbers(line.GetString(), line.GetLength(), values, 3) == 0)
                continue;
            for (int i = 0; i < 3; ++i)
            {
                lfMinimum[i] = bAny ? std::min(lfMinimum[i], values[i]) : values[i];
                lfMaximum[i] = bAny ? std::max(lfMaximum[i], values[i]) : values[i];
            }
            bAny = true;
        }
    }
    for (int i = 0; i < 3; ++i)
        m_lfTextRanges[i] = lfMaximum[i] - lfMinimum[i];
}

void CDialogHeuristicOpen::OnBrowse()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "All Files (*.*)|*.*||",
                       this);
    if (dialog.DoModal() == IDOK)
        SelectFile(dialog.GetPathName());
}

void CDialogHeuristicOpen::OnDropFiles(HDROP hDropInfo)
{
    CString path;
    if (DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0) > 0)
    {
        const UINT nLength = DragQueryFileA(hDropInfo, 0, nullptr, 0);
        DragQueryFileA(hDropInfo, 0, path.GetBuffer(static_cast<int>(nLength) + 1), nLength + 1);
        path.ReleaseBuffer(static_cast<int>(nLength));
    }
    // Freed before the file is scanned, which may take a while on a large file.
    DragFinish(hDropInfo);
    if (!path.IsEmpty())
        SelectFile(path);
}

void CDialogHeuristicOpen::OnPreview()
{
    m_preview.SetGraph(nullptr);
    m_pPreviewGraph.reset();
    CZoltStream stream;
    const CString path = GetFileName();
    if (!stream.Open(path))
    {
        ShowMessageBoxCaption("Could not open the file " + path, MB_ICONERROR, "Zolt");
        m_preview.Refresh(FALSE, TRUE);
        return;
    }
    CHeuristicConfiguration parameters;
    GetReadParameters(&parameters);
    CGraph* pGraph = nullptr;
    if (const CGraphReader* pReader = GetGraphReader())
    {
        const CZoltWaitCursor wait;
        pReader->ReadHeuristicGraph(&stream, m_iPreviewIndex, &parameters, &pGraph);
    }
    m_pPreviewGraph.reset(pGraph);
    if (pGraph && pGraph->IsImage())
    {
        if (IsDlgButtonChecked(IDC_CHECK_CUSTOM_Z_AMPLITUDE))
            m_lfTypedZ = GetEditValue(EDIT_Z_AMPLITUDE);
        else
        {
            const auto* pImage = dynamic_cast<const CImageSTM*>(pGraph);
            if (pImage)
                SetEditValue(EDIT_Z_AMPLITUDE, pImage->GetMaximum() - pImage->GetMinimum());
        }
    }
    m_preview.SetGraph(pGraph);
    m_preview.Refresh(FALSE, TRUE);
}

void CDialogHeuristicOpen::SetPreviewIndex(int iIndex)
{
    m_iPreviewIndex = std::max(iIndex, 0);
    m_bSettingIndex = true;
    SetEditValue(EDIT_INDEX, m_iPreviewIndex);
    m_bSettingIndex = false;
    OnPreview();
}

void CDialogHeuristicOpen::OnDecreaseIndex()
{
    const int images = std::max(ToInt(GetFieldValue("# images")), 1);
    SetPreviewIndex(m_iPreviewIndex - 1 < 0 ? images - 1 : m_iPreviewIndex - 1);
}

void CDialogHeuristicOpen::OnIncreaseIndex()
{
    const int images = std::max(ToInt(GetFieldValue("# images")), 1);
    SetPreviewIndex((m_iPreviewIndex + 1) % images);
}

LRESULT CDialogHeuristicOpen::OnNumericChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    // The edit that changed comes as the notification's lParam.
    if (!m_bInitialised || m_bSettingIndex ||
        reinterpret_cast<const CNumericEdit*>(lParam) != m_arrEdits[EDIT_INDEX].get())
        return 0;
    const int iTyped = ToInt(GetEditValue(EDIT_INDEX));
    if (iTyped == m_iPreviewIndex)
        return 0;
    const int images = std::max(ToInt(GetFieldValue("# images")), 1);
    SetPreviewIndex(std::min(iTyped, images - 1));
    return 0;
}

void CDialogHeuristicOpen::OnCustomZ()
{
    if (IsDlgButtonChecked(IDC_CHECK_CUSTOM_Z_AMPLITUDE))
    {
        SetEditValue(EDIT_Z_AMPLITUDE, m_lfTypedZ);
        ApplyDataTypeRules();
        return;
    }
    m_lfTypedZ = GetEditValue(EDIT_Z_AMPLITUDE);
    ApplyDataTypeRules();
    if (m_pPreviewGraph)
        OnPreview();
}

void CDialogHeuristicOpen::OnFixedHeader()
{
    ApplyDataTypeRules();
}

void CDialogHeuristicOpen::StoreUnit(int iAxis, UINT nComboID)
{
    if (const CWnd* pCombo = GetDlgItem(static_cast<int>(nComboID)))
    {
        CString text;
        pCombo->GetWindowText(text);
        m_strUnits[iAxis] = text.Left(MAXIMUM_UNIT_LENGTH);
    }
}

void CDialogHeuristicOpen::OnXUnitChanged()
{
    StoreUnit(0, IDC_COMBO_X_UNIT);
}

void CDialogHeuristicOpen::OnYUnitChanged()
{
    StoreUnit(1, IDC_COMBO_Y_UNIT);
}

void CDialogHeuristicOpen::OnZUnitChanged()
{
    StoreUnit(2, IDC_COMBO_Z_UNIT);
}

void CDialogHeuristicOpen::OnOK()
{
    const CString path = GetFileName();
    CZoltStream stream;
    if (!stream.Open(path))
    {
        ShowMessageBoxCaption("Could not open the file " + path, MB_ICONERROR, "Zolt");
        return;
    }
    const CGraphReader* pReader = GetGraphReader();
    if (!pReader)
        return;
    CHeuristicConfiguration parameters;
    GetReadParameters(&parameters);
    CGraphArray graphs;
    int iResult = GRAPH_READ_UNREADABLE;
    {
        const CZoltWaitCursor wait;
        iResult = pReader->ReadHeuristicGraphs(&stream, &graphs, &parameters);
    }
    if (iResult != GRAPH_READ_OK)
    {
        for (CGraph* pGraph : graphs)
            delete pGraph;
        // The user changes the layout and tries again.
        SetDlgItemText(IDC_STATIC_HEURISTIC_OPEN_STATUS, NOT_READ_TEXT);
        return;
    }
    for (CGraph* pGraph : graphs)
    {
        bool bReturnView = false;
        const bool bOpened = pGraph->IsImage()
                                 ? OpenGraphInNewStmDocument(pGraph, "", bReturnView, path) != nullptr ||
                                       FindViewOfGraph(pGraph) != nullptr
                                 : OpenGraphInNewDocument(pGraph) != nullptr;
        if (!bOpened)
            delete pGraph;
    }
    if (CWinApp* pApp = AfxGetApp())
        pApp->AddToRecentFileList(path);
    EndDialog(IDOK);
}

void CDialogHeuristicOpen::UpdateConfigurationButtons()
{
    const bool bAny = m_pConfigurations->GetSections().GetSize() > 0;
    Enable(IDC_BUTTON_HEURISTIC_OPEN_LOAD, bAny);
    Enable(IDC_BUTTON_HEURISTIC_OPEN_REMOVE, bAny);
}

void CDialogHeuristicOpen::RunManageDialog(int iMode)
{
    CDialogHeuristicOpenManageConfiguration dialog(this, m_pConfigurations.get(), iMode);
    dialog.DoModal();
    UpdateConfigurationButtons();
}

void CDialogHeuristicOpen::OnLoadConfiguration()
{
    RunManageDialog(CDialogHeuristicOpenManageConfiguration::MODE_LOAD);
}

void CDialogHeuristicOpen::OnSaveConfiguration()
{
    RunManageDialog(CDialogHeuristicOpenManageConfiguration::MODE_SAVE);
}

void CDialogHeuristicOpen::OnRemoveConfiguration()
{
    RunManageDialog(CDialogHeuristicOpenManageConfiguration::MODE_REMOVE);
}

void CDialogHeuristicOpen::SaveConfiguration(const CString& name, CParametersFile* pSettings) const
{
    const bool bImage = IsImage();
    const int iType = GetDataType();
    pSettings->SetInt(name, "Fixed header size",
                      IsDlgButtonChecked(IDC_CHECK_FIXED_HEADER_SIZE) ? ToInt(GetEditValue(EDIT_HEADER_SIZE))
                                                                      : -1);
    pSettings->SetInt(name, "Data type", iType);
    pSettings->SetBool(name, "Unsigned data",
                       IsDlgButtonChecked(IDC_CHECK_UNSIGNED) != 0 && iType <= RAW_DATA_INT32);
    pSettings->SetBool(name, "Big endian data", IsDlgButtonChecked(IDC_CHECK_BIG_ENDIAN) != 0);
    pSettings->SetBool(name, "Invert X", IsDlgButtonChecked(IDC_CHECK_INVERTX) != 0);
    pSettings->SetBool(name, "Invert Y", IsDlgButtonChecked(IDC_CHECK_INVERTY) != 0);
    pSettings->SetBool(name, "Image", bImage);
    if (!bImage)
        return;
    pSettings->SetBool(name, "Customize Z amplitude", IsDlgButtonChecked(IDC_CHECK_CUSTOM_Z_AMPLITUDE) != 0);
    pSettings->SetString(name, "X unit", m_strUnits[0]);
    pSettings->SetString(name, "Y unit", m_strUnits[1]);
    pSettings->SetString(name, "Z unit", m_strUnits[2]);
    pSettings->SetInt(name, "Fixed number of rows", ToInt(GetEditValue(EDIT_ROWS)));
    pSettings->SetInt(name, "Fixed number of columns", ToInt(GetEditValue(EDIT_COLUMNS)));
    pSettings->SetNumber(name, "Fixed number of images", ToInt(GetEditValue(EDIT_IMAGES)));
    for (const CDialogHeuristicAdvancedParameterPage* pPage : m_arrPages)
        if (pPage)
            pPage->SaveFieldSpec(pSettings, name);
}

void CDialogHeuristicOpen::ShowConfiguration(const HeuristicConfiguration_t& config)
{
    const bool bText = config.iDataType >= HEURISTIC_TEXT_MATRIX;
    for (int i = 0; i < static_cast<int>(std::size(TYPE_BUTTONS)); ++i)
        CheckDlgButton(static_cast<int>(TYPE_BUTTONS[i]), !bText && config.iDataType == i ? 1 : 0);
    CheckDlgButton(IDC_RADIO_ASCII, bText ? 1 : 0);
    for (int i = 0; i < static_cast<int>(std::size(TEXT_BUTTONS)); ++i)
        CheckDlgButton(static_cast<int>(TEXT_BUTTONS[i]),
                       config.iDataType == HEURISTIC_TEXT_MATRIX + i ? 1 : 0);
    CheckDlgButton(IDC_CHECK_UNSIGNED, config.bUnsigned && config.iDataType <= RAW_DATA_INT32 ? 1 : 0);
    CheckDlgButton(IDC_CHECK_BIG_ENDIAN, config.bBigEndian ? 1 : 0);
    CheckDlgButton(IDC_CHECK_INVERTX, config.bInvertX ? 1 : 0);
    CheckDlgButton(IDC_CHECK_INVERTY, config.bInvertY ? 1 : 0);
    CheckDlgButton(IDC_CHECK_CUSTOM_Z_AMPLITUDE, config.bCustomZ ? 1 : 0);
    m_strUnits[2] = config.zUnit.Left(MAXIMUM_UNIT_LENGTH);
    if (CWnd* pCombo = GetDlgItem(IDC_COMBO_Z_UNIT))
        pCombo->SetWindowText(m_strUnits[2]);
    SetEditValue(EDIT_ROWS, config.nFixedRows);
    SetEditValue(EDIT_COLUMNS, config.nFixedColumns);
    SetEditValue(EDIT_IMAGES, config.nFixedImages);
    if (config.iHeaderSize >= 0)
        SetEditValue(EDIT_HEADER_SIZE, config.iHeaderSize);
    CheckDlgButton(IDC_CHECK_FIXED_HEADER_SIZE, config.iHeaderSize >= 0 ? 1 : 0);
    for (int i = 0; i < HEURISTIC_FIELD_COUNT; ++i)
        if (m_arrPages[i])
            m_arrPages[i]->SetSpec(config.specs[i].iOffset, config.specs[i].iDataType,
                                   config.specs[i].bBigEndian);
    CheckDlgButton(IDC_RADIO_IMAGE, config.bImage ? 1 : 0);
    CheckDlgButton(IDC_RADIO_CURVE, config.bImage ? 0 : 1);
    if (!GetFileName().IsEmpty())
    {
        // A layout of fixed numbers keeps them, as the files bound to it are read by them; only a
        // header that is not fixed is what the data leave in front of them. Other layouts fit the
        // named file by the suggestions.
        if (config.bImage && config.bFixedNumbers)
        {
            if (config.iHeaderSize < 0)
                OnSuggestHeaderSize();
        }
        else
            SuggestAll();
    }
    OnKindChanged();
}
