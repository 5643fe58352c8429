#include "view/CurveView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/DialogRestorable.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "curves/DrawingSettingsApply.h"
#include "data/CommonSTMViewInterface.h"
#include "data/Curve.h"
#include "data/CurveIV.h"
#include "data/GraphicLayerProfiles.h"
#include "data/SizeAlignment.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/WindowPlacementText.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/StandardCommands.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/DragWndCurve.h"
#include "view/STMDoc.h"
#include "view/ViewCommands.h"

int g_nPendingDisplayState = 0;

namespace
{
constexpr double NON_FINITE_LOG = -5.0;
constexpr int TITLE_PADDING = 9;
constexpr int MINIMUM_TITLE_FONT = 8;
constexpr const char* TITLE_FACE = "Times New Roman";
// Where a curve plot of the acquisition face keeps its frame's placement.
constexpr const char* KEY_ACQUISITION_PLACEMENT =
    "Curve Plot in Spectroscopy Imaging Acquisition window placement";
// The status panes a curve window's readouts use.
constexpr int READOUT_PANES[] = {1, 0};

// The kinds of curves, one bit each, and the menus and toolbars each asks for, in the order
// they are tested.
enum : unsigned
{
    KIND_FZ = 1,
    KIND_GENERIC = 2,
    KIND_HISTOGRAM = 4,
    KIND_IV = 8,
    KIND_IZ = 16,
    KIND_PROFILE = 32,
    KIND_ZV = 64,
    KIND_ALL = 127,
    KIND_NOT_HISTOGRAM = KIND_ALL & ~KIND_HISTOGRAM,
    KIND_TYPED = KIND_FZ | KIND_IV | KIND_IZ | KIND_ZV,
};
struct CurveKind_t
{
    bool (CGraph::*pIsKind)() const;
    UINT nIDResource;
    unsigned nKind;
};
constexpr CurveKind_t CURVE_KINDS[] = {
    {&CGraph::IsCurveFZ, IDR_CURVE_FZ, KIND_FZ},
    {&CGraph::IsGenericCurve, IDR_CURVE, KIND_GENERIC},
    {&CGraph::IsCurveHistogram, IDR_CURVE_HISTOGRAM, KIND_HISTOGRAM},
    {&CGraph::IsCurveIV, IDR_CURVE_IV, KIND_IV},
    {&CGraph::IsCurveIZ, IDR_CURVE_IZ, KIND_IZ},
    {&CGraph::IsCurveProfile, IDR_CURVE_PROFILE_ACTIVE, KIND_PROFILE},
    {&CGraph::IsCurveZV, IDR_CURVE_ZV, KIND_ZV},
};

// One command of the curve windows: its menu path ("|" between the popups, as item texts hold "/"), the kinds
// whose menus show it, its handler and update handler. A command named differently by kind has a row per
// name, all with the same handlers. A row with a process name and no handler runs that process (repeated on
// the linked views when bRepeated), enabled as the curve takes it; a row with a handler and no update handler
// is enabled with a curve (by its process name when it has one). A row with neither stays disabled.
struct CurveViewCommand_t
{
    UINT nID;
    const char* pszMenu;
    unsigned nKinds;
    void (CCurveView::*pHandler)();
    void (CCurveView::*pUpdate)(CCmdUI*);
    const char* pszProcess;
    bool bRepeated;
};

const CurveViewCommand_t* FindCommand(UINT nID);

double SafeLog10(double v)
{
    const double lfLog = std::log10(std::fabs(v));
    return std::isfinite(lfLog) ? lfLog : NON_FINITE_LOG;
}
} // namespace

IMPLEMENT_DYNCREATE(CCurveView)

BEGIN_MESSAGE_MAP(CCurveView, CZoltView)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
ON_MESSAGE(WM_CURVE_SETTINGS_CHANGED, &CCurveView::OnCurveSettingsChanged)
ON_MESSAGE(WM_CURVE_SET_FRAME_ICON, &CCurveView::OnSetFrameIcon)
ON_MESSAGE(WM_CURVE_UNLINK_PROFILE, &CCurveView::OnUnlinkProfile)
ON_MESSAGE(WM_CURVE_UNLINK_OWNERS, &CCurveView::OnUnlinkOwners)
ON_MESSAGE(WM_CURVE_UNLINK_OTHER, &CCurveView::OnUnlinkOther)
END_MESSAGE_MAP()

namespace
{
using V = CCurveView;
const CurveViewCommand_t COMMANDS[] = {
    {ID_CURVE_SAVE_AS, "&File|Save &As...", KIND_ALL, &V::OnFileSaveAs, nullptr, nullptr, false},
    {ID_FILE_PAGE_SETUP, "&File|Page S&etup...", KIND_ALL, &V::OnFilePageSetup, nullptr, nullptr, false},
    {ID_FILE_PRINT, "&File|&Print...", KIND_ALL, &V::OnFilePrintCommand, nullptr, nullptr, false},
    {ID_FILE_PRINT_PREVIEW, "&File|Print Pre&view", KIND_ALL, &V::OnFilePrintPreviewCommand, nullptr, nullptr,
     false},
    {ID_POLYNOMIAL, "&File|Function &Generator...", KIND_ALL, &V::OnFunctionGenerator, nullptr, nullptr,
     false},
    {ID_EDIT_COPYTOCLIPBOARD, "&Edit|&Copy to clipboard", KIND_ALL, &V::OnCopyToClipboard, nullptr, nullptr,
     false},
    {ID_EDIT_CURVE_COPYONIMAGE, "&Edit|Copy as &image", KIND_ALL, &V::OnCopyCurveOnImage, nullptr, nullptr,
     false},
    // The display states carry each kind's own names; the normal state is named after the kind.
    {ID_CURVE_SHOW_NORMAL, "&Display|&IV", KIND_IV, &V::OnShowNormal, &V::OnUpdateShowNormal, nullptr, false},
    {ID_CURVE_SHOW_NORMAL, "&Display|&IZ", KIND_IZ, &V::OnShowNormal, &V::OnUpdateShowNormal, nullptr, false},
    {ID_CURVE_SHOW_NORMAL, "&Display|&ZV", KIND_ZV, &V::OnShowNormal, &V::OnUpdateShowNormal, nullptr, false},
    {ID_CURVE_SHOW_LOGARITHM, "&Display|&Logarithm", KIND_IZ, &V::OnShowLogarithm, &V::OnUpdateShowLogarithm,
     nullptr, false},
    {ID_CURVE_SHOW_DERIVATE, "&Display|&Derivate", KIND_GENERIC | KIND_PROFILE, &V::OnShowDerivate,
     &V::OnUpdateShowDerivate, nullptr, false},
    {ID_CURVE_SHOW_DERIVATE, "&Display|&dF/dZ", KIND_FZ, &V::OnShowDerivate, &V::OnUpdateShowDerivate,
     nullptr, false},
    {ID_CURVE_SHOW_DERIVATE, "&Display|&dI/dV", KIND_IV, &V::OnShowDerivate, &V::OnUpdateShowDerivate,
     nullptr, false},
    {ID_CURVE_SHOW_DERIVATE, "&Display|&dI/dZ", KIND_IZ, &V::OnShowDerivate, &V::OnUpdateShowDerivate,
     nullptr, false},
    {ID_CURVE_SHOW_DERIVATE, "&Display|&dZ/dV", KIND_ZV, &V::OnShowDerivate, &V::OnUpdateShowDerivate,
     nullptr, false},
    {ID_CURVE_SHOW_DERIVATE_NORMALIZE, "&Display|&Normalized Derivate", KIND_IV, &V::OnShowDerivateNormalize,
     &V::OnUpdateShowDerivateNormalize, nullptr, false},
    {ID_CURVE_SHOW_LOGARITHM, "&Display|&Logarithm", KIND_IV, &V::OnShowLogarithm, &V::OnUpdateShowLogarithm,
     nullptr, false},
    {ID_CURVE_SHOW_FORWARD, "&Display|&Forward", KIND_TYPED, nullptr, &V::OnUpdateShowForward, "Show Going",
     false},
    {ID_CURVE_SHOW_BACKWARD, "&Display|&Backward", KIND_TYPED, nullptr, &V::OnUpdateShowBackward,
     "Show Backing", false},
    // Both directions at once have no command of their own: the item shows disabled.
    {ID_CURVE_SHOW_FORWBACK, "&Display|F&orw + Back ", KIND_TYPED, nullptr, nullptr, nullptr, false},
    {ID_CURVE_SHOW_AVERAGE, "&Display|&Average", KIND_TYPED | KIND_GENERIC, &V::OnShowAverage,
     &V::OnUpdateShowAverage, nullptr, false},
    {ID_CURVE_DISPLAY_PHI, "&Display|&Show Barrier height", KIND_IZ, &V::OnDisplayBarrierHeight,
     &V::OnUpdateDisplayBarrierHeight, nullptr, false},
    {ID_CURVE_DISPLAY_INFO, "&Display|&Info...", KIND_ALL, &V::OnInfo, nullptr, "Show Info", false},
    {ID_BUTTON_CURVE_AVERAGE, "&Process|&Average Line", KIND_GENERIC, nullptr, nullptr, "Average", false},
    {ID_FM_AFM_INVERSION_PROCEDURE, "&Process|FM-AFM &Inversion Procedure...", KIND_GENERIC,
     &V::OnFMAFMInversion, nullptr, nullptr, false},
    {ID_FM_AFM_INVERSION_PROCEDURE_MULTIPLE, "&Process|&Multiple FM-AFM Inversion Procedure...", KIND_GENERIC,
     &V::OnMultipleFMAFMInversion, nullptr, nullptr, false},
    {ID_CURVE_CALIBRATE, "&Process|&Calibrate...", KIND_FZ, nullptr, nullptr, "Calibrate", false},
    {ID_CURVE_FITZEROMAX, "&Process|&Fit force to zero|Z ma&ximum", KIND_FZ, nullptr, nullptr,
     "Fit Zero Z Max", false},
    {ID_CURVE_FITZEROMIN, "&Process|&Fit force to zero|Z mi&nimum", KIND_FZ, nullptr, nullptr,
     "Fit Zero Z Min", false},
    {ID_CURVE_ARBITRARY_OFFSET, "&Process|&Fit force to zero|&Arbitrary offset...", KIND_FZ, nullptr, nullptr,
     "Arbitrary Offset", false},
    {ID_CURVE_FITZEROMAX_FORCE_DISTANCE, "&Process|&Fit distance to zero|Z ma&ximum", KIND_FZ, nullptr,
     nullptr, "Fit Zero Z Max Force/Distance", false},
    {ID_CURVE_FITZEROMIN_FORCE_DISTANCE, "&Process|&Fit distance to zero|Z mi&nimum", KIND_FZ, nullptr,
     nullptr, "Fit Zero Z Min Force/Distance", false},
    {ID_CURVE_ARBITRARY_OFFSET_FORCE_DISTANCE, "&Process|&Fit distance to zero|&Arbitrary offset...", KIND_FZ,
     nullptr, nullptr, "Arbitrary Offset Force/Distance", false},
    {ID_CURVE_FZ_FORCE_DISTANCE, "&Process|&Force vs tip-sample distance", KIND_FZ, nullptr, nullptr,
     "Show Force/Distance", false},
    // The nanoindentation toolbar's button, also reachable from the menu.
    {ID_CURVE_FZ_NANOINDENTATION, "&Process|&Nanoindentation...", KIND_FZ, &V::OnNanoIndentation, nullptr,
     nullptr, false},
    {ID_CURVE_OFFSET, "&Process|&Offset", KIND_IV | KIND_ZV, nullptr, nullptr, "Offset", false},
    {ID_CURVE_FITLINE, "&Process|&FitLine", KIND_PROFILE, nullptr, nullptr, "Fit line", true},
    {ID_BUTTON_PRF_WAVELET, "&Process|&Wavelet Analysis", KIND_PROFILE, &V::OnWaveletAnalysis,
     &V::OnUpdateWaveletAnalysis, nullptr, false},
    {ID_PROCESS_CURVE_TO_CURVE, "&Process|Change Curve type...", KIND_ALL, &V::OnCurveToCurve, nullptr,
     nullptr, false},
    {ID_PROCESS_CURVE_TO_IMAGE, "&Process|Curve to &Image", KIND_TYPED | KIND_GENERIC, &V::OnCurveToImage,
     nullptr, nullptr, false},
    {ID_PROCESS_CURVE_EXTRACT_LINE, "&Process|Extract Line...", KIND_TYPED | KIND_GENERIC, &V::OnExtractLine,
     nullptr, nullptr, false},
    {ID_CURVE_PROFILE_POWER_SPECTRUM, "&Process|&Fourier Transform...", KIND_ALL, nullptr, nullptr,
     "Fourier Transform", false},
    {ID_CURVE_MEASURELINE, "&Process|Measure &distance", KIND_ALL, &V::OnMeasureDistance,
     &V::OnUpdateMeasureDistance, nullptr, false},
    {ID_CURVE_MEASUREPOINT, "&Process|&Measure point", KIND_ALL, &V::OnMeasurePoint, &V::OnUpdateMeasurePoint,
     nullptr, false},
    {ID_CURVE_MERGE_CURVES, "&Process|Merge Curves", KIND_ALL, &V::OnMergeCurves, nullptr, nullptr, false},
    {ID_CURVE_PROFILE_POWER_SPECTRUM_DENSITY, "&Process|Power Spectrum &Density...", KIND_ALL, nullptr,
     nullptr, "Power Spectrum Density", false},
    {ID_FILTER_RECALIBRATE_CURVE, "&Process|&Recalibrate...", KIND_ALL, &V::OnRecalibrate, nullptr, nullptr,
     false},
    {ID_FILTER_MULTIPLE_RECALIBRATE_CURVE, "&Process|M&ultiple Recalibrate...", KIND_ALL,
     &V::OnMultipleRecalibrate, &V::OnUpdateMultipleRecalibrate, nullptr, false},
    {ID_PROCESS_FILTER_REDIMENSION, "&Process|Redime&nsion", KIND_ALL, &V::OnRedimension, nullptr, nullptr,
     false},
    {ID_CURVE_RESET, "&Process|&Reset", KIND_NOT_HISTOGRAM, &V::OnReset, nullptr, "Reset", false},
    {ID_CURVE_REVERSE, "&Process|R&everse", KIND_NOT_HISTOGRAM, nullptr, nullptr, "Reverse", true},
    {ID_CURVE_REVERSE_X, "&Process|Reverse X Axis", KIND_NOT_HISTOGRAM, nullptr, nullptr, "Reverse X Axis",
     false},
    {ID_CURVE_SMOOTH, "&Process|&Smooth", KIND_NOT_HISTOGRAM, nullptr, nullptr, "Smooth", true},
    {ID_CURVE_ZOOM, "&Process|&Zoom", KIND_NOT_HISTOGRAM, &V::OnZoom, nullptr, "Zoom", false},
    {ID_CURVE_DRAWINGSETTINGS, "&Settings|&Drawing settings...", KIND_ALL, &V::OnDrawingSettings, nullptr,
     "Change drawing settings", false},
    {ID_CURVE_DERIVATESETTINGS, "&Settings|&Derivate settings...", KIND_ALL, &V::OnDerivativeSettings,
     nullptr, nullptr, false},
    {ID_CURVE_SETTINGSNORMALIZATION, "&Settings|Normalization Se&ttings...\tCtrl+Alt+F10", KIND_IV,
     &V::OnSettingsNormalization, &V::OnUpdateSettingsNormalization, nullptr, false},
};

const CurveViewCommand_t* FindCommand(UINT nID)
{
    for (const CurveViewCommand_t& command : COMMANDS)
        if (command.nID == nID)
            return &command;
    return nullptr;
}
} // namespace

CCurveView::CCurveView()
{
    for (const char* name : {"X title", "Y title"})
    {
        auto* pWindow = new CDragWndCurve(name);
        pWindow->SetSettingsProvider(
            [this]() -> CDrawingSettings*
            {
                CCurve* pCurve = GetCurve();
                return pCurve ? pCurve->GetDrawingSettings() : nullptr;
            });
        pWindow->SetSelectNotify([this](CDragWndCurve* pSelected) { DeselectTextsExcept(pSelected); });
        pWindow->SetEditNotify([this](CDragWndCurve* pEdited) { UpdateAxisTextFromWindow(pEdited); });
        m_textWindows.push_back(pWindow);
    }
    CountDataWindow(true);
}

CCurveView::~CCurveView()
{
    CountDataWindow(false);
    for (CDragWndCurve* pWindow : m_textWindows)
        delete pWindow;
    m_textWindows.clear();
    if (m_bLinked)
        UnlinkAll();
    DeleteCopies();
}

void CCurveView::DeleteCopies()
{
    delete m_pBaseCurve;
    delete m_pResetCurve;
    m_pBaseCurve = nullptr;
    m_pResetCurve = nullptr;
}

CCurve* CCurveView::GetCurve() const
{
    const auto* pDoc = dynamic_cast<const CSTMDoc*>(GetDocument());
    return pDoc ? dynamic_cast<CCurve*>(pDoc->GetGraph()) : nullptr;
}

std::vector<MenuItemTemplate_t> CCurveView::BuildMenu(UINT nIDResource)
{
    unsigned nKind = KIND_GENERIC;
    for (const CurveKind_t& kind : CURVE_KINDS)
        if (kind.nIDResource == nIDResource)
            nKind = kind.nKind;
    std::vector<MenuItemTemplate_t> menu = {
        {"&File", 0, MF_POPUP, OpenCommandsOfFileMenu()},
    };
    for (const CurveViewCommand_t& command : COMMANDS)
    {
        if (!(command.nKinds & nKind))
            continue;
        std::vector<MenuItemTemplate_t>* pLevel = &menu;
        CString path = command.pszMenu;
        for (int iBar = path.Find('|'); iBar >= 0; iBar = path.Find('|'))
        {
            const CString popup = path.Left(iBar);
            path = path.Mid(iBar + 1);
            auto found = std::find_if(pLevel->begin(), pLevel->end(),
                                      [&popup](const MenuItemTemplate_t& item)
                                      { return item.strText == popup && (item.nFlags & MF_POPUP); });
            if (found == pLevel->end())
            {
                pLevel->emplace_back(popup, 0, MF_POPUP);
                found = pLevel->end() - 1;
            }
            pLevel = &found->arrPopup;
        }
        pLevel->emplace_back(path, command.nID);
    }
    menu.front().arrPopup.emplace_back("", 0, MF_SEPARATOR);
    menu.front().arrPopup.emplace_back("E&xit", ID_APP_EXIT);
    return menu;
}

BOOL CCurveView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const CurveViewCommand_t* pCommand = FindCommand(nID);
    if (!pCommand || (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI))
        return CZoltView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    const bool bHandled = pCommand->pHandler || pCommand->pszProcess;
    if (pHandlerInfo)
    {
        // A row without a handler is no handler: the command is not part of the program yet.
        if (!bHandled)
            return FALSE;
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    // What the update handler says decides whether the command runs too.
    struct CEnableState : CCmdUI
    {
        void Enable(BOOL bOn) override { m_bEnabled = bOn != FALSE; }
        void SetCheck(int) override {}
        bool m_bEnabled = false;
    } state;
    CCmdUI* pCmdUI = nCode == CN_UPDATE_COMMAND_UI && pExtra ? static_cast<CCmdUI*>(pExtra) : &state;
    if (!bHandled || !GetCurve())
        pCmdUI->Enable(FALSE);
    else if (pCommand->pUpdate)
        (this->*pCommand->pUpdate)(pCmdUI);
    else if (pCommand->pszProcess)
        UpdateProcessCommand(pCommand->pszProcess, pCmdUI, true);
    else
        pCmdUI->Enable(TRUE);
    if (nCode == CN_COMMAND && state.m_bEnabled)
    {
        if (pCommand->pHandler)
            (this->*pCommand->pHandler)();
        else if (pCommand->bRepeated)
        {
            const CString strName = pCommand->pszProcess;
            RunRepeated([&strName](CCurveView* pView) { pView->ApplyProcess(strName); });
        }
        else
            ApplyProcess(pCommand->pszProcess);
    }
    return TRUE;
}

void CCurveView::UpdateProcessCommand(const CString& strName, CCmdUI* pCmdUI, bool bFlag) const
{
    const CCurve* pCurve = GetCurve();
    const bool bEnabled = bFlag && pCurve && pCurve->CanProcess(strName, std::max(0, GetFirstShownLine()));
    if (pCmdUI)
        pCmdUI->Enable(bEnabled);
}

UINT CCurveView::GetToolBarsResource() const
{
    const CCurve* pCurve = GetCurve();
    if (pCurve)
        for (const CurveKind_t& kind : CURVE_KINDS)
            if ((pCurve->*kind.pIsKind)())
                return kind.nIDResource;
    return 0;
}

void CCurveView::SetFrameToolBars()
{
    CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr;
    const UINT nIDResource = GetToolBarsResource();
    if (pFrame && nIDResource != 0)
        pFrame->SetToolBarsForResource(nIDResource, false);
}

void CCurveView::RememberDisplayState()
{
    const CCurve* pCurve = GetCurve();
    g_nPendingDisplayState = !pCurve                              ? 0
                             : pCurve->IsDerivateState()          ? 1
                             : pCurve->IsDerivateNormalizeState() ? 2
                             : pCurve->IsLogarizeState()          ? 3
                                                                  : 0;
    m_bReinitialize = true;
}

CDragWndCurve* CCurveView::GetTextWindow(int iWindow) const
{
    if (iWindow < 0 || iWindow >= GetTextWindowCount())
    {
        LogMessage("[CCurveView::GetTextWindow] No text window %d among %d", iWindow, GetTextWindowCount());
        return nullptr;
    }
    return m_textWindows[static_cast<size_t>(iWindow)];
}

void CCurveView::UpdateAxisTextFromWindow(CDragWndCurve* pWindow)
{
    CCurve* pCurve = GetCurve();
    if (!pCurve || !pWindow)
        return;
    if (pWindow == GetTextWindow(TITLE_X))
        pCurve->SetXAxisText(pWindow->GetTextProperties().GetText());
    else if (pWindow == GetTextWindow(TITLE_Y))
        pCurve->SetYAxisText(pWindow->GetTextProperties().GetText());
    else
        return;
    if (CDocument* pDoc = GetDocument())
        pDoc->SetModifiedFlag(TRUE);
}

void CCurveView::DeselectTextsExcept(const CDragWndCurve* pKeep)
{
    for (CDragWndCurve* pWindow : m_textWindows)
        if (pWindow != pKeep)
            pWindow->Deselect();
}

CCurveView* CCurveView::GetLinkedView(int iView) const
{
    if (iView < 0 || iView >= GetLinkedViewCount())
    {
        LogMessage("[CCurveView::GetLinkedView] No linked view %d among %d", iView, GetLinkedViewCount());
        return nullptr;
    }
    return m_linkedViews[static_cast<size_t>(iView)];
}

void CCurveView::AddLinkedView(CCurveView* pView)
{
    m_linkedViews.push_back(pView);
}

void CCurveView::RemoveLinkedView(CCurveView* pView)
{
    if (!m_bLinked)
        return;
    for (CCurveView*& pLinked : m_linkedViews)
        if (pLinked == pView)
            pLinked = nullptr;
}

void CCurveView::UnlinkAll()
{
    for (CCurveView* pLinked : m_linkedViews)
        if (pLinked && pLinked != this)
            pLinked->RemoveLinkedView(this);
    m_linkedViews.clear();
}

void CCurveView::RunRepeated(const std::function<void(CCurveView*)>& action)
{
    if (m_bPropagate && m_bLinked)
        for (CCurveView* pLinked : m_linkedViews)
        {
            if (!pLinked || pLinked == this)
                continue;
            const bool bPropagate = pLinked->m_bPropagate;
            pLinked->m_bPropagate = false;
            action(pLinked);
            pLinked->m_bPropagate = bPropagate;
        }
    action(this);
}

int CCurveView::GetLeftMargin(int w, int h) const
{
    const CCurve* pCurve = GetCurve();
    return pCurve ? pCurve->GetLeftMargin(w, h) : 0;
}

int CCurveView::GetRightMargin(int w, int h) const
{
    const CCurve* pCurve = GetCurve();
    return pCurve ? pCurve->GetRightMargin(w, h) : 0;
}

int CCurveView::GetTopMargin(int w, int h) const
{
    const CCurve* pCurve = GetCurve();
    return pCurve ? pCurve->GetTopMargin(w, h) : 0;
}

int CCurveView::GetBottomMargin(int w, int h) const
{
    const CCurve* pCurve = GetCurve();
    return pCurve ? pCurve->GetBottomMargin(w, h) : 0;
}

CCurveView::Axis_t CCurveView::GetAxis(bool bX, int iScale) const
{
    Axis_t axis = {0.0, 0.0, false, 0, 0};
    const CCurve* pCurve = GetCurve();
    if (!pCurve)
        return axis;
    int w = m_rcDraw.Width();
    int h = m_rcDraw.Height();
    AlignSizeToFour(&w, &h);
    const CCurveScaleSettings* pScale = pCurve->GetDrawingSettings()->GetScaleSettings(bX ? 0 : 1);
    const bool bAxisLog = pScale && pScale->IsLog10();
    axis.bLog = iScale == SCALE_LOG || (iScale == SCALE_AS_SET && bAxisLog);
    if (axis.bLog)
    {
        axis.lfMin = bX ? pCurve->GetMinX(1, 0) : pCurve->GetMinY(0, 1);
        axis.lfMax = bX ? pCurve->GetMaxX(1, 0) : pCurve->GetMaxY(0, 1);
    }
    else
    {
        axis.lfMin = bX ? pCurve->GetMinX(0, 0) : pCurve->GetMinY(0, 0);
        axis.lfMax = bX ? pCurve->GetMaxX(0, 0) : pCurve->GetMaxY(0, 0);
        if (bAxisLog)
        {
            axis.lfMin = std::pow(10.0, axis.lfMin);
            axis.lfMax = std::pow(10.0, axis.lfMax);
        }
    }
    if (bX)
    {
        const int l = pCurve->GetLeftMargin(w, h);
        axis.iOrigin = m_rcDraw.left + l;
        axis.iLength = w - l - pCurve->GetRightMargin(w, h);
    }
    else
    {
        const int b = pCurve->GetBottomMargin(w, h);
        axis.iOrigin = m_rcDraw.top + h - b;
        axis.iLength = h - pCurve->GetTopMargin(w, h) - b;
    }
    return axis;
}

CRealPoint CCurveView::PixelToValue(double px, double py, int iAxes, int iScale) const
{
    CRealPoint value(0.0, 0.0);
    // A flat axis or a plot smaller than its margins gives the minimum back.
    auto toValue = [](const Axis_t& axis, double distance)
    {
        double v = axis.lfMin;
        if (axis.iLength > 0 && axis.lfMax != axis.lfMin)
            v = axis.lfMin + distance * (axis.lfMax - axis.lfMin) / axis.iLength;
        return axis.bLog ? std::pow(10.0, v) : v;
    };
    if (iAxes & AXIS_X)
    {
        const Axis_t axis = GetAxis(true, iScale);
        value.x = toValue(axis, px - axis.iOrigin);
    }
    if (iAxes & AXIS_Y)
    {
        const Axis_t axis = GetAxis(false, iScale);
        value.y = toValue(axis, axis.iOrigin - py);
    }
    return value;
}

CRealPoint CCurveView::ValueToPixel(double vx, double vy, int iAxes, int iScale) const
{
    CRealPoint pixel(0.0, 0.0);
    // The fraction along the plot; a flat axis puts every value at the middle, a plot smaller
    // than its margins at its edge.
    auto toDistance = [](const Axis_t& axis, double v)
    {
        if (axis.iLength <= 0)
            return 0.0;
        if (axis.bLog)
            v = SafeLog10(v);
        if (axis.lfMax == axis.lfMin)
            return axis.iLength / 2.0;
        return (v - axis.lfMin) / (axis.lfMax - axis.lfMin) * axis.iLength;
    };
    if (iAxes & AXIS_X)
    {
        const Axis_t axis = GetAxis(true, iScale);
        pixel.x = axis.iOrigin + toDistance(axis, vx);
    }
    if (iAxes & AXIS_Y)
    {
        const Axis_t axis = GetAxis(false, iScale);
        pixel.y = axis.iOrigin - toDistance(axis, vy);
    }
    return pixel;
}

double CCurveView::MapXToView(double px, const CCurveView* pOther) const
{
    return MapToView(px, pOther, true);
}

double CCurveView::MapYToView(double py, const CCurveView* pOther) const
{
    return MapToView(py, pOther, false);
}

double CCurveView::RescalePixel(double p, bool bX, int iFrom, int iTo) const
{
    if (bX)
        return ValueToPixel(PixelToValue(p, 0, AXIS_X, iFrom).x, 0, AXIS_X, iTo).x;
    return ValueToPixel(0, PixelToValue(0, p, AXIS_Y, iFrom).y, AXIS_Y, iTo).y;
}

double CCurveView::MapToView(double p, const CCurveView* pOther, bool bX) const
{
    if (!pOther || !GetSafeHwnd() || !pOther->GetSafeHwnd())
        return p;
    // Where the plot area starts on this axis and how long it is, in a view's drawing area.
    const auto plotSpan = [bX](const CCurveView* pView, double* pStart, double* pLength)
    {
        CRect client;
        pView->GetClientRect(&client);
        int w = client.Width(), h = client.Height();
        AlignSizeToFour(&w, &h);
        *pStart = bX ? pView->GetLeftMargin(w, h) : pView->GetTopMargin(w, h);
        const int iEnd = bX ? pView->GetRightMargin(w, h) : pView->GetBottomMargin(w, h);
        *pLength = (bX ? w : h) - *pStart - iEnd;
    };
    double a = 0.0, length = 0.0, a2 = 0.0, length2 = 0.0;
    plotSpan(this, &a, &length);
    plotSpan(pOther, &a2, &length2);
    if (a <= 0 || length <= 0)
        return p;
    // Inside the plot the map goes through the value shown (so a log axis maps value to value);
    // the margins map in proportion to their sizes.
    const bool bInside = a <= p && p <= a + length;
    if (bInside)
        p = RescalePixel(p, bX, SCALE_AS_SET, SCALE_LINEAR);
    double result = 0.0;
    if (p < a)
        result = a2 * p / a;
    else if (p > a + length)
        result = a2 + length2 + (p - a - length) * (a2 + length2) / (a + length);
    else
        result = a2 + length2 * (p - a) / length;
    return bInside ? pOther->RescalePixel(result, bX, SCALE_LINEAR, SCALE_AS_SET) : result;
}

int CCurveView::GetFirstShownLine() const
{
    const CCurve* pCurve = GetCurve();
    if (!pCurve)
        return -1;
    for (int i = 0; i < pCurve->GetNumberOfLines(); ++i)
        if (pCurve->IsLineVisible(i))
            return i;
    return -1;
}

void CCurveView::PlaceAxisTitles()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int cw = client.Width();
    const int ch = client.Height();
    const CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    struct Title_t
    {
        int iWindow;
        int iScale;
        int iAngle;
    };
    for (const Title_t title : {Title_t{TITLE_X, 0, 0}, Title_t{TITLE_Y, 1, 90}})
    {
        CDragWndCurve* pWindow = GetTextWindow(title.iWindow);
        if (!pWindow || pWindow->GetSafeHwnd())
            continue;
        const int iHeight = std::max(MINIMUM_TITLE_FONT,
                                     RoundToNearestInt(pSettings->GetTextHeight(title.iScale, cw, ch) * 1.1));
        LOGFONT font{};
        font.lfHeight = -iHeight;
        std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", TITLE_FACE);
        pWindow->GetTextProperties().SetFont(font);
        const int L = font.lfHeight;
        const CSize extent = CDraggableWnd::MeasureMinimumExtent(this);
        const int thickness = static_cast<int>(-2 * L * 0.6);
        const CRect rect =
            title.iWindow == TITLE_X
                ? CRect(cw / 2 - extent.cx / 2 - TITLE_PADDING,
                        ch - std::max(thickness, static_cast<int>(extent.cy)) - 2 * TITLE_PADDING,
                        cw / 2 + extent.cx / 2 + TITLE_PADDING, ch)
                : CRect(0, ch / 2 - extent.cy / 2 - TITLE_PADDING,
                        std::max(thickness, static_cast<int>(extent.cx)) + 2 * TITLE_PADDING,
                        ch / 2 + extent.cy / 2 + TITLE_PADDING);
        if (!pWindow->Create(0, rect, this, title.iAngle, 0))
            continue;
        pWindow->GetTextProperties().SetText(title.iWindow == TITLE_X ? pCurve->GetXAxisText(true)
                                                                      : pCurve->GetYAxisText(true));
    }
}

void CCurveView::DrawView(CDC* pDC, CCurve* pCurve, const RECT* pTarget, bool bDrawTexts)
{
    if (!pDC || !pCurve)
        return;
    if (m_bFirstDraw || m_bReinitialize)
    {
        // A new IV window starts without its normalisation; a curve put back keeps it.
        if (auto* pIV = dynamic_cast<CCurveIV*>(pCurve); pIV && m_bFirstDraw && pIV->GetNumberOfPoints(0) > 0)
        {
            pIV->SetUseIVBroadening(false);
            pIV->SetBroadeningByFFT(false);
            pIV->SetExponentialScalingFactor(1.0);
            const int last = pIV->GetNumberOfPoints(0) - 1;
            pIV->SetBroadeningFactor(std::fabs(pIV->GetX(0, 0) - pIV->GetX(0, last)) / 5.0);
        }
        DeleteCopies();
        PlaceAxisTitles();
        m_pBaseCurve = pCurve->Clone();
        m_pResetCurve = pCurve->Clone();
        m_bFirstDraw = false;
        m_bReinitialize = false;
    }
    // A derivative shown before the curve was replaced is shown again; the logarithm is not.
    if (g_nPendingDisplayState == 1 || g_nPendingDisplayState == 2)
    {
        const UINT nID =
            g_nPendingDisplayState == 1 ? ID_CURVE_SHOW_DERIVATE : ID_CURVE_SHOW_DERIVATE_NORMALIZE;
        g_nPendingDisplayState = 0;
        if (GetSafeHwnd())
            SendMessage(WM_COMMAND, nID, 0);
    }
    for (int i = 0; i < GetTextWindowCount(); ++i)
    {
        CDragWndCurve* pWindow = m_textWindows[static_cast<size_t>(i)];
        if (!pWindow->GetSafeHwnd())
            continue;
        CTextProperties& properties = pWindow->GetTextProperties();
        if (!properties.IsEdited())
            properties.SetText(i == TITLE_X ? pCurve->GetXAxisText(true) : pCurve->GetYAxisText(true));
        if (pWindow->GetAutoSize())
        {
            pWindow->UpdateSize();
            pWindow->Reposition();
        }
    }
    const CRect target = pTarget ? CRect(*pTarget) : m_rcDraw;
    SIZE size = {target.Width(), target.Height()};
    // A view whose title windows were never made (no window of its own) lets the curve write the
    // titles itself when texts are asked for.
    const bool bWindows =
        std::any_of(m_textWindows.begin(), m_textWindows.end(),
                    [](const CDragWndCurve* pWindow) { return pWindow->GetSafeHwnd() != nullptr; });
    pCurve->Draw(pDC, size, POINT{target.left, target.top}, bDrawTexts && !bWindows);
    if (m_bDrawTextsIntoDC || bDrawTexts)
        for (CDragWndCurve* pWindow : m_textWindows)
            if (pWindow->GetSafeHwnd())
                pWindow->DrawInto(pDC, pWindow->GetWindowRectInParent());
}

void CCurveView::DrawPicture(CDC* pDC, const RECT& rect)
{
    DrawView(pDC, GetCurve(), &rect, true);
}

void CCurveView::OnDraw(CDC* pDC)
{
    CCurve* pCurve = GetCurve();
    if (!pCurve)
        return;
    CRect client;
    GetClientRect(&client);
    m_rcDraw = CRect(0, 0, client.Width(), client.Height());
    DrawView(pDC, pCurve, nullptr, false);
    // The tools draw over the curve on the screen only, not into recordings or pages.
    if (!m_bDrawTextsIntoDC && !pDC->IsPrinting())
        RedrawTools(pDC);
}

void CCurveView::OnInitialUpdate()
{
    CZoltView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{100, 100});
    MakeWindowSquare();
}

void CCurveView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // A view never drawn only activates.
    if (!m_bFirstDraw)
    {
        if (m_pProfileLayer && m_bProfileLinked)
        {
            m_pProfileLayer->SetSelected(bActivate != FALSE);
            if (auto* pImageView = dynamic_cast<CWnd*>(m_pProfileLayer->GetView());
                pImageView && pImageView->GetSafeHwnd())
                pImageView->SendMessage(WM_PROFILE_CHANGED, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                                        reinterpret_cast<LPARAM>(m_pProfileLayer));
        }
        if (m_bNotifyOwners)
            for (HWND hOwner : {m_hOwner1, m_hOwner2})
                if (hOwner)
                    ::SendMessage(hOwner, WM_CURVE_VIEW_ACTIVATED, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                                  bActivate ? 1 : 0);
    }
    m_bActive = bActivate != FALSE;
    if (bActivate)
        SetFrameToolBars();
    CZoltView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CCurveView::OnDestroy()
{
    // A zoom or a distance cross still held keeps the cursor inside this window: it goes free with it.
    if (m_nZoomState == 12 || m_nZoomState == 13 || m_nMeasureDistanceState == 14)
        ClipCursor(nullptr);
    CZoltView::OnDestroy();
    CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        for (const int pane : READOUT_PANES)
            pFrame->SetStatusText("", pane, FALSE);
    const WPARAM wSelf = reinterpret_cast<WPARAM>(GetSafeHwnd());
    if (m_bNotifyOwners)
        for (HWND hOwner : {m_hOwner1, m_hOwner2})
            if (hOwner)
                ::SendMessage(hOwner, WM_CURVE_VIEW_CLOSED, wSelf, 0);
    if (m_bThirdLink && m_hThirdOwner)
        ::SendMessage(m_hThirdOwner, WM_LINKED_VIEW_CLOSING, 0, reinterpret_cast<LPARAM>(this));
    // The image view removes the profile only when the layer still names this window; a layer
    // that stays forgets the window.
    if (m_pProfileLayer && m_pProfileLayer->GetProfileWindow() == this)
    {
        auto* pImageView = dynamic_cast<CWnd*>(m_pProfileLayer->GetView());
        if (m_bProfileLinked && pImageView && pImageView->GetSafeHwnd())
            pImageView->SendMessage(WM_PROFILE_CURVE_CLOSED, wSelf,
                                    reinterpret_cast<LPARAM>(m_pProfileLayer));
        else
            m_pProfileLayer->SetProfileWindow(nullptr);
    }
    m_pProfileLayer = nullptr;
}

void CCurveView::SetOwnerWindows(HWND hOwner1, HWND hOwner2)
{
    m_hOwner1 = hOwner1;
    m_hOwner2 = hOwner2;
    m_bNotifyOwners = hOwner1 || hOwner2;
}

void CCurveView::SetThirdOwner(HWND hOwner)
{
    m_hThirdOwner = hOwner;
    m_bThirdLink = hOwner != nullptr;
}

void CCurveView::CloseFrame(bool* pLink)
{
    *pLink = false;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->PostMessage(WM_CLOSE, 0, 0);
}

LRESULT CCurveView::OnUnlinkProfile(WPARAM, LPARAM)
{
    CloseFrame(&m_bProfileLinked);
    return 0;
}

LRESULT CCurveView::OnUnlinkOwners(WPARAM, LPARAM)
{
    CloseFrame(&m_bNotifyOwners);
    return 0;
}

LRESULT CCurveView::OnUnlinkOther(WPARAM, LPARAM)
{
    CloseFrame(&m_bThirdLink);
    return 0;
}

LRESULT CCurveView::OnSetFrameIcon(WPARAM, LPARAM)
{
    CFrameWnd* pFrame = GetParentFrame();
    if (!m_pProfileLayer || !pFrame)
        return 0;
    const UINT nIcon = m_pProfileLayer->IsSelected() ? IDR_CURVE_PROFILE_ACTIVE : IDR_CURVE_PROFILE_INACTIVE;
    if (HICON hIcon = LoadIcon(nullptr, MAKEINTRESOURCEA(static_cast<int>(nIcon))))
        pFrame->SetIcon(hIcon, TRUE);
    return 0;
}

void CCurveView::GetLinearXRange(double* pMin, double* pMax) const
{
    const CCurve* pCurve = GetCurve();
    *pMin = pCurve ? pCurve->GetMinX(SCALE_LINEAR, SCALE_LINEAR) : 0.0;
    *pMax = pCurve ? pCurve->GetMaxX(SCALE_LINEAR, SCALE_LINEAR) : 0.0;
}

void CCurveView::SetProfileMarker(int iMarker, double lfFraction)
{
    const CCurve* pCurve = GetCurve();
    if (!m_pProfileLayer || !pCurve)
        return;
    const CCurveScaleSettings* pBottom = pCurve->GetDrawingSettings()->GetScaleSettings(0);
    double lfMin = 0.0;
    double lfMax = 0.0;
    GetLinearXRange(&lfMin, &lfMax);
    if (pBottom && pBottom->IsLog10() && lfMax != lfMin)
    {
        // The value drawn at that fraction of the logarithmic axis, as a fraction of the linear range.
        const double lfPixel = ValueToPixel(lfMin + lfFraction * (lfMax - lfMin), 0, AXIS_X, SCALE_LINEAR).x;
        lfFraction = (PixelToValue(lfPixel, 0, AXIS_X, SCALE_AS_SET).x - lfMin) / (lfMax - lfMin);
    }
    m_pProfileLayer->SetMarker(iMarker, lfFraction);
}

double CCurveView::GetProfileMarker(int iMarker) const
{
    const CCurve* pCurve = GetCurve();
    if (!m_pProfileLayer || !pCurve)
        return 0.0;
    const double lfStored = m_pProfileLayer->GetMarker(iMarker);
    const CCurveScaleSettings* pBottom = pCurve->GetDrawingSettings()->GetScaleSettings(0);
    double lfMin = 0.0;
    double lfMax = 0.0;
    GetLinearXRange(&lfMin, &lfMax);
    if (!pBottom || !pBottom->IsLog10() || lfMax == lfMin)
        return lfStored;
    const double lfPixel = ValueToPixel(lfMin + lfStored * (lfMax - lfMin), 0, AXIS_X, SCALE_AS_SET).x;
    return (PixelToValue(lfPixel, 0, AXIS_X, SCALE_LINEAR).x - lfMin) / (lfMax - lfMin);
}

void CCurveView::CenterCursorInPlot()
{
    const CCurve* pCurve = GetCurve();
    if (!pCurve || !GetSafeHwnd())
        return;
    int w = m_rcDraw.Width();
    int h = m_rcDraw.Height();
    AlignSizeToFour(&w, &h);
    const int l = pCurve->GetLeftMargin(w, h);
    const int t = pCurve->GetTopMargin(w, h);
    POINT centre = {m_rcDraw.left + l + (w - l - pCurve->GetRightMargin(w, h)) / 2,
                    m_rcDraw.top + t + (h - t - pCurve->GetBottomMargin(w, h)) / 2};
    ClientToScreen(&centre);
    SetCursorPos(centre.x, centre.y);
}

void CCurveView::SaveAcquisitionPlacement()
{
    CFrameWnd* pFrame = GetParentFrame();
    CIniFile* pIniFile = GetIniFile();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    if (pFrame && pIniFile && pFrame->GetWindowPlacement(&placement))
        pIniFile->SetString(WINDOW_PLACEMENTS_SECTION, KEY_ACQUISITION_PLACEMENT,
                            FormatWindowPlacement(placement));
}

void CCurveView::RestoreAcquisitionPlacement()
{
    CFrameWnd* pFrame = GetParentFrame();
    CIniFile* pIniFile = GetIniFile();
    if (!pFrame || !pIniFile)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    const CString text =
        pIniFile->GetString(WINDOW_PLACEMENTS_SECTION, KEY_ACQUISITION_PLACEMENT, "String", false);
    if (ParseWindowPlacement(text, &placement) && placement.rcNormalPosition.left >= 0 &&
        placement.rcNormalPosition.top >= 0)
        pFrame->SetWindowPlacement(&placement);
}

BOOL CCurveView::OnEraseBkgnd(CDC*)
{
    // The drawing covers the whole window.
    return TRUE;
}

void CCurveView::OnSize(UINT nType, int cx, int cy)
{
    CZoltView::OnSize(nType, cx, cy);
    if (m_bFirstDraw)
        return;
    for (CDragWndCurve* pWindow : m_textWindows)
    {
        if (!pWindow->GetSafeHwnd())
            continue;
        pWindow->ScaleFont();
        if (pWindow->GetAutoSize())
            pWindow->UpdateSize();
        pWindow->Reposition();
    }
}

void CCurveView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT)
{
    // Ctrl+Alt+F10 asks a current-voltage curve for its normalisation settings, as the menu does.
    if (nChar == VK_F10 && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0)
    {
        if (const CCurve* pCurve = GetCurve(); pCurve && pCurve->IsCurveIV())
            SendMessage(WM_COMMAND, ID_CURVE_SETTINGSNORMALIZATION, 0);
        return;
    }
    for (CDragWndCurve* pWindow : m_textWindows)
        if (pWindow->GetSafeHwnd())
            pWindow->PostMessage(WM_TEXT_KEY_DOWN, nChar, nRepCnt);
}

void CCurveView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT)
{
    for (CDragWndCurve* pWindow : m_textWindows)
        if (pWindow->GetSafeHwnd())
            pWindow->PostMessage(WM_TEXT_KEY_UP, nChar, nRepCnt);
}

void CCurveView::OnLButtonDblClk(UINT, CPoint)
{
    // As the Info command.
    SendMessage(WM_COMMAND, ID_CURVE_DISPLAY_INFO, 0);
}

LRESULT CCurveView::OnCurveSettingsChanged(WPARAM, LPARAM)
{
    for (CCurve* pCurve : {GetCurve(), m_pBaseCurve, m_pResetCurve})
        if (pCurve)
            pCurve->RefreshDrawingSettings();
    Invalidate(FALSE);
    return 0;
}

void CCurveView::OnDrawingSettings()
{
    // The sheet the curve processes open, so that every way to it edits alike.
    CCurve* pCurve = GetCurve();
    if (!pCurve)
        return;
    if (!pCurve->ChangeDrawingSettings(this))
    {
        ShowMessage(MESSAGE_PROCESS_ERROR);
        return;
    }
    // The base copy draws as the shown curve, so that another display state keeps the settings.
    if (pCurve->IsNormalState())
    {
        delete m_pBaseCurve;
        m_pBaseCurve = pCurve->Clone();
    }
    else if (m_pBaseCurve)
        m_pBaseCurve->SetDrawingSettings(pCurve->GetDrawingSettings());
    Invalidate(FALSE);
}
