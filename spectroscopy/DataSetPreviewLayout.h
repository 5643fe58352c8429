#pragma once

#include <initializer_list>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CImageHeader;
class CWnd;

// What the information dialogs of spectroscopy-imaging and CITM data sets share: one layout of
// the preview, the figures beside it, the name and the buttons, and the Full Info sheet.

// A figure of a dialog: its label and the static control that shows its text.
struct DataSetFigure_t
{
    const char* pszLabel;
    UINT nID;
};

// The layout: the preview button, the frame with the title, the labelled figures in a column, the
// name field, Full Info, Load and Cancel.
std::vector<CDialog::UnitItem_t> DataSetPreviewLayout(std::initializer_list<DataSetFigure_t> arrFigures,
                                                      UINT nFrameID, UINT nFullInfoID);
// The title as the frame shows it: at most 35 characters and "..." when it has 36 or more.
CString ShortenedTitle(const CString& strTitle);
// The header's every section in the "Full Info" sheet over the parent, the keys of "Miscellaneous"
// marked, modal.
void ShowDataSetFullInfo(CWnd* pParent, const CImageHeader* pHeader,
                         std::initializer_list<const char*> arrKeys);
