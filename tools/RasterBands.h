#pragma once
// Reads back what a raster printer was sent: every GS v 0 band joined into
// one 1-bit image (rows MSB-first, 1 = a black dot), the other bytes kept in
// order beside it.
#include <cstdint>
#include <string>
#include <vector>

struct BandImage {
  unsigned width = 0;               // dots per row
  unsigned height = 0;              // rows of all bands
  std::vector<uint8_t> rows;        // height rows of width / 8 bytes
  std::vector<unsigned> bands;      // rows of each band, in order
  std::vector<uint8_t> otherBytes;  // everything outside the bands
};

// False, with the reason in `error`, when a band is cut short, uses a scaled
// mode or changes width; what was read before stays in `out`.
bool decodeBands(const std::vector<uint8_t>& bytes, BandImage& out, std::string& error);
