#include "Tags/Codigo_de_barras/Codebar_SemSaida.h"

#include <cstring>

CodebarSemSaida::CodebarSemSaida(const Parametros& p) : par(p) {
  definirTags(p.abertura, p.lenAbertura, p.fechamento, p.lenFechamento);
}

char* CodebarSemSaida::getBytes() {
  openLen = par.lenAbertura;
  closeLen = par.lenFechamento;
  if (par.limpar > 0) memset(mybytes, 0, static_cast<size_t>(par.limpar));
  mybytes[0] = 0;
  size = 0;
  for (const Linha& l : par.aoAbrir)
    if (l.texto) logTag(l.nivel, par.fonte, "getBytes", __LINE__, l.texto);
  return mybytes;
}

char* CodebarSemSaida::getBytes2() {
  if (par.fechoRedefineTamanhos) {
    openLen = par.lenAbertura;
    closeLen = par.lenFechamento;
  }
  mybytes[0] = 0;
  size = 0;
  logTag(par.aoFechar.nivel, par.fonte, "getBytes2", __LINE__, par.aoFechar.texto);
  return mybytes;
}
