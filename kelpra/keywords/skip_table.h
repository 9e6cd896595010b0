// The skip table of the right-to-left scan: skip[b] is how far the cursor may
// move right when it rests on byte b; 0 means compare here.
#pragma once

#include <array>
#include <cstdint>

#include "kelpra/keywords/grep_pattern.h"
#include "kelpra/keywords/ignorables.h"

using CSkipTable = std::array<uint8_t, 256>;

// Every entry the tail length, lowered for the bytes of the pattern's tail.
void BuildPlainSkipTable(const CGrepPattern& pattern, CSkipTable& table);
// Lowers the entries of every byte the tail units of the pattern offer to
// their distance from the tail's end plus offset.
void LowerForPattern(const CGrepPattern& pattern, int offset, CSkipTable& table);
// Makes line breaks and ignorable bytes stop the scan early enough.
void AdjustSkipTable(const CIgnoreOptions& options, CSkipTable& table);
