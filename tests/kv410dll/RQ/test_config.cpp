// "CONVERSOR.ini": the template, the key-by-key load and save, and the file
// kept whole through failures and shared with the other library.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <dirent.h>
#include <string>

#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "Utils/ConfigIni.h"
#include "support/Bytes.h"
#include "support/Privileges.h"

using kvtest::bytes;
using kvtest::readFile;
using kvtest::writeFile;

namespace {

// The path is relative, so the tests read and write whatever folder is current. The cases that
// create the file from the template or put a link in its place need that folder to hold no such
// file when they start; symlink fails on a name that exists.
const char* const kIni = "./CONVERSOR.ini";

std::string fileText(const char* path = kIni) {
  kvtest::Bytes b = readFile(path);
  return std::string(b.begin(), b.end());
}

// A field's text as every reader must take it: at most its width.
template <size_t N>
std::string text(const char (&f)[N]) {
  // A field filled to its width has no terminator, so strnlen stops at N. TABULACAO holding 20
  // characters comes back as those 20, where strlen would run on into the next field.
  return std::string(f, strnlen(f, N));
}

// A reference to the live record that lerArquivoINI fills, not a copy, so a check made through it
// sees what the last load stored.
CFG& cfg() { return MasterController::getInstance()->cfg; }

// Overwrites the file and loads it into a record filled with 0x7f, so a field the loader skips
// shows up as rubbish instead of passing for zero or empty. EXPECT is used because the ASSERT
// macros need a function that returns void.
CFG loaded(const std::string& content) {
  writeFile(kIni, content);
  CFG c;
  std::memset(&c, 0x7f, sizeof c);
  EXPECT_EQ(1, CarregarINI(kIni, &c));
  return c;
}

// The template's 26 lines, each ended by LF then CR.
std::string expectedTemplate() {
  // The empty first entry makes the file begin with a bare LF CR ahead of "[KV410]". The spacing
  // around "=" differs between lines and counts, since the file is compared byte for byte.
  const char* lines[] = {"",
                         "[KV410]",
                         "   PORTA = /dev/ttyACM0",
                         "   VELOCIDADE = 115200",
                         "   CODEPAGE_AUTOMATICO = 1",
                         "   ENTERAUTOMATICO = 0",
                         "   ENTER_ALINHAMENTO = 0",
                         "   TABULACAO = NULL",
                         "   METODO_DE_COMUNICACAO = SERIAL",
                         "   TAMANHO_QRCODE = 3",
                         "   IP_E_PORTA = NULL",
                         "   ALTURA_CABECALHO = 4",
                         "   CABECALHO = NULL",
                         "   PATH_LOGO_XML = NULL",
                         "   GUILHOTINA_PDF = 0",
                         "   GUILHOTINA_CUPOM = 1",
                         "   TIMEOUT = 30000",
                         "   ESPACAMENTO_XML = 4",
                         "[NFCE]",
                         "   WS_CONSULTA_QRCODE = NULL",
                         "   URL_CONSULTA = NULL",
                         "   INFO_DETALHE_VENDA = NULL",
                         "   MSG_APROVEITAMENTO_ICMS=1",
                         "[SAT]",
                         "   VALOR_TRIBUTOS=0",
                         "   INFO_DETALHE_VENDA = 1"};
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\n\r";
  return s;
}

// What the template's record saves as, in the INI writer's layout.
const char* const kSavedTemplate =
    "[KV410]\n"
    "PORTA=/dev/ttyACM0\n"
    "VELOCIDADE=115200\n"
    "CODEPAGE_AUTOMATICO=1\n"
    "ENTERAUTOMATICO=0\n"
    "ENTER_ALINHAMENTO=0\n"
    "TABULACAO=NULL\n"
    "METODO_DE_COMUNICACAO=SERIAL\n"
    "TAMANHO_QRCODE=3\n"
    "IP_E_PORTA=NULL\n"
    "ALTURA_CABECALHO=4\n"
    "CABECALHO=NULL\n"
    "PATH_LOGO_XML=NULL\n"
    "GUILHOTINA_PDF=0\n"
    "GUILHOTINA_CUPOM=1\n"
    "TIMEOUT=30000\n"
    "ESPACAMENTO_XML=4\n"
    "[NFCE]\n"
    "WS_CONSULTA_QRCODE=NULL\n"
    "URL_CONSULTA=NULL\n"
    "INFO_DETALHE_VENDA=NULL\n"
    "MSG_APROVEITAMENTO_ICMS=1\n"
    "[SAT]\n"
    "VALOR_TRIBUTOS=0\n"
    "INFO_DETALHE_VENDA=1\n";

// Used both after the template is created and after its saved form is read back, so both layouts
// must give one record. PORTA and VELOCIDADE are positions in tables: "/dev/ttyACM0" is 0 and
// "115200" is 7. "NULL" is kept as plain text, and LOG is 0 because the template has no [SISTEMA].
void expectTemplateRecord(const CFG& c) {
  EXPECT_EQ(0, c.PORTA);
  EXPECT_EQ(7, c.VELOCIDADE);
  EXPECT_EQ(3, c.TAMANHO_QRCODE);
  EXPECT_EQ('1', c.CODEPAGE_AUTOMATICO);
  EXPECT_EQ('0', c.ENTERAUTOMATICO);
  EXPECT_EQ('0', c.ENTER_ALINHAMENTO);
  EXPECT_EQ(0, c.LOG);
  EXPECT_EQ("NULL", text(c.TABULACAO));
  EXPECT_EQ("SERIAL", text(c.METODO_DE_COMUNICACAO));
  EXPECT_EQ("NULL", text(c.IP_E_PORTA));
  EXPECT_EQ("4", text(c.ALTURA_CABECALHO));
  EXPECT_EQ("NULL", text(c.CABECALHO));
  EXPECT_EQ("NULL", text(c.PATH_LOGO_XML));
  EXPECT_EQ("0", text(c.GUILHOTINA_PDF));
  EXPECT_EQ("1", text(c.GUILHOTINA_CUPOM));
  EXPECT_EQ("30000", text(c.TIMEOUT));
  EXPECT_EQ("4", text(c.ESPACAMENTO_XML));
  EXPECT_EQ("NULL", text(c.WS_CONSULTA_QRCODE));
  EXPECT_EQ("NULL", text(c.URL_CONSULTA));
  EXPECT_EQ("NU", text(c.INFO_DETALHE_VENDA_NFCE));  // cut to the 2-character field
  EXPECT_EQ(1, c.MSG_APROVEITAMENTO_ICMS);
  EXPECT_EQ("0", text(c.VALOR_TRIBUTOS));
  EXPECT_EQ("1", text(c.INFO_DETALHE_VENDA_SAT));
}

// Any other name counts as a leftover, so a temporary file that a save neither renamed nor removed
// makes this false.
bool onlyIniInFolder() {
  DIR* d = opendir(".");
  bool only = true;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    // The lock file both libraries share stays beside the file.
    if (n != "." && n != ".." && n != "CONVERSOR.ini" && n != "CONVERSOR.ini.lock") only = false;
  }
  closedir(d);
  return only;
}

}  // namespace

// The comparison takes in the whole record, padding included, so it needs a process in which
// nothing has loaded or changed the singleton yet. MSG_APROVEITAMENTO_ICMS is the one field that
// starts at 1; a load of a file without that key gives 0 instead.
TEST(ConfigRecord, ResetValuesBeforeTheFirstLoad) {
  MasterController* m = MasterController::getInstance();
  EXPECT_EQ(m, MasterController::instance);
  EXPECT_EQ(m, MasterController::getInstance());
  CFG zero;
  std::memset(&zero, 0, sizeof zero);
  zero.MSG_APROVEITAMENTO_ICMS = 1;
  EXPECT_EQ(0, std::memcmp(&zero, &m->cfg, sizeof zero));
}

// A load that finds no file creates it and then fills the record from it. The size check is on the
// expected text itself, so a slip in its lines shows before the files are compared.
TEST(ConfigFile, MissingFileIsCreatedFromTheTemplateByteForByte) {
  ASSERT_EQ(1, MasterController::getInstance()->lerArquivoINI());
  std::string expected = expectedTemplate();
  ASSERT_EQ(579u, expected.size());
  EXPECT_BYTES(bytes(expected), readFile(kIni));
  expectTemplateRecord(cfg());
}

// The text changes and the record does not: the save drops the blank first line, the indentation,
// the spaces around "=" and the CRs, and a second load must still give the same values.
TEST(ConfigFile, TemplateRecordSavesBackInWriterLayout) {
  MasterController* m = MasterController::getInstance();
  ASSERT_EQ(1, m->lerArquivoINI());
  ASSERT_EQ(1, m->salvarArquivoINI());
  // "NU" saves back as "NULL"; no [SISTEMA] while LOG is 0.
  EXPECT_EQ(kSavedTemplate, fileText());
  EXPECT_TRUE(onlyIniInFolder());  // no temporary file left
  CFG again;
  ASSERT_EQ(1, CarregarINI(kIni, &again));
  expectTemplateRecord(again);
}

TEST(ConfigFile, SaveWhileMissingCreatesThenStoresTheValues) {
  // Creating the file from the template must still store the record's values.
  CFG c;
  // From a cleaned record some keys save as empty, such as CABECALHO, and others get a default,
  // such as TIMEOUT=30000 and ESPACAMENTO_XML=4.
  cleanValues(&c);
  c.PORTA = 4;
  c.TAMANHO_QRCODE = 6;
  std::strcpy(c.METODO_DE_COMUNICACAO, "SERIAL");
  // 'S' is written as LOG=1, so it comes back as '1' and not as the letter.
  c.LOG = 'S';
  ASSERT_EQ(1, SalvarINI(kIni, &c));
  CFG back;
  ASSERT_EQ(1, CarregarINI(kIni, &back));
  EXPECT_EQ(4, back.PORTA);
  EXPECT_EQ(6, back.TAMANHO_QRCODE);
  EXPECT_EQ('1', back.LOG);
  // The template's layout with the record's values, in one file.
  EXPECT_EQ(
      "[KV410]\nPORTA=/dev/ttyS1\nVELOCIDADE=DETECTAR\nCODEPAGE_AUTOMATICO=1\nENTERAUTOMATICO=1\n"
      "ENTER_ALINHAMENTO=1\nTABULACAO=\nMETODO_DE_COMUNICACAO=SERIAL\nTAMANHO_QRCODE=6\nIP_E_PORTA=\n"
      "ALTURA_CABECALHO=\nCABECALHO=\nPATH_LOGO_XML=\nGUILHOTINA_PDF=\nGUILHOTINA_CUPOM=\nTIMEOUT=30000\n"
      "ESPACAMENTO_XML=4\n[NFCE]\nWS_CONSULTA_QRCODE=\nURL_CONSULTA=\nINFO_DETALHE_VENDA=\n"
      "MSG_APROVEITAMENTO_ICMS=1\n[SAT]\nVALOR_TRIBUTOS=0\nINFO_DETALHE_VENDA=\n[SISTEMA]\nLOG=1\n",
      fileText());
  EXPECT_TRUE(onlyIniInFolder());
}

// In the serial table the entry for number n is at 3n, plus 0 for ACM, 1 for S and 2 for USB:
// ttyS5 is 3*5+1 = 16 and ttyUSB10 is 3*10+2 = 32. A name that is empty, unknown or from the other
// table gives 0, the same index as the first entry. ETHERNET reads the serial table too.
TEST(ConfigLoad, PortaByTheConfiguredMethodsTable) {
  struct Row {
    int n;
    const char* metodo;
    std::string porta;
    int index;
  } rows[] = {
      // Portslinux order: ACM n, S n, USB n.
      {1, "SERIAL", "/dev/ttyUSB10", 32},
      {2, "SERIAL", "/dev/ttyS1", 4},  // the first entry it leads, not ttyS10
      {3, "SERIAL", "/dev/ttyS5", 16},
      {4, "SERIAL", "/dev/ttyACM0", 0},
      {5, "SERIAL", "/dev/usb/lp2", 0},
      {6, "SERIAL", std::string(40, 'x'), 0},
      {7, "SERIAL", "", 0},
      // With USB the usblinux names are read, not the serial ones.
      {8, "USB", "/dev/usb/lp2", 2},
      {9, "USB", "/dev/usb/lp10", 10},
      {10, "USB", "/dev/usb/lp1", 1},
      {11, "USB", "/dev/ttyS1", 0},
      {12, "ETHERNET", "/dev/ttyS2", 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    CFG c = loaded(std::string("[KV410]\nMETODO_DE_COMUNICACAO=") + r.metodo + "\nPORTA=" + r.porta + "\n");
    EXPECT_EQ(r.index, c.PORTA);
  }
}

// The index is valid from 0 to 10 for USB and from 0 to 32 for the serial table; outside that an
// empty PORTA is written and the save still returns 1. "usb" in lower case falls to the serial
// table, where 3 is ttyACM1.
TEST(ConfigSave, PortaWritesTheNameOfTheMethodsTable) {
  struct Row {
    int n;
    const char* metodo;
    int index;
    const char* written;
  } rows[] = {
      {1, "USB", 3, "/dev/usb/lp3"},
      {2, "USB", 10, "/dev/usb/lp10"},  // the last of the eleven names, lp0-lp10
      {3, "USB", 11, ""},
      {4, "USB", -1, ""},
      {5, "SERIAL", 31, "/dev/ttyS10"},
      {6, "SERIAL", 32, "/dev/ttyUSB10"},
      {7, "SERIAL", 33, ""},
      {8, "usb", 3, "/dev/ttyACM1"},  // the method is compared exactly
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    writeFile(kIni, "[KV410]\nPORTA=/dev/ttyS0\n");
    CFG c;
    cleanValues(&c);
    std::strcpy(c.METODO_DE_COMUNICACAO, r.metodo);
    c.PORTA = r.index;
    ASSERT_EQ(1, SalvarINI(kIni, &c));
    EXPECT_NE(std::string::npos, fileText().find(std::string("[KV410]\nPORTA=") + r.written + "\n"));
    // A USB port found on lp3 stays on lp3 across a reload.
    CFG back;
    ASSERT_EQ(1, CarregarINI(kIni, &back));
    // An empty PORTA loads as 0, so the out-of-range rows cannot come back with their index and
    // are left out of this check.
    if (*r.written) {
      EXPECT_EQ(r.index, back.PORTA);
    }
  }
}

// The device tables are data the application may change: an entry it
// cleared writes an empty PORTA instead of failing the save (or, from a
// destructor, ending the process).
TEST(ConfigSave, PortaOfAClearedTableEntryIsWrittenEmpty) {
  for (const char* metodo : {"SERIAL", "USB"}) {
    SCOPED_TRACE(metodo);
    const char** table = std::strcmp(metodo, "USB") == 0 ? usblinux : Portslinux;
    writeFile(kIni, "[KV410]\nPORTA=/dev/ttyS0\n");
    CFG c;
    cleanValues(&c);
    std::strcpy(c.METODO_DE_COMUNICACAO, metodo);
    c.PORTA = 4;
    const char* kept = table[4];
    table[4] = nullptr;
    // EXPECT_NO_THROW catches an exception, so the table entry is put back even then and later
    // cases find the table whole. In that case r stays -1 and the check on it fails too.
    int r = -1;
    EXPECT_NO_THROW(r = SalvarINI(kIni, &c));
    table[4] = kept;
    EXPECT_EQ(1, r);
    EXPECT_NE(std::string::npos, fileText().find("[KV410]\nPORTA=\n"));
  }
}

// The number is read from the leading digits, so "57600baud" gives the index of 57600, which is 6.
// Index 0 is the result for 1200 and also for a text with no known speed.
TEST(ConfigLoad, SpeedNumbersAndSwitches) {
  struct Row {
    int n;
    const char* value;
    int index;
  } rows[] = {{1, "9600", 3}, {2, "1200", 0}, {3, "DETECTAR", 0}, {4, "0", 0},
              {5, "115200", 7}, {6, "2400", 1}, {7, "57600baud", 6}, {8, "", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(r.index, loaded(std::string("[KV410]\nVELOCIDADE=") + r.value + "\n").VELOCIDADE);
  }
  // A switch keeps just the first character of its value: "Sim" gives 'S', and an empty value
  // gives a zero byte, not '0'. Text where a number is expected reads as 0, and a negative number
  // is kept.
  CFG c = loaded(
      "[KV410]\nTAMANHO_QRCODE=abc\nCODEPAGE_AUTOMATICO=Sim\nENTERAUTOMATICO=\n"
      "[NFCE]\nMSG_APROVEITAMENTO_ICMS=-2\n[SISTEMA]\nLOG=s\n");
  EXPECT_EQ(0, c.TAMANHO_QRCODE);
  EXPECT_EQ('S', c.CODEPAGE_AUTOMATICO);
  EXPECT_EQ(0, c.ENTERAUTOMATICO);
  EXPECT_EQ(0, c.ENTER_ALINHAMENTO);
  EXPECT_EQ(-2, c.MSG_APROVEITAMENTO_ICMS);
  EXPECT_EQ('s', c.LOG);
  // Absent keys: empty texts, and 0 also for MSG_APROVEITAMENTO_ICMS.
  CFG empty = loaded("[KV410]\n");
  EXPECT_EQ(0, empty.MSG_APROVEITAMENTO_ICMS);
  EXPECT_EQ("", text(empty.CABECALHO));
  EXPECT_EQ(0, empty.VELOCIDADE);
}

TEST(ConfigSave, SpeedAndOptionTexts) {
  writeFile(kIni, "[KV410]\n");
  CFG c;
  cleanValues(&c);
  // The valid indexes end at 7, and an index past them is written as 115200.
  c.VELOCIDADE = 8;  // out of the table
  c.CODEPAGE_AUTOMATICO = '0';
  // For these switches '0' is written as 0 and the other values tried here as 1, including the
  // zero byte that ENTER_ALINHAMENTO still holds from cleanValues.
  c.ENTERAUTOMATICO = 'x';
  // "NU" is what a 2-character field keeps of "NULL". It is saved as the option's default, which
  // is 0 for GUILHOTINA_PDF and 1 for GUILHOTINA_CUPOM. memcpy sets the two characters without
  // adding a terminator.
  std::memcpy(c.GUILHOTINA_PDF, "NU", 2);
  std::memcpy(c.GUILHOTINA_CUPOM, "NU", 2);
  std::memcpy(c.INFO_DETALHE_VENDA_SAT, "7", 1);
  std::memcpy(c.VALOR_TRIBUTOS, "S", 1);
  ASSERT_EQ(1, SalvarINI(kIni, &c));
  // This file had no [SAT], so the save adds the section in its own order, INFO_DETALHE_VENDA
  // first. In a file made from the template VALOR_TRIBUTOS comes first, because a key that exists
  // is replaced where it stands.
  std::string t = fileText();
  for (const char* line : {"VELOCIDADE=115200\n", "CODEPAGE_AUTOMATICO=0\n", "ENTERAUTOMATICO=1\n",
                           "ENTER_ALINHAMENTO=1\n", "GUILHOTINA_PDF=0\n", "GUILHOTINA_CUPOM=1\n", "TIMEOUT=30000\n",
                           "ESPACAMENTO_XML=4\n", "[SAT]\nINFO_DETALHE_VENDA=7\nVALOR_TRIBUTOS=1\n",
                           "[NFCE]\nWS_CONSULTA_QRCODE=\nURL_CONSULTA=\nINFO_DETALHE_VENDA=\nMSG_APROVEITAMENTO_ICMS=1\n"}) {
    EXPECT_NE(std::string::npos, t.find(line)) << line << "in\n" << t;
  }
  c.VELOCIDADE = 3;
  // VALOR_TRIBUTOS is compared as a whole text: "S" was written as 1, while "SS" is written as 0.
  std::memcpy(c.VALOR_TRIBUTOS, "SS", 2);
  ASSERT_EQ(1, SalvarINI(kIni, &c));
  t = fileText();
  EXPECT_NE(std::string::npos, t.find("VELOCIDADE=9600\n"));
  EXPECT_NE(std::string::npos, t.find("VALOR_TRIBUTOS=0\n"));
}

// The file starts with LOG=7, a value none of these rows would write, so finding 7 afterwards
// shows that the save left the key alone. That is the case for 's' and for the zero byte.
TEST(ConfigSave, LogSwitchIsWrittenOnlyForKnownValues) {
  struct Row {
    int n;
    char log;
    const char* after;
  } rows[] = {{1, 's', "LOG=7"}, {2, 'S', "LOG=1"}, {3, '1', "LOG=1"}, {4, '0', "LOG=0"}, {5, 0, "LOG=7"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    writeFile(kIni, "[SISTEMA]\nLOG=7\n");
    CFG c;
    cleanValues(&c);
    c.LOG = r.log;
    ASSERT_EQ(1, SalvarINI(kIni, &c));
    EXPECT_NE(std::string::npos, fileText().find(std::string("[SISTEMA]\n") + r.after + "\n"));
  }
  // No [SISTEMA] is added for 's'.
  writeFile(kIni, "[KV410]\n");
  CFG c;
  cleanValues(&c);
  c.LOG = 's';
  ASSERT_EQ(1, SalvarINI(kIni, &c));
  EXPECT_EQ(std::string::npos, fileText().find("SISTEMA"));
}

TEST(ConfigFile, KeysMatchInAnyCaseAndForeignKeysStay) {
  writeFile(kIni,
            "; comentario\n[kv410]\n  porta  =  /dev/ttyS1  \nEnterAlinhamento=1\nENTER_ALINHAMENTO=1\n"
            "[BOBINA_80MM]\nLARGURA=576\n[nfce]\nurl_consulta=http://x\n");
  CFG c;
  // Names match without regard to case, and spaces around the key and the value are dropped.
  // "EnterAlinhamento" lacks the underscore, so it is a foreign key and must survive beside
  // ENTER_ALINHAMENTO.
  ASSERT_EQ(1, CarregarINI(kIni, &c));
  EXPECT_EQ(4, c.PORTA);
  EXPECT_EQ('1', c.ENTER_ALINHAMENTO);
  EXPECT_EQ("http://x", text(c.URL_CONSULTA));
  c.PORTA = 7;
  ASSERT_EQ(1, SalvarINI(kIni, &c));
  // The match is expected at position 0, so the comment line that opened the file is gone: a save
  // keeps sections and keys but not comments.
  std::string t = fileText();
  // Replaced where it stands, under its own spelling; nothing doubled.
  EXPECT_EQ(0u, t.find("[kv410]\nporta=/dev/ttyS2\nEnterAlinhamento=1\nENTER_ALINHAMENTO=1\n"));
  EXPECT_EQ(std::string::npos, t.find("\nPORTA="));
  EXPECT_NE(std::string::npos, t.find("[BOBINA_80MM]\nLARGURA=576\n"));
  EXPECT_NE(std::string::npos, t.find("[nfce]\nurl_consulta=http://x\n"));
  CFG back;
  ASSERT_EQ(1, CarregarINI(kIni, &back));
  EXPECT_EQ(7, back.PORTA);
}

TEST(ConfigFields, CutToWidthAndReadNoFurther) {
  std::string tab(25, 't');
  // 999 characters is the longest value that still loads; one more and the key reads as absent, as
  // PATH_LOGO_XML shows below.
  std::string cab(999, 'c');
  CFG c = loaded("[KV410]\nTABULACAO=" + tab + "\nCABECALHO=" + cab + "\nIP_E_PORTA=" + std::string(26, 'i') +
                 "\nPATH_LOGO_XML=" + std::string(1000, 'p') + "\n");
  EXPECT_EQ(std::string(20, 't'), text(c.TABULACAO));  // full field, no terminator
  EXPECT_EQ(cab, text(c.CABECALHO));
  EXPECT_EQ(std::string(26, 'i'), text(c.IP_E_PORTA));
  EXPECT_EQ("", text(c.PATH_LOGO_XML));  // 1000 characters or more read as absent
  // Full fields save their width exactly.
  std::memset(c.CABECALHO, 'c', sizeof c.CABECALHO);
  // With no terminator in these fields the save has to stop at each width, or the bytes of the
  // next field would be added to the value.
  std::memset(c.METODO_DE_COMUNICACAO, 'm', sizeof c.METODO_DE_COMUNICACAO);
  ASSERT_EQ(1, SalvarINI(kIni, &c));
  std::string t = fileText();
  EXPECT_NE(std::string::npos, t.find("TABULACAO=" + std::string(20, 't') + "\n"));
  EXPECT_NE(std::string::npos, t.find("CABECALHO=" + std::string(1000, 'c') + "\n"));
  EXPECT_NE(std::string::npos, t.find("METODO_DE_COMUNICACAO=" + std::string(10, 'm') + "\n"));
  EXPECT_NE(std::string::npos, t.find("IP_E_PORTA=" + std::string(26, 'i') + "\n"));
}

// The save cuts the value at the line break. Written raw, the rest would be read back as a section
// and a key, and LOG would load as '1' instead of 0.
TEST(ConfigFields, LineBreakInAValueCannotAddKeys) {
  writeFile(kIni, "[KV410]\n");
  CFG c;
  cleanValues(&c);
  std::strcpy(c.CABECALHO, "Loja\n[SISTEMA]\nLOG=1");
  ASSERT_EQ(1, SalvarINI(kIni, &c));
  CFG back;
  ASSERT_EQ(1, CarregarINI(kIni, &back));
  EXPECT_EQ("Loja", text(back.CABECALHO));
  EXPECT_EQ(0, back.LOG);
}

// A key or a section repeated in another case, or a line without "=", makes the whole file
// unparsable. Loads and saves then return 0, and the text stays as it was for someone to repair.
TEST(ConfigFile, UnparsableFileIsNeverReplaced) {
  struct Row {
    int n;
    const char* content;
  } rows[] = {
      {1, "[KV410]\nPORTA=/dev/ttyS1\nporta=/dev/ttyS2\n"},  // the second library accepts this
      {2, "[KV410]\nPORTA=/dev/ttyS1\nlinha sem igual\n"},
      {3, "[KV410]\nPORTA=/dev/ttyS1\n[kv410]\nX=1\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    writeFile(kIni, r.content);
    CFG c;
    std::memset(&c, 0x7f, sizeof c);
    EXPECT_EQ(0, CarregarINI(kIni, &c));
    // Every stored field at its absent-key value.
    CFG absent;
    // Both records start from the same fill, so padding and any field that neither call stores
    // compare equal, and memcmp can be used on the whole record.
    std::memset(&absent, 0x7f, sizeof absent);
    cleanValues(&absent);
    absent.MSG_APROVEITAMENTO_ICMS = 0;
    EXPECT_EQ(0, std::memcmp(&absent, &c, sizeof c));
    EXPECT_EQ(r.content, fileText());
    c.PORTA = 5;
    EXPECT_EQ(0, SalvarINI(kIni, &c));
    EXPECT_EQ(r.content, fileText());
    // The buffer starts as "x" to show that a failed read empties it rather than leaving the old
    // content.
    char out[16] = "x";
    getValChave("KV410", "PORTA", out, sizeof out, kIni);
    EXPECT_STREQ("", out);
    EXPECT_EQ(0, setValChave("KV410", "PORTA", "/dev/ttyS0", kIni));
    EXPECT_EQ(r.content, fileText());
  }
}

TEST(ConfigFile, FailedSaveReturnsZeroAndLogs) {
  // "A" and "a" are the same key, which makes the file unparsable and the save fail.
  writeFile(kIni, "[KV410]\nA=1\na=2\n");
  MasterController* m = MasterController::getInstance();
  m->cfg.LOG = '1';
  std::strcpy(m->cfg.METODO_DE_COMUNICACAO, "SERIAL");
  ::testing::internal::CaptureStdout();
  int r = m->salvarArquivoINI();
  // The capture ends before the checks, because a failed check prints to standard output as well
  // and its message would be swallowed.
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(0, r);
  EXPECT_NE(std::string::npos, out.find("salvarArquivoINI: "));
  EXPECT_NE(std::string::npos, out.find("**FALHA AO SALVAR O CONVERSOR.ini\n"));
  // A failed load keeps the file too, and does not recreate it.
  EXPECT_EQ(0, m->lerArquivoINI());
  EXPECT_EQ("[KV410]\nA=1\na=2\n", fileText());
}

TEST(ConfigFile, SaveReplacesTheFileWholeAndKeepsItsMode) {
  writeFile(kIni, "[KV410]\nPORTA=/dev/ttyACM0\n");
  // The save puts a new file in place, which would otherwise get the mode it was created with;
  // 0640 must be carried over from the old one.
  chmod(kIni, 0640);
  // A reader holding the old file still sees it whole: nothing was
  // truncated or rewritten in place.
  int fd = open(kIni, O_RDONLY);
  ASSERT_GE(fd, 0);
  CFG c;
  ASSERT_EQ(1, CarregarINI(kIni, &c));
  c.PORTA = 1;
  ASSERT_EQ(1, SalvarINI(kIni, &c));
  // The descriptor still refers to the old file. Had the save written in place, this read would
  // give the new port, /dev/ttyS0.
  char buf[64] = {0};
  ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  close(fd);
  EXPECT_EQ("[KV410]\nPORTA=/dev/ttyACM0\n", std::string(buf, n > 0 ? n : 0));
  struct stat st;
  ASSERT_EQ(0, stat(kIni, &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  EXPECT_NE(std::string::npos, fileText().find("PORTA=/dev/ttyS0\n"));
  EXPECT_TRUE(onlyIniInFolder());
}

TEST(ConfigFile, LinkedFileIsUpdatedThroughTheLink) {
  writeFile("real.ini", "[KV410]\nPORTA=/dev/ttyS0\n");
  ASSERT_EQ(0, symlink("real.ini", "CONVERSOR.ini"));
  CFG c;
  ASSERT_EQ(1, CarregarINI(kIni, &c));
  c.PORTA = 4;
  ASSERT_EQ(1, SalvarINI(kIni, &c));
  struct stat st;
  // lstat looks at the link itself, where stat would follow it. Renaming a new file onto the
  // link's own path would leave a plain file here and real.ini unchanged.
  ASSERT_EQ(0, lstat(kIni, &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_NE(std::string::npos, fileText("real.ini").find("PORTA=/dev/ttyS1\n"));
}

TEST(ConfigFile, UnwritableOrUnreadableFileIsLeftAlone) {
  const std::string before = "[KV410]\nPORTA=/dev/ttyS1\n";
  writeFile(kIni, before);
  // Replacing a file by rename needs write permission on the folder, not on the file, so the mode
  // alone does not stop a save; SalvarINI has to refuse by itself. The calls run unprivileged
  // because root passes permission checks, and the returned number tells which step failed.
  chmod(kIni, 0444);
  int r = kvtest::runUnprivileged([] {
    CFG c;
    if (CarregarINI(kIni, &c) != 1 || c.PORTA != 4) return 1;  // read-only still loads
    c.PORTA = 5;
    return SalvarINI(kIni, &c) == 0 ? 0 : 2;
  });
  EXPECT_EQ(0, r);
  EXPECT_EQ(before, fileText());

  // A file that exists but cannot be read must not be taken for a missing one, or the template
  // would be written over it. The load fails, yet still clears the record from its 0x7f fill.
  chmod(kIni, 0000);
  r = kvtest::runUnprivileged([] {
    CFG c;
    std::memset(&c, 0x7f, sizeof c);
    if (CarregarINI(kIni, &c) != 0) return 1;
    if (c.PORTA != 0 || c.CABECALHO[0] != 0) return 2;
    return SalvarINI(kIni, &c) == 0 ? 0 : 3;
  });
  EXPECT_EQ(0, r);
  EXPECT_EQ(before, fileText());  // not replaced by the template
}

TEST(ConfigFile, UnwritableFolderFailsTheCreation) {
  chmod(".", 0555);
  int r = kvtest::runUnprivileged([] {
    if (createFileOfConfiguration(kIni) != 0) return 1;
    CFG c;
    cleanValues(&c);
    if (SalvarINI(kIni, &c) != 0) return 2;
    // The result is not looked at; what matters is that a load which finds no file, in a folder
    // that refuses new ones, leaves none behind.
    CarregarINI(kIni, &c);
    return checkFileExists(kIni) ? 3 : 0;
  });
  // Write permission is given back before the check, so the folder is usable again whatever the
  // result.
  chmod(".", 0777);
  EXPECT_EQ(0, r);
}

TEST(ConfigKeys, SingleKeyReadAndWrite) {
  writeFile(kIni, "[KV410]\nPORTA=/dev/ttyS1\n");
  // "/dev/ttyS1" has 10 characters, so 11 is the smallest buffer that holds it with its
  // terminator. Given room for 10, the read returns an empty text and not a cut one.
  char out[11];
  getValChave("kv410", "PORTA", out, sizeof out, kIni);
  EXPECT_STREQ("/dev/ttyS1", out);
  getValChave("KV410", "PORTA", out, 10, kIni);  // not shorter than the room
  EXPECT_STREQ("", out);
  getValChave("KV410", "NADA", out, sizeof out, kIni);
  EXPECT_STREQ("", out);
  // A section that is not there is added at the end, while a key that exists is replaced under the
  // file's own spelling, whatever case the caller uses.
  EXPECT_EQ(1, setValChave("TKDRX", "X", "1", kIni));
  EXPECT_EQ(1, setValChave("kv410", "porta", "/dev/ttyS2", kIni));
  EXPECT_EQ("[KV410]\nPORTA=/dev/ttyS2\n[TKDRX]\nX=1\n", fileText());
  EXPECT_FALSE(checkFileExists("nada.ini"));
  // Unlike SalvarINI, a single-key write does not create a missing file; it returns 0.
  EXPECT_EQ(0, setValChave("KV410", "PORTA", "x", "nada.ini"));
  EXPECT_FALSE(checkFileExists("nada.ini"));
}
