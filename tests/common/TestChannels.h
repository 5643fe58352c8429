#pragma once

#include <memory>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelOutputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"

// An input channel with a fixed number of volts per count (the hardware's when 0).
class CFixedScaleInputChannel : public CChannelInput
{
public:
    explicit CFixedScaleInputChannel(double lfScale) : m_lfScale(lfScale) {}
    double GetDACScale() const override { return m_lfScale > 0.0 ? m_lfScale : CChannelInput::GetDACScale(); }

private:
    double m_lfScale;
};

// An input channel that owns its primary, for tests that need a channel outside a manager.
class CTestInputChannel : public CFixedScaleInputChannel
{
public:
    CTestInputChannel(const CString& strName, int iDataIndex, int iPhysicalNumber = -1,
                      double lfFixedScale = 0.0, const char* pszGroup = PRIMARY_GROUP_STANDARD)
        : CFixedScaleInputChannel(lfFixedScale),
          m_primary(strName, pszGroup, iDataIndex, iDataIndex, iPhysicalNumber, false, iPhysicalNumber)
    {
        SetNameAndPrimary(strName, &m_primary);
    }

private:
    CChannelInputPrimary m_primary;
};

// A primary of its own (named strPrimary, the channel's name when empty) and a channel in volts on
// it, appended to the manager.
inline CChannelInput* AddTestInputChannel(CChannelsManagerInput& manager, const CString& strName,
                                          int iDataIndex, int iPhysicalNumber = -1,
                                          const CString& strPrimary = CString(),
                                          const char* pszGroup = PRIMARY_GROUP_STANDARD,
                                          bool bVirtual = false, double lfFixedScale = 0.0)
{
    manager.AddPrimary(std::make_unique<CChannelInputPrimary>(strPrimary.IsEmpty() ? strName : strPrimary,
                                                              pszGroup, iDataIndex, iDataIndex,
                                                              iPhysicalNumber, bVirtual, iPhysicalNumber));
    auto pChannel = std::make_unique<CFixedScaleInputChannel>(lfFixedScale);
    pChannel->SetNameAndPrimary(strName,
                                manager.GetPrimaryChannelByIndex(manager.GetPrimaryChannelCount() - 1));
    pChannel->SetUnit("V", 1.0, 0.0, -1);
    CChannelInput* pAdded = pChannel.get();
    manager.AddChannel(std::move(pChannel));
    return pAdded;
}

// The same for analog output n (0-based).
inline CChannelOutput* AddTestOutputChannel(CChannelsManagerOutput& manager, const CString& strName, int n,
                                            const CString& strPrimary = CString())
{
    manager.AddPrimary(
        std::make_unique<CChannelOutputPrimary>(strPrimary.IsEmpty() ? strName : strPrimary, n));
    auto pChannel = std::make_unique<CChannelOutput>();
    pChannel->SetNameAndPrimary(strName,
                                manager.GetPrimaryChannelByIndex(manager.GetPrimaryChannelCount() - 1));
    pChannel->SetUnit("V", 1.0, 0.0, -1);
    CChannelOutput* pAdded = pChannel.get();
    manager.AddChannel(std::move(pChannel));
    return pAdded;
}
