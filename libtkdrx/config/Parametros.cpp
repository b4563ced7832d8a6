/*
 * Binds the settings record to its INI file. The schema runs once per load, save or change pass,
 * and the same declarations read keys, write them and create missing ones. A key belongs to the
 * section declared last before it, so the order of calls matters. Two layouts, one per paper
 * width, are filled, and the one that fits the loaded width is then copied into the record's own
 * layout part. A separate helper turns section aliases into names found in the file.
 */
#include "config/Parametros.h"

#include <cstring>
#include <vector>

namespace TARVIK_DRX {

namespace {

std::vector<int>* velocidadesPermitidas() {
  // Built once per process, kept to the end.
  static std::vector<int> lista{9600, 19200, 38400, 57600, 115200};
  return &lista;
}

void declararLeiaute(ArquivoConfiguracao& f, OpcoesDeLeiaute& l, int fonteMaxima, int colunasPadrao,
                     bool logoGeralAchado, OpcoesDeLeiaute& atual) {
  // The default is assigned before the file's text is tried, so a refused number leaves the
  // default: FONTE_PADRAO = 12 loads as 9 under a maximum of 11, but as 12 under a maximum of 12.
  int fontePadrao = 9, fonteMin = 8, fonteMax = fonteMaxima;
  int colunas = colunasPadrao, colunasMin = 26, colunasMax = 72;
  bool falso = false;
  std::string vazio;
  int tamanho = 100, tamanhoMin = 0, tamanhoMax = 100;
  int brilho = 7, brilhoMin = 0, brilhoMax = 15;
  f.declararChave("FONTE_PADRAO", &l.fontePadrao, &fontePadrao, &fonteMin, &fonteMax, true);
  f.declararChave("COLUNAS_TEXTO_CABECALHO", &l.colunasTextoCabecalho, &colunas, &colunasMin, &colunasMax, true);
  f.declararChave("CENTRALIZAR_TEXTO_CABECALHO", &l.centralizarTextoCabecalho, &falso, true);
  // Not created while a general logo exists: an empty key made here would be found by the next
  // load and hide that logo.
  bool achou = f.declararChave("ARQUIVO_IMAGEM_LOGOMARCA", &l.arquivoImagemLogomarca, &vazio, !logoGeralAchado);
  // Only a declaration that took part in the pass can copy the logo: the
  // keys a change pass skips are no absent keys.
  if (!achou && f.ultimaDeclaracaoAtiva()) l.arquivoImagemLogomarca = atual.arquivoImagemLogomarca;
  f.declararChave("TAMANHO_LOGOMARCA", &l.tamanhoLogomarca, &tamanho, &tamanhoMin, &tamanhoMax, true);
  f.declararChave("CENTRALIZAR_LOGOMARCA", &l.centralizarLogomarca, &falso, true);
  f.declararChave("AJUSTE_BRILHO_LOGOMARCA", &l.ajusteBrilhoLogomarca, &brilho, &brilhoMin, &brilhoMax, true);
}

}  // namespace

void ParametrosDoArquivoInicializacao::definirEsquema(ArquivoConfiguracao& f) {
  // Must precede the look-ups, which index names by this setting.
  f.definirSensivelMaiusculas(false);
  std::vector<int>* velocidades = velocidadesPermitidas();

  bool verdadeiro = true, falso = false;
  std::string vazio;
  OpcoesDeLeiaute& atual = *this;

  f.declararSecao("SISTEMA");
  {
    int padrao = 0, mn = 0, mx = 1;
    // An int key, so TRUE or SIM has no digits and reads as 0, unlike in the bool keys.
    f.declararChave("LOG", &log, &padrao, &mn, &mx, true);
  }

  f.declararSecao("KV410");
  f.declararChave("PORTA", &porta, &vazio, true);
  {
    int padrao = 115200;
    // A speed outside the list, such as 14400, loads as 115200.
    f.declararChave("VELOCIDADE", &velocidade, &padrao, velocidades, true);
  }
  {
    int padrao = 80, mn = 56, mx = 120;
    f.declararChave("LARGURA_BOBINA", &larguraBobina, &padrao, &mn, &mx, true);
  }
  f.declararChave("CODEPAGE_AUTOMATICO", &codepageAutomatico, &verdadeiro, true);
  f.declararChave("ENTERAUTOMATICO", &enterAutomatico, &verdadeiro, true);
  f.declararChave("ENTERALINHAMENTO", &enterAlinhamento, &verdadeiro, true);
  {
    // SERIAL stands in only for a missing key; a present value other than exactly SERIAL or
    // ETHERNET reads as USB.
    MetodoComunicacao padrao = SERIAL;
    f.declararChave("METODO_DE_COMUNICACAO", &metodoDeComunicacao, &padrao, true);
  }
  f.declararChave("TABULACAO", &tabulacao, &vazio, true);
  {
    int padrao = 3, mn = 1, mx = 16;
    f.declararChave("TAMANHO_QRCODE", &tamanhoQRCode, &padrao, &mn, &mx, true);
  }
  f.declararChave("IP_E_PORTA", &ipEPorta, &vazio, true);
  {
    int padrao = 4, mn = 1, mx = 60;
    f.declararChave("ALTURA_CABECALHO", &alturaCabecalho, &padrao, &mn, &mx, true);
  }
  f.declararChave("CABECALHO", &cabecalho, &vazio, true);
  // Held in the active layout only until the end of the schema; must come before both layouts,
  // which fall back on it.
  const bool logoGeralAchado = f.declararChave("PATH_LOGO_XML", &atual.arquivoImagemLogomarca, &vazio, false);
  f.declararChave("GUILHOTINA_PDF", &guilhotinaPDF, &falso, true);
  f.declararChave("GUILHOTINA_CUPOM", &guilhotinaCupom, &verdadeiro, true);
  f.declararChave("VERIFICAR_CALCULOS_XML", &verificarCalculosXML, &falso, true);
  f.declararChave("RECONHECER_PIPE_COMO_NOVA_LINHA", &reconhecerPipeComoNovaLinha, &falso, true);
  {
    int padrao = 30000;
    // No limits here: text without digits gives 0, not 30000.
    f.declararChave("TIMEOUT", &timeout, &padrao, true);
  }
  {
    int padrao = 4, mn = 1, mx = 6;
    f.declararChave("ESPACAMENTO_XML", &espacamentoXML, &padrao, &mn, &mx, true);
  }
  {
    // These apply when the key is missing; a key present with an empty value loads as empty text.
    std::string simbolo = "R$", singular = "REAL", plural = "REAIS";
    f.declararChave("SIMBOLO_MOEDA", &simboloMoeda, &simbolo, true);
    f.declararChave("MOEDA_SINGULAR", &moedaSingular, &singular, true);
    f.declararChave("MOEDA_PLURAL", &moedaPlural, &plural, true);
  }

  f.declararSecao("BOBINA_56MM");
  declararLeiaute(f, leiaute56mm, 11, 26, logoGeralAchado, atual);
  f.declararSecao("BOBINA_80MM");
  declararLeiaute(f, leiaute80mm, 12, 40, logoGeralAchado, atual);

  f.declararSecao("NFCE");
  {
    int padrao = 20, mn = 0, mx = 80;
    f.declararChave("WS_CONSULTA_QRCODE", &nfce.wsConsultaQRCode, &vazio, true);
    f.declararChave("URL_CONSULTA", &nfce.urlConsulta, &vazio, true);
    f.declararChave("INFO_DETALHE_VENDA", &nfce.infoDetalheVenda, &vazio, true);
    f.declararChave("MSG_APROVEITAMENTO_ICMS", &nfce.msgAproveitamentoICMS, &verdadeiro, true);
    f.declararChave("LEIAUTE_PADRAO", &nfce.leiautePadrao, &falso, true);
    f.declararChave("FORCAR_QUEBRA_LINHA", &nfce.forcarQuebraLinha, &falso, true);
    f.declararChave("TRUNCAR_DESCRICAO", &nfce.truncarDescricao, &falso, true);
    f.declararChave("LARGURA_MINIMA_DESCRICAO", &nfce.larguraMinimaDescricao, &padrao, &mn, &mx, true);
  }

  f.declararSecao("SAT");
  {
    int padrao = 20, mn = 0, mx = 80;
    f.declararChave("VALOR_TRIBUTOS", &sat.valorTributos, &verdadeiro, true);
    f.declararChave("INFO_DETALHE_VENDA", &sat.infoDetalheVenda, &vazio, true);
    f.declararChave("FORCAR_QUEBRA_LINHA", &sat.forcarQuebraLinha, &verdadeiro, true);
    f.declararChave("TRUNCAR_DESCRICAO", &sat.truncarDescricao, &falso, true);
    f.declararChave("LARGURA_MINIMA_DESCRICAO", &sat.larguraMinimaDescricao, &padrao, &mn, &mx, true);
    f.declararChave("APLICATIVO_CONSULTA", &sat.aplicativoConsulta, &vazio, true);
  }

  // Last, since it needs the width and both finished layouts: 56 takes the first, 57 to 120 the
  // second. It also replaces the general logo held there.
  atual = larguraBobina < 57 ? leiaute56mm : leiaute80mm;
}

void normalizarSecao(ArquivoConfiguracao& arquivo, const char*& secao) {
  if (!secao) return;
  // Same cut as in the schema: 56 gives BOBINA_56MM, 57 gives BOBINA_80MM.
  if (std::strcmp(secao, "BOBINA_XXMM") == 0) secao = arquivo.larguraBobina > 56 ? "BOBINA_80MM" : "BOBINA_56MM";
  // The order of these two tests settles the fallback: with only TKDRX in the file, KV410 becomes
  // TKDRX and stays so; with neither, it becomes TKDRX and then KV410 again.
  if (std::strcmp(secao, "KV410") == 0 && !arquivo.existeSecao("KV410")) secao = "TKDRX";
  if (std::strcmp(secao, "TKDRX") == 0 && !arquivo.existeSecao("TKDRX")) secao = "KV410";
}

}  // namespace TARVIK_DRX
