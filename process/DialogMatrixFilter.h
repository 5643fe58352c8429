#pragma once

#include <array>
#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "foundation/Mx.h"

class CComboBox;
class CConvolutionFile;
class CImageSTM;
class CNumericEdit;

// "Matrix Convolution": filters a copy of an image with a 5 x 5 matrix, either one of the named
// matrices of the convolution-matrix file or one the user types in and may keep under a new name.
// The raw and the filtered image show side by side. GUI thread only.
class CDialogMatrixFilter : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Matrix Convolution";
    static constexpr const char* DEFAULT_MATRIX = "Laplacian";
    static constexpr const char* MESSAGE_NAME_TAKEN = "There is already a matrix with that name.";
    static constexpr const char* QUESTION_REMOVE = "Are you sure that you will like to remove this matrix?";
    static constexpr int SIDE = 5;

    explicit CDialogMatrixFilter(CWnd* pParent = nullptr);
    ~CDialogMatrixFilter() override;

    const char* GetRuntimeClassName() const override { return "CDialogMatrixFilter"; }

    // A copy of the image becomes the one to filter (before the dialog opens).
    void SetImage(const CImageSTM* pImage);
    // The image of the last FILTER, still the dialog's; null before one.
    CImageSTM* GetResult() const { return m_pResult.get(); }
    const CMx<double>& GetKernel() const { return m_mxKernel; }
    CNumericEdit* GetEdit(int row, int column) const { return m_arrEdits[row * SIDE + column].get(); }

    // The handlers' work, public for the tests that drive the dialog.
    void OnSelectionChange();
    void OnNameEdited();
    void OnSave();
    void OnRemove();
    void OnFilter();
    void OnMatrixOk();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    CComboBox* GetCombo();
    CString GetComboText();
    // Whether an entry of the combo box begins with the text, whatever the case.
    bool IsNameTaken(const CString& name);
    void EnableItem(int nID, BOOL bEnable);
    void EnableEditing(BOOL bEnable);
    void ShowKernel();
    void ReadKernel();
    // The named matrix into the kernel and the edits; Remove only for a matrix not shipped.
    void LoadMatrix(const CString& name);

    CButtonPreview m_previewRaw;
    CButtonPreview m_previewFiltered;
    std::array<std::unique_ptr<CNumericEdit>, SIDE * SIDE> m_arrEdits;
    CMx<double> m_mxKernel;
    std::unique_ptr<CImageSTM> m_pResult;
    std::unique_ptr<CImageSTM> m_pSource;
};
