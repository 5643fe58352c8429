#pragma once

#include <functional>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ViewerSettings.h"
#include "common/GuiTest.h"
#include "common/LayoutGridView.h"
#include "common/TestChannels.h"
#include "console/GeneralScreenView.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/ScriptedDsp.h"

// A document with one acquired channel in volts at one volt per count, at data index 1.
class LiveViewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pChannel = AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Channel 1", 1, 1, CString(),
                                         PRIMARY_GROUP_STANDARD, false, 1.0);
        m_pChannel->SetEnabled(true);
        SetDADoc(&m_doc);
        SetScanOptions(&m_options);
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
    }
    void TearDown() override
    {
        SetDsp(nullptr);
        SetScanOptions(nullptr);
        SetDADoc(nullptr);
        GuiTest::TearDown();
    }
    // The forward or backward image of data index 1: row r is arrRow shifted by nothing.
    void SetImage(const std::vector<short>& arrRow, bool bForward)
    {
        const int n = static_cast<int>(arrRow.size());
        auto* pImage = new CImageSTMAcquired(bForward ? TRUE : FALSE, 0);
        pImage->SetSize(n, n);
        for (int r = 0; r < n; ++r)
            for (int i = 0; i < n; ++i)
                pImage->m_mxData[r][i] = arrRow[static_cast<std::size_t>(i)];
        CImageSTMAcquired*& pSlot = bForward ? m_doc.m_ppDataFwd[1] : m_doc.m_ppDataBck[1];
        delete pSlot;
        pSlot = pImage;
    }

    // Shows the test channel in the general screen's first window, set up by the caller, laid out
    // in a 200 × 200 client.
    CViewerSettings* ShowTheChannel(CGeneralScreenView& view,
                                    const std::function<void(CViewerSettings&)>& setUp = {})
    {
        CViewerSettings* pSettings = view.GetWindowSettings(0);
        pSettings->GetChannelSettings(0)->SetChannel(m_pChannel);
        if (setUp)
            setUp(*pSettings);
        view.ComputeLayout(200, 200, 96);
        view.RebuildAll();
        return pSettings;
    }

    CScanOptions m_options;
    CDADoc m_doc;
    CScriptedDsp m_board;
    CChannelInput* m_pChannel = nullptr;
};
