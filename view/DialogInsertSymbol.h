#pragma once

#include "controls/DialogResizing.h"
#include "controls/GridCtrl.h"

class CDialogTextProperties;

// Posted to the text-properties dialog when the symbol grid closes.
inline constexpr UINT WM_CLOSE_INSERT_SYMBOL = WM_APP + 0x8E;

// "Insert Symbol": the 256 characters of the Symbol font in a grid, beside the text-properties
// dialog that made it; Insert or a double click puts the chosen one at the caret of its text.
// Modeless; GUI thread only.
class CDialogInsertSymbol : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Insert Symbol";
    static constexpr const char* PLACEMENT_KEY = "Dialog Insert Symbol placement";

    explicit CDialogInsertSymbol(CDialogTextProperties* pOwner);
    ~CDialogInsertSymbol() override;

    const char* GetRuntimeClassName() const override { return "CDialogInsertSymbol"; }
    CGridCtrl& GetGrid() { return m_grid; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Both close the grid through its owner.
    void OnOK() override;
    void OnCancel() override;
    void OnInsert();

    DECLARE_MESSAGE_MAP()

private:
    CGridCtrl m_grid;
    CDialogTextProperties* m_pOwner;
};
