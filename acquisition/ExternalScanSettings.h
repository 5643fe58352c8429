#pragma once

#include <atomic>

#include "platform/win/String.h"

// The external scan: the board adds chosen input channels to the X and Y scan outputs and to Z,
// and passes one input channel on to one output channel (the custom link). Each of the three links
// has its own switch; all are off when the settings are made. The channel names are kept in
// section "External Scan Control" of the main settings file; the acquisition document owns it.
// GUI thread only.
class CExternalScanSettings
{
public:
    static constexpr const char* SECTION = "External Scan Control";
    enum eLink
    {
        LINK_XY,
        LINK_Z,
        LINK_CUSTOM,
        LINKS
    };

    CExternalScanSettings();
    virtual ~CExternalScanSettings();
    CExternalScanSettings(const CExternalScanSettings&) = delete;
    CExternalScanSettings& operator=(const CExternalScanSettings&) = delete;

    CString GetXChannel() const { return m_strXChannel; }
    CString GetYChannel() const { return m_strYChannel; }
    CString GetZIncChannel() const { return m_strZIncChannel; }
    CString GetCustomInputChannel() const { return m_strCustomInputChannel; }
    CString GetCustomOutputChannel() const { return m_strCustomOutputChannel; }
    void SetXChannel(const CString& strName) { m_strXChannel = strName; }
    void SetYChannel(const CString& strName) { m_strYChannel = strName; }
    void SetZIncChannel(const CString& strName) { m_strZIncChannel = strName; }
    void SetCustomInputChannel(const CString& strName) { m_strCustomInputChannel = strName; }
    void SetCustomOutputChannel(const CString& strName) { m_strCustomOutputChannel = strName; }

    void SetXYActive(bool bOn) { m_bXYActive = bOn; }
    void SetZActive(bool bOn) { m_bZActive = bOn; }
    void SetCustomActive(bool bOn) { m_bCustomActive = bOn; }
    bool IsActive(int iLink) const;

    // The stream number of the named input channel (by its own name, else its primary's), the
    // 0-based index of the named output channel; -1 for a name that names none.
    static int InputChannelNumber(const CString& strName);
    static int OutputChannelIndex(const CString& strName);
    // The link switched over, with the whole set sent to the board. A link switched on whose
    // channels name none is refused with a message, the switch kept and nothing sent; false then,
    // and without the settings' channel managers or board.
    bool ToggleLink(int iLink);

private:
    // The eight words and DO_ACTIVATE_EXTERNAL_SCAN, with the DSP thread parked around them.
    bool SendToBoard() const;

    CString m_strXChannel;
    CString m_strYChannel;
    CString m_strZIncChannel;
    CString m_strCustomInputChannel;
    CString m_strCustomOutputChannel;
    std::atomic<bool> m_bXYActive{false};
    std::atomic<bool> m_bZActive{false};
    std::atomic<bool> m_bCustomActive{false};
};
