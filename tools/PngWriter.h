#pragma once
// A 1-bit image saved as a greyscale PNG (bit depth 1), compressed with zlib.
#include <cstdint>
#include <string>

// rows: height rows of (width + 7) / 8 bytes, MSB = leftmost dot, 1 = black
// (the printer's raster convention). False, with the reason, when the file
// can't be written; the file is written whole or not at all.
bool writePng(const std::string& path, const uint8_t* rows, unsigned width, unsigned height, std::string& error);
