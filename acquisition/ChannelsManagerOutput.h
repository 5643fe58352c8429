#pragma once

#include "acquisition/ChannelsManager.h"

// The output channels of the acquisition document.
class CChannelsManagerOutput : public CChannelsManager
{
};
