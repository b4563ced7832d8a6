// An NFC-e given to the first library prints through the second: the first
// library's entries, linked into the program, find the real libTKDRX.so by
// its bare name through the loader's path (LD_LIBRARY_PATH from the test's
// properties). The first library talks
// to a fake printer over TCP, the second to another on a pseudo-terminal;
// the receipt's QR code is read back from the second one's bands.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "KV410DLL.h"
#include "kv410dll/Comum/IniDeTeste.h"
#include "libtkdrx/engine/Bandas.h"
#include "libtkdrx/engine/Fiscais.h"
#include "support/FakePrinter.h"
#include "support/SharedData.h"

// The leak checker at exit crashes reading the thread-local blocks of a
// library loaded with dlopen; its heap and stacks are still checked.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() { return "use_tls=0"; }

namespace {

using kvtest::FakePrinter;

const char* const kURL = "https://nfce.sefaz.example/qrcode";

struct DuasImpressoras {
  FakePrinter primeira;  // TCP, the first library's
  FakePrinter segunda{FakePrinter::Transport::Pty};

  // One CONVERSOR.ini for both: the first library's keys with its method
  // TCP, PORTA the second one's device, and the consultation address. The
  // first library writes PORTA back as a name of its exported serial table:
  // the application puts the pseudo-terminal there, so the second library
  // never opens a device of the machine.
  DuasImpressoras() : pty(segunda.ptyPath()), antes(Portslinux[0]) {
    Portslinux[0] = pty.c_str();
    primeira.setIdentity(1, "KV");
    primeira.setIdentity(0x43, "_KV-410_V1");
    segunda.setIdentity('1', std::string("\x20") + "KV");
    segunda.setIdentity('A', "_1.0");
    segunda.setIdentity('B', "_Tarvik");
    segunda.setIdentity('C', "_KV-410");
    for (uint8_t n = 1; n <= 4; ++n) segunda.setStatus(n, 0x12);
    kvtest::IniDeTeste ini;
    ini.codepageAutomatico = "1";
    ini.metodo = "ETHERNET";
    ini.ipPorta = primeira.address();
    ini.porta = pty;
    ini.sistema = "[SISTEMA]\nLOG = 1\n";
    ini.write();
    std::string texto;
    EXPECT_TRUE(Misc::lerArquivoRegular("CONVERSOR.ini", texto));
    const std::string nulo = "WS_CONSULTA_QRCODE = NULL";
    texto.replace(texto.find(nulo), nulo.size(), std::string("WS_CONSULTA_QRCODE = ") + kURL);
    kvtest::writeFile("CONVERSOR.ini", texto);
  }

  ~DuasImpressoras() { Portslinux[0] = antes; }
  std::string pty;
  const char* antes;

  // The second library's receipt: the first one releases it after the
  // call, and its facade, going, has handed the printer every band.
  Saida receber() {
    void* h = dlopen("libTKDRX.so", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(nullptr, h) << "libTKDRX.so is still loaded";
    if (h) dlclose(h);
    EXPECT_TRUE(segunda.waitDelivered());
    recebidos = segunda.received();
    segunda.clear();
    Saida s;
    std::string erro;
    EXPECT_TRUE(kvtest::decodificar(recebidos, s, erro)) << erro;
    return s;
  }
  kvtest::Bytes recebidos;
};

// By file name and as text; the project's document and the shared sample.
TEST(NFCePelaSegundaBiblioteca, OReciboChegaAImpressoraComOQRCodeCalculado) {
  std::vector<std::string> documentos{kvtest::projectDataPath("fiscal/nfce-proc.xml")};
  const std::string amostra = kvtest::sharedDataPath("fiscal-samples/nfce-proc-homologacao.xml");
  if (!amostra.empty()) documentos.push_back(amostra);
  DuasImpressoras p;
  for (const std::string& caminho : documentos) {
    SCOPED_TRACE(caminho);
    const std::string params = parametrosURL(caminho, "000001");
    const std::string esperado = std::string(kURL) + "?" + params + "&cHashQRCode=" + sha1sum(params + kCSC);
    std::string texto;
    ASSERT_TRUE(Misc::lerArquivoRegular(caminho, texto));
    std::vector<char> nome(caminho.begin(), caminho.end()), xml(texto.begin(), texto.end());
    nome.push_back('\0');
    xml.push_back('\0');
    char token[] = "000001";
    std::string csc = kCSC;
    ASSERT_EQ(1, KV410_iImprimirXML(nome.data(), nullptr, nullptr, 0, token, &csc[0], 2, false));
    const Saida porArquivo = p.receber();
    ASSERT_GT(porArquivo.linhas(), 400u);
    EXPECT_EQ(std::vector<std::string>{esperado}, simbolos(porArquivo, ZXing::BarcodeFormat::QRCode, 260, 40));
    ASSERT_EQ(1, KV410_iImprimirXMLString(xml.data(), nullptr, nullptr, 0, token, &csc[0], 2, true));
    EXPECT_EQ(porArquivo.imagem, p.receber().imagem);
  }
}

// The CSC the application gives the first library shows up nowhere but in
// the hash: not in either library's log, the configuration, the output
// streams, either printer's bytes or the QR code.
TEST(NFCePelaSegundaBiblioteca, CSCSoNoHash) {
  const std::string marca = "MARCADORCSC5678";
  const std::string caminho = kvtest::projectDataPath("fiscal/nfce-proc.xml");
  DuasImpressoras p;
  std::vector<char> nome(caminho.begin(), caminho.end());
  nome.push_back('\0');
  char token[] = "000001";
  std::string csc = marca;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ASSERT_EQ(1, KV410_iImprimirXML(nome.data(), nullptr, nullptr, 0, token, &csc[0], 2, false));
  const Saida s = p.receber();
  const std::string saidas = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  const std::vector<std::string> qrs = simbolos(s, ZXing::BarcodeFormat::QRCode, 260, 40);
  const std::string params = parametrosURL(caminho, "000001");
  EXPECT_EQ(std::vector<std::string>{std::string(kURL) + "?" + params + "&cHashQRCode=" + sha1sum(params + marca)},
            qrs);
  EXPECT_TRUE(p.primeira.waitDelivered());
  kvtest::Bytes linhas = p.recebidos;
  const kvtest::Bytes tcp = p.primeira.received();
  linhas.insert(linhas.end(), tcp.begin(), tcp.end());
  EXPECT_EQ(std::vector<std::string>{}, ondeAparece(marca, saidas, linhas, qrs));
  // The search covered the first library's log of the call.
  bool log = false;
  if (DIR* d = ::opendir(".")) {
    while (dirent* e = ::readdir(d)) log = log || std::string(e->d_name).compare(0, 9, "LOG-KV410") == 0;
    ::closedir(d);
  }
  EXPECT_TRUE(log);
}

}  // namespace
