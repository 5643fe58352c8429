#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "app/ZoltApp.h"
#include "console/ChannelsManagerDialogInterface.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "platform/win/CodePage.h"
#include "tour/TourTest.h"

namespace
{
int g_iShown = 0;
CString g_strFile;

// A stand-in for the channels manager dialog: the first showing asks for a channel file, the
// second closes without a request.
class CChannelFileChooser : public CChannelsManagerDialogInterface
{
public:
    INT_PTR DoModal() override
    {
        if (++g_iShown == 1)
            if (CDADoc* pDoc = GetMainDAFrame()->GetDADocument())
                pDoc->GetChannelsManagerInput()->SetLoadRequest(true, "", g_strFile);
        return IDOK;
    }
    bool IsResetInputsRequested() const override { return false; }
    void ClearResetInputsRequest() override {}
    bool IsShowAgainRequested() const override { return false; }
};

// Advanced > Channels Manager as the microscopist loads a channel configuration of their own.
class ChannelsManagerTour : public TourTest
{
protected:
    void TearDown() override
    {
        SetChannelsManagerDialogMaker(nullptr);
        TourTest::TearDown();
    }
};
} // namespace

TEST_F(ChannelsManagerTour, AChannelFileChosenInTheManagerRenamesTheInputsOfTheAcquisition)
{
    ASSERT_TRUE(Start());
    const std::filesystem::path folder = DataFolder() / AnsiToUtf8("Kan\xE4le \xE9");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "force.cma", std::ios::binary)
        << "[Normal force]\r\n\r\n    Associated Primary Channel: Channel 1\r\n    Unit Name: V\r\n"
           "    Factor: 1.000000\r\n    Offset: 0.000000\r\n    Is default unit: true\r\n    Enable: true\r\n"
           "    Reverse: false\r\n\r\n";
    g_strFile = Utf8ToAnsi((folder / "force.cma").string());
    g_iShown = 0;
    SetChannelsManagerDialogMaker([]() -> std::unique_ptr<CChannelsManagerDialogInterface>
                                  { return std::make_unique<CChannelFileChooser>(); });
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    // The channel lists live with the acquisition.
    EXPECT_FALSE(Menu("Advanced/Channels Manager"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Advanced/Channels Manager"));
    EXPECT_EQ(g_iShown, 2);
    const CChannel* pChannel =
        App()->GetMainDAFrame()->GetDADocument()->GetChannelsManagerInput()->GetChannelByName("Channel 1",
                                                                                              false);
    ASSERT_NE(pChannel, nullptr);
    EXPECT_EQ(pChannel->GetName(), "Normal force");
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
