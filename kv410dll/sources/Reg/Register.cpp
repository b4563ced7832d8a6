#include "Reg/Register.h"

#include <cstdlib>
#include <cstring>

#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"

namespace {
const char* const SRC = "sources/Reg/Register";

CFG& cfg() { return MasterController::getInstance()->cfg; }

bool validFlag(const char* flag) { return flag != nullptr && (flag[0] == '0' || flag[0] == '1'); }

// A flag that differs from the stored one in its low four bits replaces it.
void storeFlag(char& field, char flag) {
  if ((field & 0x0F) != (flag & 0x0F)) field = flag;
}
// At most width characters, the rest zero; a full field has no terminator.
void copyField(char* field, size_t width, const char* text) {
  memset(field, 0, width);
  memcpy(field, text, strnlen(text, width));
}
}  // namespace

Register::Register() { MasterController::getInstance()->lerArquivoINI(); }

Register::~Register() {
  // A destructor must not throw: that would end the caller's process.
  try {
    MasterController::getInstance()->salvarArquivoINI();
  } catch (...) {
  }
}

int Register::regEnterFinal(const char* flag) {
  if (!validFlag(flag)) {
    log(LogLevel::ERROR, SRC, "regEnterFinal", __LINE__, "Register::regEnterFinal: Par\xE2metro inv\xE1lido.");
    return -99;
  }
  storeFlag(cfg().ENTERAUTOMATICO, flag[0]);
  return 1;
}

int Register::regModoGaveta(const char* flag) {
  if (!validFlag(flag)) {
    log(LogLevel::ERROR, SRC, "regModoGaveta", __LINE__, "Register::regModoGaveta: Par\xE2metro inv\xE1lido.");
    return -99;
  }
  storeFlag(cfg().MODO_GAVETA, flag[0]);
  return 1;
}

int Register::regLinhasGuilhotina(const char* text) {
  if (text == nullptr) return -99;
  const long value = strtol(text, nullptr, 10);
  if (value < 1 || value > 9999) return -99;
  char* field = cfg().LINHAS_GUILHOTINA;
  const size_t width = sizeof cfg().LINHAS_GUILHOTINA;
  if (strncmp(field, text, width) != 0) copyField(field, width, text);
  return 1;
}

int Register::regCodepageAutomatico(const char* flag, const char* command) {
  static const char off[3] = {0x1B, 0x74, 0x00};
  if (!validFlag(flag)) {
    log(LogLevel::ERROR, SRC, "regCodepageAutomatico", __LINE__, "Register::regCodepageAutomatico: Par\xE2metro inv\xE1lido.");
    return -99;
  }
  if (cfg().CODEPAGE_AUTOMATICO == flag[0])
    log(LogLevel::INFO, SRC, "regCodepageAutomatico", __LINE__, "Register::regCodepageAutomatico: Par\xE2metro ok.");
  else
    cfg().CODEPAGE_AUTOMATICO = flag[0];
  const bool on = flag[0] == '1';
  const char* bytes = on ? command : off;
  if (bytes != nullptr && PrinterController::getInstance()->sendImage(bytes, 3) > 0) {
    log(LogLevel::INFO, SRC, "regCodepageAutomatico", __LINE__,
        on ? "Register::regCodepageAutomatico: Definindo codepage automatico."
           : "Register::regCodepageAutomatico: Definindo para nao usar codepage.");
    return 1;
  }
  log(LogLevel::ERROR, SRC, "regCodepageAutomatico", __LINE__, "Register::regCodepageAutomatico: Erro de comunicacao");
  return 0;
}

int Register::regTabulacao(const char* list) {
  const size_t len = list ? strnlen(list, 31) : 0;
  if (len == 0 || len > 30) {
    log(LogLevel::ERROR, SRC, "regTabulacao", __LINE__, "Register::regTabulacao(): Par\xE2metro inv\xE1lido.+");
    return -99;
  }
  const long first = strtol(list, nullptr, 10);
  if (first < 1 || first > 255) {
    log(LogLevel::ERROR, SRC, "regTabulacao", __LINE__, "Register::regTabulacao(): Par\xE2metro inv\xE1lido.*");
    return -99;
  }
  char command[30];
  memset(command, 0, sizeof command);
  int n = 0;
  command[n++] = 0x1B;
  command[n++] = 'D';
  command[n++] = static_cast<char>(first);
  for (const char* p = strchr(list, ','); p != nullptr; p = strchr(p + 1, ',')) {
    const long stop = strtol(p + 1, nullptr, 10);
    if (stop < 1 || stop > 255) {
      log(LogLevel::ERROR, SRC, "regTabulacao", __LINE__,
          "Register::regTabulacao(): Par\xE2metro inv\xE1lido. Apenas numeros entre 1 e 255");
      return -99;
    }
    command[n++] = static_cast<char>(stop);
  }
  command[n++] = 0x00;
  copyField(cfg().TABULACAO, sizeof cfg().TABULACAO, list);
  return PrinterController::getInstance()->sendImage(command, n) > 0 ? 1 : 0;
}
