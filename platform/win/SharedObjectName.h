#pragma once

#include <string>

// The system name of an object that the user's processes share by name, "/zolt-KIND-UID-TEXT-HASH":
// the user's id keeps other users' objects apart, TEXT (the first 64 characters of the name,
// each but letters, digits and '-' made '_') only helps a person looking at the objects, and a
// 64-bit hash of the whole name keeps names that clean to the same text apart. Its only '/' is
// the first character, whatever the name holds.
std::string SharedObjectName(const char* kind, const char* name);
