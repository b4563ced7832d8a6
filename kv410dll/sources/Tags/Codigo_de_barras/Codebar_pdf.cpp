/*
 * Builds one PDF417 symbol as a single run of commands in mybytes: settings, then the store
 * command with the data, then the print command. The base's abrir and concluir open and finish the
 * answer, and getBytes does the assembly between them. The order matters, since printing draws
 * what was set and stored before it.
 */
#include "Tags/Codigo_de_barras/Codebar_pdf.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Codigo_de_barras/Codebar_pdf";

// The final 0 on the limits line stands where the GS k tags put their symbology byte; getBytes
// builds its own commands instead.
const CodebarGeneric::Parametros PARAMETROS = {
    SRC, "<pdf>", "</pdf>",
    2000, CodebarPdf::MAX_CONTEUDO + 1, 1, CodebarPdf::MAX_CONTEUDO, 0,
    "PDF417: Iniciando", nullptr,
    "PDF417: Limpar posições da memória OK.",
    "PDF417: Não há dados em SetBytesCb.",
    CodebarGeneric::Armazenado::NUNCA, nullptr,
    "PDF417: Parâmetro inválido.",
    "PDF417: Retornando bytes.",
    " CodebarPdf::getBytes2() - retornando tamanho = 0 e bytes = 0 .",
};

struct Comando {
  const char* bytes;
  // An explicit length, because the commands contain zero bytes at which strlen would stop.
  int n;
  const char* log;
};
// Columns and rows automatic, module width 3, row height 3, error
// correction by ratio at ten per cent.
const Comando AJUSTES[] = {
    {"\x1D\x28\x6B\x03\x00\x30\x41\x00", 8, "PDF417: Numero de colunas proporcional aos dados definido."},
    {"\x1D\x28\x6B\x03\x00\x30\x42\x00", 8, "PDF417: Numero de linhas proporcional aos dados definido."},
    {"\x1D\x28\x6B\x03\x00\x30\x43\x03", 8, "PDF417: Largura padrão definida."},
    {"\x1D\x28\x6B\x03\x00\x30\x44\x03", 8, "PDF417: Largura padrão definida."},
    {"\x1D\x28\x6B\x04\x00\x30\x45\x31\x01", 9, "PDF417: Nível de correção padrão definida."},
};
const char IMPRIMIR[] = "\x1D\x28\x6B\x03\x00\x30\x51\x30";
}  // namespace

CodebarPdf::CodebarPdf() : CodebarGeneric(PARAMETROS), copia(), pL(0), pH(0) {}

char* CodebarPdf::getBytes() {
  char* erro = nullptr;
  if (!abrir(&erro)) return erro;
  const int L = tamConteudo;
  memcpy(copia, conteudo, static_cast<size_t>(L));
  logar(LogLevel::DEBUG, "getBytes", __LINE__, "Conteudo do Qrcode armazenado.");
  // The count covers the three bytes 0x30 0x50 0x30 as well as the data: 1990 characters give
  // 1993, so pL is 201 and pH is 7 (7 x 256 + 201).
  pL = (L + 3) & 0xFF;
  pH = (L + 3) >> 8;

  int k = 0;
  for (const Comando& c : AJUSTES) {
    memcpy(mybytes + k, c.bytes, static_cast<size_t>(c.n));
    k += c.n;
    logar(LogLevel::DEBUG, "getBytes", __LINE__, c.log);
  }
  const char armazenar[] = {0x1D, 0x28, 0x6B, static_cast<char>(pL), static_cast<char>(pH), 0x30, 0x50, 0x30};
  memcpy(mybytes + k, armazenar, sizeof armazenar);
  k += static_cast<int>(sizeof armazenar);
  memcpy(mybytes + k, copia, static_cast<size_t>(L));
  k += L;
  logar(LogLevel::DEBUG, "getBytes", __LINE__, "PDF417: Dados Armazenados no Buffer.");
  // Eight bytes leave out the literal's terminator.
  memcpy(mybytes + k, IMPRIMIR, 8);
  k += 8;
  logar(LogLevel::DEBUG, "getBytes", __LINE__, "PDF417: Bytes Ok.");
  size = k;
  return concluir();
}

KV_DEFINE_TAG(CodebarPdf)
