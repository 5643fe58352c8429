#include "devices/WndNotificationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr UINT WM_TEST_NOTIFICATION = WM_APP + 0x99;

// Takes the texts it is handed, as their owner.
class CNotifiedWnd : public CWnd
{
public:
    std::vector<std::string> m_arrTexts;

protected:
    LRESULT OnNotification(WPARAM wParam, LPARAM)
    {
        auto* pText = reinterpret_cast<CString*>(wParam);
        m_arrTexts.emplace_back(pText->GetString());
        delete pText;
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifiedWnd, CWnd)
ON_MESSAGE(WM_TEST_NOTIFICATION, &CNotifiedWnd::OnNotification)
END_MESSAGE_MAP()

class WndNotificationManagerTest : public GuiTest
{
};
} // namespace

TEST_F(WndNotificationManagerTest, EachPayloadReachesTheWindowAsATextItOwns)
{
    CWndNotificationManager manager(WM_TEST_NOTIFICATION);
    // No window yet: dropped, nothing allocated for nobody.
    manager.Notify("before");
    CNotifiedWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "Notified", WS_OVERLAPPEDWINDOW, CRect(0, 0, 60, 40), nullptr, 0));
    manager.SetWindow(wnd.GetSafeHwnd());
    // From a worker, as the link's worker calls it.
    EXPECT_EQ(RunOnWorkerWithEvents(
                  [&manager]() -> DWORD
                  {
                      manager.Notify(" ADCs: 100 2048 4095");
                      manager.Notify("2");
                      return 0;
                  }),
              0u);
    PumpPendingMessages();
    EXPECT_EQ(wnd.m_arrTexts, (std::vector<std::string>{" ADCs: 100 2048 4095", "2"}));

    // A window gone: nothing is posted to it, and no text is left behind.
    wnd.DestroyWindow();
    manager.Notify("after");
    PumpPendingMessages();
    EXPECT_EQ(wnd.m_arrTexts.size(), 2u);
    manager.SetWindow(nullptr);
    manager.Notify("none");
}
