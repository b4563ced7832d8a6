// Kept apart from the rest of Utils: it is the one utility that talks to the
// printer.
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Utils/Utils.h"

int Utils::setCodePageAutomatico(bool on) {
  const char cmd[3] = {0x1B, 0x74, static_cast<char>(on ? 0x10 : 0x00)};  // ESC t n
  bool sent = PrinterController::getInstance()->sendImage(cmd, 3) > 0;
  const char* text;
  if (on)
    text = sent ? "Utils::setCodePageAutomatico(): Sucesso ao ativar o codepage automatico."
                : "Utils::setCodePageAutomatico(): Erro ao ativar o codepage automatico.";
  else
    text = sent ? "Utils::setCodePageAutomatico(): Sucesso ao desligar o codepage automatico."
                : "Utils::setCodePageAutomatico(): Erro ao desligar o codepage automatico.";
  log(sent ? LogLevel::INFO : LogLevel::ERROR, "sources/Utils/Utils", "setCodePageAutomatico", __LINE__, text);
  return sent ? 1 : 0;
}
