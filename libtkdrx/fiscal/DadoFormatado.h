#pragma once
// Identifiers kept as the XML carries them and punctuated only when printed.
// A text of an unexpected length prints unchanged; characters are moved, never
// checked to be digits.
#include <ostream>
#include <string>

namespace Tarvik {
namespace DocumentoFiscal {

class DadoFormatado {
 public:
  virtual std::string formatar() const = 0;

 protected:
  DadoFormatado() = default;
  DadoFormatado(const DadoFormatado&) = default;
  DadoFormatado& operator=(const DadoFormatado&) = default;
  // Never owned through the base.
  ~DadoFormatado() = default;
};

std::ostream& operator<<(std::ostream& os, const DadoFormatado& dado);

// NN.NNN.NNN/NNNN-NN
class CNPJ : public DadoFormatado, public std::string {
 public:
  explicit CNPJ(const std::string& texto) : std::string(texto) {}
  std::string formatar() const override;
};

// NNN.NNN.NNN-NN
class CPF : public DadoFormatado, public std::string {
 public:
  explicit CPF(const std::string& texto) : std::string(texto) {}
  std::string formatar() const override;
};

// NNNNN-NNN
class CEP : public DadoFormatado, public std::string {
 public:
  explicit CEP(const std::string& texto) : std::string(texto) {}
  std::string formatar() const override;
};

// Groups of three from the right: 1234567 -> 1.234.567.
class IM : public DadoFormatado, public std::string {
 public:
  explicit IM(const std::string& texto) : std::string(texto) {}
  std::string formatar() const override;
};

// AAAAMMDD -> DD/MM/AAAA
class Data : public DadoFormatado, public std::string {
 public:
  explicit Data(const std::string& texto) : std::string(texto) {}
  std::string formatar() const override;
};

// HHMMSS -> HH:MM:SS
class Horario : public DadoFormatado, public std::string {
 public:
  explicit Horario(const std::string& texto) : std::string(texto) {}
  std::string formatar() const override;
};

}  // namespace DocumentoFiscal

namespace SAT {

// Serial number of a SAT unit: NNN.NNN.NNN
class NumeroSerie : public DocumentoFiscal::DadoFormatado, public std::string {
 public:
  explicit NumeroSerie(const std::string& texto) : std::string(texto) {}
  std::string formatar() const override;
};

}  // namespace SAT
}  // namespace Tarvik
