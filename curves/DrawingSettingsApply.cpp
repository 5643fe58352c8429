#include "curves/DrawingSettingsApply.h"

#include "acquisition/GlobalAccessors.h"
#include "curves/CurvePreviewMode.h"
#include "curves/DrawingSettings.h"
#include "foundation/IniFile.h"
#include "platform/ui/Wnd.h"
#include "shell/DialogMessages.h"

void ApplyDrawingSettings(CWnd* pParent, CDrawingSettings* pSettings)
{
    if (pSettings && pSettings->GetKind() == CDrawingSettings::KIND_CURVE_IN_DIALOGS)
    {
        if (GetCurvePreviewMode() != CURVE_PREVIEW_BY_DIALOG)
            if (CIniFile* pIni = GetIniFile())
                pSettings->SaveSettings(pIni, "");
        CWnd* pAcquisition = CWnd::FromHandle(GetMainDAFrameWindow());
        if (pAcquisition && pAcquisition->GetSafeHwnd() && pAcquisition->IsWindowVisible())
            pAcquisition->SendMessageToDescendants(WM_BROADCAST_REFRESH);
        else if (pParent && pParent->GetSafeHwnd())
            pParent->SendMessage(WM_BROADCAST_REFRESH);
    }
    if (pParent && pParent->GetSafeHwnd())
        pParent->Invalidate(FALSE);
}
