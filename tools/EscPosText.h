#pragma once
// Turns the bytes a printer received into readable lines: text as UTF-8 and
// each command as a bracketed name, e.g. "[ESC @ init][ESC a 1 centre]TOTAL".
#include <cstdint>
#include <string>
#include <vector>

std::vector<std::string> escPosToLines(const std::vector<uint8_t>& bytes);

// The bytes without the exchanges with the printer (GS I n identification,
// DLE EOT n and DLE ENQ n status): what is left is the job itself. Commands
// carrying data are stepped over whole, so their data is never mistaken for
// a query.
std::vector<uint8_t> withoutQueries(const std::vector<uint8_t>& bytes);
