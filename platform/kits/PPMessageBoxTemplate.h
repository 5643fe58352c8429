#pragma once

#include <memory>
#include <vector>

#include "platform/kits/PPDrawManager.h"
#include "platform/kits/PPHtmlDrawer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/Icon.h"
#include "platform/ui/MessageBox.h"

class CButton;
class CJoystick;
class CStatic;

// The drawer asks the box with this message to draw its message again (lParam 0).
inline constexpr UINT WM_MSGBOX_REPAINT_REQUEST = WM_USER + 102;

// One open rich message box: a dialog built in code whose message is HTML over a background of
// the drawing kit, with the buttons of its set, an optional check box that may disable buttons,
// a countdown on the default button and answers from a gamepad. It lives for one box. GUI thread
// only.
class CPPMessageBoxTemplate : public CDialog
{
public:
    // The box's own timers.
    static constexpr UINT_PTR GAMEPAD_TIMER = 43534;
    static constexpr UINT_PTR COUNTDOWN_TIMER = 43536;
    static constexpr UINT GAMEPAD_TIMER_MS = 25;
    static constexpr UINT COUNTDOWN_TIMER_MS = 1000;
    // The check box's control id.
    static constexpr UINT CHECK_BOX_ID = 1124;
    // Layout, in pixels.
    static constexpr int MESSAGE_MARGIN = 14;
    static constexpr int ICON_CELL_PADDING = 5;
    static constexpr int BUTTON_GAP = 11;
    static constexpr int CONTROL_MARGIN = 11;
    static constexpr int CHECK_BOX_SIZE = 13;
    static constexpr int CHECK_BOX_LEFT = 10;
    static constexpr int CHECK_BOX_LABEL_GAP = 6;
    static constexpr int MINIMUM_BUTTON_WIDTH = 80;
    static constexpr int MINIMUM_BUTTON_HEIGHT = 23;

    // The caption must be settled already (RunMessageBox). Loads the font and the icon.
    explicit CPPMessageBoxTemplate(const MessageBoxParams_t& params);
    // Gives the gamepad back and lets go of the font, the background, the icon and the controls.
    ~CPPMessageBoxTemplate() override;

    // Runs the box: the kind of the button that closed it, with MB_CHECKBOXCHECKED added when the
    // type has it and the check box is ticked at the end; IDCANCEL when the dialog cannot be made.
    INT_PTR DoModal() override;

    // The label of a kind of button: the params' own label, else (without MB_NORESOURCE) the
    // kind's string resource, else the default when it is not empty, else the built-in label.
    static CString GetButtonText(const MessageBoxParams_t& params, int iKind, const CString& strDefault);

    // What the box holds, for the gamepad's owner and for tests.
    const MessageBoxParams_t& GetParams() const { return m_params; }
    const CString& GetMessageHtml() const { return m_strMessageHtml; }
    int GetSecondsLeft() const { return m_iSecondsLeft; }
    BOOL IsCancelAllowed() const { return m_bCancelAllowed ? TRUE : FALSE; }
    // The kind of the default button; 0 without buttons.
    int GetDefaultKind() const;
    // The buttons' kinds in their order.
    std::vector<int> GetButtonKinds() const;
    // Null when the box has no such button, or no check box.
    CButton* GetButton(int iKind) const;
    CButton* GetCheckBox() const { return m_pCheckBox.get(); }
    CStatic* GetCheckBoxLabel() const { return m_pCheckBoxLabel.get(); }
    int GetMessageAreaHeight() const { return m_iMessageAreaHeight; }
    HICON GetIcon() const { return m_hIcon; }
    // The box's own gamepad reader, null without a gamepad.
    CJoystick* GetGamepad() const { return m_pGamepad.get(); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnGamepadPov(WPARAM wParam, LPARAM lParam);
    LRESULT OnGamepadAxisStep(WPARAM wParam, LPARAM lParam);
    LRESULT OnRepaintRequest(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct Button_t
    {
        int iKind;
        std::unique_ptr<CButton> pButton;
    };

    // Makes the check box and the buttons and answers the window's size.
    SIZE CreateControls();
    void DestroyControls();
    void PlaceControls();
    // Draws the box on the DC, or without one (a repaint request) the message area on the
    // window's own DC.
    void Draw(CDC* pDC);
    BOOL RenderBackground(CDC* pDC, const CRect& rcClient);
    void OnCountdownTimer();
    void ApplyCheckBoxRule();
    void Close(int iKind);
    void InitGamepad();
    void ReleaseGamepad();
    void OnGamepadButton(BOOL bPressed);
    CString DefaultButtonText() const;

    MessageBoxParams_t m_params;
    std::vector<Button_t> m_arrButtons;
    std::unique_ptr<CButton> m_pCheckBox;
    std::unique_ptr<CStatic> m_pCheckBoxLabel;
    std::size_t m_nDefaultButton = 0;
    int m_iSecondsLeft = 0;
    bool m_bCancelAllowed = false;
    CFont m_font;
    HICON m_hIcon = nullptr;
    bool m_bOwnIcon = false;
    CString m_strMessageHtml;
    CString m_strDefaultLabel;
    CPPHtmlDrawer m_drawer;
    CPPDrawManager m_drawManager;
    CBitmap m_bmpBackground;
    int m_iMessageAreaHeight = 0;
    SIZE m_sizeButton{0, 0};
    std::unique_ptr<CJoystick> m_pGamepad;
    bool m_bFaceGamepadWasActive = false;
    bool m_bFaceGamepadTaken = false;
    int m_iGamepadIgnoreCount = 0;
};
