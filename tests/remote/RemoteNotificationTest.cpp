#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/RemoteControlServices.h"
#include "common/TestChannels.h"
#include "data/ImageSTMAcquired.h"
#include "remote/LoopbackClient.h"
#include "remote/RemoteControlSettings.h"
#include "remote/RemoteControlThreadNotifications.h"
#include "remote/RemoteNotificationManager.h"

namespace
{
// A channel of one volt a count, whose current unit turns a raw sample s into s x factor.
std::unique_ptr<CChannelInput> MakeChannel(const char* pszName, const char* pszUnit, double lfFactor)
{
    auto pChannel = std::make_unique<CFixedScaleInputChannel>(1.0);
    pChannel->SetName(pszName);
    pChannel->SetUnit(pszUnit, lfFactor, 0.0, -1);
    return pChannel;
}

// An image of the direction whose row iRow holds the samples.
std::unique_ptr<CImageSTMAcquired> MakeImage(bool bForward, int iRows, int iRow,
                                             const std::vector<short>& arrRow)
{
    auto pImage =
        std::make_unique<CImageSTMAcquired>(bForward ? TRUE : FALSE, CImageSTMAcquired::LINE_KIND_ORDINARY);
    pImage->SetSize(iRows, static_cast<int>(arrRow.size()));
    for (std::size_t i = 0; i < arrRow.size(); ++i)
        pImage->m_mxData[iRow][i] = arrRow[i];
    return pImage;
}

std::string LineHead(const char* pszChannel, const char* pszUnit, const char* pszDirection, int iLine,
                     int iPoints)
{
    CString strHead;
    strHead.Format(
        "[info] Line acquired.Channel: \"%s\";Unit: \"%s\";Direction:%s;Index:%d;Points:%d;Data:\"",
        pszChannel, pszUnit, pszDirection, iLine, iPoints);
    return strHead.GetString();
}
} // namespace

// A notifications server of its own on a free loopback port, its manager and a client.
class RemoteNotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetRemoteControlSettings(&m_settings);
        m_settings.SetNotificationsPort(FindFreeLoopbackPort());
        m_pServer = new CRemoteControlThreadNotifications;
        ASSERT_TRUE(m_pServer->Start());
        ASSERT_TRUE(m_pServer->WaitForListening(REMOTE_ANSWER_BOUND_MS));
        m_manager.AttachServer(m_pServer);
    }
    // The client connected, and taken up by the server.
    void ConnectClient(CLoopbackClient* pClient)
    {
        ASSERT_TRUE(CameTrue([this] { return !m_pServer->IsConnected(); }));
        ASSERT_TRUE(pClient->Connect(m_settings.GetNotificationsPort()));
        ASSERT_TRUE(CameTrue([this] { return m_pServer->IsConnected(); }));
    }
    void TearDown() override
    {
        m_client.Close();
        m_manager.AttachServer(nullptr);
        CCommonThread::EndAndDelete(m_pServer);
        ClearRegistration(&m_settings, GetRemoteControlSettings, SetRemoteControlSettings);
    }

    CRemoteControlSettings m_settings;
    CRemoteNotificationManager m_manager;
    CRemoteControlThreadNotifications* m_pServer = nullptr;
    CLoopbackClient m_client;
};

TEST_F(RemoteNotificationTest, ALineNoticeCarriesTheChannelItsUnitAndSixSignificantDigits)
{
    ConnectClient(&m_client);
    m_manager.SetEnabled(REMOTE_NOTIFICATION_LINE_ACQUIRED, true);
    const auto pChannel = MakeChannel("Topography", "nm", 1.234567);
    const auto pForward = MakeImage(true, 20, 12, {1, 10, 100});
    m_manager.NotifyLineAcquired(pChannel.get(), 3, pForward.get(), 12);
    EXPECT_EQ(m_client.ReadText(),
              "[info] Line acquired.Channel: \"Topography\";Unit: \"nm\";Direction:forward;Index:12;Points:3;"
              "Data:\"1.23457 12.3457 123.457\"");

    // A backward line goes out from its end.
    const auto pLinear = MakeChannel("Channel 1", "V", 1.0);
    const auto pBackward = MakeImage(false, 4, 3, {1, 2, 3});
    m_manager.NotifyLineAcquired(pLinear.get(), 3, pBackward.get(), 3);
    EXPECT_EQ(m_client.ReadText(),
              LineHead("Channel 1", "V", "backward", 3, 3) + "3.00000 2.00000 1.00000\"");

    const struct
    {
        double lfFactor;
        const char* pszText;
    } values[] = {
        {0.0, "0"},
        {1234567.0, "1234567"},
        {0.000123456, "0.000123456"},
        {-2.5, "-2.50000"},
        {1e15, "1000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    const auto pOne = MakeImage(true, 1, 0, {1});
    for (const auto& value : values)
    {
        const auto pValueChannel = MakeChannel("Channel 2", "A", value.lfFactor);
        m_manager.NotifyLineAcquired(pValueChannel.get(), 1, pOne.get(), 0);
        EXPECT_EQ(m_client.ReadText(), LineHead("Channel 2", "A", "forward", 0, 1) + value.pszText + "\"")
            << value.pszText;
    }
}

TEST_F(RemoteNotificationTest, ALongLineIsSentWholeAndLinesOfTheSavedChannelsEachGetANotice)
{
    ConnectClient(&m_client);
    m_manager.SetEnabled(REMOTE_NOTIFICATION_LINE_ACQUIRED, true);
    const auto pChannel = MakeChannel("Topography", "nm", 1.0);
    const auto pImage = MakeImage(true, 1, 0, std::vector<short>(5000, 7));
    m_manager.NotifyLineAcquired(pChannel.get(), 5000, pImage.get(), 0);
    std::string strExpected = LineHead("Topography", "nm", "forward", 0, 5000);
    for (int i = 0; i < 5000; ++i)
        strExpected += i == 0 ? "7.00000" : " 7.00000";
    EXPECT_EQ(m_client.ReadText(), strExpected + "\"");

    // More points asked for than the image holds, or a line outside it, never read past it.
    m_manager.NotifyLineAcquired(pChannel.get(), 9000, pImage.get(), 0);
    EXPECT_EQ(m_client.ReadText().size(), strExpected.size() + 1);
    m_manager.NotifyLineAcquired(pChannel.get(), 1, pImage.get(), 1);

    // A position without a channel is skipped.
    const auto pSecond = MakeChannel("Channel 1", "V", 1.0);
    const auto pSmall = MakeImage(false, 1, 0, {2});
    std::vector<CImageSTMAcquired*> arrImages = {pSmall.get(), pSmall.get(), pSmall.get()};
    std::vector<CChannelInput*> arrChannels = {pSecond.get(), nullptr, pChannel.get()};
    m_manager.NotifyLinesAcquired(arrImages, arrChannels, 0, 1);
    EXPECT_EQ(m_client.ReadTexts(2),
              (std::vector<std::string>{LineHead("Channel 1", "V", "backward", 0, 1) + "2.00000\"",
                                        LineHead("Topography", "nm", "backward", 0, 1) + "2.00000\""}));
    EXPECT_EQ(m_client.ReadTexts(1, 200).size(), 0u);
}

TEST_F(RemoteNotificationTest, OnlyTheEnabledNoticesGoOutAndSavedFilesAreListedInQuotes)
{
    ConnectClient(&m_client);
    m_manager.NotifyImageSaved({"a.top"});
    m_manager.NotifyCommandAck("Ok.");
    m_manager.SetEnabled(5, true);
    EXPECT_FALSE(m_manager.IsEnabled(5));
    EXPECT_FALSE(m_manager.IsEnabled(-1));
    for (int iType = 0; iType < REMOTE_NOTIFICATION_TYPES; ++iType)
        EXPECT_FALSE(m_manager.IsEnabled(iType));
    m_manager.SetEnabled(REMOTE_NOTIFICATION_IMAGE_SAVED, true);
    m_manager.SetEnabled(REMOTE_NOTIFICATION_CURVE_SAVED, true);
    m_manager.SetEnabled(REMOTE_NOTIFICATION_COMMAND_ACK, true);
    m_manager.NotifyImageSaved({"C:/Data/MyFile_0007.f.top", "C:/Data/MyFile_0007.b.top"});
    m_manager.NotifyCurveSaved({"one.fz"});
    m_manager.NotifyCommandAck("{1} Ok.");
    m_manager.NotifyImageFinished();
    EXPECT_EQ(m_client.ReadTexts(3),
              (std::vector<std::string>{
                  "[info] Image saved. \"C:/Data/MyFile_0007.f.top\" \"C:/Data/MyFile_0007.b.top\"",
                  "[info] Curve saved. \"one.fz\"", "[ack] {1} Ok."}));
    EXPECT_EQ(m_client.ReadTexts(1, 200).size(), 0u) << "image finished is off";
    std::vector<CString> arrNames;
    CRemoteNotificationManager::GetTypeNames(&arrNames);
    EXPECT_EQ(arrNames, (std::vector<CString>{"Command ACK", "Line Acquired", "Image Finished", "Image Saved",
                                              "Curve Saved"}));
    EXPECT_EQ(CRemoteNotificationManager::FormatFileList(nullptr), "");
}

TEST_F(RemoteNotificationTest, AtMostTwoHundredTextsWaitForTheClientAndTheyArriveInOrder)
{
    int nPosted = 0;
    for (int i = 0; i < 250; ++i)
    {
        CString strText;
        strText.Format("text %d", i);
        nPosted += m_manager.Post(strText) ? 1 : 0;
    }
    EXPECT_EQ(nPosted, REMOTE_MAX_NOTIFICATIONS);
    EXPECT_EQ(m_pServer->GetQueueCount(), REMOTE_MAX_NOTIFICATIONS);
    ConnectClient(&m_client);
    const std::vector<std::string> texts = m_client.ReadTexts(REMOTE_MAX_NOTIFICATIONS);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(REMOTE_MAX_NOTIFICATIONS));
    EXPECT_EQ(m_client.ReadTexts(1, 200).size(), 0u);
    for (int i = 0; i < REMOTE_MAX_NOTIFICATIONS; ++i)
        EXPECT_EQ(texts[static_cast<std::size_t>(i)], "text " + std::to_string(i));
}

TEST_F(RemoteNotificationTest, ASlowReaderGetsEveryTextWholeAndBytesSentToTheServerAreDiscarded)
{
    ConnectClient(&m_client);
    // Far more than the socket buffers hold: the server sends what the socket takes, keeps the rest
    // and goes on where it stopped.
    const std::string strBlock(20000, 'n');
    ASSERT_TRUE(m_client.Send(std::string(100000, 'x') + "$$garbage"));
    int nPosted = 0;
    for (int i = 0; i < 150; ++i)
        nPosted += m_manager.Post((std::to_string(i) + ":" + strBlock).c_str()) ? 1 : 0;
    ASSERT_EQ(nPosted, 150);
    const std::vector<std::string> texts = m_client.ReadTexts(150);
    ASSERT_EQ(texts.size(), 150u);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], std::to_string(i) + ":" + strBlock) << i;
}

TEST_F(RemoteNotificationTest, APeerThatClosesOrShutsItsSendingSideIsDisconnectedAndTheNextServed)
{
    ConnectClient(&m_client);
    m_client.ShutDownSending();
    EXPECT_TRUE(m_client.WaitForClose());
    m_client.Close();
    ConnectClient(&m_client);
    m_manager.Post("after");
    EXPECT_EQ(m_client.ReadText(1000), "after");
    m_client.Close();
    CLoopbackClient next;
    ConnectClient(&next);
    m_manager.Post("next");
    EXPECT_EQ(next.ReadText(1000), "next");
}

TEST_F(RemoteNotificationTest, TheAcquisitionsCurveSavesReachTheClientsWhenTheirNoticeIsOn)
{
    ConnectClient(&m_client);
    SetRemoteNotificationManager(&m_manager);
    NotifyRemoteCurveSaved({"tip_0007_Normal Force.fz.cur"});
    EXPECT_EQ(m_client.ReadTexts(1, 200).size(), 0u) << "the curve notice is off";
    m_manager.SetEnabled(REMOTE_NOTIFICATION_CURVE_SAVED, true);
    NotifyRemoteCurveSaved({"tip_0007_Normal Force.fz.cur", "tip_0008_Normal Force.fz.cur"});
    EXPECT_EQ(m_client.ReadText(),
              "[info] Curve saved. \"tip_0007_Normal Force.fz.cur\" \"tip_0008_Normal Force.fz.cur\"");
    SetRemoteNotificationManager(nullptr);
    // Without a manager nothing is told, and nothing fails.
    NotifyRemoteCurveSaved({"x.cur"});
}
