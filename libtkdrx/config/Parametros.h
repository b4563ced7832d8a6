#pragma once
// What the second library keeps in "CONVERSOR.ini": the record, the layout
// options of the two paper widths and the schema binding keys to fields.
#include <string>

#include "config/ArquivoINI.h"
#include "config/MetodoComunicacao.h"

namespace TARVIK_DRX {

struct OpcoesDeLeiaute {
  int fontePadrao = 0;
  int colunasTextoCabecalho = 0;
  bool centralizarLogomarca = false;
  bool centralizarTextoCabecalho = false;
  int tamanhoLogomarca = 0;
  int ajusteBrilhoLogomarca = 0;
  std::string arquivoImagemLogomarca;
};

struct ParametrosNFCe {
  std::string wsConsultaQRCode;
  std::string urlConsulta;
  std::string infoDetalheVenda;
  bool msgAproveitamentoICMS = false;
  bool leiautePadrao = false;
  bool forcarQuebraLinha = false;
  bool truncarDescricao = false;
  int larguraMinimaDescricao = 0;
};

struct ParametrosSAT {
  bool valorTributos = false;
  std::string infoDetalheVenda;
  bool forcarQuebraLinha = false;
  bool truncarDescricao = false;
  int larguraMinimaDescricao = 0;
  std::string aplicativoConsulta;
};

// The base is the current layout: a copy of the layout of the configured
// paper width, refreshed at the end of every pass.
struct ParametrosDoArquivoInicializacao : OpcoesDeLeiaute {
  int log = 0;
  std::string porta;
  int velocidade = 0;
  bool codepageAutomatico = false;
  bool enterAutomatico = false;
  bool enterAlinhamento = false;
  std::string tabulacao;
  MetodoComunicacao metodoDeComunicacao = USB;
  int tamanhoQRCode = 0;
  std::string ipEPorta;
  int alturaCabecalho = 0;
  std::string cabecalho;
  bool guilhotinaPDF = false;
  bool guilhotinaCupom = false;
  bool verificarCalculosXML = false;
  bool reconhecerPipeComoNovaLinha = false;
  int timeout = 0;
  int espacamentoXML = 0;
  int larguraBobina = 0;
  std::string simboloMoeda;
  std::string moedaSingular;
  std::string moedaPlural;
  ParametrosNFCe nfce;
  ParametrosSAT sat;
  OpcoesDeLeiaute leiaute56mm;
  OpcoesDeLeiaute leiaute80mm;

  void definirEsquema(Misc::ArquivoINI::INIFile<ParametrosDoArquivoInicializacao>& arquivo);
};

using ArquivoConfiguracao = Misc::ArquivoINI::INIFile<ParametrosDoArquivoInicializacao>;

// Maps the section name the API receives onto the file's section:
// "BOBINA_XXMM" to the configured paper width, KV410 and TKDRX to each other
// when the named one is absent from the file.
void normalizarSecao(ArquivoConfiguracao& arquivo, const char*& secao);

}  // namespace TARVIK_DRX
