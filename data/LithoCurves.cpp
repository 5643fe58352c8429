#include "data/LithoCurves.h"

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/NativeImageWriting.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "platform/win/File.h"

CLithoCurves::CLithoCurves() = default;

CLithoCurves::~CLithoCurves() = default;

void CLithoCurves::SetBaseImage(std::unique_ptr<CImageSTM> pImage)
{
    m_pBaseImage = std::move(pImage);
}

void CLithoCurves::AddCurve(std::unique_ptr<CCurve> pCurve)
{
    if (pCurve)
        m_arrCurves.push_back(std::move(pCurve));
}

CCurve* CLithoCurves::GetCurve(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetCurveCount() ? m_arrCurves[static_cast<size_t>(iIndex)].get() : nullptr;
}

BOOL CLithoCurves::Serialize(CFile* pFile)
{
    if (!pFile)
        return FALSE;
    if (!m_pBaseImage)
        m_pBaseImage = std::make_unique<CImageSTM>();
    if (m_pBaseImage->GetRows() < 1 || m_pBaseImage->GetColumns() < 1)
    {
        m_pBaseImage->SetSize(1, 1);
        m_pBaseImage->ZeroData();
        m_pBaseImage->UpdateLimits();
    }
    CImageHeader* pHeader = m_pBaseImage->GetHeader();
    PrepareNativeImageHeader(pHeader, IMAGE_DATA_TYPE_DOUBLE);
    pHeader->ClearTitleLines();
    pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
    pHeader->AddTitleLine(KIND_LINE);
    if (pHeader->Write(pFile, true) == 0 || !WriteNativeImageValues<double>(pFile, m_pBaseImage->m_mxData))
    {
        LogMessage("[CLithoCurves::Serialize] The base image could not be written");
        return FALSE;
    }
    for (const std::unique_ptr<CCurve>& pCurve : m_arrCurves)
    {
        pCurve->UpdateLimits(false);
        CImageHeader* pCurveHeader = pCurve->GetHeader();
        pCurveHeader->ClearTitleLines();
        pCurveHeader->AddTitleLine(pCurve->GetFileTitle());
        if (pCurveHeader->Write(pFile, false) == 0)
            return FALSE;
        const int iPoints = pCurve->GetNumberOfPoints(-1);
        std::vector<double> arrValues;
        arrValues.reserve(2 * static_cast<size_t>(iPoints));
        for (int iLine = 0; iLine < pCurve->GetNumberOfLines(); ++iLine)
        {
            arrValues.clear();
            for (int i = 0; i < iPoints; ++i)
            {
                arrValues.push_back(pCurve->GetX(iLine, i));
                arrValues.push_back(pCurve->GetY(iLine, i));
            }
            if (!arrValues.empty() &&
                !pFile->Write(arrValues.data(), static_cast<UINT>(arrValues.size() * sizeof(double))))
                return FALSE;
        }
    }
    return TRUE;
}
