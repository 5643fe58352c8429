#pragma once

#include <array>
#include <memory>
#include <vector>

#include "acquisition/ExternalScanSettings.h"
#include "controls/DialogBarResizing.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdUI;

// The bar's template and its controls.
inline constexpr UINT IDD_DIALOG_EXTERNAL_SCANNER = 662;
inline constexpr UINT IDC_STATIC_SEPARATOR_CUSTOM2 = 4750;
inline constexpr UINT IDC_STATIC_EXTERNAL_SCAN_X_LABEL = 4751;
inline constexpr UINT IDC_COMBO_EXTERNAL_SCAN_X = 4752;
inline constexpr UINT IDC_STATIC_EXTERNAL_SCAN_Y_LABEL = 4753;
inline constexpr UINT IDC_COMBO_EXTERNAL_SCAN_Y = 4754;
inline constexpr UINT IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN = 4755;
inline constexpr UINT IDC_STATIC_EXTERNAL_SCAN_Z_LABEL = 4756;
inline constexpr UINT IDC_COMBO_EXTERNAL_SCAN_Z_INC = 4757;
inline constexpr UINT IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_Z_INC = 4758;
inline constexpr UINT IDC_STATIC_SEPARATOR_CUSTOM = 4759;
inline constexpr UINT IDC_STATIC_EXTERNAL_SCAN_CUSTOM_INTPUT = 4760;
inline constexpr UINT IDC_COMBO_EXTERNAL_SCAN_CUSTOM_INPUT = 4761;
inline constexpr UINT IDC_STATIC_EXTERNAL_SCAN_CUSTOM_OUTPUT = 4762;
inline constexpr UINT IDC_COMBO_EXTERNAL_SCAN_CUSTOM_OUTPUT = 4763;
inline constexpr UINT IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_CUSTOM = 4764;

// The "External Scan Control" bar: the input channels the board adds to the X and Y scan and to
// Z, and the custom link from an input to an output channel, each link switched by its button,
// which sends the whole set to the board. A link's lists are locked while it is on. GUI thread
// only.
class CDialogExternalScanSettings : public CDialogBarResizing
{
public:
    enum eList
    {
        LIST_X,
        LIST_Y,
        LIST_Z,
        LIST_CUSTOM_INPUT,
        LIST_CUSTOM_OUTPUT,
        LISTS
    };

    static constexpr const char* CAPTION = "External Scan Control";

    CDialogExternalScanSettings();
    ~CDialogExternalScanSettings() override;
    CDialogExternalScanSettings(const CDialogExternalScanSettings&) = delete;
    CDialogExternalScanSettings& operator=(const CDialogExternalScanSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogExternalScanSettings"; }
    // The X and Y link off, the lists filled with the stored names (else their first entry, which
    // is stored), the custom group collapsible, the tooltips.
    void InitToolTips() override;
    CComboBox* GetList(int iList) const;
    // The lists filled again from the channels managers, each on its stored name (else its first
    // entry, which is stored).
    void FillLists();
    // The X, Y and Z labels' and lists' tooltips name the channel each adds.
    void UpdateLinkToolTips();

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnListChanged(UINT nID);
    void OnLinkButton(UINT nID);
    void OnUpdateList(CCmdUI* pCmdUI);
    void OnUpdateLinkButton(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    std::array<std::unique_ptr<CComboBox>, LISTS> m_tpLists;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    // The lamp each link's switch shows.
    std::array<int, CExternalScanSettings::LINKS> m_tiLinkLamps{};
};
