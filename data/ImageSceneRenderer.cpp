#include "data/ImageSceneRenderer.h"

#include <atomic>

namespace
{
std::atomic<CImageSceneRenderer*> g_pRenderer{nullptr};
} // namespace

void SetImageSceneRenderer(CImageSceneRenderer* pRenderer)
{
    g_pRenderer = pRenderer;
}

CImageSceneRenderer* GetImageSceneRenderer()
{
    return g_pRenderer;
}
