#pragma once

#include <memory>

#include "devices/Tessarel.h"
#include "shell/ZoltDialog.h"

// "Tessarel BNC Monitor": which of eight internal signals each of the text-command unit's four
// rear BNC outputs A to D carries, as four groups of radio buttons; a click sends the new routing
// at once. Without the acquisition frame's unit the dialog keeps one of its own, whose selection
// it stores when it goes. GUI thread only.
class CDialogTessarelMonitors : public CZoltDialog
{
public:
    static constexpr UINT IDD = 3200;
    // A radio button: the output (0 to 3 for A to D), the code it sends, its control and text.
    struct Routing_t
    {
        int iOutput;
        int iCode;
        UINT nID;
        const char* pszText;
    };
    static constexpr UINT IDC_BIAS = 3225;
    static constexpr UINT IDC_D_X_DYNAMIC_1 = 2785;
    static constexpr UINT IDC_D_OSCILLATION = 2790;
    static constexpr UINT IDC_D_X_CORRECTION = 2792;
    static constexpr UINT IDC_GROUP_D = 2799;

    CDialogTessarelMonitors(bool bFrameUnit, CWnd* pParent = nullptr);
    ~CDialogTessarelMonitors() override;

    const char* GetRuntimeClassName() const override { return "CDialogTessarelMonitors"; }
    // The dialog's own unit, or the acquisition frame's text-command unit; null without either.
    CTessarel* GetUnit() const;
    // The button of a code of an output; null when the code has none.
    static const Routing_t* FindRouting(int iOutput, int iCode);

    // A click of a routing button.
    void OnRouting(UINT nID);

protected:
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void CheckStoredCodes(const CTessarel& unit);
    void AdaptToFrameUnit(const CTessarel& unit);
    void EnableDynamicButtons(bool bLockIn0, bool bLockIn1);

    std::unique_ptr<CTessarel> m_pOwnUnit;
    bool m_bFrameUnit;
};
