// Image files and PDF documents printed as rasters.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "api/Fachada.h"
#include "misc/Misc.h"
#include "printer/Bitmap.h"

namespace TARVIK_DRX {

namespace {
// The raster command counts rows in 16 bits.
const unsigned kAlturaMaximaRaster = 65535;

// O_NONBLOCK keeps a FIFO without a writer from hanging the open, and fstat examines the file
// actually opened rather than looking the path up again.
bool arquivoRegularLegivel(const char* caminho) {
  const int fd = ::open(caminho, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return ok;
}

// Joins four bytes, lowest first: 3E 08 00 00 gives 0x83E, or 2110. Without the casts through
// unsigned char, a byte of 0x80 or more could be sign-extended over the higher ones. The caller
// must ensure that i + 3 is inside the string.
uint32_t le32(const std::string& s, size_t i) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[i])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[i + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[i + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[i + 3])) << 24;
}
}  // namespace

int TKDRX::imprimirImagemArquivo(const char* arquivo, int opcoes, unsigned escala, int limiar) {
  if (!arquivo) return 3;
  if (!*arquivo) return 4;
  Tarvik::Printer::Bitmap bmp;
  if (!bmp.carregar(arquivo)) return 8;
  // Checked after loading, so a bad file reports 8 even with a zero scale; it must still come
  // before the division below.
  if (escala == 0) return 10;
  Tarvik::Printer::Driver& d = obterDriver();
  unsigned flags = static_cast<unsigned>(opcoes);
  if (static_cast<unsigned>(bmp.largura()) > d.obterLarguraImpressao()) flags |= 2;
  Tarvik::Printer::Raster r = Tarvik::Printer::converterBitmapRaster(d, bmp, flags, static_cast<unsigned>(limiar));
  // The scale divides: 100 keeps the width, 50 doubles it, and 400 dots at 200 become 200.
  unsigned largura = static_cast<unsigned>(static_cast<unsigned long long>(r.largura) * 100 / escala);
  // Never wider than the paper; the height follows.
  if (largura > d.obterLarguraImpressao()) largura = d.obterLarguraImpressao();
  // A quotient of 0, such as 8 * 100 / 1000, leaves the raster at its converted size.
  if (largura != 0 && largura != r.largura) {
    // Height in proportion, bounded before anything is allocated.
    const unsigned long long altura = r.largura ? static_cast<unsigned long long>(r.altura) * largura / r.largura : 0;
    // A 300 by 40000 raster at scale 50, on paper at least 600 dots wide, would need 80000 rows
    // and is refused here.
    if (altura > kAlturaMaximaRaster) return 10;
    r.redimensionar(largura, 0);
  }
  // Catches the raster that needed no resizing too.
  if (r.altura > kAlturaMaximaRaster) return 10;
  d.imprimirRaster(0, r, -1);
  coluna = 0;
  return 0;
}

void TKDRX::recortarLinhasEmBranco(Tarvik::Printer::Raster& raster) {
  if (raster.altura == 0 || raster.largura == 0) return;
  // Rows are whole bytes: 20 dots take 3. If the last nonzero byte is at index 7, 7 / 3 + 1 keeps
  // 3 rows, or 9 bytes.
  const size_t porLinha = (raster.largura + 7) / 8;
  const size_t n = std::min(raster.bytes.size(), porLinha * raster.altura);
  // Staying at n means that no dot was found, and the height becomes 0.
  size_t ultimo = n;
  for (size_t i = n; i-- > 0;)
    if (raster.bytes[i] != 0) {
      ultimo = i;
      break;
    }
  raster.altura = ultimo == n ? 0u : static_cast<unsigned>(ultimo / porLinha + 1);
  raster.bytes.resize(porLinha * raster.altura);
}

// Every page is decoded and converted before the first is printed, so a damaged later page returns
// 13 with nothing on paper.
int TKDRX::imprimirPDF(const char* arquivo) {
  if (!arquivo) return 3;
  if (!*arquivo) return 4;
  if (!arquivoRegularLegivel(arquivo)) return 8;
  Tarvik::Printer::Driver& d = obterDriver();
  // No shell: the path is one argument, "-f" before it, so even a name
  // beginning with '-' or '@' is read as a file.
  const std::vector<std::string> argumentos{"gs",
                                            "-dNOPAUSE",
                                            "-dBATCH",
                                            "-dSAFER",
                                            "-sDEVICE=bmpmono",
                                            "-dBitsPerSample=1",
                                            "-dTextFormat=1",
                                            "-dTextAlphaBits=4",
                                            "-dGraphicsAlphaBits=4",
                                            "-r" + std::to_string(d.resolucao),
                                            "-sOutputFile=%stdout",
                                            std::string("-f") + arquivo};
  std::string saida;
  if (!Misc::executarComando(argumentos, saida, limitePDFms, limitePDFbytes)) return 13;

  // Ghostscript writes its messages (font loading among them) on the same
  // stream: a page is the BMP from the first "BM" after its marker, as long
  // as its header says.
  std::vector<Tarvik::Printer::Raster> paginas;
  size_t desde = 0;
  for (int n = 1;; ++n) {
    // Markers are sought in number order, from the end of the previous BMP, so image bytes are
    // never taken for a marker. The first number not found ends the loop.
    const std::string marca = "Page " + std::to_string(n) + "\n";
    const size_t m = saida.find(marca, desde);
    if (m == std::string::npos) break;
    const size_t bm = saida.find("BM", m + marca.size());
    // The BMP file header takes 14 bytes, with the file size at offset 2.
    if (bm == std::string::npos || saida.size() - bm < 14) return 13;
    const uint32_t tamanho = le32(saida, bm + 2);
    // A size beyond the bytes left means the output was cut short.
    if (tamanho < 14 || tamanho > saida.size() - bm) return 13;
    std::istringstream in(saida.substr(bm, tamanho));
    Tarvik::Printer::Bitmap bmp;
    if (!bmp.lerBMP(in)) return 13;
    paginas.push_back(Tarvik::Printer::converterBitmapRaster(d, bmp, 6, 128));
    desde = bm + tamanho;
  }
  if (paginas.empty()) return 13;
  // Only the last page loses its blank tail; earlier pages keep their full length.
  recortarLinhasEmBranco(paginas.back());
  for (const Tarvik::Printer::Raster& r : paginas) d.imprimirRaster(0, r, -1);
  coluna = 0;
  return 0;
}

}  // namespace TARVIK_DRX
