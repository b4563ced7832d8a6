#include "Tags/Codigo_de_barras/Codebar_Altura.h"

#include <cstring>

CodebarMedida::CodebarMedida(const char* fonte_, const char* abertura_, const char* fechamento_,
                             unsigned char comando_, const char* inicio_, const char* retorno_)
    : fonte(fonte_), abertura(abertura_), fechamento(fechamento_), comando(comando_), inicio(inicio_),
      retorno(retorno_), conteudo(nullptr), tamConteudo(0) {
  definirTags(abertura, static_cast<int>(strlen(abertura)), fechamento, static_cast<int>(strlen(fechamento)));
}

char* CodebarMedida::getBytes() {
  logTag(LogLevel::DEBUG, fonte, "getBytes", __LINE__, inicio);
  openLen = static_cast<int>(strlen(abertura));
  closeLen = static_cast<int>(strlen(fechamento));
  conteudo = nullptr;
  tamConteudo = 0;
  memset(mybytes, 0, 10);
  if (!ptAux) {
    logTag(LogLevel::ERROR, fonte, "getBytes", __LINE__, "Não há dados em SetBytesCb.");
    return recusar(TagErro::GENERICO);
  }
  conteudo = ptAux + openLen;
  // The range comes first: an out-of-range value is refused whatever follows it.
  const int valor = lerNumero(conteudo);
  if (valor < 1 || valor > 255) {
    logTag(LogLevel::ERROR, fonte, "getBytes", __LINE__, "Parametro Inválido");
    return recusar(TagErro::INVALIDO);
  }
  int i = 0;
  for (; i < 4; ++i) {
    if (conteudo[i] == '\0') {
      i = 4;
      break;
    }
    if (strncmp(conteudo + i, fechamento, static_cast<size_t>(closeLen)) == 0) break;
  }
  if (i >= 4) {
    logTag(LogLevel::ERROR, fonte, "getBytes", __LINE__, "Número muito extenso");
    return recusar(TagErro::INVALIDO);
  }
  tamConteudo = i;
  mybytes[0] = 0x1D;
  mybytes[1] = static_cast<char>(comando);
  mybytes[2] = static_cast<char>(valor);
  size = 3;
  openLen += tamConteudo;
  logTag(LogLevel::DEBUG, fonte, "getBytes", __LINE__, retorno);
  return mybytes;
}

char* CodebarMedida::getBytes2() {
  memset(mybytes, 0, 4);
  size = 0;
  return mybytes;
}

CodebarAltura::CodebarAltura()
    : CodebarMedida("sources/Tags/Codigo_de_barras/Codebar_Altura", "<altbarras>", "</altbarras>", 0x68,
                    "Codebar Altura: Iniciando", "Codebar Altura: Retornando bytes") {}

KV_DEFINE_TAG(CodebarAltura)
