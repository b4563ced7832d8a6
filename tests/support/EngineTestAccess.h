#pragma once
// The tests' one way into the engine's private state, read only: the ring
// and its positions, the current line's record count, the macro being
// recorded, the automatic status mask and whether the parser is between
// commands. Everything else a test checks goes through the bytes the device
// receives.
#include <cstdint>
#include <string>
#include <vector>

#include "printer/Engine.h"

namespace Tarvik {
namespace Printer {

struct EngineTestAccess {
  static constexpr unsigned kMaxGlifosLinha = Engine::kMaxGlifosLinha;

  // Ring size and positions, in bit positions (one per dot).
  static unsigned capacidade(const Engine& e) { return e.capacidade.load(); }
  static unsigned posEscrita(const Engine& e) { return e.posEscrita.load(); }
  static unsigned posLeitura(const Engine& e) { return e.posLeitura.load(); }
  static const std::vector<uint8_t>& raster(const Engine& e) { return e.raster; }

  // Glyph records in the line not yet printed.
  static unsigned glifosNaLinha(const Engine& e) { return e.linha.quantidade; }

  static bool macroAberta(const Engine& e) { return e.macro.aberta; }
  static const std::string& macroGravada(const Engine& e) { return e.macro.gravacao; }

  static unsigned mascaraStatus(const Engine& e) { return e.mascaraStatus; }

  // False while the parser collects a command's parameters or payload.
  static bool entreComandos(const Engine& e) { return e.manipulador == &Engine::processarCaractere; }
};

}  // namespace Printer
}  // namespace Tarvik
