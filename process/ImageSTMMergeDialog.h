#pragma once

#include <array>
#include <memory>

#include "controls/NumericEdit.h"
#include "process/DialogMergeBase.h"

// "Merge": the view's image combined pixel by pixel with one or two chosen images, each scaled by
// its factor (-1000 .. 1000): a sum (every image first converted into image 1's Z unit; a unit
// that does not convert gives "a.u."), a product or a quotient.
class CImageSTMMergeDialog : public CDialogMergeBase
{
public:
    static constexpr double FACTOR_LIMIT = 1000.0;
    enum _eOperation : int
    {
        MERGE_ADDITION,
        MERGE_MULTIPLICATION,
        MERGE_DIVISION
    };

    CImageSTMMergeDialog(CView* pView, const CImageSTM* pImage);
    ~CImageSTMMergeDialog() override;

    const char* GetRuntimeClassName() const override { return "CImageSTMMergeDialog"; }

    // The factors of images 1 to 3 as the edits last gave them.
    float GetFactor(int index) const { return m_fFactor[index]; }
    int GetOperation() const;
    // The combination of the chosen images (at least two) with their factors; null otherwise.
    static CImageSTM* Combine(int operation, const std::array<const CImageSTM*, IMAGES>& images,
                              const std::array<float, IMAGES>& factors);

protected:
    BOOL OnInitDialog() override;
    CImageSTM* Merge() override;
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::array<float, IMAGES> m_fFactor = {1.0f, 1.0f, 1.0f};
    std::array<std::unique_ptr<CNumericEdit>, IMAGES> m_pEditFactor;
};
