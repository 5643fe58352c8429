#pragma once

#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "controls/DialogLayout.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

class CButton;
class CCmdUI;
class CMinichiller;
class CNumericColorEdit;
class CZoltComboBox;

inline constexpr UINT IDD_DIALOG_MINICHILLER = 701;
inline constexpr UINT IDC_STATIC_MINICHILLER_MODEL = 5484;
inline constexpr UINT IDC_COMBO_MINICHILLER_SOURCE = 5485;
inline constexpr UINT IDC_EDIT_MINICHILLER_MEASURED = 4879;
inline constexpr UINT IDC_EDIT_MINICHILLER_DESIRED = 5489;
inline constexpr UINT IDC_SCROLLBAR_MINICHILLER_DESIRED = 5487;
inline constexpr UINT IDC_EDIT_MINICHILLER_SET_POINT = 5486;
inline constexpr UINT IDC_SCROLLBAR_MINICHILLER_SET_POINT = 5488;
inline constexpr UINT IDC_EDIT_MINICHILLER_P = 1604;
inline constexpr UINT IDC_SCROLLBAR_MINICHILLER_P = 1613;
inline constexpr UINT IDC_EDIT_MINICHILLER_I = 1634;
inline constexpr UINT IDC_SCROLLBAR_MINICHILLER_I = 1639;
inline constexpr UINT IDC_EDIT_MINICHILLER_D = 1644;
inline constexpr UINT IDC_SCROLLBAR_MINICHILLER_D = 1622;
inline constexpr UINT IDC_GROUP_MINICHILLER_FEEDBACK = 5490;
inline constexpr UINT IDC_BUTTON_MINICHILLER_FEEDBACK = 1903;
// The lamps of the "Feedback" button, on and off.
inline constexpr int IDI_ICON_MINICHILLER_FEEDBACK_ON = 398;
inline constexpr int IDI_ICON_MINICHILLER_FEEDBACK_OFF = 401;

// The acquisition frame's bar of the minichiller: its model, the source and the desired and
// current values of the sample temperature, the chiller's set point and the sample-temperature
// loop's switch and gains. The chiller's polling thread notifies it; each notice shows the sample
// temperature and runs one step of the loop. While the loop is on, the set point follows the
// chiller's and cannot be edited. Without a chiller it stays empty and does nothing. GUI thread.
class CDialogMinichiller : public CDialogBarResizing
{
public:
    CDialogMinichiller();
    ~CDialogMinichiller() override;

    const char* GetRuntimeClassName() const override { return "CDialogMinichiller"; }

    void InitToolTips() override;
    // The set point (only while the loop is off), then the loop's desired temperature and gains.
    void OnUpdate();

    CNumericColorEdit* GetMeasuredTemperatureEdit() const { return m_pMeasuredTemperature.get(); }
    CNumericColorEdit* GetDesiredTemperatureEdit() const { return m_pDesiredTemperature.get(); }
    CNumericColorEdit* GetChillerSetPointEdit() const { return m_pChillerSetPoint.get(); }
    CNumericColorEdit* GetFeedbackPEdit() const { return m_pFeedbackP.get(); }
    CNumericColorEdit* GetFeedbackIEdit() const { return m_pFeedbackI.get(); }
    CNumericColorEdit* GetFeedbackDEdit() const { return m_pFeedbackD.get(); }
    CZoltComboBox* GetSourceList() const { return m_comboSource.get(); }
    // The lamp the "Feedback" button shows; 0 before it was drawn.
    int GetFeedbackIcon() const { return m_iFeedbackIcon; }

protected:
    BOOL OnInitDialog() override;
    LRESULT OnValuesUpdated(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    void OnFeedback();
    void OnSourceChanged();
    void OnUpdateSetPoint(CCmdUI* pCmdUI);
    void OnUpdateSetPointScrollBar(CCmdUI* pCmdUI);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    struct EditRow_t;
    static const EditRow_t EDIT_ROWS[];

    void DrawFeedbackButton(const CMinichiller& chiller);
    // The edit's value to the chiller or its loop; nothing for the read-only sample temperature.
    void ApplyEdit(CMinichiller& chiller, const EditRow_t& row);

    std::unique_ptr<CZoltComboBox> m_comboSource;
    std::unique_ptr<CNumericColorEdit> m_pMeasuredTemperature;
    std::unique_ptr<CNumericColorEdit> m_pDesiredTemperature;
    std::unique_ptr<CNumericColorEdit> m_pChillerSetPoint;
    std::unique_ptr<CNumericColorEdit> m_pFeedbackP;
    std::unique_ptr<CNumericColorEdit> m_pFeedbackI;
    std::unique_ptr<CNumericColorEdit> m_pFeedbackD;
    std::unique_ptr<CButton> m_pFeedbackButton;
    int m_iFeedbackIcon = 0;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    // The window the chiller posts its readings to, registered with it.
    HWND m_hPanelWindow = nullptr;
};
