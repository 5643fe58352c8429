#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CNumericEdit;
class CWnd;

// The extra controls of the save dialogs below their file list: the output width and height of a
// bitmap or video export, with an optional fixed proportion (height per width, the ratio), the
// JPEG quality, and the file name's extension kept in step with the file type. The hosting dialog
// calls it from its own handlers and reads the values after it closed. GUI thread only.
class CSaveFileExtraOptions
{
public:
    CSaveFileExtraOptions(CWnd* pOwner, int iWidth, int iHeight, double lfRatio, int iQuality,
                          bool bKeepProportion, bool bManageExtension, const CString& strNativeExtension);
    virtual ~CSaveFileExtraOptions();

    // The controls of the panel, in dialog units (373 x 32), for the owner's template.
    static const std::vector<CDialog::UnitItem_t>& GetTemplateItems();
    static constexpr int TEMPLATE_WIDTH = 373;
    static constexpr int TEMPLATE_HEIGHT = 32;

    // The window that holds the file-name box (the file dialog).
    void SetHost(CWnd* pHost) { m_pHost = pHost; }
    // Once the owner's window exists: the boxes take over their controls, all hidden.
    void InitControls();
    void ShowOptions(bool bShowSize, bool bShowQuality, bool bShowKeepProportion);
    void OnQualityScroll();
    void OnNumericChanged(CNumericEdit* pEdit);
    void ToggleKeepProportion();
    // While the owner's window is destroyed: the values from the boxes, raised to their minimums
    // with the other side in proportion.
    void StoreValues();
    void ChangeExtension(int iFilterIndex);
    void StripDefaultExtension();

    int GetQuality() const { return m_iQuality; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    double GetRatio() const { return m_lfRatio; }
    bool GetKeepProportion() const { return m_bKeepProportion; }
    bool GetManageExtension() const { return m_bManageExtension; }
    bool GetStripOnce() const { return m_bStripOnce; }
    bool GetBusy() const { return m_bBusy; }
    CString GetNativeExtension() const { return m_strNativeExtension; }
    // The width box's minimum: 20 / ratio (20 for a ratio that is not positive); the height's is 20.
    int GetMinimumWidth() const { return m_iMinimumWidth; }
    static constexpr int MINIMUM_HEIGHT = 20;

    CSliderCtrl m_sliderQuality;

protected:
    CNumericEdit* GetWidthBox() const { return m_pWidthBox.get(); }
    CNumericEdit* GetHeightBox() const { return m_pHeightBox.get(); }
    CNumericEdit* GetQualityBox() const { return m_pQualityBox.get(); }

private:
    // The name box without the extension when it ends with it (exact case).
    void StripFromName(const CString& strExtension);
    // Height for a width and back; the other side unchanged for a ratio that is not positive.
    int HeightOf(double lfWidth, int iHeight) const;
    int WidthOf(double lfHeight, int iWidth) const;

    CWnd* m_pOwner;
    CWnd* m_pHost = nullptr;
    bool m_bStripOnce = true;
    int m_iQuality;
    int m_iWidth;
    int m_iHeight;
    double m_lfRatio;
    bool m_bBusy = false;
    bool m_bKeepProportion;
    bool m_bManageExtension;
    CString m_strNativeExtension;
    int m_iMinimumWidth;
    std::unique_ptr<CNumericEdit> m_pWidthBox;
    std::unique_ptr<CNumericEdit> m_pHeightBox;
    std::unique_ptr<CNumericEdit> m_pQualityBox;
};
