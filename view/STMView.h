#pragma once

#include "data/CommonSTMViewInterface.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/RuntimeClass.h"
#include "shell/ZoltView.h"

class CImageSTM;
class CSTMDoc;

// The 2D view of an image document: the image's display bitmap drawn to fit the window, and the
// layer list that the document writes into the image header when it is saved. A new view holds the
// default layers.
class CSTMView : public CZoltView, public CCommonSTMViewInterface
{
    DECLARE_DYNCREATE(CSTMView)

public:
    CSTMView();
    ~CSTMView() override;

    CSTMDoc* GetSTMDocument() const;
    // The document's graph when it is a main image; null otherwise.
    CImageSTM* GetImage() const;

    void OnDraw(CDC* pDC) override;

private:
    HDRAWDIB m_hDrawDib = nullptr;
};
