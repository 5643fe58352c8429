#pragma once

#include "formats/tiff/TiffChannelSelection.h"

// The JPK channel a directory shows: the channel whose name tag equals the shown name, with the
// unit, scaling kind, multiplier and offset tags of its block, in this order.
class CJpkChannelSelection : public CTiffChannelSelection
{
public:
    bool TakeEntry(CCommonStreamInterface* pStream, const TiffTag_t& tag, bool bLittleEndian) override;
    bool IsDone() const override { return m_eState == STATE_DONE; }
    double GetScale() const override { return m_lfScale; }
    double GetOffset() const override { return m_lfOffset; }
    CString GetUnit() const override { return m_strUnit; }

private:
    enum State_e
    {
        STATE_START,
        STATE_COUNT_READ,
        STATE_NAME_READ,
        STATE_CHANNEL_FOUND,
        STATE_UNIT_READ,
        STATE_LINEAR,
        STATE_MULTIPLIER_READ,
        STATE_DONE,
    };

    State_e m_eState = STATE_START;
    int m_nChannels = 0;
    int m_iChannel = 0;
    CString m_strShownName;
    CString m_strUnit;
    double m_lfScale = -1.0;
    double m_lfOffset = -1.0;
};
