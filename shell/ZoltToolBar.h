#pragma once

#include <map>
#include <set>

#include "controls/XPToolBar.h"
#include "platform/ui/ImageList.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ToolTipInterface.h"

class CCmdUI;
class CZoltMainFrame;

// One member of a button group: its command, and whether choosing it gives it the group's slot.
struct _ToolBarButtonInfo
{
    UINT nID = 0;
    bool bVisible = true;
};

// The toolbar of the program: every bar of the main frames and of the program's views is one, or
// derives from it (a derived bar overrides LoadToolBar to put controls into its separators). Over
// the flat bar it keeps three flags per button, index for index: hidden (by the settings or the
// user), hidden because another member of its group holds the group's slot, and left out of the
// customisation list; a button is hidden in the control exactly when one of the first two is set.
// Groups of buttons share one slot behind a drop-down arrow; they are read from the bar's section
// of the toolbar settings ("Toolbar.ini", one line a group) at every load and written back when
// the bar goes. The bar takes the state of its buttons from the conditions of its state
// interface, shows their prompts in the main frame's status bar and their HTML tips. GUI thread
// only.
class CZoltToolBar : public CXPToolBar, public CToolTipInterface
{
public:
    explicit CZoltToolBar(UINT nResourceID = 0);
    // Writes the groups; the prompt the bar may have left in the status bar goes.
    ~CZoltToolBar() override;

    UINT GetResourceID() const { return m_nResourceID; }

    // Loads the buttons; on success the three flag lists hold one FALSE per button and the groups
    // are read anew. The base's result.
    BOOL LoadToolBarByName(LPCTSTR lpszResourceName) override;
    // LoadToolBarByName with the id, then the buttons become tools of the bar's tip whatever the
    // result.
    BOOL LoadToolBar(UINT nIDResource) override;
    void RegisterWithToolTip();

    // A bar of a main frame: flat and wrapping, with a gripper, its hide and show settings applied,
    // its images cut from the bitmap (nImageWidth wide), the toolbar's name as its floating
    // caption, docked beside pBeside (or in a row of its own without one), its groups prepared and
    // shown. The int argument is not used. FALSE when the window cannot be made.
    BOOL CreateInFrame(UINT nID, DWORD dwDockStyle, CZoltMainFrame* pFrame, CZoltToolBar* pBeside, int,
                       UINT nBitmapID, int nImageWidth, BOOL bRedraw);
    // A bar of any window (a view's): flat, without a gripper, loaded from the bar's resource id
    // with images 16 wide. Its groups are the caller's to prepare (InitGroups). FALSE when the
    // window cannot be made or the buttons cannot be loaded.
    BOOL Create(CWnd* pParentWnd);

    // The hidden flag of the button; hiding sets the hidden-in-group flag too, and bNotListed sets
    // the not-listed flag (never cleared here). The control then shows or hides the button and its
    // group is repaired. A negative index does nothing; an index beyond the lists is refused with a
    // log line.
    void SetButtonHidden(int nIndex, BOOL bHidden, BOOL bNotListed = FALSE);
    // Hides the buttons of the commands (nBytes the array's size in bytes) and keeps them out of
    // the customisation list; commands the bar lacks are passed over.
    void HideButtons(const UINT* pIDs, int nBytes);
    // The flags of a button just inserted into the control at the index; when the control has as
    // many buttons as the lists entries, the button is shown or hidden by the first two. A
    // negative index does nothing.
    void InsertButtonFlags(int nIndex, bool bHidden, bool bHiddenInGroup, bool bNotListed);
    // After a button was deleted from the control; an index outside the lists does nothing.
    void RemoveButtonFlags(int nIndex);
    // FALSE for an index outside the lists (with a log line for IsButtonHidden).
    bool IsButtonHidden(int nIndex) const;
    bool IsButtonNotListed(int nIndex) const;
    // The lists' length, the same for all three.
    int GetButtonFlagCount() const { return m_arrHidden.GetSize(); }

    // "" when no button has the id; "Separator" for a separator; else the text given to the
    // button, or the short name of the command's text (after its line break; all of it without
    // one; "" without a text).
    CString GetButtonText(UINT nID) const;
    // The button's own text in place of its command's; its tip shows it. FALSE without the button.
    BOOL SetButtonText(UINT nID, const CString& strText);

    // The bar's image list cut from the bitmap resource into images nImageWidth wide, magenta
    // transparent, handed to the control with the message; FALSE when it cannot be made (the bar
    // then keeps the images it had).
    BOOL SetImageList(UINT nMessage, UINT nBitmapID, int nImageWidth);
    BOOL SetImageLists(int nImageWidth, UINT nBitmapID);
    // Only when the control has an image list: records for the bitmap id the index its first
    // image gets, and appends the bitmap resource (magenta transparent).
    void AddImage(UINT nBitmapID);
    // The bar's own image list; null before one was made.
    HIMAGELIST GetImageListHandle() const { return m_imageList.GetSafeHandle(); }
    // The image index recorded for the bitmap id; -1 when it is missing or mapped to image 0.
    int GetImageIndex(UINT nBitmapID) const;

    // A tip for the button of the command (its item rectangle, none without the button) and one
    // for a control placed on the bar, with the texts' display time.
    void AddButtonToolTip(UINT nID, const CString& strText, int nDisplayMs = 5000);
    void AddControlToolTip(CWnd* pControl, UINT nID, const CString& strText);
    void AddControlAndButtonToolTip(UINT nID, CWnd* pControl, const CString& strText);
    void UpdateButtonToolTip(UINT nID, const CString& strText);
    // The acquisition frame's header for the general and processes bars; "" for the others.
    CString GetToolTipHeader(UINT nID) override;
    // A control of the owner, another window, or else the bar's button of the id.
    BOOL IsItemEnabled(HWND hParent, UINT nUnused, UINT nID) override;
    // The prompt of the button at the index in the current main frame's status bar.
    void ShowButtonPrompt(int nIndex);

    // Shows or hides the bar in its frame.
    void SetVisible(BOOL bVisible);
    void ApplyVisibility();
    // Commits the layout where the bar is, which places or hides the controls of its separators.
    virtual void CalcLayoutSize();

    // The first group with a member of the id, -1 when none; the group of an index, or null.
    int FindGroup(UINT nID) const;
    const CArray<_ToolBarButtonInfo>* GetGroup(int nGroup) const;
    // A group that shows no member gets one: the first member that the user has not hidden
    // takes the slot. An index out of range does nothing.
    void UpdateGroup(int nGroup);
    // The hidden-in-group flag of a member; clearing it gives the member the group's slot (the
    // others are hidden in the group), and with bUpdate the group is repaired after.
    void SetHiddenInGroup(int nIndex, BOOL bHidden, BOOL bUpdate);
    // Every member gets the drop-down style and each group shows its current button.
    void InitGroups();
    // The member takes its group's slot, unless it is one of the group's not visible members.
    // Nothing for a command in no group.
    void SelectGroupButton(UINT nID);
    // The drop-down menu of the group that holds the command below its button: one item per
    // member the user has not hidden, with its menu text (or its button text); the checked member
    // carries the tick (the command's own item when none is checked). The choice takes the slot
    // and is posted to the bar as its command. Nothing when the command is in no group.
    // With nIconToolBarID the items show the images of that toolbar's buttons.
    void ShowGroupMenu(UINT nID, UINT nIconToolBarID);
    // The groups of the bar's section of the toolbar settings: one line a group, "Group<n>" from
    // 0 without gaps. A line names its members by their button texts; a button with an empty text
    // joins no group, a separator only as the default. Fewer than two members make no group.
    void LoadGroups();
    // Writes every group's line back.
    void SaveGroups();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The item's lists are copies of its frame's: its button takes its state from the frame, whose
    // own update may narrow what the lists allow and marks a shown window.
    void ShareItemWithFrame(UINT nID) { m_setFrameItems.insert(static_cast<WORD>(nID)); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnToolTipNotify(WPARAM wParam, LPARAM lParam);
    void OnUpdateItemRange(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

    // BOOL, not bool: the array keeps its elements addressable.
    CArray<BOOL> m_arrHidden;
    CArray<BOOL> m_arrHiddenInGroup;
    CArray<BOOL> m_arrNotListed;
    std::map<WORD, int> m_mapImageIndex;
    std::set<WORD> m_setFrameItems;
    std::map<WORD, CString> m_mapButtonTexts;
    CImageList m_imageList;
    UINT m_nResourceID;
    bool m_bVisible = false;
    // Per group, the command of the member that holds the slot; index for index with the groups.
    CArray<UINT> m_arrGroupCurrent;
    // Owned.
    CArray<CArray<_ToolBarButtonInfo>*> m_arrGroups;

private:
    // Shows or hides the button at the index in the control.
    void ShowButtonAt(int nIndex, bool bHidden);
    void DeleteGroups();
    // The group's line as the settings keep it.
    CString FormatGroupLine(int nGroup) const;
};
