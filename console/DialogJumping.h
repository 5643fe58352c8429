#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "controls/NumericColorEdit.h"
#include "controls/StaticIconActive.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdUI;
class CMeasure;
class CScrollBar;

// The bar's template and its controls.
inline constexpr UINT IDD_DIALOG_JUMPING = 183;
inline constexpr UINT IDC_BUTTON_JUMPING_ACTIVE = 4700;
inline constexpr UINT IDC_COMBO_JUMPING_TOPO_FROM = 4701;
inline constexpr UINT IDC_EDIT_JUMPING_Z_JUMP_OFF = 4702;
inline constexpr UINT IDC_SCROLL_JUMPING_Z_JUMP_OFF = 4703;
inline constexpr UINT IDC_EDIT_JUMPING_Z_JUMP_SAMPLE = 4704;
inline constexpr UINT IDC_SCROLL_JUMPING_Z_JUMP_SAMPLE = 4705;
inline constexpr UINT IDC_EDIT_JUMPING_Z_CONTROL_CYCLES = 4706;
inline constexpr UINT IDC_SCROLL_JUMPING_Z_CONTROL_CYCLES = 4707;
inline constexpr UINT IDC_CHECK_JUMPING_RAMP = 4708;
inline constexpr UINT IDC_CHECK_JUMPING_SETPOINT_CHECK_GOING_DOWN = 4709;
inline constexpr UINT IDC_STATIC_JUMPING_Z_JUMP_FN_LIMIT = 4710;
inline constexpr UINT IDC_EDIT_JUMPING_Z_JUMP_FN_LIMIT = 4711;
inline constexpr UINT IDC_SCROLL_JUMPING_Z_JUMP_FN_LIMIT = 4712;
inline constexpr UINT IDC_EDIT_JUMPING_DRAG = 4713;
inline constexpr UINT IDC_BUTTON_JUMPING_DRAG = 4714;
inline constexpr UINT IDC_JUMPING_PANEL_NC_SAMPLING = 4715;
inline constexpr UINT IDC_EDIT_JUMPING_NON_CONTACT_DISTANCE = 4716;
inline constexpr UINT IDC_SCROLL_JUMPING_NON_CONTACT_DISTANCE = 4717;
inline constexpr UINT IDC_EDIT_JUMPING_NON_CONTACT_DELAY = 4718;
inline constexpr UINT IDC_SCROLL_JUMPING_NON_CONTACT_DELAY = 4719;
inline constexpr UINT IDC_JUMPING_PANEL_STIFFNESS_AND_ADHESION = 4720;
inline constexpr UINT IDC_STATIC_STIFFNESS_FIRST_POINT = 4721;
inline constexpr UINT IDC_EDIT_JUMPING_FIRST_POINT_FOR_STIFFNESS = 4722;
inline constexpr UINT IDC_SCROLL_JUMPING_FIRST_POINT_FOR_STIFFNESS = 4723;
inline constexpr UINT IDC_CHECK_STIFFNESS_POINTS_AUTO = 4724;
inline constexpr UINT IDC_STATIC_STIFFNESS_POINTS = 4725;
inline constexpr UINT IDC_EDIT_JUMPING_NUM_POINTS_FOR_STIFFNESS = 4726;
inline constexpr UINT IDC_SCROLL_JUMPING_NUM_POINTS_FOR_STIFFNESS = 4727;
inline constexpr UINT IDC_BUTTON_JUMPING_SUGGEST_NORM_FACTOR = 4728;
inline constexpr UINT IDC_EDIT_JUMPING_NORMALIZATION_STIFFNESS = 4729;
inline constexpr UINT IDC_SCROLL_JUMPING_NORMALIZATION_STIFFNESS = 4730;
inline constexpr UINT IDC_EDIT_JUMPING_ADHESION_REGION = 4731;
inline constexpr UINT IDC_SCROLL_JUMPING_ADHESION_REGION = 4732;
inline constexpr UINT IDC_JUMPING_GROUP_OFFSET = 4733;
inline constexpr UINT IDC_RADIO_OFFSET_NONE = 4734;
inline constexpr UINT IDC_RADIO_OFFSET_FAST = 4735;
inline constexpr UINT IDC_RADIO_OFFSET_SLOW = 4736;
inline constexpr UINT IDC_CHECK_JUMPING_BIAS_ALWAYS_ON = 4737;
inline constexpr UINT IDC_JUMPING_GROUP_Z_MOTION = 4738;

// The "Scanning Jumping Plus" bar over the document's jumping settings: the Z motion, the
// non-contact sampling, the stiffness and adhesion evaluation, the offset correction and the
// bias. No Update button: every committed or stepped value is stored at once, and the values that
// change the time per point re-derive the scan control bar's line rate. The drag button has the
// board measure the dragging factor; "?" proposes the stiffness normalisation; a new
// normalisation rescales the units of the "Stiffness" input channels. GUI thread only, except
// SetLimitValue.
class CDialogJumping : public CDialogBarResizing
{
public:
    enum eEdit
    {
        EDIT_JUMP_OFF,
        EDIT_JUMP_SAMPLE,
        EDIT_CONTROL_CYCLES,
        EDIT_NON_CONTACT_DISTANCE,
        EDIT_NON_CONTACT_DELAY,
        EDIT_STIFFNESS_FIRST_POINT,
        EDIT_STIFFNESS_POINTS,
        EDIT_NORMALIZATION,
        EDIT_ADHESION_REGION,
        EDIT_LIMIT,
        EDIT_DRAGGING_FACTOR,
        EDITS
    };

    static constexpr const char* CAPTION = "Scanning Jumping Plus";
    static constexpr const char* SUGGESTION_TITLE = "Normalization factor";
    static constexpr int MINIMUM_JUMP_SAMPLE = 2;
    static constexpr int MAXIMUM_JUMP_SAMPLE = 512;

    CDialogJumping();
    ~CDialogJumping() override;
    CDialogJumping(const CDialogJumping&) = delete;
    CDialogJumping& operator=(const CDialogJumping&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogJumping"; }
    // The controls from the jumping settings once they exist.
    void InitToolTips() override;
    CNumericColorEdit* GetEdit(int iEdit) const;

    // An edit's value into the settings with what follows from it, then taken as reference.
    void StoreEditValue(int iEdit);
    // In jumping mode plus the scan control bar takes the line rate the jumping gives.
    void UpdateLineFrequency();
    // From the board's event handling: the limit edit shows the measure's value.
    void SetLimitValue(const CMeasure& limit);
    // The limit's label and edit take the measure's unit and value.
    void SetLimitUnit(const CMeasure& limit);
    // The stiffness samples fitted to a new jump sample (see the .cpp).
    void RecomputeStiffnessPoints();
    // The unit factors of every "Stiffness" input channel from the normalisation.
    static void UpdateStiffnessChannelFactors();
    // The jump-sample and control-cycles tooltips with the times they give.
    void UpdateToolTips();
    // "?": the normalisation from the largest stiffness the user expects, refused with a message
    // for an answer that is not above 0.
    void OnButtonSuggestNormalization();
    // The suggested normalisation for the largest stiffness expected, 0 for a value not above 0:
    // in nN/nm with the force calibration's nN per volt (lever constant x sensitivity) above 0,
    // else in mV/nm.
    static double SuggestNormalization(double lfMaximumStiffness, double lfNewtonsPerVolt = 0.0);
    // nN per volt of the deflection while the force calibration is in use, else 0.
    static double CalibratedNewtonsPerVolt();
    void OnButtonDrag();

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnClose();
    LRESULT OnEditCommitted(WPARAM wParam, LPARAM lParam);
    void OnSelChangeTopoFrom();
    void OnCheck(UINT nID);
    void OnRadioOffset(UINT nID);
    void OnUpdateActive(CCmdUI* pCmdUI);
    void OnUpdateDrag(CCmdUI* pCmdUI);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnUpdateStiffnessPoints(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The edit's maximum, enforced, and its value and the setting brought under it.
    void LimitFirstPoint();
    void LimitStiffnessPoints();
    void ShowApplied(int iEdit, double lfValue);
    bool IsChecked(UINT nID) const;

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    CStaticIconActive m_iconActive;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};
