#include "acquisition/ChannelsViewerManager.h"
#include "console/ParentChannelsView.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/FileDialog.h"
#include "shell/CommonApp.h"
#include "shell/ZoltFileDialog.h"

namespace
{
constexpr char EXTENSION[] = "view";
constexpr char SAVE_FILTER[] = "Channel viewer configuration files (*.view)|*.view||";
constexpr char LOAD_FILTER[] = "Channel viewer configuration files (*.view)|*.view|All Files (*.*)|*.*||";
} // namespace

void CParentChannelsView::OnSaveConfiguration()
{
    CChannelsViewerManager* pViewers = GetChannelsViewerManager();
    if (!pViewers)
        return;
    const CString strCurrent = GetFileNameWithExtension(pViewers->GetLayoutFileName());
    CZoltFileDialog dialog(FALSE, EXTENSION, strCurrent, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, SAVE_FILTER,
                           this, 1);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    if (!pViewers->SaveLayout(dialog.GetPathName()))
    {
        LogMessage("[CParentChannelsView::OnSaveConfiguration] %s was not written",
                   dialog.GetPathName().GetString());
        return;
    }
    if (CCommonApp* pApp = GetCommonApp())
        pApp->SetSaveAsPath(GetFolderOfPath(dialog.GetPathName()));
}

void CParentChannelsView::OnLoadConfiguration()
{
    CChannelsViewerManager* pViewers = GetChannelsViewerManager();
    if (!pViewers)
        return;
    CZoltFileDialog dialog(TRUE, EXTENSION, nullptr, OFN_HIDEREADONLY, LOAD_FILTER, this, 1);
    dialog.m_strInitialDir = CIniFile::GetIniFolder();
    if (dialog.DoModal() != IDOK)
        return;
    pViewers->LoadLayout(dialog.GetPathName());
}
