#pragma once
// The benchmarks' printer: a model whose port takes every byte at once.
#include <atomic>
#include <cstdint>

#include "printer/EscPOS.h"

namespace {

// A model whose port takes every byte at once.
class PortaNula : public EscPOSPrinter::EscPOS {
 public:
  static const Tarvik::Printer::Specification kEspecificacao;
  static const Tarvik::Printer::Settings kConfiguracao;
  explicit PortaNula(const char*) : EscPOS(kEspecificacao, kConfiguracao) {}
  bool enviarDados(const char*, unsigned n) override {
    bytes.fetch_add(n, std::memory_order_relaxed);
    return true;
  }
  std::atomic<uint64_t> bytes{0};
};
const Tarvik::Printer::Specification PortaNula::kEspecificacao = {180, 180, 180, 512, {}};
const Tarvik::Printer::Settings PortaNula::kConfiguracao = {"Bench", "Null port", "1", nullptr, 50, 208};

}  // namespace
