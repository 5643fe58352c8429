#include <memory>

#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/MessageBoxes.h"
#include "process/SimilarImagesSource.h"
#include "view/DialogCLScanCalibration.h"
#include "view/DialogLattice.h"
#include "view/STMView.h"

namespace
{
constexpr const char* MESSAGE_CANNOT_PROCESS = "Cannot process the image. ";

// The distances of the lattice divide by the lateral sizes.
bool HasLateralSize(const CImageSTM* pImage)
{
    if (pImage && pImage->GetXAmplitude().GetValue(nullptr) != 0.0 &&
        pImage->GetYAmplitude().GetValue(nullptr) != 0.0)
        return true;
    ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace

CImageSTM* CSTMView::GetImageForLattice()
{
    CImageSTM* pImage = GetImage();
    if (!pImage || !HasLateralSize(pImage))
        return nullptr;
    SwitchToTopView();
    return pImage;
}

void CSTMView::OnProcessLattice()
{
    if (CImageSTM* pImage = GetImageForLattice())
    {
        CDialogLattice dialog(CDialogLattice::MODE_LATTICE, pImage, this);
        dialog.DoModal();
    }
}

void CSTMView::OnProcessMeshAverage()
{
    if (CImageSTM* pImage = GetImageForLattice())
    {
        CDialogLattice dialog(CDialogLattice::MODE_MESH_AVERAGE, pImage, this);
        dialog.DoModal();
    }
}

void CSTMView::OnStmProcessClScanCalibration()
{
    CDialogCLScanCalibration dialog(this);
    dialog.DoModal();
}

void CSTMView::OnProcessMultipleLattice()
{
    RunLatticeOnSeveralImages(CDialogLattice::MODE_LATTICE);
}

void CSTMView::OnProcessMultipleMeshAverage()
{
    RunLatticeOnSeveralImages(CDialogLattice::MODE_MESH_AVERAGE);
}

void CSTMView::RunLatticeOnSeveralImages(int iMode)
{
    CImageSTM* pImage = GetImageForLattice();
    if (!pImage)
        return;
    CDialogLattice lattice(iMode, pImage, this);
    std::unique_ptr<CArray<CGraph*>> pCandidates(GetSimilarOpenImages(pImage, SIMILAR_IMAGES_BY_DATE, true));
    if (!pCandidates)
        return;
    CImageSTMSelectDialog select(*pCandidates, this, TRUE, TRUE);
    pCandidates.reset();
    if (select.CheckEnoughImages("") < 2 || select.DoModal() != IDOK)
        return;
    const CArray<CGraph*>& chosen = select.GetSelectedImages();
    for (int i = 0; i < chosen.GetSize(); ++i)
        if (chosen[i] && chosen[i] != pImage && chosen[i]->IsImageSTM())
            lattice.AddImage(static_cast<CImageSTM*>(chosen[i]));
    // The first showing sets the lattice up; OK of the second applies it.
    lattice.DoModal();
    if (lattice.DoModal() != IDOK)
        return;
    for (int i = 0; i < lattice.GetImageCount(); ++i)
        lattice.MakeCorrectedImage(lattice.GetImage(i), iMode);
}
