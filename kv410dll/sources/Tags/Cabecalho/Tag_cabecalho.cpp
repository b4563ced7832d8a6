#include "Tags/Cabecalho/Tag_cabecalho.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Communication/Abstract_Printer.h"
#include "Imagem/BMP.h"
#include "Imagem/LogoPagina.h"
#include "RQ/MasterController.h"
#include "Tags/Cabecalho/TextoCabecalho.h"
#include "Utils/Utils.h"

bool Cabecalho::ImpXml = false;
char Cabecalho::cabecalho_xml[Cabecalho::TAM_CABECALHO_XML] = {};

namespace {
const char* const SRC = "sources/Tags/Cabecalho/Tag_cabecalho";
const char kFim[] = "</cabecalho>";
const size_t kMaxCaminhoLogo = 300;
// Page-mode areas are given in 16-bit fields.
const long kMaxArea = 65535;

int tipoAtual() {
  Type_Printer* modelo = Type_Printer::GetInstance();
  return modelo ? modelo->getType() : -1;
}

// ESC t n of the model's code page.
char tabelaDoModelo(int tipo) {
  switch (tipo) {
    case 2: return 7;
    case 3: return 8;
    default: return 16;
  }
}

void info(const char* text) { logTag(LogLevel::INFO, SRC, "getBytes", __LINE__, text); }
void erro(int line, const char* text) { logTag(LogLevel::ERROR, SRC, "getBytes", line, text); }

void word(std::string& out, long v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// ALTURA_CABECALHO as a decimal number within its four characters.
int alturaConfigurada(const CFG& cfg) {
  char campo[sizeof cfg.ALTURA_CABECALHO + 1] = {};
  memcpy(campo, cfg.ALTURA_CABECALHO, sizeof cfg.ALTURA_CABECALHO);
  return lerNumero(campo);
}
}  // namespace

Cabecalho::Cabecalho() {
  definirTags("<cabecalho>", 11, kFim, 12);
  memset(cabecalho_xml, 0, sizeof cabecalho_xml);
}

Cabecalho::~Cabecalho() {}

int Cabecalho::getCommand(char* text, const char* end) {
  static const TextoCabecalho::Estilo estilo = {SRC, "getCommand", true, true};
  const size_t resta = end ? static_cast<size_t>(end - text) : strlen(text);
  return TextoCabecalho::traduzir(text, resta, comandos, estilo);
}

char* Cabecalho::responderComandos(const std::string& bytes) {
  const size_t n = bytes.size();
  if (n > static_cast<size_t>(TAM_BYTES)) {
    info("Cabecalho: Realocacao de memória necessária");
    char* maior = static_cast<char*>(realloc(mybytes, n));
    if (!maior) {
      erro(__LINE__, "Cabecalho: Não foi possível realocar memória para mybytes.");
      return recusar(TagErro::GENERICO);
    }
    mybytes = maior;
    info("Cabecalho: Realocacao de memória efetuada com sucesso");
  }
  memcpy(mybytes, bytes.data(), n);
  size = static_cast<int>(n);
  return mybytes;
}

char* Cabecalho::getBytes() {
  memset(mybytes, 0, 4);
  comandos.clear();
  openLen = 11;
  closeLen = 12;
  if (!ptAux) {
    erro(__LINE__, "Cabecalho: Não há dados em SetBytes.");
    return recusar(TagErro::GENERICO);
  }
  const char* conteudo = ptAux + 11;
  const char* fimConteudo = strstr(conteudo, kFim);
  if (!fimConteudo) {
    erro(__LINE__, "Cabecalho: Parâmetro inválido. sem tag de fechamento.");
    return recusar(TagErro::INVALIDO);
  }

  CFG& cfg = MasterController::getInstance()->cfg;
  std::string cabecalho;
  if (ImpXml) {
    info("Cabecalho->getBytes(): IMPRIMIR DANFE NFC-e!");
    cabecalho.assign(cabecalho_xml, strnlen(cabecalho_xml, TAM_CABECALHO_XML - 1));
    ImpXml = false;
  } else {
    info("Cabecalho->getBytes(): IMPRIMIR CABECALHO DO CONVERSOR.ini !");
    cabecalho.assign(cfg.CABECALHO, strnlen(cfg.CABECALHO, sizeof cfg.CABECALHO));
  }
  info("Cabecalho->getBytes(): Chave cabecalho recebida com sucesso.");

  if (cabecalho.compare(0, 4, "NULL") == 0) {
    info("Tag_Cabecalho::getBytes(): Nao há cabecalho no conversor.ini");
    size = 4;
    return mybytes;
  }

  const int tipo = tipoAtual();
  size_t inicioTexto = 0;
  int largura = 1;  // counts as one dot without a logo
  int fator = 1;
  const size_t abreLogo = cabecalho.find("<logo>");
  if (abreLogo != std::string::npos) {
    const size_t caminho = abreLogo + 6;
    logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__,
           "Cabecalho: Alterando a posicao do ponteiro para o inicio do texto após a tag.");
    const size_t fechaLogo = cabecalho.find("</logo>", caminho);
    if (fechaLogo == std::string::npos) {
      erro(__LINE__, "Cabecalho: Não encontrada a tag de fechamento </logo>.");
      return recusar(TagErro::INVALIDO);
    }
    const size_t n = fechaLogo - caminho;
    if (n > kMaxCaminhoLogo) {
      erro(__LINE__, ("Cabecalho: Caminho da Imagem muito extenso. Limite = 300 caracteres - Reduzir = " +
                      std::to_string(n - kMaxCaminhoLogo) + " caracteres.")
                         .c_str());
      return recusar(TagErro::INVALIDO);
    }
    const char* recusa = logo(cabecalho.substr(caminho, n), tipo, &largura);
    if (recusa) return recusar(recusa);
    if (tipo == 0 || tipo == 4) fator = 2;
    inicioTexto = fechaLogo + 7;
  }

  std::string texto = Utils::utf8toascii(cabecalho.c_str() + inicioTexto);
  if (fimConteudo > conteudo) {
    texto.assign(conteudo, fimConteudo);
    openLen = 11 + static_cast<int>(fimConteudo - conteudo);
  }

  const int porModelo = tipo == 1 ? 1 : tipo == 2 ? 12 : 24;
  const long altura = (static_cast<long>(alturaConfigurada(cfg)) + 1) * porModelo * fator;
  if (altura < 0 || altura > kMaxArea) {
    erro(__LINE__, "Cabecalho: Altura do cabecalho inválida.");
    return recusar(TagErro::INVALIDO);
  }
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__, "Cabecalho: Definindo a área para o texto.");
  comandos += "\x1B\x57";
  word(comandos, largura + 13);
  word(comandos, 9);
  word(comandos, 512);
  word(comandos, altura);

  std::string simples;
  const bool ok = TextoCabecalho::percorrer(texto.data(), texto.size(), comandos, &simples,
                                            [this, &texto](const char* p, size_t) {
                                              return getCommand(const_cast<char*>(p), texto.data() + texto.size());
                                            });
  if (!ok) {
    erro(__LINE__, "Cabecalho: Erro nas tags do texto do cabecalho !");
    return recusar(TagErro::GENERICO);
  }

  char* resposta;
  if (tipo == 1) {
    resposta = responderComandos(simples);
  } else {
    comandos += "\x0C\x1B\x40";
    if (cfg.CODEPAGE_AUTOMATICO == '1') {
      comandos += "\x1B\x74";
      comandos += tabelaDoModelo(tipo);
    }
    resposta = responderComandos(comandos);
    if (resposta == mybytes) info("Cabecalho: Retornando mybytes");
  }
  if (resposta == mybytes) memset(cabecalho_xml, 0, sizeof cabecalho_xml);
  return resposta;
}

char* Cabecalho::getBytes2() {
  closeLen = 12;
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__,
         " Cabecalho::getBytes2() - retornando tamanho = 0 e bytes = 0 . tag de fechamento ok.");
  return semSaida();
}

const char* Cabecalho::logo(const std::string& caminho, int tipo, int* largura) {
  static const LogoPagina::Mensagens mensagens = {SRC, "getBytes", "Cabecalho: Caminho da Imagem invalido.",
                                                  "Cabecalho: Falha ao carregar a Imagem."};
  std::vector<char> path(caminho.begin(), caminho.end());
  path.push_back('\0');
  BMP bmp;
  double** pontos = nullptr;
  const int r = LogoPagina::carregar(image, path.data(), mensagens, bmp, &pontos);
  if (r != 0) return r == -99 ? TagErro::INVALIDO : TagErro::GENERICO;
  const int w = image.getWidth(bmp), h = image.getHeight(bmp);
  comandos += "\x1B\x40\x1B\x4C\x1B\x74";
  comandos += tabelaDoModelo(tipo);
  const bool largo = tipo == 0 || tipo == 4;
  const bool comAvanco = tipo == 2 || tipo == 3;
  LogoPagina::bandas(comandos, pontos, w, h, largo ? 48 : 24, comAvanco);
  *largura = w;
  return nullptr;
}

KV_DEFINE_TAG(Cabecalho)
