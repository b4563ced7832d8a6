/*
 * Runs the three slip station jobs: printing a cheque, reading a CMC-7 line and printing a text on
 * a document. Each one refuses null pointers first, then asks Verifica_Papel for an inserted slip,
 * and only then sends its own commands through PrinterController. The cheque path checks its
 * fields before the paper, fills a LEIAUTE and a CHEQUE, and leaves the drawing to ImprimirCheque.
 */
#include "Cheque/Cheque.h"

#include <cstring>
#include <string>
#include <vector>

#include "Cheque/ChequeCampos.h"
#include "Cheque/ChequeDesenho.h"
#include "Protocol/ImprimeTexto.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Cheque/Cheque";

void info(const char* fn, int line, const std::string& text) { log(LogLevel::INFO, SRC, fn, line, text); }
void error(const char* fn, int line, const std::string& text) { log(LogLevel::ERROR, SRC, fn, line, text); }

// Callers take a result of 0 or less as not sent.
int enviar(const char* bytes, int n) { return PrinterController::getInstance()->sendImage(bytes, n); }

// The CMC-7 reader's reply: a status byte and up to 48 characters.
const int RESPOSTA_CMC7 = 49;
}  // namespace

int Cheque::Imprime_Cheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape) {
  info("Imprime_Cheque", __LINE__, "Imprime Cheque: Iniciando a impress\xE3o de cheque!");
  if (!layout || !valor || !favorecido || !cidade || !data || !rodape) return -99;
  // The null test above must come first: this call builds a std::string from each pointer, which
  // is undefined for null. It also guarantees the 45 digits that ProgramarLeiauteCheque converts.
  if (Check_AllParameters(layout, valor, favorecido, cidade, rodape) != 1) return -27;
  if (!Verifica_Papel()) return -99;

  LEIAUTE leiaute;
  std::memset(&leiaute, 0, sizeof leiaute);
  ProgramarLeiauteCheque(layout, &leiaute);
  CHEQUE cheque;
  std::memset(&cheque, 0, sizeof cheque);
  // The date is checked apart from the other fields because the same pass fills the day, month and
  // year of the cheque.
  if (!Validar_Data(data, &cheque)) return -27;
  info("Imprime_Cheque", __LINE__,
       "Imprime Cheque: Todos os parametros est\xE3o corretos.Iniciando a impress\xE3o de cheque.");

  copiarCampo(cheque.valor, valor);
  copiarCampo(cheque.moedaSingular, "REAL");
  copiarCampo(cheque.moedaPlural, "REAIS");
  copiarCampo(cheque.favorecido, favorecido);
  copiarCampo(cheque.cidade, cidade);
  copiarCampo(cheque.rodape, rodape);
  // An amount whose words would be cut at the slip's edge must not print.
  if (!CabeExtenso(cheque, leiaute)) {
    error("Imprime_Cheque", __LINE__, "Imprime Cheque: Valor por extenso n\xE3o cabe no leiaute do cheque.");
    return -27;
  }
  return ImprimirCheque(cheque, leiaute, false) > 0 ? 1 : 0;
}

int Cheque::Ler_CMC7(char* saida) {
  static const char leitura[15] = {0x1B, 0x77, 0x50, 0x0D, 0x1B, 0x77, 0x01, 0x1B,
                                   0x63, 0x30, 0x01, 0x1B, 0x63, 0x31, 0x01};
  info("Ler_CMC7", __LINE__, "Cheque::Ler_CMC7::Iniciando a fun\xE7\xE3o de leitura CMC7.");
  if (saida == nullptr) return -99;
  if (!Verifica_Papel()) return -99;
  info("Ler_CMC7", __LINE__, "Cheque::Ler_CMC7::Enviando comando de leitura CMC7.");
  if (enviar(leitura, sizeof leitura) < 1) {
    error("Ler_CMC7", __LINE__, "Cheque::Ler_CMC7::Erro ao enviar comando de leitura.");
    return 0;
  }
  // The reply exists only after the slip has gone through the reader, so the wait stands between
  // the command and receive.
  Utils::sleep(3200);
  info("Ler_CMC7", __LINE__, "Cheque::Ler_CMC7::Lendo os dados CMC7.");
  // Read into a buffer of our own: the caller's gets at most 49 bytes.
  char resposta[RESPOSTA_CMC7 + 1] = {0};
  int n = PrinterController::getInstance()->receive(resposta, RESPOSTA_CMC7);
  if (n <= 0) {
    error("Ler_CMC7", __LINE__, "Cheque::Ler_CMC7::Erro na fun\xE7\xE3o de leitura.");
    return 0;
  }
  if (n > RESPOSTA_CMC7) n = RESPOSTA_CMC7;
  // The first byte is the status, 0 for a good reading. Otherwise the reply is handed over raw,
  // status byte included, cut to 48 bytes so that the zero still fits in the 49 promised to the
  // caller.
  if (resposta[0] != 0) {
    error("Ler_CMC7", __LINE__, "Cheque::Ler_CMC7::Erro na leitura CMC7.");
    const int bruto = n < RESPOSTA_CMC7 - 1 ? n : RESPOSTA_CMC7 - 1;
    std::memcpy(saida, resposta, static_cast<size_t>(bruto));
    saida[bruto] = '\0';
    return -27;
  }
  // Skips the status byte: a full reply of 49 bytes gives 48 characters at 0 to 47 and the zero at
  // 48. A reply of the status alone gives an empty string.
  std::memcpy(saida, resposta + 1, static_cast<size_t>(n - 1));
  saida[n - 1] = '\0';
  return 1;
}

int Cheque::Auntentica_Doc(char* texto) {
  static const char inicio[8] = {0x1B, 0x63, 0x30, 0x04, 0x1B, 0x54, 0x03, 0x00};
  static const char fim[5] = {0x0C, 0x1B, 0x63, 0x30, 0x01};
  if (texto == nullptr) return -99;
  if (!Verifica_Papel()) return -99;
  if (enviar(inicio, sizeof inicio) <= 0) return 0;
  // The interpreter may write into the text it scans: give it a copy.
  std::vector<char> copia(texto, texto + std::strlen(texto) + 1);
  ImprimeTexto impressao;
  // On any result but 1 the closing bytes are not sent, so no form feed (0x0C, the first byte of
  // fim) ejects the document.
  if (impressao.tratarTexto(copia.data(), static_cast<int>(copia.size() - 1)) != 1) return 0;
  return enviar(fim, sizeof fim) > 0 ? 1 : 0;
}
