/*
 * Gives the configuration tests their text: what a file in the working directory holds now, an
 * input from the test data folder, and the full default file to expect from a load. The first two
 * go through the same whole-file read, and the third is fixed text that touches no disk.
 */
#pragma once
#include <cstdlib>
#include <string>

#include "support/ByteText.h"

namespace cfgtest {

inline std::string ler(const std::string& nome = "CONVERSOR.ini") {
  kvtest::Bytes b = kvtest::readFile(nome);
  // Built from the byte range, so a zero byte in the file does not cut the text short.
  return std::string(b.begin(), b.end());
}

// CFG_TEST_DATADIR must be defined as a string before this header is included; KV_TEST_DATADIR,
// when set, is tried first.
inline std::string dados(const std::string& nome) {
  const char* d = std::getenv("KV_TEST_DATADIR");
  std::string t = ler(std::string(d ? d : CFG_TEST_DATADIR) + "/" + nome);
  // Empty text counts as not found, so an empty file in the KV_TEST_DATADIR folder gives way to
  // its namesake in the built-in one.
  return t.empty() ? ler(std::string(CFG_TEST_DATADIR) + "/" + nome) : t;
}

// The complete file a load writes when there is none: every key written when
// missing, at its default, one section at a time in schema order.
inline const std::string& arquivoPadrao() {
  // Spacing is part of the text: a blank line before each header, even the first, and a space
  // after '=' even when the value is empty.
  static const std::string t =
      "\n[SISTEMA]\n"
      "   LOG = 0\n"
      "\n[KV410]\n"
      "   PORTA = \n"
      "   VELOCIDADE = 115200\n"
      "   LARGURA_BOBINA = 80\n"
      "   CODEPAGE_AUTOMATICO = 1\n"
      "   ENTERAUTOMATICO = 1\n"
      "   ENTERALINHAMENTO = 1\n"
      "   METODO_DE_COMUNICACAO = SERIAL\n"
      "   TABULACAO = \n"
      "   TAMANHO_QRCODE = 3\n"
      "   IP_E_PORTA = \n"
      "   ALTURA_CABECALHO = 4\n"
      "   CABECALHO = \n"
      "   GUILHOTINA_PDF = 0\n"
      "   GUILHOTINA_CUPOM = 1\n"
      "   VERIFICAR_CALCULOS_XML = 0\n"
      "   RECONHECER_PIPE_COMO_NOVA_LINHA = 0\n"
      "   TIMEOUT = 30000\n"
      "   ESPACAMENTO_XML = 4\n"
      "   SIMBOLO_MOEDA = R$\n"
      "   MOEDA_SINGULAR = REAL\n"
      "   MOEDA_PLURAL = REAIS\n"
      "\n[BOBINA_56MM]\n"
      "   FONTE_PADRAO = 9\n"
      "   COLUNAS_TEXTO_CABECALHO = 26\n"
      "   CENTRALIZAR_TEXTO_CABECALHO = 0\n"
      "   ARQUIVO_IMAGEM_LOGOMARCA = \n"
      "   TAMANHO_LOGOMARCA = 100\n"
      "   CENTRALIZAR_LOGOMARCA = 0\n"
      "   AJUSTE_BRILHO_LOGOMARCA = 7\n"
      "\n[BOBINA_80MM]\n"
      "   FONTE_PADRAO = 9\n"
      "   COLUNAS_TEXTO_CABECALHO = 40\n"
      "   CENTRALIZAR_TEXTO_CABECALHO = 0\n"
      "   ARQUIVO_IMAGEM_LOGOMARCA = \n"
      "   TAMANHO_LOGOMARCA = 100\n"
      "   CENTRALIZAR_LOGOMARCA = 0\n"
      "   AJUSTE_BRILHO_LOGOMARCA = 7\n"
      "\n[NFCE]\n"
      "   WS_CONSULTA_QRCODE = \n"
      "   URL_CONSULTA = \n"
      "   INFO_DETALHE_VENDA = \n"
      "   MSG_APROVEITAMENTO_ICMS = 1\n"
      "   LEIAUTE_PADRAO = 0\n"
      "   FORCAR_QUEBRA_LINHA = 0\n"
      "   TRUNCAR_DESCRICAO = 0\n"
      "   LARGURA_MINIMA_DESCRICAO = 20\n"
      "\n[SAT]\n"
      "   VALOR_TRIBUTOS = 1\n"
      "   INFO_DETALHE_VENDA = \n"
      "   FORCAR_QUEBRA_LINHA = 1\n"
      "   TRUNCAR_DESCRICAO = 0\n"
      "   LARGURA_MINIMA_DESCRICAO = 20\n"
      "   APLICATIVO_CONSULTA = \n";
  return t;
}

}  // namespace cfgtest
