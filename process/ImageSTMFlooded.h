#pragma once

#include <memory>

#include "data/ImageSTM.h"
#include "foundation/Mx.h"

// The image a flooding shows: its own pixels are the flooded picture; it keeps a copy of the
// image that was flooded and the label image of the last calculation. Saved like any image.
class CImageSTMFlooded : public CImageSTM
{
public:
    CImageSTMFlooded();
    // The image is a copy of the source, and so is the kept source.
    explicit CImageSTMFlooded(const CImageSTM* pSource);
    // Deep copies of the source, the label image and the matrix.
    CImageSTMFlooded(const CImageSTMFlooded& other);
    CImageSTMFlooded& operator=(const CImageSTMFlooded&) = delete;
    ~CImageSTMFlooded() override;

    const char* GetRuntimeClassName() const override { return "CImageSTMFlooded"; }
    static CGraph* CreateObject();

    // Takes ownership, deleting the previous label image.
    void SetLabelImage(CImageSTM* pLabelImage);
    CImageSTM* GetLabelImage() const { return m_pLabelImage.get(); }
    CImageSTM* GetSourceImage() const { return m_pSourceImage.get(); }
    CMx<double>* GetMatrix() const { return m_pMatrix.get(); }
    int GetFloodingType() const { return m_iFloodingType; }
    void SetFloodingType(int iType) { m_iFloodingType = iType; }
    // Every pixel of an image of this size; FALSE for another size.
    BOOL CopyPixelsFrom(const CImageSTM* pImage);

private:
    std::unique_ptr<CImageSTM> m_pSourceImage;
    std::unique_ptr<CImageSTM> m_pLabelImage;
    std::unique_ptr<CMx<double>> m_pMatrix;
    int m_iFloodingType = 0;
};
