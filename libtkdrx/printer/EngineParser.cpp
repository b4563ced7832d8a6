// The engine's reader of ESC/POS: one handler per byte, a table of command
// prefixes, and the collectors of the commands that carry data.
#include <cstring>

#include "printer/Engine.h"

namespace Tarvik {
namespace Printer {
namespace {

// One command of the table. The prefix length is found with strlen, so a prefix cannot contain a
// zero byte; the parameters are a fixed count of bytes after it and may hold any value.
struct EntradaComando {
  uint8_t prefixo[7];  // NUL-terminated
  uint8_t parametros;
  bool apenasGravado;  // recorded, not run, while a macro is being defined
};

// The position of an entry is its case number in executarEntrada, so the two must change together,
// as must the 44 in processarComando's loop. The first match wins, so no prefix may be the
// beginning of another.
const EntradaComando kComandos[44] = {
    {{0x0A}, 0, true},              // 0 LF
    {{0x1B, 0x0C}, 0, true},        // 1 ESC FF
    {{0x18}, 0, false},             // 2 CAN
    {{0x1D, 0x5C}, 2, true},        // 3 GS '\'
    {{0x1B, 0x70}, 3, true},        // 4 ESC p
    {{0x1D, 0x61}, 1, true},        // 5 GS a
    {{0x1C, 0x71}, 5, false},       // 6 FS q
    {{0x1D, 0x56}, 1, true},        // 7 GS V
    {{0x1C, 0x70}, 2, true},        // 8 FS p
    {{0x1B, 0x33}, 1, true},        // 9 ESC 3
    {{0x1B, 0x7B}, 1, true},        // 10 ESC {
    {{0x1B, 0x20}, 1, true},        // 11 ESC SP
    {{0x1B, 0x61}, 1, true},        // 12 ESC a
    {{0x1D, 0x6B}, 2, false},       // 13 GS k
    {{0x1D, 0x77}, 1, true},        // 14 GS w
    {{0x1D, 0x68}, 1, true},        // 15 GS h
    {{0x1D, 0x48}, 1, true},        // 16 GS H
    {{0x1B, 0x3D}, 1, true},        // 17 ESC =
    {{0x1B, 0x57}, 8, true},        // 18 ESC W
    {{0x1B, 0x5C}, 2, true},        // 19 ESC '\'
    {{0x1B, 0x45}, 1, true},        // 20 ESC E
    {{0x1B, 0x4A}, 1, true},        // 21 ESC J
    {{0x1D, 0x76}, 6, false},       // 22 GS v
    {{0x1B, 0x24}, 2, true},        // 23 ESC $
    {{0x1B, 0x40}, 0, true},        // 24 ESC @
    {{0x1D, 0x4C}, 2, true},        // 25 GS L
    {{0x1B, 0x4C}, 0, true},        // 26 ESC L
    {{0x1B, 0x2A}, 3, false},       // 27 ESC *
    {{0x1D, 0x21}, 1, true},        // 28 GS !
    {{0x1B, 0x53}, 0, true},        // 29 ESC S
    {{0x1B, 0x74}, 1, true},        // 30 ESC t
    {{0x1B, 0x2D}, 1, true},        // 31 ESC -
    {{0x1D, 0x24}, 2, true},        // 32 GS $
    {{0x1B, 0x63, 0x35}, 1, true},  // 33 ESC c 5
    {{0x1D, 0x42}, 1, true},        // 34 GS B
    {{0x1B, 0x4D}, 1, true},        // 35 ESC M
    {{0x1B, 0x25}, 1, true},        // 36 ESC %
    {{0x1B, 0x26}, 3, false},       // 37 ESC &
    {{0x1D, 0x3A}, 0, false},       // 38 GS :
    {{0x1D, 0x5E}, 3, false},       // 39 GS ^
    {{0x1D, 0x50}, 2, true},        // 40 GS P
    {{0x1D, 0x66}, 1, true},        // 41 GS f
    {{0x1D, 0x57}, 2, true},        // 42 GS W
    {{0x1D, 0x28, 0x6B}, 2, true},  // 43 GS ( k
};

unsigned comprimento(const EntradaComando& e) { return static_cast<unsigned>(strlen(reinterpret_cast<const char*>(e.prefixo))); }

}  // namespace

// Each byte goes to whichever handler is current, and a handler may replace itself for the next
// one. That state outlasts the call, so a command may be split over several buffers.
void Engine::interpretarComandos(const unsigned char* dados, unsigned tamanho) {
  if (!dados) return;
  for (unsigned i = 0; i < tamanho; ++i) (this->*manipulador)(dados[i]);
}

void Engine::definirEstadoParser(void (Engine::*m)(int), unsigned contagem) {
  // While a macro is open, the data of a command is recorded rather than collected, and the count
  // tells gravarByteMacro when it ends. A count of zero installs the given handler even then.
  if (macro.aberta && contagem != 0) {
    macro.restantes = contagem;
    manipulador = &Engine::gravarByteMacro;
  } else {
    manipulador = m;
  }
}

// Bytes up to 31 begin a command; the rest is text, which is recorded instead of printed while a
// macro is open.
void Engine::processarCaractere(int c) {
  if (c <= 31) {
    processarComando(c);
    return;
  }
  if (macro.aberta) {
    gravarByteMacro(c);
    return;
  }
  imprimirCaractere(c);
}

// Gathers a command byte by byte and compares it with the table after each one. For 1B 4A 05, the
// first byte matches an ESC entry and waits, the second settles on ESC J and waits for its
// parameter, and the third runs avancarPapel(5).
void Engine::processarComando(int c) {
  if (bytesComando < sizeof comando) comando[bytesComando++] = static_cast<uint8_t>(c);
  gravarByteMacro(c);
  for (unsigned i = 0; i < 44; ++i) {
    const EntradaComando& e = kComandos[i];
    const unsigned L = comprimento(e);
    // Only the bytes received so far are compared, so an incomplete prefix still counts as a match
    // and keeps the command open.
    const unsigned m = bytesComando < L ? bytesComando : L;
    if (memcmp(comando, e.prefixo, m) != 0) continue;
    if (bytesComando < L + e.parametros) {
      manipulador = &Engine::processarComando;
      return;
    }
    // The state is reset before the command runs, because the command may install its own
    // collector or, for a macro, feed further bytes through the parser. A reset afterwards would
    // undo that. The bytes in comando stay readable meanwhile.
    bytesComando = 0;
    manipulador = &Engine::processarCaractere;
    if (macro.aberta && e.apenasGravado) return;
    executarEntrada(i);
    return;
  }
  // No command begins with these bytes, so they are all dropped, including the one that broke the
  // match.
  bytesComando = 0;
  manipulador = &Engine::processarCaractere;
}

void Engine::executarEntrada(unsigned i) {
  const unsigned L = comprimento(kComandos[i]);
  const uint8_t* p = comando + L;
  // Two-byte values come low byte first: 2C 01 is 44 + 256 = 300.
  auto u16 = [p](int k) { return static_cast<unsigned>(p[k]) + 256u * p[k + 1]; };
  switch (i) {
    case 0: imprimirLinha(); break;
    case 1: realizarImpressaoPaginada(); break;
    case 2: cancelarImpressaoPaginada(); break;
    case 3: deslocarVertical(static_cast<int>(u16(0))); break;
    case 4: abrirGaveta(p[0], p[1] * 2u, p[2] * 2u); break;
    case 5: definirStatusAutomatico(p[0]); break;
    // The two sizes are announced in units of 8 dots.
    case 6: definirImagemNV(p[0], u16(1) * 8, u16(3) * 8, nullptr); break;
    case 7:
      if (p[0] == '0')
        acionarGuilhotina(4);
      else if (p[0] == '1')
        acionarGuilhotina(8);
      break;
    case 8: imprimirImagemNV(p[0], p[1]); break;
    case 9: selecionarEspacamentoLinhas(p[0]); break;
    case 10: selecionarModoInvertido(p[0] & 1); break;
    case 11: selecionarEspacamentoCaracteres(p[0]); break;
    case 12: {
      const int c = p[0] | 0x30;
      if (c >= '0' && c <= '4') selecionarAlinhamento(c - '0');
      break;
    }
    case 13: {
      // The letters 'A' to 'I' become types 0 to 8. Other values are refused by
      // imprimirCodigoBarras, but only after their data has been consumed.
      codigoBarras.tipo = static_cast<int>(p[0]) - 65;
      codigoBarras.esperado = p[1];
      codigoBarras.recebidos = 0;
      // The extra byte keeps the data NUL-terminated.
      codigoBarras.dados.assign(p[1] + 1u, '\0');
      if (p[1] == 0) {
        imprimirCodigoBarras(codigoBarras.tipo, codigoBarras.dados.data(), 0);
      } else {
        definirEstadoParser(&Engine::coletarDadosCodigoBarras, p[1]);
      }
      break;
    }
    case 14: selecionarLarguraCodigoBarras(p[0]); break;
    case 15: selecionarAlturaCodigoBarras(p[0]); break;
    case 16: {
      const int c = p[0] | 0x30;
      if (c >= '0' && c <= '3') selecionarPosicaoHRI(c);
      break;
    }
    case 17: selecionarDispositivo(p[0] & 1); break;
    case 18: definirAreaImpressaoPaginada(u16(0), u16(2), u16(4), u16(6)); break;
    case 19: deslocarHorizontal(static_cast<int>(u16(0))); break;
    case 20: selecionarNegrito(p[0] & 1); break;
    case 21: avancarPapel(p[0]); break;
    case 22:
      if (p[1] <= 3) {
        // The width is announced in bytes and the height in dots: 48 bytes make a 384-dot row.
        iniciarImagemRaster(p[1], u16(2) * 8, u16(4));
      } else {
        // An unknown mode still announces its rows: skip them.
        descartar_ = static_cast<uint64_t>(u16(2)) * u16(4);
        if (descartar_) definirEstadoParser(&Engine::descartarByte, static_cast<unsigned>(descartar_));
      }
      break;
    case 23: ajustarPosicaoHorizontal(u16(0)); break;
    case 24: inicializarImpressora(); break;
    case 25: selecionarMargemEsquerda(u16(0)); break;
    case 26: selecionarImpressaoPaginada(); break;
    case 27: {
      unsigned tipo, pontos;
      switch (p[0]) {
        case 0: tipo = 4; pontos = 8; break;
        case 1: tipo = 5; pontos = 8; break;
        case 32: tipo = 6; pontos = 24; break;
        case 33: tipo = 7; pontos = 24; break;
        default: return;  // the data length of an unknown mode can't be known
      }
      iniciarImagemBits(tipo, u16(1), pontos);
      break;
    }
    // The high nibble is the width and the low one the height: 0x12 asks for double width and
    // triple height.
    case 28: selecionarTamanhoCaracter(p[0] >> 4, p[0] & 0x0F); break;
    case 29: selecionarModoPadrao(); break;
    case 30: selecionarConjuntoCaracteres(p[0]); break;
    case 31: selecionarSublinhado(p[0] & 1); break;
    case 32: ajustarPosicaoVertical(u16(0)); break;
    case 33:
      if (p[0] & 1)
        desabilitarBotoesPainel();
      else
        habilitarBotoesPainel();
      break;
    case 34: selecionarReverso(p[0] & 1); break;
    case 35: selecionarFonte(p[0] > 48 ? p[0] - 48 : p[0]); break;
    case 36:
      if (p[0] & 1)
        ativarCaracteresUsuario();
      else
        desativarCaracteresUsuario();
      break;
    case 37: iniciarCaracteresUsuario(p[0], p[1], p[2]); break;
    case 38: definirMacro(); break;
    case 39: executarMacro(); break;
    case 40: redefinirUnidadeMovimentacao(p[0], p[1]); break;
    case 41: selecionarFonteHRI((p[0] | 0x30) - '0'); break;
    case 42: definirLarguraAreaImpressao(u16(0)); break;
    case 43: iniciarComandoQRCode(u16(0)); break;
    default: break;
  }
}

void Engine::descartarByte(int) {
  // The count is set by whoever installs this handler. When it reaches zero the next byte is read
  // normally again.
  if (descartar_ > 0) --descartar_;
  if (descartar_ == 0) manipulador = &Engine::processarCaractere;
}

void Engine::gravarByteMacro(int c) {
  // This method is both a helper called by other handlers and a handler of its own. Only in the
  // second role does a byte count against the announced data.
  const bool contando = manipulador == &Engine::gravarByteMacro;
  if (macro.aberta) macro.gravacao.push_back(static_cast<char>(c));
  if (contando) {
    if (macro.restantes > 0) --macro.restantes;
    if (macro.restantes == 0) manipulador = &Engine::processarCaractere;
  }
}

void Engine::coletarDadosCodigoBarras(int c) {
  if (codigoBarras.recebidos < codigoBarras.dados.size())
    codigoBarras.dados[codigoBarras.recebidos] = static_cast<char>(c);
  ++codigoBarras.recebidos;
  if (codigoBarras.recebidos >= codigoBarras.esperado) {
    // The handler is restored before printing, so the parser is already back to normal text when
    // the barcode is drawn.
    manipulador = &Engine::processarCaractere;
    imprimirCodigoBarras(codigoBarras.tipo, codigoBarras.dados.data(), static_cast<int>(codigoBarras.esperado));
  }
}

void Engine::iniciarComandoQRCode(unsigned tamanho) {
  // At least three bytes are required because coletarComandoQRCode reads the third one without a
  // further check.
  if (tamanho >= 3 && tamanho <= 8192) {
    comandoQR.dados.clear();
    comandoQR.esperado = tamanho;
    // The zero count makes definirEstadoParser install the collector directly; the length is kept
    // in comandoQR.esperado.
    definirEstadoParser(&Engine::coletarComandoQRCode, 0);
    return;
  }
  // Refused, but its bytes are still its own: never read them as commands.
  descartar_ = tamanho;
  if (tamanho) definirEstadoParser(&Engine::descartarByte, tamanho);
}

void Engine::coletarComandoQRCode(int c) {
  comandoQR.dados.push_back(static_cast<char>(c));
  if (comandoQR.dados.size() < comandoQR.esperado) return;
  manipulador = &Engine::processarCaractere;
  const std::string& d = comandoQR.dados;
  const int terceiro = static_cast<unsigned char>(d[2]);
  // The second byte selects the function and the third is its argument, with digits turned into
  // numbers: '1' selects model 0 and correction level 1. For 'P' everything after the third byte
  // is the symbol's data, which is empty when only three bytes came.
  switch (d[1]) {
    case 'A': selecionarModeloQRCode(terceiro - '1'); break;
    case 'C': selecionarTamanhoModuloQRCode(static_cast<unsigned>(terceiro)); break;
    case 'E': selecionarNivelCorrecaoQRCode(terceiro - '0'); break;
    case 'P': armazenarDadosQRCode(d.substr(3)); break;
    case 'Q': imprimirQRCodeArmazenado(); break;
    default: break;
  }
}

}  // namespace Printer
}  // namespace Tarvik
