#include "printer/EscPOS.h"

#include <initializer_list>
#include <iostream>
#include <mutex>

namespace EscPOSPrinter {
namespace {

using Tarvik::Printer::PrinterID;
using Tarvik::Printer::Status;

const char ESC = 0x1B, GS = 0x1D, FS = 0x1C, DLE = 0x10, CAN = 0x18, FF = 0x0C;

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  s.reserve(b.size());
  for (int c : b) s.push_back(static_cast<char>(c & 0xFF));
  return s;
}

// nL nH
std::string le16(unsigned n) { return bytes({static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF)}); }

// {key, n of ESC t n}
const struct {
  int chave;
  int n;
} kPaginasCodigo[] = {{0, 0},   {1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 14},  {6, 16},
                      {7, 17},  {8, 18},  {10, 19}, {11, 33}, {12, 34}, {14, 36}, {15, 37},
                      {16, 45}, {17, 46}, {18, 47}, {20, 49}, {21, 50}, {22, 51}};

}  // namespace

EscPOS::EscPOS(const Tarvik::Printer::Specification& e, const Tarvik::Printer::Settings& c) : Driver(e, c) {}

EscPOS::~EscPOS() = default;

void EscPOS::cancelarImpressaoPaginada() { enviarSaida(bytes({CAN})); }

void EscPOS::desativarCaracteresUsuario() { enviarSaida(bytes({ESC, '%', 0})); }

void EscPOS::acionarGuilhotina(int flags) {
  if (flags & 2) avancarPapel(static_cast<unsigned>(avancoCorte2));
  if (flags & 1) avancarPapel(static_cast<unsigned>(avancoCorte1));
  if (flags & 8)
    enviarSaida(bytes({GS, 'V', 0x31}));
  else if (flags & 4)
    enviarSaida(bytes({GS, 'V', 0x30}));
}

void EscPOS::definirImagemNV(int n, unsigned largura, unsigned altura, const char* dados) {
  const unsigned x = (largura + 7) / 8, y = (altura + 7) / 8;
  // Data the header can't announce would reach the printer as commands.
  if (x > 0xFFFF || y > 0xFFFF) return;
  std::string s = bytes({FS, 'q', n}) + le16(x) + le16(y);
  const size_t total = static_cast<size_t>(x) * y * 8;
  const size_t presentes = dados ? static_cast<size_t>(x) * altura : 0;
  if (dados) s.append(dados, presentes);
  s.append(total - presentes, '\0');
  enviarComando(s);
}

void EscPOS::definirCaracteresUsuario(char codigo, int largura, int bytesPorColuna, const char* dados) {
  std::string s = bytes({ESC, '&', bytesPorColuna, codigo, codigo});
  if (dados && largura > 0) s.append(dados, static_cast<size_t>(largura) * 3);
  enviarSaida(s);
}

void EscPOS::desativarStatusAutomatico() { enviarComando(bytes({GS, 'a', 0x00})); }

void EscPOS::desabilitarBotoesPainel() { enviarSaida(bytes({ESC, 'c', '5', 1})); }

void EscPOS::desativarQuebraAutomatica() {}

void EscPOS::selecionarNegrito(bool b) { enviarSaida(bytes({ESC, 'E', b ? 1 : 0})); }

void EscPOS::ativarStatusAutomatico() { enviarComando(bytes({GS, 'a', 0x0F})); }

void EscPOS::habilitarBotoesPainel() { enviarSaida(bytes({ESC, 'c', '5', 0})); }

void EscPOS::ativarQuebraAutomatica() {}

void EscPOS::gravarMacro() { enviarSaida(bytes({GS, ':'})); }

void EscPOS::executarMacro() { enviarSaida(bytes({GS, '^', 1, 0, 0})); }

void EscPOS::avancarPapel(unsigned n) {
  std::string s;
  while (n > 0) {
    const unsigned k = n < 255 ? n : 255;
    s += bytes({ESC, 'J', static_cast<int>(k)});
    n -= k;
  }
  if (!s.empty()) enviarSaida(s);
}

void EscPOS::abrirGaveta(int m, unsigned t1, unsigned t2) {
  enviarComando(bytes({ESC, 'p', m, static_cast<int>(t1 / 2), static_cast<int>(t2 / 2)}));
}

void EscPOS::inicializarImpressora() { enviarSaida(bytes({ESC, '@'})); }

void EscPOS::realizarImpressaoPaginada() { enviarSaida(bytes({ESC, FF})); }

void EscPOS::imprimirCodigoBarras(int tipo, const char* dados, int tamanho) {
  if (tamanho < 0 || (!dados && tamanho > 0)) tamanho = 0;
  // The length is one byte: the data past it would run as commands.
  if (tamanho > 255) return;
  std::string s = bytes({GS, 'k', tipo + 65, tamanho});
  if (tamanho > 0) s.append(dados, static_cast<size_t>(tamanho));
  enviarSaida(s);
}

void EscPOS::imprimirImagemNV(int n, int m) { enviarSaida(bytes({FS, 'p', n, m})); }

void EscPOS::imprimirImagemGrafica(int m, unsigned largura, unsigned altura, const char* linhas) {
  // Without its GS v 0 header the rows would reach the printer as text.
  if (m < 0 || m > 3) return;
  // Rows the header can't announce would reach the printer as text.
  if ((largura + 7) / 8 > 0xFFFF || altura > 0xFFFF) return;
  iniciarImagemRaster(static_cast<unsigned>(m), largura, altura);
  const size_t n = static_cast<size_t>((largura + 7) / 8) * altura;
  if (linhas)
    enviarSaida(std::string(linhas, n));
  else
    enviarSaida(std::string(n, '\0'));
}

bool EscPOS::esperarTerminoImpressao(unsigned timeoutMs) {
  return !consultar(bytes({GS, 'I', 0x43}), timeoutMs, 255).empty();
}

void EscPOS::selecionarReverso(bool b) { enviarSaida(bytes({GS, 'B', b ? 1 : 0})); }

void EscPOS::selecionarAlinhamento(int n) {
  Driver::selecionarAlinhamento(n);
  enviarSaida(bytes({ESC, 'a', n}));
}

void EscPOS::imprimirImagemBits(int tipo, int colunas, const char* dados) {
  int m, fator;
  switch (tipo) {
    case 4: m = 0x00; fator = 1; break;
    case 5: m = 0x01; fator = 1; break;
    case 6: m = 0x20; fator = 3; break;
    case 7: m = 0x21; fator = 3; break;
    default: return;
  }
  // Columns the header can't announce would reach the printer as text.
  if (colunas > 0xFFFF) return;
  std::string s = bytes({ESC, '*', m}) + le16(static_cast<unsigned>(colunas));
  const size_t n = colunas > 0 ? static_cast<size_t>(colunas) * fator : 0;
  if (dados)
    s.append(dados, n);
  else
    s.append(n, '\0');
  enviarSaida(s);
}

bool EscPOS::selecionarConjuntoCaracteres(int chave) {
  for (const auto& e : kPaginasCodigo)
    if (e.chave == chave) {
      enviarSaida(bytes({ESC, 't', e.n}));
      return true;
    }
  return false;
}

void EscPOS::selecionarFonte(int n) {
  // Only a font the table defines: the font and character size queries and
  // the column count read its entry, and an empty one has no width to divide by.
  if (n < 0 || n > 15 || fontes[n].largura <= 0) return;
  fonte = n;
  enviarSaida(bytes({ESC, 'M', n}));
}

void EscPOS::selecionarTamanhoCaracter(int w, int h) {
  multiplicadorLargura = w;
  multiplicadorAltura = h;
  enviarSaida(bytes({GS, '!', ((w << 4) & 0x70) | (h & 7)}));
}

void EscPOS::selecionarFonteHRI(int n) { enviarSaida(bytes({GS, 'f', n > 1 ? 1 : 0})); }

void EscPOS::selecionarImpressaoPaginada() { enviarSaida(bytes({ESC, 'L'})); }

void EscPOS::selecionarPosicaoHRI(int n) { enviarSaida(bytes({GS, 'H', n})); }

void EscPOS::selecionarModoPadrao() { enviarSaida(bytes({ESC, 'S'})); }

void EscPOS::ajustarPosicaoHorizontal(unsigned x) { enviarSaida(bytes({ESC, '$'}) + le16(x)); }

void EscPOS::ajustarPosicaoVertical(unsigned y) { enviarSaida(bytes({GS, '$'}) + le16(y)); }

void EscPOS::selecionarAlturaCodigoBarras(int n) { enviarSaida(bytes({GS, 'h', n})); }

void EscPOS::selecionarLarguraCodigoBarras(int n) { enviarSaida(bytes({GS, 'w', n})); }

void EscPOS::selecionarEspacamentoLinhas(int n) { enviarSaida(bytes({ESC, '3', n})); }

void EscPOS::selecionarMargemEsquerda(unsigned n) {
  margemEsquerda = n;
  enviarSaida(bytes({GS, 'L'}) + le16(n));
}

void EscPOS::redefinirUnidadeMovimentacao(unsigned x, unsigned y) {
  enviarSaida(bytes({GS, 'P', static_cast<int>(x % 180), static_cast<int>(y % 360)}));
}

void EscPOS::selecionarDispositivo(int n) { enviarSaida(bytes({ESC, '=', n})); }

void EscPOS::definirAreaImpressaoPaginada(unsigned x, unsigned y, unsigned dx, unsigned dy) {
  const unsigned largura = obterLarguraImpressao();
  if (static_cast<uint64_t>(x) + dx >= largura) dx = x + 1 < largura ? largura - x - 1 : 0;
  enviarSaida(bytes({ESC, 'W'}) + le16(x) + le16(y) + le16(dx) + le16(dy));
}

void EscPOS::definirLarguraAreaImpressao(unsigned n) { enviarSaida(bytes({GS, 'W'}) + le16(n)); }

void EscPOS::iniciarImagemRaster(unsigned m, unsigned largura, unsigned altura) {
  if (m > 3) return;
  enviarSaida(bytes({GS, 'v', 0x30, static_cast<int>(m)}) + le16((largura + 7) / 8) + le16(altura));
}

void EscPOS::deslocarHorizontal(int n) { enviarSaida(bytes({ESC, '\\'}) + le16(static_cast<unsigned>(n))); }

void EscPOS::deslocarVertical(int n) { enviarSaida(bytes({GS, '\\'}) + le16(static_cast<unsigned>(n))); }

void EscPOS::selecionarEspacamentoCaracteres(int n) { enviarSaida(bytes({ESC, ' ', n})); }

void EscPOS::ativarCaracteresUsuario() { enviarSaida(bytes({ESC, '%', 1})); }

void EscPOS::selecionarModoInvertido(bool b) { enviarSaida(bytes({ESC, '{', b ? 1 : 0})); }

void EscPOS::definirMacro() { enviarSaida(bytes({GS, ':'})); }

void EscPOS::selecionarSublinhado(bool b) { enviarSaida(bytes({ESC, '-', b ? 0x31 : 0x30})); }

bool EscPOS::selecionarEstacaoPapel(int n) {
  if (n == 0) {
    prepararBobina();
    selecionarBobina();
  } else if (n == 1 || n == 2) {
    selecionarFolhaSolta();
  } else {
    return false;
  }
  return Driver::selecionarEstacaoPapel(n);
}

bool EscPOS::selecionarBobina() {
  enviarSaida(bytes({ESC, 'c', '0', 1, ESC, 'c', '1', 1}));
  return true;
}

bool EscPOS::selecionarFolhaSolta() {
  enviarSaida(bytes({ESC, 'c', '0', 4, ESC, 'c', '1', 4}));
  return true;
}

void EscPOS::ejetarDocumento() { enviarSaida(bytes({FF})); }

void EscPOS::prepararBobina() { enviarSaida(bytes({DLE, 0x05, 3})); }

void EscPOS::selecionarModeloQRCode(int m) { enviarSaida(bytes({GS, '(', 'k', 4, 0, 0x31, 0x41, 0x31 + m, 0})); }

void EscPOS::selecionarTamanhoModuloQRCode(unsigned n) {
  enviarSaida(bytes({GS, '(', 'k', 3, 0, 0x31, 0x43, static_cast<int>(n)}));
}

void EscPOS::selecionarNivelCorrecaoQRCode(int n) { enviarSaida(bytes({GS, '(', 'k', 3, 0, 0x31, 0x45, 0x30 + n})); }

void EscPOS::imprimirQRCodeArmazenado() { enviarSaida(bytes({GS, '(', 'k', 3, 0, 0x31, 0x51, 0x30, 0, 0, 0x0A})); }

void EscPOS::armazenarDadosQRCode(const std::string& texto) {
  if (texto.empty() || texto.size() > 7089) return;
  enviarSaida(bytes({GS, '(', 'k'}) + le16(static_cast<unsigned>(texto.size() + 3)) + bytes({0x31, 0x50, 0x30}) + texto);
}

bool EscPOS::identificarImpressora(PrinterID& id) {
  static const struct {
    char n;
    char cabecalho;
    unsigned timeoutMs;
  } kConsultas[6] = {{'1', 0x20, 100}, {'2', 0x02, 100}, {'3', 0x01, 100},
                     {'A', '_', 20},   {'B', '_', 20},   {'C', '_', 20}};
  std::string textos[6];
  for (int i = 0; i < 6; ++i) {
    const std::string r = consultar(bytes({GS, 'I', kConsultas[i].n}), kConsultas[i].timeoutMs, 255);
    if (!r.empty() && r[0] == kConsultas[i].cabecalho) textos[i] = r.substr(1);
  }
  if (textos[4].empty() && textos[5].empty()) return false;
  PrinterID novo;
  novo.idModelo = textos[0];
  novo.idTipo = textos[1];
  novo.idVersao = textos[2];
  novo.versaoFirmware = textos[3];
  novo.nomeFabricante = textos[4];
  novo.nomeModelo = textos[5];
  id = novo;
  return true;
}

bool EscPOS::enviarDados(const char* dados, unsigned tamanho) {
  if (!porta) return false;
  std::lock_guard<std::recursive_mutex> g(porta->trava());
  return porta->write(dados, tamanho) == static_cast<int>(tamanho);
}

bool EscPOS::enviarComando(const std::string& comando) {
  return enviarDados(comando.data(), static_cast<unsigned>(comando.size()));
}

bool EscPOS::consultarTempoReal(int n, unsigned char& byte) {
  const std::string r = consultar(bytes({DLE, 0x04, n}), 1000, 1);
  if (r.empty()) return false;
  byte = static_cast<unsigned char>(r[0]);
  return true;
}

bool EscPOS::lerStatus(Status& estado) {
  unsigned char lidos[4];
  bool completo = true;
  for (int n = 1; n <= 4 && completo; ++n) completo = consultarTempoReal(n, lidos[n - 1]);
  if (completo)
    for (int i = 0; i < 4; ++i) statusBruto[i] = lidos[i];
  estado = Status::deBytesTempoReal(statusBruto);
  return completo;
}

void EscPOS::gravarImagemNV(int n, const Tarvik::Printer::Bitmap& bitmap, unsigned flags) {
  Driver::gravarBitmapNV(n, bitmap, flags | 0x10, 128);
}

std::string EscPOS::consultar(const std::string& comando, unsigned timeoutMs, unsigned maxBytes) {
  if (maxBytes > 255) maxBytes = 255;
  if (!porta) return std::string();
  // The write and its reply form one exchange: no other thread's bytes between.
  std::lock_guard<std::recursive_mutex> g(porta->trava());
  const int limite = timeoutMs > 1000 ? static_cast<int>(timeoutMs) : 1000;
  if (porta->writeTimeout(comando.data(), static_cast<unsigned>(comando.size()), limite) !=
      static_cast<int>(comando.size()))
    return std::string();
  char buffer[256];
  unsigned recebidos = 0;
  const unsigned rodadas = timeoutMs / 10 + 1;
  for (unsigned i = 0; i < rodadas && recebidos < maxBytes; ++i) {
    const int n = porta->readTimeout(buffer + recebidos, maxBytes - recebidos, 10);
    if (n < 0) break;
    if (n == 0 && recebidos > 0) break;
    recebidos += static_cast<unsigned>(n);
  }
  return std::string(buffer, recebidos);
}

}  // namespace EscPOSPrinter
