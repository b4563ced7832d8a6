#pragma once
// Small shared helpers of the second library: clock and sleep, text
// conversion, number text, rounding, date-time and the command runner.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Misc {

// Milliseconds for measuring intervals (status cache, time-outs). Monotonic,
// so a change of the wall clock can't stretch or cut a wait.
int64_t agoraMilissegundos();
// Sleeps n milliseconds.
void esperarMilissegundos(unsigned n);

// Two lower-case hexadecimal digits per byte, high nibble first.
std::string paraHexadecimal(const std::string& bytes);

// Two-byte UTF-8 sequences of Latin-1 characters to single bytes; every
// other byte passes unchanged.
std::string utf8ParaLatin1(const std::string& texto);
// Bytes 0x80 and up to two-byte UTF-8 sequences.
std::string latin1ParaUtf8(const std::string& texto);

// Option bit of formatarNumeroDecimal: group integer digits by three.
enum : unsigned { AGRUPAR_MILHARES = 1u };
// "1234.50" -> "1.234,50" (with grouping); at least `casas` decimals.
std::string formatarNumeroDecimal(const std::string& texto, int casas, unsigned opcoes);

// 10^n by repeated multiplication; 1 for n <= 0.
int64_t potenciaDeDez(int n);
// valor / 10^n; with modo 'A' half rounds to even, anything else truncates.
int64_t dividirPotenciaDeDez(int64_t valor, int n, int modo);

std::string paraMaiusculas(const std::string& texto);
// Copy without leading and trailing bytes <= 0x20.
std::string aparar(const std::string& texto);
// First of at most n bytes (stopping at a zero byte) equal to c; null if none.
const char* procurarCaractere(const char* texto, int c, int n);
// Replaces occurrences of `de` starting at or after `inicio` and not after
// `fim`, at most `limite` of them (0: no limit). Answers how many.
unsigned substituirTodos(std::string& texto, const std::string& de, const std::string& para,
                         unsigned limite = 0, unsigned inicio = 0, unsigned fim = ~0u);

// Federative unit abbreviation by IBGE code; "" when unknown.
const char* siglaUF(int codigo);

struct DataHora {
  uint16_t ano = 0;
  uint8_t mes = 0;
  uint8_t dia = 0;
  uint8_t hora = 0;
  uint8_t minuto = 0;
  uint8_t segundo = 0;

  DataHora() = default;
  DataHora(unsigned ano, unsigned mes, unsigned dia, unsigned hora, unsigned minuto, unsigned segundo);

  // Current local time.
  static DataHora agora();
  // "DD/MM/AAAA".
  std::string textoData() const;
  // "HH:MM:SS".
  std::string textoHorario() const;
};

// Runs a command through the shell and collects its standard output. The
// caller builds the command so that no outside text reaches the shell
// unquoted. False when the command can't be started, exits with a status
// other than 0 or dies by a signal (what it wrote is kept in saida), or hasn't
// ended (its output closed and the shell gone) within limiteMs, in which case
// its whole process group is killed.
constexpr unsigned kLimiteComandoMs = 60000;
bool executarComando(const std::string& comando, std::string& saida, unsigned limiteMs = kLimiteComandoMs);
// The same for a program found on PATH and started with these arguments
// (argumentos[0] is its name), no shell in between: no byte of an argument
// is interpreted. Output past limiteSaida bytes (0: no cap) kills the group
// like the time limit; status, when given, receives the wait status.
bool executarComando(const std::vector<std::string>& argumentos, std::string& saida, unsigned limiteMs,
                     size_t limiteSaida, int* status = nullptr);

// The whole content of a regular file, opened without blocking and read up
// to the size it had when opened: false for a FIFO, a device, a directory, a
// file larger than `limite` (refused before anything is allocated) or one
// that can't be opened or read.
bool lerArquivoRegular(const std::string& caminho, std::string& conteudo, size_t limite = SIZE_MAX);

}  // namespace Misc
