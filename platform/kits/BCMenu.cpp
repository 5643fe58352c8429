#include "platform/kits/BCMenu.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include <new>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/ToolBar.h"
#include "platform/win/LogSink.h"
#include "platform/win/String.h"

namespace
{
// The toolbar bitmaps' image width and their transparent colour.
constexpr int TOOLBAR_IMAGE_WIDTH = 16;
constexpr COLORREF TOOLBAR_MASK_COLOR = RGB(255, 0, 255);
} // namespace

BCMenu::~BCMenu()
{
    for (const std::unique_ptr<BCMenu>& pSubMenu : m_arrSubMenus)
        pSubMenu->Detach();
}

BCMenu* BCMenu::ObjectOf(CMenu* pSubMenu)
{
    if (auto* pOwn = dynamic_cast<BCMenu*>(pSubMenu))
        return pOwn;
    try
    {
        auto pObject = std::make_unique<BCMenu>();
        // A submenu that another object holds already cannot be this menu's too.
        if (!pObject->Attach(pSubMenu->GetSafeHmenu()))
            return nullptr;
        m_arrSubMenus.push_back(std::move(pObject));
        return m_arrSubMenus.back().get();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[BCMenu::GetSubBCMenu] Out of memory");
        return nullptr;
    }
}

BCMenu* BCMenu::GetSubBCMenu(const char* lpszSubMenuName)
{
    if (!lpszSubMenuName || !GetSafeHmenu())
        return nullptr;
    const int nCount = GetMenuItemCount();
    for (int nPos = 0; nPos < nCount; ++nPos)
    {
        CMenu* pSubMenu = GetSubMenu(nPos);
        if (!pSubMenu)
            continue;
        CString strText;
        GetMenuString(static_cast<UINT>(nPos), strText, MF_BYPOSITION);
        BCMenu* pObject = ObjectOf(pSubMenu);
        if (!pObject)
            continue;
        if (strText == lpszSubMenuName)
            return pObject;
        if (BCMenu* pDeeper = pObject->GetSubBCMenu(lpszSubMenuName))
            return pDeeper;
    }
    return nullptr;
}

BOOL BCMenu::LoadToolbar(UINT nToolBarID)
{
    std::vector<UINT> arrIDs;
    CBitmap bitmap;
    CImageList images;
    BITMAP info{};
    if (!GetSafeHmenu() || !GetToolBarResource(nToolBarID, &arrIDs) || !bitmap.LoadBitmap(nToolBarID) ||
        !bitmap.GetBitmap(&info) ||
        !images.Create(TOOLBAR_IMAGE_WIDTH, info.bmHeight, ILC_COLOR16 | ILC_MASK,
                       info.bmWidth / TOOLBAR_IMAGE_WIDTH, 0) ||
        images.Add(&bitmap, TOOLBAR_MASK_COLOR) < 0)
    {
        LogMessage("[BCMenu::LoadToolbar] No images of toolbar %u", nToolBarID);
        return FALSE;
    }
    try
    {
        // Separators have no image; the buttons take the images in their order.
        std::map<UINT, int> mapImages;
        int nImage = 0;
        for (const UINT nID : arrIDs)
            if (nID != ID_TOOLBAR_SEPARATOR)
                mapImages.emplace(nID, nImage++);
        SetItemImages(mapImages, images);
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[BCMenu::LoadToolbar] Out of memory");
        return FALSE;
    }
}

void BCMenu::SetItemImages(const std::map<UINT, int>& mapImages, HIMAGELIST hImages)
{
    const QMenu* pMenu = GetQMenu();
    if (!pMenu)
        return;
    for (QAction* pAction : pMenu->actions())
    {
        if (pAction->isSeparator() || pAction->menu())
            continue;
        const auto it = mapImages.find(pAction->data().toUInt());
        if (it == mapImages.end())
            continue;
        const QPixmap image = CImageList::GetImage(hImages, it->second);
        if (!image.isNull())
            pAction->setIcon(QIcon(image));
    }
    for (int nPos = 0; nPos < GetMenuItemCount(); ++nPos)
        if (CMenu* pSubMenu = GetSubMenu(nPos))
            if (BCMenu* pObject = ObjectOf(pSubMenu))
                pObject->SetItemImages(mapImages, hImages);
}
