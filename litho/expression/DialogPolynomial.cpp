#include "litho/expression/DialogPolynomial.h"

#include <cmath>
#include <new>

#include "data/3DParam.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/STMPalette.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgressInterface.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ZoltMessages.h"
#include "litho/expression/FormulaEditor.h"
#include "litho/expression/FunctionGeneratorCompiler.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichEditCtrl.h"
#include "resources/Resource.h"
#include "view/STMView.h"

namespace
{
// The values kept from one opening to the next.
double s_tlfLimits[4] = {0.0, 1.0, 0.0, 1.0};
int s_tiPoints[2] = {256, 256};
CString s_strExpression;
CString s_tstrUnits[3] = {"a.u.", "a.u.", "a.u."};
int s_iGenerated = 1;
CFunctionGeneratorCompiler* s_pCompiler = nullptr;

constexpr UINT UNIT_COMBOS[3] = {IDC_COMBO_X_UNIT, IDC_COMBO_Y_UNIT, IDC_COMBO_Z_UNIT};
constexpr const char* KNOWN_UNITS[] = {"a.u.", "nm", "\xB5m", "mm",  "\xC5", "V",   "mV",
                                       "nA",   "pA", "Hz",    "kHz", "Deg",  "N/m", "nN"};

struct EditRow_t
{
    UINT nID;
    UINT nSpinID;
    const char* pszName;
    int iDecimals;
};

constexpr EditRow_t EDIT_ROWS[] = {
    {IDC_EDIT_MIN_X, IDC_SPIN_MIN_X, "MinX", 4},
    {IDC_EDIT_MAX_X, IDC_SPIN_MAX_X, "MaxX", 4},
    {IDC_EDIT_X_POINTS, IDC_SPIN_X_POINTS, "PointsX", 0},
    {IDC_EDIT_MIN_Y, IDC_SPIN_MIN_Y, "MinY", 4},
    {IDC_EDIT_MAX_Y, IDC_SPIN_MAX_Y, "MaxY", 4},
    {IDC_EDIT_Y_POINTS, IDC_SPIN_Y_POINTS, "PointsY", 0},
};
// The width of a spin button beside its edit, in dialog units.
constexpr int SPIN_WIDTH = 9;

// The push-like choices of the generated object's looks.
constexpr UINT LOOK_CHOICES[] = {IDC_CHECK_CURVE_SETTINGS, IDC_CHECK_PALETTE, IDC_CHECK_3DSETTINGS};

struct CalculatorButton_t
{
    UINT nID;
    const char* pszText;
};

constexpr CalculatorButton_t CALCULATOR[] = {
    {IDC_BUTTON_FG_7, "7"},
    {IDC_BUTTON_FG_8, "8"},
    {IDC_BUTTON_FG_9, "9"},
    {IDC_BUTTON_DIV, "/"},
    {IDC_BUTTON_FG_OPEN, "("},
    {IDC_BUTTON_FG_4, "4"},
    {IDC_BUTTON_FG_5, "5"},
    {IDC_BUTTON_FG_6, "6"},
    {IDC_BUTTON_PRD, "*"},
    {IDC_BUTTON_FG_CLOSE, ")"},
    {IDC_BUTTON_FG_1, "1"},
    {IDC_BUTTON_FG_2, "2"},
    {IDC_BUTTON_FG_3, "3"},
    {IDC_BUTTON_FG_SUB, "-"},
    {IDC_BUTTON_FG_PARENTHESES, "( )"},
    {IDC_BUTTON_FG_0, "0"},
    {IDC_BUTTON_FG_POINT, "."},
    {IDC_BUTTON_MOD, "%"},
    {IDC_BUTTON_FG_ADD, "+"},
    {IDC_BUTTON_POW, "^"},
    {IDC_BUTTON_FG_EQUAL, "=="},
    {IDC_BUTTON_FG_NOT_EQUAL, "!="},
    {IDC_BUTTON_FG_LESS, "<"},
    {IDC_BUTTON_FG_GREATER, ">"},
    {IDC_BUTTON_FG_LESS_EQUAL, "<="},
    {IDC_BUTTON_FG_GREATER_EQUAL, ">="},
    {IDC_BUTTON_FG_PI, "PI"},
    {IDC_BUTTON_FG_X, "x"},
    {IDC_BUTTON_FG_Y, "y"},
    {IDC_BUTTON_FG_R, "r"},
    {IDC_BUTTON_FG_THETA, "Theta"},
    {IDC_BUTTON_FG_OR, "or"},
    {IDC_BUTTON_FG_AND, "and"},
    {IDC_BUTTON_FG_XOR, "xor"},
    {IDC_BUTTON_FG_NOT, "not"},
};

constexpr int CALCULATOR_COLUMNS = 5;
constexpr COLORREF RESULTS_BACKGROUND = RGB(212, 208, 200);
constexpr COLORREF ERROR_RED = RGB(252, 40, 40);
constexpr COLORREF PARENTHESIS_MAGENTA = RGB(255, 0, 255);
constexpr COLORREF LINK_BLUE = RGB(0, 0, 255);

// The look of the expression's characters; a link is underlined and marked as one.
CHARFORMAT2 TextFormat(COLORREF crText, bool bBold, bool bLink)
{
    CHARFORMAT2 format;
    format.dwMask = CFM_COLOR | CFM_BOLD | CFM_UNDERLINE | CFM_LINK;
    format.dwEffects = (bBold ? CFE_BOLD : 0) | (bLink ? CFE_UNDERLINE | CFE_LINK : 0);
    format.crTextColor = crText;
    return format;
}

// The graphs a link word of that kind may name, and the prefix of their references.
struct LinkTarget_t
{
    int iFirstKind;
    int iLastKind;
    const char* pszPrefix;
    bool (*fnFits)(const CGraph* pGraph);
};

constexpr LinkTarget_t LINK_TARGETS[] = {
    {2, 3, "crv_", [](const CGraph* pGraph) { return pGraph->IsCurve(); }},
    {4, 5, "spm_", [](const CGraph* pGraph) { return pGraph->IsImageSTM() && !pGraph->IsMovie(); }},
    {6, 7, "mov_", [](const CGraph* pGraph) { return pGraph->IsMovie(); }},
};
// The dialog's own notice that a run ended.
constexpr UINT RUN_DONE = 3;

void SetItemText(CWnd* pDialog, UINT nID, const char* pszText)
{
    if (CWnd* pItem = pDialog->GetDlgItem(static_cast<int>(nID)))
        pItem->SetWindowText(pszText);
}

std::vector<CDialog::UnitItem_t> PolynomialItems()
{
    std::vector<CDialog::UnitItem_t> items = {
        {"Button", "f (x)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 6, 6, 44, 10, IDC_RADIO_FX},
        {"Button", "f (x, y)", BS_AUTORADIOBUTTON, 52, 6, 50, 10, IDC_RADIO_FXY},
        {"Button", "f (r, theta)", BS_AUTORADIOBUTTON, 104, 6, 60, 10, IDC_RADIO_FRA},
    };
    const char* const LABELS[] = {
        "Min X value:", "Max X value:", "X Points:", "Min Y value:", "Max Y value:", "Y Points:"};
    for (int i = 0; i < 6; ++i)
    {
        const int y = 22 + 14 * i;
        const UINT nLabel = i == 2 ? IDC_STATIC_X_POINTS : i == 5 ? IDC_STATIC_Y_POINTS : IDC_STATIC;
        items.push_back({"Static", LABELS[i], SS_LEFT, 6, y + 2, 54, 10, nLabel});
        items.push_back({"Edit", "", WS_BORDER | WS_TABSTOP | ES_RIGHT, 62, y, 70, 12, EDIT_ROWS[i].nID});
    }
    items.push_back({"Button", "Keep aspect ratio", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 108, 120, 10,
                     IDC_CHECK_KEEP_ASPECT_RATIO});
    const char* const UNIT_LABELS[] = {"X unit:", "Y unit:", "Z unit:"};
    for (int i = 0; i < 3; ++i)
    {
        items.push_back({"Static", UNIT_LABELS[i], SS_LEFT, 6, 124 + 14 * i, 54, 10, IDC_STATIC});
        items.push_back({"ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 62, 122 + 14 * i, 70, 80,
                         UNIT_COMBOS[i]});
    }
    items.push_back({"Static", "Y axis text:", SS_LEFT, 6, 168, 54, 10, IDC_STATIC});
    items.push_back({"Edit", "", WS_BORDER | WS_TABSTOP, 62, 166, 70, 12, IDC_EDIT_FG_Y_AXIS_TEXT});
    items.push_back({"Static", "List of symbols:", SS_LEFT, 142, 6, 100, 10, IDC_STATIC});
    items.push_back({"ListBox", "", LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 142, 16, 110,
                     84, IDC_LIST_FUNCTIONS});
    int i = 0;
    for (const CalculatorButton_t& button : CALCULATOR)
    {
        const int x = 142 + 22 * (i % CALCULATOR_COLUMNS);
        const int y = 104 + 13 * (i / CALCULATOR_COLUMNS);
        items.push_back({"Button", button.pszText, 0, x, y, 21, 12, button.nID});
        ++i;
    }
    items.push_back({"Button", "", BS_OWNERDRAW, 260, 6, 154, 124, IDC_PREVIEW_POLYNOMIAL});
    items.push_back({"Button", "Apply", WS_TABSTOP, 260, 136, 74, 14, ID_MAKE_PREVIEW});
    items.push_back({"Button", "Create Window", WS_TABSTOP, 340, 136, 74, 14, IDCREATE});
    items.push_back({"Button", "Reset", WS_TABSTOP, 260, 154, 74, 14, IDC_BUTTON_POLYNOMIAL_RESET});
    items.push_back({"Button", "Finish", WS_TABSTOP, 340, 154, 74, 14, IDCANCEL});
    items.push_back({"Static", "f (x, y) =", SS_LEFT, 6, 202, 50, 10, IDC_STATIC_TITLE});
    constexpr DWORD PUSH_CHECK = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
    items.push_back({"Button", "3d", PUSH_CHECK, 422, 6, 52, 14, IDC_CHECK_VIEWING_3D});
    const char* const LOOK_LABELS[] = {"Curve settings:", "Palette:", "3D settings:"};
    for (int i = 0; i < 3; ++i)
    {
        items.push_back({"Static", LOOK_LABELS[i], SS_LEFT, 422, 28 + 30 * i, 56, 10, IDC_STATIC});
        items.push_back({"Button", "Original", PUSH_CHECK, 422, 38 + 30 * i, 52, 14, LOOK_CHOICES[i]});
    }
    items.push_back({"RICHEDIT", "", WS_BORDER | WS_TABSTOP, 58, 200, 416, 14, IDC_EDIT_POLYNOMIAL});
    items.push_back(
        {"RICHEDIT", "", WS_BORDER | ES_READONLY | ES_MULTILINE, 6, 220, 468, 34, IDC_EDIT_COMP_RESULTS});
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogPolynomial, CDialogResizing)
ON_COMMAND_RANGE(IDC_RADIO_FX, IDC_RADIO_FRA, &CDialogPolynomial::OnMode)
ON_COMMAND(ID_MAKE_PREVIEW, &CDialogPolynomial::OnApply)
ON_COMMAND(IDCREATE, &CDialogPolynomial::OnCreateWindow)
ON_COMMAND(IDC_BUTTON_POLYNOMIAL_RESET, &CDialogPolynomial::OnReset)
ON_COMMAND(IDC_CHECK_KEEP_ASPECT_RATIO, &CDialogPolynomial::OnKeepAspectRatio)
ON_COMMAND_RANGE(IDC_BUTTON_FG_0, IDC_BUTTON_FG_OPEN, &CDialogPolynomial::OnCalculator)
ON_COMMAND_RANGE(IDC_BUTTON_FG_CLOSE, IDC_BUTTON_FG_NOT, &CDialogPolynomial::OnCalculator)
ON_CONTROL(LBN_DBLCLK, IDC_LIST_FUNCTIONS, &CDialogPolynomial::OnSymbolDoubleClick)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_FUNCTIONS, &CDialogPolynomial::OnSymbolSelected)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_X_UNIT, IDC_COMBO_Z_UNIT, &CDialogPolynomial::OnUnitChanged)
ON_CONTROL_RANGE(CBN_EDITCHANGE, IDC_COMBO_X_UNIT, IDC_COMBO_Z_UNIT, &CDialogPolynomial::OnUnitChanged)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogPolynomial::OnNumericChanged)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CDialogPolynomial::OnRunDone)
ON_CONTROL(EN_CHANGE, IDC_EDIT_POLYNOMIAL, &CDialogPolynomial::OnExpressionChanged)
ON_COMMAND(IDC_CHECK_VIEWING_3D, &CDialogPolynomial::OnView3D)
ON_COMMAND_RANGE(IDC_CHECK_CURVE_SETTINGS, IDC_CHECK_3DSETTINGS, &CDialogPolynomial::OnLookChoice)
END_MESSAGE_MAP()

CDialogPolynomial::CDialogPolynomial(CGraph* pSource, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_POLYNOMIAL, pParent), m_pSource(pSource), m_thread("Function Generator")
{
    SetTemplateInDialogUnits(480, 260, PolynomialItems());
    m_thread.SetFunction(&CDialogPolynomial::GenerateProc, this);
}

CDialogPolynomial::~CDialogPolynomial()
{
    // The worker reads the run and the compiler: it ends first.
    m_thread.Stop(TRUE);
    m_preview.SetGraph(nullptr);
}

void CDialogPolynomial::SetCompiler(CFunctionGeneratorCompiler* pCompiler)
{
    s_pCompiler = pCompiler;
}

CFunctionGeneratorCompiler* CDialogPolynomial::GetCompiler()
{
    return s_pCompiler;
}

void CDialogPolynomial::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREVIEW_POLYNOMIAL, m_preview);
    DDX_Control(pDX, IDC_LIST_FUNCTIONS, m_listSymbols);
    for (int i = 0; i < 3; ++i)
        DDX_Control(pDX, static_cast<int>(UNIT_COMBOS[i]), m_comboUnits[i]);
}

void CDialogPolynomial::TakeSourceDefaults()
{
    m_iMode = FUNCTION_GENERATOR_FXY;
    if (const auto* pCurve = dynamic_cast<const CCurve*>(m_pSource))
    {
        m_iMode = FUNCTION_GENERATOR_FX;
        s_tlfLimits[0] = pCurve->GetMinX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR);
        s_tlfLimits[1] = pCurve->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR);
        s_tiPoints[0] = pCurve->GetNumberOfPoints(-1);
        s_tstrUnits[0] = pCurve->GetXUnit();
        s_tstrUnits[2] = pCurve->GetYUnit();
    }
    else if (const auto* pImage = dynamic_cast<const CImageSTM*>(m_pSource))
    {
        // The limits are given in the unit the amplitude reads best in: a 2000 nm image spans 2 µm.
        const CMeasure xAmplitude = pImage->GetXAmplitude().GetNormalized();
        const CMeasure yAmplitude = pImage->GetYAmplitude().GetNormalized();
        s_tstrUnits[0] = xAmplitude.GetUnit();
        s_tstrUnits[1] = yAmplitude.GetUnit();
        s_tstrUnits[2] = pImage->GetZAmplitude().GetUnit();
        s_tlfLimits[0] = pImage->GetXOffset().GetValue(s_tstrUnits[0].GetString());
        s_tlfLimits[1] = s_tlfLimits[0] + xAmplitude.GetValue(s_tstrUnits[0].GetString());
        s_tlfLimits[2] = pImage->GetYOffset().GetValue(s_tstrUnits[1].GetString());
        s_tlfLimits[3] = s_tlfLimits[2] + yAmplitude.GetValue(s_tstrUnits[1].GetString());
        for (int i : {0, 2})
            if (s_tlfLimits[i + 1] < s_tlfLimits[i])
                std::swap(s_tlfLimits[i], s_tlfLimits[i + 1]);
        s_tiPoints[0] = pImage->GetColumns();
        s_tiPoints[1] = pImage->GetRows();
    }
}

BOOL CDialogPolynomial::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    for (CComboBox& combo : m_comboUnits)
        for (const char* pszUnit : KNOWN_UNITS)
            combo.AddString(pszUnit);
    TakeSourceDefaults();
    const double tlfValues[EDITS] = {s_tlfLimits[0], s_tlfLimits[1], static_cast<double>(s_tiPoints[0]),
                                     s_tlfLimits[2], s_tlfLimits[3], static_cast<double>(s_tiPoints[1])};
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        m_tpEdits[static_cast<size_t>(i)] = std::make_unique<CNumericEdit>(this);
        CNumericEdit* pEdit = m_tpEdits[static_cast<size_t>(i)].get();
        pEdit->SubclassEdit(static_cast<int>(row.nID), this, row.iDecimals > 0, 9, row.iDecimals, true,
                            tlfValues[i], row.pszName);
        pEdit->SetSteps(0, row.iDecimals > 0 ? 1.0 : 1.0, 0.1, 0.1);
        pEdit->SetNotifyParent(true);
        if (row.iDecimals == 0)
            pEdit->SetMinimum(0.0, true);
        if (CWnd* pEditWnd = GetDlgItem(static_cast<int>(row.nID)))
        {
            CRect rect;
            pEditWnd->GetWindowRect(&rect);
            ScreenToClient(&rect);
            CRect spin(0, 0, SPIN_WIDTH, 0);
            MapDialogRect(&spin);
            m_tSpins[static_cast<size_t>(i)].Create(
                WS_CHILD | WS_VISIBLE,
                CRect(rect.right + 1, rect.top, rect.right + 1 + spin.Width(), rect.bottom), this,
                row.nSpinID);
        }
    }
    for (int i = 0; i < 3; ++i)
        if (m_comboUnits[i].SelectString(-1, s_tstrUnits[i]) < 0)
            m_comboUnits[i].SetWindowText(s_tstrUnits[i]);
    if (CWnd* pAxis = GetDlgItem(IDC_EDIT_FG_Y_AXIS_TEXT))
        pAxis->SetWindowText("Y [#y]");
    if (const CFunctionGeneratorCompiler* pCompiler = GetCompiler())
    {
        CStringArray names;
        GetSymbolNames(*pCompiler, names);
        for (int i = 0; i < names.GetSize(); ++i)
            m_listSymbols.AddString(names[i]);
    }
    if (CRichEditCtrl* pExpression = Expression())
    {
        pExpression->SetEventMask(ENM_CHANGE | ENM_SELCHANGE | ENM_LINK);
        pExpression->SetWindowText(s_strExpression);
    }
    FormatExpression();
    if (CRichEditCtrl* pResults = Results())
        pResults->SetBackgroundColor(FALSE, RESULTS_BACKGROUND);
    EnableItem(IDCREATE, false);
    if (auto* pKeep = static_cast<CButton*>(GetDlgItem(IDC_CHECK_KEEP_ASPECT_RATIO)))
        pKeep->SetCheck(1);
    const UINT nRadio = m_iMode == FUNCTION_GENERATOR_FX ? IDC_RADIO_FX : IDC_RADIO_FXY;
    if (auto* pRadio = static_cast<CButton*>(GetDlgItem(nRadio)))
        pRadio->SetCheck(1);
    ApplyMode();
    m_preview.InitPreview();
    AddToolTip(IDC_BUTTON_POLYNOMIAL_RESET, "Clears the currently entered expression.");
    AddToolTip(IDCANCEL, "Closes the dialog");
    AddToolTip(IDC_BUTTON_POW, "Raises a number to a power.");
    AddToolTip(IDC_BUTTON_DIV, "Division.");
    AddToolTip(IDC_BUTTON_PRD, "Product.");
    AddToolTip(IDC_BUTTON_MOD, "Modulus.");
    AddToolTip(IDC_EDIT_POLYNOMIAL, "Enter the expression to evaluate.");
    AddToolTip(IDC_EDIT_Y_POINTS, "Number of rows of the generated image.");
    AddToolTip(IDC_STATIC_Y_POINTS, "Number of rows of the generated image.");
    for (const UINT nID : {IDC_BUTTON_FG_OR, IDC_BUTTON_FG_AND, IDC_BUTTON_FG_XOR, IDC_BUTTON_FG_NOT})
        for (const CalculatorButton_t& button : CALCULATOR)
            if (button.nID == nID)
                AddToolTip(nID, GetFunctionHelp(button.pszText));
    m_bInitialised = true;
    return TRUE;
}

void CDialogPolynomial::EnableItem(UINT nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogPolynomial::ApplyMode()
{
    const bool bImage = m_iMode != FUNCTION_GENERATOR_FX;
    for (const UINT nID : {IDC_EDIT_MIN_Y, IDC_EDIT_MAX_Y, IDC_EDIT_Y_POINTS, IDC_COMBO_Y_UNIT,
                           IDC_SPIN_MIN_Y, IDC_SPIN_MAX_Y, IDC_SPIN_Y_POINTS})
        EnableItem(nID, bImage);
    // A curve keeps no palette or 3D settings.
    if (!bImage)
        m_bOriginalPalette = m_bOriginal3D = false;
    ShowLookChoices();
    EnableItem(IDC_BUTTON_FG_R, m_iMode == FUNCTION_GENERATOR_FRA);
    EnableItem(IDC_BUTTON_FG_THETA, m_iMode == FUNCTION_GENERATOR_FRA);
    EnableItem(IDC_BUTTON_FG_X, m_iMode != FUNCTION_GENERATOR_FRA);
    EnableItem(IDC_BUTTON_FG_Y, m_iMode == FUNCTION_GENERATOR_FXY);
    EnableItem(IDC_EDIT_FG_Y_AXIS_TEXT, !bImage);
    const char* const TITLES[] = {"f (x) =", "f (x, y) =", "f (r, theta) ="};
    if (CWnd* pTitle = GetDlgItem(IDC_STATIC_TITLE))
        pTitle->SetWindowText(TITLES[m_iMode]);
    const char* pszPoints =
        bImage ? "Number of columns of the generated image." : "Number of points of the generated curve.";
    AddToolTip(IDC_EDIT_X_POINTS, pszPoints);
    AddToolTip(IDC_STATIC_X_POINTS, pszPoints);
    CString strTip;
    strTip.Format("Evaluates the expression and shows the resulting %s.", bImage ? "image" : "curve");
    AddToolTip(ID_MAKE_PREVIEW, strTip);
    strTip.Format("Creates a new window with the last generated %s.", bImage ? "image" : "curve");
    AddToolTip(IDCREATE, strTip);
}

void CDialogPolynomial::OnMode(UINT nID)
{
    m_iMode = static_cast<int>(nID - IDC_RADIO_FX);
    ApplyMode();
}

double CDialogPolynomial::GetEditValue(int iEdit) const
{
    const CNumericEdit* pEdit = m_tpEdits[static_cast<size_t>(iEdit)].get();
    return pEdit ? pEdit->GetValue() : 0.0;
}

double CDialogPolynomial::GetMinX() const
{
    return GetEditValue(EDIT_MIN_X);
}

double CDialogPolynomial::GetMaxX() const
{
    return GetEditValue(EDIT_MAX_X);
}

double CDialogPolynomial::GetMinY() const
{
    return GetEditValue(EDIT_MIN_Y);
}

double CDialogPolynomial::GetMaxY() const
{
    return GetEditValue(EDIT_MAX_Y);
}

int CDialogPolynomial::GetDefaultObjectNumber() const
{
    return m_pSource ? m_pSource->GetSerial() : -1;
}

bool CDialogPolynomial::IsRunning() const
{
    return const_cast<CCommonThread&>(m_thread).IsStopped() == FALSE;
}

FunctionGeneratorRun_t CDialogPolynomial::ReadRun() const
{
    FunctionGeneratorRun_t run;
    if (const CRichEditCtrl* pExpression = Expression())
        pExpression->GetWindowText(run.strExpression);
    run.iMode = m_iMode;
    run.lfMinX = GetMinX();
    run.lfMaxX = GetMaxX();
    run.lfMinY = GetMinY();
    run.lfMaxY = GetMaxY();
    run.iXPoints = static_cast<int>(std::lround(GetEditValue(EDIT_X_POINTS)));
    run.iYPoints = static_cast<int>(std::lround(GetEditValue(EDIT_Y_POINTS)));
    run.strXUnit = s_tstrUnits[0];
    run.strYUnit = s_tstrUnits[1];
    run.strZUnit = s_tstrUnits[2];
    if (const CWnd* pAxis = GetDlgItem(IDC_EDIT_FG_Y_AXIS_TEXT))
        pAxis->GetWindowText(run.strYAxisText);
    run.iDefaultObject = GetDefaultObjectNumber();
    return run;
}

void CDialogPolynomial::OnApply()
{
    if (IsRunning())
    {
        LogMessage("[CDialogPolynomial] Stop");
        m_thread.Stop(TRUE);
        EndProgress();
        EnableItem(IDCANCEL, true);
        SetItemText(this, ID_MAKE_PREVIEW, "Apply");
        return;
    }
    if (!GetCompiler())
    {
        ShowResults("Error: The function generator's compiler is not there.", true);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mxRun);
        m_run = ReadRun();
        m_result = FunctionGeneratorResult_t();
    }
    s_strExpression = m_run.strExpression;
    EnableItem(IDCANCEL, false);
    m_pProgress = MakeProgress("Calculating...", m_run.iXPoints);
    if (!m_thread.Start())
    {
        EndProgress();
        EnableItem(IDCANCEL, true);
        ShowResults("Error: The calculation could not start.", true);
        return;
    }
    SetItemText(this, ID_MAKE_PREVIEW, "Stop");
}

UINT CDialogPolynomial::GenerateProc(CCommonThread* pThread)
{
    auto* pDialog = static_cast<CDialogPolynomial*>(pThread->m_pData);
    CFunctionGeneratorCompiler* pCompiler = GetCompiler();
    if (!pDialog || !pCompiler)
        return 0;
    FunctionGeneratorRun_t run;
    {
        std::lock_guard<std::mutex> lock(pDialog->m_mxRun);
        run = pDialog->m_run;
    }
    // Made before the worker started and deleted only after it ended.
    CProgressInterface* pProgress = pDialog->m_pProgress.get();
    FunctionGeneratorResult_t result = GenerateFunction(run, *pCompiler, &pThread->m_bStopThread,
                                                        [pThread, pProgress]
                                                        {
                                                            pThread->KeepAlive();
                                                            if (pProgress)
                                                                pProgress->StepIt(true);
                                                        });
    {
        std::lock_guard<std::mutex> lock(pDialog->m_mxRun);
        pDialog->m_result = std::move(result);
    }
    ::PostMessage(pDialog->GetSafeHwnd(), WM_PROGRESS_IN_STATUS, RUN_DONE, 0);
    return 0;
}

void CDialogPolynomial::ShowResults(const CString& strText, bool bError)
{
    m_strResults = strText;
    if (CRichEditCtrl* pResults = Results())
    {
        const CHARFORMAT2 format = TextFormat(bError ? RGB(255, 255, 255) : RGB(0, 0, 0), false, false);
        pResults->SetBackgroundColor(FALSE, bError ? ERROR_RED : RESULTS_BACKGROUND);
        pResults->SetDefaultCharFormat(format);
        pResults->SetWindowText(strText);
        pResults->SetAllCharFormat(format);
    }
    if (bError)
        PlayBeep(MB_OK);
}

CRichEditCtrl* CDialogPolynomial::Expression() const
{
    return dynamic_cast<CRichEditCtrl*>(GetDlgItem(IDC_EDIT_POLYNOMIAL));
}

CRichEditCtrl* CDialogPolynomial::Results() const
{
    return dynamic_cast<CRichEditCtrl*>(GetDlgItem(IDC_EDIT_COMP_RESULTS));
}

void CDialogPolynomial::EndProgress()
{
    m_pProgress.reset();
}

void CDialogPolynomial::FormatExpressionRange(int iFirst, int iEnd, const CHARFORMAT2& format)
{
    CRichEditCtrl* pExpression = Expression();
    if (!pExpression)
        return;
    long iStart = 0;
    long iStop = 0;
    pExpression->GetSel(iStart, iStop);
    pExpression->SetSel(iFirst, iEnd);
    pExpression->SetSelectionCharFormat(format);
    pExpression->SetSel(iStart, iStop);
}

void CDialogPolynomial::FormatExpression()
{
    CRichEditCtrl* pExpression = Expression();
    if (m_bFormatting || !pExpression)
        return;
    m_bFormatting = true;
    pExpression->SetAllCharFormat(TextFormat(RGB(0, 0, 0), false, false));
    CString strText;
    pExpression->GetWindowText(strText);
    for (const FormulaLink_t& link : FindLinkWords(strText))
        FormatExpressionRange(link.iFirst, link.iEnd, TextFormat(LINK_BLUE, false, true));
    long iStart = 0;
    long iEnd = 0;
    pExpression->GetSel(iStart, iEnd);
    if (const int iPartner = iStart == iEnd ? FindMatchingParenthesis(strText, static_cast<int>(iStart)) : -1;
        iPartner >= 0)
    {
        const CHARFORMAT2 pair = TextFormat(PARENTHESIS_MAGENTA, true, false);
        FormatExpressionRange(static_cast<int>(iStart) - 1, static_cast<int>(iStart), pair);
        FormatExpressionRange(iPartner, iPartner + 1, pair);
    }
    m_bFormatting = false;
}

bool CDialogPolynomial::OnLinkPressed(int iFirst, int iEnd)
{
    CRichEditCtrl* pExpression = Expression();
    if (!pExpression)
        return false;
    CString strText;
    pExpression->GetWindowText(strText);
    const int iKind = ClassifyLinkWord(strText.Mid(iFirst, iEnd - iFirst));
    const LinkTarget_t* pTarget = nullptr;
    for (const LinkTarget_t& target : LINK_TARGETS)
        if (iKind >= target.iFirstKind && iKind <= target.iLastKind)
            pTarget = &target;
    if (!pTarget)
        return false;
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    const std::unique_ptr<CArray<CGraph*>> pOpen(pOpener ? pOpener->GetOpenGraphs() : nullptr);
    CArray<CGraph*> candidates;
    for (INT_PTR i = 0; pOpen && i < pOpen->GetSize(); ++i)
        if (CGraph* pGraph = pOpen->GetAt(i); pGraph && pTarget->fnFits(pGraph))
            candidates.Add(pGraph);
    if (candidates.IsEmpty())
    {
        PlayBeep(MB_ICONEXCLAMATION);
        return true;
    }
    CImageSTMSelectDialog dialog(candidates, this, FALSE, FALSE);
    dialog.DoModal();
    if (const CGraph* pChosen = dialog.GetFirstSelectedImage())
    {
        CString strReference;
        strReference.Format("%s%ld", pTarget->pszPrefix, static_cast<long>(pChosen->GetSerial()));
        pExpression->SetSel(iFirst, iEnd);
        pExpression->ReplaceSel(strReference);
    }
    return true;
}

void CDialogPolynomial::ApplyLooks(CGraph* pGraph) const
{
    const auto* pSourceImage = dynamic_cast<const CImageSTM*>(m_pSource);
    if (auto* pImage = dynamic_cast<CImageSTM*>(pGraph))
    {
        if (m_bOriginalPalette && pSourceImage && pSourceImage->GetPalette())
            pImage->SetPalette(pSourceImage->GetPalette());
        else if (!pImage->LoadDefaultPalette())
        {
            // Without the default palette's file, the grey palette of a new image.
            const CSTMPalette grey;
            pImage->SetPalette(&grey);
        }
        pImage->Get3DParam() = m_bOriginal3D && pSourceImage ? pSourceImage->Get3DParam() : C3DParam();
        pImage->SetViewType(m_bView3D ? CButtonPreview::MODE_3D : 0);
    }
    else if (auto* pCurve = dynamic_cast<CCurve*>(pGraph))
    {
        const auto* pSourceCurve = dynamic_cast<const CCurve*>(m_pSource);
        if (m_bOriginalCurve && pSourceCurve)
            pCurve->SetDrawingSettings(pSourceCurve->GetDrawingSettings());
        else
        {
            const CCurve fresh(pCurve->GetXUnit(), pCurve->GetYUnit(), 0);
            pCurve->SetDrawingSettings(fresh.GetDrawingSettings());
        }
    }
}

void CDialogPolynomial::ShowLookChoices()
{
    const bool bImageMode = m_iMode != FUNCTION_GENERATOR_FX;
    const bool bImageSource = dynamic_cast<const CImageSTM*>(m_pSource) != nullptr;
    const bool bCurveSource = dynamic_cast<const CCurve*>(m_pSource) != nullptr;
    const struct
    {
        UINT nID;
        bool bOriginal;
        bool bEnabled;
    } choices[] = {
        {IDC_CHECK_CURVE_SETTINGS, m_bOriginalCurve, bCurveSource && !bImageMode},
        {IDC_CHECK_PALETTE, m_bOriginalPalette, bImageSource && bImageMode},
        {IDC_CHECK_3DSETTINGS, m_bOriginal3D, bImageSource && bImageMode},
    };
    for (const auto& choice : choices)
        if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(choice.nID))))
        {
            pButton->SetCheck(choice.bOriginal ? BST_CHECKED : BST_UNCHECKED);
            pButton->SetWindowText(choice.bOriginal ? "Original" : "Default");
            pButton->EnableWindow(choice.bEnabled ? TRUE : FALSE);
        }
    if (auto* pView = static_cast<CButton*>(GetDlgItem(IDC_CHECK_VIEWING_3D)))
    {
        pView->SetCheck(m_bView3D ? BST_CHECKED : BST_UNCHECKED);
        pView->EnableWindow(bImageMode ? TRUE : FALSE);
    }
}

void CDialogPolynomial::OnView3D()
{
    const auto* pView = static_cast<const CButton*>(GetDlgItem(IDC_CHECK_VIEWING_3D));
    m_bView3D = pView && pView->GetCheck() == BST_CHECKED;
    if (auto* pImage = dynamic_cast<CImageSTM*>(m_pPreviewGraph.get()))
    {
        pImage->SetViewType(m_bView3D ? CButtonPreview::MODE_3D : 0);
        m_preview.SetGraph(pImage);
        m_preview.Refresh(TRUE, TRUE);
    }
}

void CDialogPolynomial::OnLookChoice(UINT nID)
{
    bool* const tpFlags[] = {&m_bOriginalCurve, &m_bOriginalPalette, &m_bOriginal3D};
    for (int i = 0; i < 3; ++i)
        if (LOOK_CHOICES[i] == nID)
            *tpFlags[i] = !*tpFlags[i];
    ShowLookChoices();
    if (m_pPreviewGraph)
    {
        ApplyLooks(m_pPreviewGraph.get());
        m_preview.SetGraph(m_pPreviewGraph.get());
        m_preview.Refresh(TRUE, TRUE);
    }
}

void CDialogPolynomial::OnExpressionChanged()
{
    FormatExpression();
}

BOOL CDialogPolynomial::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNotice = reinterpret_cast<const NMHDR*>(lParam);
    for (int i = 0; pNotice && pNotice->code == UDN_DELTAPOS && i < EDITS; ++i)
        if (pNotice->hwndFrom == m_tSpins[static_cast<size_t>(i)].GetSafeHwnd())
        {
            // Up (a delta of 0 or less) adds one, down takes one away.
            const int iDelta = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
            m_tpEdits[static_cast<size_t>(i)]->SetValue(GetEditValue(i) + (iDelta <= 0 ? 1.0 : -1.0));
            KeepAspectRatio(i);
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
    if (const auto* pLink = reinterpret_cast<const ENLINK*>(lParam);
        pNotice && pNotice->code == EN_LINK && pLink->msg == WM_LBUTTONDOWN)
    {
        const bool bTaken = OnLinkPressed(pLink->chrg.cpMin, pLink->chrg.cpMax);
        if (pResult)
            *pResult = bTaken ? 1 : 0;
        return TRUE;
    }
    if (pNotice && pNotice->code == EN_SELCHANGE && Expression() &&
        pNotice->hwndFrom == Expression()->GetSafeHwnd())
    {
        FormatExpression();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CDialogResizing::OnNotify(wParam, lParam, pResult);
}

LRESULT CDialogPolynomial::OnRunDone(WPARAM wParam, LPARAM)
{
    if (wParam != RUN_DONE)
        return 0;
    FunctionGeneratorResult_t result;
    {
        std::lock_guard<std::mutex> lock(m_mxRun);
        result = std::move(m_result);
    }
    EndProgress();
    EnableItem(IDCANCEL, true);
    SetItemText(this, ID_MAKE_PREVIEW, "Apply");
    if (!result.strResults.IsEmpty())
        ShowResults(result.strResults, result.bResultsError);
    if (result.iErrorFirst >= 0)
    {
        // The mark stays until the caret moves.
        FormatExpression();
        m_bFormatting = true;
        FormatExpressionRange(result.iErrorFirst, result.iErrorLast + 1, TextFormat(ERROR_RED, true, false));
        m_bFormatting = false;
        if (CRichEditCtrl* pExpression = Expression())
            pExpression->SetFocus();
    }
    if (!result.strBox.IsEmpty())
        ShowMessageBox(result.strBox, MB_OK | MB_ICONEXCLAMATION);
    if (result.pGraph)
    {
        ApplyLooks(result.pGraph.get());
        m_preview.SetGraph(nullptr);
        m_pPreviewGraph = std::move(result.pGraph);
        m_preview.SetGraph(m_pPreviewGraph.get());
        m_preview.Refresh(FALSE, TRUE);
        EnableItem(IDCREATE, true);
    }
    return 0;
}

void CDialogPolynomial::OnCreateWindow()
{
    std::unique_ptr<CGraph> pCopy;
    if (const auto* pImage = dynamic_cast<const CImageSTM*>(m_pPreviewGraph.get()))
        pCopy.reset(new (std::nothrow) CImageSTM(*pImage));
    else if (const auto* pCurve = dynamic_cast<const CCurve*>(m_pPreviewGraph.get()))
        pCopy.reset(new (std::nothrow) CCurve(pCurve));
    if (!pCopy)
        return;
    CString strTitle = "Generated Function";
    if (s_iGenerated > 1)
        strTitle.Format("Generated Function %d", s_iGenerated);
    pCopy->SetTitle(strTitle);
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    CWnd* pView = pOpener ? pOpener->OpenGraphInNewDocument(pCopy.get(), true) : nullptr;
    if (!pView)
    {
        ShowMessageBox("The new document could not be created.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A preview in 3D opens in 3D.
    if (const auto* pImage = dynamic_cast<const CImageSTM*>(pCopy.release());
        pImage && pImage->GetViewType() != 0)
        if (auto* pImageView = dynamic_cast<CSTMView*>(pView))
            pImageView->SetViewType(pImage->GetViewType(), false);
    ++s_iGenerated;
}

void CDialogPolynomial::OnReset()
{
    if (CRichEditCtrl* pExpression = Expression())
        pExpression->SetWindowText("");
    s_strExpression.Empty();
}

void CDialogPolynomial::InsertText(const CString& strText)
{
    const CFunctionGeneratorCompiler* pCompiler = GetCompiler();
    CRichEditCtrl* pExpression = Expression();
    if (!pCompiler || !pExpression)
        return;
    long iStart = 0;
    long iEnd = 0;
    pExpression->GetSel(iStart, iEnd);
    CString strExpression;
    pExpression->GetWindowText(strExpression);
    const CString strSelection =
        iEnd > iStart ? strExpression.Mid(static_cast<int>(iStart), static_cast<int>(iEnd - iStart))
                      : CString();
    pExpression->ReplaceSel(GetInsertion(*pCompiler, strSelection, strText));
    pExpression->SetFocus();
}

void CDialogPolynomial::OnCalculator(UINT nID)
{
    for (const CalculatorButton_t& button : CALCULATOR)
        if (button.nID == nID)
        {
            const bool bLogical = nID >= IDC_BUTTON_FG_OR && nID <= IDC_BUTTON_FG_NOT;
            InsertText(bLogical ? CString(" ") + button.pszText + " " : CString(button.pszText));
            return;
        }
}

void CDialogPolynomial::OnSymbolDoubleClick()
{
    const int iSelected = m_listSymbols.GetCurSel();
    if (iSelected < 0)
        return;
    CString strName;
    m_listSymbols.GetText(iSelected, strName);
    InsertText(strName);
}

void CDialogPolynomial::OnSymbolSelected()
{
    const int iSelected = m_listSymbols.GetCurSel();
    if (iSelected < 0)
        return;
    CString strName;
    m_listSymbols.GetText(iSelected, strName);
    if (const CString strHelp = GetFunctionHelp(strName); !strHelp.IsEmpty())
        ShowHelpToolTip(strHelp, IDC_LIST_FUNCTIONS, 0);
}

void CDialogPolynomial::KeepAspectRatio(int iChanged)
{
    const auto* pKeep = static_cast<CButton*>(GetDlgItem(IDC_CHECK_KEEP_ASPECT_RATIO));
    const double lfWidth = GetMaxX() - GetMinX();
    const double lfHeight = GetMaxY() - GetMinY();
    if (m_bInAspectUpdate || !pKeep || !pKeep->GetCheck() || m_iMode == FUNCTION_GENERATOR_FX ||
        lfWidth <= 0.0 || lfHeight <= 0.0)
        return;
    m_bInAspectUpdate = true;
    if (iChanged == EDIT_Y_POINTS)
    {
        const double lfPoints = std::floor(GetEditValue(EDIT_Y_POINTS) * lfWidth / lfHeight + 0.5);
        if (lfPoints > 0.0)
            m_tpEdits[EDIT_X_POINTS]->SetValue(lfPoints);
    }
    else
    {
        const double lfPoints = std::floor(GetEditValue(EDIT_X_POINTS) * lfHeight / lfWidth + 0.5);
        if (lfPoints > 0.0)
            m_tpEdits[EDIT_Y_POINTS]->SetValue(lfPoints);
    }
    m_bInAspectUpdate = false;
}

void CDialogPolynomial::OnKeepAspectRatio()
{
    KeepAspectRatio(EDIT_X_POINTS);
}

LRESULT CDialogPolynomial::OnNumericChanged(WPARAM, LPARAM lParam)
{
    if (!m_bInitialised)
        return 0;
    for (int i = 0; i < EDITS; ++i)
        if (reinterpret_cast<LPARAM>(m_tpEdits[static_cast<size_t>(i)].get()) == lParam)
            KeepAspectRatio(i);
    return 0;
}

void CDialogPolynomial::OnUnitChanged(UINT nID)
{
    for (int i = 0; i < 3; ++i)
        if (UNIT_COMBOS[i] == nID)
        {
            const int iSelected = m_comboUnits[i].GetCurSel();
            if (iSelected >= 0)
                m_comboUnits[i].GetLBText(iSelected, s_tstrUnits[i]);
            else
                m_comboUnits[i].GetWindowText(s_tstrUnits[i]);
        }
}

void CDialogPolynomial::OnCancel()
{
    if (IsRunning())
        return;
    s_tlfLimits[0] = GetMinX();
    s_tlfLimits[1] = GetMaxX();
    s_tlfLimits[2] = GetMinY();
    s_tlfLimits[3] = GetMaxY();
    s_tiPoints[0] = static_cast<int>(std::lround(GetEditValue(EDIT_X_POINTS)));
    s_tiPoints[1] = static_cast<int>(std::lround(GetEditValue(EDIT_Y_POINTS)));
    if (const CRichEditCtrl* pExpression = Expression())
        pExpression->GetWindowText(s_strExpression);
    CDialogResizing::OnCancel();
}
