/*
 * Checks a path, reads the whole file into the member texto, converts it with Utils::utf8toascii
 * and hands it to the member impressao, whose result goes back to the caller. Each refusal on the
 * way logs its reason and gives -99 before any of the file's text is sent. The automatic code page
 * command goes out ahead of those checks.
 */
#include "Arquivo/ImprimirArquivo.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/ArquivoRegular.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Arquivo/ImprimirArquivo";

void registrar(LogLevel nivel, int linha, const char* texto) { logTag(nivel, SRC, "PrintFile", linha, texto); }
}  // namespace

ImprimirArquivo::ImprimirArquivo() {}

ImprimirArquivo::~ImprimirArquivo() {}

int ImprimirArquivo::PrintFile(char* path) {
  // The result of the send decides only whether the log line is written; the print goes on either
  // way.
  if (chaveLigada(MasterController::getInstance()->cfg.CODEPAGE_AUTOMATICO) &&
      PrinterController::getInstance()->sendImage("\x1B\x74\x10", 3) != 0)
    registrar(LogLevel::INFO, 11, "ImprimirArquivo::regCodepageAutomatico: Definindo codepage automatico.");
  registrar(LogLevel::INFO, 15, "ImprimirArquivo: Iniciando");
  // The count stops at 3001 bytes, enough to tell a path that is too long without scanning the
  // rest. A null path counts as 0 and is refused with the empty one.
  const size_t n = path ? strnlen(path, MAX_CAMINHO + 1) : 0;
  if (n > MAX_CAMINHO) {
    registrar(LogLevel::ERROR, 18, "ImprimirArquivo: Caminho do arquivo muito grande.");
    return -99;
  }
  if (n == 0) {
    registrar(LogLevel::ERROR, 23, "ImprimirArquivo: Especificar caminho do arquivo.");
    return -99;
  }
  // The extension is looked for anywhere in the path and case matters: "a.txt.old" passes, "A.TXT"
  // does not.
  if (!std::strstr(path, ".txt") && !std::strstr(path, ".xml") && !std::strstr(path, ".log") &&
      !std::strstr(path, ".ini")) {
    registrar(LogLevel::ERROR, 28,
              "ImprimirArquivo: O arquivo não é um aquivo de texto (.txt), (.xml) ou (.log) ou (.ini)");
    return -99;
  }
  FILE* f = ArquivoRegular::abrirLeitura(path);
  registrar(LogLevel::INFO, 33, "ImprimirArquivo: Objeto do arquivo criado");
  if (!f) {
    registrar(LogLevel::ERROR, 37,
              "ImprimirArquivo: Não foi possível abrir o arquivo especificado. Caminho errado ou arquivo corrompido");
    return -99;
  }
  registrar(LogLevel::INFO, 42, "ImprimirArquivo: Lendo Arquivo");
  // The lines joined with a line feed after each, the last pass included,
  // are the file and one line feed more: the size decides before any read.
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || st.st_size + 1 > ImprimeTexto::MAX_TEXTO) {
    std::fclose(f);
    registrar(LogLevel::ERROR, 52, "ImprimirArquivo: Arquivo muito grande.");
    return -99;
  }
  texto.resize(static_cast<size_t>(st.st_size));
  const size_t lidos = texto.empty() ? 0 : std::fread(&texto[0], 1, texto.size(), f);
  // Cuts the text to what was really read: after a short read the tail would hold zeros or bytes
  // left from the previous call.
  texto.resize(lidos);
  std::fclose(f);
  texto.push_back('\n');
  if (texto.size() > static_cast<size_t>(ImprimeTexto::MAX_TEXTO)) {
    registrar(LogLevel::ERROR, 52, "ImprimirArquivo: Arquivo muito grande.");
    return -99;
  }
  if (texto.empty() || texto == "\n") {
    registrar(LogLevel::ERROR, 56, "ImprimirArquivo: Arquivo sem dados.");
    return -99;
  }
  registrar(LogLevel::INFO, 60, "ImprimirArquivo: Imprimindo Arquivo");
  texto = Utils::utf8toascii(texto.c_str());
  // tratarTexto takes a writable, terminated buffer, so the text is copied; the length passed is
  // that of the converted text, without the zero.
  std::vector<char> t(texto.begin(), texto.end());
  t.push_back('\0');
  return impressao.tratarTexto(t.data(), static_cast<int>(texto.size()));
}
