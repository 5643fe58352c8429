#include "process/ImageSTMFlooded.h"

#include <new>

CImageSTMFlooded::CImageSTMFlooded() = default;

CImageSTMFlooded::CImageSTMFlooded(const CImageSTM* pSource) : CImageSTM(pSource)
{
    if (pSource)
        m_pSourceImage.reset(new CImageSTM(pSource));
}

CImageSTMFlooded::CImageSTMFlooded(const CImageSTMFlooded& other)
    : CImageSTM(other), m_iFloodingType(other.m_iFloodingType)
{
    if (other.m_pSourceImage)
        m_pSourceImage.reset(new CImageSTM(*other.m_pSourceImage));
    if (other.m_pLabelImage)
        m_pLabelImage.reset(new CImageSTM(*other.m_pLabelImage));
    if (other.m_pMatrix)
        m_pMatrix = std::make_unique<CMx<double>>(*other.m_pMatrix);
}

CImageSTMFlooded::~CImageSTMFlooded() = default;

CGraph* CImageSTMFlooded::CreateObject()
{
    return new (std::nothrow) CImageSTMFlooded;
}

void CImageSTMFlooded::SetLabelImage(CImageSTM* pLabelImage)
{
    m_pLabelImage.reset(pLabelImage);
}

BOOL CImageSTMFlooded::CopyPixelsFrom(const CImageSTM* pImage)
{
    if (!pImage || pImage->GetRows() != GetRows() || pImage->GetColumns() != GetColumns())
        return FALSE;
    for (int r = 0; r < GetRows(); r++)
        for (int c = 0; c < GetColumns(); c++)
            m_mxData[r][c] = pImage->m_mxData[r][c];
    return TRUE;
}
