#include <algorithm>
#include <cmath>

#include <iterator>

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/Units.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiThread.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF BAR_GREY = RGB(200, 200, 200);
constexpr COLORREF BAR_GREEN = RGB(0, 255, 0);
constexpr COLORREF BAR_RED = RGB(240, 0, 0);
constexpr COLORREF SCALE_RED = RGB(252, 40, 40);
constexpr int Z_FULL_SCALE = 32767;

// The client rectangle of the bar's control, narrowed by a pixel on either side; false while the
// control does not exist.
bool BarRect(const CWnd* pBar, CRect* pRect)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return false;
    pBar->GetClientRect(pRect);
    ++pRect->left;
    --pRect->right;
    return true;
}

// A worker thread must not draw: it posts.
bool OnGuiThread(const char* pszCaller)
{
    if (IsGuiThread())
        return true;
    LogMessage("[CTopoDlgBar::%s] Called off the GUI thread: nothing drawn", pszCaller);
    return false;
}
} // namespace

void CTopoDlgBar::DrawZPositionBar(bool bUseValue, int iZ)
{
    if (!OnGuiThread("DrawZPositionBar"))
        return;
    CWnd* pGreen = GetDlgItem(static_cast<int>(IDC_STATIC_GREEN_BAR));
    CRect rect;
    if (!BarRect(pGreen, &rect))
        return;
    if (!bUseValue)
        iZ = GetCurrentZ();
    if (iZ < -32768)
        iZ = 0;
    iZ = std::min(iZ, Z_FULL_SCALE);
    const int iHalf = rect.Height() / 2;
    const int iTop = static_cast<int>((1.0 - static_cast<double>(iZ) / Z_FULL_SCALE) * iHalf);
    {
        CClientDC dc(pGreen);
        dc.FillSolidRect(rect.left, s_iZBarTop, rect.Width(), rect.bottom - s_iZBarTop, BAR_GREY);
        dc.FillSolidRect(rect.left, iTop, rect.Width(), rect.bottom - iTop, BAR_GREEN);
    }
    s_iZBarTop = iTop;
    CWnd* pScale = GetDlgItem(static_cast<int>(IDC_STATIC_CENTER_SCALE_BAR));
    if (!pScale || !pScale->GetSafeHwnd())
        return;
    CRect scale;
    pScale->GetClientRect(&scale);
    CClientDC dc(pScale);
    dc.FillSolidRect(0, 0, scale.Width(), 2, SCALE_RED);
    dc.FillSolidRect(0, scale.bottom - 2, scale.Width(), 2, SCALE_RED);
    dc.FillSolidRect(0, rect.top + iHalf - 1, scale.Width(), 2, SCALE_RED);
}

void CTopoDlgBar::DrawErrorBar(double lfScale, bool bFull)
{
    if (!OnGuiThread("DrawErrorBar"))
        return;
    CWnd* pRed = GetDlgItem(static_cast<int>(IDC_STATIC_RED_BAR));
    CRect rect;
    const CTopo* pTopo = GetTopo();
    if (!pTopo || !BarRect(pRed, &rect))
        return;
    double lfPercent = 100.0;
    pTopo->GetErrorPercentage(lfScale, &lfPercent);
    const int iTop =
        lfPercent >= 100.0 ? rect.top : rect.bottom - static_cast<int>(rect.Height() * lfPercent / 100.0);
    CClientDC dc(pRed);
    if (bFull)
    {
        dc.FillSolidRect(&rect, BAR_GREY);
        dc.FillSolidRect(rect.left, iTop, rect.Width(), rect.bottom - iTop, BAR_RED);
    }
    else if (iTop < s_iErrorBarTop)
        dc.FillSolidRect(rect.left, iTop, rect.Width(), s_iErrorBarTop - iTop, BAR_RED);
    else
        dc.FillSolidRect(rect.left, s_iErrorBarTop, rect.Width(), iTop - s_iErrorBarTop, BAR_GREY);
    s_iErrorBarTop = iTop;
}

void CTopoDlgBar::RefreshAfterWithdrawal()
{
    OnErrorBarUpdate(0, 0);
}

LRESULT CTopoDlgBar::OnZPositionUpdate(WPARAM wParam, LPARAM lParam)
{
    // While the long-time Z stabilisation watches Z, only its readings (wParam set, with their
    // value) move the bar: it shows the Z the stabilisation judged, not whatever the board holds.
    const CLongTimeZStabilizationData* pStabilization = GetLongTimeZStabilizationData();
    if (!pStabilization || !pStabilization->IsActive())
        DrawZPositionBar(false, 0);
    else if (wParam != 0)
        DrawZPositionBar(true, static_cast<int>(lParam));
    return 0;
}

LRESULT CTopoDlgBar::OnErrorBarUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    for (const int iWindow : {DSP_WINDOW_APPROACH_MOTOR_DIALOG, DSP_WINDOW_SCAN_BAR})
        PostToDspWindow(iWindow, WM_Z_POSITION_UPDATE, 0, 0);
    DrawErrorBar(GetEdit(EDIT_ERROR_PERCENTAGE)->GetValue(), false);
    return 0;
}

namespace
{
// A value and its unit, with the SI prefix that suits its magnitude.
CMeasure Normalised(double lfValue, const char* pszUnit)
{
    return CMeasure(lfValue, pszUnit).GetNormalized();
}

CString FormatNormalised(const char* pszFormat, double lfValue, const char* pszUnit)
{
    const CMeasure measure = Normalised(lfValue, pszUnit);
    const CString strUnit = measure.GetUnit();
    CString strText;
    strText.Format(pszFormat, measure.GetValue(strUnit), strUnit.GetString());
    return strText;
}

// Tips that never change, by control.
struct StaticTip_t
{
    UINT nID;
    const char* pszTip;
};
constexpr const char* SLOW_KEYS = " (SHIFT --> slow, CTRL --> very slow)";
constexpr StaticTip_t SLOW_STEP_TIPS[] = {
    {IDC_SCROLL_SIZE, "Change Size"},     {IDC_SCROLL_FREQ, "Change Frequency"},
    {IDC_SCROLL_XOFF, "Change X Offset"}, {IDC_SCROLL_YOFF, "Change Y Offset"},
    {IDC_SCROLL_ZOFF, "Change Z Offset"}, {IDC_SCROLL_ANGLE, "Change Angle"},
    {IDC_SCROLL_BIAS, "Change Bias"},     {IDC_SCROLL_SETPOINT, "Change Set Point "},
};
constexpr StaticTip_t STATIC_TIPS[] = {
    {IDC_SCROLL_POINTS, "Change Number of points"},
    {IDC_SCROLL_SIGNALGAIN, "Change Signal Gain"},
    {IDC_SCROLL_ZGAIN, "Change Z Gain"},
    {IDC_SCROLL_XYGAIN, "Change XY Gain"},
    {IDC_LABEL_FREQ, "Scan Speed (lines/sec)"},
    {IDC_LABEL_POINTS, "Number of data points per line"},
    {IDC_POINTS, "Number of data points per line"},
    {IDC_LABEL_ANGLE, "Scan Angle"},
    {IDC_ANGLE, "Scan Angle"},
    {IDC_ERROR_PERCENT, "Error bar scale"},
    {IDC_SCROLL_ERROR_PERCENT, "Change error bar scale"},
    {IDC_BUTTON_UP, "Move the scan position to the top of the image"},
    {IDC_BUTTON_MIDDLE, "Move the scan position to the middle of the image"},
    {IDC_BUTTON_DOWN, "Move the scan position to the bottom of the image"},
    {IDSEND, "Update yellow parameters and continue scanning"},
    {IDC_CHECK_TOPO_DRIFT_CORRECTION, "Automatic drift correction"},
};
constexpr int CENTER_Z_TIP_MS = 10000;
constexpr const char* CENTER_Z_TIP = "Slowly, increments the Z-offset with the current Z value.\n"
                                     "The feedback will make Z go near 0. You will have to confirm\n"
                                     "the new Z-offset value with the Update button after pressing Center Z.";
// The controls whose tips UpdateToolTips recomputes from their state.
constexpr UINT STATE_TIP_CONTROLS[] = {
    IDC_LABEL_XOFF,      IDC_XOFF,      IDC_LABEL_YOFF,        IDC_YOFF,
    IDC_LABEL_ZOFF,      IDC_ZOFF,      IDC_LABEL_SETPOINT,    IDC_SETPOINT,
    IDC_SCROLL_SETPOINT, IDC_CHECK_YON, IDC_CHECK_TOPO_SMOOTH, IDC_CHECK_SECURED};
// The Save icons of each saving type: not saving, saving.
constexpr UINT SAVE_ICON_STOPPED = 343;
constexpr double SAVE_ICON_FRACTION = 0.9;
// The converter's whole span in DAC units.
constexpr double DAC_SPAN = 65535.0;
// The largest set point the board takes (32757 DAC units) in DSP volts: the signal gain's range.
constexpr double SET_POINT_RANGE_VOLTS = 32757.0 / 3276.8;
} // namespace

UINT CTopoDlgBar::GetSaveIconId(bool bStopped, int iSavingType, bool bSaving)
{
    if (bStopped)
        return SAVE_ICON_STOPPED;
    switch (iSavingType)
    {
    case SAVING_TYPE_CONTINUOUS:
        return bSaving ? 191 : 192;
    case SAVING_TYPE_ONE_AND_SECURE:
        return bSaving ? 282 : 281;
    default:
        return bSaving ? 190 : 188;
    }
}

void CTopoDlgBar::UpdateSaveButton()
{
    const CMicro* pMicro = GetMicro();
    const CSavingOptions* pOptions = GetSavingOptions();
    m_nSaveIcon = GetSaveIconId(pMicro && pMicro->m_bAcquisitionStopped,
                                pOptions ? pOptions->m_iSavingType.load() : SAVING_TYPE_ONE,
                                pMicro && pMicro->m_bSaveImageToDisk);
    if (auto* pButton = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(IDSAVE))))
    {
        SetButtonIcon(m_nSaveIcon, pButton, SAVE_ICON_FRACTION);
        pButton->Invalidate();
    }
}

void CTopoDlgBar::OnDestroy()
{
    DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(IDSAVE))));
    for (const auto& [nButton, nIcon] : m_mapButtonIcons)
        DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(nButton))));
    m_mapButtonIcons.clear();
    CZoltDialogBar::OnDestroy();
}

CString CTopoDlgBar::GetSaveToolTipText()
{
    const CSavingOptions* pOptions = GetSavingOptions();
    if (!pOptions)
        return CString();
    static const char* const TYPE_TEXTS[] = {"Saves one image and continues.\n", "Saves all the images.\n",
                                             "Saves one image and actives 'secure'.\n"};
    const int iType = pOptions->m_iSavingType.load();
    const CString strType =
        iType >= 0 && iType < static_cast<int>(std::size(TYPE_TEXTS)) ? TYPE_TEXTS[iType] : "";
    return strType + pOptions->GetCurrentFilePath();
}

void CTopoDlgBar::AddStaticToolTips()
{
    for (const StaticTip_t& tip : SLOW_STEP_TIPS)
        AddToolTip(tip.nID, CString(tip.pszTip) + SLOW_KEYS);
    for (const StaticTip_t& tip : STATIC_TIPS)
        AddToolTip(tip.nID, tip.pszTip);
    AddToolTipWithDuration(IDC_BUTTON_CENTER_ZSCAN, CENTER_Z_TIP, CENTER_Z_TIP_MS);
    AddToolTip(IDSAVE, GetSaveToolTipText());
}

void CTopoDlgBar::UpdateToolTips()
{
    const double lfSize = GetEdit(EDIT_SIZE)->GetAppliedValue();
    const CString strSize = FormatNormalised("Selected scan size: %.3lf %s", lfSize, "nm");
    const CString strBias = FormatNormalised("%.5lf %s between the tip and the sample",
                                             GetEdit(EDIT_BIAS)->GetAppliedValue(), "mV");
    const CMeasure speed =
        Normalised(2.0 * GetEdit(EDIT_FREQUENCY)->GetValue() * GetEdit(EDIT_SIZE)->GetValue(), "nm");
    CString strSpeed;
    strSpeed.Format("Scan Speed (lines/sec)\nSpeed: %.2f %s/%s", speed.GetValue(speed.GetUnit()),
                    speed.GetUnit().GetString(), "s");
    const struct
    {
        UINT nID;
        const CString& strTip;
    } valueTips[] = {{IDC_LABEL_SIZE, strSize},
                     {IDC_EDIT_TOPO_SIZE, strSize},
                     {IDC_LABEL_BIAS, strBias},
                     {IDC_BIAS, strBias},
                     {IDC_FREQ, strSpeed}};
    for (const auto& tip : valueTips)
        AddToolTip(tip.nID, tip.strTip);
    // The ranges the present gains give the whole converter span.
    if (const CMicro* pMicro = GetMicro())
    {
        const CString strZ = FormatNormalised("Output gain for Z Scan. Z Range: %.3lf %s",
                                              std::fabs(pMicro->ZDACToNanometers(DAC_SPAN, -1, false)), "nm");
        const CString strXY = FormatNormalised("XY Gain: Output gain for XY scan. XY Range: %.3lf %s",
                                               std::fabs(pMicro->XDACToNanometers(DAC_SPAN)), "nm");
        for (const UINT nID : {IDC_LABEL_ZGAIN, IDC_ZGAIN})
            AddToolTip(nID, strZ);
        for (const UINT nID : {IDC_LABEL_XYGAIN, IDC_XYGAIN})
            AddToolTip(nID, strXY);
        // The set point's range at the gain being edited, in the set point's own unit.
        const double lfSignalGain = GetEdit(EDIT_SIGNAL_GAIN)->GetValue();
        const double lfRange =
            pMicro->ConvertToDSPUnits(SET_POINT_RANGE_VOLTS, m_strSetPointUnit, lfSignalGain, nullptr);
        const CString strSignal =
            FormatNormalised(IsActiveHeadSTM() ? "Input gain for the current. Range: 0 to %.3lf %s"
                                               : "Input gain for the normal force. Range: +/- %.3lf %s",
                             lfRange, m_strSetPointUnit);
        for (const UINT nID : {IDC_LABEL_SIGNALGAIN, IDC_SIGNALGAIN})
            AddToolTip(nID, strSignal);
    }
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const int iMode = pPiezo ? pPiezo->GetAuxZScannerMode() : AUX_Z_SCANNER_MAIN;
    CString strGreen;
    if (iMode == AUX_Z_SCANNER_AUXILIARY || iMode == AUX_Z_SCANNER_TILT_OFFSET_ON_MAIN)
        strGreen = "Auxiliar piezo position";
    else if (iMode == AUX_Z_SCANNER_LOW_FREQUENCY_ON_MAIN)
        strGreen = "Main piezo position";
    AddToolTip(IDC_STATIC_GREEN_BAR, strGreen);
    for (const UINT nID : STATE_TIP_CONTROLS)
        AddToolTip(nID, GetToolTipText(nID));
}

CString CTopoDlgBar::GetToolTipText(UINT nID) const
{
    const CTopo* pTopo = GetTopo();
    const auto offset = [this](const char* pszFormat, int iEdit)
    { return FormatNormalised(pszFormat, GetEdit(iEdit)->GetAppliedValue(), "nm"); };
    switch (nID)
    {
    case IDC_LABEL_XOFF:
    case IDC_XOFF:
        return offset("X Offset: %.3lf %s", EDIT_X_OFFSET);
    case IDC_LABEL_YOFF:
    case IDC_YOFF:
        return offset("Y Offset: %.3lf %s", EDIT_Y_OFFSET);
    case IDC_LABEL_ZOFF:
    case IDC_ZOFF:
        return offset("Z Offset: %.3lf %s", EDIT_Z_OFFSET);
    case IDC_LABEL_SETPOINT:
    case IDC_SETPOINT:
    case IDC_SCROLL_SETPOINT:
    {
        // A set point in a frequency unit on the frequency-shift channel is a difference.
        const CFeedback* pFeedback = GetFeedback();
        CString strPrefix;
        CString strBase = m_strSetPointUnit;
        SplitUnitPrefix(m_strSetPointUnit, strPrefix, strBase);
        return pFeedback && pFeedback->GetChannelNumber() == 12 && strBase == "Hz"
                   ? CString("This SetPoint is a frequency difference.")
                   : CString();
    }
    case IDC_CHECK_YON:
        return pTopo && !pTopo->m_bYScan ? "Scan in the Y direction is disabled"
                                         : "Scan in the Y direction is enabled";
    case IDC_CHECK_TOPO_SMOOTH:
        return pTopo && !pTopo->m_bSmooth ? "Smooth acquired data in each point is disabled"
                                          : "Smooth acquired data in each point is enabled";
    case IDC_CHECK_SECURED:
    {
        const CMicro* pMicro = GetMicro();
        return pMicro && pMicro->IsWithdrawing()
                   ? "Go back to scan mode"
                   : "Secure the tip withdrawing the piezo and stopping the scan";
    }
    default:
        return CString();
    }
}

LRESULT CTopoDlgBar::OnSaveStateChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateSaveButton();
    return 0;
}

LRESULT CTopoDlgBar::OnSavingNumberChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    AddToolTip(IDSAVE, GetSaveToolTipText());
    return 0;
}
