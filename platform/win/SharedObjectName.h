#pragma once

#include <string>

// The system name of an object that the user's processes share by name,
// "/zolt-KIND-UID-TEXT-HASH", or "/zolt-KIND-UID-SCOPE-TEXT-HASH" inside a scope: the user's id
// keeps other users' objects apart, TEXT (the first 64 characters of the name, each but letters,
// digits and '-' made '_') only helps a person looking at the objects, and a 64-bit hash of the
// whole name keeps names that clean to the same text apart. Its only '/' is the first character,
// whatever the name holds.
std::string SharedObjectName(const char* kind, const char* name);

// Processes that share a scope meet only each other under their names. The program runs without
// one; test programs, many of which run at once, each take one of their own (their child processes
// inherit it) so that one test's boards and locks never block another's. Cleaned as TEXT is, at
// most 16 characters; empty leaves the scope.
void SetSharedObjectScope(const char* scope);
