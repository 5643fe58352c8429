#pragma once

#include <functional>
#include <utility>

#include "acquisition/AcquisitionFace.h"
#include "acquisition/GlobalAccessors.h"

// An acquisition face for engine tests, registered while it lives: it makes no board and no
// control unit, has no live windows (only the first viewer slot it is given), and runs the given steps where
// the frame would show its saving options dialog (the test acting in place of the person at it).
class CTestAcquisitionFace : public CAcquisitionFace
{
public:
    explicit CTestAcquisitionFace(std::function<void()> savingOptions = {})
        : m_savingOptions(std::move(savingOptions))
    {
        SetAcquisitionFace(this);
    }
    ~CTestAcquisitionFace() override { SetAcquisitionFace(nullptr); }
    CTestAcquisitionFace(const CTestAcquisitionFace&) = delete;
    CTestAcquisitionFace& operator=(const CTestAcquisitionFace&) = delete;

    int CreateDsp() override { return 0; }
    void DeleteDsp() override {}
    int CreateElectronics() override { return 0; }
    void DeleteElectronics() override {}
    void ShowSavingOptions() override
    {
        ++m_iSavingOptionsShown;
        if (m_savingOptions)
            m_savingOptions();
    }
    CLiveWindow* GetLiveWindow(int) const override { return nullptr; }
    void RefreshViewerSettings(int) override {}
    bool IsCoarseMotionOnXY() const override { return m_bCoarseMotionOnXY; }
    CViewerChannelSettings* GetFirstChannelsViewerSubItem() const override { return m_pFirstViewerItem; }

    int m_iSavingOptionsShown = 0;
    bool m_bCoarseMotionOnXY = false;
    CViewerChannelSettings* m_pFirstViewerItem = nullptr;

private:
    std::function<void()> m_savingOptions;
};
