// Barcode, bar height/width, Code 128 and PDF417 markup: the bytes each tag
// answers through the interpreter on the model types that matter, the
// characters it consumes, and its refusals.
#include <cstring>
#include <memory>

#include "Barras.h"
#include "Tags/Codigo_de_barras/Codebar_Altura.h"
#include "Tags/Codigo_de_barras/Codebar_Largura.h"
#include "Tags/Codigo_de_barras/Codebar_Qrcode.h"
#include "Tags/Codigo_de_barras/Codebar_codabar.h"
#include "Tags/Codigo_de_barras/Codebar_code11.h"
#include "Tags/Codigo_de_barras/Codebar_code128.h"
#include "Tags/Codigo_de_barras/Codebar_code39.h"
#include "Tags/Codigo_de_barras/Codebar_code93.h"
#include "Tags/Codigo_de_barras/Codebar_ean13.h"
#include "Tags/Codigo_de_barras/Codebar_ean8.h"
#include "Tags/Codigo_de_barras/Codebar_itf.h"
#include "Tags/Codigo_de_barras/Codebar_msi.h"
#include "Tags/Codigo_de_barras/Codebar_pdf.h"
#include "Tags/Codigo_de_barras/Codebar_s2of5.h"
#include "Tags/Codigo_de_barras/Codebar_upca.h"

using namespace kvtest;

namespace {

// One conversion and what it must give. The three tables below share this type, and each numbers
// its rows from 1, so n identifies a row only together with its suite name.
struct Row {
  int n;
  // Handed to usarModelo before the row is converted. It matters mostly for Code 128, where the
  // same markup gives different bytes on types 0 and 1.
  int type;  // model type current during the conversion
  std::string markup;
  Bytes bytes;  // the output; only when rc is 1
  // 1 for an accepted text, -99 for a refused one. A lone closing keyword counts as accepted and
  // gives no bytes of its own.
  int rc;
  // The command or rule the row stands for. It takes no part in the comparison and appears in
  // failure messages.
  const char* source;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Without it a failing parameter would be printed as a raw dump of the object's bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << "#" << r.n << " (" << r.source << ")"; }

// B reads hexadecimal text and T takes the characters as they stand, so T("12") is 31 32 while
// B("12") is the single byte 12.
Bytes B(const std::string& h) { return hex(h); }
Bytes T(const std::string& raw) { return bytes(raw); }

// GS k m n d1..dn
Bytes gsk(uint8_t m, const std::string& data) {
  // The count is cut to one byte, so data may hold at most 255 characters. 255 gives FF, while 256
  // would wrap to 00, which is why the 256-character row expects kNone instead of calling this.
  return concat({Bytes{0x1D, 0x6B, m, static_cast<uint8_t>(data.size())}, T(data)});
}

// Serves two kinds of row. With rc 1 it is compared and demands an empty output; with rc -99 it
// merely fills the field, since the bytes of a refused text are not looked at.
const Bytes kNone;

// Expected results for the linear barcodes, the tags without a printer command, and the height and
// width tags. Accepted lengths are paired with the refused ones next to them: EAN-13 takes 12 and
// 13 but not 11 or 14. A new limit should get a row on both sides.
std::vector<Row> rows1d() {
  // The two sides of the one-byte count: 255 characters give a command of 4 + 255 = 259 bytes, and
  // one more no longer fits.
  const std::string s255 = repStr(255, 'A'), s256 = repStr(256, 'A');
  return {
      // Variable-length symbologies: GS k function B, the content as it stands.
      {1, 0, "<code39>AB-12</code39>", B("1D 6B 45 05 41 42 2D 31 32"), 1, "GS k 69, worked example"},
      {2, 0, "<codabar>A40156B</codabar>", B("1D 6B 47 07 41 34 30 31 35 36 42"), 1, "GS k 71 Codabar"},
      {3, 2, "<code93>TEST93</code93>", B("1D 6B 48 06 54 45 53 54 39 33"), 1, "GS k 72 Code 93"},
      {4, 3, "<i2of5>1234567890</i2of5>", B("1D 6B 46 0A 31 32 33 34 35 36 37 38 39 30"), 1, "GS k 70 ITF"},
      {5, 0, "<i2of5>12345</i2of5>", B("1D 6B 46 05 31 32 33 34 35"), 1, "GS k 70: odd count sent unchanged"},
      {6, 0, "<codabar>12<b>34</codabar>", gsk(0x47, "12<b>34"), 1, "GS k 71: a tag inside is content"},
      {7, 0, "<code39>7</code39>", B("1D 6B 45 01 37"), 1, "GS k 69: shortest content, n = 1"},
      {8, 1, "<code39>" + s255 + "</code39>", gsk(0x45, s255), 1, "GS k 69: n = FF, size 259"},
      {9, 0, "<code39>" + s256 + "</code39>", kNone, -99, "GS k n is one byte: 256 refused"},
      {10, 0, "<code39></code39>", kNone, -99, "empty content refused"},
      {11, 0, "<code93>ABC", kNone, -99, "no closing keyword before the end of the text"},
      {12, 0, "</code39>x", T("x"), 1, "lone closing keyword consumed, nothing sent"},
      {13, 0, "<code39>A</code39>-<code39>BC</code39>", concat({gsk(0x45, "A"), T("-"), gsk(0x45, "BC")}), 1,
       "two barcodes of one class: each call resets"},
      {14, 4, "<code93>a b\n</code93>", gsk(0x48, "a b\n"), 1, "GS k 72: lower case, blank, LF unchanged"},
      // No printer command: the keywords vanish, the content prints as text.
      {15, 0, "<msi>0123</msi>", T("0123"), 1, "MSI: content as text"},
      {16, 0, "<s2of5></s2of5>", kNone, 1, "Standard 2 of 5: nothing"},
      {17, 0, "<code11>123", T("123"), 1, "Code 11 without closing keyword: text, no error"},
      {18, 0, "<code11>12<b>34</code11>", concat({T("12"), B("1B 45 01"), T("34")}), 1,
       "Code 11: tags inside take effect (ESC E 1)"},
      {19, 0, "</msi></s2of5></code11>", kNone, 1, "lone closing keywords: nothing"},
      // EAN / UPC: exact lengths, a short search window.
      {20, 0, "<ean13>789012345678</ean13>", gsk(0x43, "789012345678"), 1, "GS k 67 EAN-13, 12 digits"},
      {21, 0, "<ean13>7890123456789</ean13>", gsk(0x43, "7890123456789"), 1, "GS k 67 EAN-13, 13 digits"},
      {22, 0, "<ean13>78901234567</ean13>", kNone, -99, "EAN-13: 11 refused"},
      {23, 0, "<ean13>78901234567890</ean13>", kNone, -99, "EAN-13: 14 refused"},
      {24, 0, "<ean8>1234567</ean8>", B("1D 6B 44 07 31 32 33 34 35 36 37"), 1, "GS k 68 EAN-8, 7 digits"},
      {25, 0, "<ean8>12345670</ean8>", gsk(0x44, "12345670"), 1, "GS k 68 EAN-8, 8 digits"},
      {26, 0, "<ean8>123456</ean8>", kNone, -99, "EAN-8: 6 refused"},
      {27, 0, "<ean8>123456789</ean8>", kNone, -99, "EAN-8: 9 refused"},
      {28, 0, "<ean8>ABCDEFG</ean8>", B("1D 6B 44 07 41 42 43 44 45 46 47"), 1, "EAN-8: letters counted, sent"},
      {29, 0, "<ean8>1234</ean8>5678</ean8>", kNone, -99, "first closing keyword decides"},
      {30, 0, "<upc-a>03600029145</upc-a>", gsk(0x41, "03600029145"), 1, "GS k 65 UPC-A, 11 digits"},
      {31, 0, "<upc-a>036000291452</upc-a>", gsk(0x41, "036000291452"), 1, "GS k 65 UPC-A, 12 digits"},
      {32, 0, "<upc-a>0360002914520</upc-a>", kNone, -99, "UPC-A holds 12 digits: 13 refused"},
      {33, 0, "<upc-a>0360002914</upc-a>", kNone, -99, "UPC-A: 10 refused"},
      {34, 0, "<upc-a>03600029145201</upc-a>", kNone, -99, "UPC-A: 14 refused"},
      {35, 0, "<ean13>789012345678", kNone, -99, "text ends inside the content"},
      // Bar height GS h n and module width GS w n.
      {36, 0, "<altbarras>50</altbarras>", B("1D 68 32"), 1, "GS h 50"},
      {37, 0, "<largbarras>1</largbarras>", B("1D 77 01"), 1, "GS w 1"},
      {38, 0, "<largbarras>255</largbarras>", B("1D 77 FF"), 1, "GS w 255"},
      {39, 0, "<altbarras>0</altbarras>", kNone, -99, "GS h: 0 out of range"},
      {40, 0, "<altbarras>256</altbarras>", kNone, -99, "GS h: 256 out of range"},
      {41, 0, "<largbarras>-5</largbarras>", kNone, -99, "negative refused"},
      {42, 0, "<altbarras></altbarras>", kNone, -99, "empty refused"},
      {43, 0, "<altbarras>x5</altbarras>", kNone, -99, "no number at the start"},
      {44, 0, "<altbarras>1000</altbarras>", kNone, -99, "range tested before the length"},
      {45, 0, "<altbarras>0050</altbarras>", kNone, -99, "four characters: too long"},
      {46, 0, "<altbarras>007</altbarras>", B("1D 68 07"), 1, "three characters, value 7"},
      {47, 0, "<altbarras> 9</altbarras>", B("1D 68 09"), 1, "leading blank skipped by strtol"},
      {48, 0, "<altbarras>5x</altbarras>", B("1D 68 05"), 1, "letter after the number passed over"},
      {49, 0, "<altbarras>50", kNone, -99, "no closing keyword"},
      {50, 0, "</altbarras></largbarras>", kNone, 1, "lone closing keywords: nothing"},
  };
}

// Three output forms are told apart. An even run of digits is packed two to a byte after 7B 43, on
// each type tried. Other content goes out unchanged on types 0 and 4, but gets 7B 43 in front on
// type 1, which adds 2 to the count: "12345" counts 5 on type 0 and 7 on type 1.
std::vector<Row> rows128() {
  // The access key of a fiscal receipt: 44 digits, 22 pairs.
  const std::string chave = "35150300822602000124650010000001231000001235";
  // The count 18 is 24 in decimal: the two bytes 7B 43 plus 22 pairs. With the four bytes 1D 6B 49
  // 18 in front the command has 28 bytes.
  Bytes chaveC = B("1D 6B 49 18 7B 43");
  // Each pair is read as a decimal number, also with a leading zero: the key's first pair "35"
  // becomes the byte 23 and "08" becomes 08.
  for (size_t i = 0; i < chave.size(); i += 2) chaveC.push_back(static_cast<uint8_t>(std::stoi(chave.substr(i, 2))));
  // Builds the packed form for long runs of digits. The length of d must be even, because the loop
  // reads d[i + 1] for every i.
  auto packed = [](const std::string& d) {
    // The count covers the pairs plus 7B 43, not the digits: 254 digits give 127 + 2 = 129, so
    // they fit although there are almost twice as many of them.
    Bytes b = {0x1D, 0x6B, 0x49, static_cast<uint8_t>(d.size() / 2 + 2), 0x7B, 0x43};
    // "34" gives 3 * 10 + 4 = 34, the byte 22.
    for (size_t i = 0; i < d.size(); i += 2) b.push_back(static_cast<uint8_t>((d[i] - '0') * 10 + d[i + 1] - '0'));
    return b;
  };
  // 254 is the largest even length below the refused 256. Both strings must stay even and purely
  // digits, or the rows would no longer reach the packed form.
  const std::string d254 = digits(254), d252 = digits(252);
  // Letters keep these contents out of the packed form, so the length limit itself is tested. Type
  // 1 spends two of the 255 on 7B 43: 253 letters just fit, 254 would need 256. Type 0 spends none
  // and takes all 255.
  const std::string a255 = repStr(255, 'a'), a253 = repStr(253, 'a'), a254 = repStr(254, 'a');
  return {
      {1, 0, "<code128>12</code128>", B("1D 6B 49 03 7B 43 0C"), 1, "GS k 73 code set C"},
      {2, 1, "<code128>12</code128>", B("1D 6B 49 03 7B 43 0C"), 1, "packed on model 1 too"},
      {3, 3, "<code128>12</code128>", B("1D 6B 49 03 7B 43 0C"), 1, "packed on model 3 too"},
      {4, 0, "<code128>123456</code128>", B("1D 6B 49 05 7B 43 0C 22 38"), 1, "three pairs"},
      {5, 2, "<altbarras>50</altbarras><largbarras>1</largbarras><code128>" + chave + "</code128>",
       concat({B("1D 68 32 1D 77 01"), chaveC}), 1, "receipt access key: n = 24, size 28"},
      {6, 1, "<code128>12345</code128>", B("1D 6B 49 07 7B 43 31 32 33 34 35"), 1, "odd length, model 1 form"},
      {7, 0, "<code128>12345</code128>", B("1D 6B 49 05 31 32 33 34 35"), 1, "odd length, plain form"},
      {8, 0, "<code128>{BABC</code128>", B("1D 6B 49 05 7B 42 41 42 43"), 1, "caller's code set B, plain"},
      {9, 1, "<code128>{BABC</code128>", B("1D 6B 49 07 7B 43 7B 42 41 42 43"), 1, "model 1 form"},
      {10, 0, "<code128>12 4</code128>", B("1D 6B 49 04 31 32 20 34"), 1, "not all digits: not packed"},
      {11, 1, "<code128>12 4</code128>", B("1D 6B 49 06 7B 43 31 32 20 34"), 1, "not all digits, model 1"},
      {12, 0, "<code128>-123</code128>", B("1D 6B 49 04 2D 31 32 33"), 1, "a sign is no digit: not FF"},
      {13, 4, "<code128>\xE9\xE7</code128>", B("1D 6B 49 02 E9 E7"), 1, "Latin-1 bytes: plain form"},
      {14, 0, "<code128>0000</code128>", B("1D 6B 49 04 7B 43 00 00"), 1, "pairs 00 00"},
      {15, 0, "<code128>" + d254 + "</code128>", packed(d254), 1, "254 digits: 127 pairs, n = 129"},
      {16, 1, "<code128>" + d252 + "</code128>", packed(d252), 1, "252 digits: 126 pairs, n = 128"},
      {17, 0, "<code128>" + a255 + "</code128>", concat({B("1D 6B 49 FF"), T(a255)}), 1, "255 plain, size 259"},
      {18, 1, "<code128>" + a253 + "</code128>", concat({B("1D 6B 49 FF 7B 43"), T(a253)}), 1,
       "model 1: 253 + {C = 255"},
      {19, 1, "<code128>" + a254 + "</code128>", kNone, -99, "model 1: 254 + {C overflows the count"},
      {20, 0, "<code128></code128>", kNone, -99, "empty refused"},
      {21, 0, "<code128>1</code128>", kNone, -99, "one character refused"},
      {22, 0, "<code128>" + digits(256) + "</code128>", kNone, -99, "256 refused"},
      {23, 0, "<code128>A<b>1</code128>", B("1D 6B 49 05 41 3C 62 3E 31"), 1, "markup inside is content"},
      {24, 0, "</code128>", kNone, 1, "lone closing keyword"},
  };
}

// An accepted PDF417 content expects seven commands in a fixed order: five settings, the one that
// stores the data, and the one that prints. The types tried share the same bytes, so a change in
// any setting shows up in every accepted row that has content.
std::vector<Row> rowsPdf() {
  // The two bytes after 1D 28 6B give the number of bytes that follow, low byte first: 03 00
  // covers 30 41 00, and the last setting needs 04 00 for its extra byte. The five commands take 4
  // * 8 + 9 = 41 bytes.
  const Bytes ajustes = B(
      "1D 28 6B 03 00 30 41 00  1D 28 6B 03 00 30 42 00  1D 28 6B 03 00 30 43 03"
      "  1D 28 6B 03 00 30 44 03  1D 28 6B 04 00 30 45 31 01");
  const Bytes imprimir = B("1D 28 6B 03 00 30 51 30");
  auto pdf = [&](const std::string& d) {
    // The length also covers the three bytes 30 50 30 in front of the data.
    const size_t k = d.size() + 3;
    // Low byte first: 1990 characters give k = 1993, hexadecimal 07C9, sent as C9 07.
    return concat({ajustes, Bytes{0x1D, 0x28, 0x6B, static_cast<uint8_t>(k & 0xFF), static_cast<uint8_t>(k >> 8), 0x30,
                                  0x50, 0x30},
                   T(d), imprimir});
  };
  // 252 and 253 sit on either side of the carry into the high byte: k is 255 (FF 00) and 256 (00
  // 01). 1990 is the longest content accepted, and its output is 41 + 8 + 1990 + 8 = 2047 bytes.
  const std::string s253 = repStr(253, 'p'), s252 = repStr(252, 'p'), s1990 = repStr(1990, 'p');
  return {
      {1, 0, "<pdf>ABC</pdf>", concat({ajustes, B("1D 28 6B 06 00 30 50 30 41 42 43"), imprimir}), 1,
       "GS ( k cn 48: fn 65..69, 80, 81"},
      {2, 3, "<pdf>ABC</pdf>", pdf("ABC"), 1, "same on model 3"},
      {3, 2, "<pdf>ABC</pdf>", pdf("ABC"), 1, "same on model 2"},
      {4, 0, "<pdf>" + s253 + "</pdf>", pdf(s253), 1, "fn 80: pL 00 pH 01"},
      {5, 0, "<pdf>" + s252 + "</pdf>", pdf(s252), 1, "fn 80: pL FF pH 00"},
      {6, 0, "<pdf>" + s1990 + "</pdf>", pdf(s1990), 1, "longest: pL C9 pH 07, 2,047 bytes"},
      {7, 0, "<pdf>" + repStr(1991, 'p') + "</pdf>", kNone, -99, "1,991 refused"},
      {8, 0, "<pdf></pdf>", kNone, -99, "empty refused"},
      {9, 0, "<pdf><b>x</pdf>", pdf("<b>x"), 1, "markup inside is content"},
      {10, 0, "<pdf>ABC", kNone, -99, "no closing keyword"},
      {11, 0, "</pdf>", kNone, 1, "lone closing keyword"},
  };
}

// Holds no state of its own; the three tables run through the one test body below.
class Tabela : public ::testing::TestWithParam<Row> {};

TEST_P(Tabela, ConverteAMarcacao) {
  const Row& r = GetParam();
  // Set for every row, because the current model outlives a test and the row before may have
  // chosen another.
  usarModelo(r.type);
  Converted c = convert(r.markup);
  // Stops the row at a wrong return code, so a refusal is not reported a second time as a
  // difference in bytes.
  ASSERT_EQ(r.rc, c.rc) << "#" << r.n << " " << r.source;
  if (r.rc == 1) {
    EXPECT_BYTES(r.bytes, c.bytes) << "#" << r.n << " " << r.source;
  }
}

// GoogleTest numbers the cases from 0 while n starts at 1, so Barras1D/Tabela.ConverteAMarcacao/0
// is row #1. The prefix keeps the equal numbers of the three tables apart.
INSTANTIATE_TEST_SUITE_P(Barras1D, Tabela, ::testing::ValuesIn(rows1d()));
INSTANTIATE_TEST_SUITE_P(Code128, Tabela, ::testing::ValuesIn(rows128()));
INSTANTIATE_TEST_SUITE_P(Pdf417, Tabela, ::testing::ValuesIn(rowsPdf()));

// The characters the interpreter passes over for each keyword: the opening
// keyword with its content, then the closing keyword alone.
TEST(Consumo, AberturaComConteudoEFechamento) {
  usarModelo(0);
  struct Caso {
    int n;
    const char* markup;
    // Keyword plus content where the tag takes the content itself: "<code39>" is 8 and "AB-12" is
    // 5, giving 13. For msi, s2of5 and code11 it is the keyword alone, such as 5 for "<msi>",
    // because their content is left to be handled as ordinary text.
    int abertura;
    int fechamento;
  } casos[] = {
      {1, "<code39>AB-12</code39>", 13, 9},     {2, "<codabar>A40156B</codabar>", 16, 10},
      {3, "<ean13>789012345678</ean13>", 19, 8}, {4, "<altbarras>50</altbarras>", 13, 12},
      {5, "<largbarras>255</largbarras>", 15, 13}, {6, "<code128>12</code128>", 11, 10},
      {7, "<pdf>ABC</pdf>", 8, 6},                {8, "<msi>0123</msi>", 5, 6},
      {9, "<s2of5>1</s2of5>", 7, 8},              {10, "<code11>1</code11>", 8, 9},
  };
  // One interpreter serves all cases, so a tag must not carry a length over from the case before.
  ImprimeTexto it;
  for (const Caso& c : casos) {
    // A writable copy including the terminating zero, which strstr below relies on.
    std::vector<char> t(c.markup, c.markup + strlen(c.markup) + 1);
    std::string out;
    EXPECT_EQ(c.abertura, it.convertTag(t.data(), &out)) << "#" << c.n;
    // Jumps straight to the closing keyword, whatever the opening call returned, so the two
    // lengths are checked independently. Each markup must therefore contain a "</", and none
    // inside its content.
    char* fecha = strstr(t.data() + 1, "</");
    EXPECT_EQ(c.fechamento, it.convertTag(fecha, &out)) << "#" << c.n;
  }
}

// Called outside a conversion (no text position), every tag that reads a
// content answers "-27" with size 4; the no-output tags never fail.
TEST(SemTexto, RespondeMenos27) {
  usarModelo(0);
  // Has to come before the list below, since the QR tag takes its module size from the file when
  // it is built.
  writeQrSize(3);
  // The text position is a static member shared by all tags, so clearing it once puts every object
  // below outside a conversion.
  ProtocolTagGeneric::ptAux = nullptr;
  // The list owns these objects and the loop deletes them. The checks there are EXPECT, not
  // ASSERT, so a failure does not leave the loop before the delete.
  std::vector<ProtocolGeneric*> tags = {new CodebarCodabar, new CodebarCode39, new CodebarCode93, new CodebarItf,
                                        new CodebarEan13,   new CodebarEan8,   new CodebarUpca,   new CodebarAltura,
                                        new CodebarLargura, new CodebarCode128, new CodebarPdf,   new CodebarQrcode};
  for (ProtocolGeneric* t : tags) {
    EXPECT_STREQ("-27", t->getBytes()) << t->openTag;
    // One more than the three characters of "-27". The size is asked for after getBytes, which
    // produces the answer.
    EXPECT_EQ(4, t->getSize()) << t->openTag;
    // Nothing was read, so the opening length must be that of the bare keyword.
    EXPECT_EQ(static_cast<int>(strlen(t->openTag)), t->openLen) << t->openTag;
    delete t;
  }
  std::vector<ProtocolGeneric*> mudas = {new CodebarCode11, new CodebarMsi, new CodebarS2of5};
  for (ProtocolGeneric* t : mudas) {
    // The answer is an empty string and not a null pointer, since its first byte is read here.
    EXPECT_EQ(0, t->getBytes()[0]) << t->openTag;
    EXPECT_EQ(0, t->getSize()) << t->openTag;
    delete t;
  }
}

// After a refusal the opening length is the keyword's again, even when the
// same object accepted a longer content just before.
TEST(Recusa, ComprimentoDeAberturaVoltaAoDaPalavra) {
  usarModelo(0);
  CodebarCode39 t;
  // Named strings, because ptAux keeps a bare pointer into them while getBytes runs.
  std::string ok = "<code39>ABC</code39>", ruim = "<code39></code39>";
  ProtocolTagGeneric::ptAux = ok.data();
  // Called for its effect on openLen; the answer itself is covered by the tables.
  t.getBytes();
  // 8 for "<code39>" plus 3 for "ABC". The refusal below must bring it back to 8, or the
  // interpreter would skip characters that were never accepted.
  EXPECT_EQ(11, t.openLen);
  ProtocolTagGeneric::ptAux = ruim.data();
  EXPECT_STREQ("-99", t.getBytes());
  EXPECT_EQ(8, t.openLen);
  // The strings end with this test and the pointer is shared, so it must not be left pointing into
  // them.
  ProtocolTagGeneric::ptAux = nullptr;
}

// The content search stops at the text's end: an opening keyword at the very
// end of a buffer with nothing readable after its terminator is refused
// (ASan would catch a read past it).
TEST(Recusa, NaoLeAlemDoFimDoTexto) {
  usarModelo(0);
  // None has a closing keyword, so each search runs up to the terminator, from directly after the
  // keyword or after some content.
  const char* markups[] = {"<code39>", "<ean13>12345", "<altbarras>5", "<code128>1234", "<pdf>abc", "<qrcode>"};
  writeQrSize(3);
  for (const char* m : markups) {
    const size_t n = strlen(m);
    // Exactly the text and its terminator, on the heap. A std::string or vector could have spare
    // room behind the text, and a read past the end would then go unnoticed.
    std::unique_ptr<char[]> exato(new char[n + 1]);
    memcpy(exato.get(), m, n + 1);
    ImprimeTexto it;
    std::string out;
    // The length passed leaves out the terminator, as convert does.
    EXPECT_EQ(-99, it.converterTexto(exato.get(), static_cast<int>(n), &out)) << m;
  }
}

}  // namespace
