// libFuzzer target of the receipt path: any text through the facade's fiscal
// dispatch and the receipt layouts (CF-e sale and cancellation, DANFE NFC-e)
// onto an ESC/POS driver whose port keeps the bytes, no printer needed.
// Besides crashes, leaks, hangs and undefined behaviour it stops on: an
// exception out of the dispatch, the option block's CSC anywhere in the
// printer's bytes or in what the facade writes to standard output or error,
// and printer bytes that grow faster than the input.
//
// Input: the document text up to the first NUL byte; the bytes after it
// choose the configuration (paper, font, layout options, logo), the flags
// and the option block. A seed without a NUL prints with the first choices.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "../../api/DriverGravador.h"
#include "api/Fachada.h"
#include "printer/EscPOS.h"

namespace {

const char kCSC[] = "CSCMARCADOR7Q3Z9X1W5V";

// What a receipt may print beyond its input: fixed texts, the QR codes,
// the key's barcodes, a logo across the paper (some 40 KB at 80 mm).
const size_t kBytesFixos = 128 * 1024;
// Per input byte: the receipts seen print about 3 bytes for each byte of
// XML, an item of a few dozen bytes a padded line or two.
const size_t kBytesPorByte = 16;

[[noreturn]] void falhar(const char* o_que, const std::string& detalhe) {
  std::fprintf(stderr, "fuzz_recibo: %s: [%s]\n", o_que, detalhe.c_str());
  std::abort();
}

// The ESC/POS driver with the engine's fonts and width, its port keeping
// what reaches it, answering as a connected printer.
class DriverSemPorta : public EscPOSPrinter::EscPOS {
 public:
  DriverSemPorta() : EscPOS(kvtest::especificacaoDoMotor(), kvtest::DriverGravador::kConfiguracao()) {}
  std::string bytes;
  size_t limite = 0;
  bool excedeu = false;

  bool enviarDados(const char* d, unsigned n) override {
    if (bytes.size() + n > limite) {
      excedeu = true;
      return true;
    }
    bytes.append(d, n);
    return true;
  }
  bool lerStatus(Tarvik::Printer::Status& s) override {
    s = Tarvik::Printer::Status();
    return true;
  }
  UART::PortCode obterCodigoPorta() override { return UART::PREFIXO_LP * 256; }
  bool esperarTerminoImpressao(unsigned) override { return true; }
  // As the engine takes a width: whole bytes, at most the printer's, not
  // under half of it.
  unsigned definirLarguraPapel(unsigned pontos) override {
    const unsigned maxima = kvtest::especificacaoDoMotor().larguraImpressao;
    const unsigned w = pontos >= maxima ? maxima : (pontos + 7) / 8 * 8;
    if (w < maxima / 2) return 0;
    larguraImpressao = w;
    return 1;
  }
};

// The configurations an input chooses from, each in its own file with its
// own facade: paper and font, the checks, pipes as line breaks, the line
// options of both layouts, the description's minimum width, the logo, the
// currency and the CF-e footer's application name.
struct Configuracao {
  const char* geral;  // [KV410] and the paper's sections
  const char* nfce;
  const char* sat;
};
const Configuracao kConfiguracoes[] = {
    {"[KV410]\nLARGURA_BOBINA=80\n", "", ""},
    {"[KV410]\nLARGURA_BOBINA=56\nVERIFICAR_CALCULOS_XML=1\nRECONHECER_PIPE_COMO_NOVA_LINHA=1\n"
     "[BOBINA_56MM]\nFONTE_PADRAO=8\n",
     "", ""},
    {"[KV410]\nLARGURA_BOBINA=80\n[BOBINA_80MM]\nFONTE_PADRAO=12\n",
     "FORCAR_QUEBRA_LINHA=1\nTRUNCAR_DESCRICAO=1\nLARGURA_MINIMA_DESCRICAO=0\n",
     "TRUNCAR_DESCRICAO=1\nLARGURA_MINIMA_DESCRICAO=0\n"},
    {"[KV410]\nLARGURA_BOBINA=56\n[BOBINA_56MM]\nFONTE_PADRAO=11\n", "LARGURA_MINIMA_DESCRICAO=80\n",
     "FORCAR_QUEBRA_LINHA=0\nLARGURA_MINIMA_DESCRICAO=80\n"},
    {"[KV410]\nLARGURA_BOBINA=80\nSIMBOLO_MOEDA=US$\nPATH_LOGO_XML=@LOGO@\n[BOBINA_80MM]\nFONTE_PADRAO=10\n"
     "CENTRALIZAR_LOGOMARCA=1\nCENTRALIZAR_TEXTO_CABECALHO=1\n",
     "", "APLICATIVO_CONSULTA=Consulta | <b>SAT</b>\n"},
    {"[KV410]\nLARGURA_BOBINA=56\nVERIFICAR_CALCULOS_XML=1\n[BOBINA_56MM]\nARQUIVO_IMAGEM_LOGOMARCA=@LOGO@\n"
     "TAMANHO_LOGOMARCA=0\nAJUSTE_BRILHO_LOGOMARCA=0\nCOLUNAS_TEXTO_CABECALHO=26\n",
     "LARGURA_MINIMA_DESCRICAO=8\n", ""},
    {"[KV410]\nLARGURA_BOBINA=80\nVERIFICAR_CALCULOS_XML=1\nRECONHECER_PIPE_COMO_NOVA_LINHA=1\n"
     "[BOBINA_80MM]\nFONTE_PADRAO=8\n",
     "", "FORCAR_QUEBRA_LINHA=0\n"},
    {"[KV410]\nLARGURA_BOBINA=120\nSIMBOLO_MOEDA=\n[BOBINA_80MM]\nFONTE_PADRAO=11\nCOLUNAS_TEXTO_CABECALHO=72\n",
     "FORCAR_QUEBRA_LINHA=1\n", ""},
};
const size_t kQuantasConfiguracoes = sizeof kConfiguracoes / sizeof kConfiguracoes[0];

// A 32 x 16 one-bit BMP of black and white squares: wide enough (over
// 2 mm) to print at its own size too.
void escreverLogo(const std::string& caminho) {
  unsigned char b[62 + 16 * 4] = {'B', 'M', sizeof b, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0,
                                  32, 0, 0, 0, 16, 0, 0, 0, 1, 0, 1, 0};
  b[34] = 16 * 4;                // image size
  b[58] = b[59] = b[60] = 0xFF;  // palette entry 1: white
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 4; ++x) b[62 + 4 * y + x] = ((y / 4 + x) & 1) ? 0xFF : 0x00;
  std::ofstream(caminho, std::ios::binary).write(reinterpret_cast<const char*>(b), sizeof b);
}

// The facades, built once: each loads its file, completing it with the
// keys it lacks, so later loads only read it.
TARVIK_DRX::TKDRX** fachadas() {
  static TARVIK_DRX::TKDRX* todas[kQuantasConfiguracoes] = {};
  static bool prontas = [] {
    char modelo[] = "/tmp/fuzz_recibo.XXXXXX";
    if (!mkdtemp(modelo)) falhar("mkdtemp", modelo);
    static const std::string pasta = modelo;
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(pasta, e);
    });
    const std::string logo = pasta + "/logo.bmp";
    escreverLogo(logo);
    for (size_t i = 0; i < kQuantasConfiguracoes; ++i) {
      const Configuracao& c = kConfiguracoes[i];
      std::string texto = std::string(c.geral) +
                          "[NFCE]\nWS_CONSULTA_QRCODE=https://nfce.sefaz.example/qrcode\n"
                          "URL_CONSULTA=https://nfce.sefaz.example/consulta\n" +
                          c.nfce + "[SAT]\n" + c.sat;
      const size_t m = texto.find("@LOGO@");
      if (m != std::string::npos) texto.replace(m, 6, logo);
      const std::string arquivo = pasta + "/" + std::to_string(i) + ".ini";
      std::ofstream(arquivo) << texto;
      todas[i] = new TARVIK_DRX::TKDRX(arquivo);
    }
    return true;
  }();
  (void)prontas;
  return todas;
}

// What the facade writes to a stream, kept instead (falhar writes through
// stdio, past it).
struct Captura {
  std::ostringstream texto;
  std::ostream& fluxo;
  std::streambuf* antes;
  explicit Captura(std::ostream& f) : fluxo(f), antes(f.rdbuf(texto.rdbuf())) {}
  ~Captura() { fluxo.rdbuf(antes); }
};

bool contem(const std::string& texto, const char* marca) { return texto.find(marca) != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TARVIK_DRX::TKDRX** todas = fachadas();
  const char* inicio = reinterpret_cast<const char*>(data);
  const size_t n = strnlen(inicio, size);
  const std::string documento(inicio, n);
  uint8_t opcao[5] = {};
  for (size_t i = 0; i < sizeof opcao && n + 1 + i < size; ++i) opcao[i] = data[n + 1 + i];

  TARVIK_DRX::TKDRX& fachada = *todas[opcao[0] % kQuantasConfiguracoes];

  static const char* const kTokens[] = {"000001", "1", "123456"};
  static const char* const kProtocolos[] = {nullptr, "135260000999999", "13526\x01\x1b@99", ""};
  static const char* const kDatas[] = {"2026-12-01T10:20:30", "2026-12-01T10:20:30-03:00", "2026-12-01"};
  static const char* const kValores[] = {nullptr, "100", "12,34", "0.5", "99999999999999999", "1.234"};
  // The block of the document's own type unless the input says otherwise.
  const int tipo = (opcao[1] & 0x20) ? opcao[2] % 5 : TARVIK_DRX::TKDRX::identificarDocumento(documento.c_str());
  OpcoesNFCe bloco = {tipo, kTokens[opcao[2] % 3], kCSC, kProtocolos[opcao[3] % 4], kDatas[(opcao[3] >> 2) % 3],
                      kValores[opcao[4] % 6]};
  // Without a block (the CF-e road takes none), with a block too short.
  OpcoesNFCe* b = (opcao[1] & 0x40) ? nullptr : &bloco;
  unsigned tamanho = b ? sizeof bloco : 0;
  if (b && (opcao[1] & 0x80)) tamanho = sizeof bloco - 1;
  const int flags = opcao[1] & 0x1F;

  // A driver of its own each time, as the facade makes one: nothing an
  // earlier input left set (page mode, margins) carries over.
  DriverSemPorta* driver = new DriverSemPorta;
  driver->limite = kBytesFixos + kBytesPorByte * size;
  fachada.driver.reset(driver);
  fachada.selecionarFontePadrao();
  driver->ativarQuebraAutomatica();
  bool vazou = false;
  {
    Captura saida(std::cout), erros(std::cerr);
    try {
      fachada.imprimirDocumentoFiscal(documento.c_str(), b, tamanho, flags, 0);
    } catch (const std::exception& x) {
      falhar("exception out of the dispatch", x.what());
    } catch (...) {
      falhar("exception out of the dispatch", "not a std::exception");
    }
    vazou = contem(saida.texto.str(), kCSC) || contem(erros.texto.str(), kCSC);
  }

  if (driver->excedeu)
    falhar("printer bytes unbounded by the input", std::to_string(driver->bytes.size()) + " bytes for " +
                                                       std::to_string(size) + " input bytes");
  // A document may carry the marker's text itself and print it.
  if (!contem(documento, kCSC)) {
    if (contem(driver->bytes, kCSC)) falhar("CSC in the printer's bytes", documento.substr(0, 200));
    if (vazou) falhar("CSC in standard output or error", documento.substr(0, 200));
  }
  return 0;
}
