#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <vector>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ViewerSettings.h"
#include "common/ClipboardHolder.h"
#include "common/GuiTest.h"
#include "common/TestChannels.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/LineFit.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/Clipboard.h"

namespace
{
// Volts per count of the test channels: 1 count is 0.5 V, and 20 nm in the "nm" unit.
constexpr double SCALE = 0.5;

// A document whose input channels are "Channel 1" (physical 1, data index 1, acquired), "Channel 2"
// (physical 2, data index 2, not acquired) and "Channel 3" (physical 3, data index 3, acquired),
// each in V and nm.
class ViewerSettingsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        CChannelsManagerInput& manager = *m_doc.GetChannelsManagerInput();
        for (int i = 1; i <= 3; ++i)
        {
            CString strName;
            strName.Format("Channel %d", i);
            CChannelInput* pChannel =
                AddTestInputChannel(manager, strName, i, i, CString(), PRIMARY_GROUP_STANDARD, false, SCALE);
            pChannel->SetUnit("nm", 40.0, 0.0, -1);
            pChannel->SetEnabled(i != 2);
            m_tpChannels[i] = pChannel;
        }
        SetDADoc(&m_doc);
        SetScanOptions(&m_options);
    }
    void TearDown() override
    {
        SetScanOptions(nullptr);
        SetDADoc(nullptr);
        GuiTest::TearDown();
    }
    // A forward image of one row at the data index, holding the DAC samples.
    void SetRow(int iIndex, const std::vector<short>& arrRow, bool bForward = true)
    {
        auto* pImage = new CImageSTMAcquired(bForward ? TRUE : FALSE, 0);
        pImage->SetSize(1, static_cast<int>(arrRow.size()));
        for (std::size_t i = 0; i < arrRow.size(); ++i)
            pImage->m_mxData[0][i] = arrRow[i];
        CImageSTMAcquired*& pSlot = bForward ? m_doc.m_ppDataFwd[iIndex] : m_doc.m_ppDataBck[iIndex];
        delete pSlot;
        pSlot = pImage;
    }

    CScanOptions m_options;
    CDADoc m_doc;
    CChannelInput* m_tpChannels[4] = {};
};

TEST_F(ViewerSettingsTest, ANewViewShowsTheFirstAcquiredChannelInVolts)
{
    CViewerSettings view(1, 2);
    const CViewerChannelSettings* pSlot = view.GetChannelSettings(0);
    EXPECT_EQ(pSlot->GetChannel(), m_tpChannels[1]);
    EXPECT_EQ(view.GetChannelSettings(1)->GetChannel(), m_tpChannels[1]);
    EXPECT_EQ(pSlot->m_strUnit, "V");
    EXPECT_EQ(pSlot->m_strFilter, "None");
    EXPECT_EQ(pSlot->GetDirection(), VIEWER_DIRECTION_FORWARD);
    EXPECT_EQ(pSlot->m_lfRange, 1.0);
    EXPECT_EQ(pSlot->m_lfOffset, 0.0);
    EXPECT_TRUE(pSlot->IsShown());
    EXPECT_DOUBLE_EQ(pSlot->GetFactor(), SCALE);
    EXPECT_EQ(view.GetSectionName(), "Image 3");
    EXPECT_EQ(view.GetTitle(), "3.Channel 1(V)F-None");
    EXPECT_EQ(view.GetChannelSettings(2), nullptr);
}

TEST_F(ViewerSettingsTest, CaptionsFollowTheFirstSlot)
{
    struct Case_t
    {
        int iWindow;
        int iView;
        int iDirection;
        bool bShown;
        const char* pszFilter;
        const char* pszTitle;
    };
    const Case_t cases[] = {
        {0, 0, VIEWER_DIRECTION_BOTH, true, "Plane", "Channel 1(V)FB-Plane"},
        {1, 0, VIEWER_DIRECTION_BACKWARD, true, "None", "1.Channel 1(V)B-None"},
        {2, 15, VIEWER_DIRECTION_FORWARD, true, "Deri", "16.Channel 1(V)F-Deri"},
        // Hidden: the view number counts from 0 here.
        {1, 3, VIEWER_DIRECTION_FORWARD, false, "Offset", "3.Nothing-Offset"},
    };
    for (const Case_t& c : cases)
    {
        CViewerSettings view(c.iWindow, c.iView);
        CViewerChannelSettings* pSlot = view.GetChannelSettings(0);
        pSlot->SetDirection(c.iDirection);
        pSlot->SetShown(c.bShown);
        pSlot->m_strFilter = c.pszFilter;
        EXPECT_EQ(view.GetTitle(), c.pszTitle);
    }
}

TEST_F(ViewerSettingsTest, TheFactorFollowsChannelAndUnit)
{
    CViewerChannelSettings slot;
    slot.SetUnit("nm");
    EXPECT_DOUBLE_EQ(slot.GetFactor(), 40.0 * SCALE);
    // A unit the channel cannot give counts as volts rather than as the lookup's -1.
    slot.SetUnit("pA");
    EXPECT_DOUBLE_EQ(slot.GetFactor(), SCALE);
    slot.SetUnit("nm");
    slot.SetChannel(nullptr);
    EXPECT_EQ(slot.GetFactor(), 1.0);
    EXPECT_EQ(slot.GetChannelName(), "");
    m_tpChannels[3]->SetFactor(10.0, 1);
    slot.SetChannel(m_tpChannels[3]);
    EXPECT_DOUBLE_EQ(slot.GetFactor(), 10.0 * SCALE);
    m_tpChannels[3]->SetFactor(80.0, 1);
    slot.UpdateFactor();
    EXPECT_DOUBLE_EQ(slot.GetFactor(), 80.0 * SCALE);
}

TEST_F(ViewerSettingsTest, ReadingOutsideOscilloscopeModeShowsOneDirectionOfTheFirstSlot)
{
    struct Case_t
    {
        const char* pszOsci;
        const char* pszForward;
        const char* pszBackward;
        const char* pszVisible;
        int iDirection;
        bool bSecondShown;
    };
    const Case_t cases[] = {
        {"No", "Yes", "Yes", "Yes", VIEWER_DIRECTION_FORWARD, false},
        {"No", "No", "No", "No", VIEWER_DIRECTION_FORWARD, false},
        {"No", "No", "Yes", "No", VIEWER_DIRECTION_BACKWARD, false},
        {"Yes", "Yes", "Yes", "No", VIEWER_DIRECTION_BOTH, true},
    };
    for (const Case_t& c : cases)
    {
        CParametersFile file;
        file.SetString("Image 1", "Osci", c.pszOsci);
        for (const char* pszSlot : {"Channel 1", "Channel 2"})
        {
            const CString strSlot = pszSlot;
            file.SetString("Image 1", strSlot, "Channel 3");
            file.SetString("Image 1", strSlot + " Forward", c.pszForward);
            file.SetString("Image 1", strSlot + " Backward", c.pszBackward);
            file.SetString("Image 1", strSlot + " Visible", "Yes");
        }
        file.SetString("Image 1", "Channel 1 Visible", c.pszVisible);
        CViewerSettings view(1, 0);
        view.Read(file);
        EXPECT_EQ(view.IsOsci(), CString(c.pszOsci) == "Yes");
        EXPECT_EQ(view.GetChannelSettings(0)->GetDirection(), c.iDirection) << c.pszOsci << c.pszForward;
        EXPECT_TRUE(view.GetChannelSettings(0)->IsShown());
        EXPECT_EQ(view.GetChannelSettings(1)->IsShown(), c.bSecondShown);
        EXPECT_EQ(view.GetChannelSettings(0)->GetChannel(), m_tpChannels[3]);
    }
}

TEST_F(ViewerSettingsTest, UnknownChannelsAndUnitsFallBack)
{
    CParametersFile file;
    file.SetString("Second Image 2", "Channel 1", "No such channel");
    file.SetString("Second Image 2", "Channel 1 Unit", "nm");
    file.SetString("Second Image 2", "Channel 2", "Channel 3");
    file.SetString("Second Image 2", "Channel 2 Unit", "pA");
    CViewerSettings view(2, 1);
    view.Read(file);
    EXPECT_EQ(view.GetChannelSettings(0)->GetChannel(), m_tpChannels[1]);
    EXPECT_EQ(view.GetChannelSettings(0)->m_strUnit, "nm");
    EXPECT_DOUBLE_EQ(view.GetChannelSettings(0)->GetFactor(), 40.0 * SCALE);
    EXPECT_EQ(view.GetChannelSettings(1)->GetChannel(), m_tpChannels[3]);
    EXPECT_EQ(view.GetChannelSettings(1)->m_strUnit, m_tpChannels[3]->GetUnitName());
}

TEST_F(ViewerSettingsTest, OnlyTheGeneralScreenDrawsIn3DAndLeavingOscilloscopeModeReduces)
{
    CViewerSettings viewer(1, 0);
    viewer.Set3DRepresentation(true);
    EXPECT_FALSE(viewer.Is3DRepresentation());
    CViewerSettings general(0, 0);
    general.Set3DRepresentation(true);
    EXPECT_TRUE(general.Is3DRepresentation());

    general.SetOsci(true);
    general.SetXY(true);
    general.GetChannelSettings(0)->SetDirection(VIEWER_DIRECTION_BOTH);
    general.GetChannelSettings(1)->SetDirection(VIEWER_DIRECTION_BOTH);
    general.GetChannelSettings(1)->SetShown(true);
    // The value it has already: nothing is left.
    general.SetOsci(true);
    EXPECT_TRUE(general.IsXY());
    general.SetOsci(false);
    EXPECT_FALSE(general.IsXY());
    EXPECT_FALSE(general.GetChannelSettings(1)->IsShown());
    EXPECT_EQ(general.GetChannelSettings(0)->GetDirection(), VIEWER_DIRECTION_FORWARD);
    EXPECT_EQ(general.GetChannelSettings(1)->GetDirection(), VIEWER_DIRECTION_FORWARD);
}

TEST_F(ViewerSettingsTest, SwappingExchangesTheSlots)
{
    CViewerSettings view(1, 0);
    CViewerChannelSettings* pFirst = view.GetChannelSettings(0);
    CViewerChannelSettings* pSecond = view.GetChannelSettings(1);
    pSecond->SetChannel(m_tpChannels[3]);
    pSecond->SetUnit("nm");
    pSecond->m_strFilter = "Deri";
    pSecond->m_lfRange = 7.0;
    pSecond->SetDirection(VIEWER_DIRECTION_BACKWARD);
    view.SwapChannels();
    EXPECT_EQ(pFirst->GetChannel(), m_tpChannels[3]);
    EXPECT_EQ(pFirst->GetChannelName(), "Channel 3");
    EXPECT_DOUBLE_EQ(pFirst->GetFactor(), 40.0 * SCALE);
    EXPECT_EQ(pFirst->m_strFilter, "Deri");
    EXPECT_EQ(pFirst->m_lfRange, 7.0);
    EXPECT_EQ(pFirst->GetDirection(), VIEWER_DIRECTION_BACKWARD);
    EXPECT_FALSE(pFirst->IsShown());
    EXPECT_EQ(pSecond->GetChannel(), m_tpChannels[1]);
    EXPECT_TRUE(pSecond->IsShown());
}

TEST_F(ViewerSettingsTest, LineRangesAreTheFilteredValuesInTheSlotsUnit)
{
    SetRow(1, {-4, 2, 0, 6});
    CViewerChannelSettings slot;
    double lfMin = 0.0;
    double lfMax = 0.0;
    EXPECT_TRUE(slot.GetLineRange(&lfMin, &lfMax, true, 0, 6, nullptr));
    EXPECT_DOUBLE_EQ(lfMin, -2.0);
    EXPECT_DOUBLE_EQ(lfMax, 3.0);
    slot.SetUnit("nm");
    slot.m_strFilter = "Offset";
    EXPECT_TRUE(slot.GetLineRange(&lfMin, &lfMax, true, 0, 6, nullptr));
    EXPECT_DOUBLE_EQ(lfMin, -100.0);
    EXPECT_DOUBLE_EQ(lfMax, 100.0);
    // Given samples stand for the image's row.
    const short tsSamples[] = {0, 1, 2, 3};
    slot.m_strFilter = "None";
    EXPECT_TRUE(slot.GetLineRange(&lfMin, &lfMax, true, 0, 6, tsSamples));
    EXPECT_DOUBLE_EQ(lfMin, 0.0);
    EXPECT_DOUBLE_EQ(lfMax, 60.0);

    // "FFT": the spectrum scaled by 6 / w^2.
    float tfSpectrum[] = {-80.0F, 40.0F, 0.0F, 120.0F};
    int iCount = 4;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    LineFit(tfSpectrum, iCount, "FFT", a, b, c);
    slot.m_strFilter = "FFT";
    EXPECT_TRUE(slot.GetLineRange(&lfMin, &lfMax, true, 0, 6, nullptr));
    EXPECT_FLOAT_EQ(static_cast<float>(lfMax), std::max(tfSpectrum[0], tfSpectrum[1]) * 6.0F / 16.0F);

    // No line to give: no backward image, a row outside, no min, no channel.
    EXPECT_FALSE(slot.GetLineRange(&lfMin, &lfMax, false, 0, 6, nullptr));
    EXPECT_FALSE(slot.GetLineRange(&lfMin, &lfMax, true, 1, 6, nullptr));
    EXPECT_FALSE(slot.GetLineRange(nullptr, &lfMax, true, 0, 6, nullptr));
    slot.SetChannel(nullptr);
    EXPECT_FALSE(slot.GetLineRange(&lfMin, &lfMax, true, 0, 6, nullptr));
    EXPECT_EQ(slot.GetAutoRange(0, true, 6, nullptr), 0.0);
}

TEST_F(ViewerSettingsTest, AutomaticRangesFitTheLine)
{
    // -2 V to +1 V.
    SetRow(1, {-4, 2, 0, 1});
    SetRow(1, {-8, 0, 0, 0}, false);
    CViewerChannelSettings slot;
    EXPECT_DOUBLE_EQ(slot.GetAutoRange(0, true, 6, nullptr), 2.0 / 1.5);
    EXPECT_DOUBLE_EQ(slot.GetAutoRange(0, false, 6, nullptr), 2.0 / 0.4);
    // Both passes in oscilloscope mode: the larger excursion.
    slot.SetDirection(VIEWER_DIRECTION_BOTH);
    EXPECT_DOUBLE_EQ(slot.GetAutoRange(0, true, 6, nullptr), 4.0 / 1.5);
    slot.SetDirection(VIEWER_DIRECTION_FORWARD);
    slot.m_lfOffset = 0.5;
    EXPECT_DOUBLE_EQ(slot.GetAutoRange(0, true, 6, nullptr), 1.5 / 1.5);

    // A line whose values all equal minus the offset has no range in either mode.
    SetRow(1, {3, 3, 3, 3});
    slot.m_lfOffset = -1.5;
    EXPECT_EQ(slot.GetAutoRange(0, true, 6, nullptr), 0.0);
    EXPECT_EQ(slot.GetAutoRange(0, false, 6, nullptr), 0.0);
}

TEST_F(ViewerSettingsTest, ChannelsStayWhileAcquiredOrShownAndAreReplacedOtherwise)
{
    CViewerChannelSettings slot;
    // Acquired: stays.
    slot.SetChannel(m_tpChannels[3]);
    slot.ValidateChannel();
    EXPECT_EQ(slot.GetChannel(), m_tpChannels[3]);
    // Not acquired and shown by no layout: the first channel that qualifies.
    slot.SetChannel(m_tpChannels[2]);
    slot.ValidateChannel();
    EXPECT_EQ(slot.GetChannel(), m_tpChannels[1]);
    // Not acquired but shown in a layout: stays, unless a channel file was just loaded.
    CViewerChannelSettings* pShown =
        GetChannelsViewerManager()->GetSettings(2)->GetView(4)->GetChannelSettings(0);
    pShown->SetChannel(m_tpChannels[2]);
    slot.SetChannel(m_tpChannels[2]);
    slot.ValidateChannel();
    EXPECT_EQ(slot.GetChannel(), m_tpChannels[2]);
    m_doc.GetChannelsManagerInput()->SetLoadRequest(true, CString(), CString());
    slot.ValidateChannel();
    EXPECT_EQ(slot.GetChannel(), m_tpChannels[1]);
    m_doc.GetChannelsManagerInput()->SetLoadRequest(false, CString(), CString());
    // A name no channel bears: the first that qualifies; none qualifies: the slot stays as it is.
    m_tpChannels[1]->SetName("Renamed");
    slot.ValidateChannel();
    EXPECT_EQ(slot.GetChannel(), m_tpChannels[1]);
    pShown->SetChannel(nullptr);
    for (CChannelInput* pChannel : m_tpChannels)
        if (pChannel)
            pChannel->SetEnabled(false);
    slot.SetChannel(m_tpChannels[3]);
    slot.ValidateChannel();
    EXPECT_EQ(slot.GetChannel(), m_tpChannels[3]);
}

TEST_F(ViewerSettingsTest, AViewCopiedFromOneViewerPastesIntoAnother)
{
    CViewerSettings source(1, 2);
    source.SetOsci(true);
    source.SetSave(true);
    source.SetXY(true);
    CViewerChannelSettings* pSlot = source.GetChannelSettings(1);
    pSlot->SetChannel(m_tpChannels[3]);
    pSlot->SetUnit("nm");
    pSlot->SetDirection(VIEWER_DIRECTION_BOTH);
    pSlot->m_strFilter = "FFT";
    pSlot->m_lfOffset = -2.5;
    pSlot->m_lfRange = 0.125;
    pSlot->SetShown(true);
    ASSERT_TRUE(source.CopyToClipboard());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("[Image 3]"));

    CViewerSettings target(2, 5);
    ASSERT_TRUE(target.PasteFromClipboard());
    CParametersFile written;
    CParametersFile expected;
    target.Write(written);
    source.Write(expected);
    expected.SetSectionOfAllEntries("Second Image 6");
    CString strWritten;
    CString strExpected;
    written.BuildText(&strWritten);
    expected.BuildText(&strExpected);
    EXPECT_EQ(strWritten, strExpected);
    EXPECT_EQ(target.GetChannelSettings(1)->GetChannel(), m_tpChannels[3]);
    EXPECT_DOUBLE_EQ(target.GetChannelSettings(1)->GetFactor(), 40.0 * SCALE);
}

TEST_F(ViewerSettingsTest, PastingRefusesTextsThatAreNoSectionAndSaysWhenTheClipboardIsBusy)
{
    CViewerSettings view(1, 0);
    view.GetChannelSettings(0)->m_lfRange = 3.0;
    for (const char* pszText : {" [Image 1]\n  Channel 1 Range: 9\n", "Channel 1 Range: 9", ""})
    {
        QGuiApplication::clipboard()->setText(pszText);
        EXPECT_FALSE(view.PasteFromClipboard()) << pszText;
        EXPECT_EQ(view.GetChannelSettings(0)->m_lfRange, 3.0);
    }

    CString strShown;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            strShown = params.strText;
            return IDOK;
        });
    {
        const CHeldOnOtherThread holder = HoldTheClipboard();
        ASSERT_TRUE(holder.IsHeld());
        EXPECT_FALSE(view.CopyToClipboard());
        EXPECT_EQ(strShown, "Error when opening clipboard!");
        strShown.Empty();
        EXPECT_FALSE(view.PasteFromClipboard());
        EXPECT_EQ(strShown, "Error when opening clipboard!");
    }
}
} // namespace
