#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/win/String.h"

class CImageSTM;
class CSTMPalette;
class CView;

// What the two merge dialogs share: the view's image and up to two chosen images of its size,
// each shown in a preview with its title, a result preview under "MERGED image:", Apply (enabled
// once an image is chosen) and OK, which opens a copy of the result as a new image named "merge".
// The dialog owns copies of every image it shows and the palette the view gives it. GUI thread.
class CDialogMergeBase : public CDialogResizing
{
public:
    static constexpr const char* NOT_MORE_IMAGES_TEXT = "There are not more images for selection.";
    static constexpr const char* PROCESS_NAME = "merge";
    static constexpr const char* NEW_DOCUMENT_FAILED_TEXT = "Warning, The new document couldn't be created.";
    // Image 1 (the view's) and the two that can be chosen.
    static constexpr int IMAGES = 3;

    // The view's image is copied at once into image 1.
    CDialogMergeBase(UINT nIDTemplate, CView* pView, const CImageSTM* pImage);
    ~CDialogMergeBase() override;
    CDialogMergeBase(const CDialogMergeBase&) = delete;
    CDialogMergeBase& operator=(const CDialogMergeBase&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogMergeBase"; }

    // Takes over the palette (a copy of the view's), deleting any it had; the result takes it.
    void SetPalette(CSTMPalette* pPalette);
    // A copy of the image becomes image 2 or 3 (index 1 or 2), shown with its title, as choosing it
    // does; Apply is enabled. FALSE for another index or without memory.
    BOOL SetChosenImage(int index, const CImageSTM* pImage);
    const CImageSTM* GetImage(int index) const;
    bool IsChosen(int index) const;
    const CImageSTM* GetResult() const { return m_pResult.get(); }
    bool IsMerged() const { return m_bMerged; }

    // The common controls in dialog units, the labels of the three images' previews and title
    // edits and of the two choose buttons given.
    static std::vector<CDialog::UnitItem_t> CommonItems(const std::array<const char*, IMAGES>& previewLabels,
                                                        const std::array<const char*, IMAGES>& titleLabels,
                                                        const std::array<const char*, 2>& chooseLabels);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The merged image of the current choice, owned by the caller; null when there is nothing to
    // merge.
    virtual CImageSTM* Merge() = 0;
    void OnChoose2();
    void OnChoose3();
    void OnApply();
    void OnMergeOK();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

    std::array<std::unique_ptr<CImageSTM>, IMAGES> m_pImages;
    std::array<bool, IMAGES> m_bChosen = {true, false, false};

private:
    // The selection among the open images of the view's size; the first chosen one is copied in.
    void ChooseImage(int index);
    void ShowImage(int index);
    void ShowResult(CImageSTM* pResult);

    // Images 1 to 3, then the result.
    std::array<CButtonPreview, IMAGES + 1> m_ctrlPreview;
    CButton m_btnApply;
    std::unique_ptr<CSTMPalette> m_pPalette;
    std::unique_ptr<CImageSTM> m_pResult;
    CView* m_pView;
    // The image the dialog was opened on: the first of the candidates offered.
    const CImageSTM* m_pSource;
    bool m_bMerged = false;
};
