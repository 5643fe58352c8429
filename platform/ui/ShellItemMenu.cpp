#include "platform/ui/ShellItemMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "platform/ui/Menu.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ShellExecute.h"

UINT TrackShellItemMenu(const CString& strFolder, int x, int y, CWnd* pOwner)
{
    CMenu menu;
    if (!menu.CreatePopupMenu() || !menu.AppendMenu(MF_STRING, SHELL_ITEM_OPEN, "&Open") ||
        !menu.AppendMenu(MF_STRING, SHELL_ITEM_COPY, "&Copy"))
        return 0;
    const UINT nCommand =
        static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, pOwner));
    if (nCommand != 0)
        RunShellItemCommand(nCommand, strFolder);
    return nCommand;
}

BOOL RunShellItemCommand(UINT nCommand, const CString& strFolder)
{
    switch (nCommand)
    {
    case SHELL_ITEM_OPEN:
        return ShellOpenFolder(strFolder);
    case SHELL_ITEM_COPY:
    {
        QClipboard* pClipboard = QGuiApplication::clipboard();
        if (!pClipboard || strFolder.IsEmpty())
            return FALSE;
        auto* pData = new QMimeData;
        const QString path = ToQString(strFolder);
        pData->setUrls({QUrl::fromLocalFile(path)});
        pData->setText(path);
        pClipboard->setMimeData(pData);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
