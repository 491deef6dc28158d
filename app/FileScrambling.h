// FileScrambling.h: the reversible byte scrambling of stored files (scene
// stores, window scene files, timing files) and the one-byte XOR check.
// No Windows calls: the functions work on plain bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Scrambles "length" bytes from "source" to "destination" (which may be the
// same buffer). The key position restarts at 0 on each call, so a file is
// scrambled as one buffer. A buffer of one byte or none is left alone: it
// is neither scrambled nor copied, so a separate destination keeps its bytes.
void ScrambleBuffer(const uint8_t* source, uint8_t* destination, size_t length);

// The exact inverse of ScrambleBuffer.
void UnscrambleBuffer(const uint8_t* source, uint8_t* destination, size_t length);

// *check = byte 0 XOR byte 1 ... XOR byte length-1 (0 for an empty block).
void ComputeXorCheck(const uint8_t* bytes, uint8_t* check, size_t length);

// TRUE (1) when the stored check byte XOR every byte of the block is 0.
int VerifyXorCheck(const uint8_t* bytes, const uint8_t* check, size_t length);
