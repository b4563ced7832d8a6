#pragma once
// Turns the bytes a printer received into readable lines: text as UTF-8 and
// each command as a bracketed name, e.g. "[ESC @ init][ESC a 1 centre]TOTAL".
#include <cstdint>
#include <string>
#include <vector>

std::vector<std::string> escPosToLines(const std::vector<uint8_t>& bytes);
