#include "platform/ui/ShellItemMenu.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/WaitCursor.h"

namespace fs = std::filesystem;

namespace
{
constexpr char NEW_FOLDER_NAME[] = "New Folder";

std::vector<fs::path> ClipboardFiles()
{
    std::vector<fs::path> arrFiles;
    const QClipboard* pClipboard = QGuiApplication::clipboard();
    const QMimeData* pData = pClipboard ? pClipboard->mimeData() : nullptr;
    if (!pData || !pData->hasUrls())
        return arrFiles;
    for (const QUrl& url : pData->urls())
        if (url.isLocalFile())
            arrFiles.emplace_back(url.toLocalFile().toStdString());
    return arrFiles;
}

// The name in the folder, or, when something of that name is there, the first free of "stem (2)",
// "stem (3)" … with the extension kept, as file managers name a second copy.
fs::path FreePath(const fs::path& folder, const fs::path& name)
{
    std::error_code error;
    fs::path candidate = folder / name;
    const std::string strStem = name.stem().string();
    const std::string strExtension = name.extension().string();
    for (int i = 2; fs::exists(fs::symlink_status(candidate, error)); ++i)
        candidate = folder / (strStem + " (" + std::to_string(i) + ")" + strExtension);
    return candidate;
}

// True when the path is the folder or lies inside it.
bool IsWithin(const fs::path& path, const fs::path& folder)
{
    std::error_code error;
    const fs::path canonicalPath = fs::weakly_canonical(path, error);
    const fs::path canonicalFolder = fs::weakly_canonical(folder, error);
    auto itFolder = canonicalFolder.begin();
    auto itPath = canonicalPath.begin();
    for (; itFolder != canonicalFolder.end() && !itFolder->empty(); ++itFolder, ++itPath)
        if (itPath == canonicalPath.end() || *itPath != *itFolder)
            return false;
    return true;
}

// The folder's path without a trailing "/".
fs::path FolderPath(const CString& strFolder)
{
    const fs::path folder = fs::path(strFolder.GetString()).lexically_normal();
    return folder.filename().empty() ? folder.parent_path() : folder;
}

bool MakeFolders(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

// The user's trash of the XDG layout; empty without a home.
fs::path TrashFolder()
{
    const char* pszData = std::getenv("XDG_DATA_HOME");
    if (pszData && *pszData == '/')
        return fs::path(pszData) / "Trash";
    const char* pszHome = std::getenv("HOME");
    return pszHome && *pszHome == '/' ? fs::path(pszHome) / ".local" / "share" / "Trash" : fs::path();
}

// The desktop's mark of files on the clipboard: "copy" or "cut", then their addresses, a line each.
constexpr char COPIED_FILES_FORMAT[] = "x-special/gnome-copied-files";

// True when the clipboard's files were cut rather than copied.
bool ClipboardFilesCut()
{
    const QClipboard* pClipboard = QGuiApplication::clipboard();
    const QMimeData* pData = pClipboard ? pClipboard->mimeData() : nullptr;
    return pData && pData->data(COPIED_FILES_FORMAT).startsWith("cut\n");
}

// The folder on the clipboard, as its path, its address and the desktop's mark of copy or cut.
BOOL PutFolderOnClipboard(const CString& strFolder, bool bCut)
{
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!pClipboard || strFolder.IsEmpty())
        return FALSE;
    auto* pData = new QMimeData;
    const QString path = ToQString(strFolder);
    const QUrl url = QUrl::fromLocalFile(path);
    pData->setUrls({url});
    pData->setText(path);
    pData->setData(COPIED_FILES_FORMAT, QByteArray(bCut ? "cut\n" : "copy\n") + url.toEncoded());
    pClipboard->setMimeData(pData);
    return TRUE;
}

// Each file and folder on the clipboard copied into the folder under a free name, or moved there
// when they were cut (then the clipboard is emptied: they are no longer where it says; in the
// folder they are in they stay, and the clipboard with them); a folder is
// not put into itself. Moving is a rename, so a file on another file system is refused rather than
// copied and deleted. Stops at the first that fails.
BOOL PasteInto(const fs::path& folder)
{
    std::error_code error;
    const std::vector<fs::path> arrFiles = ClipboardFiles();
    const bool bMove = ClipboardFilesCut();
    bool bMoved = false;
    if (arrFiles.empty() || !fs::is_directory(folder, error))
        return FALSE;
    for (const fs::path& source : arrFiles)
    {
        const fs::path name = source.filename().empty() ? source.parent_path().filename() : source.filename();
        if (name.empty() || !fs::exists(fs::symlink_status(source, error)) ||
            (fs::is_directory(source, error) && IsWithin(folder, source)))
            return FALSE;
        if (bMove && fs::equivalent(FolderPath(source.string().c_str()).parent_path(), folder, error))
            continue;
        if (bMove)
            fs::rename(source, FreePath(folder, name), error);
        else
            fs::copy(source, FreePath(folder, name),
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (error)
            return FALSE;
        bMoved = bMove;
    }
    if (bMoved)
        if (QClipboard* pClipboard = QGuiApplication::clipboard())
            pClipboard->clear();
    return TRUE;
}

BOOL MakeNewFolder(const fs::path& folder, CString* pstrMade)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return FALSE;
    const fs::path made = FreePath(folder, NEW_FOLDER_NAME);
    if (!fs::create_directory(made, error) || error)
        return FALSE;
    if (pstrMade)
        *pstrMade = made.string().c_str();
    return TRUE;
}
} // namespace

BOOL RenameFolder(const CString& strFolder, const CString& strName, CString* pstrRenamed)
{
    if (strFolder.IsEmpty() || strName.IsEmpty() || strName == "." || strName == ".." ||
        strName.Find('/') >= 0)
        return FALSE;
    std::error_code error;
    const fs::path folder = FolderPath(strFolder);
    const fs::path renamed = folder.parent_path() / strName.GetString();
    if (!fs::is_directory(folder, error) || folder == folder.root_path() ||
        fs::exists(fs::symlink_status(renamed, error)))
        return FALSE;
    fs::rename(folder, renamed, error);
    if (error)
        return FALSE;
    if (pstrRenamed)
        *pstrRenamed = renamed.string().c_str();
    return TRUE;
}

BOOL MoveFolderToTrash(const CString& strFolder)
{
    std::error_code error;
    const fs::path folder = FolderPath(strFolder);
    if (strFolder.IsEmpty() || !fs::is_directory(folder, error) || folder == folder.root_path())
        return FALSE;
    // The desktop's trash of the user (the XDG layout), made when missing. The folder is only
    // renamed into it: one on another file system is refused rather than copied.
    const fs::path trash = TrashFolder();
    if (trash.empty() || !MakeFolders(trash / "files") || !MakeFolders(trash / "info"))
        return FALSE;
    const std::string strName = folder.filename().string();
    for (int i = 1; i < 1000; ++i)
    {
        const std::string strTrashed = i == 1 ? strName : strName + "." + std::to_string(i);
        const fs::path info = trash / "info" / (strTrashed + ".trashinfo");
        const fs::path target = trash / "files" / strTrashed;
        if (fs::exists(fs::symlink_status(target, error)))
            continue;
        // The record is made first and alone: it claims the name.
        QFile record(QString::fromStdString(info.string()));
        if (!record.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        const QByteArray path = QUrl::toPercentEncoding(QString::fromStdString(folder.string()), "/");
        const QByteArray date = QDateTime::currentDateTime().toString("yyyy-MM-ddThh:mm:ss").toUtf8();
        const bool bWritten =
            record.write("[Trash Info]\nPath=" + path + "\nDeletionDate=" + date + "\n") > 0;
        record.close();
        if (bWritten)
            fs::rename(folder, target, error);
        if (!bWritten || error)
        {
            fs::remove(info, error);
            return FALSE;
        }
        return TRUE;
    }
    return FALSE;
}

BOOL CountFolderContents(const CString& strFolder, FolderContents_t* pContents, ULONGLONG ullMostEntries)
{
    if (!pContents || strFolder.IsEmpty())
        return FALSE;
    *pContents = FolderContents_t();
    std::error_code error;
    const fs::path folder = FolderPath(strFolder);
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error || !fs::is_directory(folder, error))
        return FALSE;
    ULONGLONG ullEntries = 0;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        if (++ullEntries > ullMostEntries)
        {
            pContents->bWhole = false;
            break;
        }
        const fs::file_status status = it->symlink_status(error);
        if (fs::is_directory(status))
            ++pContents->ullFolders;
        else
        {
            ++pContents->ullFiles;
            if (fs::is_regular_file(status))
            {
                const std::uintmax_t size = it->file_size(error);
                if (!error)
                    pContents->ullBytes += size;
            }
        }
        error.clear();
    }
    if (error)
        pContents->bWhole = false;
    return TRUE;
}

bool ClipboardHoldsFiles()
{
    return !ClipboardFiles().empty();
}

UINT TrackShellItemMenu(const CString& strFolder, int x, int y, CWnd* pOwner, BOOL* pbDone, CString* pstrMade)
{
    if (pbDone)
        *pbDone = FALSE;
    CMenu menu;
    if (!menu.CreatePopupMenu() || !menu.AppendMenu(MF_STRING, SHELL_ITEM_OPEN, "&Open") ||
        !menu.AppendMenu(MF_STRING, SHELL_ITEM_CUT, "Cu&t") ||
        !menu.AppendMenu(MF_STRING, SHELL_ITEM_COPY, "&Copy") ||
        !menu.AppendMenu(MF_STRING | (ClipboardHoldsFiles() ? MF_ENABLED : MF_GRAYED), SHELL_ITEM_PASTE,
                         "&Paste") ||
        !menu.AppendMenu(MF_STRING, SHELL_ITEM_DELETE, "&Delete") ||
        !menu.AppendMenu(MF_STRING, SHELL_ITEM_RENAME, "Rena&me") ||
        !menu.AppendMenu(MF_STRING, SHELL_ITEM_NEW_FOLDER, "New &Folder") ||
        !menu.AppendMenu(MF_SEPARATOR, 0, nullptr) ||
        !menu.AppendMenu(MF_STRING, SHELL_ITEM_PROPERTIES, "P&roperties"))
        return 0;
    const UINT nCommand =
        static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, pOwner));
    if (nCommand != 0)
    {
        const BOOL bDone = RunShellItemCommand(nCommand, strFolder, pstrMade);
        if (pbDone)
            *pbDone = bDone;
    }
    return nCommand;
}

BOOL RunShellItemCommand(UINT nCommand, const CString& strFolder, CString* pstrMade)
{
    switch (nCommand)
    {
    case SHELL_ITEM_OPEN:
        return ShellOpenFolder(strFolder);
    case SHELL_ITEM_COPY:
    case SHELL_ITEM_CUT:
        return PutFolderOnClipboard(strFolder, nCommand == SHELL_ITEM_CUT);
    case SHELL_ITEM_PASTE:
    {
        // A large folder takes its time to copy, which the program waits out.
        const CWaitCursor wait;
        return strFolder.IsEmpty() ? FALSE : PasteInto(fs::path(strFolder.GetString()));
    }
    case SHELL_ITEM_NEW_FOLDER:
        return strFolder.IsEmpty() ? FALSE : MakeNewFolder(fs::path(strFolder.GetString()), pstrMade);
    default:
        return FALSE;
    }
}
