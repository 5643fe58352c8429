#pragma once

#include <memory>

#include "controls/StaticBitmap.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialog.h"

class CNumericEdit;
class CScrollBar;

// View > Long Time Z Stabilization: the band in which the Z elongation is kept and the recovery
// time after each coarse step, stored at once, and the button that starts and stops the
// stabilisation; Exit is held while it runs. The stabilisation is the acquisition document's and
// runs on after the dialog closes. GUI thread only.
class CDialogLongTimeZStabilization : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Long Time Z Stabilization";

    explicit CDialogLongTimeZStabilization(CWnd* pParent = nullptr);
    ~CDialogLongTimeZStabilization() override;
    CDialogLongTimeZStabilization(const CDialogLongTimeZStabilization&) = delete;
    CDialogLongTimeZStabilization& operator=(const CDialogLongTimeZStabilization&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogLongTimeZStabilization"; }
    BOOL OnInitDialog() override;
    CNumericEdit* GetPercentageEdit() const { return m_pPercentage.get(); }
    CNumericEdit* GetTimeEdit() const { return m_pTime.get(); }
    CStaticBitmap& GetPicture() { return m_picture; }
    void OnActive();

protected:
    void OnExit();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void StoreEdits();
    void UpdateButtons();

    std::unique_ptr<CNumericEdit> m_pPercentage;
    std::unique_ptr<CNumericEdit> m_pTime;
    // The example of a band of 40 %.
    CStaticBitmap m_picture;
};
