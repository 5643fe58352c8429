#include <gtest/gtest.h>

#include <string>

#include "foundation/ObjectUpdaterInterface.h"

namespace
{
struct CReceiver
{
    int calls = 0;
    LPCVOID pLast = nullptr;
    std::string text;
};

void Receive(void* pData, LPCVOID pArgument)
{
    auto* pReceiver = static_cast<CReceiver*>(pData);
    ++pReceiver->calls;
    pReceiver->pLast = pArgument;
}

void ReceiveText(void* pData, LPCVOID pArgument)
{
    static_cast<CReceiver*>(pData)->text = static_cast<const char*>(pArgument);
}
} // namespace

TEST(ObjectUpdaterInterfaceTest, NotifiesOnlyOnceAnUpdaterIsSet)
{
    CObjectUpdaterInterface updater;
    EXPECT_EQ(updater.GetUpdaterKind(), 0);
    updater.NotifyText("ignored");
    updater.NotifyObject(&updater);

    CReceiver receiver;
    int object = 0;
    updater.SetUpdater(&receiver, Receive, 3);
    EXPECT_EQ(updater.GetUpdaterKind(), 3);
    updater.NotifyObject(&object);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.pLast, &object);

    updater.SetUpdater(&receiver, ReceiveText, 1);
    updater.NotifyText("Topography");
    EXPECT_EQ(receiver.text, "Topography");

    updater.SetUpdater(nullptr, Receive, 1);
    updater.NotifyObject(&object);
    EXPECT_EQ(receiver.calls, 1);
}
