// The KV410_ entries an application written for the first library calls on
// this one. Each answers 0 when the facade is missing or something
// unexpected (out of memory) happens inside it; one that prints answers 0,
// sending nothing, when there is no printer to take it.
#include <cstring>
#include <string>

#include "TKDRX.h"
#include "api/Fachada.h"
#include "printer/Bitmap.h"

using TARVIK_DRX::TKDRX;
using TARVIK_DRX::chamarEntrada;

namespace {

// Module sizes the configuration's TAMANHO_QRCODE allows.
const int kModuloQRMinimo = 1;
const int kModuloQRMaximo = 16;
// The first library's model buffer is 10 bytes.
const size_t kTamanhoModelo = 10;

// Only this key changes in the file; 0 when the file can't be written.
int gravarChave(TKDRX& f, const char* chave) { return f.configuracao.salvar({{"KV410", chave}}) ? 1 : 0; }

// A flag '0' or '1' (its first character) into `campo`, saved.
int indicador(const char* valor, bool& campo, TKDRX& f, const char* chave) {
  if (!valor || (valor[0] != '0' && valor[0] != '1')) return -99;
  campo = valor[0] == '1';
  return gravarChave(f, chave);
}

}  // namespace

int KV410_eBuscarPortaVelocidade(void) {
  return chamarEntrada(0, 0, [](TKDRX& f) { return f.obterDriver().detectarImpressora() ? 1 : 0; });
}

// The port stays open for the life of the library.
int KV410_fecharPorta(void) {
  return chamarEntrada(0, 0, [](TKDRX&) { return 1; });
}

int KV410_iAcionarGaveta(void) {
  return chamarEntrada(0, 0, [](TKDRX& f) {
    if (f.semImpressora()) return 0;
    f.abrirGaveta();
    return 1;
  });
}

int KV410_rConsultaStatusImpressora(int tipo, int modo, char* saida) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    if (tipo < 1 || tipo > 8 || !saida) return -99;
    Tarvik::Printer::Status s;
    if (!f.consultarStatus(s)) return 0;
    bool sim = false;
    switch (tipo) {
      case 1: sim = s.offline || s.tampaAberta || s.fimDoPapel; break;
      case 2: sim = !s.offline; break;
      case 3: sim = !s.fimDoPapel; break;
      case 4: sim = true; break;
      case 5: sim = s.tampaAberta; break;
      case 6: sim = !s.papelPertoDoFim; break;
      case 7: sim = !s.sensorGaveta; break;
      default: sim = false; break;
    }
    if (modo != 0) {
      saida[0] = sim ? '1' : '0';
      saida[1] = '\0';
    } else {
      // The caller's buffer need not be aligned for an int.
      const int32_t v = sim ? 1 : 0;
      std::memcpy(saida, &v, sizeof v);
    }
    return 1;
  });
}

// Takes no lock itself: the status entry does.
int KV410_rStatusGaveta(char* saida) { return KV410_rConsultaStatusImpressora(7, 1, saida); }

int KV410_regCodePageAutomatico(const char* flag) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    return indicador(flag, f.configuracao.codepageAutomatico, f, "CODEPAGE_AUTOMATICO");
  });
}

int KV410_regEnterFinal(const char* flag) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    return indicador(flag, f.configuracao.enterAutomatico, f, "ENTERAUTOMATICO");
  });
}

int KV410_regTabulacao(char* lista) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    if (!lista) return -99;
    // A line break or another control byte would break the file's line.
    for (const char* p = lista; *p; ++p)
      if (static_cast<unsigned char>(*p) < 0x20) return -99;
    f.configuracao.tabulacao = lista;
    return gravarChave(f, "TABULACAO");
  });
}

// Latin-1 as given, up to the terminating zero.
int KV410_iImprimirTexto(char* texto) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    if (!texto) return -99;
    if (f.semImpressora()) return 0;
    f.imprimirTexto(texto, static_cast<unsigned>(std::strlen(texto)));
    return 1;
  });
}

int KV410_iImprimirArquivo(char* path) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    std::string conteudo;
    const int r = f.lerArquivoTexto(path, conteudo);
    if (r != 1) return r;
    if (f.semImpressora()) return 0;
    f.imprimirTexto(conteudo);
    return 1;
  });
}

int KV410_iCarregarBMPMemoria(char* path, int mode) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    if (!path || !path[0] || (mode != '0' && mode != '1')) return -99;
    Tarvik::Printer::Bitmap bitmap;
    if (!bitmap.carregar(path)) return -8;
    Tarvik::Printer::Driver& d = f.obterDriver();
    unsigned flags = mode == '0' ? 4u : 1u;
    if (bitmap.largura() > 0 && static_cast<unsigned>(bitmap.largura()) > d.obterLarguraImpressao()) flags |= 2u;
    f.imagemMemoria = Tarvik::Printer::converterBitmapRaster(d, bitmap, flags, 128);
    return 1;
  });
}

// Prints the loaded image, as often as called.
int KV410_iImprimirBMPMemoria(void) {
  return chamarEntrada(0, 0, [](TKDRX& f) {
    if (f.imagemMemoria.largura == 0) return 0;
    if (f.semImpressora()) return 0;
    f.obterDriver().imprimirRaster(0, f.imagemMemoria, -1);
    return 1;
  });
}

// A BMP file, or a PDF when the name holds ".pdf".
int KV410_iImprimirBMP(char* path) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    if (!path || !*path) return -99;
    if (f.semImpressora()) return 0;
    const int r = std::strstr(path, ".pdf") ? f.imprimirPDF(path) : f.imprimirImagemArquivo(path, 5, 100, 128);
    return TKDRX::converterRetornoCompativel(r);
  });
}

int KV410_iImprimirImagem(char* path) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    if (!path || !*path) return -99;
    if (f.semImpressora()) return 0;
    return TKDRX::converterRetornoCompativel(f.imprimirImagemArquivo(path, 5, 100, 128));
  });
}

// The fiscal entries share one body; none calls another entry.
int KV410_iImprimirXML(char* path, const char* protocolo, char* dataHora, int omitirItens, char* cIdToken, char* csc,
                       int vias, bool indicador) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    return f.imprimirXML(path, protocolo, dataHora, omitirItens, cIdToken, csc, vias, indicador ? 1 : 0, nullptr);
  });
}

int KV410_iImprimirXMLString(char* xml, const char* protocolo, char* dataHora, int omitirItens, char* cIdToken,
                             char* csc, int vias, bool indicador) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    return f.imprimirXML(xml, protocolo, dataHora, omitirItens, cIdToken, csc, vias, indicador ? 1 : 0, nullptr);
  });
}

int KV410_iImprimirXML_NFCe(char* documento, const char* protocolo, char* dataHora, int omitirItens, char* cIdToken,
                            char* csc, int vias, int indicador, char* valorPago) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    return f.imprimirXML(documento, protocolo, dataHora, omitirItens, cIdToken, csc, vias, indicador, valorPago);
  });
}

// No slip station: nothing is printed.
int KV410_iImprimeCheque(char*, char*, char*, char*, char*, char*) {
  return chamarEntrada(0, 0, [](TKDRX&) { return 0; });
}

// 1 when everything drawn since the last wait reached the printer.
int KV410_Consulta_UltimaImpressao(void) {
  return chamarEntrada(0, 0, [](TKDRX& f) { return f.obterDriver().esperarTerminoImpressao(10000) ? 1 : 0; });
}

int KV410_ModeloImpressora(char* saida) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    if (!saida) return -99;
    Tarvik::Printer::PrinterID id;
    if (!f.obterDriver().identificarImpressora(id)) return 0;
    const size_t n = id.nomeModelo.size() < kTamanhoModelo - 1 ? id.nomeModelo.size() : kTamanhoModelo - 1;
    std::memcpy(saida, id.nomeModelo.data(), n);
    saida[n] = '\0';
    return 1;
  });
}

// No cheque reader: an empty line.
int KV410_Ler_CMC7(char* saida) {
  return chamarEntrada(0, 0, [&](TKDRX&) {
    if (saida) saida[0] = '\0';
    return 1;
  });
}

int KV410_Autenticar_Doc(char*) {
  return chamarEntrada(0, 0, [](TKDRX&) { return 0; });
}

int KV410_ConsultaNumeroSerie(char* saida) {
  return chamarEntrada(0, 0, [&](TKDRX&) {
    if (saida) saida[0] = '\0';
    return 1;
  });
}

int KV410_regLinhasGuilhotina(void) {
  return chamarEntrada(0, 0, [](TKDRX&) { return 0; });
}

int KV410_regModoGaveta(void) {
  return chamarEntrada(0, 0, [](TKDRX&) { return 1; });
}

int KV410_regPortaComunicacao(void) {
  return chamarEntrada(0, 0, [](TKDRX&) { return 0; });
}

int KV410_regVelocidade(void) {
  return chamarEntrada(0, 0, [](TKDRX&) { return 0; });
}

int KV410_rStatusGuilhotina(void) {
  return chamarEntrada(0, 0, [](TKDRX&) { return 1; });
}

int KV410_iConfigurarGuilhotina(void) {
  return chamarEntrada(0, 0, [](TKDRX&) { return 0; });
}

// Not saved: the next fiscal print takes TAMANHO_QRCODE again.
void KV410_setSize_Qrcode(int tamanho) {
  chamarEntrada(0, 0, [&](TKDRX& f) {
    if (tamanho < kModuloQRMinimo || tamanho > kModuloQRMaximo) return 0;
    f.tamanhoModuloQRCode = tamanho;
    f.obterDriver().selecionarTamanhoModuloQRCode(static_cast<unsigned>(tamanho));
    return 0;
  });
}

int KV410_iImprimeQRCode_TextoDireita(char* textoQR, char* texto) {
  return chamarEntrada(0, 0, [&](TKDRX& f) {
    if (!textoQR || !texto) return -99;
    if (f.semImpressora()) return 0;
    return f.imprimirQRCodeTextoDireita(textoQR, texto) ? 1 : 0;
  });
}
