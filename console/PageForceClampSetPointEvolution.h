#pragma once

#include <array>
#include <memory>

#include "controls/PropertyPageResizing.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "platform/ui/ComboBox.h"

class CCmdUI;
class CCurve;
class CNumericColorEdit;

// The second page of the force-clamp sheet: the intervals of the programme in three scrolling
// rows (type, set points, time), rows inserted and deleted, the set-point unit of the feedback's
// input channel, and the programme plotted. Each row writes its interval the moment it changes.
// GUI thread only.
class CPageForceClampSetPointEvolution : public CPropertyPageResizing
{
public:
    static constexpr int ROWS = 3;
    static constexpr int MAX_INTERVALS = 100;
    // The fields of a row.
    enum RowEdit_e
    {
        ROW_INITIAL,
        ROW_FINAL,
        ROW_TIME,
        ROW_EDITS
    };

    CPageForceClampSetPointEvolution();
    ~CPageForceClampSetPointEvolution() override;

    const char* GetRuntimeClassName() const override { return "CPageForceClampSetPointEvolution"; }
    BOOL OnInitDialog() override;

    // Plot, unit list, scroll bar and rows again from the settings; nothing without a window.
    void RefreshAll();
    // The settings take the unit; their set points are converted to it by the feedback's input
    // channel, and the settings page converts its initial set point.
    void ChangeSetPointUnit(const CString& strUnit);
    int GetFirstRow() const { return m_iFirstRow; }
    CNumericColorEdit* GetRowEdit(int iRow, RowEdit_e eEdit) const;
    CNumericColorEdit* GetInsertEdit() const { return m_pInsertEdit.get(); }
    const CCurve* GetProgramme() const { return m_pProgramme.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    void OnSelChangeType(UINT nID);
    void OnSelChangeUnit();
    void OnButtonDelete(UINT nID);
    void OnButtonInsertBefore();
    void OnButtonInsertAfter();
    void OnButtonStart();
    LRESULT OnFeedbackChannelChanged(WPARAM wParam, LPARAM lParam);
    void OnUpdateDelete(CCmdUI* pCmdUI);
    void OnUpdateInsert(CCmdUI* pCmdUI);
    void OnUpdateStart(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The feedback channel's units into the list; the settings' unit kept when the channel has
    // it, else its first unit. The programme curve takes the unit.
    void SyncUnitList(bool bKeepSettingsUnit);
    void FillRows();
    void Replot();
    void UpdateScrollRange();
    void UpdateHeadings();
    // The insert buttons' tips name the interval of the insert number.
    void UpdateInsertToolTips();
    void Insert(int iIndex);
    void ScrollBy(int iRows);

    std::array<std::array<std::unique_ptr<CNumericColorEdit>, ROW_EDITS>, ROWS> m_arrRowEdits;
    std::unique_ptr<CNumericColorEdit> m_pInsertEdit;
    CComboBox m_comboUnit;
    CCurveButtonPreviewWithTools m_preview;
    std::unique_ptr<CCurve> m_pProgramme;
    int m_iFirstRow = 0;
    bool m_bRowsReady = false;
    bool m_bScrolling = false;
};
