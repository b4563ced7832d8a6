/*
 * Chooses between two fixed cut sequences by looking at the few characters after the opening
 * keyword. The closing keyword is answered separately by getBytes2, which depends on the code page
 * setting.
 */
#include "Tags/Comandos/Tag_gui.h"

#include <cstring>

#include "RQ/MasterController.h"

namespace {
const char* const SRC = "sources/Tags/Comandos/Tag_gui";
}

Tag_gui::Tag_gui() {
  definirTags("<gui>", 5, "</gui>", 6);
  memset(proximos, 0, sizeof proximos);
}

char* Tag_gui::getBytes() {
  openLen = 5;
  closeLen = 6;
  mybytes[0] = 0;
  memset(proximos, 0, sizeof proximos);
  if (ptAux) {
    const char* p = ptAux + 5;
    // Stops at the terminator, so short text is not read past its end; the zeroed tenth byte keeps
    // proximos terminated.
    for (int i = 0; i < 9 && p[i] != '\0'; ++i) proximos[i] = p[i];
  }
  if ((proximos[0] == 'T' || proximos[0] == 't') && strncmp(proximos + 1, "</gui>", 6) == 0) {
    responder("\x1B\x40\x1D\x56\x43\x00\x00\x00", 8);
    // The letter T is consumed with the opening keyword.
    openLen += 1;
  } else if (strncmp(proximos, "</gui>", 6) == 0) {
    responder("\x1B\x40\x1D\x56\x42\x00\x00\x00", 8);
  } else {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__,
           "Tag_gui->getBytes(): Parâmetro inválido. Formas de uso: <gui></gui> para corte parcial ou "
           "<gui>T</gui> para corte total.");
    // An argument of another form is answered with eight zero bytes.
    memset(mybytes, 0, 8);
  }
  size = 8;
  return mybytes;
}

char* Tag_gui::getBytes2() {
  mybytes[0] = 0;
  if (chaveLigada(MasterController::getInstance()->cfg.CODEPAGE_AUTOMATICO)) {
    logTag(LogLevel::INFO, SRC, "getBytes2", __LINE__, "Tag_gui->getBytes2(): Codepage habilitado.");
    // Sent after the cut sequence, whose ESC @ returns the printer to its default code page.
    responder("\x1B\x74\x10", 3);
  } else {
    logTag(LogLevel::INFO, SRC, "getBytes2", __LINE__, "Tag_gui->getBytes()2: Codepage desabilitado.");
    size = 0;
  }
  return mybytes;
}

KV_DEFINE_TAG(Tag_gui)
