#pragma once

#include "platform/win/Types.h"

// Some messages carry in their lParam a block that the receiving handler frees (a status text
// posted as a heap string). A message posted to a window that is gone before it is handled, or
// still queued when the program ends, reaches no handler: the deleter registered for its number
// frees the block instead. Any thread may register and post; a number has one deleter.
using PostedPayloadDeleter_t = void (*)(WPARAM wParam, LPARAM lParam);

void RegisterPostedPayload(UINT message, PostedPayloadDeleter_t pfnDelete);
// The deleter registered for the message; null for a message that carries nothing to free.
PostedPayloadDeleter_t GetPostedPayloadDeleter(UINT message);
