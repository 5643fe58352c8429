#include "files/SaveFileExtraOptions.h"

#include <cmath>

#include "controls/NumericEdit.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"

namespace
{
// The extensions by filter index from 1; the first two give way to the native extension.
constexpr const char* EXTENSIONS[] = {"cur", "cur", "bmp", "jpg"};
constexpr int EXTENSION_COUNT = 4;
constexpr int SIZE_DIGITS = 6;
constexpr int QUALITY_DIGITS = 3;
constexpr int QUALITY_MAX = 100;
constexpr int QUALITY_TICK = 10;

constexpr UINT SIZE_GROUP[] = {IDC_STATIC_OUTPUT_RESOLUTION, IDC_STATIC_OUTPUT_WIDTH, IDC_EDIT_OUTPUT_WIDTH,
                               IDC_STATIC_OUTPUT_HEIGHT, IDC_EDIT_OUTPUT_HEIGHT};
constexpr UINT QUALITY_GROUP[] = {IDC_STATIC_QUALITY,     IDC_EDIT_QUALITY,       IDC_STATIC_QUALITY_PERCENT,
                                  IDC_STATIC_QUALITY_MIN, IDC_STATIC_QUALITY_MAX, IDC_SLIDER_QUALITY};

template <size_t N> void ShowGroup(CWnd* pOwner, const UINT (&arrIds)[N], bool bShow)
{
    for (const UINT nID : arrIds)
        if (CWnd* pItem = pOwner->GetDlgItem(static_cast<int>(nID)))
            pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
} // namespace

CSaveFileExtraOptions::CSaveFileExtraOptions(CWnd* pOwner, int iWidth, int iHeight, double lfRatio,
                                             int iQuality, bool bKeepProportion, bool bManageExtension,
                                             const CString& strNativeExtension)
    : m_pOwner(pOwner), m_iQuality(iQuality), m_iWidth(iWidth), m_iHeight(iHeight), m_lfRatio(lfRatio),
      m_bKeepProportion(bKeepProportion), m_bManageExtension(bManageExtension),
      m_strNativeExtension(strNativeExtension),
      m_iMinimumWidth(lfRatio > 0 && std::isfinite(lfRatio) ? static_cast<int>(MINIMUM_HEIGHT / lfRatio)
                                                            : MINIMUM_HEIGHT),
      m_pWidthBox(std::make_unique<CNumericEdit>(pOwner)),
      m_pHeightBox(std::make_unique<CNumericEdit>(pOwner)),
      m_pQualityBox(std::make_unique<CNumericEdit>(pOwner))
{
}

CSaveFileExtraOptions::~CSaveFileExtraOptions() = default;

const std::vector<CDialog::UnitItem_t>& CSaveFileExtraOptions::GetTemplateItems()
{
    static const std::vector<CDialog::UnitItem_t> items = {
        {"Button", "Output resolution:", BS_GROUPBOX, 0, 0, 180, 30, IDC_STATIC_OUTPUT_RESOLUTION},
        {"Static", "Width:", 0, 6, 12, 24, 10, IDC_STATIC_OUTPUT_WIDTH},
        {"Edit", "", WS_TABSTOP, 32, 10, 36, 13, IDC_EDIT_OUTPUT_WIDTH},
        {"Static", "Height:", 0, 74, 12, 26, 10, IDC_STATIC_OUTPUT_HEIGHT},
        {"Edit", "", WS_TABSTOP, 102, 10, 36, 13, IDC_EDIT_OUTPUT_HEIGHT},
        {"Button", "Keep Proportion", BS_AUTOCHECKBOX | WS_TABSTOP, 186, 2, 70, 10,
         IDC_CHECK_KEEP_PROPORTION},
        {"Static", "Quality: ", 0, 186, 18, 30, 10, IDC_STATIC_QUALITY},
        {"Edit", "", WS_TABSTOP, 216, 16, 22, 13, IDC_EDIT_QUALITY},
        {"Static", "%", 0, 240, 18, 8, 10, IDC_STATIC_QUALITY_PERCENT},
        {"Static", "0 %", 0, 252, 18, 14, 10, IDC_STATIC_QUALITY_MIN},
        {TRACKBAR_CLASS, "", WS_TABSTOP, 266, 14, 80, 16, IDC_SLIDER_QUALITY},
        {"Static", "100 %", 0, 348, 18, 22, 10, IDC_STATIC_QUALITY_MAX}};
    return items;
}

void CSaveFileExtraOptions::InitControls()
{
    if (!m_pOwner)
        return;
    if (m_pWidthBox->SubclassEdit(IDC_EDIT_OUTPUT_WIDTH, m_pOwner, false, SIZE_DIGITS, 0, true, m_iWidth,
                                  "Output width"))
        m_pWidthBox->SetMinimum(m_iMinimumWidth, true);
    if (m_pHeightBox->SubclassEdit(IDC_EDIT_OUTPUT_HEIGHT, m_pOwner, false, SIZE_DIGITS, 0, true, m_iHeight,
                                   "Output height"))
        m_pHeightBox->SetMinimum(MINIMUM_HEIGHT, true);
    if (!m_sliderQuality.GetSafeHwnd())
        m_sliderQuality.SubclassDlgItem(IDC_SLIDER_QUALITY, m_pOwner);
    m_sliderQuality.SetRange(0, QUALITY_MAX);
    m_sliderQuality.SetPos(m_iQuality);
    m_sliderQuality.SetTicFreq(QUALITY_TICK);
    m_pQualityBox->SubclassEdit(IDC_EDIT_QUALITY, m_pOwner, false, QUALITY_DIGITS, 0, true,
                                m_sliderQuality.GetPos(), "Quality");
    ShowOptions(false, false, false);
}

void CSaveFileExtraOptions::ShowOptions(bool bShowSize, bool bShowQuality, bool bShowKeepProportion)
{
    if (!m_pOwner)
        return;
    ShowGroup(m_pOwner, SIZE_GROUP, bShowSize);
    ShowGroup(m_pOwner, QUALITY_GROUP, bShowQuality);
    const UINT keep[] = {IDC_CHECK_KEEP_PROPORTION};
    ShowGroup(m_pOwner, keep, bShowKeepProportion);
}

void CSaveFileExtraOptions::OnQualityScroll()
{
    m_pQualityBox->SetValue(m_sliderQuality.GetPos());
}

int CSaveFileExtraOptions::HeightOf(double lfWidth, int iHeight) const
{
    return m_lfRatio > 0 && std::isfinite(m_lfRatio) ? static_cast<int>(lfWidth * m_lfRatio) : iHeight;
}

int CSaveFileExtraOptions::WidthOf(double lfHeight, int iWidth) const
{
    return m_lfRatio > 0 && std::isfinite(m_lfRatio) ? static_cast<int>(lfHeight / m_lfRatio) : iWidth;
}

void CSaveFileExtraOptions::OnNumericChanged(CNumericEdit* pEdit)
{
    if (m_bBusy)
        return;
    m_bBusy = true;
    if (m_bKeepProportion && pEdit == m_pWidthBox.get())
        m_pHeightBox->SetValue(HeightOf(m_pWidthBox->GetValue(), static_cast<int>(m_pHeightBox->GetValue())),
                               false, true);
    else if (m_bKeepProportion && pEdit == m_pHeightBox.get())
        m_pWidthBox->SetValue(WidthOf(m_pHeightBox->GetValue(), static_cast<int>(m_pWidthBox->GetValue())),
                              false, true);
    m_bBusy = false;
}

void CSaveFileExtraOptions::ToggleKeepProportion()
{
    m_bKeepProportion = !m_bKeepProportion;
    m_bBusy = true;
    m_pWidthBox->SetValue(WidthOf(m_pHeightBox->GetValue(), static_cast<int>(m_pWidthBox->GetValue())), false,
                          true);
    m_bBusy = false;
}

void CSaveFileExtraOptions::StoreValues()
{
    if (m_pWidthBox->GetSafeHwnd())
        m_iWidth = static_cast<int>(m_pWidthBox->GetValue());
    if (m_pHeightBox->GetSafeHwnd())
        m_iHeight = static_cast<int>(m_pHeightBox->GetValue());
    if (m_iWidth < m_iMinimumWidth)
    {
        m_iWidth = m_iMinimumWidth;
        m_iHeight = HeightOf(m_iWidth, m_iHeight);
    }
    if (m_iHeight < MINIMUM_HEIGHT)
    {
        m_iHeight = MINIMUM_HEIGHT;
        m_iWidth = WidthOf(m_iHeight, m_iWidth);
    }
    if (m_sliderQuality.GetSafeHwnd())
        m_iQuality = m_sliderQuality.GetPos();
}

void CSaveFileExtraOptions::StripFromName(const CString& strExtension)
{
    CWnd* pNameBox = m_pHost ? m_pHost->GetDlgItem(FILE_DIALOG_NAME_BOX) : nullptr;
    if (!pNameBox)
        return;
    CString strName;
    pNameBox->GetWindowText(strName);
    if (strName.GetLength() >= strExtension.GetLength() &&
        strName.Right(strExtension.GetLength()) == strExtension)
        pNameBox->SetWindowText(strName.Left(strName.GetLength() - strExtension.GetLength()));
}

void CSaveFileExtraOptions::ChangeExtension(int iFilterIndex)
{
    if (!m_bManageExtension)
        return;
    CString strExtension = ".";
    if (iFilterIndex == 1 || iFilterIndex == 2)
        strExtension += m_strNativeExtension;
    else if (iFilterIndex > 2 && iFilterIndex <= EXTENSION_COUNT)
        strExtension += EXTENSIONS[iFilterIndex - 1];
    StripFromName(strExtension);
}

void CSaveFileExtraOptions::StripDefaultExtension()
{
    if (!m_bManageExtension || !m_bStripOnce)
        return;
    StripFromName("." + m_strNativeExtension);
    m_bStripOnce = false;
}
