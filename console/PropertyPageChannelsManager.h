#pragma once

#include <memory>

#include "console/ChannelsManagerSheetInterface.h"
#include "controls/PropertyPageResizing.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannel;
class CChannelPrimary;
class CChannelsManager;
class CColorEdit;
class CDataExchange;
class CNumericColorEdit;
class CPropertySheetChannelsManager;

// A page of a channels manager sheet: one unit of one channel. It edits a private copy of the
// channel that holds only that unit (name, associated primary, unit with factor and offset, the
// default-unit flag); nothing reaches the manager until the sheet applies its pages. The copy is
// the page's truth also before its window exists, so a sheet can build, validate and apply pages
// that were never shown. GUI thread only.
class CPropertyPageChannelsManager : public CPropertyPageResizing, public CChannelsManagerPageInterface
{
public:
    static constexpr const char* SAVE_QUESTION =
        "The current configuration is not saved. Do you want to save it now?";
    // The dialog's title while a page is modified: its caption with a star.
    static constexpr const char* DIALOG_TITLE_MODIFIED = "Channels manager*";

    // pChannel is copied with its unit iUnit; with iUnit -1 the page edits a new channel (no
    // manager's channel) that starts from the channel's first unit. pCopy is the empty copy of the
    // page's kind.
    CPropertyPageChannelsManager(CPropertySheetChannelsManager* pSheet, CChannel* pChannel, int iUnit,
                                 std::unique_ptr<CChannel> pCopy);
    ~CPropertyPageChannelsManager() override;
    CPropertyPageChannelsManager(const CPropertyPageChannelsManager&) = delete;
    CPropertyPageChannelsManager& operator=(const CPropertyPageChannelsManager&) = delete;
    const char* GetRuntimeClassName() const override { return "CPropertyPageChannelsManager"; }

    // The channels manager dialog's view of the page.
    bool IsModified() const override { return m_bModified; }
    bool ValidateAndApply() override { return SaveChanges(); }
    bool IsInputPage() const override { return IsInput(); }
    bool QueryLeave() override { return AskSaveChanges(); }

    // The controls show the copy; the page is not modified.
    virtual void UpdateControls();
    // The name edit's text into the copy, if the sheet's pages stay consistent; else the old name
    // back, the edit focused and false.
    virtual bool StoreName();
    virtual void FillAssociatedChannels() = 0;
    // Factor and offset locked for units the program calibrates itself.
    virtual void UpdateFactorOffsetLock() {}
    virtual CChannelsManager* GetManager() const = 0;
    virtual bool IsInput() const = 0;
    virtual void UpdateCaption();
    virtual void UpdateConversionLabels() {}
    virtual void FillUnits();

    CChannel* GetEditedChannel() const { return m_pEditedChannel.get(); }
    CChannel* GetManagerChannel() const { return m_pManagerChannel; }
    void SetManagerChannel(CChannel* pChannel) { m_pManagerChannel = pChannel; }
    CString GetChannelName() const;
    CString GetPrimaryName() const;
    CString GetUnitName() const;
    double GetFactor() const;
    double GetOffset() const;
    CString GetInitialUnit() const { return m_strInitialUnit; }
    // The page's unit in the manager's channel; -1 when absent or without one.
    int FindUnitInManagerChannel() const;
    void SetModified(bool bModified);
    bool IsDefaultUnit() const { return m_bDefaultUnit; }
    void SetDefaultUnit(bool bDefault);

    // The controls into the copy, checked by the sheet and applied; false, the copy as it was and
    // the sheet's message shown, when the pages are not consistent or the sheet refuses.
    bool SaveChanges();
    // The save question: Yes saves (true when it could), No brings the copy back into the
    // controls (true), Cancel keeps the user on the page (false).
    bool AskSaveChanges();
    void ClearPrimaryDefaultFlag();
    // The copy's unit renamed; factor and offset follow when the two units convert.
    void ChangeUnit(const CString& strUnit);

    // The window, a frameless child of the sheet.
    BOOL CreateInSheet(CWnd* pSheet);
    // Return in the name, factor or offset field stays with the field, whose release applies the
    // pages; the dialog around the sheet would take it for OK.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The controls into the copy and back, while the window exists.
    virtual void TakeControls();
    virtual void ShowControls();
    CPropertySheetChannelsManager* GetSheet() const { return m_pSheet; }
    bool IsSTMHead() const;
    void ShowControl(UINT nID, bool bShow);
    void EnableControl(UINT nID, bool bEnable);
    void SetCheck(UINT nID, bool bChecked);
    // The associated-channel list: the manager's primaries that bInclude takes, the copy's selected.
    void FillPrimaryList(bool (*pfnInclude)(const CChannelPrimary& primary, bool bSTM));
    // The factor shown, without a modification of its own (a lock shows the copy's).
    void ShowFactor(double lfFactor);

    void OnSelChangeUnit();
    void OnEditChangeUnit();
    void OnChangeName();
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorEditChanged(WPARAM wParam, LPARAM lParam);
    // Return in the name, factor or offset field applies the pages as the dialog's Apply does.
    LRESULT OnApplyKey(WPARAM wParam, LPARAM lParam);
    void OnDefaultUnit();
    void OnResetConf();
    void OnUpdateResetConf(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CChannel> m_pEditedChannel;
    CChannel* m_pManagerChannel = nullptr;
    CString m_strInitialUnit;
    bool m_bModified = false;
    bool m_bDefaultUnit = false;
    // The set-up's own writes into the controls change nothing.
    bool m_bFilling = false;

private:
    // The channels manager dialog that holds the page's sheet; null before the page's window.
    CWnd* GetManagerDialog() const;

    // The name, factor and offset fields show a change not yet applied by their colour.
    void ApplyFieldColors();

    CPropertySheetChannelsManager* m_pSheet;
    bool m_bChangingUnit = false;
    std::unique_ptr<CColorEdit> m_pNameEdit;
    std::unique_ptr<CNumericColorEdit> m_pFactorEdit;
    std::unique_ptr<CNumericColorEdit> m_pOffsetEdit;
};
