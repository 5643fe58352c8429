#pragma once

// A worker still running after the bound of its stop is lost: its thread object, its handles and
// whatever its function uses are then kept here for the rest of the process and never freed, on
// purpose, so that a late worker never reads freed memory. The list keeps them reachable, so the
// leak checker does not count them as leaks.
void KeepForLostWorker(const void* pObject);
// How many objects are kept so.
int GetKeptForLostWorkers();
