#include "acquisition/ViewerChannelSettings.h"

CViewerChannelSettings::CViewerChannelSettings() = default;
