#include "printer/KV410.h"

#include <mutex>

#include "misc/Seams.h"

namespace Tarvik {
namespace Printer {
namespace {

// Latin-1 128-255 to code page 860; 0x20 where there is no counterpart.
const unsigned char kLatin1Para860[128] = {
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // 80
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // 90
    0xFF, 0xAD, 0x9B, 0x9C, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xA6, 0xAE, 0xAA, 0x20, 0x20, 0x20,  // A0
    0xF8, 0xF1, 0x20, 0x20, 0x20, 0xE6, 0x20, 0x20, 0x20, 0x20, 0xA7, 0xAF, 0xAC, 0xAB, 0x20, 0xA8,  // B0
    0x91, 0x86, 0x8F, 0x8E, 0x20, 0x20, 0x20, 0x80, 0x92, 0x90, 0x89, 0x20, 0x98, 0x8B, 0x20, 0x20,  // C0
    0x20, 0xA5, 0xA9, 0x9F, 0x8C, 0x99, 0x20, 0x20, 0x20, 0x9D, 0x96, 0x20, 0x9A, 0x20, 0x20, 0xE1,  // D0
    0x85, 0xA0, 0x83, 0x84, 0x20, 0x20, 0x20, 0x87, 0x8A, 0x82, 0x88, 0x20, 0x8D, 0xA1, 0x20, 0x20,  // E0
    0x20, 0xA4, 0x95, 0xA2, 0x93, 0x94, 0x20, 0x20, 0x20, 0x97, 0xA3, 0x20, 0x81, 0x20, 0x20, 0x20,  // F0
};

const struct {
  int chave;
  int n;
  const unsigned char* traducao;
} kPaginasKV210[16] = {
    {0, 0, nullptr},   {1, 2, nullptr},   {2, 3, nullptr},   {3, 4, nullptr},
    {4, 5, nullptr},   {9, 8, nullptr},   {18, 12, nullptr}, {23, 13, nullptr},
    {21, 14, nullptr}, {8, 18, nullptr},  {5, 20, nullptr},  {19, 25, nullptr},
    {20, 32, nullptr}, {15, 40, nullptr}, {7, 59, nullptr},  {6, 3, kLatin1Para860},
};

#define FONTES_MODELO                                                                              \
  {                                                                                                \
    {"Normal", 12, 24, 0}, {"Condensada", 9, 17, 0}, {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0},       \
        {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0},            \
        {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0},            \
        {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0},            \
  }

// Builds the port, stores it in the settings, then opens it by name (the
// Driver implementation, not the table's).
void abrirPortaModelo(Driver& d, const char* nome) {
  d.porta = new UART::UART(parametrosPortaModelo());
  d.Driver::abrirPorta(nome ? nome : "");
}

void fecharPortaModelo(Driver& d) {
  if (!d.porta) return;
  d.porta->close();
  delete d.porta;
  d.porta = nullptr;
}

}  // namespace

UART::Parameters parametrosPortaModelo() {
  UART::Parameters p;
  p.porta = 2560;
  p.velocidade = 115200;
  p.bitsDados = 8;
  p.bitsParada = 1;
  p.paridade = 0;
  p.controleFluxo = 0;
  return p;
}

const Specification KV410::kEspecificacao = {180, 180, 180, 512, FONTES_MODELO};
const Settings KV410::kConfiguracao = {"Tarvik", "Esc/POS for KV410", "1.00", nullptr, 50, 208};
const Specification KV210::kEspecificacao = {203, 203, 203, 576, FONTES_MODELO};
const Settings KV210::kConfiguracao = {"Tarvik", "Esc/POS for KV210", "1.00", nullptr, 1300, 1300};

// ---- KV410 ----

KV410::KV410(const char* nomePorta) : EscPOS(kEspecificacao, kConfiguracao) { abrirPortaModelo(*this, nomePorta); }

KV410::~KV410() { fecharPortaModelo(*this); }

bool KV410::lerStatus(Status& estado) {
  const bool r = EscPOS::lerStatus(estado);
  // A status read while the printer changes state can mix old and new
  // bytes: read again until two reads agree (a bounded number of times, so a
  // flickering sensor can't keep the caller here).
  for (int i = 0; r && i < 16; ++i) {
    Status outro;
    if (!EscPOS::lerStatus(outro) || outro == estado) break;
    estado = outro;
  }
  return r;
}

void KV410::gravarImagemNV(int n, const Bitmap& bitmap, unsigned flags) {
  esperarTerminoImpressao(10000);
  EscPOS::gravarImagemNV(n, bitmap, flags);
  // The printer is writing its memory and answers nothing meanwhile.
  Misc::seam::sleepMs(6000);
}

std::string KV410::consultar(const std::string& comando, unsigned timeoutMs, unsigned maxBytes) {
  if (!porta) return std::string();
  std::lock_guard<std::recursive_mutex> g(porta->trava());
  // Drop what the printer sent unasked (automatic status) so it is not taken
  // for the reply.
  char descarte[256];
  porta->read(descarte, sizeof descarte);
  return EscPOS::consultar(comando, timeoutMs, maxBytes);
}

// ---- KV210 ----

KV210::KV210(const char* nomePorta) : EscPOS(kEspecificacao, kConfiguracao) { abrirPortaModelo(*this, nomePorta); }

KV210::~KV210() { fecharPortaModelo(*this); }

void KV210::avancarPapel(unsigned n) {
  std::string s;
  while (n > 0) {
    const unsigned k = n < 32 ? n : 32;
    s += "\x1BJ";
    s.push_back(static_cast<char>(k));
    n -= k;
  }
  if (!s.empty()) enviarSaida(s);
}

bool KV210::selecionarConjuntoCaracteres(int chave) {
  for (const auto& e : kPaginasKV210)
    if (e.chave == chave) {
      std::string s = "\x1Bt";
      s.push_back(static_cast<char>(e.n));
      enviarSaida(s);
      traducao = e.traducao;
      return true;
    }
  return false;
}

bool KV210::identificarImpressora(PrinterID& id) {
  std::string r;
  if (porta) {
    std::lock_guard<std::recursive_mutex> g(porta->trava());
    r = consultar(std::string("\x1DI\x10", 3), 1000, 5);
    // Only 5 bytes are the name: what the printer sends past them is read
    // off here (until the line is quiet, within a bound), or the next query
    // would take it for its own reply.
    char resto[256];
    for (int i = 0; i < 50 && !r.empty(); ++i)
      if (porta->readTimeout(resto, sizeof resto, 20) <= 0) break;
  }
  if (r.empty()) return false;
  PrinterID novo;
  novo.nomeModelo = r;
  id = novo;
  return true;
}

Driver& KV210::imprimirTexto(const std::string& texto) {
  if (!traducao) {
    enviarSaida(texto);
    return *this;
  }
  std::string parte;
  parte.reserve(1024);
  for (unsigned char c : texto) {
    parte.push_back(static_cast<char>(c < 128 ? c : traducao[c - 128]));
    if (parte.size() == 1024) {
      enviarSaida(parte);
      parte.clear();
    }
  }
  if (!parte.empty()) enviarSaida(parte);
  return *this;
}

}  // namespace Printer
}  // namespace Tarvik
