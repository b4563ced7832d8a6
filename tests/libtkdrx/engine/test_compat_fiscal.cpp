// The compatibility entries an application written for the first library
// prints receipts and images with: KV410_iImprimirXML (a file),
// KV410_iImprimirXMLString (the text), KV410_iImprimirXML_NFCe (with the
// amount paid), KV410_iImprimirBMP and KV410_iImprimirImagem, through the real
// driver and engine to a fake printer on a pseudo-terminal. Symbols are read
// back by zxing-cpp and compared with contents worked out by pugixml and
// sha1sum.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Bandas.h"
#include "TKDRX.h"
#include "api/Fachada.h"
#include "misc/Misc.h"
#include "support/BmpFixture.h"
#include "support/Bytes.h"
#include "support/SharedData.h"
#include "support/Symbols.h"

#include "FachadaPty.h"
#include "Fiscais.h"

namespace {

char* c(const char* t) { return const_cast<char*>(t); }
char* c(const std::string& t) { return const_cast<char*>(t.c_str()); }

const char* const kToken = "000001";
const char* const kURL = "https://nfce.sefaz.example/qrcode";

// The receipt of each fiscal document through the three XML entries.
struct Documento {
  const char* nome;
  const char* relativo;
  bool compartilhado;  // in ../shared/data (skipped when absent)
  int tipo;            // 1 NFC-e, 3 CF-e sale, 4 CF-e cancellation
  const char* hash;    // the NFC-e hash known for the CSC above, or null
};

void PrintTo(const Documento& d, std::ostream* os) { *os << d.nome; }

const Documento kDocumentos[] = {
    {"ProjetoNFCe", "fiscal/nfce-proc.xml", false, 1, nullptr},
    {"ProjetoVenda", "fiscal/cfe-venda.xml", false, 3, nullptr},
    {"ProjetoCancelamento", "fiscal/cfe-cancelamento.xml", false, 4, nullptr},
    {"AmostraNFCe", "fiscal-samples/nfce-proc-homologacao.xml", true, 1, "e78f54f0409ad176a4e55b2805208272306ab310"},
    {"AmostraVenda", "fiscal-samples/cfe-venda.xml", true, 3, nullptr},
    {"AmostraCancelamento", "fiscal-samples/cfe-cancelamento.xml", true, 4, nullptr},
};

// The keys and QR codes the receipt must carry, in order, from pugixml.
void esperados(const Documento& d, const std::string& caminho, int bobina, std::vector<std::string>& chaves,
               std::vector<std::string>& qrs) {
  pugi::xml_document x;
  ASSERT_TRUE(x.load_file(caminho.c_str())) << caminho;
  if (d.tipo == 1) {
    const std::string p = parametrosURL(caminho, kToken);
    const std::string hash = sha1sum(p + kCSC);
    ASSERT_EQ(40u, hash.size());
    if (d.hash) {
      EXPECT_EQ(d.hash, hash);
    }
    qrs = {std::string(kURL) + "?" + p + "&cHashQRCode=" + hash};
    return;
  }
  std::vector<CamposCFe> campos;
  if (d.tipo == 3) {
    campos.push_back(camposCFe(x.child("CFe").child("infCFe")));
  } else {
    const pugi::xml_node inf = x.child("CFeCanc").child("infCFe");
    campos = {camposCancelado(inf), camposCFe(inf)};
  }
  for (const CamposCFe& k : campos) {
    const std::string digitos = k.chave.substr(3);
    ASSERT_EQ(44u, digitos.size());
    // One Code 128 of the 44 digits at 80 mm, two of 22 at 56 mm.
    if (bobina == 80) {
      chaves.push_back(digitos);
    } else {
      chaves.push_back(digitos.substr(0, 22));
      chaves.push_back(digitos.substr(22));
    }
    qrs.push_back(k.qr());
  }
  // Symbols are read as distinct contents: the two keys' first halves are
  // alike when both notes come from one issuer the same month.
  std::vector<std::string> distintas;
  for (const std::string& k : chaves)
    if (std::find(distintas.begin(), distintas.end(), k) == distintas.end()) distintas.push_back(k);
  chaves.swap(distintas);
}

class RecibosCompat : public ::testing::TestWithParam<Documento> {};

// 1 Each document at 80 and 56 mm: by file name, as text and through the
// NFC-e entry, one and the same receipt, its symbols as worked out; the
// NFC-e's QR at the left beside the identification at 80 mm, centred at 56.
TEST_P(RecibosCompat, CompletoNasDuasLargurasPelasTresEntradas) {
  const Documento& d = GetParam();
  std::string caminho;
  if (d.compartilhado) {
    KV_SHARED_FILE_OR_SKIP(compartilhado, d.relativo);
    caminho = compartilhado;
  } else {
    caminho = kvtest::projectDataPath(d.relativo);
  }
  std::string texto;
  ASSERT_TRUE(Misc::lerArquivoRegular(caminho, texto));
  const char* token = d.tipo == 1 ? kToken : nullptr;
  const char* csc = d.tipo == 1 ? kCSC : nullptr;
  for (int bobina : {80, 56}) {
    SCOPED_TRACE(bobina);
    std::vector<std::string> chaves, qrs;
    esperados(d, caminho, bobina, chaves, qrs);
    Rig rig(bobina, true, "[NFCE]\n" + std::string(kBase));

    ASSERT_EQ(1, KV410_iImprimirXML(c(caminho), nullptr, nullptr, 0, c(token), c(csc), 2, false));
    const Saida s = rig.colher();
    ASSERT_GT(s.linhas(), 400u);
    EXPECT_EQ(chaves, simbolos(s, ZXing::BarcodeFormat::Code128, 70, 20));
    EXPECT_EQ(qrs, simbolos(s, ZXing::BarcodeFormat::QRCode, d.tipo == 1 ? 260 : 420, 40));
    if (d.tipo == 1) {
      const auto x = colunasDoQR(s);
      if (bobina == 80) {
        EXPECT_LT(x.first, 16u);
      } else {
        EXPECT_NEAR(s.largura / 2.0, (x.first + x.second) / 2.0, 12.0);
      }
    }

    ASSERT_EQ(1, KV410_iImprimirXMLString(c(texto), nullptr, nullptr, 0, c(token), c(csc), 2, true));
    EXPECT_EQ(s.imagem, rig.colher().imagem);
    ASSERT_EQ(1, KV410_iImprimirXML_NFCe(c(caminho), nullptr, nullptr, 0, c(token), c(csc), 2, 0, nullptr));
    EXPECT_EQ(s.imagem, rig.colher().imagem);
  }
}

INSTANTIATE_TEST_SUITE_P(Documentos, RecibosCompat, ::testing::ValuesIn(kDocumentos),
                         [](const ::testing::TestParamInfo<Documento>& i) { return std::string(i.param.nome); });

// 2 The NFC-e's own arguments reach the receipt: items left out shorten it
// under the same QR; the amount paid with a comma changes the payment lines
// only when it exceeds the total; the caller's protocol replaces none.
TEST(RecibosCompat, ArgumentosDaNFCe) {
  const std::string caminho = kvtest::projectDataPath("fiscal/nfce-proc.xml");
  Rig rig(80, true, "[NFCE]\n" + std::string(kBase));
  auto imprimir = [&](int omitir, const char* pago) {
    EXPECT_EQ(1, KV410_iImprimirXML_NFCe(c(caminho), nullptr, nullptr, omitir, c(kToken), c(kCSC), 2, 1, c(pago)));
    return rig.colher();
  };
  const Saida inteiro = imprimir(0, nullptr);
  const Saida semItens = imprimir(1, nullptr);
  EXPECT_LT(semItens.linhas() + 20, inteiro.linhas());
  EXPECT_EQ(simbolos(inteiro, ZXing::BarcodeFormat::QRCode, 260, 40),
            simbolos(semItens, ZXing::BarcodeFormat::QRCode, 260, 40));
  // The total is 13.50.
  EXPECT_EQ(inteiro.imagem, imprimir(0, "13,50").imagem);
  EXPECT_NE(inteiro.imagem, imprimir(0, "50,00").imagem);
}

// 3 A CSC marker appears in the hash only: not in any output, file or byte
// sent, nor in the QR code itself.
TEST(RecibosCompat, CSCSoNoHash) {
  const std::string marca = "MARCADORCSC4321";
  const std::string caminho = kvtest::projectDataPath("fiscal/nfce-proc.xml");
  std::string texto;
  ASSERT_TRUE(Misc::lerArquivoRegular(caminho, texto));
  Rig rig(80, true, "[NFCE]\n" + std::string(kBase));
  const std::string p = parametrosURL(caminho, kToken);
  const std::string esperado = std::string(kURL) + "?" + p + "&cHashQRCode=" + sha1sum(p + marca);
  struct Caso {
    const char* nome;
    std::function<int()> chamar;
  } casos[] = {
      {"arquivo", [&] { return KV410_iImprimirXML(c(caminho), nullptr, nullptr, 0, c(kToken), c(marca), 2, false); }},
      {"texto", [&] { return KV410_iImprimirXMLString(c(texto), nullptr, nullptr, 0, c(kToken), c(marca), 2, false); }},
      {"nfce",
       [&] { return KV410_iImprimirXML_NFCe(c(caminho), nullptr, nullptr, 0, c(kToken), c(marca), 2, 0, c("20")); }},
      // Refused ones must not show it either (no message names it).
      {"token invalido",
       [&] { return KV410_iImprimirXML_NFCe(c(caminho), nullptr, nullptr, 0, c(marca), c(marca), 2, 0, nullptr); }},
      {"valor pago invalido",
       [&] { return KV410_iImprimirXML_NFCe(c(caminho), nullptr, nullptr, 0, c(kToken), c(marca), 2, 0, c("1.234")); }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int r = k.chamar();
    std::vector<std::string> qrs;
    if (r == 1) {
      const Saida s = rig.colher();
      qrs = simbolos(s, ZXing::BarcodeFormat::QRCode, 260, 40);
      EXPECT_EQ(std::vector<std::string>{esperado}, qrs);
      EXPECT_GT(rig.recebidos.size(), 1000u);
    } else {
      EXPECT_TRUE(g_fachada->obterDriver().esperarTerminoImpressao(5000));
      EXPECT_TRUE(rig.fake.waitDelivered());
      rig.recebidos = rig.fake.received();
    }
    const std::string saida = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::vector<std::string>{}, ondeAparece(marca, saida, rig.recebidos, qrs));
  }
}

// 4 Images through both image entries: their size as drawn (scale 100),
// wider ones brought to the printable width, placed at the left edge; the
// dots themselves where the BMP has them.
TEST(ImagensCompat, TamanhosELugares) {
  struct Caso {
    const char* nome;
    int w, h;
    bool quadriculado;
  } casos[] = {
      {"pequena", 64, 24, false},
      {"impar", 101, 37, false},
      {"mais larga que o papel", 900, 60, false},
      {"quadriculado", 96, 48, true},
  };
  Rig rig(80);
  const unsigned larguraPapel = g_fachada->obterDriver().obterLarguraImpressao();
  for (const Caso& k : casos) {
    for (const char* entrada : {"KV410_iImprimirBMP", "KV410_iImprimirImagem"}) {
      SCOPED_TRACE(std::string(k.nome) + " " + entrada);
      const bool q = k.quadriculado;
      kvtest::monoFixture(k.w, k.h, [q](int x, int y) { return !q || ((x / 8 + y / 8) % 2 == 0); }).write("img.bmp");
      const int r = std::string(entrada) == "KV410_iImprimirBMP" ? KV410_iImprimirBMP(c("img.bmp"))
                                                                 : KV410_iImprimirImagem(c("img.bmp"));
      ASSERT_EQ(1, r);
      const Saida s = rig.colher();
      const kvtest::Caixa t = kvtest::tinta(s);
      const unsigned largura = static_cast<unsigned>(k.w) > larguraPapel ? larguraPapel : static_cast<unsigned>(k.w);
      EXPECT_EQ(0u, t.x0);
      EXPECT_EQ(largura, t.largura());
      EXPECT_NEAR(static_cast<double>(k.h) * largura / k.w, t.altura(), 2.0);
      if (q) {
        // Squares of 8 dots: black at (x/8 + y/8) even, counted from the ink's corner.
        for (unsigned y = 0; y < static_cast<unsigned>(k.h); y += 3)
          for (unsigned x = 0; x < static_cast<unsigned>(k.w); x += 3)
            ASSERT_EQ((x / 8 + y / 8) % 2 == 0, s.ponto(t.x0 + x, t.y0 + y)) << x << "," << y;
      }
    }
  }
}

// 5 A PDF through KV410_iImprimirBMP: Ghostscript's pdfwrite makes two
// pages from PostScript (its font left unembedded); both print at the
// printable width, the bar of each page where the page has it.
TEST(ImagensCompat, PDFPeloBMP) {
  {
    std::ofstream ps("doc.ps");
    ps << "%!PS\n";
    for (int i = 1; i <= 2; ++i)
      ps << "/Helvetica findfont 40 scalefont setfont 20 700 moveto (PAGINA " << i
         << ") show 0 650 moveto 595 650 lineto 20 setlinewidth stroke showpage\n";
  }
  std::string saida;
  ASSERT_TRUE(Misc::executarComando({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dEmbedAllFonts=false",
                                     "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-sDEVICE=pdfwrite", "-sOutputFile=doc.pdf", "doc.ps"},
                                    saida, 60000, 1u << 20));
  Rig rig(80);
  ASSERT_EQ(1, KV410_iImprimirBMP(c("doc.pdf")));
  const Saida s = rig.colher();
  // Rows inked across the whole printable width: the bar of each page.
  const unsigned largura = g_fachada->obterDriver().obterLarguraImpressao();
  std::vector<unsigned> barras;
  for (unsigned y = 0; y < s.linhas(); ++y) {
    unsigned n = 0;
    for (unsigned x = 0; x < largura && x < s.largura; ++x) n += s.ponto(x, y) ? 1 : 0;
    if (n + 4 >= largura && (barras.empty() || y > barras.back() + 40)) barras.push_back(y);
  }
  ASSERT_EQ(2u, barras.size());
  // An A4 page scaled to the printable width: the bars a page apart.
  const double pagina = 842.0 / 595.0 * largura;
  EXPECT_NEAR(pagina, barras[1] - barras[0], 8.0);
}

// 6 The refusal codes of the six entries in each situation of the printer.
// Refusals of the arguments come first and keep their codes; then, with no
// printer or a silent one, nothing is sent and the answer is 1 (DRX_) or 0
// (KV410_); while a job is collected the work goes into the job.
enum class Situacao { Impressora, Nenhuma, Silenciosa, Trabalho };

struct Chamada {
  const char* nome;
  std::function<int()> chamar;
  int comImpressora;  // the answer with a printer (and while a job is collected)
  int semImpressora;  // with none or a silent one
};

std::vector<Chamada> chamadas(const std::string& nfce, const std::string& cfe) {
  const int KV = 0, DRX = 1;  // "not done" of each family
  auto xml = [](const char* doc, int omitir, const char* token, const char* csc, int vias) {
    return [=] { return KV410_iImprimirXML(c(doc), nullptr, nullptr, omitir, c(token), c(csc), vias, false); };
  };
  auto nfceCom = [](const std::string& doc, const char* prot, const char* data, const char* token, const char* csc,
                    const char* pago) {
    return [=] {
      return KV410_iImprimirXML_NFCe(c(doc), prot, c(data), 0, c(token), c(csc), 2, 0, c(pago));
    };
  };
  const char* n = nfce.c_str();
  return {
      // An image file through the DRX_ entry.
      {"DRX nulo", [] { return DRX_ImprimirImagemDoArquivo(nullptr, 128, 100); }, 3, 3},
      {"DRX vazio", [] { return DRX_ImprimirImagemDoArquivo("", 128, 100); }, 4, 4},
      {"DRX imagem", [] { return DRX_ImprimirImagemDoArquivo("img.bmp", 128, 100); }, 0, DRX},
      {"DRX nao BMP", [] { return DRX_ImprimirImagemDoArquivo("texto.bmp", 128, 100); }, 8, DRX},
      {"DRX escala 0", [] { return DRX_ImprimirImagemDoArquivo("img.bmp", 128, 0); }, 10, DRX},
      // Images and PDFs through the compatibility entries.
      {"BMP nulo", [] { return KV410_iImprimirBMP(nullptr); }, -99, -99},
      {"BMP vazio", [] { return KV410_iImprimirBMP(c("")); }, -99, -99},
      {"BMP imagem", [] { return KV410_iImprimirBMP(c("img.bmp")); }, 1, KV},
      {"BMP nao BMP", [] { return KV410_iImprimirBMP(c("texto.bmp")); }, -8, KV},
      {"BMP .PDF maiusculo vai como imagem", [] { return KV410_iImprimirBMP(c("doc.PDF")); }, -8, KV},
      {"BMP .pdf ausente", [] { return KV410_iImprimirBMP(c("falta.pdf")); }, -8, KV},
      {"BMP .pdf que nao converte", [] { return KV410_iImprimirBMP(c("quebrado.pdf")); }, -27, KV},
      {"BMP com .pdf no meio vai ao Ghostscript", [] { return KV410_iImprimirBMP(c("img.pdf.bmp")); }, -27, KV},
      {"Imagem nula", [] { return KV410_iImprimirImagem(nullptr); }, -99, -99},
      {"Imagem vazia", [] { return KV410_iImprimirImagem(c("")); }, -99, -99},
      {"Imagem", [] { return KV410_iImprimirImagem(c("img.bmp")); }, 1, KV},
      {"Imagem nao BMP", [] { return KV410_iImprimirImagem(c("texto.bmp")); }, -8, KV},
      {"Imagem ausente", [] { return KV410_iImprimirImagem(c("falta.bmp")); }, -8, KV},
      // Fiscal documents: the document, then the copies and items, then the
      // NFC-e's block, then the printer; a document that doesn't read last.
      {"XML nulo", [] { return KV410_iImprimirXML(nullptr, nullptr, nullptr, 0, nullptr, nullptr, 2, false); }, -99, -99},
      {"XMLString vazio",
       [] { return KV410_iImprimirXMLString(c(""), nullptr, nullptr, 0, nullptr, nullptr, 2, false); }, -99, -99},
      {"NFCe nulo", [] { return KV410_iImprimirXML_NFCe(nullptr, nullptr, nullptr, 0, nullptr, nullptr, 2, 0, nullptr); },
       -99, -99},
      {"XML sem documento fiscal", xml("<a>b</a>", 0, nullptr, nullptr, 2), 0, 0},
      {"XML arquivo ausente", xml("falta.xml", 0, nullptr, nullptr, 2), 0, 0},
      {"XML pasta", xml(".", 0, nullptr, nullptr, 2), 0, 0},
      {"XML vias 3", xml(n, 0, kToken, kCSC, 3), -99, -99},
      {"XML vias -1", xml(n, 0, kToken, kCSC, -1), -99, -99},
      {"XML omitir 2", xml(n, 2, kToken, kCSC, 2), -99, -99},
      {"XML CF-e vias 3", xml(cfe.c_str(), 0, nullptr, nullptr, 3), -99, -99},
      {"XML sem CSC", xml(n, 0, kToken, nullptr, 2), -99, -99},
      {"XML sem token", xml(n, 0, nullptr, kCSC, 2), -99, -99},
      {"XML CSC de 5", xml(n, 0, kToken, "12345", 2), -99, -99},
      {"XML token vazio", xml(n, 0, "", kCSC, 2), -99, -99},
      {"XML CSC como token", xml(n, 0, kCSC, kCSC, 2), -99, -99},
      {"NFCe protocolo sem data", nfceCom(nfce, "135260000999999", nullptr, kToken, kCSC, nullptr), -99, -99},
      {"NFCe data vazia", nfceCom(nfce, "135260000999999", "", kToken, kCSC, nullptr), -99, -99},
      {"NFCe data de 18", nfceCom(nfce, "135260000999999", "2026-11-30T14:32:0", kToken, kCSC, nullptr), -99, -99},
      {"NFCe valor pago 1.234", nfceCom(nfce, nullptr, nullptr, kToken, kCSC, "1.234"), -27, -27},
      {"NFCe valor pago x", nfceCom(nfce, nullptr, nullptr, kToken, kCSC, "x"), -27, -27},
      {"XML NFC-e", xml(n, 0, kToken, kCSC, 0), 1, KV},
      {"XMLString CF-e", [cfe] { return KV410_iImprimirXMLString(c(cfe), nullptr, nullptr, 1, nullptr, nullptr, 1, true); },
       1, KV},
      {"NFCe com protocolo e valor pago",
       nfceCom(nfce, "135260000999999", "2026-11-30T14:32:05", kToken, kCSC, "20,00"), 1, KV},
      {"XML CF-e truncado", xml("<CFe><infCFe Id=\"CFe1\"><ide>", 0, nullptr, nullptr, 2), -27, KV},
      {"NFCe NFC-e truncada", nfceCom("<NFe><infNFe Id=\"NFe1\"><ide>", nullptr, nullptr, kToken, kCSC, nullptr), -27,
       KV},
  };
}

class SituacoesCompat : public ::testing::TestWithParam<Situacao> {};

TEST_P(SituacoesCompat, CodigosDasSeisEntradas) {
  const Situacao sit = GetParam();
  kvtest::monoFixture(64, 16, [](int x, int y) { return (x + y) % 3 == 0; }).write("img.bmp");
  kvtest::monoFixture(64, 16, [](int x, int y) { return (x + y) % 3 == 0; }).write("img.pdf.bmp");
  kvtest::writeFile("texto.bmp", "nao e imagem");
  kvtest::writeFile("doc.PDF", "%PDF-1.4\n");
  kvtest::writeFile("quebrado.pdf", "isto nao e um PDF\n");
  std::string nfce, cfe;
  ASSERT_TRUE(Misc::lerArquivoRegular(kvtest::projectDataPath("fiscal/nfce-proc.xml"), nfce));
  ASSERT_TRUE(Misc::lerArquivoRegular(kvtest::projectDataPath("fiscal/cfe-venda.xml"), cfe));
  const bool conectada = sit == Situacao::Impressora || sit == Situacao::Silenciosa;
  Rig rig(80, conectada, "[NFCE]\n" + std::string(kBase), sit == Situacao::Silenciosa);
  if (sit == Situacao::Trabalho) {
    std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
    g_fachada->obterDriver().iniciarTrabalhoImpressao();
  }
  auto trabalho = [] {
    std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
    return g_fachada->obterDriver().obterTrabalhoImpressao().size();
  };
  const bool imprime = sit == Situacao::Impressora || sit == Situacao::Trabalho;
  for (const Chamada& k : chamadas(nfce, cfe)) {
    SCOPED_TRACE(k.nome);
    const size_t antes = sit == Situacao::Trabalho ? trabalho() : 0;
    testing::internal::CaptureStdout();
    const int esperado = imprime ? k.comImpressora : k.semImpressora;
    EXPECT_EQ(esperado, k.chamar());
    testing::internal::GetCapturedStdout();
    // Done: 0 for the DRX_ rows (named so), 1 for the others.
    const bool drx = std::string(k.nome).compare(0, 4, "DRX ") == 0;
    const bool feito = imprime && esperado == (drx ? 0 : 1);
    {
      std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
      EXPECT_TRUE(g_fachada->obterDriver().esperarTerminoImpressao(30000));
    }
    EXPECT_TRUE(rig.fake.waitDelivered());
    Saida s;
    std::string erro;
    ASSERT_TRUE(kvtest::decodificar(rig.fake.received(), s, erro)) << erro;
    rig.fake.clear();
    // Only what was done reached the paper, and only with a printer.
    EXPECT_EQ(sit == Situacao::Impressora && feito, s.linhas() > 0) << s.linhas();
    if (sit == Situacao::Trabalho && feito) {
      EXPECT_GT(trabalho(), antes + 100);
    }
  }
}

std::string nomeSituacao(const ::testing::TestParamInfo<Situacao>& i) {
  static const char* const kNomes[] = {"Impressora", "Nenhuma", "Silenciosa", "Trabalho"};
  return kNomes[static_cast<int>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Quatro, SituacoesCompat,
                         ::testing::Values(Situacao::Impressora, Situacao::Nenhuma, Situacao::Silenciosa,
                                           Situacao::Trabalho),
                         nomeSituacao);

}  // namespace
