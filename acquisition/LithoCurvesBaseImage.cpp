#include "acquisition/LithoCurvesBaseImage.h"

#include <optional>

#include "acquisition/AcquiredImagesHold.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerChannelSettings.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "data/LithoCurves.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "platform/win/LastError.h"

std::unique_ptr<CImageSTM> MakeLithoCurvesBaseImage()
{
    std::unique_ptr<CImageSTM> pImage;
    {
        // Copied while the scan neither moves nor writes the rows.
        CDADoc* pDoc = GetDADoc();
        std::optional<CAcquiredImagesHold> hold;
        if (pDoc)
            hold.emplace(*pDoc, true, "MakeLithoCurvesBaseImage");
        if (hold && !hold->IsHeld())
        {
            LogMessage("[MakeLithoCurvesBaseImage] The acquired images stay locked: the curves go without "
                       "their image");
            return std::make_unique<CImageSTM>();
        }
        const CViewerChannelSettings* pItem = GetFirstChannelsViewerSubItem();
        const CImageSTMAcquired* pAcquired = pItem ? pItem->GetForwardImage() : nullptr;
        if (!pAcquired && pItem)
            pAcquired = pItem->GetBackwardImage();
        pImage.reset(pAcquired ? pAcquired->ToImageSTM() : nullptr);
    }
    if (!pImage)
        return std::make_unique<CImageSTM>();
    if (pImage->GetRows() > 1 && pImage->GetColumns() > 1)
        if (std::unique_ptr<CImageSTM> pFlat(pImage->PlaneFlatten(nullptr, nullptr, nullptr)); pFlat)
            pImage = std::move(pFlat);
    if (const CTopo* pTopo = GetTopo(); pTopo && pTopo->GetSize() > 0.0)
    {
        pImage->SetXAmplitude(CMeasure(pTopo->GetSize(), "nm"));
        pImage->SetYAmplitude(CMeasure(pTopo->GetSize(), "nm"));
    }
    pImage->UpdateLimits();
    return pImage;
}

bool SaveLithoCurvesOverAcquisition(CLithoCurves* pCurves, const CString& path)
{
    if (!pCurves || path.IsEmpty())
        return false;
    pCurves->SetBaseImage(MakeLithoCurvesBaseImage());
    if (!CGraph::SaveNativeFileThroughTemporaryFile(pCurves, path))
    {
        // The log line must not hide why the write failed from the caller's message.
        const DWORD dwError = GetLastError();
        LogMessage("[SaveLithoCurvesOverAcquisition] The lithography curves could not be saved to %s",
                   path.GetString());
        SetLastError(dwError);
        return false;
    }
    return true;
}
