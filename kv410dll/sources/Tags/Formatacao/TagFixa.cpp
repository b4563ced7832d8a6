/*
 * Answers each keyword by copying fixed bytes out of the Forma that a derived class hands to the
 * constructor.
 */
#include "Tags/Formatacao/TagFixa.h"

#include <cstring>

// The struct is copied but its pointers are not, so the strings must outlive the tag, as literals
// do.
TagFixa::TagFixa(const Forma& forma) : f(forma) {
  definirTags(f.abertura, f.lenAbertura, f.fechamento, f.lenFechamento);
}

char* TagFixa::getBytes() {
  openLen = f.lenAbertura;
  closeLen = f.lenFechamento;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, f.src, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, f.src, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  // The line form needs both skipline and bytes of its own: <ad> then sends 0A 1B 61 02 instead of
  // 1B 61 02.
  const Bytes& b = (skipline && f.abreComLinha.dados) ? f.abreComLinha : f.abre;
  if (b.dados)
    responder(b.dados, b.n);
  else
    size = 0;
  logTag(LogLevel::DEBUG, f.src, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* TagFixa::getBytes2() {
  openLen = f.lenAbertura;
  closeLen = f.lenFechamento;
  if (f.fecha.dados) {
    if (f.logAlocacao) logTag(LogLevel::DEBUG, f.src, "getBytes2", __LINE__, "Alocação de memória OK.");
    memset(mybytes, 0, 5);
    logTag(LogLevel::DEBUG, f.src, "getBytes2", __LINE__, "Limpar posições da memória OK.");
    responder(f.fecha.dados, f.fecha.n);
  } else {
    semSaida();
  }
  logTag(LogLevel::DEBUG, f.src, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}
