#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>

#include "common/GuiTest.h"
#include "platform/kits/BCMenu.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBar.h"
#include "resources/Resource.h"

namespace
{
// The head picture is 64 x 48: four images of 16 x 48.
constexpr UINT ICON_BAR = IDB_BITMAP_HEAD;
constexpr UINT ID_FIRST = 41101;
constexpr UINT ID_SECOND = 41102;
constexpr UINT ID_THIRD = 41103;
constexpr UINT ID_ELSEWHERE = 41104;
constexpr UINT BAR_WITHOUT_BITMAP = 4711;

const QAction* ActionOf(const QMenu* pMenu, UINT nID)
{
    for (const QAction* pAction : pMenu->actions())
    {
        if (pAction->menu())
        {
            if (const QAction* pInner = ActionOf(pAction->menu(), nID))
                return pInner;
        }
        else if (pAction->data().toUInt() == nID)
            return pAction;
    }
    return nullptr;
}

QImage IconImage(const QMenu* pMenu, UINT nID)
{
    const QAction* pAction = ActionOf(pMenu, nID);
    if (!pAction || pAction->icon().isNull())
        return QImage();
    return pAction->icon().pixmap(QSize(16, 48)).toImage().convertToFormat(QImage::Format_ARGB32);
}

class BCMenuTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A separator takes no image: the second button shows image 1.
        ASSERT_TRUE(RegisterToolBarResource(ICON_BAR, {ID_FIRST, ID_TOOLBAR_SEPARATOR, ID_SECOND, ID_THIRD}));
        ASSERT_TRUE(RegisterToolBarResource(BAR_WITHOUT_BITMAP, {ID_FIRST}));
        ASSERT_TRUE(m_menu.CreatePopupMenu());
        m_menu.AppendMenu(MF_STRING, ID_FIRST, "First");
        m_menu.AppendMenu(MF_STRING, ID_ELSEWHERE, "Elsewhere");
        CMenu sub;
        ASSERT_TRUE(sub.CreatePopupMenu());
        sub.AppendMenu(MF_STRING, ID_SECOND, "Second");
        m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "More");
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(ICON_BAR));
        ASSERT_TRUE(m_images.Create(16, 48, ILC_COLOR16 | ILC_MASK, 4, 0));
        ASSERT_EQ(m_images.Add(&bitmap, RGB(255, 0, 255)), 0);
    }
    QImage Image(int nImage) const
    {
        return CImageList::GetImage(m_images, nImage).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    BCMenu m_menu;
    CImageList m_images;
};
} // namespace

TEST_F(BCMenuTest, ItemsTakeTheImagesOfTheirButtonsInSubmenusToo)
{
    ASSERT_TRUE(m_menu.LoadToolbar(ICON_BAR));
    const QMenu* pMenu = m_menu.GetQMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(IconImage(pMenu, ID_FIRST), Image(0));
    EXPECT_EQ(IconImage(pMenu, ID_SECOND), Image(1));
    EXPECT_NE(Image(0), Image(1));
    // A command that is no button of the bar keeps its item without an image.
    EXPECT_TRUE(IconImage(pMenu, ID_ELSEWHERE).isNull());
}

TEST_F(BCMenuTest, AMissingToolbarOrBitmapLeavesTheMenuAsItWas)
{
    EXPECT_FALSE(m_menu.LoadToolbar(BAR_WITHOUT_BITMAP));
    EXPECT_FALSE(m_menu.LoadToolbar(ICON_BAR + 1000));
    const QMenu* pMenu = m_menu.GetQMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_TRUE(IconImage(pMenu, ID_FIRST).isNull());
    BCMenu empty;
    EXPECT_FALSE(empty.LoadToolbar(ICON_BAR));
}
