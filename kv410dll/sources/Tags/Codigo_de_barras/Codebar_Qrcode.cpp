#include "Tags/Codigo_de_barras/Codebar_Qrcode.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Communication/Abstract_Printer.h"
#include "RQ/MasterController.h"
#include "Tags/Codigo_de_barras/qrCode_HRD.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Tags/Codigo_de_barras/Codebar_Qrcode";
const char* const FECHAMENTO = "</qrcode>";

void debug(int linha, const char* texto) { logTag(LogLevel::DEBUG, SRC, "getBytes", linha, texto); }

char* copiar(char* destino, const char* bytes, size_t n) {
  memcpy(destino, bytes, n);
  return destino + n;
}
}  // namespace

CodebarQrcode::CodebarQrcode()
    : conteudo(nullptr), copia(nullptr), tamConteudo(0), pL(0), pH(0), capacidade(TAM_BYTES) {
  definirTags("<qrcode>", 8, FECHAMENTO, 9);
  MasterController::getInstance()->lerArquivoINI();
}

bool CodebarQrcode::reservar(int n) {
  if (n <= capacidade) return true;
  char* maior = static_cast<char*>(realloc(mybytes, static_cast<size_t>(n) + 10));
  if (!maior) return false;
  mybytes = maior;
  capacidade = n + 10;
  return true;
}

int CodebarQrcode::comandos(const char* dados, int L, int s) {
  char* p = mybytes;
  p = copiar(p, "\x1D\x28\x6B\x04\x00\x31\x41\x32\x00", 9);
  debug(__LINE__, "Modelo do Qrcode Selecionado.");
  const char tamanho[] = {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, static_cast<char>(s)};
  p = copiar(p, tamanho, sizeof tamanho);
  debug(__LINE__, "Tamanho do Qrcode Selecionado.");
  p = copiar(p, "\x1D\x28\x6B\x03\x00\x31\x45\x30", 8);
  debug(__LINE__, "Nível de Correção do Qrcode Selecionado.");
  const char armazenar[] = {0x1D, 0x28, 0x6B, static_cast<char>(pL), static_cast<char>(pH), 0x31, 0x50, 0x30};
  p = copiar(p, armazenar, sizeof armazenar);
  p = copiar(p, dados, static_cast<size_t>(L));
  debug(__LINE__, "Dados do Qrcode Armazenados no Buffer.");
  p = copiar(p, "\x1D\x28\x6B\x03\x00\x31\x51\x30\x00\x00", 10);
  debug(__LINE__, "Bytes do Qrcode Ok.");
  *p++ = 0x0A;
  return static_cast<int>(p - mybytes);
}

int CodebarQrcode::comandosKvb7000(const char* dados, int L, int s) {
  const char cabecalho[] = {0x0A, 0x12, 0x3B, static_cast<char>(s), 0x1D, 0x70, 0x01, 0x01, 0x51, 0x00, 0x42,
                            static_cast<char>(L & 0xFF), static_cast<char>(L >> 8)};
  char* p = copiar(mybytes, cabecalho, sizeof cabecalho);
  p = copiar(p, dados, static_cast<size_t>(L));
  return static_cast<int>(p - mybytes);
}

char* CodebarQrcode::getBytes() {
  debug(__LINE__, "Qrcode: Iniciando");
  openLen = 8;
  closeLen = 9;
  pL = pH = 0;
  tamConteudo = 0;
  conteudo = nullptr;
  memset(mybytes, 0, 2000);
  debug(__LINE__, "Limpar posições da memória OK.");
  const int tam = MasterController::getInstance()->cfg.TAMANHO_QRCODE;
  const int s = tam != 0 ? tam : 3;
  if (!ptAux) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Não há dados em SetBytesCb.");
    return recusar(TagErro::GENERICO);
  }
  conteudo = ptAux + openLen;
  const char* fim = strstr(conteudo, FECHAMENTO);
  // No symbol holds more than MAX_CONTEUDO characters; refusing them here
  // also keeps every count of the commands within its bytes.
  if (!fim || fim == conteudo || fim - conteudo > MAX_CONTEUDO) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Qrcode: Parâmetro inválido.");
    return recusar(TagErro::INVALIDO);
  }
  const int L = static_cast<int>(fim - conteudo);
  std::vector<char> dados(conteudo, fim);
  dados.push_back('\0');
  copia = dados.data();
  debug(__LINE__, "Conteudo do Qrcode armazenado.");
  pL = (L + 3) & 0xFF;
  pH = (L + 3) >> 8;

  Type_Printer* modelo = Type_Printer::GetInstance();
  const int tipo = modelo ? modelo->getType() : 0;
  int n = 0;
  if (tipo == 3) {
    Utils::sleep(50);
    std::string bandas;
    qrCode_HRD hrd;
    int r = hrd.QRCodeEncodeString(copia, s, &bandas, 3, 0, QR_ECLEVEL_L, QR_MODE_8, true);
    // A fiscal receipt must not lose its QR silently: a symbol that can't be
    // drawn on the paper is a refusal, not a bare line feed.
    if (r != 0 || bandas.empty()) {
      copia = nullptr;
      logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Qrcode: Não foi possível gerar a imagem do Qrcode.");
      return recusar(TagErro::INVALIDO);
    }
    // The bands are 24 dots tall: at the default line spacing (1/6 inch)
    // the symbol would print with gaps between them and not read.
    static const char kEspaco24[] = {0x1B, 0x33, 24};
    static const char kEspacoPadrao[] = {0x1B, 0x32};
    const int total = static_cast<int>(1 + sizeof kEspaco24 + bandas.size() + sizeof kEspacoPadrao);
    if (!reservar(total)) {
      copia = nullptr;
      logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Qrcode: Memória insuficiente.");
      return recusar(TagErro::GENERICO);
    }
    char* p = mybytes;
    *p++ = 0x0A;
    memcpy(p, kEspaco24, sizeof kEspaco24);
    p += sizeof kEspaco24;
    memcpy(p, bandas.data(), bandas.size());
    p += bandas.size();
    memcpy(p, kEspacoPadrao, sizeof kEspacoPadrao);
    n = total;
  } else if (tipo == 2) {
    n = comandosKvb7000(copia, L, s);
  } else {
    n = comandos(copia, L, s);
  }
  copia = nullptr;
  tamConteudo = L;
  openLen += L;
  debug(__LINE__, "Qrcode: Retornando bytes.");
  size = n;
  return mybytes;
}

char* CodebarQrcode::getBytes2() {
  memset(mybytes, 0, 4);
  size = 0;
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__,
         " CodebarQrcode::getBytes2() - retornando tamanho = 0 e bytes = 0 . tag de fechamento ok.");
  return mybytes;
}

KV_DEFINE_TAG(CodebarQrcode)
