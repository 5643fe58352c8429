#pragma once

#include "console/CurveFZPropertyPage.h"
#include "controls/ZoltComboBox.h"
#include "platform/ui/ListBox.h"

class CChannelInput;
class CDataExchange;

// The "Options" page of a curve sheet: how many views the curve-view page shows and, per view,
// the input channel on Y, its unit and an optional channel on X in place of the ramp. Everything
// lives in the kind's display data, written to the kind's file when the page goes; a new number
// of views has the sheet remake its curve-view page. GUI thread only.
class CPageDAViewSettings : public CCurveFZPropertyPage
{
public:
    explicit CPageDAViewSettings(const CString& strKind);
    const char* GetRuntimeClassName() const override { return "CPageDAViewSettings"; }
    BOOL OnInitDialog() override;

    // The view the page edits: the view-number box's text minus 1, 0 without a selection.
    int GetSelectedView() const;
    void RefreshAll();
    void FillChannelLists();
    void FillUnits();
    void FillOverview();
    // The Z sensor of a closed-loop Z scanner, while its loop is on, is every view's X channel
    // (bAllViews) or the selected view's.
    void ApplyZSensorChannel(bool bAllViews);

    void OnSelChangeChannel();
    void OnSelChangeChannelX();
    void OnSelChangeUnits();
    void OnCheckChannelX();
    void OnSelChangeViewNumber();
    void OnDblClkOverview();
    void OnSelChangeNumberOfViews();
    void OnButtonDefaultConfiguration();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The view-number box lists "1" to the number of views, the first selected.
    void FillViewNumbers(int iViews);
    // The channel of the list's selection found in the input channels.
    static CChannelInput* SelectedChannel(const CComboBox& combo);
    void TellSheetViewsChanged();
    // The channel chosen in the Y (or X) list becomes the view's.
    void TakeChosenChannel(bool bX);

    CZoltComboBox m_comboChannel;
    CZoltComboBox m_comboChannelX;
    CListBox m_listOverview;
    CComboBox m_comboNumberOfViews;
    CComboBox m_comboViewNumber;
    CZoltComboBox m_comboUnits;
};
