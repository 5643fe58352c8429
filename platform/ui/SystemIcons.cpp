#include "platform/ui/SystemIcons.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>

#include <map>

#include "platform/ui/ImageList.h"
#include "platform/ui/QtText.h"

namespace
{
constexpr int ICON_SIZE = 16;
const char FOLDER_KIND[] = "inode/directory";

// The picture of a kind: the theme's, else the style's. A file's kind goes by its name alone:
// nothing is read.
QIcon IconOfKind(const QMimeType& type, bool bFolder)
{
    QIcon icon = bFolder ? QFileIconProvider().icon(QFileIconProvider::Folder)
                         : QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        if (QStyle* pStyle = QApplication::style())
            icon = pStyle->standardIcon(bFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    return icon;
}
} // namespace

CImageList* GetSystemSmallIconList()
{
    // Never destroyed: its pictures must not outlive the application object.
    static CImageList* pList = []
    {
        auto* pNew = new CImageList;
        pNew->Create(ICON_SIZE, ICON_SIZE, ILC_MASK, 8, 8);
        return pNew;
    }();
    return pList;
}

int GetSystemIconIndex(const CString& strPath)
{
    // Pictures by kind, and kinds by the name's ending: a folder of many files asks the type
    // database once per ending.
    static std::map<QString, int> mapKinds;
    static std::map<QString, QString> mapEndings;
    const QFileInfo info(ToQString(strPath));
    const bool bFolder = strPath.Right(1) == "/" || info.isDir();
    const QString ending = bFolder ? QString() : info.suffix().toLower();
    QString kind = FOLDER_KIND;
    QMimeType type;
    if (!bFolder)
    {
        if (const auto known = mapEndings.find(ending); known != mapEndings.end())
            kind = known->second;
        else
        {
            type = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
            kind = type.name();
            mapEndings.emplace(ending, kind);
        }
    }
    if (const auto found = mapKinds.find(kind); found != mapKinds.end())
        return found->second;
    if (!bFolder && !type.isValid())
        type = QMimeDatabase().mimeTypeForName(kind);
    const QIcon icon = IconOfKind(type, bFolder);
    const int iIndex = icon.isNull() ? -1
                                     : CImageList::AddImage(GetSystemSmallIconList()->GetSafeHandle(),
                                                            icon.pixmap(ICON_SIZE, ICON_SIZE));
    if (iIndex >= 0)
        mapKinds.emplace(kind, iIndex);
    return iIndex;
}
