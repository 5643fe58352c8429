#include <gtest/gtest.h>

#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ViewerSettings.h"
#include "common/TestChannels.h"
#include "data/ImageSTMAcquired.h"

namespace
{
// A document with forward and backward images at data indices 0 and 5, and no image at 9.
class ChannelsViewerManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i : {0, 5})
        {
            m_doc.m_ppDataFwd[i] = new CImageSTMAcquired(TRUE, 0);
            m_doc.m_ppDataBck[i] = new CImageSTMAcquired(FALSE, 0);
        }
        SetDADoc(&m_doc);
        SetScanOptions(&m_scanOptions);
        m_pManager = GetChannelsViewerManager();
    }
    void TearDown() override
    {
        SetScanOptions(nullptr);
        SetDADoc(nullptr);
    }
    // Slot iSlot of view iView of window iWindow shows the channel, the view marked to be saved.
    CViewerChannelSettings* Show(int iWindow, int iView, int iSlot, CChannelInput* pChannel, int iDirection)
    {
        CViewerSettings* pView = m_pManager->GetSettings(iWindow)->GetView(iView);
        pView->SetSave(true);
        CViewerChannelSettings* pSlot = pView->GetChannelSettings(iSlot);
        pSlot->SetChannel(pChannel);
        pSlot->SetDirection(iDirection);
        pSlot->SetShown(true);
        return pSlot;
    }
    std::vector<CImageSTMAcquired*> Displayed(std::vector<CChannelInput*>* parrChannels = nullptr) const
    {
        std::vector<CImageSTMAcquired*> arrImages{m_doc.m_ppDataFwd[0]};
        std::vector<CChannelInput*> arrChannels{nullptr, nullptr};
        m_pManager->GetDisplayedImages(arrImages, arrChannels);
        EXPECT_EQ(arrImages.size(), arrChannels.size());
        EXPECT_EQ(m_pManager->GetDisplayedImageCount(), static_cast<int>(arrImages.size()));
        if (parrChannels)
            *parrChannels = arrChannels;
        return arrImages;
    }

    CDADoc m_doc;
    CScanOptions m_scanOptions;
    CChannelsViewerManager* m_pManager = nullptr;
    CTestInputChannel m_topography{"Topography", 0};
    CTestInputChannel m_channel5{"Channel 5", 5};
    CTestInputChannel m_missing{"Channel 9", 9};
};

TEST_F(ChannelsViewerManagerTest, TheDocumentsLayoutsAndTheirViews)
{
    ASSERT_NE(m_pManager, nullptr);
    EXPECT_EQ(m_pManager, m_doc.m_pChannelsViewerManager.get());
    for (int i = 0; i < CHANNELS_VIEWER_WINDOWS; ++i)
    {
        const CChannelsViewerSettings* pLayout = m_pManager->GetSettings(i);
        ASSERT_NE(pLayout, nullptr);
        EXPECT_EQ(pLayout->GetIndex(), i);
        EXPECT_EQ(pLayout->GetMaxNumberOfViews(), i == 0 ? 1 : 16);
        EXPECT_EQ(pLayout->GetNumberOfViews(), 1);
        EXPECT_EQ(pLayout->GetView(pLayout->GetMaxNumberOfViews()), nullptr);
        EXPECT_EQ(pLayout->GetView(-1), nullptr);
        EXPECT_EQ(pLayout->GetView(0)->GetViewIndex(), 0);
        EXPECT_EQ(pLayout->GetView(0)->GetChannelSettings(2), nullptr);
    }
    EXPECT_EQ(m_pManager->GetSettings(-1), nullptr);
    EXPECT_EQ(m_pManager->GetSettings(3), nullptr);
    // Nothing marked: nothing displayed, and the arrays handed in are emptied.
    EXPECT_TRUE(Displayed().empty());
    SetDADoc(nullptr);
    EXPECT_EQ(GetChannelsViewerManager(), nullptr);
}

TEST_F(ChannelsViewerManagerTest, ImagesOfSavedViewsOnceEachInViewerOrder)
{
    Show(1, 0, 0, &m_channel5, VIEWER_DIRECTION_BOTH);
    Show(0, 0, 0, &m_topography, VIEWER_DIRECTION_FORWARD);
    // The same channel again, both directions: only its backward image is new.
    Show(2, 0, 1, &m_topography, VIEWER_DIRECTION_BOTH);
    // A channel without images, and a slot without channel, add nothing.
    Show(1, 0, 1, &m_missing, VIEWER_DIRECTION_BOTH);
    Show(2, 0, 0, nullptr, VIEWER_DIRECTION_BOTH);
    std::vector<CChannelInput*> arrChannels;
    const std::vector<CImageSTMAcquired*> arrImages = Displayed(&arrChannels);
    const std::vector<CImageSTMAcquired*> expected = {m_doc.m_ppDataFwd[0], m_doc.m_ppDataFwd[5],
                                                      m_doc.m_ppDataBck[5], m_doc.m_ppDataBck[0]};
    EXPECT_EQ(arrImages, expected);
    EXPECT_EQ(arrChannels,
              (std::vector<CChannelInput*>{&m_topography, &m_channel5, &m_channel5, &m_topography}));

    // Forward only scans have no backward image.
    m_scanOptions.m_iXScanMode = 0;
    EXPECT_EQ(Displayed(), (std::vector<CImageSTMAcquired*>{m_doc.m_ppDataFwd[0], m_doc.m_ppDataFwd[5]}));
}

TEST_F(ChannelsViewerManagerTest, HiddenWindowsViewsAndSlotsAndUnsavedViewsAddNothing)
{
    struct
    {
        const char* pszCase;
        void (*pfnHide)(CChannelsViewerManager&);
    } const cases[] = {
        {"window hidden", [](CChannelsViewerManager& m) { m.GetSettings(1)->SetVisible(false); }},
        {"view beyond the number shown",
         [](CChannelsViewerManager& m) { m.GetSettings(1)->SetNumberOfViews(3); }},
        {"no views shown", [](CChannelsViewerManager& m) { m.GetSettings(1)->SetNumberOfViews(0); }},
        {"view not saved", [](CChannelsViewerManager& m) { m.GetSettings(1)->GetView(3)->SetSave(false); }},
        {"slot hidden", [](CChannelsViewerManager& m)
         { m.GetSettings(1)->GetView(3)->GetChannelSettings(1)->SetShown(false); }},
    };
    for (const auto& test : cases)
    {
        Show(1, 3, 1, &m_channel5, VIEWER_DIRECTION_BACKWARD);
        m_pManager->GetSettings(1)->SetVisible(true);
        m_pManager->GetSettings(1)->SetNumberOfViews(4);
        EXPECT_EQ(Displayed(), std::vector<CImageSTMAcquired*>{m_doc.m_ppDataBck[5]}) << test.pszCase;
        test.pfnHide(*m_pManager);
        EXPECT_TRUE(Displayed().empty()) << test.pszCase;
    }
    // More views asked for than the window has: all of them, no more.
    m_pManager->GetSettings(1)->SetNumberOfViews(40);
    EXPECT_EQ(m_pManager->GetSettings(1)->GetNumberOfViews(), 16);
}
TEST_F(ChannelsViewerManagerTest, RefreshingAllViewsTakesEachChannelsNewFactorInEveryViewOfTheArray)
{
    CTestInputChannel height("Height", 5, -1, 0.5);
    height.SetUnit("nm", 2.0, 0.0, 0);
    // A view shown, a view beyond the number shown and one of a hidden window all count.
    std::vector<CViewerChannelSettings*> arrSlots = {Show(0, 0, 0, &height, VIEWER_DIRECTION_FORWARD),
                                                     Show(1, 7, 1, &height, VIEWER_DIRECTION_FORWARD),
                                                     Show(2, 15, 0, &height, VIEWER_DIRECTION_FORWARD)};
    m_pManager->GetSettings(2)->SetVisible(false);
    for (CViewerChannelSettings* pSlot : arrSlots)
    {
        pSlot->SetUnit("nm");
        EXPECT_DOUBLE_EQ(pSlot->GetFactor(), 1.0);
    }
    CViewerChannelSettings* pEmpty = Show(1, 2, 0, nullptr, VIEWER_DIRECTION_FORWARD);

    // A new calibration of the channel reaches the slots only when the views are refreshed.
    height.SetFactor(6.0, 0);
    EXPECT_DOUBLE_EQ(arrSlots[1]->GetFactor(), 1.0);
    m_pManager->RefreshAllViews();
    for (const CViewerChannelSettings* pSlot : arrSlots)
        EXPECT_DOUBLE_EQ(pSlot->GetFactor(), 3.0);
    EXPECT_DOUBLE_EQ(pEmpty->GetFactor(), 1.0);

    // A unit the channel no longer has is shown in volts.
    height.SetUnitName("Hz", 0);
    m_pManager->RefreshAllViews();
    EXPECT_DOUBLE_EQ(arrSlots[0]->GetFactor(), 0.5);
}
TEST_F(ChannelsViewerManagerTest, FastAcquisitionShowsOnlyTheChannelsTheBoardSamples)
{
    Show(1, 0, 0, &m_channel5, VIEWER_DIRECTION_FORWARD);
    Show(1, 0, 1, &m_topography, VIEWER_DIRECTION_FORWARD);
    const std::vector<CImageSTMAcquired*> both = {m_doc.m_ppDataFwd[5], m_doc.m_ppDataFwd[0]};
    CFastAcqModeSettings fast;
    fast.SetAllowedChannel(0, 5);
    fast.SetAllowedChannel(1, 7);
    // Settings that exist but are off filter nothing.
    SetFastAcqModeSettings(&fast);
    EXPECT_EQ(Displayed(), both);
    fast.SetActive(true);
    EXPECT_EQ(Displayed(), std::vector<CImageSTMAcquired*>{m_doc.m_ppDataFwd[5]});
    // Slot 1 taking the topography's index brings it back.
    fast.SetAllowedChannel(1, 0);
    EXPECT_EQ(Displayed(), both);
    // Slots beyond the two are neither stored nor read.
    fast.SetAllowedChannel(2, 9);
    EXPECT_EQ(fast.GetAllowedChannel(2), -1);
    int iSlot = -1;
    EXPECT_TRUE(fast.IsAllowedChannel(0, &iSlot));
    EXPECT_EQ(iSlot, 1);
    EXPECT_FALSE(fast.IsAllowedChannel(9, &iSlot));
    SetFastAcqModeSettings(nullptr);
    EXPECT_EQ(Displayed(), both);
}
} // namespace
