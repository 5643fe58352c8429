#pragma once

#include "controls/DialogResizing.h"
#include "platform/ui/ListBox.h"

class CRecentFavoriteList;

// The modes of the favourites dialog.
inline constexpr int FAVORITE_DIALOG_SELECT = 2;
inline constexpr int FAVORITE_DIALOG_DELETE = 3;

// "Zolt Favorites": every favourite folder of the application, alphabetically. In the select mode
// a click and "Select" (or a double click) hand the folder to the application's
// m_strFavoritePathSelected; in the delete mode the selected favourites are removed after one
// question. GUI thread only.
class CDialogFavorite : public CDialogResizing
{
public:
    CDialogFavorite(int iMode, CWnd* pParentWnd = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogFavorite"; }
    int GetMode() const { return m_iMode; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSelChangeList();
    void OnDblClkList();
    void OnSelectAll();
    void OnSelect();
    void OnDelete();

    DECLARE_MESSAGE_MAP()

private:
    // All the favourites, alphabetically.
    void FillList();
    CRecentFavoriteList* Favorites() const;

    int m_iMode;
    CListBox m_listFavorites;
    bool m_bClicked = false;
};
