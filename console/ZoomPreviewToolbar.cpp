#include "console/ZoomPreviewToolbar.h"

#include <iterator>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ZoomPreviewSettings.h"
#include "foundation/Logger.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Font.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

namespace
{
constexpr int LIST_HEIGHT = 120;
constexpr int FONT_HEIGHT = -10;
constexpr int FONT_WEIGHT = 400;
constexpr const char* FONT_FACE = "MS Sans Serif";
} // namespace

BEGIN_MESSAGE_MAP(CZoomPreviewToolbar, CZoltToolBar)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_ZOOM_PREVIEW_FILTERS, &CZoomPreviewToolbar::OnFilterChosen)
END_MESSAGE_MAP()

CZoomPreviewToolbar::CZoomPreviewToolbar() : CZoltToolBar(IDR_ZOOM_PREVIEW) {}

CZoomPreviewToolbar::~CZoomPreviewToolbar() = default;

BOOL CZoomPreviewToolbar::LoadToolBar(UINT nIDResource)
{
    if (!CZoltToolBar::LoadToolBar(nIDResource))
        return FALSE;
    if (m_pFilters)
        return TRUE;
    if (COMBO_ITEM >= GetCount() || !(GetButtonStyle(LABEL_ITEM) & TBBS_SEPARATOR) ||
        !(GetButtonStyle(COMBO_ITEM) & TBBS_SEPARATOR))
    {
        LogMessage("[CZoomPreviewToolbar::LoadToolBar] Items %d and %d are no place for the filters",
                   LABEL_ITEM, COMBO_ITEM);
        return TRUE;
    }
    SetButtonInfo(LABEL_ITEM, ID_ZOOM_PREVIEW_LABEL_FILTERS, TBBS_SEPARATOR, LABEL_WIDTH);
    SetButtonInfo(COMBO_ITEM, ID_ZOOM_PREVIEW_COMBO_FILTERS, TBBS_SEPARATOR, COMBO_WIDTH);
    m_pFont = std::make_unique<CFont>();
    if (!m_pFont->CreateFont(FONT_HEIGHT, 0, 0, 0, FONT_WEIGHT, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0,
                             FONT_FACE))
        m_pFont.reset();
    CRect rcLabel;
    GetItemRect(LABEL_ITEM, &rcLabel);
    m_pLabel = std::make_unique<CStatic>();
    if (!m_pLabel->Create(LABEL_TEXT, WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, rcLabel, this,
                          IDC_STATIC_ZOOM_PREVIEW_FILTERS))
        m_pLabel.reset();
    CRect rcList;
    GetItemRect(COMBO_ITEM, &rcList);
    rcList.bottom = rcList.top + LIST_HEIGHT;
    m_pFilters = std::make_unique<CComboBox>();
    if (!m_pFilters->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rcList, this,
                            IDC_COMBO_ZOOM_PREVIEW_FILTERS))
    {
        m_pFilters.reset();
        return FALSE;
    }
    for (const char* pszFilter : CZoomPreviewSettings::FILTERS)
        m_pFilters->AddString(pszFilter);
    if (m_pFont)
    {
        if (m_pLabel)
            m_pLabel->SetFont(m_pFont.get());
        m_pFilters->SetFont(m_pFont.get());
    }
    AddButtonToolTip(ID_ZOOM_PREVIEW_AUTO_SHOW, AUTO_SHOW_TIP);
    SelectFilter();
    return TRUE;
}

void CZoomPreviewToolbar::SelectFilter()
{
    const CZoomPreviewSettings* pSettings = GetZoomPreviewSettings();
    if (!m_pFilters || !pSettings)
        return;
    // A filter the list does not offer leaves it empty.
    int iShown = -1;
    for (int i = 0; i < static_cast<int>(std::size(CZoomPreviewSettings::FILTERS)); ++i)
        if (pSettings->m_strFilter == CZoomPreviewSettings::FILTERS[i])
            iShown = i;
    m_pFilters->SetCurSel(iShown);
}

void CZoomPreviewToolbar::OnFilterChosen()
{
    CZoomPreviewSettings* pSettings = GetZoomPreviewSettings();
    const int iChosen = m_pFilters ? m_pFilters->GetCurSel() : -1;
    if (!pSettings || iChosen < 0)
        return;
    m_pFilters->GetLBText(iChosen, pSettings->m_strFilter);
}
