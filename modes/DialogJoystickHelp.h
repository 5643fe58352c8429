#pragma once

#include <array>
#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CJoystick;
class CSplashScreenEx;

// What the gamepad's controls do on this instrument: a picture of the pad in use with a short
// label in a cell beside every control, and a bubble with its description that opens while the
// control is held or when its cell is clicked. The texts follow the pad's model, the head's
// microscope and approach types and the motion the coarse XY panel serves. Its own window stays
// hidden; the frame's gamepad is paused while the help is open. GUI thread.
class CDialogJoystickHelp : public CDialog
{
public:
    static constexpr int MODEL_WINGMAN = 1;
    static constexpr int MODEL_RUMBLEPAD = 2;
    static constexpr int ITEM_COUNT = 18;
    static constexpr int BUBBLE_COUNT = 16;
    static constexpr UINT_PTR REPEAT_TIMER = 43534;
    static constexpr UINT_PTR RUMBLE_TIMER = 43535;

    // What the texts depend on.
    struct Context_t
    {
        int iModel = MODEL_WINGMAN;
        CString strMicroscopeType;
        CString strApproachType = "None";
        bool bInertial = false;
        bool bOpticalFiber = false;
    };
    struct Item_t
    {
        int iColumn;
        int iRow;
        const char* pszName;
    };

    explicit CDialogJoystickHelp(int iModel);
    ~CDialogJoystickHelp() override;

    BOOL CreateModeless(CWnd* pParent);
    BOOL OnInitDialog() override;

    // The items of a model; null past its last one.
    static const Item_t* GetItem(int iModel, int iItem);
    static int GetItemCount(int iModel);
    static CString GetShortLabel(const Context_t& context, int iItem);
    static CString GetDescription(const Context_t& context, int iItem);
    // The context of the running program: the frame's gamepad model, the head, the coarse panel.
    static Context_t CurrentContext(int iModel);
    // The cell of a grid position, in the picture's client coordinates.
    static CRect CellRect(int iColumn, int iRow);

    CSplashScreenEx* GetPictureWindow() const { return m_pPicture; }
    // The bubble of a slot, null until first asked for.
    CSplashScreenEx* GetBubble(int iSlot) const;
    bool IsBubbleShown(int iSlot) const;
    CString GetBubbleTitle(int iSlot) const;
    CString GetBubbleText(int iSlot) const;
    // The slot a click on the item opens; -1 for none.
    int SlotOfItem(int iItem) const;
    // A click on the picture's item, as the picture reports it.
    void ClickItem(int iItem);

protected:
    void OnClose();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnGamepadButton(UINT message);
    LRESULT OnJoystickPov(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickStick(WPARAM wParam, LPARAM lParam);
    LRESULT OnItemClicked(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The slot's bubble made on first use with the title and text given, then shown or hidden.
    void ShowBubble(int iSlot, const CString& strTitle, const CString& strText, bool bShow);
    void ShowSlot(int iSlot, bool bShow, bool bFromHat);
    void ClosePicture();

    int m_iModel;
    Context_t m_context;
    CSplashScreenEx* m_pPicture = nullptr;
    std::array<CSplashScreenEx*, BUBBLE_COUNT> m_arrBubbles{};
    std::array<CString, BUBBLE_COUNT> m_arrBubbleTitles;
    std::array<CString, BUBBLE_COUNT> m_arrBubbleTexts;
    bool m_bFramePolling = false;
    bool m_bRecordedPolling = false;
    std::unique_ptr<CJoystick> m_pGamepad;
};
