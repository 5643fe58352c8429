#pragma once

#include <atomic>

#include "acquisition/Channel.h"

class CChannelInputPrimary;

// An input channel: a stream the acquisition reads. Its factors, offsets and DAC scale fold in
// the hardware behind the stream: input gains, the Z calibration and gain of topography, the
// preamplifier of a current, the lock-in of a frequency shift.
class CChannelInput : public CChannel
{
public:
    CChannelInput() = default;
    ~CChannelInput() override = default;

    // "Enable" and "Reverse" first, then the base copy.
    void CopyFrom(const CChannel& source) override;
    // bAfterGain divides by the gain of the channel's physical input.
    double GetFactor(int iUnit, bool bAfterGain = false) const override;
    double GetOffset(int iUnit) const override;
    // An input gain of 0 counts as 1 (logged).
    double GetDACScale() const override;

    // The channel is to be acquired ("Enable") and its images are shown mirrored ("Reverse").
    bool IsEnabled() const { return m_bEnable; }
    void SetEnabled(bool bEnable) { m_bEnable = bEnable; }
    bool IsReverse() const { return m_bReverse; }
    void SetReverse(bool bReverse) { m_bReverse = bReverse; }
    void SetNameAndPrimaryAndEnable(const CString& strName, CChannelPrimary* pPrimary, bool bEnable);

    // Null for a channel whose primary is not an input primary.
    CChannelInputPrimary* GetInputPrimary() const;
    // The number of the standard stream, -1 without one.
    int GetPrimaryChannelNumber() const;
    bool HasChannelNumber() const { return GetPrimaryChannelNumber() != -1; }
    CString GetPrimaryGroup() const;
    // The 0-based physical input behind the stream (also of its Air and Retrace versions), -1 for
    // none.
    int GetPhysicalInputIndex() const;
    // Acquired in the present configuration: enabled, its hardware present and its mode on.
    bool IsAcquired() const;
    // The channel measures the output of the variable-gain current amplifier.
    bool IsVariableGainConverterChannel() const;
    // Both images of the channel's data index take the rows of the reference channel's forward
    // image (bAllocate and enabled) or are freed, under the document's lock 2.
    void UpdateAcquiredImages(bool bAllocate);

    std::atomic<bool> m_bEnable{false};
    std::atomic<bool> m_bReverse{false};

private:
    // The forward data index, -1 without a primary.
    int ForwardIndex() const { return GetDataIndex(true); }
    // The hardware gain of physical input i as the control unit reports it, 1 without one.
    static double InputGain(int iInput);
};

// The channel is an input channel shown mirrored.
inline bool IsReverseChannel(const CChannel* pChannel)
{
    const auto* pInput = dynamic_cast<const CChannelInput*>(pChannel);
    return pInput && pInput->IsReverse();
}
