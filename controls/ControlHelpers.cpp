#include "controls/ControlHelpers.h"

#include "app/DialogMessages.h"
#include "controls/CollapsiblePanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"

int EnableGroupBoxControls(CWnd* pGroupBox, BOOL bEnable, bool bPostToParent)
{
    if (!pGroupBox || !dynamic_cast<CButton*>(pGroupBox) ||
        (pGroupBox->GetStyle() & BS_TYPEMASK) != BS_GROUPBOX)
        return 0;
    CWnd* pParent = pGroupBox->GetParent();
    if (!pParent)
        return 0;
    const RECT rectGroup = GetRectInParent(pGroupBox);
    int nCount = 0;
    CWnd* pFirst = pParent->GetWindow(GW_CHILD);
    for (CWnd* pChild = pFirst; pChild;)
    {
        const RECT rect = GetRectInParent(pChild);
        if (rect.left >= rectGroup.left && rect.right <= rectGroup.right && rect.top >= rectGroup.top &&
            rect.bottom <= rectGroup.bottom)
        {
            ++nCount;
            if (bPostToParent)
                pParent->PostMessage(WM_ENABLE_DLG_ITEM, static_cast<WPARAM>(pChild->GetDlgCtrlID()),
                                     bEnable);
            else
                pChild->EnableWindow(bEnable);
        }
        pChild = pChild->GetWindow(GW_HWNDNEXT);
        if (pChild == pFirst)
            break;
    }
    if (nCount > 0)
        pParent->Invalidate(FALSE);
    return nCount;
}

int FillComboBox(CComboBox* pComboBox, const CArray<CString>& arrTexts)
{
    if (!pComboBox)
        return 0;
    pComboBox->ResetContent();
    for (int i = 0; i < arrTexts.GetSize(); ++i)
        pComboBox->AddString(arrTexts[i]);
    return arrTexts.GetSize();
}
