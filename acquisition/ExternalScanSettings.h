#pragma once

#include <array>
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

    // The five channel names, in the settings file's order.
    enum eName
    {
        NAME_X,
        NAME_Y,
        NAME_Z_INC,
        NAME_CUSTOM_INPUT,
        NAME_CUSTOM_OUTPUT,
        NAMES
    };
    // Empty, and nothing stored, for an index outside the names.
    CString GetName(int iName) const;
    void SetName(int iName, const CString& strName);
    CString GetXChannel() const { return GetName(NAME_X); }
    CString GetYChannel() const { return GetName(NAME_Y); }
    CString GetZIncChannel() const { return GetName(NAME_Z_INC); }
    CString GetCustomInputChannel() const { return GetName(NAME_CUSTOM_INPUT); }
    CString GetCustomOutputChannel() const { return GetName(NAME_CUSTOM_OUTPUT); }
    void SetXChannel(const CString& strName) { SetName(NAME_X, strName); }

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

    std::array<CString, NAMES> m_tstrNames;
    std::atomic<bool> m_bXYActive{false};
    std::atomic<bool> m_bZActive{false};
    std::atomic<bool> m_bCustomActive{false};
};
