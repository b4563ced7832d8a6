#include "Utils/ConfigIni.h"

#include <cstdio>
#include <cstring>

bool checkFileExists(const char* path) {
  FILE* f = std::fopen(path, "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

int createFileOfConfiguration(const char*) { return 0; }

void cleanValues(CFG* cfg) {
  char modo = cfg->MODO_GAVETA;
  char linhas[sizeof cfg->LINHAS_GUILHOTINA];
  std::memcpy(linhas, cfg->LINHAS_GUILHOTINA, sizeof linhas);
  std::memset(cfg, 0, sizeof *cfg);
  cfg->MSG_APROVEITAMENTO_ICMS = 1;
  cfg->MODO_GAVETA = modo;
  std::memcpy(cfg->LINHAS_GUILHOTINA, linhas, sizeof linhas);
}

void getValChave(const char*, const char*, char* out, unsigned size, const char*) {
  if (out && size) out[0] = '\0';
}

int setValChave(const char*, const char*, const char*, const char*) { return 0; }

int CarregarINI(const char*, CFG* cfg) {
  cleanValues(cfg);
  return 1;
}

int SalvarINI(const char*, CFG*) { return 0; }
