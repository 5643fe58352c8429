#include "console/ValuesDlgBar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeImageInfo.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ButtonMaxMinLevel.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/ActionNames.h"
#include "foundation/IniFile.h"
#include "foundation/RealPoint.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"

namespace
{
constexpr const char* TOPOGRAPHY = "Topography";
constexpr const char* Z_EDIT_NAME = "Z position";
constexpr COLORREF EDIT_COLOR = RGB(255, 255, 255);
constexpr COLORREF EDIT_READ_ONLY_COLOR = RGB(200, 200, 200);
constexpr COLORREF LEVEL_BACKGROUND = RGB(200, 200, 254);
constexpr COLORREF Z_LEVEL_HELD = RGB(252, 150, 150);
constexpr double FULL_SCALE = 32767.0;
// The wait of each mailbox try, in ms; the whole wait is bounded by the board's time-out.
constexpr int ACTION_WAIT_MS = 5;
// DPRAM words 100 and 101.
constexpr int MASK_PARAMETER = 0;
constexpr int Z_PARAMETER = 1;

CValues* DocumentValues()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->GetValues() : nullptr;
}

bool IsFeedbackOn()
{
    const CFeedback* pFeedback = GetFeedback();
    return pFeedback && pFeedback->IsOn();
}

bool IsAcquisitionStopped()
{
    const CMicro* pMicro = GetMicro();
    return pMicro && pMicro->m_bAcquisitionStopped.load();
}

bool IsTiltOn(double* plfTiltX, double* plfTiltY)
{
    const CFeedback* pFeedback = GetFeedback();
    *plfTiltX = pFeedback ? pFeedback->m_fTiltX.load() : 0.0;
    *plfTiltY = pFeedback ? pFeedback->m_fTiltY.load() : 0.0;
    return *plfTiltX != 0.0 || *plfTiltY != 0.0;
}

bool IsFastModeOn()
{
    const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    return pFast && pFast->IsActive();
}

int DataIndexOf(const CChannel* pChannel)
{
    return pChannel ? pChannel->GetMainDataIndex() : -1;
}

CString RowKey(int iRow)
{
    CString strKey;
    strKey.Format("Position %i", iRow + 1);
    return strKey;
}

int RoundToNearestInt(double lfValue)
{
    return static_cast<int>(std::floor(lfValue + 0.5));
}

double Norm(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

// One slot's statistics over a line, in DAC units.
struct SlotStats_t
{
    long long llSum = 0;
    int iMinimum = 0;
    int iMaximum = 0;
};

SlotStats_t LineStats(const short* pValues, int n)
{
    SlotStats_t stats{0, INT_MAX, INT_MIN};
    for (int i = 0; i < n; ++i)
    {
        const int v = pValues[i];
        stats.llSum += v;
        stats.iMinimum = std::min(stats.iMinimum, v);
        stats.iMaximum = std::max(stats.iMaximum, v);
    }
    return stats;
}
} // namespace

BEGIN_MESSAGE_MAP(CValuesDlgBar, CZoltDialogBar)
ON_WM_DESTROY()
ON_WM_HSCROLL()
ON_COMMAND(IDC_CHECK_Z_STEP, &CValuesDlgBar::OnCheckZStep)
ON_COMMAND_RANGE(IDC_CHECK_INV_CH1, IDC_CHECK_INV_CH1 + CValuesDlgBar::ROWS - 1, &CValuesDlgBar::OnInvert)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_VALUE_1, IDC_COMBO_VALUE_1 + CValuesDlgBar::ROWS - 1,
                 &CValuesDlgBar::OnSelChangeValue)
ON_UPDATE_COMMAND_UI_RANGE(IDC_CHECK_INV_CH1, IDC_CHECK_INV_CH1 + CValuesDlgBar::ROWS - 1,
                           &CValuesDlgBar::OnUpdateInvert)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_Z_POS, &CValuesDlgBar::OnUpdateZScroll)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CValuesDlgBar::OnNumericKillFocus)
ON_MESSAGE(WM_NUMERIC_ENTER, &CValuesDlgBar::OnNumericValueValidated)
ON_MESSAGE(WM_FEEDBACK_ON, &CValuesDlgBar::OnFeedbackOn)
ON_MESSAGE(WM_FEEDBACK_OFF, &CValuesDlgBar::OnFeedbackOff)
ON_MESSAGE(WM_Z_POSITION_CHANGED, &CValuesDlgBar::OnZPositionChanged)
ON_MESSAGE(WM_SET_Z_POSITION, &CValuesDlgBar::OnSetZPosition)
END_MESSAGE_MAP()

CValuesDlgBar::CValuesDlgBar()
{
    const auto make = [this]
    {
        return std::make_unique<CNumericColorEdit>(this, EDIT_COLOR, EDIT_READ_ONLY_COLOR, EDIT_COLOR,
                                                   EDIT_READ_ONLY_COLOR, RGB(0, 0, 0));
    };
    m_pZEdit = make();
    for (auto& pEdit : m_tpEdits)
        pEdit = make();
    for (auto& pCombo : m_tpCombos)
        pCombo = std::make_unique<CZoltComboBox>();
    for (auto& pLevel : m_tpLevels)
        pLevel = std::make_unique<CButtonMaxMinLevel>();
    m_pZLevel = std::make_unique<CButtonMaxMinLevel>();
}

CValuesDlgBar::~CValuesDlgBar()
{
    CIniFile* pIni = GetIniFile();
    const CValues* pValues = DocumentValues();
    if (!pIni || !pValues || m_bFirstSetup)
        return;
    // A row without channel writes no name.
    for (int iRow = 0; iRow < ROWS; ++iRow)
        if (const CChannel* pChannel = pValues->GetChannel(iRow + 1))
            pIni->SetString(ROWS_SECTION, RowKey(iRow), pChannel->GetName());
}

CNumericColorEdit* CValuesDlgBar::GetRowEdit(int iRow) const
{
    return iRow >= 0 && iRow < ROWS ? m_tpEdits[static_cast<std::size_t>(iRow)].get() : nullptr;
}

CZoltComboBox* CValuesDlgBar::GetRowCombo(int iRow) const
{
    return iRow >= 0 && iRow < ROWS ? m_tpCombos[static_cast<std::size_t>(iRow)].get() : nullptr;
}

CButtonMaxMinLevel* CValuesDlgBar::GetRowLevel(int iRow) const
{
    return iRow >= 0 && iRow < ROWS ? m_tpLevels[static_cast<std::size_t>(iRow)].get() : nullptr;
}

BOOL CValuesDlgBar::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 95);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    const auto addStatic = [this](const char* pszText, const CRect& rect, UINT nID)
    {
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(pszText, WS_CHILD | WS_VISIBLE | SS_LEFT, rect, this, nID))
            return false;
        m_arrControls.push_back(std::move(pLabel));
        return true;
    };
    if (!addStatic("Z (nm):", DialogUnitRect(4, 6, 28, 10), IDC_LABEL_Z_POS))
        return FALSE;
    if (!m_pZEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                          DialogUnitRect(34, 4, 50, 12), this, IDC_EDIT_Z_POS))
        return FALSE;
    auto pScroll = std::make_unique<CScrollBar>();
    if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(86, 4, 14, 12), this,
                         IDC_SCROLL_Z_POS))
        return FALSE;
    m_arrControls.push_back(std::move(pScroll));
    auto pStep = std::make_unique<CButton>();
    if (!pStep->Create("Linear Step", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                       DialogUnitRect(104, 5, 50, 10), this, IDC_CHECK_Z_STEP))
        return FALSE;
    m_arrControls.push_back(std::move(pStep));
    if (!m_pZLevel->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, DialogUnitRect(4, 19, 148, 7), this,
                           IDC_BUTTON_LEVEL_Z))
        return FALSE;
    if (!addStatic("Inv", DialogUnitRect(4, 29, 14, 9), 0) ||
        !addStatic("Chn(V)", DialogUnitRect(20, 29, 40, 9), IDC_LABEL_CH1))
        return FALSE;
    for (int iRow = 0; iRow < ROWS; ++iRow)
    {
        const int y = 39 + iRow * 11;
        const UINT nOffset = static_cast<UINT>(iRow);
        auto pInvert = std::make_unique<CButton>();
        if (!pInvert->Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                             DialogUnitRect(4, y, 12, 10), this, IDC_CHECK_INV_CH1 + nOffset))
            return FALSE;
        m_arrControls.push_back(std::move(pInvert));
        if (!GetRowCombo(iRow)->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                       DialogUnitRect(18, y - 1, 56, 100), this, IDC_COMBO_VALUE_1 + nOffset))
            return FALSE;
        if (!GetRowEdit(iRow)->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_LEFT | ES_READONLY,
                                      DialogUnitRect(76, y - 1, 40, 11), this, IDC_EDIT_CH1 + nOffset))
            return FALSE;
        if (!GetRowLevel(iRow)->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                       DialogUnitRect(118, y + 1, 34, 7), this,
                                       IDC_BUTTON_LEVEL_CH1 + nOffset))
            return FALSE;
    }
    return TRUE;
}

void CValuesDlgBar::InitToolTips()
{
    if (!m_bFirstSetup)
        return;
    CZoltDialogBar::InitToolTips();
    CValues* pValues = DocumentValues();
    const double lfZ = pValues ? pValues->m_lfZPosition.load() : 0.0;
    m_pZEdit->SubclassEdit(static_cast<int>(IDC_EDIT_Z_POS), this, true, 5, 2, !IsFeedbackOn(), lfZ,
                           Z_EDIT_NAME);
    m_lfLastAcceptedZ = lfZ;
    CheckDlgButton(IDC_CHECK_Z_STEP, BST_CHECKED);
    // Steps of the order of the scanner's nm a volt.
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    double lfCalibration = 0.0;
    if (pPiezo)
        lfCalibration = pPiezo->IsAuxZScannerInUse() ? pPiezo->GetAuxZScannerCalibration(true)
                                                     : pPiezo->GetZCalibration();
    double r = std::pow(10.0, std::ceil(std::log10(std::fabs(lfCalibration))));
    if (!std::isfinite(r))
        r = 100.0;
    m_pZEdit->SetSteps(0, r, r / 10.0, r / 100.0);

    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    CIniFile* pIni = GetIniFile();
    if (pValues && pManager)
    {
        pValues->SetChannel(0, pManager->FindChannel(TOPOGRAPHY));
        for (int iRow = 0; iRow < ROWS; ++iRow)
        {
            const CString strName = pIni ? pIni->GetString(ROWS_SECTION, RowKey(iRow)) : CString();
            auto* pChannel = dynamic_cast<CChannelInput*>(pManager->FindChannel(strName));
            if (!pChannel)
                pChannel = const_cast<CChannelsManagerInput*>(pManager)->GetNextAcquiredChannel(1);
            else if (!pChannel->IsAcquired())
                pChannel = const_cast<CChannelsManagerInput*>(pManager)->GetNextAcquiredChannel(
                    pChannel->GetPrimaryNumber());
            pValues->SetChannel(iRow + 1, pChannel);
        }
    }
    for (int iRow = 0; iRow < ROWS; ++iRow)
    {
        const UINT nOffset = static_cast<UINT>(iRow);
        CheckDlgButton(IDC_CHECK_INV_CH1 + nOffset,
                       pValues && pValues->IsChannelReversed(iRow + 1) ? BST_CHECKED : BST_UNCHECKED);
        CZoltComboBox* pCombo = GetRowCombo(iRow);
        const CChannel* pChannel = pValues ? pValues->GetChannel(iRow + 1) : nullptr;
        m_tRowOwners[static_cast<std::size_t>(iRow)] = {iRow};
        pCombo->FillChannelListAndWatch(CHANNEL_LIST_ACQUIRED, &m_tRowOwners[static_cast<std::size_t>(iRow)],
                                        &CValuesDlgBar::OnRowChannelChosen);
        if (pChannel)
            pCombo->SelectChannel(pChannel->GetName());
        CString strName;
        strName.Format("Channel %d value", iRow + 1);
        GetRowEdit(iRow)->SubclassEdit(static_cast<int>(IDC_EDIT_CH1 + nOffset), this, true, 4, 3, false, 0.0,
                                       strName);
        GetRowEdit(iRow)->SetSteps(1, 0.1, 0.01, 0.001);
        GetRowLevel(iRow)->SetBackgroundColor(LEVEL_BACKGROUND);
    }
    m_pZLevel->SetBackgroundColors(LEVEL_BACKGROUND, Z_LEVEL_HELD, LEVEL_BACKGROUND);
    m_pZLevel->m_bShowSecondRange = true;
    SelectTopography();
    AddToolTipNoText(IDC_BUTTON_LEVEL_Z);
    for (int iRow = 0; iRow < ROWS; ++iRow)
        AddToolTipNoText(IDC_COMBO_VALUE_1 + static_cast<UINT>(iRow));
    m_bFirstSetup = false;
    SetWindowText(ROWS_SECTION);
}

CString CValuesDlgBar::GetToolTipHeader(UINT nID)
{
    if (nID == IDC_BUTTON_LEVEL_Z)
    {
        double lfTiltX = 0.0;
        double lfTiltY = 0.0;
        return IsTiltOn(&lfTiltX, &lfTiltY) ? CString(Z_LEVEL_TIP) : CString();
    }
    if (nID >= IDC_COMBO_VALUE_1 && nID < IDC_COMBO_VALUE_1 + ROWS)
    {
        const CValues* pValues = DocumentValues();
        const CChannel* pChannel =
            pValues ? pValues->GetChannel(static_cast<int>(nID - IDC_COMBO_VALUE_1) + 1) : nullptr;
        return pChannel ? pChannel->GetName() : CString();
    }
    return CZoltDialogBar::GetToolTipHeader(nID);
}

void CValuesDlgBar::OnDestroy()
{
    CZoltDialogBar::OnDestroy();
}

void CValuesDlgBar::OnRowChannelChosen(void* pData, const void* pArgument)
{
    const auto* pRow = static_cast<const RowOwner_t*>(pData);
    if (CValues* pValues = DocumentValues(); pRow && pValues)
        pValues->SetChannel(pRow->iRow + 1, static_cast<CChannel*>(const_cast<void*>(pArgument)));
}

void CValuesDlgBar::ZeroLevels()
{
    for (int iRow = 0; iRow < ROWS; ++iRow)
    {
        SetRowValue(iRow, 0.0);
        GetRowLevel(iRow)->SetLevels(0.0f, 0.0f);
    }
    m_pZLevel->SetLevels(0.0f, 0.0f);
}

void CValuesDlgBar::UpdateValues(int iLine, bool bForce)
{
    if (!GetSafeHwnd())
        return;
    if (!bForce)
    {
        const CMicro* pMicro = GetMicro();
        const double lfFrequency = pMicro ? pMicro->GetScanFrequency().GetValue("Hz") : 0.0;
        if (lfFrequency * 0.5 > m_iLineCounter)
        {
            ++m_iLineCounter;
            return;
        }
    }
    m_iLineCounter = 0;
    CValues* pValues = DocumentValues();
    if (!pValues)
        return;
    for (int iRow = 0; iRow < ROWS; ++iRow)
        CheckDlgButton(IDC_CHECK_INV_CH1 + static_cast<UINT>(iRow),
                       pValues->IsChannelReversed(iRow + 1) ? BST_CHECKED : BST_UNCHECKED);
    const CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !pDPRam->IsWorking())
    {
        ZeroLevels();
        return;
    }
    const CDADoc* pDoc = GetDADoc();
    const CDsp* pDsp = GetDsp();
    if (!pDoc || !pDsp)
        return;
    const int n = pDsp->m_iNumPoints.load();
    std::array<const CImageSTMAcquired*, CValues::SLOTS> tpImages{};
    for (int iSlot = 0; iSlot < CValues::SLOTS; ++iSlot)
    {
        const int iIndex = DataIndexOf(pValues->GetChannel(iSlot));
        tpImages[static_cast<std::size_t>(iSlot)] =
            iIndex >= 0 ? pDoc->GetAcquiredImage(true, iIndex) : nullptr;
    }
    const CImageSTMAcquired* pTopography = tpImages[0];
    if (n < 1 || n > MAX_LINE_POINTS || iLine < 0 || iLine >= n || !pTopography ||
        pTopography->GetColumns() < n || iLine >= pTopography->GetRows())
        return;
    std::copy_n(pTopography->m_mxData[iLine], n, m_tiLine.begin());
    double lfTiltX = 0.0;
    double lfTiltY = 0.0;
    const bool bTilt = IsTiltOn(&lfTiltX, &lfTiltY);
    m_pZLevel->m_bShowSecondRange = bTilt;
    if (bTilt)
        AddTiltToLine(m_tiLine.data(), iLine, n);

    std::array<SlotStats_t, CValues::SLOTS> tStats{};
    for (int iSlot = 0; iSlot < CValues::SLOTS; ++iSlot)
    {
        const CImageSTMAcquired* pImage = tpImages[static_cast<std::size_t>(iSlot)];
        if (pValues->IsChannelAcquired(iSlot) && pImage && pImage->GetColumns() == n &&
            iLine < pImage->GetRows())
            tStats[static_cast<std::size_t>(iSlot)] = LineStats(pImage->m_mxData[iLine], n);
    }
    const SlotStats_t tilted = bTilt ? LineStats(m_tiLine.data(), n) : tStats[0];

    if (IsFeedbackOn())
    {
        const double z = std::trunc(-static_cast<double>(tStats[0].llSum) / n);
        const CMicro* pMicro = GetMicro();
        pValues->m_lfZPosition = pMicro ? pMicro->ZDACToNanometers(z, -1.0, false) : 0.0;
        m_pZEdit->SetValue(pValues->m_lfZPosition);
        m_lfLastAcceptedZ = pValues->m_lfZPosition;
    }
    for (int iRow = 0; iRow < ROWS; ++iRow)
        SetRowValue(iRow, CDsp::GetVoltsPerDACUnit() * static_cast<double>(tStats[iRow + 1].llSum) / n);
    m_pZLevel->SetLevels(static_cast<float>(tStats[0].iMaximum / FULL_SCALE),
                         static_cast<float>(tStats[0].iMinimum / FULL_SCALE));
    pValues->SetZRange(tilted.iMinimum / FULL_SCALE, tilted.iMaximum / FULL_SCALE);
    if (bTilt)
        m_pZLevel->SetSecondLevels(static_cast<float>(tilted.iMaximum / FULL_SCALE),
                                   static_cast<float>(tilted.iMinimum / FULL_SCALE));
    for (int iRow = 0; iRow < ROWS; ++iRow)
    {
        const SlotStats_t& stats = tStats[static_cast<std::size_t>(iRow + 1)];
        GetRowLevel(iRow)->SetLevels(static_cast<float>(stats.iMaximum / FULL_SCALE),
                                     static_cast<float>(stats.iMinimum / FULL_SCALE));
    }
    m_bFirstSetup = false;
}

void CValuesDlgBar::AddTiltToLine(short* pValues, int iLine, int n)
{
    const CMicro* pMicro = GetMicro();
    const CTopo* pTopo = GetTopo();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    double lfTiltX = 0.0;
    double lfTiltY = 0.0;
    IsTiltOn(&lfTiltX, &lfTiltY);
    if (!pMicro || !pTopo || !pPiezo || n < 1)
        return;
    const double ax = pMicro->XNanometersToDAC(1.0);
    const double ay = pMicro->YNanometersToDAC(1.0);
    if (ax == 0.0 || ay == 0.0)
        return;
    CRealPoint slope(pMicro->ZNanometersToDACMainScanner(lfTiltX) / ax,
                     pMicro->ZNanometersToDACMainScanner(lfTiltY) / ay);
    const double lfDegrees = pTopo->m_lfAngle.load() + pPiezo->GetAngle();
    slope.Rotate(lfDegrees);
    const double lfTheta = lfDegrees * M_PI / 180.0;
    const double cX = pPiezo->GetXCalibration(PIEZO_SIZE_PRESENT_SCAN);
    const double cY = pPiezo->GetYCalibration(PIEZO_SIZE_PRESENT_SCAN);
    const double G = pTopo->GetXYGain();
    const double D = 65536.0 / CDsp::GetDACRangeVolts();
    const double S = pTopo->GetSize();
    const double lfXScale = Norm(cX * std::cos(lfTheta), cY * std::sin(lfTheta)) * G;
    const double lfYScale =
        Norm(cX * std::cos(lfTheta + M_PI / 2.0), cY * std::sin(lfTheta + M_PI / 2.0)) * G;
    if (lfXScale == 0.0 || lfYScale == 0.0)
        return;
    const double kx = D / lfXScale;
    const double y = iLine * S / n - S / 2.0;
    const double lfYDac = D * y / lfYScale;
    const double dx = S / n * kx;
    const double x0 = S / 2.0 * kx;
    const double lfRowTerm = slope.y * lfYDac;
    for (int i = 0; i < n; ++i)
    {
        const int iSum = pValues[i] + RoundToNearestInt((i * dx - x0) * slope.x - lfRowTerm);
        pValues[i] = static_cast<short>(iSum);
    }
}

void CValuesDlgBar::Refresh()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    UpdateValues(pFrame ? std::max(pFrame->GetLastLineDrawn(), 0) : 0, true);
}

bool CValuesDlgBar::IsRowShown(int iRow) const
{
    const CValues* pValues = DocumentValues();
    const CChannel* pChannel = pValues ? pValues->GetChannel(iRow + 1) : nullptr;
    if (!pChannel)
        return false;
    if (const CFastAcqModeSettings* pFast = GetFastAcqModeSettings(); pFast && pFast->IsActive())
        return pFast->IsAllowedChannel(pChannel->GetMainDataIndex());
    return true;
}

void CValuesDlgBar::SetRowValue(int iRow, double lfVolts)
{
    if (CNumericColorEdit* pEdit = GetRowEdit(iRow); pEdit && pEdit->GetSafeHwnd())
        pEdit->SetValue(IsRowShown(iRow) ? lfVolts : 0.0);
}

void CValuesDlgBar::UpdateFastModeLevels(const CFastAcqModeImageInfo& info)
{
    const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    const CValues* pValues = DocumentValues();
    if (!GetSafeHwnd() || !pFast || !pFast->IsActive() || !pValues)
        return;
    for (int iRow = 0; iRow < ROWS; ++iRow)
    {
        const CChannel* pChannel = pValues->GetChannel(iRow + 1);
        int iSlot = -1;
        if (!pChannel || !pFast->IsAllowedChannel(pChannel->GetMainDataIndex(), &iSlot) || iSlot < 0 ||
            iSlot > 1)
            continue;
        GetRowLevel(iRow)->SetLevels(static_cast<float>(info.m_aiMaximum[iSlot] / FULL_SCALE),
                                     static_cast<float>(info.m_aiMinimum[iSlot] / FULL_SCALE));
        SetRowValue(iRow, CDsp::GetVoltsPerDACUnit() * info.GetMean(iSlot));
    }
}

void CValuesDlgBar::UpdateRowsState()
{
    for (int iRow = 0; iRow < ROWS; ++iRow)
    {
        CButtonMaxMinLevel* pLevel = GetRowLevel(iRow);
        pLevel->m_bInactive = !IsRowShown(iRow);
        if (pLevel->m_bInactive)
            SetRowValue(iRow, 0.0);
        if (pLevel->GetSafeHwnd())
            pLevel->DrawItem(nullptr);
    }
}

void CValuesDlgBar::UpdateRowColor(int iRow)
{
    const CValues* pValues = DocumentValues();
    if (pValues && pValues->GetChannel(iRow + 1))
        GetRowLevel(iRow)->SetBackgroundColor(LEVEL_BACKGROUND);
}

void CValuesDlgBar::SelectTopography()
{
    if (CValues* pValues = DocumentValues())
        if (const CChannelsManagerInput* pManager = GetChannelsManagerInput())
            pValues->SetChannel(0, pManager->FindChannel(TOPOGRAPHY));
    for (int iRow = 0; iRow < ROWS; ++iRow)
        UpdateRowColor(iRow);
    Refresh();
}

void CValuesDlgBar::UpdateZFromDSP()
{
    const int iZ = GetCurrentZ();
    if (m_pZEdit->IsReadOnlyMode())
    {
        if (CValues* pValues = DocumentValues())
            if (const CMicro* pMicro = GetMicro())
                pValues->m_lfZPosition = pMicro->ZDACToNanometers(iZ, -1.0, false);
        if (GetSafeHwnd())
            PostMessage(WM_Z_POSITION_CHANGED, 0, 0);
    }
    const auto fLevel = static_cast<float>(-iZ / FULL_SCALE);
    m_pZLevel->SetLevels(fLevel, fLevel);
}

bool CValuesDlgBar::AcceptZ(double lfNanometers)
{
    const CMicro* pMicro = GetMicro();
    const double lfDac = pMicro ? pMicro->ZNanometersToDAC(lfNanometers, false, false) : 0.0;
    if (!std::isfinite(lfDac) || std::trunc(lfDac) < -Z_DAC_LIMIT || std::trunc(lfDac) > Z_DAC_LIMIT)
    {
        m_pZEdit->SetValue(m_lfLastAcceptedZ);
        return false;
    }
    if (CValues* pValues = DocumentValues())
        pValues->m_lfZPosition = lfNanometers;
    m_lfLastAcceptedZ = lfNanometers;
    return true;
}

bool CValuesDlgBar::MoveZ(const CValues& values)
{
    CDPRam* pDPRam = GetDPRam();
    return pDPRam && pDPRam->SetActionAndWait(DO_NOTHING, ACTION_WAIT_MS) &&
           pDPRam->SetDPRamParameter(values.GetZDAC(), Z_PARAMETER) &&
           pDPRam->SetActionAndWait(DO_MOVE_Z, ACTION_WAIT_MS);
}

void CValuesDlgBar::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if ((nSBCode == SB_LINELEFT || nSBCode == SB_LINERIGHT) && pScrollBar &&
        pScrollBar->GetDlgCtrlID() == static_cast<int>(IDC_SCROLL_Z_POS))
        AcceptZ(m_pZEdit->Step(nSBCode == SB_LINERIGHT));
    CZoltDialogBar::OnHScroll(nSBCode, nPos, pScrollBar);
}

LRESULT CValuesDlgBar::OnNumericKillFocus(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<CWnd*>(lParam) == m_pZEdit.get() && IsWindowVisible() && !IsFeedbackOn())
        AcceptZ(m_pZEdit->GetValue());
    return 0;
}

LRESULT CValuesDlgBar::OnNumericValueValidated(WPARAM, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<CNumericEdit*>(lParam);
    if (pEdit != m_pZEdit.get() || pEdit->GetName() != Z_EDIT_NAME || IsFeedbackOn())
        return 0;
    const double lfPrevious = m_lfLastAcceptedZ;
    if (!AcceptZ(m_pZEdit->GetValue()) || !IsAcquisitionStopped())
        return 0;
    const CValues* pValues = DocumentValues();
    if (pValues && !MoveZ(*pValues))
    {
        // The board did not take the move: the tip stays where it was.
        AcceptZ(lfPrevious);
        m_pZEdit->SetValue(lfPrevious);
    }
    return 0;
}

LRESULT CValuesDlgBar::OnSetZPosition(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<double> pValue(reinterpret_cast<double*>(wParam));
    if (pValue && GetSafeHwnd())
    {
        m_pZEdit->SetValue(*pValue);
        OnNumericKillFocus(0, reinterpret_cast<LPARAM>(m_pZEdit.get()));
    }
    return 0;
}

LRESULT CValuesDlgBar::OnZPositionChanged(WPARAM, LPARAM)
{
    // While the long-time Z stabilisation watches Z, the edit keeps what it showed.
    if (const CLongTimeZStabilizationData* pStabilization = GetLongTimeZStabilizationData();
        pStabilization && pStabilization->IsActive())
        return 0;
    if (const CValues* pValues = DocumentValues())
        m_pZEdit->SetValue(pValues->m_lfZPosition);
    return 0;
}

LRESULT CValuesDlgBar::OnFeedbackOn(WPARAM, LPARAM)
{
    m_pZEdit->SetReadOnlyMode();
    Invalidate();
    return 0;
}

LRESULT CValuesDlgBar::OnFeedbackOff(WPARAM, LPARAM)
{
    m_pZEdit->SetEditableMode();
    Invalidate();
    return 0;
}

void CValuesDlgBar::OnCheckZStep()
{
    if (IsDlgButtonChecked(IDC_CHECK_Z_STEP))
        m_pZEdit->SetSteps(0, 100.0, 10.0, 1.0);
    else
        m_pZEdit->SetSteps(1, 0.1, 0.01, 0.001);
}

void CValuesDlgBar::OnInvert(UINT nID)
{
    const int iRow = static_cast<int>(nID - IDC_CHECK_INV_CH1);
    CValues* pValues = DocumentValues();
    if (!pValues || iRow < 0 || iRow >= ROWS)
        return;
    pValues->SetChannelReversed(iRow + 1, IsDlgButtonChecked(nID) != 0);
    CDPRam* pDPRam = GetDPRam();
    if (pDPRam && IsAcquisitionStopped())
    {
        const bool bSleeping = pDPRam->GetDPRamAction() == DO_SLEEP;
        if (pDPRam->SetActionAndWait(DO_NOTHING, ACTION_WAIT_MS) &&
            pDPRam->SetDPRamParameter(pValues->GetReverseMask(), MASK_PARAMETER))
            pDPRam->SetActionAndWait(DO_SET_CHANNELS_INVERSION_MASK, ACTION_WAIT_MS);
        if (bSleeping)
            pDPRam->SetActionAndWait(DO_SLEEP, ACTION_WAIT_MS);
    }
    Refresh();
}

void CValuesDlgBar::OnUpdateInvert(CCmdUI* pCmdUI)
{
    const CValues* pValues = DocumentValues();
    const int iRow = static_cast<int>(pCmdUI->m_nID - IDC_CHECK_INV_CH1);
    const CChannel* pChannel = pValues ? pValues->GetChannel(iRow + 1) : nullptr;
    pCmdUI->Enable(pChannel && pChannel->HasPrimaryNumber() && !IsFastModeOn());
}

void CValuesDlgBar::OnUpdateZScroll(CCmdUI* pCmdUI)
{
    // The Z position is the feedback's while it is on.
    pCmdUI->Enable(!IsFeedbackOn());
}

void CValuesDlgBar::OnSelChangeValue(UINT nID)
{
    UpdateRowColor(static_cast<int>(nID - IDC_COMBO_VALUE_1));
    Refresh();
    UpdateRowsState();
}
