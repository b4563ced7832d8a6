// The DRX_ printing and formatting entries on a recording driver: each
// entry's driver call and code, the print modes, the "no printer" answer,
// and the three empty entries that take no lock. The entries run on the
// facade this program supplies in place of the library's load-time one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "DriverGravador.h"
#include "TKDRX.h"
#include "api/Fachada.h"

using kvtest::DriverGravador;
using TARVIK_DRX::TKDRX;

namespace {
std::unique_ptr<TKDRX> g_fachada;
}

namespace TARVIK_DRX {
TKDRX* fachada() { return g_fachada.get(); }
}  // namespace TARVIK_DRX

namespace {

const int SEM_RESULTADO = -1000;

struct Bancada {
  DriverGravador* d = new DriverGravador;
  explicit Bancada(bool comImpressora = true) {
    g_fachada.reset(new TKDRX("CONVERSOR.ini"));
    g_fachada->driver.reset(d);
    d->comImpressora = comImpressora;
  }
  ~Bancada() { g_fachada.reset(); }
  TKDRX& f() { return *g_fachada; }
};

struct Linha {
  int no;
  const char* entrada;
  std::function<int()> chamar;
  int codigo;            // SEM_RESULTADO for an entry without a result
  std::string registro;  // the driver calls, '|'-joined
};

int semResultado(const std::function<void()>& f) {
  f();
  return SEM_RESULTADO;
}

const char kImagem[4] = {'\xF0', '\x0F', '\xAA', '\x55'};

}  // namespace

TEST(EntradasImpressao, EachEntryCallsItsDriverOperationAndAnswersItsCode) {
  const std::string longo(256, 'A');
  char buffer[8];
  const Linha linhas[] = {
      {1, "DRX_AbrirGavetaDinheiro", [] { return semResultado([] { DRX_AbrirGavetaDinheiro(); }); }, SEM_RESULTADO,
       "gaveta(0,300,500)"},
      {2, "DRX_AcionarCortadorPapel", [] { return semResultado([] { DRX_AcionarCortadorPapel(); }); }, SEM_RESULTADO,
       "guilhotina(9)"},
      {3, "DRX_AvancarPapelBobina", [] { return semResultado([] { DRX_AvancarPapelBobina(30); }); }, SEM_RESULTADO,
       "avancarPapel(30)"},
      {4, "DRX_DefinirModoImpressaoPadrao", [] { return semResultado([] { DRX_DefinirModoImpressaoPadrao(3, 8); }); },
       SEM_RESULTADO, ""},
      {5, "DRX_AlterarModoImpressao", [] { return semResultado([] { DRX_AlterarModoImpressao(3, 0); }); },
       SEM_RESULTADO, "sublinhado(1)|negrito(1)"},
      {6, "DRX_SelecionarFonteCaracteres", [] { return semResultado([] { DRX_SelecionarFonteCaracteres(5); }); },
       SEM_RESULTADO, "fonte(5)"},
      {7, "DRX_SelecionarTamanhoCaracter", [] { return semResultado([] { DRX_SelecionarTamanhoCaracter(2, 3); }); },
       SEM_RESULTADO, "tamanho(2,3)"},
      {8, "DRX_SelecionarConjuntoDeCaracteres",
       [] { return semResultado([] { DRX_SelecionarConjuntoDeCaracteres(2); }); }, SEM_RESULTADO, "conjunto(2)"},
      {9, "DRX_SelecionarMargemEsquerda", [] { return semResultado([] { DRX_SelecionarMargemEsquerda(40); }); },
       SEM_RESULTADO, "margem(40)"},
      {10, "DRX_SelecionarLarguraAreaImpressao",
       [] { return semResultado([] { DRX_SelecionarLarguraAreaImpressao(400); }); }, SEM_RESULTADO, "larguraPapel(400)"},
      {11, "DRX_SelecionarEspacamentoEntreCaracteres",
       [] { return semResultado([] { DRX_SelecionarEspacamentoEntreCaracteres(2); }); }, SEM_RESULTADO,
       "espacamentoCaracteres(2)"},
      {12, "DRX_SelecionarEspacamentoEntreLinhas",
       [] { return semResultado([] { DRX_SelecionarEspacamentoEntreLinhas(30); }); }, SEM_RESULTADO,
       "espacamentoLinhas(30)"},
      {13, "DRX_SelecionarAlinhamento", [] { return semResultado([] { DRX_SelecionarAlinhamento(1); }); },
       SEM_RESULTADO, "alinhamento(1)"},
      {14, "DRX_ImprimirTexto prints nothing", [] { return semResultado([] { DRX_ImprimirTexto("abc<b>"); }); },
       SEM_RESULTADO, ""},
      {15, "DRX_SelecionarImpressaoPaginada", [] { return semResultado([] { DRX_SelecionarImpressaoPaginada(); }); },
       SEM_RESULTADO, "paginada"},
      {16, "DRX_RealizarImpressaoPaginada", [] { return semResultado([] { DRX_RealizarImpressaoPaginada(); }); },
       SEM_RESULTADO, "realizarPagina"},
      {17, "DRX_CancelarImpressaoPaginada", [] { return semResultado([] { DRX_CancelarImpressaoPaginada(); }); },
       SEM_RESULTADO, "cancelarPagina"},
      {18, "DRX_DefinirAreaImpressaoModoPaginado",
       [] { return semResultado([] { DRX_DefinirAreaImpressaoModoPaginado(1, 2, 300, 400); }); }, SEM_RESULTADO,
       "areaPagina(1,2,300,400)"},
      {19, "DRX_DesenharLinha does nothing", [] { return semResultado([] { DRX_DesenharLinha(1, 2, 3, 4); }); },
       SEM_RESULTADO, ""},
      {20, "DRX_PreencherArea", [] { return semResultado([] { DRX_PreencherArea(1, 2, 30, 40, 3); }); },
       SEM_RESULTADO, "preencher(1,2,30,40,3)"},
      {21, "DRX_RedefinirUnidadeMovimentacao: one value for both units",
       [] { return semResultado([] { DRX_RedefinirUnidadeMovimentacao(90); }); }, SEM_RESULTADO, "unidade(90,90)"},
      {22, "DRX_AjustarPosicaoHorizontalAbsoluta",
       [] { return semResultado([] { DRX_AjustarPosicaoHorizontalAbsoluta(10); }); }, SEM_RESULTADO, "posicaoH(10)"},
      {23, "DRX_AjustarPosicaoVerticalAbsoluta",
       [] { return semResultado([] { DRX_AjustarPosicaoVerticalAbsoluta(20); }); }, SEM_RESULTADO, "posicaoV(20)"},
      {24, "DRX_DeslocamentoHorizontal", [] { return semResultado([] { DRX_DeslocamentoHorizontal(5); }); },
       SEM_RESULTADO, "deslocarH(5)"},
      {25, "DRX_DeslocamentoVertical", [] { return semResultado([] { DRX_DeslocamentoVertical(6); }); },
       SEM_RESULTADO, "deslocarV(6)"},
      {26, "DRX_ImprimirImagemGrafica", [] { return DRX_ImprimirImagemGrafica(0, 16, 2, kImagem); }, 0,
       "imagemGrafica(0,16,2)"},
      {27, "DRX_ImprimirImagemGrafica: no data", [] { return DRX_ImprimirImagemGrafica(0, 16, 2, nullptr); }, 3, ""},
      {28, "DRX_ImprimirImagemGrafica: mode 4", [] { return DRX_ImprimirImagemGrafica(4, 16, 2, kImagem); }, 10, ""},
      {29, "DRX_ImprimirImagemGrafica: negative height", [] { return DRX_ImprimirImagemGrafica(0, 16, -1, kImagem); },
       10, ""},
      {30, "DRX_ImprimirImagemGrafica: 65536 rows", [] { return DRX_ImprimirImagemGrafica(0, 16, 65536, kImagem); },
       10, ""},
      {31, "DRX_ImprimirImagemGrafica: 65536 bytes a row",
       [] { return DRX_ImprimirImagemGrafica(0, 65535 * 8 + 1, 1, kImagem); }, 10, ""},
      {32, "DRX_QRCodeSelecionarModelo", [] { return semResultado([] { DRX_QRCodeSelecionarModelo(1); }); },
       SEM_RESULTADO, "qrModelo(1)"},
      {33, "DRX_QRCodeSelecionarNivelCorrecaoErro",
       [] { return semResultado([] { DRX_QRCodeSelecionarNivelCorrecaoErro(2); }); }, SEM_RESULTADO, "qrNivel(2)"},
      {34, "DRX_QRCodeSelecionarTamanhoModulo", [] { return semResultado([] { DRX_QRCodeSelecionarTamanhoModulo(4); }); },
       SEM_RESULTADO, "qrModulo(4)"},
      {35, "DRX_SelecionarAlturaCodigoBarras", [] { return semResultado([] { DRX_SelecionarAlturaCodigoBarras(80); }); },
       SEM_RESULTADO, "alturaBarras(80)"},
      {36, "DRX_SelecionarLarguraCodigoBarras", [] { return semResultado([] { DRX_SelecionarLarguraCodigoBarras(3); }); },
       SEM_RESULTADO, "larguraBarras(3)"},
      {37, "DRX_ImprimirCodigoBarras: length 0 reads to the zero", [] { return DRX_ImprimirCodigoBarras(4, "ABC", 0); },
       0, "barras(4,\"ABC\",3)"},
      {38, "DRX_ImprimirCodigoBarras: the length given", [] { return DRX_ImprimirCodigoBarras(4, "ABCDEF", 2); }, 0,
       "barras(4,\"AB\",2)"},
      {39, "DRX_ImprimirCodigoBarras: type 11 before the data", [] { return DRX_ImprimirCodigoBarras(11, nullptr, 0); },
       5, ""},
      {40, "DRX_ImprimirCodigoBarras: no data", [] { return DRX_ImprimirCodigoBarras(2, nullptr, 0); }, 3, ""},
      {41, "DRX_ImprimirCodigoBarras: empty data", [] { return DRX_ImprimirCodigoBarras(2, "", 0); }, 4, ""},
      {42, "DRX_ImprimirCodigoBarras: QR type not drawn", [] { return DRX_ImprimirCodigoBarras(9, "x", 0); }, 12, ""},
      {43, "DRX_ImprimirCodigoBarras: PDF417 type not drawn", [] { return DRX_ImprimirCodigoBarras(10, "x", 0); }, 12,
       ""},
      {44, "DRX_ImprimirCodigoBarras: negative length", [] { return DRX_ImprimirCodigoBarras(4, "ABC", -1); }, 10, ""},
      {45, "DRX_ImprimirCodigoBarras: 256 bytes", [&] { return DRX_ImprimirCodigoBarras(4, longo.c_str(), 0); }, 10,
       ""},
      {46, "DRX_ImprimirCodigoBarras: 255 bytes",
       [&] { return DRX_ImprimirCodigoBarras(4, longo.c_str(), 255); }, 0,
       "barras(4,\"" + std::string(255, 'A') + "\",255)"},
      {47, "DRX_DefinirMacro", [] { return semResultado([] { DRX_DefinirMacro(); }); }, SEM_RESULTADO, "definirMacro"},
      {48, "DRX_GravarMacro", [] { return semResultado([] { DRX_GravarMacro(); }); }, SEM_RESULTADO, "gravarMacro"},
      {49, "DRX_ExecutarMacro", [] { return semResultado([] { DRX_ExecutarMacro(); }); }, SEM_RESULTADO,
       "executarMacro"},
      {50, "DRX_LerMICR", [&] { return DRX_LerMICR(buffer, sizeof buffer); }, 12, ""},
      {51, "DRX_LerMICR: size 0", [&] { return DRX_LerMICR(buffer, 0); }, 3, ""},
      {52, "DRX_LerMICR: no buffer", [] { return DRX_LerMICR(nullptr, 8); }, 3, ""},
      {53, "DRX_CancelarEsperaDeDocumento", [] { return DRX_CancelarEsperaDeDocumento(); }, 0, ""},
      {54, "DRX_PreencherCheque: the third is not read", [] { return DRX_PreencherCheque("1", "2", nullptr, "4"); },
       12, ""},
      {55, "DRX_PreencherCheque: second missing", [] { return DRX_PreencherCheque("1", nullptr, "3", "4"); }, 3, ""},
      {56, "DRX_AutenticarDocumento", [] { return DRX_AutenticarDocumento("x"); }, 12, ""},
      {57, "DRX_AutenticarDocumento: no text", [] { return DRX_AutenticarDocumento(nullptr); }, 3, ""},
      {58, "DRX_ImprimirCabecalhoDocumento", [] { return semResultado([] { DRX_ImprimirCabecalhoDocumento(); }); },
       SEM_RESULTADO, ""},
      {59, "DRX_ImprimirLogomarca", [] { return semResultado([] { DRX_ImprimirLogomarca(); }); }, SEM_RESULTADO, ""},
      {60, "DRX_ImprimirCampo", [] { return semResultado([] { DRX_ImprimirCampo(1, 2, "x"); }); }, SEM_RESULTADO, ""},
  };
  for (const Linha& l : linhas) {
    Bancada b;
    EXPECT_EQ(l.chamar(), l.codigo) << "row " << l.no << ": " << l.entrada;
    EXPECT_EQ(b.d->juntar(), l.registro) << "row " << l.no << ": " << l.entrada;
  }
}

TEST(EntradasImpressao, PrintModeChangesASizeOnlyWhenItsBitChanges) {
  Bancada b;
  const struct {
    int no;
    int bits, operacao;
    int modo;
    const char* registro;
    int largura, altura;  // the driver's multipliers afterwards
  } passos[] = {
      {1, 3, 0, 3, "sublinhado(1)|negrito(1)", 0, 0},
      {2, 1, 1, 2, "sublinhado(0)|negrito(1)", 0, 0},
      {3, 8, 2, 8, "sublinhado(0)|negrito(0)|ampliarLargura", 1, 0},
      {4, 8, 0, 8, "sublinhado(0)|negrito(0)", 1, 0},  // twice: still double, not four times
      {5, 2, 0, 10, "sublinhado(0)|negrito(1)", 1, 0},  // bold on a double-width line
      {6, 8, 1, 2, "sublinhado(0)|negrito(1)|reduzirLargura", 0, 0},
      {7, 12, 2, 12, "sublinhado(0)|negrito(0)|ampliarLargura|ampliarAltura", 1, 1},
      {8, 0, 2, 0, "sublinhado(0)|negrito(0)|reduzirLargura|reduzirAltura", 0, 0},
      {9, 0, 1, 0, "sublinhado(0)|negrito(0)", 0, 0},
      {10, 16, 2, 16, "sublinhado(0)|negrito(0)", 0, 0},  // other bits are kept, nothing more
  };
  for (const auto& p : passos) {
    b.d->registro.clear();
    DRX_AlterarModoImpressao(p.bits, p.operacao);
    EXPECT_EQ(b.f().modoImpressao, p.modo) << "step " << p.no;
    EXPECT_EQ(b.d->juntar(), p.registro) << "step " << p.no;
    EXPECT_EQ(b.d->multiplicadorLargura, p.largura) << "step " << p.no;
    EXPECT_EQ(b.d->multiplicadorAltura, p.altura) << "step " << p.no;
  }
}

TEST(EntradasImpressao, DefaultModeLeavesItsFontAndModeAppliedAtEveryCall) {
  Bancada b;
  DRX_DefinirModoImpressaoPadrao(5, 9);
  EXPECT_EQ(b.d->juntar(), "") << "nothing sent when defined";
  for (int vez = 1; vez <= 2; ++vez) {
    b.d->registro.clear();
    DRX_SelecionarModoImpressaoPadrao();
    EXPECT_EQ(b.d->juntar(), vez == 1 ? "fonte(5)|sublinhado(1)|negrito(0)|ampliarLargura" : "fonte(5)|sublinhado(1)|negrito(0)")
        << "call " << vez;
    EXPECT_EQ(b.d->fonte, 5);
    EXPECT_EQ(b.f().modoImpressao, 9);
    EXPECT_EQ(b.d->multiplicadorLargura, 1) << "call " << vez;
  }
}

TEST(EntradasImpressao, PrintingEntriesAnswerNoPrinterAndSendNothing) {
  const struct {
    int no;
    bool impressora;
    bool trabalho;
    int codigo;
  } casos[] = {
      {1, false, false, 1},  // no port
      {2, false, true, 0},   // a job is collected: no printer needed
      {3, true, false, 0},
  };
  for (const auto& c : casos) {
    Bancada b(c.impressora);
    if (c.trabalho) b.d->iniciarTrabalhoImpressao();
    EXPECT_EQ(DRX_ImprimirCodigoBarras(4, "ABC", 0), c.codigo) << "row " << c.no;
    EXPECT_EQ(DRX_ImprimirImagemGrafica(0, 16, 2, kImagem), c.codigo) << "row " << c.no;
    EXPECT_EQ(b.d->juntar(), c.codigo == 0 ? "barras(4,\"ABC\",3)|imagemGrafica(0,16,2)" : "") << "row " << c.no;
    // The refusals come first.
    EXPECT_EQ(DRX_ImprimirCodigoBarras(2, "", 0), 4) << "row " << c.no;
    EXPECT_EQ(DRX_ImprimirImagemGrafica(0, 16, 2, nullptr), 3) << "row " << c.no;
    if (c.trabalho) {
      EXPECT_FALSE(b.d->obterTrabalhoImpressao().empty()) << "row " << c.no << ": bytes in the job";
    }
  }
}

TEST(EntradasImpressao, EmptyEntriesReturnWhileAnotherThreadHoldsTheLock) {
  Bancada b;
  std::atomic<bool> feito{false};
  std::unique_lock<std::mutex> trava(b.f().mutexAPI);
  std::thread t([&] {
    DRX_ImprimirCabecalhoDocumento();
    DRX_ImprimirLogomarca();
    DRX_ImprimirCampo(1, 2, "x");
    feito = true;
  });
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!feito && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
  const bool terminou = feito;
  trava.unlock();
  t.join();
  EXPECT_TRUE(terminou) << "an empty entry waited for the API lock";
}
