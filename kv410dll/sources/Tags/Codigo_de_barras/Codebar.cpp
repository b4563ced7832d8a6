#include "Tags/Codigo_de_barras/Codebar.h"

#include <cstring>

CodebarGeneric::CodebarGeneric(const Parametros& p) : par(p), conteudo(nullptr), tamConteudo(0) {
  definirTags(p.abertura, static_cast<int>(strlen(p.abertura)), p.fechamento,
              static_cast<int>(strlen(p.fechamento)));
}

void CodebarGeneric::logar(LogLevel nivel, const char* funcao, int linha, const char* texto) const {
  logTag(nivel, par.fonte, funcao, linha, texto);
}

int CodebarGeneric::buscarFechamento(const char* conteudo, const char* fechamento, int len, int janela) {
  for (int i = 0; i < janela; ++i) {
    // The terminating zero ends the search: nothing past the text is read.
    if (conteudo[i] == '\0') return janela;
    if (strncmp(conteudo + i, fechamento, static_cast<size_t>(len)) == 0) return i;
  }
  return janela;
}

bool CodebarGeneric::abrir(char** erro) {
  logar(LogLevel::DEBUG, "getBytes", __LINE__, par.inicio);
  if (par.inicio2) logar(LogLevel::DEBUG, "getBytes", __LINE__, par.inicio2);
  openLen = static_cast<int>(strlen(par.abertura));
  closeLen = static_cast<int>(strlen(par.fechamento));
  conteudo = nullptr;
  tamConteudo = 0;
  memset(mybytes, 0, static_cast<size_t>(par.limpar));
  logar(LogLevel::DEBUG, "getBytes", __LINE__, par.limpeza);
  if (!ptAux) {
    logar(LogLevel::ERROR, "getBytes", __LINE__, par.semDados);
    *erro = recusar(TagErro::GENERICO);
    return false;
  }
  conteudo = ptAux + openLen;
  if (par.quando == Armazenado::AO_LOCALIZAR) logar(LogLevel::DEBUG, "getBytes", __LINE__, par.armazenado);
  tamConteudo = buscarFechamento(conteudo, par.fechamento, closeLen, par.janela);
  if (tamConteudo >= par.janela || tamConteudo < par.minimo || tamConteudo > par.maximo) {
    logar(LogLevel::ERROR, "getBytes", __LINE__, par.invalido);
    *erro = recusar(TagErro::INVALIDO);
    return false;
  }
  if (par.quando == Armazenado::APOS_VERIFICAR) logar(LogLevel::DEBUG, "getBytes", __LINE__, par.armazenado);
  return true;
}

char* CodebarGeneric::concluir() {
  openLen += tamConteudo;
  logar(LogLevel::DEBUG, "getBytes", __LINE__, par.retorno);
  return mybytes;
}

char* CodebarGeneric::getBytes() {
  char* erro = nullptr;
  if (!abrir(&erro)) return erro;
  const int n = tamConteudo;
  unsigned char* b = reinterpret_cast<unsigned char*>(mybytes);
  b[0] = 0x1D;
  b[1] = 0x6B;
  b[2] = par.funcao;
  b[3] = static_cast<unsigned char>(n);
  memcpy(mybytes + 4, conteudo, static_cast<size_t>(n));
  size = n + 4;
  return concluir();
}

char* CodebarGeneric::getBytes2() {
  memset(mybytes, 0, 4);
  size = 0;
  logar(LogLevel::DEBUG, "getBytes2", __LINE__, par.fechamentoOk);
  return mybytes;
}
