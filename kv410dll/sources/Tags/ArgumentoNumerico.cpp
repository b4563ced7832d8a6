#include "Tags/ArgumentoNumerico.h"

#include <cstring>

int buscarFechamento(const char* arg, const char* fechamento) {
  size_t n = strlen(fechamento);
  for (int k = 0; k <= 255; ++k) {
    if (strncmp(arg + k, fechamento, n) == 0) return k;
    if (arg[k] == '\0') break;
  }
  return -1;
}

ArgumentoNumerico lerArgumentoNumerico(const char* inicio, const RegrasArgumento& regras) {
  ArgumentoNumerico r{TagErro::INVALIDO, 0, 0};
  if (!inicio) {
    logTag(LogLevel::ERROR, regras.fonte, "getBytes", __LINE__, regras.semDados);
    r.recusa = TagErro::GENERICO;
    return r;
  }
  const char* arg = inicio + regras.lenAbertura;
  r.valor = lerNumero(arg);
  if (r.valor == 0) {
    logTag(LogLevel::DEBUG, regras.fonte, "getBytes", __LINE__, regras.zero);
    return r;
  }
  if (r.valor < regras.minimo || r.valor > regras.maximo) {
    logTag(regras.nivelFaixa, regras.fonte, "getBytes", __LINE__, regras.foraDaFaixa);
    return r;
  }
  r.comprimento = buscarFechamento(arg, regras.fechamento);
  if (r.comprimento < 0) {
    r.comprimento = 0;
    logTag(LogLevel::ERROR, regras.fonte, "getBytes", __LINE__, regras.semFechamento);
    return r;
  }
  r.recusa = nullptr;
  return r;
}
