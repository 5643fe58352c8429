#pragma once

#include <memory>

#include "platform/win/Types.h"
#include "shell/ZoltDialog.h"

class CChannelInput;
class CNumericColorEdit;
class CNumericEdit;

inline constexpr UINT IDD_DIALOG_PAGE_INPUT_CHANNEL = 589;
inline constexpr UINT IDC_EDIT_GAIN_IN = 4167;
inline constexpr UINT IDC_SCROLLBAR_GAIN_IN = 4168;
inline constexpr UINT IDC_EDIT_OFFSET_IN = 4169;
inline constexpr UINT IDC_SCROLLBAR_OFFSET_IN = 4170;
inline constexpr UINT IDC_BUTTON_AUTOTUNE_OFFSET = 4171;

// One page of the input channels bar: the text-command unit's gain and offset of the physical
// input behind its channel. Without that unit, or for a page without a channel, it shows gain 1
// and offset 0 and writes nothing. GUI thread only.
class CDialogPageInputChannel : public CZoltDialog
{
public:
    CDialogPageInputChannel(CChannelInput* pChannel, CWnd* pParent);
    ~CDialogPageInputChannel() override;
    const char* GetRuntimeClassName() const override { return "CDialogPageInputChannel"; }

    BOOL OnInitDialog() override;
    // The page's channel; its window text becomes the channel's primary name.
    void SetChannel(CChannelInput* pChannel);
    CChannelInput* GetChannel() const { return m_pChannel; }
    // The two fields to the unit's input, each taking its value as the applied one.
    void WriteToUnit();
    // The unit's values into the fields, as the applied ones.
    void RefreshFromUnit();
    CNumericColorEdit* GetGainEdit() const { return m_pEditGain.get(); }
    CNumericColorEdit* GetOffsetEdit() const { return m_pEditOffset.get(); }
    // "Tune offset": the offset field takes the offset that brings the input's present reading to
    // zero (the sign of a reversed channel applied), held within the largest gain's volts, at the
    // unit's nearest code. Applied only by the panel's Update. Only with the text-command unit.
    void OnTuneOffset();

    // The unit's gain and offset fields, shared with the dialog that shows all inputs: the gains
    // of the codes from iFirstGainCode, the offsets within the unit's range in 3 decimals.
    static void SubclassGainEdit(CNumericEdit& edit, UINT nID, CWnd* pParent, const CString& strName,
                                 UINT nScrollID, int iFirstGainCode);
    static void SubclassOffsetEdit(CNumericEdit& edit, UINT nID, CWnd* pParent, const CString& strName,
                                   UINT nScrollID);

protected:
    // The offset field at the unit's nearest code when it is left; Enter also runs the panel's
    // Update.
    LRESULT OnOffsetLeft(WPARAM wParam, LPARAM lParam);
    LRESULT OnOffsetEntered(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // 0 to 7; -1 without a channel.
    int GetInput() const;
    // True for the offset field, which then holds the unit's nearest code; only with the unit.
    bool RoundOffsetField(LPARAM lParam);

    std::unique_ptr<CNumericColorEdit> m_pEditOffset;
    std::unique_ptr<CNumericColorEdit> m_pEditGain;
    CChannelInput* m_pChannel = nullptr;
    // The panel that holds the page (its window's parent is the panel's tab control).
    CWnd* m_pPanel = nullptr;
};
