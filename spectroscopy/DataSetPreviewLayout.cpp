#include "spectroscopy/DataSetPreviewLayout.h"

#include "files/FullInfoHeaderPropertySheet.h"
#include "foundation/ImageHeader.h"
#include "resources/Resource.h"

namespace
{
constexpr int FIGURE_TOP = 18;
constexpr int FIGURE_STEP = 12;
constexpr int LONGEST_TITLE = 35;
} // namespace

std::vector<CDialog::UnitItem_t> DataSetPreviewLayout(std::initializer_list<DataSetFigure_t> arrFigures,
                                                      UINT nFrameID, UINT nFullInfoID)
{
    std::vector<CDialog::UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 7, 7, 150, 150, IDC_BUTTON_PREVIEW},
        {"Button", "Filename", BS_GROUPBOX, 163, 4, 170,
         12 + FIGURE_STEP * static_cast<int>(arrFigures.size()) + 8, nFrameID},
    };
    int y = FIGURE_TOP;
    for (const DataSetFigure_t& figure : arrFigures)
    {
        arrItems.push_back({"Static", figure.pszLabel, SS_LEFT, 169, y, 80, 10, IDC_STATIC});
        arrItems.push_back({"Static", "", SS_LEFT, 251, y, 78, 10, figure.nID});
        y += FIGURE_STEP;
    }
    const std::vector<CDialog::UnitItem_t> arrRest = {
        {"Static", "Name:", SS_LEFT, 7, 166, 26, 10, IDC_STATIC},
        {"Edit", "", ES_READONLY | WS_BORDER | WS_TABSTOP, 35, 164, 298, 13,
         IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME},
        {"Button", "Full Info", BS_PUSHBUTTON | WS_TABSTOP, 7, 184, 60, 14, nFullInfoID},
        {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 219, 184, 55, 14, IDOK},
        {"Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 278, 184, 55, 14, IDCANCEL},
    };
    arrItems.insert(arrItems.end(), arrRest.begin(), arrRest.end());
    return arrItems;
}

CString ShortenedTitle(const CString& strTitle)
{
    if (strTitle.GetLength() <= LONGEST_TITLE)
        return strTitle;
    CString strShort;
    strShort.Format("%s...", strTitle.Left(LONGEST_TITLE).GetString());
    return strShort;
}

void ShowDataSetFullInfo(CWnd* pParent, const CImageHeader* pHeader,
                         std::initializer_list<const char*> arrKeys)
{
    if (!pHeader)
        return;
    CFullInfoHeaderPropertySheet sheet(pHeader, "Full Info", pParent);
    for (const char* pszKey : arrKeys)
        sheet.ShowSectionKey("Miscellaneous", pszKey);
    sheet.DoModal();
}
