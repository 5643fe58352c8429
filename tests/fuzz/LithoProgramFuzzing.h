#pragma once

#include <cstdint>
#include <random>
#include <string>

// Lithography programs for the compiler's fuzzing: random programs of the grammar, and mutations of
// valid ones, with the checks every compilation must pass.

// A program of the grammar: declarations, nested blocks and control statements, assignments,
// instruction statements and expressions over the declared variables; no constants are declared,
// so the program's regenerated source declares all it uses.
std::string GenerateLithoProgram(std::mt19937& random);
// The text with a few random edits: bytes changed, inserted or removed, words of the language
// put in, pieces repeated or cut off.
std::string MutateLithoProgram(const std::string& text, std::mt19937& random);

// Compiles the text alone and checks the result: a null tree has errors, a tree has none, every
// message starts "Line N: " with N a line of the text. With bRegenerate a compiled tree's
// regenerated source must compile to a tree of the same shape. False with the broken rule in
// *pFailure; *pbCompiled (when given) tells whether the text compiled.
bool CheckLithoCompilation(const std::string& text, bool bRegenerate, std::string* pFailure,
                           bool* pbCompiled = nullptr);
