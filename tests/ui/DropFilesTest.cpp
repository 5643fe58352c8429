#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"

namespace
{
class CDropTargetWnd : public CWnd
{
public:
    std::vector<CString> m_arrFiles;
    POINT m_ptDrop = {-1, -1};
    int m_iDrops = 0;
    bool m_bLeaveToDefault = false;
    HDROP m_hLastDrop = nullptr;

protected:
    void OnDropFiles(HDROP hDropInfo)
    {
        ++m_iDrops;
        m_hLastDrop = hDropInfo;
        const UINT nFiles = DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < nFiles; ++i)
        {
            CString strPath;
            const UINT nLength = DragQueryFile(hDropInfo, i, nullptr, 0);
            DragQueryFile(hDropInfo, i, strPath.GetBufferSetLength(static_cast<int>(nLength)), nLength + 1);
            m_arrFiles.push_back(strPath);
        }
        DragQueryPoint(hDropInfo, &m_ptDrop);
        if (m_bLeaveToDefault)
            CWnd::OnDropFiles(hDropInfo);
        else
            DragFinish(hDropInfo);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropTargetWnd, CWnd)
ON_WM_DROPFILES()
END_MESSAGE_MAP()

class DropFilesTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_wnd.Create(nullptr, "Drop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 200),
                                 nullptr, 0));
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }

    // Drags the files onto the window as the desktop does: enter, then drop. TRUE when the
    // window accepted the drag.
    bool Drop(const QList<QUrl>& urls, QPoint ptDrop)
    {
        QMimeData data;
        data.setUrls(urls);
        QWidget* pWidget = m_wnd.GetWidget();
        QDragEnterEvent enter(ptDrop, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(ptDrop), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &drop);
        return drop.isAccepted();
    }

    CDropTargetWnd m_wnd;
};
} // namespace

TEST(DropFiles, QueriesFollowTheSizesAskedFor)
{
    const HDROP hDrop = CreateDrop({CString("/data/a.stm"), CString("/data/Messung \xB5m.stm")}, {3, 4});
    ASSERT_NE(hDrop, nullptr);
    EXPECT_EQ(DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileA(hDrop, 1, nullptr, 0), 20u);
    char szPath[8];
    EXPECT_EQ(DragQueryFileA(hDrop, 1, szPath, sizeof(szPath)), 7u);
    EXPECT_STREQ(szPath, "/data/M");
    EXPECT_EQ(DragQueryFileA(hDrop, 2, szPath, sizeof(szPath)), 0u);
    EXPECT_EQ(DragQueryFileA(hDrop, 0, szPath, 0), 0u);
    POINT point = {};
    EXPECT_TRUE(DragQueryPoint(hDrop, &point));
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, 4);

    DragFinish(hDrop);
    EXPECT_EQ(DragQueryFileA(hDrop, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_FALSE(DragQueryPoint(hDrop, &point));
    DragFinish(hDrop);
    EXPECT_EQ(CreateDrop({}, {0, 0}), nullptr);
}

TEST_F(DropFilesTest, DroppedFilesArriveInTheProgramsCodePage)
{
    m_wnd.DragAcceptFiles(TRUE);
    ASSERT_TRUE(Drop({QUrl::fromLocalFile(QString::fromUtf8("/data/Gr\xC3\xB6\xC3\x9F"
                                                            "e.stm")),
                      QUrl::fromLocalFile(QString::fromUtf8("/data/\xE6\x97\xA5\xE6\x9C\xAC.stm")),
                      QUrl("https://example.org/remote.stm"), QUrl::fromLocalFile("/data/plain.stm")},
                     QPoint(12, 34)));
    EXPECT_EQ(m_wnd.m_iDrops, 1);
    // The name that Windows-1252 cannot spell is left out, and so is the remote one.
    EXPECT_EQ(m_wnd.m_arrFiles, (std::vector<CString>{CString("/data/Gr\xF6\xDF"
                                                              "e.stm"),
                                                      CString("/data/plain.stm")}));
    EXPECT_EQ(m_wnd.m_ptDrop.x, 12);
    EXPECT_EQ(m_wnd.m_ptDrop.y, 34);
}

TEST_F(DropFilesTest, ADropOfNoUsableNameSendsNothing)
{
    m_wnd.DragAcceptFiles(TRUE);
    Drop({QUrl::fromLocalFile(QString::fromUtf8("/data/\xE6\x97\xA5.stm"))}, QPoint(1, 1));
    EXPECT_EQ(m_wnd.m_iDrops, 0);
}

TEST_F(DropFilesTest, AWindowThatDoesNotAcceptFilesRefusesTheDrag)
{
    EXPECT_FALSE(Drop({QUrl::fromLocalFile("/data/a.stm")}, QPoint(1, 1)));
    m_wnd.DragAcceptFiles(TRUE);
    m_wnd.DragAcceptFiles(FALSE);
    EXPECT_FALSE(Drop({QUrl::fromLocalFile("/data/a.stm")}, QPoint(1, 1)));
    EXPECT_EQ(m_wnd.m_iDrops, 0);
}

TEST_F(DropFilesTest, TheDefaultHandlingFreesTheDrop)
{
    m_wnd.DragAcceptFiles(TRUE);
    m_wnd.m_bLeaveToDefault = true;
    ASSERT_TRUE(Drop({QUrl::fromLocalFile("/data/a.stm")}, QPoint(1, 1)));
    ASSERT_EQ(m_wnd.m_iDrops, 1);
    EXPECT_EQ(DragQueryFileA(m_wnd.m_hLastDrop, 0xFFFFFFFF, nullptr, 0), 0u);
}
