#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CNumericColorEdit;
class CScrollBar;

inline constexpr UINT IDD_DIALOG_PLANE_SCAN = 326;
// wParam non-zero: plane scan on. From the lithography's plane scan instruction.
inline constexpr UINT WM_SET_PLANE_SCAN = 0x80BA;

// The plane scan bar: switches plane scan, sets the plane's slopes and height (shown with the
// opposite sign to what the plane holds, as the tilt the tip follows) and shows the last plane the
// board calculated. The acquisition frame owns it. GUI thread only.
class CDialogPlaneScan : public CZoltDialogBar
{
public:
    static constexpr const char* CAPTION = "Plane scan";

    // The edits in the order of their array: the two slopes and the height, then the last plane.
    enum eEdit
    {
        EDIT_SLOPE_X,
        EDIT_SLOPE_Y,
        EDIT_HEIGHT,
        EDIT_LAST_SLOPE_X,
        EDIT_LAST_SLOPE_Y,
        EDITS
    };

    CDialogPlaneScan();
    ~CDialogPlaneScan() override;
    CDialogPlaneScan(const CDialogPlaneScan&) = delete;
    CDialogPlaneScan& operator=(const CDialogPlaneScan&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogPlaneScan"; }
    void InitToolTips() override;

    CNumericColorEdit* GetEdit(int iEdit) const { return m_tpEdits[static_cast<std::size_t>(iEdit)].get(); }
    // "Update": the height and both slopes (their signs reversed) to the plane, at the scan angle.
    void OnApply();
    // The scan turned: the slopes turn with it so that the plane stays on the sample. False when
    // the angle is the plane's or plane scan is off.
    bool OnScanAngleChanged(double lfAngle);

protected:
    BOOL OnInitDialog() override;
    void OnActive();
    void OnLoad();
    void OnUseTilts();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    LRESULT OnLastPlaneChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetPlaneScan(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnZGainChanged(WPARAM wParam, LPARAM lParam);
    void OnUpdateSlopes(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // One of the plane's values from an edit, by the edit.
    static void ApplyEdit(int iEdit, double lfShown);
    void RefreshActiveButton();

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    // The slopes shown before "Use tilt's configuration" set them to 0.
    double m_tlfKeptSlopes[2] = {0.0, 0.0};
};

// The acquisition frame's plane scan bar; null while the frame has none.
CDialogPlaneScan* GetDialogPlaneScan();
