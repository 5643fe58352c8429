#include "litho/DialogLithoText.h"

#include "litho/LithoDesignView.h"
#include "resources/Resource.h"

CDialogLithoText::CDialogLithoText(CWnd* pParent)
    : CDialogLithoParameters(IDD_DIALOG_LITHO_TEXT_PARAMETERS, "Text parameters",
                             {{IDC_EDIT_LITHO_TEXT_HEIGHT, IDC_SCROLL_LITHO_TEXT_HEIGHT, "Height (nm):",
                               0.1 * GetLithoSizeNanometers(), 1, 1, 0.1, 0.01, 0.001, false, 0, false, 0}},
                             pParent, IDC_EDIT_LITHO_TEXT_STRING, "Text:")
{
    SetText("Zolt");
}
