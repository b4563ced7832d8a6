#include "Status/ConsultaStatus.h"

#include <cstring>
#include <string>

#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Status/ConsultaStatus";

const char DLE_EOT_1[3] = {0x10, 0x04, 0x01};
const char DLE_EOT_2[3] = {0x10, 0x04, 0x02};
const char DLE_EOT_3[3] = {0x10, 0x04, 0x03};
const char DLE_EOT_4[3] = {0x10, 0x04, 0x04};
const char DLE_EOT_5[3] = {0x10, 0x04, 0x05};

struct Query {
  const char* request;
  char bit;
  const char* digit[2];  // for bit 0, bit 1
  const char* text[2];
};

const Query QUERIES[8] = {
    {DLE_EOT_2, 6, {"0", "1"}, {"Impressora operacional", "Impressora em falha"}},
    {DLE_EOT_1, 3, {"1", "0"}, {"Impressora On-line", "Impressora Off-line"}},
    {DLE_EOT_4, 6, {"0", "1"}, {"Papel Ok", "Fim de papel"}},
    {DLE_EOT_3, 3, {"1", "0"}, {"Guilhotina detectada", "Guilhotina nao detectada"}},
    {DLE_EOT_2, 2, {"0", "1"}, {"Tampa termica fechada", "Tampa termica aberta"}},
    {DLE_EOT_4, 3, {"1", "0"}, {"Papel Ok", "Papel acabando"}},
    {DLE_EOT_1, 2, {"1", "0"}, {"Gaveta aberta", "Gaveta fechada"}},
    {DLE_EOT_5, 5, {"0", "1"}, {"Com cheque", "Sem cheque"}},
};

bool isEthernet() {
  const CFG& cfg = MasterController::getInstance()->cfg;
  const std::string method(cfg.METODO_DE_COMUNICACAO, strnlen(cfg.METODO_DE_COMUNICACAO, sizeof cfg.METODO_DE_COMUNICACAO));
  return method.find("ETHERNET") != std::string::npos;
}

std::string textOf(const char* buf, size_t max) { return std::string(buf, strnlen(buf, max)); }
}  // namespace

void SleepTime(int n) { Utils::sleep(n > 0 ? static_cast<unsigned long>(n) : 0); }

int ConsultaStatus::comparebit(char byte, char bit) {
  return (static_cast<signed char>(byte) >> bit) & 1;
}

// A send below 1 failed (the serial line reports -1): no answer is read for it.
int ConsultaStatus::StatusPrinterIndice(int type) {
  if (type < 1 || type > 8) return -1;
  PrinterController* pc = PrinterController::getInstance();
  char buffer[10];
  memset(buffer, 0, sizeof buffer);
  if (!isEthernet()) {
    pc->drain(buffer, 10);
    SleepTime(20);
  }
  const Query& q = QUERIES[type - 1];
  for (int pass = 0; pass < 3; ++pass) {
    if (pc->sendImage(q.request, 3) < 1) {
      log(LogLevel::ERROR, SRC, "StatusPrinterIndice", __LINE__,
          "StatusPrinterIndice:: Erro de comunicacao.Tentativa 2...indice=" + std::to_string(type));
      if (pc->sendImage(q.request, 3) < 1) {
        log(LogLevel::ERROR, SRC, "StatusPrinterIndice", __LINE__,
            "StatusPrinterIndice:: Erro de comunicacao.Retornando erro de comunicacao.");
        return -1;
      }
    }
    SleepTime(5);
    if (pc->receive(buffer, 10) == 0) {
      log(LogLevel::ERROR, SRC, "StatusPrinterIndice", __LINE__,
          "StatusPrinterIndice:: Erro de comunica\xE7" "ao na leitura.Tentativa 2.");
      if (pc->receive(buffer, 10) == 0) {
        log(LogLevel::ERROR, SRC, "StatusPrinterIndice", __LINE__,
            "StatusPrinterIndice:: Erro de comunicacao na leitura.");
        return -1;
      }
    }
  }
  return comparebit(buffer[0], q.bit);
}

int ConsultaStatus::ConsultaStatusImpressora(int type, int mode, char* out) {
  if (out == nullptr) return -99;
  memset(out, 0, 30);
  if (mode != 0 && mode != 1) {
    log(LogLevel::ERROR, SRC, "ConsultaStatusImpressora", __LINE__,
        "ConsultaStatusImpressora: Tipo de retorno informado esta incorreto.");
    return -99;
  }
  if (type < 1 || type > 8) return -99;
  const int b = StatusPrinterIndice(type);
  if (b == -1) return 0;
  const Query& q = QUERIES[type - 1];
  const char* text = mode == 1 ? q.text[b] : q.digit[b];
  memcpy(out, text, strlen(text));
  return 1;
}

int ConsultaStatus::ConsultaParam(char* out, int type) { return ConsultaStatusImpressora(type, 0, out); }

int ConsultaStatus::Consulta_NSerie(char* out) {
  static const char request[5] = {0x1B, 0x40, 0x1D, 0x49, 0x44};
  static const char reset[2] = {0x1B, 0x40};
  if (out == nullptr) return 0;
  PrinterController* pc = PrinterController::getInstance();
  log(LogLevel::INFO, SRC, "Consulta_NSerie", __LINE__, "ConsultaStatusImpressora: Buscando Numero de serie na Impressora.");
  // The answer is read whole, but only 14 bytes of it reach the caller's 15,
  // so the text there is always terminated.
  char answer[15];
  for (int attempt = 0; attempt < 4; ++attempt) {
    memset(out, 0, 15);
    memset(answer, 0, sizeof answer);
    if (pc->sendImage(request, 5) < 1) {
      log(LogLevel::ERROR, SRC, "Consulta_NSerie", __LINE__, "ConsultaStatus::Consulta_NSerie:: Erro de comunicacao.Tentativa 2.");
      if (pc->sendImage(request, 5) < 1) {
        log(LogLevel::ERROR, SRC, "Consulta_NSerie", __LINE__,
            "ConsultaStatus::Consulta_NSerie:: Erro de comunicacao.Retornando erro de comunicacao.");
        return 0;
      }
    }
    Utils::sleep(20);
    int n = pc->receive(answer, 15);
    log(LogLevel::INFO, SRC, "Consulta_NSerie", __LINE__, "size bytes read= " + std::to_string(n));
    if (n == 0) {
      log(LogLevel::ERROR, SRC, "Consulta_NSerie", __LINE__,
          "ConsultaStatus::Consulta_NSerie:: Erro de comunicacao na leitura.Tentativa 2.");
      n = pc->receive(answer, 15);
      log(LogLevel::INFO, SRC, "Consulta_NSerie", __LINE__, "size bytes read= " + std::to_string(n));
      if (n == 0) {
        log(LogLevel::ERROR, SRC, "Consulta_NSerie", __LINE__,
            "ConsultaStatus::Consulta_NSerie:: Erro de comunica??o na leitura.");
        return 0;
      }
    }
    memcpy(out, answer, 14);
    bool digits = true;
    for (int i = 1; i <= 10; ++i)
      if (out[i] < '0' || out[i] > '9') digits = false;
    if (digits) {
      char scratch[15];
      pc->drain(scratch, 15);
      Utils::sleep(5);
      pc->sendImage(reset, 2);
      Utils::sleep(5);
      log(LogLevel::INFO, SRC, "Consulta_NSerie", __LINE__,
          "ConsultaStatus::Consulta_NSerie:: N?Serie retornado com sucesso.= " + textOf(out, 15));
      return 1;
    }
  }
  log(LogLevel::INFO, SRC, "Consulta_NSerie", __LINE__,
      "ConsultaStatus::Consulta_NSerie:: Falha ao pegar numero de serie= " + textOf(out, 15));
  return -1;
}

int ConsultaStatus::Estado_Tampa() {
  PrinterController* pc = PrinterController::getInstance();
  char buffer[10];
  memset(buffer, 0, sizeof buffer);
  pc->drain(buffer, 10);
  Utils::sleep(30);
  for (int pass = 0; pass < 2; ++pass) {
    if (pc->sendImage(DLE_EOT_2, 3) < 1) {
      log(LogLevel::ERROR, SRC, "Estado_Tampa", __LINE__, "ConsultaStatus::Estado_Tampa:: Erro de comunica??o.Tentativa 2.");
      if (pc->sendImage(DLE_EOT_2, 3) < 1) {
        log(LogLevel::ERROR, SRC, "Estado_Tampa", __LINE__,
            "ConsultaStatus::Estado_Tampa:: Erro de comunica??o.Retornando erro de comunica?ao.");
        return -1;
      }
    }
    Utils::sleep(10);
    int n = pc->receive(buffer, 10);
    log(LogLevel::INFO, SRC, "Estado_Tampa", __LINE__, "size bytes read= " + std::to_string(n));
    if (n == 0) {
      log(LogLevel::ERROR, SRC, "Estado_Tampa", __LINE__,
          "ConsultaStatus::Estado_Tampa:: Erro de comunica\xE7" "ao na leitura.Tentativa 2.");
      n = pc->receive(buffer, 10);
      log(LogLevel::INFO, SRC, "Estado_Tampa", __LINE__, "size bytes read= " + std::to_string(n));
      if (n == 0) {
        log(LogLevel::ERROR, SRC, "Estado_Tampa", __LINE__,
            "ConsultaStatus::Estado_Tampa:: Erro de comunica??o na leitura.");
        return -1;
      }
    }
  }
  return comparebit(buffer[0], 2);
}

int ConsultaStatus::ConsultaAllStatusImpressora(int, char*) { return 0; }
